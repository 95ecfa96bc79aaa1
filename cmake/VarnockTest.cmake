# Every test binary runs the widgets on the offscreen platform and knows where
# the sources (and their test data) are, as VARNOCK_SOURCE_ROOT.
#
#   varnock_add_test(NAME LABEL label [CASES_LABEL label CASES gtest-filter] sources...)
#
# Its tests carry LABEL (unit, real-files, window or package), so that one kind
# runs alone: ctest -L unit. The suites that CASES selects (a gtest filter such
# as "RealFiles.*:Cases/*") carry CASES_LABEL instead.
function(varnock_add_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "LABEL;CASES_LABEL;CASES" "")
    if(NOT arg_LABEL)
        message(FATAL_ERROR "varnock_add_test(${name}): give its tests a LABEL")
    endif()
    add_executable(${name} ${arg_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
    target_compile_definitions(${name} PRIVATE VARNOCK_SOURCE_ROOT="${PROJECT_SOURCE_DIR}")
    set(filter "*")
    if(arg_CASES)
        set(filter "-${arg_CASES}")
        varnock_discover_tests(${name} "${arg_CASES}" ${arg_CASES_LABEL})
    endif()
    varnock_discover_tests(${name} "${filter}" ${arg_LABEL})
endfunction()

function(varnock_discover_tests name filter label)
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        TEST_FILTER "${filter}"
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS ${label}
        TEST_PREFIX "${name}.")
endfunction()
