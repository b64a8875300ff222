"""The Windows executable as a file: header, imports, resources, version record, manifest and
the bundle mark, read with pefile. Also run on the executable the installer puts in place.

Environment (set by CTest): VARNELO_EXE, ICON_FILE, MANIFEST_FILE, VARNELO_PUBLISHER,
VARNELO_COPYRIGHT.
"""

import os
import struct

import pefile
import pytest

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
US_ENGLISH = 1033
SUBSYSTEM_WINDOWS_GUI = 2

# Only system DLLs: the executable runs alone (static C++ runtime, no winpthread DLL).
ALLOWED_IMPORTS = {
    "kernel32.dll", "user32.dll", "gdi32.dll", "shell32.dll", "ole32.dll", "oleaut32.dll",
    "urlmon.dll", "comctl32.dll", "advapi32.dll", "msvcrt.dll",
}


@pytest.fixture(scope="module")
def pe():
    image = pefile.PE(os.environ["VARNELO_EXE"])
    yield image
    image.close()


def resources(pe):
    """{(type, name): [(language, bytes)]} of every resource."""
    found = {}
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        for name in kind.directory.entries:
            for language in name.directory.entries:
                entry = language.data.struct
                data = pe.get_data(entry.OffsetToData, entry.Size)
                found.setdefault((kind.id, name.id), []).append((language.id, data))
    return found


def test_gui_subsystem_64_bit_and_stack_reserve(pe):
    assert pe.FILE_HEADER.Machine == pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_AMD64"]
    assert pe.OPTIONAL_HEADER.Subsystem == SUBSYSTEM_WINDOWS_GUI
    assert pe.OPTIONAL_HEADER.SizeOfStackReserve == 2 * 1024 * 1024


def test_imports_only_system_libraries(pe):
    imported = {entry.dll.decode().lower() for entry in pe.DIRECTORY_ENTRY_IMPORT}
    assert imported <= ALLOWED_IMPORTS, imported - ALLOWED_IMPORTS
    assert not any("libstdc++" in d or "libgcc" in d or "pthread" in d for d in imported)
    functions = {imp.name.decode() for entry in pe.DIRECTORY_ENTRY_IMPORT
                 for imp in entry.imports if imp.name}
    # What the shell is built on: the thread with a stack reservation, the tray, the menus.
    for needed in ("_beginthreadex", "Shell_NotifyIconW", "CreateAcceleratorTableW",
                   "TranslateAcceleratorW", "CreateUri", "CreateProcessW",
                   "ShellExecuteExW"):
        assert needed in functions, needed


def test_exactly_the_expected_resources_all_in_us_english(pe):
    found = resources(pe)
    expected = {(RT_ICON, i) for i in range(1, 7)} | {
        (RT_GROUP_ICON, 32512), (RT_VERSION, 1), (RT_MANIFEST, 1)}
    assert set(found) == expected
    for key, languages in found.items():
        assert [language for language, _ in languages] == [US_ENGLISH], key


def test_icon_group_holds_the_icon_files_images_in_order(pe):
    found = resources(pe)
    ico = open(os.environ["ICON_FILE"], "rb").read()
    count, = struct.unpack_from("<H", ico, 4)
    group = found[(RT_GROUP_ICON, 32512)][0][1]
    assert struct.unpack_from("<HHH", group, 0) == (0, 1, count) and count == 6
    for i in range(count):
        w, h, colours, _, planes, bpp, size, offset = struct.unpack_from("<BBBBHHII", ico, 6 + 16 * i)
        gw, gh, gcolours, _, gplanes, gbpp, gsize, image_id = struct.unpack_from(
            "<BBBBHHIH", group, 6 + 14 * i)
        assert (gw, gh, gcolours, gplanes, gbpp, gsize) == (w, h, colours, planes, bpp, size)
        assert (gplanes, gbpp, gcolours) == (1, 32, 0)
        assert image_id == i + 1
        image = found[(RT_ICON, image_id)][0][1]
        assert image == ico[offset:offset + size]
        assert image.startswith(b"\x89PNG\r\n\x1a\n")


def test_version_record(pe):
    fixed = pe.VS_FIXEDFILEINFO[0]
    assert (fixed.FileVersionMS, fixed.FileVersionLS) == (0x00010000, 0)
    assert (fixed.ProductVersionMS, fixed.ProductVersionLS) == (0x00010000, 0)
    assert fixed.FileFlagsMask == 0x3F and fixed.FileFlags == 0
    assert fixed.FileOS == 0x00040004
    assert (fixed.FileType, fixed.FileSubtype) == (1, 0)
    assert (fixed.FileDateMS, fixed.FileDateLS) == (0, 0)

    tables = [table for info in pe.FileInfo[0] if info.Key == b"StringFileInfo"
              for table in info.StringTable]
    assert [t.LangID.lower() for t in tables] == [b"000004b0"]
    strings = [(k.decode(), v.decode()) for k, v in tables[0].entries.items()]
    assert strings == [
        ("CompanyName", os.environ["VARNELO_PUBLISHER"]),
        ("FileDescription", "Varnelo"),
        ("FileVersion", "1.0.0"),
        ("LegalCopyright", os.environ["VARNELO_COPYRIGHT"]),
        ("ProductName", "Varnelo"),
        ("ProductVersion", "1.0.0"),
    ]
    translations = [var.entry for info in pe.FileInfo[0] if info.Key == b"VarFileInfo"
                    for var in info.Var]
    assert translations == [{b"Translation": "0x0000 0x04b0"}]


def test_manifest_is_the_common_controls_dependency_alone(pe):
    manifest = resources(pe)[(RT_MANIFEST, 1)][0][1]
    assert manifest == open(os.environ["MANIFEST_FILE"], "rb").read()
    text = manifest.decode("utf-8")
    assert 'name="Microsoft.Windows.Common-Controls"' in text
    assert 'version="6.0.0.0"' in text and 'publicKeyToken="6595b64144ccf1df"' in text
    for absent in ("requestedExecutionLevel", "dpiAware", "dpiAwareness", "supportedOS"):
        assert absent not in text


def test_bundle_mark_section_points_at_the_installer_kind(pe):
    sections = [s for s in pe.sections if s.Name.rstrip(b"\0") == b".vbundle"]
    assert len(sections) == 1
    mark = sections[0]
    flags = mark.Characteristics
    assert flags & pefile.SECTION_CHARACTERISTICS["IMAGE_SCN_CNT_INITIALIZED_DATA"]
    assert flags & pefile.SECTION_CHARACTERISTICS["IMAGE_SCN_MEM_READ"]
    assert flags & pefile.SECTION_CHARACTERISTICS["IMAGE_SCN_MEM_WRITE"]
    assert not flags & pefile.SECTION_CHARACTERISTICS["IMAGE_SCN_MEM_EXECUTE"]
    assert mark.Misc_VirtualSize == 16
    address, length = struct.unpack("<QQ", mark.get_data()[:16])
    assert length == 3
    rva = address - pe.OPTIONAL_HEADER.ImageBase
    text_section = pe.get_section_by_rva(rva)
    assert text_section.Name.rstrip(b"\0") == b".rdata"
    assert pe.get_data(rva, 3) == b"NSS"
