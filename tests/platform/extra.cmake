# The real-window test: a small program under a virtual X server, driven with xdotool and
# compared with its own headless readback (tests/platform/real_window).
if(SDL2_FOUND)
    add_executable(fenwin_real_window_app
                   ${CMAKE_CURRENT_LIST_DIR}/real_window/real_window_app.cc)
    target_link_libraries(fenwin_real_window_app PRIVATE fenwin)
    add_test(NAME fenwin_real_window
             COMMAND ${CMAKE_CURRENT_LIST_DIR}/real_window/run_real_window_test.sh
                     $<TARGET_FILE:fenwin_real_window_app> ${PROJECT_BINARY_DIR}/real_window)
    set_tests_properties(fenwin_real_window PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
else()
    add_test(NAME fenwin_real_window
             COMMAND ${CMAKE_COMMAND} -E echo "SKIPPED: fenwin was built without SDL2")
    set_tests_properties(fenwin_real_window PROPERTIES SKIP_REGULAR_EXPRESSION "SKIPPED")
endif()

# The embedding example runs headless and writes its picture.
if(TARGET embed_window)
    add_test(NAME examples.embed_window
             COMMAND embed_window ${PROJECT_BINARY_DIR}/embed_window.png)
    set_tests_properties(examples.embed_window PROPERTIES ENVIRONMENT "FENWIN_BACKEND=headless"
                         PASS_REGULAR_EXPRESSION "click at 100, 80 on the headless backend.*wrote .*embed_window.png")
endif()

# The raster test picture (every pen style and raster mode, shapes, transfers, text in every
# face, style and orientation) draws and saves without a window.
if(TARGET fenwin_picture)
    add_test(NAME examples.fenwin_picture
             COMMAND fenwin_picture ${PROJECT_BINARY_DIR}/fenwin_picture.png)
endif()

# libfenwin.so exports its public API only.
add_test(NAME platform.fenwin_exports_its_public_api_only
         COMMAND ${CMAKE_COMMAND} -DLIBRARY=$<TARGET_FILE:fenwin> -DNM=${CMAKE_NM}
                 -DPLATFORM_DIR=${PROJECT_SOURCE_DIR}/lib/platform
                 -P ${CMAKE_CURRENT_LIST_DIR}/exported_symbols.cmake)
