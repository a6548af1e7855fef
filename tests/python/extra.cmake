# The Python package (python/): installed into a fresh venv and tested there. The pip
# install builds the libraries again on its own (a Release build of the two library
# targets), so it runs in the plain build only.
if(NOT FENPLOT_SANITIZE)
    add_test(NAME python.package
             COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/python/run.sh ${PROJECT_SOURCE_DIR}
                     ${PROJECT_BINARY_DIR}/python-package)
    set_tests_properties(python.package PROPERTIES TIMEOUT 900)
endif()
