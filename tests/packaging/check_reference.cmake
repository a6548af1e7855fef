# Fails when the committed docs/reference.md is not the one the build made from the export
# table and the headers.
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${BUILT} ${COMMITTED}
                RESULT_VARIABLE differs)
if(differs)
    message(FATAL_ERROR "docs/reference.md is out of date: the export table or a public header "
                        "changed. Copy the made one over it:\n  cp ${BUILT} ${COMMITTED}")
endif()
message(STATUS "docs/reference.md is up to date")
