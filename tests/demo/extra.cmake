# The demonstration program's tests: test_demo links the program's own objects (with the
# static library in place of the shared one), and a script drives the fenshow binary.
if(TARGET test_demo AND TARGET fenshow_objects)
    target_sources(test_demo PRIVATE $<TARGET_OBJECTS:fenshow_objects>)
    target_include_directories(test_demo PRIVATE ${PROJECT_SOURCE_DIR}/demo)
    # The real-window test runs the program itself.
    add_dependencies(test_demo fenshow)
endif()
if(TARGET fenshow)
    add_test(NAME fenshow_command_line
             COMMAND ${CMAKE_CURRENT_LIST_DIR}/fenshow_cli_test.sh $<TARGET_FILE:fenshow>)
    set_tests_properties(fenshow_command_line PROPERTIES TIMEOUT 600)
endif()

# The whole gallery under valgrind: no memory error, no definite or indirect leak. Not in
# the sanitizer build, whose instrumented binary valgrind cannot run.
find_program(VALGRIND valgrind)
if(TARGET fenshow AND VALGRIND AND NOT FENPLOT_SANITIZE)
    add_test(NAME fenshow_gallery_under_valgrind
             COMMAND ${VALGRIND} --quiet --leak-check=full
                     --errors-for-leak-kinds=definite,indirect --error-exitcode=9
                     $<TARGET_FILE:fenshow> --gallery gallery_valgrind)
    set_tests_properties(fenshow_gallery_under_valgrind PROPERTIES TIMEOUT 900
                         ENVIRONMENT "FENWIN_BACKEND=headless")
endif()
