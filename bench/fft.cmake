# FFTW as the peer of the Fourier transform benchmark (estimate mode, in place).
pkg_check_modules(PEER_FFTW IMPORTED_TARGET fftw3)
if(PEER_FFTW_FOUND)
    target_link_libraries(bench_fft PRIVATE PkgConfig::PEER_FFTW)
    target_compile_definitions(bench_fft PRIVATE FENPLOT_PEER_FFTW=1)
endif()
