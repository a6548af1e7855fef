# The export table (export_table.def) drives two things:
# - the linker version script of libfenplot.so, which exports exactly the table's names and
#   hides every other symbol;
# - the export check: run as a script (cmake -DLIBRARY=... -DTABLE=... -DNM=... -P this file)
#   it compares the dynamic symbols that the built library defines with the table.
# tests/exports/extra.cmake registers the check with CTest.

if(CMAKE_SCRIPT_MODE_FILE)
    cmake_policy(VERSION 3.25)
endif()

# Reads the table into a sorted list of names (and fails on a malformed or repeated entry).
function(fenplot_read_export_table table out_names)
    file(STRINGS ${table} lines)
    set(names)
    set(numbers)
    foreach(line IN LISTS lines)
        if(NOT line MATCHES "^FENPLOT_EXPORT")
            continue()
        endif()
        if(NOT line MATCHES "^FENPLOT_EXPORT\\(([A-Z][A-Z0-9_]*), *([0-9]+)\\) *$")
            message(FATAL_ERROR "export table: malformed line: ${line}")
        endif()
        set(name ${CMAKE_MATCH_1})
        set(number ${CMAKE_MATCH_2})
        if(name IN_LIST names)
            message(FATAL_ERROR "export table: ${name} listed twice")
        endif()
        if(number IN_LIST numbers)
            message(FATAL_ERROR "export table: number ${number} given twice (${name})")
        endif()
        list(APPEND names ${name})
        list(APPEND numbers ${number})
    endforeach()
    list(SORT names)
    set(${out_names} ${names} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
    # The export check.
    fenplot_read_export_table(${TABLE} expected)
    execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
                    OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${NM} failed on ${LIBRARY}")
    endif()
    string(REPLACE "\n" ";" symbol_lines "${symbols}")
    set(actual)
    foreach(line IN LISTS symbol_lines)
        # "<address> <type> <name>[@version]"; absolute version-node symbols are not exports.
        if(line MATCHES "^[0-9a-fA-F]+ ([A-Za-z]) ([^@ ]+)")
            if(CMAKE_MATCH_1 STREQUAL "A")
                continue()
            endif()
            list(APPEND actual ${CMAKE_MATCH_2})
        endif()
    endforeach()
    list(SORT actual)
    set(missing ${expected})
    list(REMOVE_ITEM missing ${actual})
    set(extra ${actual})
    list(REMOVE_ITEM extra ${expected})
    list(LENGTH expected expected_count)
    if(missing OR extra)
        message(FATAL_ERROR "libfenplot.so does not export exactly the table's names\n"
                            "  missing: ${missing}\n  not in the table: ${extra}")
    endif()
    message(STATUS "libfenplot.so exports exactly the ${expected_count} names of the table")
    return()
endif()

set(FENPLOT_EXPORT_TABLE ${CMAKE_CURRENT_LIST_DIR}/export_table.def CACHE INTERNAL "")
set(FENPLOT_EXPORTS_SCRIPT ${CMAKE_CURRENT_LIST_FILE} CACHE INTERNAL "")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${FENPLOT_EXPORT_TABLE})

fenplot_read_export_table(${FENPLOT_EXPORT_TABLE} fenplot_export_names)
set(version_script "{\n  global:\n")
foreach(name IN LISTS fenplot_export_names)
    string(APPEND version_script "    ${name};\n")
endforeach()
string(APPEND version_script "  local:\n    *;\n};\n")
set(FENPLOT_VERSION_SCRIPT ${CMAKE_CURRENT_BINARY_DIR}/fenplot.map)
# Written only when it changes, so that an unchanged table relinks nothing.
file(CONFIGURE OUTPUT ${FENPLOT_VERSION_SCRIPT} CONTENT "${version_script}")

target_link_options(fenplot PRIVATE "LINKER:--version-script=${FENPLOT_VERSION_SCRIPT}")
set_property(TARGET fenplot APPEND PROPERTY LINK_DEPENDS ${FENPLOT_VERSION_SCRIPT})
