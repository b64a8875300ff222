"""The desktop around the shell, as tests arrange it: recording handlers for addresses and
folders in the shell's own XDG folders, the download folder, and a notification server on the
session bus."""

from __future__ import annotations

import json
import subprocess
import sys
import time
from pathlib import Path
from typing import Optional

HERE = Path(__file__).resolve().parent

RECORDER = """#!/usr/bin/python3
import json, sys
with open({log!r}, "a", encoding="utf-8") as log:
    log.write(json.dumps({{"handler": {name!r}, "args": sys.argv[1:]}}) + "\\n")
"""

DESKTOP_ENTRY = """[Desktop Entry]
Type=Application
Name=Recording {name}
Exec={program} %u
MimeType={mime_types};
NoDisplay=true
"""


class RecordingHandlers:
    """Registers a browser, a mail and telephone program and a file manager that only write
    down how they were started. Call install() before the shell starts."""

    SCHEMES = {"browser": ["x-scheme-handler/http", "x-scheme-handler/https"],
               "mail": ["x-scheme-handler/mailto"],
               "phone": ["x-scheme-handler/tel"],
               "files": ["inode/directory"]}

    def __init__(self, shell_home: Path):
        self.data = Path(shell_home) / "data"
        self.config = Path(shell_home) / "config"
        self.log = Path(shell_home) / "launches.log"

    def install(self, download_dir: Optional[Path] = None) -> "RecordingHandlers":
        applications = self.data / "applications"
        applications.mkdir(parents=True, exist_ok=True)
        self.config.mkdir(parents=True, exist_ok=True)
        defaults = ["[Default Applications]"]
        for name, mime_types in self.SCHEMES.items():
            program = applications / f"record-{name}.py"
            program.write_text(RECORDER.format(log=str(self.log), name=name))
            program.chmod(0o755)
            (applications / f"varnelo-test-{name}.desktop").write_text(DESKTOP_ENTRY.format(
                name=name, program=program, mime_types=";".join(mime_types)))
            defaults += [f"{mime}=varnelo-test-{name}.desktop" for mime in mime_types]
        (self.config / "mimeapps.list").write_text("\n".join(defaults) + "\n")
        if download_dir is not None:
            (self.config / "user-dirs.dirs").write_text(f'XDG_DOWNLOAD_DIR="{download_dir}"\n')
        return self

    def launches(self) -> list[dict]:
        if not self.log.exists():
            return []
        return [json.loads(line) for line in self.log.read_text().splitlines() if line]

    def wait_for_launches(self, count: int, timeout: float = 10.0) -> list[dict]:
        deadline = time.monotonic() + timeout
        while len(self.launches()) < count and time.monotonic() < deadline:
            time.sleep(0.05)
        return self.launches()


class NotificationServer:
    """The test notification server (harness/notification_server.py) as a context manager."""

    def __init__(self, workdir: Path, silent: bool = False):
        self.workdir = Path(workdir)
        self.log = self.workdir / "notifications.log"
        self.ready = self.workdir / "notifications.ready"
        self.silent = silent
        self.process: Optional[subprocess.Popen] = None

    def __enter__(self) -> "NotificationServer":
        self.workdir.mkdir(parents=True, exist_ok=True)
        args = [sys.executable, str(HERE / "notification_server.py"), str(self.log),
                str(self.ready)] + (["--silent"] if self.silent else [])
        self.process = subprocess.Popen(args)
        deadline = time.monotonic() + 10
        while not self.ready.exists():
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError("the notification server did not start")
            time.sleep(0.05)
        return self

    def __exit__(self, *exc_info) -> None:
        if self.process and self.process.poll() is None:
            self.process.terminate()
            self.process.wait(10)

    def notifications(self) -> list[dict]:
        if not self.log.exists():
            return []
        return [json.loads(line) for line in self.log.read_text().splitlines() if line]

    def wait_for(self, count: int, timeout: float = 10.0) -> list[dict]:
        deadline = time.monotonic() + timeout
        while len(self.notifications()) < count and time.monotonic() < deadline:
            time.sleep(0.05)
        return self.notifications()
