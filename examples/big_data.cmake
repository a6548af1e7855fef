# Plain C99 through fenplot_plot.h; tests/packaging builds it against an installed prefix.
set_target_properties(big_data PROPERTIES C_STANDARD 99 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF)
target_compile_options(big_data PRIVATE -pedantic-errors)
target_link_libraries(big_data PRIVATE m)
