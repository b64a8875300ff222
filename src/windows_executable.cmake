# The Windows executable: a GUI-subsystem program with a Unicode entry point that runs alone
# (static runtime, see the toolchain file), with a 2 MiB main-thread stack reserve.
target_link_libraries(varnelo PRIVATE varnelo_app shell_win32 shell_bundle_mark)
set_target_properties(varnelo PROPERTIES WIN32_EXECUTABLE ON)
target_compile_options(varnelo PRIVATE -municode)
target_link_options(varnelo PRIVATE -municode -Wl,--stack,2097152)
