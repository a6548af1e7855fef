# Peer libraries for the numerics tests: GSL (root finding, minimisation, integration, ODE
# steps) and FFTW (Fourier transform). Tests against a peer compile only when it is found.
if(TARGET test_numerics)
    pkg_check_modules(PEER_GSL IMPORTED_TARGET gsl)
    pkg_check_modules(PEER_FFTW IMPORTED_TARGET fftw3)
    if(PEER_GSL_FOUND)
        target_link_libraries(test_numerics PRIVATE PkgConfig::PEER_GSL)
        target_compile_definitions(test_numerics PRIVATE FENPLOT_PEER_GSL=1)
    endif()
    if(PEER_FFTW_FOUND)
        target_link_libraries(test_numerics PRIVATE PkgConfig::PEER_FFTW)
        target_compile_definitions(test_numerics PRIVATE FENPLOT_PEER_FFTW=1)
    endif()
    if(NOT PEER_GSL_FOUND OR NOT PEER_FFTW_FOUND)
        message(WARNING "GSL or FFTW not found: the numerics tests against them are left out "
                        "(scripts/bootstrap installs libgsl-dev and libfftw3-dev)")
    endif()
endif()

# The numerics exports' bad-input tests call the C entries themselves.
if(TARGET test_numerics)
    target_link_libraries(test_numerics PRIVATE fenplot_exports)
endif()
