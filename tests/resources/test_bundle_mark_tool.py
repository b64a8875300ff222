"""The packaging tool on real executables: patched copies of a probe program that links the
bundle mark answer the new kind when run; files without a mark or with a malformed one are
refused and stay byte-for-byte as they were.

Paths come from the environment (set by CTest):
  BUNDLE_MARK_TOOL     varnelo-bundle-mark
  PROBE_PIE            probe linked as a position-independent executable
  PROBE_FIXED          probe linked at a fixed address
  UNMARKED_BINARY      an ELF executable without a mark
  PROBE_PE             optional: the probe cross-built as a 64-bit Windows executable
"""

import os
import shutil
import stat
import struct
import subprocess

import pytest

TOOL = os.environ["BUNDLE_MARK_TOOL"]
CODES = {"DEB": "deb", "RPM": "rpm", "APP": "appimage", "MSI": "msi", "NSS": "nsis"}
R_X86_64_64 = 1
R_X86_64_RELATIVE = 8


def run_tool(*args):
    return subprocess.run([TOOL, *args], capture_output=True, text=True, timeout=30)


def copy_of(name, tmp_path, mode=0o755):
    path = tmp_path / os.path.basename(os.environ[name])
    shutil.copyfile(os.environ[name], path)
    path.chmod(mode)
    return path


def assert_refused(path, expected_message=None, rc=1):
    before = path.read_bytes()
    files_before = sorted(os.listdir(path.parent))
    result = run_tool(str(path), "DEB")
    assert result.returncode == rc, result.stderr
    assert result.stderr.startswith("varnelo-bundle-mark: ")
    if expected_message:
        assert expected_message in result.stderr
    assert path.read_bytes() == before, "a refused file was changed"
    assert sorted(os.listdir(path.parent)) == files_before, "a temporary file was left behind"


# --- a small ELF64 reader of our own, independent of the tool ---------------------------------

class Elf:
    def __init__(self, data: bytearray):
        self.data = data
        self.shoff, = struct.unpack_from("<Q", data, 0x28)
        self.shnum, self.shstrndx = struct.unpack_from("<HH", data, 0x3C)
        names = self.header(self.shstrndx)
        self.sections = {}
        for i in range(self.shnum):
            h = self.header(i)
            start = names["offset"] + h["name"]
            name = bytes(data[start : data.index(0, start)]).decode()
            self.sections[name] = h

    def header(self, index):
        at = self.shoff + 64 * index
        name, kind, flags, addr, offset, size = struct.unpack_from("<IIQQQQ", self.data, at)
        entsize, = struct.unpack_from("<Q", self.data, at + 56)
        return dict(at=at, name=name, type=kind, flags=flags, addr=addr, offset=offset,
                    size=size, entsize=entsize)

    @property
    def mark(self):
        return self.sections[".vbundle"]

    def mark_relocations(self):
        """Offsets of RELA entries that apply to the mark's address field."""
        found = []
        for h in self.sections.values():
            if h["type"] != 4:  # SHT_RELA
                continue
            for at in range(h["offset"], h["offset"] + h["size"], 24):
                if struct.unpack_from("<Q", self.data, at)[0] == self.mark["addr"]:
                    found.append(at)
        return found

    def set_mark_address(self, address):
        struct.pack_into("<Q", self.data, self.mark["offset"], address)
        for at in self.mark_relocations():
            struct.pack_into("<Q", self.data, at + 16, address)

    def text_offset(self):
        address, = struct.unpack_from("<Q", self.data, self.mark["offset"])
        for at in self.mark_relocations():
            address, = struct.unpack_from("<Q", self.data, at + 16)
        for h in self.sections.values():
            if h["addr"] <= address < h["addr"] + h["size"] and h["type"] == 1:
                return h["offset"] + address - h["addr"]
        raise AssertionError("the mark's address is in no section")


ELF_PROBES = ["PROBE_PIE", "PROBE_FIXED"]


@pytest.mark.parametrize("probe", ELF_PROBES)
def test_unpatched_probe_reports_the_built_in_kind(probe, tmp_path):
    path = copy_of(probe, tmp_path)
    assert subprocess.run([path], capture_output=True, text=True).stdout == "nsis\n"
    assert run_tool("--print", str(path)).stdout == "NSS\n"


@pytest.mark.parametrize("probe", ELF_PROBES)
@pytest.mark.parametrize("code", sorted(CODES))
def test_patched_copy_answers_the_new_kind(probe, code, tmp_path):
    path = copy_of(probe, tmp_path, mode=0o750)
    before = path.read_bytes()
    result = run_tool(str(path), code)
    assert result.returncode == 0, result.stderr

    after = path.read_bytes()
    changed = [i for i in range(len(before)) if before[i] != after[i]]
    text = Elf(bytearray(before)).text_offset()
    assert len(after) == len(before)
    assert all(text <= i < text + 3 for i in changed), "bytes outside the mark's text changed"
    assert after[text : text + 3] == code.encode()
    assert stat.S_IMODE(path.stat().st_mode) == 0o750
    assert os.listdir(tmp_path) == [path.name]
    assert subprocess.run([path], capture_output=True, text=True).stdout == CODES[code] + "\n"
    assert run_tool("--print", str(path)).stdout == code + "\n"


def test_a_patched_file_can_be_patched_again(tmp_path):
    path = copy_of("PROBE_PIE", tmp_path)
    for code in ["DEB", "RPM", "NSS"]:
        assert run_tool(str(path), code).returncode == 0
    assert subprocess.run([path], capture_output=True, text=True).stdout == "nsis\n"


@pytest.mark.parametrize("args", [["XYZ"], ["deb"], ["DEBX"], [""], []])
def test_bad_usage_changes_nothing(args, tmp_path):
    path = copy_of("PROBE_PIE", tmp_path)
    before = path.read_bytes()
    result = run_tool(str(path), *args)
    assert result.returncode == 2
    assert "usage:" in result.stderr
    assert path.read_bytes() == before


def test_missing_file_is_reported(tmp_path):
    result = run_tool(str(tmp_path / "absent"), "DEB")
    assert result.returncode == 1
    assert "absent" in result.stderr


def test_executable_without_a_mark_is_refused(tmp_path):
    assert_refused(copy_of("UNMARKED_BINARY", tmp_path), "no .vbundle section")


def test_non_executable_files_are_refused(tmp_path):
    for name, content in [("empty", b""), ("text", b"#!/bin/sh\necho NSS\n"),
                          ("elf-header-only", b"\x7fELF\x02\x01\x01" + bytes(9))]:
        path = tmp_path / name
        path.write_bytes(content)
        assert_refused(path)


def rename_mark(elf):
    names = elf.sections[".shstrtab"]
    start = names["offset"] + elf.mark["name"]
    elf.data[start : start + 8] = b".vbundlx"


def duplicate_mark(elf):
    struct.pack_into("<I", elf.data, elf.sections[".comment"]["at"], elf.mark["name"])


def shrink_mark(elf):
    struct.pack_into("<Q", elf.data, elf.mark["at"] + 32, 8)


def make_mark_read_only(elf):
    struct.pack_into("<Q", elf.data, elf.mark["at"] + 8, 0x2)  # SHF_ALLOC without SHF_WRITE


def wrong_length(elf):
    struct.pack_into("<Q", elf.data, elf.mark["offset"] + 8, 4)


def address_far_away(elf):
    elf.set_mark_address(0x7FFF_FFFF_0000)


def address_into_writable_data(elf):
    elf.set_mark_address(elf.mark["addr"])


def address_wraps_around(elf):
    elf.set_mark_address(0xFFFF_FFFF_FFFF_FFFE)


def unknown_text(elf):
    at = elf.text_offset()
    elf.data[at : at + 3] = b"XYZ"


def symbol_relocation(elf):
    at = elf.mark_relocations()[0]
    struct.pack_into("<Q", elf.data, at + 8, R_X86_64_64)


def section_table_outside(elf):
    struct.pack_into("<Q", elf.data, 0x28, len(elf.data) + 4096)


def truncated(elf):
    del elf.data[len(elf.data) // 2 :]


MALFORMED = [
    (rename_mark, "no .vbundle section"),
    (duplicate_mark, "more than one mark section"),
    (shrink_mark, "not 16 bytes of writable initialised data"),
    (make_mark_read_only, "not 16 bytes of writable initialised data"),
    (wrong_length, "length 4, expected 3"),
    (address_far_away, "outside the file's read-only data"),
    (address_into_writable_data, "outside the file's read-only data"),
    (address_wraps_around, "outside the file's read-only data"),
    (unknown_text, "does not lead to a known code"),
    (symbol_relocation, "relocated in an unexpected way"),
    (section_table_outside, "section table is missing or malformed"),
    (truncated, "section table is missing or malformed"),
]


@pytest.mark.parametrize("corrupt, message", MALFORMED, ids=[f.__name__ for f, _ in MALFORMED])
def test_malformed_mark_is_refused_and_the_file_unchanged(corrupt, message, tmp_path):
    path = copy_of("PROBE_PIE", tmp_path)
    elf = Elf(bytearray(path.read_bytes()))
    corrupt(elf)
    path.write_bytes(elf.data)
    assert_refused(path, message)


# --- Windows executables ----------------------------------------------------------------------

def pe_probe(tmp_path):
    if not os.environ.get("PROBE_PE"):
        pytest.skip("no cross-built Windows probe (x86_64-w64-mingw32-g++-posix is missing)")
    return copy_of("PROBE_PE", tmp_path, mode=0o644)


def pe_mark_text(path):
    """The mark's text as an independent PE reader resolves it."""
    import pefile

    pe = pefile.PE(str(path))
    mark = [s for s in pe.sections if s.Name.rstrip(b"\0") == b".vbundle"][0]
    address = pe.get_qword_at_rva(mark.VirtualAddress)
    length = pe.get_qword_at_rva(mark.VirtualAddress + 8)
    return pe.get_data(address - pe.OPTIONAL_HEADER.ImageBase, length)


@pytest.mark.parametrize("code", sorted(CODES))
def test_patched_windows_executable_holds_the_new_code(code, tmp_path):
    path = pe_probe(tmp_path)
    assert pe_mark_text(path) == b"NSS"
    before = path.read_bytes()
    assert run_tool(str(path), code).returncode == 0
    after = path.read_bytes()
    assert pe_mark_text(path) == code.encode()
    assert sum(a != b for a, b in zip(before, after)) <= 3
    assert run_tool("--print", str(path)).stdout == code + "\n"


def pe_section_header(data, name):
    lfanew, = struct.unpack_from("<I", data, 0x3C)
    count, optional_size = struct.unpack_from("<H12xH", data, lfanew + 6)
    table = lfanew + 24 + optional_size
    for i in range(count):
        at = table + 40 * i
        if bytes(data[at : at + 8]).rstrip(b"\0") == name:
            return at
    raise AssertionError(f"no section {name!r}")


def test_malformed_windows_marks_are_refused(tmp_path):
    original = pe_probe(tmp_path).read_bytes()
    header = pe_section_header(original, b".vbundle")
    raw_offset, = struct.unpack_from("<I", original, header + 20)

    def corrupted(name, change):
        data = bytearray(original)
        change(data)
        path = tmp_path / name
        path.write_bytes(data)
        return path

    cases = [
        (corrupted("renamed.exe", lambda d: d.__setitem__(slice(header, header + 8), b".vbundlx")),
         "no .vbundle section"),
        (corrupted("length.exe", lambda d: struct.pack_into("<Q", d, raw_offset + 8, 2)),
         "length 2, expected 3"),
        (corrupted("outside.exe", lambda d: struct.pack_into("<Q", d, raw_offset, 1 << 62)),
         "outside the file's read-only data"),
        (corrupted("size.exe", lambda d: struct.pack_into("<I", d, header + 8, 32)),
         "not 16 bytes of writable initialised data"),
        (corrupted("pe32.exe", lambda d: struct.pack_into(
            "<H", d, struct.unpack_from("<I", d, 0x3C)[0] + 24, 0x10B)),
         "only PE32+"),
    ]
    for path, message in cases:
        assert_refused(path, message)
