# The built libfenplot.so exports exactly the names of the export table.
add_test(NAME exports.library_exports_exactly_the_table
         COMMAND ${CMAKE_COMMAND} -DLIBRARY=$<TARGET_FILE:fenplot> -DTABLE=${FENPLOT_EXPORT_TABLE}
                 -DNM=${CMAKE_NM} -P ${FENPLOT_EXPORTS_SCRIPT})

# The public header compiles as strict C99 (its layout checks included).
add_library(fenplot_header_c99 OBJECT ${CMAKE_CURRENT_LIST_DIR}/header_check.c)
target_include_directories(fenplot_header_c99 PRIVATE ${PROJECT_SOURCE_DIR}/include)
set_target_properties(fenplot_header_c99 PROPERTIES C_STANDARD 99 C_STANDARD_REQUIRED ON
                                                    C_EXTENSIONS OFF)
target_compile_options(fenplot_header_c99 PRIVATE -pedantic-errors)
if(TARGET test_exports)
    add_dependencies(test_exports fenplot_header_c99 fenplot)
endif()

# A caller built with -DDEBUG and only include/ on its include path compiles against the
# public header, links the library and reaches the debug export.
add_executable(fenplot_header_alone ${CMAKE_CURRENT_LIST_DIR}/header_alone.c)
target_include_directories(fenplot_header_alone PRIVATE ${PROJECT_SOURCE_DIR}/include)
target_compile_definitions(fenplot_header_alone PRIVATE DEBUG=1)
target_compile_options(fenplot_header_alone PRIVATE -pedantic-errors)
set_target_properties(fenplot_header_alone PROPERTIES C_STANDARD 99 C_STANDARD_REQUIRED ON
                      C_EXTENSIONS OFF BUILD_RPATH "$<TARGET_FILE_DIR:fenplot>")
# The library files themselves, not the targets, whose include folders would come along.
target_link_libraries(fenplot_header_alone PRIVATE $<TARGET_FILE:fenplot> $<TARGET_FILE:fenwin>)
add_dependencies(fenplot_header_alone fenplot fenwin)
add_test(NAME exports.header_alone_with_debug_macro COMMAND fenplot_header_alone)
set_tests_properties(exports.header_alone_with_debug_macro PROPERTIES
                     ENVIRONMENT "FENWIN_BACKEND=headless")

# The graph tour example runs headless through the shared library and writes its picture.
if(TARGET graph_tour)
    add_test(NAME examples.graph_tour
             COMMAND graph_tour ${PROJECT_BINARY_DIR}/graph_tour.png)
    set_tests_properties(examples.graph_tour PROPERTIES ENVIRONMENT "FENWIN_BACKEND=headless"
                         PASS_REGULAR_EXPRESSION "graph_tour: .*graph_tour.png")
endif()

# The library can be unloaded and loaded again within one program.
add_executable(fenplot_reload_check ${CMAKE_CURRENT_LIST_DIR}/reload_check.c)
target_include_directories(fenplot_reload_check PRIVATE ${PROJECT_SOURCE_DIR}/include)
target_link_libraries(fenplot_reload_check PRIVATE fenwin ${CMAKE_DL_LIBS})
set_target_properties(fenplot_reload_check PROPERTIES C_STANDARD 99 C_STANDARD_REQUIRED ON
                                                      C_EXTENSIONS OFF)
add_dependencies(fenplot_reload_check fenplot)
add_test(NAME exports.library_loads_again
         COMMAND fenplot_reload_check $<TARGET_FILE:fenplot>)

# The output header alone, as strict C99, against the shared library's FENPLOT_OUTPUT_1 node.
add_executable(fenplot_output_header_alone ${CMAKE_CURRENT_LIST_DIR}/output_header_alone.c)
target_include_directories(fenplot_output_header_alone PRIVATE ${PROJECT_SOURCE_DIR}/include)
target_compile_options(fenplot_output_header_alone PRIVATE -pedantic-errors)
set_target_properties(fenplot_output_header_alone PROPERTIES C_STANDARD 99 C_STANDARD_REQUIRED ON
                      C_EXTENSIONS OFF BUILD_RPATH "$<TARGET_FILE_DIR:fenplot>")
target_link_libraries(fenplot_output_header_alone PRIVATE $<TARGET_FILE:fenplot>
                      $<TARGET_FILE:fenwin>)
add_dependencies(fenplot_output_header_alone fenplot fenwin)
add_test(NAME exports.output_header_alone COMMAND fenplot_output_header_alone)
set_tests_properties(exports.output_header_alone PROPERTIES ENVIRONMENT "FENWIN_BACKEND=headless")

# The plot header alone, as strict C99, against the shared library's FENPLOT_PLOT_1 node.
add_executable(fenplot_plot_header_alone ${CMAKE_CURRENT_LIST_DIR}/plot_header_alone.c)
target_include_directories(fenplot_plot_header_alone PRIVATE ${PROJECT_SOURCE_DIR}/include)
target_compile_options(fenplot_plot_header_alone PRIVATE -pedantic-errors)
set_target_properties(fenplot_plot_header_alone PROPERTIES C_STANDARD 99 C_STANDARD_REQUIRED ON
                      C_EXTENSIONS OFF BUILD_RPATH "$<TARGET_FILE_DIR:fenplot>")
target_link_libraries(fenplot_plot_header_alone PRIVATE $<TARGET_FILE:fenplot>
                      $<TARGET_FILE:fenwin>)
add_dependencies(fenplot_plot_header_alone fenplot fenwin)
add_test(NAME exports.plot_header_alone COMMAND fenplot_plot_header_alone)
set_tests_properties(exports.plot_header_alone PROPERTIES ENVIRONMENT "FENWIN_BACKEND=headless")

# The plot window header alone, as strict C99, against the shared library's FENPLOT_WINDOW_1.
add_executable(fenplot_window_header_alone ${CMAKE_CURRENT_LIST_DIR}/window_header_alone.c)
target_include_directories(fenplot_window_header_alone PRIVATE ${PROJECT_SOURCE_DIR}/include)
target_compile_options(fenplot_window_header_alone PRIVATE -pedantic-errors)
set_target_properties(fenplot_window_header_alone PROPERTIES C_STANDARD 99 C_STANDARD_REQUIRED ON
                      C_EXTENSIONS OFF BUILD_RPATH "$<TARGET_FILE_DIR:fenplot>")
target_link_libraries(fenplot_window_header_alone PRIVATE $<TARGET_FILE:fenplot>
                      $<TARGET_FILE:fenwin>)
add_dependencies(fenplot_window_header_alone fenplot fenwin)
add_test(NAME exports.window_header_alone COMMAND fenplot_window_header_alone)
set_tests_properties(exports.window_header_alone PROPERTIES ENVIRONMENT "FENWIN_BACKEND=headless")
