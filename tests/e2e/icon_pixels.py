"""The pixels every icon of the running program must show: the Windows icon group's 32 x 32
entry, decoded. Shared by the end-to-end icon tests."""

import importlib.util
import struct
from pathlib import Path

SOURCE = Path(__file__).resolve().parents[2]


def _png_decoder():
    path = SOURCE / "resources" / "scripts" / "png_rgba_source.py"
    module_spec = importlib.util.spec_from_file_location("png_rgba_source", path)
    module = importlib.util.module_from_spec(module_spec)
    module_spec.loader.exec_module(module)
    return module


def expected_rgba(ico_path=SOURCE / "resources" / "icons" / "icon.ico"):
    """(width, height, RGBA bytes) of the icon group's first entry."""
    data = Path(ico_path).read_bytes()
    size, offset = struct.unpack_from("<II", data, 6 + 8)
    return _png_decoder().decode_rgba(data[offset : offset + size])


def rgba_to_argb_cardinals(rgba):
    """As X11's _NET_WM_ICON carries them: one 0xAARRGGBB number per pixel."""
    return [(a << 24) | (r << 16) | (g << 8) | b
            for r, g, b, a in zip(rgba[0::4], rgba[1::4], rgba[2::4], rgba[3::4])]


def rgba_to_network_argb(rgba):
    """As a StatusNotifierItem's IconPixmap carries them: bytes A, R, G, B per pixel."""
    out = bytearray()
    for r, g, b, a in zip(rgba[0::4], rgba[1::4], rgba[2::4], rgba[3::4]):
        out += bytes((a, r, g, b))
    return bytes(out)
