# End-to-end tests of the Debian package. They need a session (make test runs ctest inside
# scripts/with-session.sh) and root, as the install cycle installs into /usr.

if(NOT VARNELO_E2E_ENABLED)
    return()
endif()

# The package is built with CPack into a folder of its own, then checked and installed.
set(deb_dir ${CMAKE_BINARY_DIR}/deb-test)
add_test(NAME e2e_deb_package_build
    COMMAND /bin/sh -c "rm -rf \"$1\" && \"$2\" -G DEB --config \"$3\" -B \"$1\""
            deb-build ${deb_dir} ${CMAKE_CPACK_COMMAND} ${CMAKE_BINARY_DIR}/CPackConfig.cmake)
set_tests_properties(e2e_deb_package_build PROPERTIES FIXTURES_SETUP deb_package)

add_test(NAME e2e_deb_package
    COMMAND ${VARNELO_HOST_PYTHON} -m pytest -q -p no:cacheprovider
            ${CMAKE_CURRENT_LIST_DIR}/test_deb_package.py)
set_tests_properties(e2e_deb_package PROPERTIES
    FIXTURES_REQUIRED deb_package
    LABELS e2e
    RUN_SERIAL TRUE
    TIMEOUT 900
    ENVIRONMENT
    "VARNELO_DEB_DIR=${deb_dir};VARNELO_BINARY=$<TARGET_FILE:varnelo>;BUNDLE_MARK_TOOL=$<TARGET_FILE:varnelo-bundle-mark>;VARNELO_PUBLISHER=${VARNELO_PUBLISHER};VARNELO_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
