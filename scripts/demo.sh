#!/usr/bin/env bash
# Runs the desktop shell against the local demo service.
#   scripts/demo.sh BUILD_DIR
# Ports come from VARNELO_DEMO_PORT, VARNELO_FOREIGN_PORT and VARNELO_HTTP_PORT (the Makefile
# exports them; they must be those the build was configured with).
# With a display, the shell runs until its window is closed. Without one, everything runs in a
# private session: once the window shows the page, a screenshot is saved to
# BUILD_DIR/demo-screenshot.png and everything stops.
# VARNELO_SHELL overrides the program to run (default BUILD_DIR/varnelo).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(cd "${1:?usage: demo.sh BUILD_DIR}" && pwd)

if [[ -z "${DISPLAY:-}" && -z "${VARNELO_DEMO_HEADLESS:-}" ]]; then
    export VARNELO_DEMO_HEADLESS=1
    exec bash "$here/with-session.sh" bash "$here/demo.sh" "$build"
fi

service_port=${VARNELO_DEMO_PORT:-8443}
foreign_port=${VARNELO_FOREIGN_PORT:-8444}
http_port=${VARNELO_HTTP_PORT:-8480}
service=$build/tools/demo_service/varnelo-demo-service
shell=${VARNELO_SHELL:-$build/varnelo}
cert_dir=$build/demo-cert
log=$build/demo-service.log
screenshot=$build/demo-screenshot.png

for program in "$service" "$shell"; do
    if [[ ! -x "$program" ]]; then
        echo "demo: $program is missing; build first (make build)" >&2
        exit 1
    fi
done

run_dir=$(mktemp -d /tmp/varnelo-demo.XXXXXX)
service_pid=""
shell_pid=""
cleanup() {
    [[ -n "$shell_pid" ]] && kill "$shell_pid" 2>/dev/null || true
    [[ -n "$service_pid" ]] && kill "$service_pid" 2>/dev/null || true
    [[ -n "${tray_pid:-}" ]] && kill "$tray_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$run_dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

rm -f "$log"
"$service" --port "$service_port" --foreign-port "$foreign_port" --http-port "$http_port" \
    --cert "$cert_dir/cert.pem" --key "$cert_dir/key.pem" \
    --log "$log" --ready-file "$run_dir/ready" 2>"$run_dir/service.stderr" &
service_pid=$!
for _ in $(seq 1 100); do
    [[ -s "$run_dir/ready" ]] && break
    if ! kill -0 "$service_pid" 2>/dev/null; then
        echo "demo: the demo service did not start: $(cat "$run_dir/service.stderr")" >&2
        exit 1
    fi
    sleep 0.1
done
[[ -s "$run_dir/ready" ]] || { echo "demo: the demo service did not start" >&2; exit 1; }
echo "demo service on https://localhost:$service_port (foreign site on port $foreign_port," \
     "plain http on port $http_port); requests are logged to $log"

if [[ -z "${VARNELO_DEMO_HEADLESS:-}" ]]; then
    set +e
    "$shell"
    status=$?
    set -e
    exit "$status"
fi

# A system tray for the tray icon to sit in (XEmbed; desktops with a StatusNotifier host
# show the icon there instead).
tray_pid=""
if command -v trayer >/dev/null 2>&1; then
    trayer --edge top --align right --widthtype request --height 32 --SetDockType true \
        --expand false >/dev/null 2>&1 &
    tray_pid=$!
fi

"$shell" >"$run_dir/shell.log" 2>&1 &
shell_pid=$!
# Every demo page reports "ready" once it has loaded and laid out; then the window shows it.
shown=""
for _ in $(seq 1 600); do
    if ! kill -0 "$shell_pid" 2>/dev/null; then
        echo "demo: $shell ended early:" >&2
        cat "$run_dir/shell.log" >&2
        exit 1
    fi
    if grep -q '"path":"/report","query":"event=ready"' "$log" &&
        xdotool search --onlyvisible --name 'Varnelo' >/dev/null 2>&1; then
        shown=yes
        break
    fi
    sleep 0.1
done
if [[ -z "$shown" ]]; then
    echo "demo: the window did not show the page within 60 s" >&2
    exit 1
fi
sleep 1  # let the page paint
# Open the File menu so the picture shows the menu bar at work.
window=$(xdotool search --onlyvisible --name 'Varnelo - Belgian Invoicing' | head -n1)
if [[ -n "$window" ]]; then
    xdotool windowactivate --sync "$window" mousemove --window "$window" 20 10 click 1 || true
    sleep 0.5
fi
import -window root "$screenshot"
echo "screenshot saved to $screenshot"
