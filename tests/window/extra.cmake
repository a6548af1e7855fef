# The graph window tests open graphs and draw through the C exports.
target_link_libraries(test_window PRIVATE fenplot_exports)
