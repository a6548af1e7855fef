# The expression benchmark runs beside muparser when it is installed (for the comparison
# only; the library itself never links it). muparser may be built with OpenMP; the
# benchmark then holds it to one thread.
pkg_check_modules(PEER_MUPARSER IMPORTED_TARGET muparser)
if(PEER_MUPARSER_FOUND)
    target_link_libraries(bench_expression PRIVATE PkgConfig::PEER_MUPARSER)
    target_compile_definitions(bench_expression PRIVATE FENPLOT_PEER_MUPARSER=1)
    find_package(OpenMP COMPONENTS CXX)
    if(OpenMP_CXX_FOUND)
        target_link_libraries(bench_expression PRIVATE OpenMP::OpenMP_CXX)
        target_compile_definitions(bench_expression PRIVATE FENPLOT_PEER_OPENMP=1)
    endif()
endif()
