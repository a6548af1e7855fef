# The whole-process benchmark runs fenshow and the README's C example (examples/guide/
# readme.c, linked to the shared libraries as a user's program is), headless and on a display.
add_executable(whole_process_readme ${CMAKE_SOURCE_DIR}/examples/guide/readme.c)
add_executable(whole_process_readme_on_display ${CMAKE_CURRENT_SOURCE_DIR}/readme_on_display.c)
target_include_directories(whole_process_readme_on_display PRIVATE
                           ${CMAKE_SOURCE_DIR}/examples/guide)
foreach(program whole_process_readme whole_process_readme_on_display)
    target_link_libraries(${program} PRIVATE fenplot fenwin m)
endforeach()
add_dependencies(bench_whole_process fenshow whole_process_readme
                 whole_process_readme_on_display)
target_compile_definitions(bench_whole_process PRIVATE
    FENPLOT_FENSHOW="$<TARGET_FILE:fenshow>"
    FENPLOT_README="$<TARGET_FILE:whole_process_readme>"
    FENPLOT_README_ON_DISPLAY="$<TARGET_FILE:whole_process_readme_on_display>")
