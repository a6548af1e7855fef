# The output benchmark runs the demonstration program's scenes headless.
if(TARGET fenshow_objects)
    target_sources(bench_output PRIVATE $<TARGET_OBJECTS:fenshow_objects>)
    target_include_directories(bench_output PRIVATE ${CMAKE_SOURCE_DIR}/demo)
endif()
# The contour and surface saves are timed beside gnuplot (bench/gnuplot_peer.sh).
target_compile_definitions(bench_output PRIVATE FENPLOT_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
