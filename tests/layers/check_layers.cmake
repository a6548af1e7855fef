# Fails when a folder of lib/ includes a header of a folder above it. The order:
#   platform <- core <- window <- grap <- draw <- exports; arrays, eval and numerics on core,
#   numerics also on eval. The build gives each folder only these include roots as well
#   (lib/CMakeLists.txt), so such an include does not even compile; this check also covers
#   headers that no source of the build includes.
# Run as a script: cmake -DLIB_DIR=<lib folder> -P check_layers.cmake
cmake_policy(VERSION 3.25)

# What each folder may include besides itself and fenwin's public headers.
set(allowed_platform)
set(allowed_core)
set(allowed_window core)
set(allowed_arrays core)
set(allowed_grap core window)
set(allowed_eval core)
set(allowed_numerics core eval)
set(allowed_draw core window grap arrays eval)
set(allowed_exports core window grap arrays eval numerics draw)
set(folders platform core window arrays grap eval numerics draw exports)

set(faults)
foreach(folder IN LISTS folders)
    file(GLOB_RECURSE sources ${LIB_DIR}/${folder}/*.h ${LIB_DIR}/${folder}/*.cpp
         ${LIB_DIR}/${folder}/*.cc)
    foreach(source IN LISTS sources)
        file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][a-z_]+/")
        foreach(line IN LISTS lines)
            string(REGEX MATCH "[\"<]([a-z_]+)/" _ "${line}")
            set(included ${CMAKE_MATCH_1})
            if(included STREQUAL folder OR NOT included IN_LIST folders)
                continue()
            endif()
            # The platform layer's includes are relative to its own folder.
            if(folder STREQUAL "platform" AND IS_DIRECTORY ${LIB_DIR}/platform/${included})
                continue()
            endif()
            if(NOT included IN_LIST allowed_${folder})
                file(RELATIVE_PATH name ${LIB_DIR} ${source})
                string(STRIP "${line}" line)
                list(APPEND faults "  ${name}: ${line}")
            endif()
        endforeach()
    endforeach()
endforeach()

if(faults)
    list(JOIN faults "\n" text)
    message(FATAL_ERROR "headers of a layer above the including folder:\n${text}")
endif()
message(STATUS "the folders of ${LIB_DIR} include only the layers below them")
