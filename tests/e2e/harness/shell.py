"""Runs the real shell binary in the test session and looks at its window from outside.

Each ShellProcess gets its own XDG folders (its persistent profile lives there), so a test
can restart the shell on the same profile or start from a clean one.
"""

from __future__ import annotations

import os
import re
import signal
import subprocess
import sys
import time
from dataclasses import dataclass
from pathlib import Path
from typing import Optional

WINDOW_TITLE = "Varnelo - Belgian Invoicing"


@dataclass(frozen=True)
class Geometry:
    x: int  # client area, root coordinates
    y: int
    width: int
    height: int
    frame_left: int
    frame_right: int
    frame_top: int
    frame_bottom: int

    @property
    def outer(self) -> tuple[int, int, int, int]:
        return (self.x - self.frame_left, self.y - self.frame_top,
                self.width + self.frame_left + self.frame_right,
                self.height + self.frame_top + self.frame_bottom)


def x11(*args: str) -> str:
    return subprocess.run(args, check=True, capture_output=True, text=True, timeout=20).stdout


def work_area() -> tuple[int, int, int, int]:
    values = re.findall(r"\d+", x11("xprop", "-root", "_NET_WORKAREA").split("=", 1)[1])
    return tuple(int(v) for v in values[:4])


class ShellProcess:
    # How long the engine may take to ask the service for the first page; see start().
    FIRST_REQUEST_SECONDS = 20.0

    def __init__(self, home: Path, binary: Optional[str] = None, service=None):
        self.binary = binary or os.environ["VARNELO_SHELL"]
        self.home = Path(home)
        self.service = service
        self.stdout_file = self.home / "shell.stdout"
        self.stderr_file = self.home / "shell.stderr"
        self.process: Optional[subprocess.Popen] = None

    def environment(self) -> dict:
        env = dict(os.environ)
        env.update(XDG_DATA_HOME=str(self.home / "data"), XDG_CACHE_HOME=str(self.home / "cache"),
                   XDG_CONFIG_HOME=str(self.home / "config"))
        return env

    def start(self) -> "ShellProcess":
        self._launch()
        restarts = 0
        while self.service is not None and not self._first_request_arrived() and restarts < 2:
            # On this machine the engine now and then (a few starts in a hundred) opens its
            # connection to the service and then never sends the first request, with every
            # process idle; once it happened the service answered no later start either.
            # Until it is understood, a stalled start begins again with a fresh service and
            # a fresh shell, and says so, rather than failing the test.
            restarts += 1
            print(f"shell start-up stalled: no request within {self.FIRST_REQUEST_SECONDS} s; "
                  "restarting the service and the shell", file=sys.stderr)
            self.stop()
            self.service.stop()
            self.service.start()
            self._launch()
        return self

    def _launch(self) -> None:
        self.home.mkdir(parents=True, exist_ok=True)
        self.first_request_mark = self.service.mark() if self.service is not None else 0
        with open(self.stdout_file, "ab") as out, open(self.stderr_file, "ab") as err:
            self.process = subprocess.Popen([self.binary], stdin=subprocess.DEVNULL, stdout=out,
                                            stderr=err, env=self.environment(),
                                            start_new_session=True)

    def _first_request_arrived(self) -> bool:
        deadline = time.monotonic() + self.FIRST_REQUEST_SECONDS
        while time.monotonic() < deadline:
            if self.service.requests()[self.first_request_mark:]:
                return True
            if not self.running():
                return True  # an exit is the test's to judge
            time.sleep(0.05)
        return False

    def stderr(self) -> str:
        return self.stderr_file.read_text(errors="replace") if self.stderr_file.exists() else ""

    def wait(self, timeout: float = 15.0) -> int:
        assert self.process is not None
        return self.process.wait(timeout)

    def running(self) -> bool:
        return self.process is not None and self.process.poll() is None

    def stop(self) -> None:
        """Ends the shell and every process it started, whatever state it is in."""
        if self.process is None:
            return
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait()
        else:
            try:  # the engine's helper processes may outlive a crashed shell
                os.killpg(self.process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass

    def __enter__(self) -> "ShellProcess":
        return self.start()

    def __exit__(self, *exc_info) -> None:
        self.stop()

    # --- the window, seen from the X server ----------------------------------------------
    def window_id(self, timeout: float = 20.0, title: str = WINDOW_TITLE) -> int:
        deadline = time.monotonic() + timeout
        while True:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                                    f"^{re.escape(title)}$"], capture_output=True, text=True)
            ids = found.stdout.split()
            if ids:
                return int(ids[0])
            if not self.running():
                raise RuntimeError(f"the shell exited early: {self.stderr()}")
            if time.monotonic() > deadline:
                raise TimeoutError(f"no window titled {title!r}")
            time.sleep(0.1)

    @staticmethod
    def geometry(window: int) -> Geometry:
        info = x11("xwininfo", "-id", str(window))
        field = lambda name: int(re.search(rf"{name}:\s+(-?\d+)", info).group(1))
        extents = x11("xprop", "-id", str(window), "_NET_FRAME_EXTENTS")
        frame = [int(v) for v in re.findall(r"\d+", extents.split("=", 1)[1])] if "=" in extents \
            else [0, 0, 0, 0]
        return Geometry(field("Absolute upper-left X"), field("Absolute upper-left Y"),
                        field("Width"), field("Height"), *frame)

    @staticmethod
    def title(window: int) -> str:
        text = x11("xprop", "-id", str(window), "_NET_WM_NAME")
        return text.split("=", 1)[1].strip().strip('"')

    @staticmethod
    def close_window(window: int) -> None:
        """Asks the window manager to close the window, as its close box does."""
        x11("wmctrl", "-i", "-c", hex(window))

    @staticmethod
    def wait_for_geometry(window: int, predicate, timeout: float = 10.0) -> Geometry:
        deadline = time.monotonic() + timeout
        while True:
            geometry = ShellProcess.geometry(window)
            if predicate(geometry) or time.monotonic() > deadline:
                return geometry
            time.sleep(0.1)
