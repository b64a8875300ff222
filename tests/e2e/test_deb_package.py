"""The Debian package: its metadata and contents, the bundle mark of its executable, and an
install, start and remove cycle through apt on this machine.

The cycle installs into /usr, so it needs root and refuses to run when the package is
already installed (it would otherwise remove someone's installation). Run inside
scripts/with-session.sh (a display and a window manager for the start).

Environment (set by CTest):
  VARNELO_DEB_DIR      folder holding the one varnelo-desktop_*.deb to test
  VARNELO_BINARY       the build tree's varnelo (must stay unmarked by packaging)
  BUNDLE_MARK_TOOL     varnelo-bundle-mark
  VARNELO_PUBLISHER    the publisher setting of the build
  VARNELO_SOURCE_DIR   the source tree (for the committed icons and desktop files)
"""

import glob
import os
import subprocess
from pathlib import Path

import pytest

from harness.shell import ShellProcess

PACKAGE = "varnelo-desktop"
SOURCE = Path(os.environ["VARNELO_SOURCE_DIR"])
ICON_SIZES = [16, 24, 32, 48, 64, 128, 256]

EXPECTED_FILES = sorted(
    ["usr/bin/varnelo",
     "usr/share/applications/varnelo.desktop",
     "usr/share/metainfo/com.varnelo.desktop.metainfo.xml",
     "usr/share/icons/hicolor/512x512/apps/varnelo.png",
     "usr/share/icons/hicolor/scalable/apps/varnelo.svg"]
    + [f"usr/share/icons/hicolor/{s}x{s}/apps/varnelo.png" for s in ICON_SIZES])

# Where each installed data file comes from in the source tree.
SOURCES = {
    "usr/share/applications/varnelo.desktop": "resources/linux/varnelo.desktop",
    "usr/share/metainfo/com.varnelo.desktop.metainfo.xml":
        "resources/linux/com.varnelo.desktop.metainfo.xml",
    "usr/share/icons/hicolor/512x512/apps/varnelo.png": "resources/icons/icon.png",
    "usr/share/icons/hicolor/scalable/apps/varnelo.svg": "resources/varnelo-icon.svg",
    **{f"usr/share/icons/hicolor/{s}x{s}/apps/varnelo.png": f"resources/icons/{s}x{s}.png"
       for s in ICON_SIZES},
}


def run(*args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, timeout=600, **kwargs)


@pytest.fixture(scope="module")
def deb():
    found = glob.glob(os.path.join(os.environ["VARNELO_DEB_DIR"], f"{PACKAGE}_*.deb"))
    assert len(found) == 1, f"expected one package in {os.environ['VARNELO_DEB_DIR']}: {found}"
    return found[0]


@pytest.fixture(scope="module")
def unpacked(deb, tmp_path_factory):
    root = tmp_path_factory.mktemp("deb")
    assert run("dpkg-deb", "-x", deb, str(root)).returncode == 0
    return root


def field(deb, name):
    return run("dpkg-deb", "-f", deb, name).stdout.strip()


def test_metadata(deb):
    arch = run("dpkg", "--print-architecture").stdout.strip()
    assert field(deb, "Package") == PACKAGE
    assert field(deb, "Version") == "1.0.0"
    assert field(deb, "Architecture") == arch
    assert deb.endswith(f"{PACKAGE}_1.0.0_{arch}.deb")
    assert field(deb, "Maintainer") == os.environ["VARNELO_PUBLISHER"]
    assert field(deb, "Description").startswith("VARNELO Desktop - Belgian Invoicing Platform")
    depends = [d.strip().split(" ")[0] for d in field(deb, "Depends").split(",")]
    # Computed from the executable's libraries, plus what it loads at run time.
    for needed in ["libc6", "libgtk-3-0", "libwebkit2gtk-4.1-0", "glib-networking",
                   "gsettings-desktop-schemas"]:
        assert needed in depends, f"{needed} missing from Depends: {depends}"


def test_contents(unpacked):
    files = sorted(str(p.relative_to(unpacked)) for p in unpacked.rglob("*") if not p.is_dir())
    assert files == EXPECTED_FILES
    assert os.access(unpacked / "usr/bin/varnelo", os.X_OK)
    for installed, source in SOURCES.items():
        assert (unpacked / installed).read_bytes() == (SOURCE / source).read_bytes(), installed


def test_packaged_executable_carries_the_deb_mark(unpacked):
    tool = os.environ["BUNDLE_MARK_TOOL"]
    assert run(tool, "--print", str(unpacked / "usr/bin/varnelo")).stdout == "DEB\n"
    # Packaging marks the staged copy only; the build tree's executable keeps its own mark.
    assert run(tool, "--print", os.environ["VARNELO_BINARY"]).stdout == "NSS\n"


def test_install_start_and_remove(deb, tmp_path):
    if os.geteuid() != 0:
        pytest.fail("the install cycle installs into /usr and needs root")
    if run("dpkg-query", "-W", "-f=${Status}", PACKAGE).stdout.startswith("install ok"):
        pytest.fail(f"{PACKAGE} is already installed on this machine; remove it first")
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")

    installed = run("apt-get", "install", "-y", "--no-install-recommends", os.path.abspath(deb),
                    env=env)
    try:
        assert installed.returncode == 0, installed.stdout + installed.stderr
        listed = run("dpkg", "-L", PACKAGE).stdout.split()
        for f in EXPECTED_FILES:
            assert "/" + f in listed
        # The checksums recorded at packaging time match the marked executable.
        verify = run("dpkg", "--verify", PACKAGE)
        assert verify.returncode == 0 and verify.stdout == "", verify.stdout
        assert run(os.environ["BUNDLE_MARK_TOOL"], "--print", "/usr/bin/varnelo").stdout == "DEB\n"

        with ShellProcess(tmp_path / "shell", binary="/usr/bin/varnelo") as shell:
            window = shell.window_id(timeout=60)
            # Closing the only window ends the program normally.
            ShellProcess.close_window(window)
            assert shell.wait(timeout=30) == 0, shell.stderr()
    finally:
        removed = run("apt-get", "purge", "-y", PACKAGE, env=env)
    assert removed.returncode == 0, removed.stdout + removed.stderr
    assert not run("dpkg-query", "-W", "-f=${Status}", PACKAGE).stdout.startswith("install ok")
    for f in EXPECTED_FILES:
        assert not os.path.exists("/" + f), f"/{f} is left after removal"
