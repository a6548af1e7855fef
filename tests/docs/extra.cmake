# The guide's code blocks are its example files, its output blocks what they print, and its
# pictures what they draw (scripts/check-guide --update rewrites them).
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND AND TARGET fenplot)
    add_test(NAME docs.guide_examples_are_true
             COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/check-guide
                     --bin ${PROJECT_BINARY_DIR}/bin)
endif()
