# Sourced: the environment every wine program of the tests runs with.
#   source scripts/wine-env.sh PREFIX
export WINEPREFIX=${1:?prefix folder}
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installer dialogs, no desktop menu entries written into the user's home.
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
# /usr/bin/wine wants the 32-bit loader; the Windows build is 64-bit only.
export VARNELO_WINE=/usr/lib/wine/wine64
export VARNELO_WINESERVER=/usr/lib/wine/wineserver
