# GoogleTest for the cross build, compiled from Debian's source package (googletest) with the
# cross compiler; the build machine's libgtest cannot be linked into Windows programs.

set(VARNELO_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
    "GoogleTest sources (Debian package googletest)")
if(NOT EXISTS "${VARNELO_GOOGLETEST_SOURCE}/CMakeLists.txt")
    message(FATAL_ERROR "VARNELO_GOOGLETEST_SOURCE='${VARNELO_GOOGLETEST_SOURCE}' holds no "
                        "GoogleTest sources (scripts/install-deps.sh installs googletest)")
endif()

set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(${VARNELO_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL
                 SYSTEM)

# GoogleTest's own build names its targets as its package config does (GTest::gtest_main, ...).
foreach(target gtest gtest_main gmock gmock_main)
    if(NOT TARGET GTest::${target})
        add_library(GTest::${target} ALIAS ${target})
    endif()
endforeach()
