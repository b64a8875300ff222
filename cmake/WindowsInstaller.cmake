# The NSIS installer of the Windows executable. Included from src/ after the executable exists.
# The packager's step: the executable is copied without debug information, its bundle mark is
# set to "NSS" with the packaging tool (built for the build machine), and makensis wraps it.

find_program(VARNELO_MAKENSIS makensis REQUIRED)
find_program(VARNELO_HOST_CXX NAMES c++ g++ REQUIRED NO_CMAKE_FIND_ROOT_PATH)
find_program(VARNELO_STRIP ${VARNELO_MINGW_TRIPLET}-strip REQUIRED)

set(tool_dir ${PROJECT_SOURCE_DIR}/tools/bundle_mark)
set(tool_sources main.cpp locate_mark.cpp elf_mark.cpp pe_mark.cpp patch_file.cpp)
list(TRANSFORM tool_sources PREPEND ${tool_dir}/)
set(mark_tool ${CMAKE_BINARY_DIR}/host/varnelo-bundle-mark)
add_custom_command(
    OUTPUT ${mark_tool}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/host
    COMMAND ${VARNELO_HOST_CXX} -std=c++20 -O2 -I${PROJECT_SOURCE_DIR}/shell/include
            ${tool_sources} -o ${mark_tool}
    DEPENDS ${tool_sources} ${PROJECT_SOURCE_DIR}/shell/include/shell/bundle_mark.hpp
    COMMENT "Building the bundle-mark packaging tool for the build machine"
    VERBATIM)

set(stage ${CMAKE_BINARY_DIR}/installer-stage)
set(staged_exe ${stage}/varnelo.exe)
set(VARNELO_INSTALLER ${CMAKE_BINARY_DIR}/varnelo-setup.exe CACHE INTERNAL "The NSIS installer")
set(nsi ${PROJECT_SOURCE_DIR}/resources/windows/installer.nsi)
add_custom_command(
    OUTPUT ${VARNELO_INSTALLER}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
    COMMAND ${VARNELO_STRIP} --strip-debug -o ${staged_exe} $<TARGET_FILE:varnelo>
    COMMAND ${mark_tool} ${staged_exe} NSS
    COMMAND ${VARNELO_MAKENSIS} -V2 -NOCD
            -DVARNELO_EXE=${staged_exe}
            -DVARNELO_ICON=${VARNELO_ICON_DIR}/icon.ico
            -DVARNELO_OUTFILE=${VARNELO_INSTALLER}
            -DVARNELO_VERSION=${PROJECT_VERSION}
            "-DVARNELO_PUBLISHER=${VARNELO_PUBLISHER}"
            "-DVARNELO_COPYRIGHT=${VARNELO_COPYRIGHT}"
            ${nsi}
    DEPENDS varnelo ${mark_tool} ${nsi} ${VARNELO_ICON_DIR}/icon.ico
    COMMENT "Packaging the NSIS installer"
    VERBATIM)
add_custom_target(windows_installer ALL DEPENDS ${VARNELO_INSTALLER})
