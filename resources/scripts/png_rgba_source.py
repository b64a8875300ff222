#!/usr/bin/python3
"""Turns an 8-bit RGBA, non-interlaced PNG into a C++ source file that defines its pixels
as constant data: 4 bytes per pixel (red, green, blue, alpha), rows from top to bottom.
Any other kind of PNG is refused rather than converted, so the data is always exactly the
picture's own bytes.

Usage: png_rgba_source.py INPUT.png OUTPUT.cpp NAMESPACE SYMBOL WIDTH HEIGHT
Writes `extern const std::array<std::uint8_t, WIDTH*HEIGHT*4> SYMBOL` in NAMESPACE.
"""

import struct
import sys
import zlib

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
BYTES_PER_PIXEL = 4


class PngError(Exception):
    pass


def read_chunks(data: bytes):
    if data[:8] != PNG_SIGNATURE:
        raise PngError("not a PNG file")
    pos = 8
    while pos < len(data):
        if pos + 8 > len(data):
            raise PngError("truncated chunk header")
        length, kind = struct.unpack(">I4s", data[pos : pos + 8])
        body = data[pos + 8 : pos + 8 + length]
        crc_bytes = data[pos + 8 + length : pos + 12 + length]
        if len(body) != length or len(crc_bytes) != 4:
            raise PngError(f"truncated {kind!r} chunk")
        if zlib.crc32(kind + body) != struct.unpack(">I", crc_bytes)[0]:
            raise PngError(f"bad checksum in {kind!r} chunk")
        yield kind, body
        pos += 12 + length
        if kind == b"IEND":
            return
    raise PngError("missing IEND chunk")


def paeth(a: int, b: int, c: int) -> int:
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def unfilter(raw: bytes, width: int, height: int) -> bytes:
    stride = width * BYTES_PER_PIXEL
    if len(raw) != (stride + 1) * height:
        raise PngError(f"image data holds {len(raw)} bytes, expected {(stride + 1) * height}")
    out = bytearray()
    previous = bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind = raw[start]
        row = bytearray(raw[start + 1 : start + 1 + stride])
        for x in range(stride):
            left = row[x - BYTES_PER_PIXEL] if x >= BYTES_PER_PIXEL else 0
            up = previous[x]
            upper_left = previous[x - BYTES_PER_PIXEL] if x >= BYTES_PER_PIXEL else 0
            if kind == 0:
                predictor = 0
            elif kind == 1:
                predictor = left
            elif kind == 2:
                predictor = up
            elif kind == 3:
                predictor = (left + up) // 2
            elif kind == 4:
                predictor = paeth(left, up, upper_left)
            else:
                raise PngError(f"row {y} has unknown filter type {kind}")
            row[x] = (row[x] + predictor) & 0xFF
        out += row
        previous = row
    return bytes(out)


def decode_rgba(data: bytes) -> tuple[int, int, bytes]:
    header = None
    compressed = bytearray()
    for kind, body in read_chunks(data):
        if kind == b"IHDR":
            if len(body) != 13:
                raise PngError("malformed IHDR chunk")
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
    if header is None:
        raise PngError("missing IHDR chunk")
    width, height, depth, colour_type, compression, filtering, interlace = header
    if (depth, colour_type) != (8, 6):
        raise PngError(f"{depth}-bit colour type {colour_type}; only 8-bit RGBA is accepted")
    if compression != 0 or filtering != 0:
        raise PngError("unknown compression or filter method")
    if interlace != 0:
        raise PngError("interlaced images are not accepted")
    if width == 0 or height == 0:
        raise PngError("empty image")
    try:
        raw = zlib.decompress(bytes(compressed))
    except zlib.error as e:
        raise PngError(f"image data does not inflate: {e}") from None
    return width, height, unfilter(raw, width, height)


def cpp_source(pixels: bytes, namespace: str, symbol: str, origin: str) -> str:
    rows = []
    for i in range(0, len(pixels), 16):
        rows.append("    " + ", ".join(f"0x{b:02x}" for b in pixels[i : i + 16]) + ",")
    return (
        f"// Generated at build time from {origin}; edit the image, not this file.\n"
        "#include <array>\n"
        "#include <cstdint>\n\n"
        f"namespace {namespace} {{\n\n"
        f"extern const std::array<std::uint8_t, {len(pixels)}> {symbol};\n"
        f"const std::array<std::uint8_t, {len(pixels)}> {symbol} = {{\n"
        + "\n".join(rows)
        + f"\n}};\n\n}}  // namespace {namespace}\n"
    )


def main(argv: list[str]) -> int:
    if len(argv) != 7:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    source, output, namespace, symbol = argv[1:5]
    want_width, want_height = int(argv[5]), int(argv[6])
    try:
        with open(source, "rb") as f:
            width, height, pixels = decode_rgba(f.read())
        if (width, height) != (want_width, want_height):
            raise PngError(f"image is {width}x{height}, expected {want_width}x{want_height}")
    except (OSError, PngError) as e:
        print(f"png_rgba_source: {source}: {e}", file=sys.stderr)
        return 1
    with open(output, "w", encoding="ascii") as f:
        f.write(cpp_source(pixels, namespace, symbol, source.rsplit("/", 1)[-1]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
