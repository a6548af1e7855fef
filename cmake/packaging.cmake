# Installing fenplot: the two shared libraries with versioned names, the public headers,
# fenshow, a pkg-config file for each library and a CMake package. Everything installed finds
# the rest relative to itself, so an installed tree can be moved or staged (DESTDIR) as a
# whole: binaries carry an RPATH relative to $ORIGIN, and the package files compute the prefix
# from where they lie. `make install` (scripts/install) stages the tree first and copies it
# only when the destination takes it.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set_target_properties(fenplot fenwin PROPERTIES
    VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})

# How to get from one installed folder to another, for $ORIGIN paths and prefix lookups.
function(fenplot_relative_path out from to)
    file(RELATIVE_PATH path /prefix/${from} /prefix/${to})
    if(path STREQUAL "")
        set(path .)
    endif()
    set(${out} ${path} PARENT_SCOPE)
endfunction()

fenplot_relative_path(bin_to_lib ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_LIBDIR})
# libfenplot finds libfenwin beside it.
set_target_properties(fenplot PROPERTIES INSTALL_RPATH "$ORIGIN")
if(TARGET fenshow)
    set_target_properties(fenshow PROPERTIES INSTALL_RPATH "$ORIGIN/${bin_to_lib}")
endif()

install(TARGETS fenplot fenwin LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
# The display module lies beside libfenwin, where fenwin looks for it.
if(TARGET fenwin_sdl)
    install(TARGETS fenwin_sdl LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
endif()
if(TARGET fenshow)
    install(TARGETS fenshow RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# Public headers only: the library's own (include/*.h) and fenwin's public folder; nothing
# of the subsystems' internal headers.
file(GLOB fenplot_public_headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/include/*.h)
install(FILES ${fenplot_public_headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
foreach(fenwin_headers ${PROJECT_SOURCE_DIR}/include/fenwin
        ${PROJECT_SOURCE_DIR}/lib/platform/include/fenwin)
    if(IS_DIRECTORY ${fenwin_headers})
        install(DIRECTORY ${fenwin_headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
                FILES_MATCHING PATTERN "*.h")
    endif()
endforeach()

# pkg-config: fenplot.pc names fenwin as a private requirement (programs that make their
# own windows ask for both: pkg-config --cflags --libs fenplot fenwin).
set(packaging_dir ${PROJECT_BINARY_DIR}/packaging)
fenplot_relative_path(pkgconfig_to_prefix ${CMAKE_INSTALL_LIBDIR}/pkgconfig "")
fenplot_relative_path(cmake_to_prefix ${CMAKE_INSTALL_LIBDIR}/cmake/fenplot "")
foreach(file fenplot.pc fenwin.pc)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/${file}.in ${packaging_dir}/${file} @ONLY)
endforeach()
install(FILES ${packaging_dir}/fenplot.pc ${packaging_dir}/fenwin.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

configure_file(${CMAKE_CURRENT_LIST_DIR}/fenplotConfig.cmake.in
               ${packaging_dir}/fenplotConfig.cmake @ONLY)
write_basic_package_version_file(${packaging_dir}/fenplotConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${packaging_dir}/fenplotConfig.cmake ${packaging_dir}/fenplotConfigVersion.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/fenplot)

# The Python module and its example, beside the library's other shared files; the module
# finds the library of its own prefix first.
install(FILES ${PROJECT_SOURCE_DIR}/examples/python/fenplot.py
        DESTINATION ${CMAKE_INSTALL_DATADIR}/fenplot/python)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/examples/python/plots.py
        DESTINATION ${CMAKE_INSTALL_DATADIR}/fenplot/python)
