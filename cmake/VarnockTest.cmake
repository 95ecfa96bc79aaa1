# Every test binary runs the widgets on the offscreen platform and knows where
# the sources (and their test data) are.
function(varnock_add_test name)
    add_executable(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VARNOCK_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
        TEST_PREFIX "${name}.")
endfunction()
