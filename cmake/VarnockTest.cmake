# Every test binary runs the widgets on the offscreen platform and knows where
# the sources (and their test data) are, as VARNOCK_SOURCE_ROOT.
function(varnock_add_test name)
    add_executable(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
    target_compile_definitions(${name} PRIVATE VARNOCK_SOURCE_ROOT="${PROJECT_SOURCE_DIR}")
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
        TEST_PREFIX "${name}.")
endfunction()
