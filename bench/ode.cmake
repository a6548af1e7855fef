# GSL as the peer of the ODE step benchmark (rkf45 with the same tolerances).
pkg_check_modules(PEER_GSL IMPORTED_TARGET gsl)
if(PEER_GSL_FOUND)
    target_link_libraries(bench_ode PRIVATE PkgConfig::PEER_GSL)
    target_compile_definitions(bench_ode PRIVATE FENPLOT_PEER_GSL=1)
endif()
