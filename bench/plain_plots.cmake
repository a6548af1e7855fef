# The plain-plot benchmark finds bench/plain_plots_peers.py in the source tree.
target_compile_definitions(bench_plain_plots PRIVATE FENPLOT_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
