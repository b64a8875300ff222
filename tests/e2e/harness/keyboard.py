"""Keyboard and window-state helpers for driving the shell's main window with xdotool."""

from __future__ import annotations

import time

from harness.shell import ShellProcess, x11


def focus_page_element(shell: ShellProcess, window: int, ready, element: str) -> None:
    """Activates the window and clicks an element of the page, so the keyboard focus is in
    the page (in the element, when it takes focus)."""
    x11("xdotool", "windowactivate", "--sync", str(window))
    geometry = ShellProcess.geometry(window)
    left, top, width, height = ready.data["elements"][element]
    view_top = geometry.y + geometry.height - ready.data["viewport"][1]
    click_at(geometry.x + int(left + width / 2), view_top + int(top + height / 2))


def click_at(x: int, y: int, button: int = 1) -> None:
    # No --sync: xdotool waits for the pointer to move, which never happens when the pointer
    # is already there.
    x11("xdotool", "mousemove", str(x), str(y), "sleep", "0.1", "click", str(button))


def press(*keys: str, delay: float = 0.15) -> None:
    for key in keys:
        x11("xdotool", "key", "--clearmodifiers", key)
        time.sleep(delay)


def net_wm_state(window: int) -> str:
    return x11("xprop", "-id", str(window), "_NET_WM_STATE")


def map_state(window: int) -> str:
    for line in x11("xwininfo", "-id", str(window)).splitlines():
        if "Map State:" in line:
            return line.split(":", 1)[1].strip()
    return ""


def wait_until(predicate, timeout: float = 10.0, what: str = "condition"):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TimeoutError(f"{what} not reached within {timeout} s")
        time.sleep(0.1)
