#!/usr/bin/env bash
# Runs a command inside a private desktop session: an Xvfb display, a private
# D-Bus session bus and the openbox window manager. Everything started here is
# stopped when the command ends, whatever its outcome.
#   scripts/with-session.sh COMMAND [ARGS...]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

session=$(mktemp -d /tmp/varnelo-session.XXXXXX)
pids=()
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$session"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

wait_for_file() {  # path, what
    for _ in $(seq 1 100); do
        [[ -s "$1" ]] && return 0
        sleep 0.1
    done
    echo "with-session: $2 did not start" >&2
    exit 1
}

Xvfb -displayfd 3 -screen 0 "${VARNELO_SCREEN:-1920x1080x24}" -nolisten tcp -noreset \
    3>"$session/display" >"$session/xvfb.log" 2>&1 &
pids+=($!)
wait_for_file "$session/display" Xvfb
export DISPLAY=":$(head -n1 "$session/display")"

dbus-daemon --config-file="$here/session-bus.conf" --nofork --print-address=4 \
    4>"$session/bus" >"$session/dbus.log" 2>&1 &
pids+=($!)
wait_for_file "$session/bus" dbus-daemon
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$session/bus")

mkdir -m 700 "$session/runtime"
export XDG_RUNTIME_DIR="$session/runtime"
export NO_AT_BRIDGE=1

openbox --sm-disable >"$session/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done

set +e
"$@"
status=$?
set -e
exit "$status"
