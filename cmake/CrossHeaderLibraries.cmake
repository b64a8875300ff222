# Header-only libraries of the build machine, made available to the cross compiler.
# nlohmann-json is plain C++ with no platform code, so Debian's headers serve the Windows build.
# The cross compiler gets a folder holding that library alone: /usr/include as a whole would
# put the build machine's C library headers in front of the target's.

set(VARNELO_JSON_HEADER /usr/include/nlohmann/json.hpp CACHE FILEPATH
    "nlohmann-json's json.hpp on the build machine (Debian package nlohmann-json3-dev)")
if(NOT EXISTS "${VARNELO_JSON_HEADER}")
    message(FATAL_ERROR "VARNELO_JSON_HEADER='${VARNELO_JSON_HEADER}' does not exist "
                        "(scripts/install-deps.sh installs nlohmann-json3-dev)")
endif()
get_filename_component(json_dir "${VARNELO_JSON_HEADER}" DIRECTORY)
file(GLOB_RECURSE json_version_headers "${json_dir}/*.hpp")
set(json_major "")
foreach(header IN LISTS json_version_headers)
    file(STRINGS "${header}" line REGEX "#define NLOHMANN_JSON_VERSION_MAJOR +[0-9]+")
    if(line MATCHES "MAJOR +([0-9]+)")
        set(json_major ${CMAKE_MATCH_1})
        break()
    endif()
endforeach()
if(NOT json_major STREQUAL "3")
    message(FATAL_ERROR "nlohmann-json 3 is needed beside ${VARNELO_JSON_HEADER} "
                        "(found major version '${json_major}')")
endif()

set(cross_include ${CMAKE_BINARY_DIR}/cross-include)
file(MAKE_DIRECTORY ${cross_include})
file(CREATE_LINK "${json_dir}" ${cross_include}/nlohmann SYMBOLIC)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${cross_include})
