# The surface benchmark finds bench/gnuplot_peer.sh in the source tree.
target_compile_definitions(bench_surface_plots PRIVATE FENPLOT_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
