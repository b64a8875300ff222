"""The tray icon: as a StatusNotifierItem with a host that speaks the protocol, and as an
XEmbed icon in trayer when no host is there."""

import re
import time

from harness.demo_service import DemoService
from harness.keyboard import click_at, map_state, net_wm_state, press, wait_until
from harness.shell import ShellProcess, x11
from harness.tray import Item, SniWatcher, Trayer, embedded_icons, window_centre

MENU_LABELS = ["Show Window", "Hide to Tray", "Quit Varnelo"]


def active_window() -> int:
    return int(x11("xdotool", "getactivewindow").strip())


def window_icon_argb(window: int) -> bytes:
    """The window's 32x32 icon from _NET_WM_ICON, as network-order ARGB bytes."""
    values = [int(v) for v in re.findall(r"\d+", x11("xprop", "-notype", "-id", str(window),
                                                      "32c", "_NET_WM_ICON").split("=", 1)[1])]
    at = 0
    while at < len(values):
        width, height = values[at], values[at + 1]
        pixels = values[at + 2:at + 2 + width * height]
        if (width, height) == (32, 32):
            return b"".join(p.to_bytes(4, "big") for p in pixels)
        at += 2 + width * height
    raise AssertionError("no 32x32 window icon")


def is_shown(window: int) -> bool:
    return map_state(window) == "IsViewable" and "_NET_WM_STATE_HIDDEN" not in net_wm_state(window)


def test_status_notifier_item_menu_hide_activate_and_quit(tmp_path):
    with SniWatcher(tmp_path / "watcher") as watcher, \
            DemoService(tmp_path / "service") as service, \
            ShellProcess(tmp_path / "shell", service=service) as shell:
        service.wait_for_report("ready", timeout=30)
        window = shell.window_id()
        registered = watcher.wait_for("item-registered")
        assert registered["service"] == f"org.kde.StatusNotifierItem-{shell.process.pid}-1"
        item = Item(registered["service"])

        props = item.properties()
        assert props["ItemIsMenu"] is False
        assert props["Status"] == "Active"
        assert props["Title"] == ""
        assert props["ToolTip"] == ("", [], "", "")
        [(width, height, argb)] = props["IconPixmap"]
        assert (width, height) == (32, 32)
        assert bytes(argb) == window_icon_argb(window)
        # A host shows the item: no XEmbed icon besides it.
        assert embedded_icons() == []

        layout = item.menu_layout()
        assert [entry.get("label") for entry in layout] == MENU_LABELS
        assert all(entry.get("type", "standard") == "standard" for entry in layout)
        assert all(entry.get("enabled", True) for entry in layout)

        # Middle and right button requests never restore.
        x11("xdotool", "windowminimize", "--sync", str(window))
        item.click_menu_item("Hide to Tray")
        wait_until(lambda: map_state(window) == "IsUnMapped", what="hidden")
        item.secondary_activate()
        assert map_state(window) == "IsUnMapped"

        item.activate()
        wait_until(lambda: is_shown(window), what="restored")
        wait_until(lambda: active_window() == window, what="focused")

        item.click_menu_item("Hide to Tray")
        wait_until(lambda: map_state(window) == "IsUnMapped", what="hidden again")
        item.click_menu_item("Show Window")
        wait_until(lambda: is_shown(window), what="shown")
        assert shell.running()

        item.click_menu_item("Quit Varnelo")
        assert shell.wait(timeout=15) == 0


def test_falls_back_to_xembed_and_switches_as_hosts_come_and_go(tmp_path):
    with Trayer(), DemoService(tmp_path / "service") as service, \
            ShellProcess(tmp_path / "shell", service=service) as shell:
        service.wait_for_report("ready", timeout=30)
        wait_until(embedded_icons, what="an XEmbed icon without any watcher")

        # A watcher without a host shows nothing: the XEmbed icon stays.
        with SniWatcher(tmp_path / "watcher", with_host=False) as watcher:
            watcher.wait_for("item-registered")
            assert embedded_icons()
            watcher.register_host()
            wait_until(lambda: not embedded_icons(), what="the XEmbed icon to go")
            watcher.unregister_host()
            wait_until(embedded_icons, what="the XEmbed icon back after the host left")
            watcher.register_host()
            wait_until(lambda: not embedded_icons(), what="the XEmbed icon to go again")
        # The watcher vanished with its host.
        wait_until(embedded_icons, what="the XEmbed icon back after the watcher left")
        assert shell.running()


def test_xembed_icon_restores_on_left_click_and_opens_the_menu_on_the_right(tmp_path):
    with Trayer(), DemoService(tmp_path / "service") as service, \
            ShellProcess(tmp_path / "shell", service=service) as shell:
        service.wait_for_report("ready", timeout=30)
        window = shell.window_id()
        [icon] = wait_until(embedded_icons, what="the XEmbed icon")
        x, y = window_centre(icon)

        def menu(*keys):
            click_at(x, y, 3)
            time.sleep(0.5)  # the menu pops up and grabs the keyboard
            press(*keys, delay=0.3)

        menu("Down", "Down", "Return")  # Hide to Tray
        wait_until(lambda: map_state(window) == "IsUnMapped", what="hidden")

        # The right button opens the menu and restores nothing.
        menu("Escape")
        assert map_state(window) == "IsUnMapped"

        click_at(x, y)
        wait_until(lambda: is_shown(window), what="restored by a left click")
        wait_until(lambda: active_window() == window, what="focused")

        menu("Down", "Down", "Down", "Return")  # Quit Varnelo
        assert shell.wait(timeout=15) == 0
