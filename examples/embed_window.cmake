# The embedding example is strict C99 over the two public headers.
set_target_properties(embed_window PROPERTIES C_STANDARD 99 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF)
target_compile_options(embed_window PRIVATE -pedantic-errors)
