# The plain-plot benchmark finds bench/plain_plots_peers.py in the source tree.
target_compile_definitions(bench_plain_plots PRIVATE FENPLOT_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

# PLplot as the surface's peer in time and memory: a program of its own, run in a fresh
# process like the other peers.
pkg_check_modules(PEER_PLPLOT IMPORTED_TARGET plplot)
if(PEER_PLPLOT_FOUND)
    add_executable(plplot_surface_peer ${CMAKE_CURRENT_SOURCE_DIR}/plplot_peer.c)
    target_link_libraries(plplot_surface_peer PRIVATE PkgConfig::PEER_PLPLOT)
    add_dependencies(bench_plain_plots plplot_surface_peer)
    target_compile_definitions(bench_plain_plots PRIVATE
                               FENPLOT_PLPLOT_PEER="$<TARGET_FILE:plplot_surface_peer>")
endif()
