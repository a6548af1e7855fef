# The real-window test: a small program under a virtual X server, driven with xdotool and
# compared with its own headless readback (tests/platform/real_window).
if(SDL2_FOUND)
    add_executable(fenwin_real_window_app
                   ${CMAKE_CURRENT_LIST_DIR}/real_window/real_window_app.cc)
    target_link_libraries(fenwin_real_window_app PRIVATE fenwin)
    add_test(NAME fenwin_real_window
             COMMAND ${CMAKE_CURRENT_LIST_DIR}/real_window/run_real_window_test.sh
                     $<TARGET_FILE:fenwin_real_window_app> ${CMAKE_BINARY_DIR}/real_window)
    set_tests_properties(fenwin_real_window PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
else()
    add_test(NAME fenwin_real_window
             COMMAND ${CMAKE_COMMAND} -E echo "SKIPPED: fenwin was built without SDL2")
    set_tests_properties(fenwin_real_window PROPERTIES SKIP_REGULAR_EXPRESSION "SKIPPED")
endif()
