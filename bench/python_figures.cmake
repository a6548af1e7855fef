# Embeds Debian's Python (python3-embed) and stages the package beside the bench build's
# libraries: the package's own files, with _lib holding links to this build's libraries.
pkg_check_modules(PYTHON_EMBED IMPORTED_TARGET python3-embed)
if(NOT PYTHON_EMBED_FOUND)
    message(STATUS "python3-embed not found: bench_python_figures is not built")
    set_target_properties(bench_python_figures PROPERTIES EXCLUDE_FROM_ALL ON)
    return()
endif()
set(python_stage ${CMAKE_CURRENT_BINARY_DIR}/python-stage)
add_custom_target(bench_python_stage
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${python_stage}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/python/fenplot
            ${python_stage}/fenplot
    COMMAND ${CMAKE_COMMAND} -E make_directory ${python_stage}/fenplot/_lib
    COMMAND ${CMAKE_COMMAND} -E create_symlink $<TARGET_FILE:fenplot>
            ${python_stage}/fenplot/_lib/libfenplot.so.1
    COMMAND ${CMAKE_COMMAND} -E create_symlink $<TARGET_FILE:fenwin>
            ${python_stage}/fenplot/_lib/libfenwin.so.1
    DEPENDS fenplot fenwin VERBATIM)
add_dependencies(bench_python_figures bench_python_stage)
target_link_libraries(bench_python_figures PRIVATE PkgConfig::PYTHON_EMBED)
target_compile_definitions(bench_python_figures PRIVATE
    FENPLOT_PYTHON_STAGE="${python_stage}" FENPLOT_BENCH_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
