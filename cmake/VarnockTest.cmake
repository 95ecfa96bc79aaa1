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
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock
        varnock_test_english)
    target_compile_definitions(${name} PRIVATE VARNOCK_SOURCE_ROOT="${PROJECT_SOURCE_DIR}")
    set(filter "*")
    if(arg_CASES)
        set(filter "-${arg_CASES}")
        varnock_discover_tests(${name} "${arg_CASES}" ${arg_CASES_LABEL})
    endif()
    varnock_discover_tests(${name} "${filter}" ${arg_LABEL})
    varnock_guard_temp_folder_at_end()
endfunction()

function(varnock_discover_tests name filter label)
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        TEST_FILTER "${filter}"
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS ${label}
            ENVIRONMENT_MODIFICATION "TMPDIR=set:${VARNOCK_TEST_TMPDIR}"
            FIXTURES_REQUIRED temp_folder
        TEST_PREFIX "${name}.")
endfunction()

# Every test runs with a temporary folder of the suite's own, emptied before
# the first test and checked to be empty after the last one: a test, or the
# program it runs, that leaves something there fails the suite.
set(VARNOCK_TEST_TMPDIR ${PROJECT_BINARY_DIR}/test-tmp)
add_test(NAME temp_folder_emptied
    COMMAND ${CMAKE_COMMAND} -DFOLDER=${VARNOCK_TEST_TMPDIR} -DEMPTY=ON
        -P ${CMAKE_CURRENT_LIST_DIR}/TempFolder.cmake)
add_test(NAME temp_folder_left_empty
    COMMAND ${CMAKE_COMMAND} -DFOLDER=${VARNOCK_TEST_TMPDIR}
        -P ${CMAKE_CURRENT_LIST_DIR}/TempFolder.cmake)
set_tests_properties(temp_folder_emptied PROPERTIES FIXTURES_SETUP temp_folder LABELS unit)
set_tests_properties(temp_folder_left_empty PROPERTIES FIXTURES_CLEANUP temp_folder LABELS unit)

# The tests that add_test made in this folder get the same temporary folder
# (the discovered ones get it above); varnock_add_test has it run at the end
# of its folder, a folder with add_test alone calls it last.
function(varnock_guard_temp_folder)
    get_property(tests DIRECTORY PROPERTY TESTS)
    foreach(test IN LISTS tests)
        # The fixture's own steps come before and after the tests.
        get_property(setup TEST ${test} PROPERTY FIXTURES_SETUP)
        get_property(cleanup TEST ${test} PROPERTY FIXTURES_CLEANUP)
        if(setup OR cleanup)
            continue()
        endif()
        set_property(TEST ${test} APPEND PROPERTY
            ENVIRONMENT_MODIFICATION "TMPDIR=set:${VARNOCK_TEST_TMPDIR}")
        set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED temp_folder)
    endforeach()
endfunction()

function(varnock_guard_temp_folder_at_end)
    get_property(guarded DIRECTORY PROPERTY VARNOCK_TEMP_FOLDER_GUARDED)
    if(NOT guarded)
        set_property(DIRECTORY PROPERTY VARNOCK_TEMP_FOLDER_GUARDED ON)
        cmake_language(DEFER CALL varnock_guard_temp_folder)
    endif()
endfunction()
