# The expression exports' tests call the C entries themselves.
if(TARGET test_eval)
    target_link_libraries(test_eval PRIVATE fenplot_exports)
endif()

# A C program evaluates a grid through fenplot_eval.h and the shared library.
if(TARGET grid_eval)
    add_test(NAME examples.grid_eval COMMAND grid_eval)
    set_tests_properties(examples.grid_eval PROPERTIES
                         PASS_REGULAR_EXPRESSION "grid_eval: 2784 points, 1 failed")
endif()
