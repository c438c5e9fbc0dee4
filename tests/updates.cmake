# The update client: its pieces without a window, the web requests and the main
# window's update entries against a local HTTP server, and a short fuzzing run of
# the update protocol's parsing.
find_package(PkgConfig REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)

add_library(update_server STATIC support/update_server.cpp support/fault_server.cpp)
target_link_libraries(update_server PUBLIC PkgConfig::HTTPLIB)

statora_test(script_install_test script_install_test.cpp)
target_link_libraries(script_install_test PRIVATE statora_updates)

if(TARGET statora_ui)
    statora_gui_test(web_request_test gui/web_request_test.cpp)
    statora_gui_test(update_client_test gui/update_client_test.cpp)
    # The database update against a server that fails on purpose.
    statora_gui_test(update_faults_test update_faults_test.cpp support/lock_holder.cpp)
    foreach(test web_request_test update_client_test update_faults_test)
        target_link_libraries(${test} PRIVATE update_server)
    endforeach()
endif()
