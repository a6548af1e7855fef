# The user-coordinate tests call the C exports as well as the internal routines.
target_link_libraries(test_grap PRIVATE fenplot_exports)
