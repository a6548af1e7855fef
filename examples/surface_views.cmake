# Plain C99 on the public header, with the C maths library.
set_target_properties(surface_views PROPERTIES C_STANDARD 99 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF)
target_link_libraries(surface_views PRIVATE m)
