# Packaging: installing, the generated reference, the Python module. The programs the install
# test builds link the installed libraries like any program would, so it runs on the plain
# build only (a sanitizer build's libraries need the sanitizer run time in the program).
set(packaging_dir ${CMAKE_CURRENT_SOURCE_DIR}/packaging)

find_package(Python3 COMPONENTS Interpreter)
if(TARGET fenplot_reference)
    add_test(NAME packaging.reference_generator
             COMMAND ${Python3_EXECUTABLE} ${packaging_dir}/reference_test.py)
    add_test(NAME packaging.reference_is_fresh
             COMMAND ${CMAKE_COMMAND} -DBUILT=${FENPLOT_REFERENCE}
                     -DCOMMITTED=${PROJECT_SOURCE_DIR}/docs/reference.md
                     -P ${packaging_dir}/check_reference.cmake)
endif()

if(NOT FENPLOT_SANITIZE)
    # Both stage through the build folder's install manifest: one at a time.
    foreach(test install read_only_install big_data)
        add_test(NAME packaging.${test}
                 COMMAND bash ${packaging_dir}/${test}_test.sh ${PROJECT_SOURCE_DIR}
                         ${PROJECT_BINARY_DIR})
        set_tests_properties(packaging.${test} PROPERTIES
            RESOURCE_LOCK fenplot_install_manifest SKIP_RETURN_CODE 77 TIMEOUT 600
            ENVIRONMENT "FENPLOT_INSTALL_MANIFEST=/dev/null")
    endforeach()

    if(Python3_Interpreter_FOUND)
        add_test(NAME packaging.python
                 COMMAND ${Python3_EXECUTABLE} ${packaging_dir}/python_test.py)
        set_tests_properties(packaging.python PROPERTIES
            ENVIRONMENT "FENPLOT_LIBRARY=$<TARGET_FILE:fenplot>;FENWIN_BACKEND=headless")
    endif()
endif()
