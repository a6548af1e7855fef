#The plot tests call the C exports on headless graph windows as well as the internal routines.
target_link_libraries(test_draw PRIVATE fenplot_exports)
