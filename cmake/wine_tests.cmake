# Every test executable runs under Wine in a prefix of this build tree's own.
set(WINE_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(CMAKE_CROSSCOMPILING_EMULATOR
    env WINEPREFIX=${WINE_PREFIX} WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= wine)

enable_testing()

# One server for the whole run, started with its helpers detached (a helper
# that inherits a test's output pipe would keep ctest waiting forever).
add_test(NAME wine_start COMMAND ${CMAKE_SOURCE_DIR}/scripts/wine-server.sh start ${WINE_PREFIX})
add_test(NAME wine_stop COMMAND ${CMAKE_SOURCE_DIR}/scripts/wine-server.sh stop ${WINE_PREFIX})
set_tests_properties(wine_start PROPERTIES FIXTURES_SETUP wine)
set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine)

# add_wine_test(name SOURCES ... [LIBRARIES ...] [FIXTURES ...] [TIMEOUT s])
# One ctest test per GoogleTest executable.
function(add_wine_test name)
    cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBRARIES;FIXTURES" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE GTest::gtest_main ${T_LIBRARIES})
    add_test(NAME ${name} COMMAND ${name})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine TIMEOUT ${T_TIMEOUT})
    # A list in one FIXTURES_REQUIRED value would be split into arguments: append one by one.
    foreach(f IN LISTS T_FIXTURES)
        set_property(TEST ${name} APPEND PROPERTY FIXTURES_REQUIRED ${f})
    endforeach()
endfunction()
