"""Driving the Windows executable under wine on the test session's X display.

Wine draws a managed window's menu bar inside the X window and leaves the frame to the X window
manager, so sizes are read from the program itself (the probe reports the Win32 client and
window rectangles) and X is used to send input and to find windows.
"""

import os
import queue
import re
import subprocess
import threading
import time

WINE = "/usr/lib/wine/wine64"
TITLE = "Varnelo - Belgian Invoicing"


def run(*args, check=True, timeout=30):
    return subprocess.run(args, capture_output=True, text=True, timeout=timeout, check=check)


class Report:
    """One line of the probe: `menu ID client=WxH frame=X,Y,WxH fullscreen=F visible=V work=...`"""

    def __init__(self, line):
        self.line = line
        fields = line.split()
        self.id = fields[1]
        values = dict(f.split("=", 1) for f in fields[2:] if "=" in f)
        self.client = tuple(int(v) for v in values["client"].split("x"))
        x, y, size = values["frame"].split(",")
        self.frame = (int(x), int(y)) + tuple(int(v) for v in size.split("x"))
        self.fullscreen = values["fullscreen"] == "1"
        self.visible = values["visible"] == "1"
        left, top, size = values["work"].split(",")
        self.work = (int(left), int(top)) + tuple(int(v) for v in size.split("x"))


class Probe:
    """The probe executable running under wine, with its output read line by line."""

    def __init__(self, exe, env=None, cwd=None):
        self.process = subprocess.Popen(
            [WINE, exe], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
            text=True,
            env={**os.environ, **(env or {})}, cwd=cwd)
        self.lines = queue.Queue()
        self.stderr = []
        threading.Thread(target=self._read, args=(self.process.stdout, self.lines.put),
                         daemon=True).start()
        threading.Thread(target=self._read, args=(self.process.stderr, self.stderr.append),
                         daemon=True).start()

    @staticmethod
    def _read(stream, sink):
        for line in stream:
            sink(line.rstrip("\n"))

    def next_line(self, timeout=20):
        return self.lines.get(timeout=timeout)

    def expect(self, pattern, timeout=20):
        deadline = time.monotonic() + timeout
        while True:
            line = self.next_line(max(0.1, deadline - time.monotonic()))
            if re.match(pattern, line):
                return line

    def menu(self, timeout=20):
        return Report(self.expect(r"menu ", timeout))

    def no_output(self, seconds):
        try:
            line = self.lines.get(timeout=seconds)
        except queue.Empty:
            return True
        raise AssertionError(f"unexpected output: {line}")

    def wait(self, timeout=30):
        return self.process.wait(timeout=timeout)

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait(timeout=10)


def find_window(name=TITLE, timeout=20):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = run("xdotool", "search", "--onlyvisible", "--name", f"^{re.escape(name)}$",
                    check=False)
        if found.returncode == 0 and found.stdout.split():
            return found.stdout.split()[0]
        time.sleep(0.2)
    raise AssertionError(f"no visible window named {name!r}")


def x_geometry(window):
    info = run("xwininfo", "-id", window).stdout
    value = lambda key: int(re.search(rf"{key}:\s+(-?\d+)", info).group(1))
    return value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height")


def activate(window):
    run("xdotool", "windowactivate", "--sync", window, check=False)
    time.sleep(0.3)


def key(*names):
    run("xdotool", "key", "--clearmodifiers", *names)


GEOMETRY = re.compile(r"(\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s+\+(-?\d+)\+(-?\d+)")


def tray_icon_centre(timeout=20):
    """The centre of the icon wine docked into trayer's panel (an XEmbed tray)."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        panel, icons = None, []
        for line in run("xwininfo", "-root", "-tree").stdout.splitlines():
            match = GEOMETRY.search(line)
            if not match:
                continue
            w, h, _, _, x, y = (int(v) for v in match.groups())
            if '"panel"' in line:
                panel = (x, y, w, h)
            elif '("explorer.exe"' in line and w > 1 and h > 1:
                # wine's tray icons are windows of its desktop process, explorer.exe
                icons.append((x, y, w, h))
        if panel:
            px, py, pw, ph = panel
            inside = [i for i in icons if px <= i[0] and i[0] + i[2] <= px + pw
                      and py <= i[1] and i[1] + i[3] <= py + ph]
            if inside:
                x, y, w, h = min(inside, key=lambda i: i[2] * i[3])
                return x + w // 2, y + h // 2
        time.sleep(0.2)
    raise AssertionError("no tray icon in the panel")


def click_at(position, button):
    run("xdotool", "mousemove", "--sync", str(position[0]), str(position[1]), "click", str(button))


class Tray:
    """trayer as the session's XEmbed system tray, docked at the bottom right."""

    def __init__(self):
        self.process = subprocess.Popen(
            ["trayer", "--edge", "bottom", "--align", "right", "--widthtype", "pixel",
             "--width", "120", "--heighttype", "pixel", "--height", "32", "--SetDockType",
             "true"], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 10
        while run("xdotool", "search", "--name", "^panel$", check=False).returncode != 0:
            if time.monotonic() > deadline:
                raise AssertionError("trayer did not start")
            time.sleep(0.1)

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)


def popup_menu(program, timeout=10):
    """Geometry of the program's open popup menu: its one small visible top-level window."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = run("xdotool", "search", "--onlyvisible", "--class", f"^{re.escape(program)}$",
                    check=False)
        for window in found.stdout.split():
            geometry = x_geometry(window)
            if geometry[3] < 200:
                time.sleep(0.3)  # drawn and ready for the pointer
                return geometry
        time.sleep(0.1)
    raise AssertionError("no popup menu appeared")
