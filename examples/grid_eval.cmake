# The grid example is plain C99 through fenplot_eval.h (tests/eval/extra.cmake runs it).
set_target_properties(grid_eval PROPERTIES C_STANDARD 99 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF)
target_compile_options(grid_eval PRIVATE -pedantic-errors)
