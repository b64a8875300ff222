# The Windows executable: a GUI-subsystem program with a Unicode entry point that runs alone
# (static runtime, see the toolchain file), with a 2 MiB main-thread stack reserve.
target_link_libraries(varnelo PRIVATE varnelo_app shell_win32 shell_bundle_mark)
set_target_properties(varnelo PROPERTIES WIN32_EXECUTABLE ON)
target_compile_options(varnelo PRIVATE -municode)
target_link_options(varnelo PRIVATE -municode -Wl,--stack,2097152)

# The executable's resources: icon group, version record and manifest.
enable_language(RC)
target_sources(varnelo PRIVATE ${VARNELO_RESOURCE_SCRIPT})
set_source_files_properties(${VARNELO_RESOURCE_SCRIPT} PROPERTIES
    OBJECT_DEPENDS "${VARNELO_ICON_DIR}/icon.ico;${PROJECT_SOURCE_DIR}/resources/windows/varnelo.manifest")

# The installer; a build without a web view makes a test artifact, never a release.
include(${PROJECT_SOURCE_DIR}/cmake/WindowsInstaller.cmake)
