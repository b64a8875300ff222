"""The Windows resource script, compiled by windres into a .res file, holds exactly the icon
group, its six images, the version record and the manifest, all in US English.

Environment (set by CTest): WINDRES, RESOURCE_SCRIPT, ICON_FILE, MANIFEST_FILE,
VARNELO_PUBLISHER, VARNELO_COPYRIGHT.
"""

import os
import struct
import subprocess
import xml.etree.ElementTree as ET

import pytest

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
US_ENGLISH = 1033


def read_id(data, at):
    """A resource type or name: 0xFFFF and a number, or a NUL-terminated UTF-16 string."""
    first, = struct.unpack_from("<H", data, at)
    if first == 0xFFFF:
        return struct.unpack_from("<H", data, at + 2)[0], at + 4
    end = at
    while struct.unpack_from("<H", data, end)[0] != 0:
        end += 2
    return data[at:end].decode("utf-16-le"), end + 2


def read_res(path):
    data = open(path, "rb").read()
    resources, at = [], 0
    while at < len(data):
        size, header_size = struct.unpack_from("<II", data, at)
        kind, pos = read_id(data, at + 8)
        name, pos = read_id(data, pos)
        pos = (pos + 3) & ~3
        _, _, language = struct.unpack_from("<IHH", data, pos)
        body = data[at + header_size : at + header_size + size]
        if size or kind or name:  # the file opens with an empty entry
            resources.append((kind, name, language, body))
        at = (at + header_size + size + 3) & ~3
    return resources


def ico_entries(path):
    data = open(path, "rb").read()
    count, = struct.unpack_from("<H", data, 4)
    entries = []
    for i in range(count):
        w, h, colours, _, planes, bpp, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        entries.append(((w, h, colours, planes, bpp, size), data[offset : offset + size]))
    return entries


def version_blocks(data, at=0):
    """Parses one version block: (key, value bytes, children), and where it ends."""
    length, value_length, kind = struct.unpack_from("<HHH", data, at)
    end = at + length
    key_end = at + 6
    while struct.unpack_from("<H", data, key_end)[0] != 0:
        key_end += 2
    key = data[at + 6 : key_end].decode("utf-16-le")
    pos = (key_end + 2 + 3) & ~3
    value_size = value_length * 2 if kind == 1 else value_length
    value = data[pos : pos + value_size]
    pos = (pos + value_size + 3) & ~3
    children = []
    while pos < end:
        child, pos = version_blocks(data, pos)
        children.append(child)
        pos = (pos + 3) & ~3
    return (key, value, children), end


@pytest.fixture(scope="module")
def resources(tmp_path_factory):
    out = tmp_path_factory.mktemp("res") / "varnelo.res"
    subprocess.run([os.environ["WINDRES"], "-O", "res", os.environ["RESOURCE_SCRIPT"], "-o", out],
                   check=True)
    return read_res(out)


def test_exactly_the_expected_resources_in_us_english(resources):
    assert sorted((k, n, lang) for k, n, lang, _ in resources) == sorted(
        [(RT_ICON, i, US_ENGLISH) for i in range(1, 7)]
        + [(RT_GROUP_ICON, 32512, US_ENGLISH), (RT_VERSION, 1, US_ENGLISH),
           (RT_MANIFEST, 1, US_ENGLISH)])


def test_icon_group_lists_the_six_png_images_in_order(resources):
    ico = ico_entries(os.environ["ICON_FILE"])
    images = {n: body for k, n, _, body in resources if k == RT_ICON}
    group = next(body for k, _, _, body in resources if k == RT_GROUP_ICON)
    assert struct.unpack_from("<HHH", group) == (0, 1, 6)
    sides = [32, 16, 24, 48, 64, 0]
    for i in range(6):
        w, h, colours, _, planes, bpp, size, image_id = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i)
        assert (w, h, colours, planes, bpp, image_id) == (sides[i], sides[i], 0, 1, 32, i + 1)
        assert images[image_id] == ico[i][1], f"image {image_id} is not the icon file's entry {i + 1}"
        assert images[image_id][:8] == b"\x89PNG\r\n\x1a\n"
        assert size == len(images[image_id])


def test_version_record(resources):
    body = next(body for k, _, _, body in resources if k == RT_VERSION)
    (key, fixed, children), _ = version_blocks(body)
    assert key == "VS_VERSION_INFO"
    fields = struct.unpack("<13I", fixed)
    assert fields == (0xFEEF04BD, 0x10000, 0x10000, 0, 0x10000, 0, 0x3F, 0, 0x40004, 1, 0, 0, 0)

    assert [c[0] for c in children] == ["StringFileInfo", "VarFileInfo"]
    tables = children[0][2]
    assert [t[0] for t in tables] == ["000004B0"]
    strings = [(k, v.decode("utf-16-le").rstrip("\0")) for k, v, _ in tables[0][2]]
    assert strings == [
        ("CompanyName", os.environ["VARNELO_PUBLISHER"]),
        ("FileDescription", "Varnelo"),
        ("FileVersion", "1.0.0"),
        ("LegalCopyright", os.environ["VARNELO_COPYRIGHT"]),
        ("ProductName", "Varnelo"),
        ("ProductVersion", "1.0.0"),
    ]
    translations = children[1][2]
    assert [(k, v) for k, v, _ in translations] == [("Translation", struct.pack("<HH", 0, 0x04B0))]


def test_manifest_declares_only_the_common_controls_dependency(resources):
    body = next(body for k, _, _, body in resources if k == RT_MANIFEST)
    assert body == open(os.environ["MANIFEST_FILE"], "rb").read()
    ns = "{urn:schemas-microsoft-com:asm.v1}"
    root = ET.fromstring(body)
    assert root.tag == ns + "assembly" and root.get("manifestVersion") == "1.0"
    assert [child.tag for child in root] == [ns + "dependency"]
    identities = root.findall(f"{ns}dependency/{ns}dependentAssembly/{ns}assemblyIdentity")
    assert [i.attrib for i in identities] == [{
        "type": "win32", "name": "Microsoft.Windows.Common-Controls", "version": "6.0.0.0",
        "processorArchitecture": "*", "publicKeyToken": "6595b64144ccf1df", "language": "*"}]
