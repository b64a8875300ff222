"""The shell's tray icon seen from outside: a test StatusNotifierWatcher and host process
(sni_watcher.py), the item and its menu read over D-Bus, and the XEmbed icon in trayer."""

from __future__ import annotations

import json
import os
import signal
import subprocess
import sys
import time
from pathlib import Path
from typing import Optional

from gi.repository import Gio, GLib

from harness.keyboard import map_state, wait_until
from harness.shell import x11

ITEM_INTERFACE = "org.kde.StatusNotifierItem"
MENU_INTERFACE = "com.canonical.dbusmenu"


class SniWatcher:
    """The watcher (and host) process, started and stopped with the context manager."""

    def __init__(self, workdir: Path, with_host: bool = True):
        self.log_file = Path(workdir) / "watcher.log"
        self.with_host = with_host
        self.process: Optional[subprocess.Popen] = None

    def __enter__(self) -> "SniWatcher":
        self.log_file.parent.mkdir(parents=True, exist_ok=True)
        self.log_file.unlink(missing_ok=True)
        script = Path(__file__).with_name("sni_watcher.py")
        args = [sys.executable, str(script), str(self.log_file)]
        if self.with_host:
            args.append("--host")
        self.process = subprocess.Popen(args, stdin=subprocess.DEVNULL)
        self.wait_for("ready")
        return self

    def __exit__(self, *exc_info) -> None:
        self.stop()

    def stop(self) -> None:
        if self.process and self.process.poll() is None:
            self.process.terminate()
            self.process.wait(10)

    def events(self) -> list[dict]:
        if not self.log_file.exists():
            return []
        return [json.loads(line) for line in self.log_file.read_text().splitlines() if line]

    def wait_for(self, event: str, timeout: float = 15.0) -> dict:
        return wait_until(lambda: next((e for e in self.events() if e["event"] == event), None),
                          timeout, f"watcher event {event!r}")

    def register_host(self) -> None:
        self.process.send_signal(signal.SIGUSR1)

    def unregister_host(self) -> None:
        self.process.send_signal(signal.SIGUSR2)


class Item:
    """A registered StatusNotifierItem, as a host talks to it."""

    def __init__(self, service: str):
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION)
        self.service = service
        self.path = "/StatusNotifierItem"

    def call(self, path: str, interface: str, method: str, parameters=None, reply=None):
        result = self.bus.call_sync(self.service, path, interface, method, parameters,
                                    GLib.VariantType(reply) if reply else None,
                                    Gio.DBusCallFlags.NONE, 5000, None)
        return result.unpack() if result is not None else None

    def properties(self) -> dict:
        (values,) = self.call(self.path, "org.freedesktop.DBus.Properties", "GetAll",
                              GLib.Variant("(s)", (ITEM_INTERFACE,)), "(a{sv})")
        return values

    def activate(self, x: int = 5, y: int = 5) -> None:
        self.call(self.path, ITEM_INTERFACE, "Activate", GLib.Variant("(ii)", (x, y)))

    def secondary_activate(self, x: int = 5, y: int = 5) -> None:
        self.call(self.path, ITEM_INTERFACE, "SecondaryActivate", GLib.Variant("(ii)", (x, y)))

    def menu_layout(self) -> list[dict]:
        """The menu's top-level entries: each entry's properties plus its "id"."""
        menu = self.properties()["Menu"]
        _revision, (_root, _props, children) = self.call(
            menu, MENU_INTERFACE, "GetLayout", GLib.Variant("(iias)", (0, -1, [])),
            "(u(ia{sv}av))")
        return [dict(properties, id=item_id) for item_id, properties, _ in children]

    def click_menu_item(self, label: str) -> None:
        menu = self.properties()["Menu"]
        entry = next(e for e in self.menu_layout() if e.get("label") == label)
        self.call(menu, MENU_INTERFACE, "Event",
                  GLib.Variant("(isvu)", (entry["id"], "clicked", GLib.Variant("i", 0),
                                          int(time.time()) & 0xFFFFFFFF)))


class Trayer:
    """An XEmbed system tray (trayer) docked at the top right of the screen."""

    def __enter__(self) -> "Trayer":
        self.process = subprocess.Popen(
            ["trayer", "--edge", "top", "--align", "right", "--widthtype", "request",
             "--height", "32", "--SetDockType", "true", "--expand", "false"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until(lambda: x11("xprop", "-root", "_NET_SUPPORTING_WM_CHECK") and
                   subprocess.run(["xdotool", "search", "--class", "trayer"],
                                  capture_output=True).stdout.strip(),
                   10, "trayer")
        return self

    def __exit__(self, *exc_info) -> None:
        self.process.terminate()
        self.process.wait(10)


def embedded_icons(window_class: str = "varnelo") -> list[int]:
    """Visible windows of the program that are tray-icon sized (the embedded XEmbed icon)."""
    found = subprocess.run(["xdotool", "search", "--class", window_class],
                           capture_output=True, text=True).stdout.split()
    icons = []
    for window in map(int, found):
        try:
            info = x11("xwininfo", "-id", str(window))
        except subprocess.CalledProcessError:
            continue  # gone meanwhile
        width = int(info.split("Width:")[1].split()[0])
        height = int(info.split("Height:")[1].split()[0])
        if width <= 64 and height <= 64 and "IsViewable" in info and width > 10:
            icons.append(window)
    return icons


def window_centre(window: int) -> tuple[int, int]:
    info = x11("xwininfo", "-id", str(window))
    field = lambda name: int(info.split(name + ":")[1].split()[0])
    return (field("Absolute upper-left X") + field("Width") // 2,
            field("Absolute upper-left Y") + field("Height") // 2)
