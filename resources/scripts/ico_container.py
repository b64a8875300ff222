#!/usr/bin/python3
"""Packs PNG images into a Windows .ico container, one directory entry per image, in the
order given. Each image must be an 8-bit RGBA PNG of at most 256 x 256 pixels; the PNG
stream is stored unchanged. A 256-pixel side is recorded as 0, as the format requires.

Usage: ico_container.py OUTPUT.ico IMAGE.png...
"""

import struct
import sys

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
ICONDIR = struct.Struct("<HHH")  # reserved, type (1 = icon), image count
ICONDIRENTRY = struct.Struct("<BBBBHHII")  # width, height, colours, reserved, planes, bpp, size, offset


def png_header(data: bytes, name: str) -> tuple[int, int]:
    if data[:8] != PNG_SIGNATURE or data[12:16] != b"IHDR":
        raise ValueError(f"{name}: not a PNG stream")
    width, height, depth, colour_type = struct.unpack(">IIBB", data[16:26])
    if depth != 8 or colour_type != 6:
        raise ValueError(f"{name}: {depth}-bit colour type {colour_type}; want 8-bit RGBA")
    if not (1 <= width <= 256 and 1 <= height <= 256):
        raise ValueError(f"{name}: {width}x{height} does not fit an icon entry")
    return width, height


def build_ico(images: list[tuple[str, bytes]]) -> bytes:
    if not 1 <= len(images) <= 0xFFFF:
        raise ValueError("an icon holds between 1 and 65535 images")
    header = ICONDIR.pack(0, 1, len(images))
    offset = ICONDIR.size + ICONDIRENTRY.size * len(images)
    entries = []
    for name, data in images:
        width, height = png_header(data, name)
        entries.append(ICONDIRENTRY.pack(width % 256, height % 256, 0, 0, 1, 32, len(data), offset))
        offset += len(data)
    return header + b"".join(entries) + b"".join(data for _, data in images)


def main(argv: list[str]) -> int:
    if len(argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    try:
        images = []
        for path in argv[2:]:
            with open(path, "rb") as f:
                images.append((path, f.read()))
        ico = build_ico(images)
    except (OSError, ValueError) as e:
        print(f"ico_container: {e}", file=sys.stderr)
        return 1
    with open(argv[1], "wb") as f:
        f.write(ico)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
