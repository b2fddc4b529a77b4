# GoogleTest: Debian's build natively; for Windows built here from Debian's
# googletest sources with the cross compiler.
if(CMAKE_CROSSCOMPILING)
    set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
    # Its warnings are for its makers to answer, not a reason to stop ours.
    foreach(gtest_target gtest gtest_main gmock gmock_main)
        target_compile_options(${gtest_target} PRIVATE -Wno-error)
    endforeach()
else()
    find_package(GTest REQUIRED)
    include(GoogleTest)
endif()

# One GoogleTest executable. Natively each test case is its own ctest test;
# under Wine the whole executable is one ctest test, since every start of a
# Windows program costs a fresh Wine prefix (see scripts/wine-run).
function(morvane_test_suite name)
    cmake_parse_arguments(PARSE_ARGV 1 SUITE "" "" "SOURCES;LIBRARIES")
    add_executable(${name} ${SUITE_SOURCES})
    # What a test program writes through OperationSettings::standard() is at
    # the cheapest cost, as in the tests' builds of the programs.
    target_link_libraries(${name} PRIVATE ${SUITE_LIBRARIES} morvane_cheapest_kdf_cost
                                          GTest::gtest_main GTest::gmock)
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/tests")
    if(CMAKE_CROSSCOMPILING)
        add_test(NAME ${name} COMMAND ${name})
    else()
        # Listing the cases is quick on an idle machine; the bound is the
        # tests' wait limit (tests/wait_limit.h), for a busy one.
        gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 300)
    endif()
endfunction()
