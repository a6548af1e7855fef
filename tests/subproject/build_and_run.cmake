# Configures, builds and runs tests/subproject/project, which takes fenplot in through
# add_subdirectory:
#   cmake -DFENPLOT_SOURCE=<source> -DBINARY=<folder> -DGENERATOR=<generator> -P this file
cmake_policy(VERSION 3.25)
execute_process(COMMAND ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/project -B ${BINARY}
                        -G ${GENERATOR} -DFENPLOT_SOURCE=${FENPLOT_SOURCE}
                        -DCMAKE_BUILD_TYPE=Release
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the project that uses fenplot does not configure")
endif()
# All cores: this is the longest test, and the others are done long before it.
include(ProcessorCount)
ProcessorCount(cores)
if(cores EQUAL 0)
    set(cores 4)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} -j ${cores} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the project that uses fenplot does not build")
endif()
execute_process(COMMAND ${BINARY}/uses_fenplot RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "uses_fenplot failed (${status})")
endif()
