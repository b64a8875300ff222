"""The NSIS installer under wine: a silent installation puts the marked executable, the
uninstaller, the Start menu shortcut and the uninstall record in place; a silent
uninstallation removes them all again.

Environment (set by CTest): VARNELO_INSTALLER, WINEPREFIX (a prefix with a running server).
"""

import os
import struct
import subprocess
import time
from pathlib import Path

import pefile

WINE = "/usr/lib/wine/wine64"
UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\com.varnelo.desktop"


def wine(*args, check=True):
    return subprocess.run([WINE, *args], capture_output=True, text=True, timeout=120, check=check)


def unix_path(windows_path):
    return Path(wine("winepath", "-u", windows_path).stdout.strip())


def registry_value(name):
    result = wine("reg", "query", UNINSTALL_KEY, "/v", name, check=False)
    if result.returncode != 0:
        return None
    for line in result.stdout.splitlines():
        parts = line.split(None, 2)
        if parts and parts[0] == name:
            return parts[2] if len(parts) > 2 else ""
    return None


def bundle_mark(path):
    image = pefile.PE(str(path))
    try:
        section = next(s for s in image.sections if s.Name.rstrip(b"\0") == b".vbundle")
        address, length = struct.unpack("<QQ", section.get_data()[:16])
        return image.get_data(address - image.OPTIONAL_HEADER.ImageBase, length)
    finally:
        image.close()


def test_silent_install_and_uninstall():
    # /S is synchronous. The default folder: per user, no administrator rights needed.
    wine(os.environ["VARNELO_INSTALLER"], "/S")
    install_dir = registry_value("InstallLocation")
    local_app_data = wine("cmd", "/c", "echo %LOCALAPPDATA%").stdout.strip()
    assert install_dir == local_app_data + r"\Programs\Varnelo"
    folder = unix_path(install_dir)

    installed = folder / "varnelo.exe"
    assert installed.is_file()
    assert (folder / "uninstall.exe").is_file()
    assert bundle_mark(installed) == b"NSS"
    assert registry_value("DisplayName") == "Varnelo"
    assert registry_value("DisplayVersion") == "1.0.0"
    assert registry_value("QuietUninstallString") == f'"{install_dir}\\uninstall.exe" /S'
    app_data = wine("cmd", "/c", "echo %APPDATA%").stdout.strip()
    assert (unix_path(app_data) / "Microsoft/Windows/Start Menu/Programs/Varnelo.lnk").is_file()

    # The uninstaller copies itself to the temporary folder and returns at once.
    wine(install_dir + r"\uninstall.exe", "/S")
    deadline = time.monotonic() + 60
    while folder.exists() and time.monotonic() < deadline:
        time.sleep(0.2)
    assert not folder.exists()
    assert registry_value("DisplayName") is None
    assert not (unix_path(app_data) / "Microsoft/Windows/Start Menu/Programs/Varnelo.lnk").exists()
