# The includes between the folders of lib/ follow the layer order.
add_test(NAME layers.includes_follow_the_layer_order
         COMMAND ${CMAKE_COMMAND} -DLIB_DIR=${PROJECT_SOURCE_DIR}/lib
                 -P ${CMAKE_CURRENT_LIST_DIR}/check_layers.cmake)
# The check itself fails on a folder that reaches up.
set(layer_fixture ${CMAKE_CURRENT_BINARY_DIR}/layer_fixture)
file(WRITE ${layer_fixture}/core/reaches_up.h "#pragma once\n#include \"grap/scales.h\"\n")
file(WRITE ${layer_fixture}/window/fine.cpp "#include \"core/graph_record.h\"\n")
add_test(NAME layers.check_fails_on_an_upward_include
         COMMAND ${CMAKE_COMMAND} -DLIB_DIR=${layer_fixture}
                 -P ${CMAKE_CURRENT_LIST_DIR}/check_layers.cmake)
set_tests_properties(layers.check_fails_on_an_upward_include PROPERTIES
                     PASS_REGULAR_EXPRESSION "core/reaches_up.h: #include \"grap/scales.h\"")
