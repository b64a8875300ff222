#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Runs apt-get only when something is missing, so a ready machine pays nothing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    libgtk-3-dev libwebkit2gtk-4.1-dev libsoup-3.0-dev libdbusmenu-glib-dev
    nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev
    xvfb xauth openbox xdotool wmctrl x11-utils trayer dbus imagemagick
    openssl gsettings-desktop-schemas fonts-dejavu-core
    python3 python3-pytest python3-gi gir1.2-glib-2.0 gir1.2-gtk-3.0 gir1.2-webkit2-4.1
    appstream desktop-file-utils
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 python3-pefile
    mingw-w64-x86-64-dev googletest wine64 nsis
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

echo "installing: ${missing[*]}"
if [[ $(id -u) -ne 0 ]]; then
    echo "missing Debian packages; run as root or install them: ${missing[*]}" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
