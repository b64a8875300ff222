"""The Windows executable's main window, menu bar and tray icon under wine, Xvfb and openbox.

The probe is the product's assembly with one more menu handler that prints every menu event
with the main window's Win32 geometry; F12 (Developer Tools, which does nothing) serves as a
harmless question "where is the window now?".

Wine enters menu mode when Alt is released after an Alt accelerator (its SC_KEYMENU handling,
which Windows does not do when an accelerator took the key); the driver leaves it with Escape.

Environment (set by CTest): VARNELO_GUI_PROBE, WINEPREFIX (a prefix with a running server),
DISPLAY (the session of scripts/with-session.sh).
"""

import os
import queue
import shutil
import time

import pytest

from wine_gui import (Probe, Tray, activate, click_at, find_window, key, popup_menu, run,
                      tray_icon_centre, x_geometry)

ACCELERATORS = [
    (["F5"], "menu_reload"),
    (["alt+Left", "Escape"], "menu_back"),
    (["alt+Right", "Escape"], "menu_forward"),
    (["alt+Home", "Escape"], "menu_home"),
    (["ctrl+equal"], "menu_zoom_in"),
    (["ctrl+minus"], "menu_zoom_out"),
    (["ctrl+0"], "menu_zoom_reset"),
    (["F12"], "menu_devtools"),
]
KEYPAD = [["ctrl+KP_Add"], ["ctrl+KP_Subtract"], ["ctrl+KP_0"], ["ctrl+KP_Insert"]]


@pytest.fixture
def tray():
    started = Tray()
    yield started
    started.stop()


@pytest.fixture
def probe(tray):
    started = Probe(os.environ["VARNELO_GUI_PROBE"])
    started.expect("ready")
    yield started
    started.stop()


def ask(probe, window):
    # A window that was just mapped may not have the keyboard focus yet: F12 does nothing
    # else, so it is pressed again until the answer comes.
    for _ in range(5):
        activate(window)
        key("F12")
        try:
            report = probe.menu(timeout=4)
        except queue.Empty:
            continue
        assert report.id == "menu_devtools"
        return report
    raise AssertionError("the window does not answer F12")


def test_main_window_geometry_minimum_size_and_close(probe):
    window = find_window()
    first = ask(probe, window)
    # 1400x900 client area, the frame and the menu bar added around it.
    assert first.client == (1400, 900)
    left, top, width, height = first.frame
    work_left, work_top, work_width, work_height = first.work
    # The outer rectangle is centred in the primary monitor's work area.
    assert abs((left - work_left) - (work_left + work_width - (left + width))) <= 1
    assert abs((top - work_top) - (work_top + work_height - (top + height))) <= 1
    assert not first.fullscreen and first.visible
    _, _, x_width, x_height = x_geometry(window)
    assert x_width == 1400 and x_height > 900  # wine draws the menu bar inside the X window

    # Dragged smaller, the client area stops at 1024x700.
    run("xdotool", "windowsize", "--sync", window, "600", "400", check=False)
    assert ask(probe, window).client == (1024, 700)

    # The close box ends the application with exit code 0, although the tray icon is there.
    run("wmctrl", "-i", "-c", window)
    assert probe.wait() == 0
    assert probe.stderr == []


def test_accelerators_keypad_full_screen_and_quit(probe):
    window = find_window()
    before = ask(probe, window)
    for keys, expected in ACCELERATORS:
        activate(window)
        key(*keys)
        assert probe.menu().id == expected, keys
    # The keypad's plus, minus and 0 are no accelerators: the next event is the sentinel's.
    for keys in KEYPAD:
        activate(window)
        key(*keys)
    assert ask(probe, window).id == "menu_devtools"

    activate(window)
    key("F11")
    full = probe.menu()
    assert full.id == "menu_fullscreen" and full.fullscreen
    assert full.frame == (0, 0, 1920, 1080)  # borderless on the monitor rectangle
    activate(window)
    key("F11")
    back = probe.menu()
    assert back.id == "menu_fullscreen" and not back.fullscreen
    assert back.frame == before.frame and back.client == before.client

    activate(window)
    key("ctrl+q")
    assert probe.menu().id == "menu_quit_app"
    assert probe.wait() == 0
    assert probe.stderr == []


def tray_menu_choose(icon, entry):
    """Opens the tray menu with the right button and clicks its n-th entry (1-based).

    The mouse rather than the keyboard: under wine the menu gets no keyboard focus while no
    window of the program is mapped (its owner is a window that is never shown).
    """
    click_at(icon, 3)
    x, y, width, height = popup_menu(os.path.basename(os.environ["VARNELO_GUI_PROBE"]))
    border = 3
    item_height = (height - 2 * border) / 3
    click_at((x + width // 2, int(y + border + (entry - 0.5) * item_height)), 1)


def test_tray_hide_restore_menu_and_quit(probe):
    window = find_window()
    assert ask(probe, window).visible
    icon = tray_icon_centre()

    tray_menu_choose(icon, 2)  # "Hide to Tray"
    hidden = probe.menu()
    assert hidden.id == "hide" and not hidden.visible
    assert probe.process.poll() is None  # hiding does not end the application

    click_at(icon, 1)  # the left button's release restores; no menu opens
    window = find_window()
    shown = ask(probe, window)
    assert shown.visible

    tray_menu_choose(icon, 2)
    assert probe.menu().id == "hide"
    tray_menu_choose(icon, 1)  # "Show Window"
    assert probe.menu().id == "show"
    find_window()

    tray_menu_choose(icon, 3)  # "Quit Varnelo"
    assert probe.menu().id == "quit"
    assert probe.wait() == 0
    assert probe.stderr == []


def test_downloads_command_starts_the_file_manager_with_one_argument(tmp_path, tray):
    # The recording explorer.exe beside the executable is found before the system's.
    folder = tmp_path / "app folder"
    folder.mkdir()
    probe_exe = folder / "varnelo.exe"
    shutil.copy(os.environ["VARNELO_GUI_PROBE"], probe_exe)
    shutil.copy(os.environ["VARNELO_EXPLORER"], folder / "explorer.exe")
    record = tmp_path / "explorer-record.txt"
    profile = r"C:\Users\Ann Marie Peeters"
    probe = Probe(str(probe_exe), env={
        # wine sets USERPROFILE for every process it starts; the probe puts this in place
        "VARNELO_PROBE_USERPROFILE": profile,
        "VARNELO_PROBE_DOWNLOADS": "1",
        "VARNELO_EXPLORER_RECORD": "Z:" + str(record).replace("/", "\\"),
    })
    try:
        assert probe.expect("downloads ") == "downloads ok null"
        probe.expect("ready")
        deadline = time.monotonic() + 20
        while not (record.exists() and record.read_text(encoding="utf-8").endswith("end\n")):
            assert time.monotonic() < deadline, "the file manager was not started"
            time.sleep(0.1)
        lines = record.read_text(encoding="utf-8").splitlines()
        assert lines == [
            f'command_line=explorer "{profile}\\Downloads"',
            "argc=1",
            f"arg={profile}\\Downloads",
            "end",
        ]
        window = find_window()
        activate(window)
        key("ctrl+q")
        assert probe.menu().id == "menu_quit_app"
        assert probe.wait() == 0
        assert probe.stderr == []
    finally:
        probe.stop()
