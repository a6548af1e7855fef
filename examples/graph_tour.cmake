# The graph tour is plain C99: it uses the public header and nothing else of the library.
set_target_properties(graph_tour PROPERTIES C_STANDARD 99 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF)
