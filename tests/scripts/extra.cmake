# scripts/bootstrap, against stand-ins for the package manager.
add_test(NAME scripts.bootstrap_waits_for_the_package_lock
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/bootstrap_test.sh ${PROJECT_SOURCE_DIR}/scripts/bootstrap)
