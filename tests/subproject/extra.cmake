# Another project uses fenplot through add_subdirectory: it builds only the libraries and
# its own program, which runs. The longest test: its cost makes ctest start it first.
add_test(NAME subproject.add_subdirectory_builds_and_runs
         COMMAND ${CMAKE_COMMAND} -DFENPLOT_SOURCE=${PROJECT_SOURCE_DIR}
                 -DBINARY=${PROJECT_BINARY_DIR}/subproject -DGENERATOR=${CMAKE_GENERATOR}
                 -P ${CMAKE_CURRENT_LIST_DIR}/build_and_run.cmake)
set_tests_properties(subproject.add_subdirectory_builds_and_runs PROPERTIES
                     TIMEOUT 900 COST 1000 ENVIRONMENT "FENWIN_BACKEND=headless"
                     PASS_REGULAR_EXPRESSION "uses_fenplot: version 130, line drawn")
