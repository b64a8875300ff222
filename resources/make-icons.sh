#!/usr/bin/env bash
# Regenerates every committed icon file under resources/icons/ from varnelo-icon.svg.
# Run it after changing the artwork and commit the results; the build itself never runs it.
#   Needs: rsvg-convert (librsvg2-bin), png2icns (icnsutils), /usr/bin/python3.
#   Usage: resources/make-icons.sh
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source_svg="$here/varnelo-icon.svg"
out="$here/icons"

for tool in rsvg-convert png2icns; do
    command -v "$tool" >/dev/null || { echo "make-icons: $tool is missing" >&2; exit 1; }
done

render() {  # render SIZE DEST
    rsvg-convert --width "$1" --height "$1" --keep-aspect-ratio --format png "$source_svg" -o "$2"
}

mkdir -p "$out"
for size in 16 24 32 48 64 128 256; do
    render "$size" "$out/${size}x${size}.png"
done
cp "$out/256x256.png" "$out/128x128@2x.png"
render 512 "$out/icon.png"

# The Windows icon group: PNG images, in the order the resource script numbers them.
/usr/bin/python3 "$here/scripts/ico_container.py" "$out/icon.ico" \
    "$out/32x32.png" "$out/16x16.png" "$out/24x24.png" \
    "$out/48x48.png" "$out/64x64.png" "$out/256x256.png"

# png2icns picks the icns element type from each image's size.
png2icns "$out/icon.icns" "$out/16x16.png" "$out/32x32.png" "$out/48x48.png" \
    "$out/128x128.png" "$out/256x256.png" "$out/icon.png" >/dev/null

echo "make-icons: wrote $(ls "$out" | wc -l) files to $out"
