# The bundle-type mark and its reader. Included from shell/CMakeLists.txt.
# An object library, so that an executable linking it always carries the mark, even before
# anything in it reads the mark (a static library would leave the unreferenced object out).
add_library(shell_bundle_mark OBJECT ${CMAKE_CURRENT_LIST_DIR}/bundle_mark.cpp)
target_include_directories(shell_bundle_mark PUBLIC ${CMAKE_CURRENT_LIST_DIR}/../include)
