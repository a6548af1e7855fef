# Programs that end in every way a user may write (tests/endings/ending_program.c), run on a
# real window under a virtual X server and headless, in this build (the sanitizer build
# runs them under ASan and UBSan) and, in the plain build, under valgrind.
set(endings_dir ${CMAKE_CURRENT_LIST_DIR})
if(FENPLOT_SANITIZE)
    set(endings_sanitized 1)
else()
    set(endings_sanitized 0)
endif()

add_executable(ending_program ${endings_dir}/ending_program.c)
target_link_libraries(ending_program PRIVATE fenplot fenwin)
add_executable(ending_dlclose ${endings_dir}/ending_dlclose.c)
target_include_directories(ending_dlclose PRIVATE ${PROJECT_SOURCE_DIR}/include)
target_link_libraries(ending_dlclose PRIVATE fenwin ${CMAKE_DL_LIBS})
add_dependencies(ending_dlclose fenplot)

function(add_ending name status)
    add_test(NAME endings.${name}
             COMMAND bash ${endings_dir}/run_endings.sh ${PROJECT_BINARY_DIR}/endings/${name}
                     ${endings_sanitized} ${status} ${ARGN})
    set_tests_properties(endings.${name} PROPERTIES TIMEOUT 300)
endfunction()

foreach(how return close-graph destroy-window exit-procedure exit-function exit-debug-box
            run-closed)
    add_ending(${how} 0 $<TARGET_FILE:ending_program> ${how})
endforeach()
add_ending(dlclose 0 $<TARGET_FILE:ending_dlclose> $<TARGET_FILE:fenplot>)
# fenwin_run returns when the user closes the last window, and on SIGINT and SIGTERM
# (128 + the signal), with the default actions back afterwards.
add_ending(run-closed-by-user 0 close-by-user $<TARGET_FILE:ending_program> run-wait)
add_ending(run-sigint 130 signal INT $<TARGET_FILE:ending_program> run-wait)
add_ending(run-sigterm 143 signal TERM $<TARGET_FILE:ending_program> run-wait)

find_package(Python3 COMPONENTS Interpreter)
if(NOT FENPLOT_SANITIZE AND Python3_Interpreter_FOUND)
    # The Python module's objects left to the interpreter's end.
    add_ending(python 0 env FENPLOT_LIBRARY=$<TARGET_FILE:fenplot> PYTHONMALLOC=malloc
               ${Python3_EXECUTABLE} ${endings_dir}/ending_script.py
               ${PROJECT_SOURCE_DIR}/examples/python)
endif()
