# The array tests call the C exports as well as the internal routines.
target_link_libraries(test_arrays PRIVATE fenplot_exports)
