# Running the Windows build's tests under wine from CTest.
# One private prefix per test run: a setup fixture creates it and starts a persistent
# wineserver (without one, every test program pays for a server start), a cleanup fixture
# ends it. Tests that run Windows programs require the fixture and get the prefix's environment.

set(VARNELO_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(VARNELO_WINE_ENVIRONMENT
    "WINEPREFIX=${VARNELO_WINE_PREFIX}"
    "WINEDEBUG=-all"
    "WINEDLLOVERRIDES=mscoree,mshtml,winemenubuilder.exe=")

add_test(NAME wine.prefix.start
    COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/wine-prefix.sh start ${VARNELO_WINE_PREFIX})
add_test(NAME wine.prefix.stop
    COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/wine-prefix.sh stop ${VARNELO_WINE_PREFIX})
set_tests_properties(wine.prefix.start PROPERTIES FIXTURES_SETUP wine_prefix TIMEOUT 120)
set_tests_properties(wine.prefix.stop PROPERTIES FIXTURES_CLEANUP wine_prefix)

# varnelo_wine_test(TEST...): the tests run Windows programs in the run's prefix.
function(varnelo_wine_test)
    foreach(test IN LISTS ARGN)
        set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT ${VARNELO_WINE_ENVIRONMENT})
        set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED wine_prefix)
    endforeach()
endfunction()
