# docs/reference.md is made from the export table and the public headers at every build that
# changes them (build/docs/reference.md); the test packaging.reference_is_fresh fails when
# the committed copy differs. scripts/gen-reference needs python3 (scripts/bootstrap).
find_package(Python3 COMPONENTS Interpreter)
if(NOT Python3_Interpreter_FOUND)
    message(WARNING "python3 not found: docs/reference.md is not made (scripts/bootstrap installs it)")
    return()
endif()

file(GLOB reference_headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/include/*.h)
# fenwin's C API, which every program that makes its own window uses.
set(reference_fenwin ${PROJECT_SOURCE_DIR}/lib/platform/include/fenwin/fenwin.h)
set(FENPLOT_REFERENCE ${PROJECT_BINARY_DIR}/docs/reference.md)
add_custom_command(
    OUTPUT ${FENPLOT_REFERENCE}
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/gen-reference
            ${PROJECT_SOURCE_DIR}/lib/exports/export_table.def ${PROJECT_SOURCE_DIR}/include
            ${FENPLOT_REFERENCE} ${reference_fenwin}
    DEPENDS ${PROJECT_SOURCE_DIR}/scripts/gen-reference
            ${PROJECT_SOURCE_DIR}/lib/exports/export_table.def ${reference_headers}
            ${reference_fenwin}
    COMMENT "Making docs/reference.md"
    VERBATIM)
add_custom_target(fenplot_reference ALL DEPENDS ${FENPLOT_REFERENCE})
install(FILES ${FENPLOT_REFERENCE} DESTINATION ${CMAKE_INSTALL_DOCDIR})
