#!/usr/bin/env bash
# A private wine prefix for one test run, with a persistent wineserver, so that every program
# started in it afterwards costs a fraction of a second instead of a server start.
#   scripts/wine-prefix.sh start PREFIX   remove PREFIX, create it afresh, start its server
#   scripts/wine-prefix.sh stop PREFIX    end the prefix's server and everything running in it
# The callers run programs with the same WINEPREFIX and the environment of wine-env.sh.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
action=${1:?start or stop}
prefix=${2:?prefix folder}
source "$here/wine-env.sh" "$prefix"

case "$action" in
start)
    "$VARNELO_WINESERVER" -k >/dev/null 2>&1 || true
    rm -rf "$prefix"
    mkdir -p "$prefix"
    log="$prefix.log"
    : >"$log"
    # The server and the programs wineboot leaves running must not hold the caller's output
    # open (ctest waits for it to close); they write to the log instead.
    "$VARNELO_WINESERVER" -p </dev/null >>"$log" 2>&1
    if ! "$VARNELO_WINE" wineboot --init </dev/null >>"$log" 2>&1; then
        echo "wine-prefix: wineboot failed; log follows" >&2
        cat "$log" >&2
        exit 1
    fi
    echo "wine prefix ready: $prefix"
    ;;
stop)
    "$VARNELO_WINESERVER" -k >/dev/null 2>&1 || true
    rm -rf "$prefix"
    ;;
*)
    echo "usage: $0 start|stop PREFIX" >&2
    exit 2
    ;;
esac
