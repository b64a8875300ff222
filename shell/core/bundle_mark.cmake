# The bundle-type mark and its reader. Included from shell/CMakeLists.txt.
add_library(shell_bundle_mark STATIC ${CMAKE_CURRENT_LIST_DIR}/bundle_mark.cpp)
target_include_directories(shell_bundle_mark PUBLIC ${CMAKE_CURRENT_LIST_DIR}/../include)
