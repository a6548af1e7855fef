# MPFR as the correctly rounded reference of the built-in functions' accuracy (for the
# benchmark only; the library never links it).
pkg_check_modules(PEER_MPFR IMPORTED_TARGET mpfr)
if(PEER_MPFR_FOUND)
    target_link_libraries(bench_builtin_functions PRIVATE PkgConfig::PEER_MPFR)
    target_compile_definitions(bench_builtin_functions PRIVATE FENPLOT_PEER_MPFR=1)
endif()
