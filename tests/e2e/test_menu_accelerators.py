"""The menu bar's accelerators, pressed with the keyboard focus inside the page."""

import math
import time

import pytest

from harness.demo_service import DemoService
from harness.keyboard import focus_page_element, net_wm_state, press, wait_until
from harness.shell import ShellProcess


def zoom_of(report) -> float:
    # The page reads the zoom back through CSS, which rounds: compare numbers, not texts.
    return 1.0 if report.data["zoom"] == "" else float(report.data["zoom"])


def zooms(service, since):
    return [zoom_of(r) for r in service.reports("zoom", since=since)]


MODIFIER_KEYS = {"Control", "Alt", "Shift", "Meta"}


def keys_seen(service, since):
    """Keys the page received, without the modifier keys' own presses (which fire nothing)."""
    return [(r.data["key"], r.data["code"], r.data["ctrl"], r.data["alt"])
            for r in service.reports("key", since=since) if r.data["key"] not in MODIFIER_KEYS]


def sync_with_page(service, since, letter="x"):
    """Types a letter into the page and waits until the page has reported it: everything the
    page did before has then been reported too."""
    press(letter)
    service.wait_for_report("key", lambda r: r.data["key"] == letter, since=since, timeout=10)
    time.sleep(0.3)


@pytest.fixture
def zoom_page(tmp_path):
    """The shell with the zoom page as its first document, focus in the page's text field."""
    with DemoService(tmp_path / "service", login_page="/zoom") as service, \
            ShellProcess(tmp_path / "shell", service=service) as shell:
        ready = service.wait_for_report("ready", timeout=30)
        window = shell.window_id()
        focus_page_element(shell, window, ready, "zoom-note")
        mark = service.mark()
        sync_with_page(service, mark, "a")
        yield service, shell, window


def test_zoom_keys_work_in_a_text_field_and_the_page_never_sees_them(zoom_page):
    service, shell, window = zoom_page
    mark = service.mark()
    press("ctrl+equal", "ctrl+equal")
    wait_until(lambda: len(service.reports("zoom", since=mark)) >= 2, what="two zoom changes")
    assert zooms(service, mark) == pytest.approx([1.1, 1.2])

    mark = service.mark()
    press("ctrl+0")
    wait_until(lambda: service.reports("zoom", since=mark), what="zoom reset")
    assert zooms(service, mark) == [1.0]

    mark = service.mark()
    press(*["ctrl+minus"] * 7)
    sync_with_page(service, mark)
    seen = zooms(service, mark)
    # Down by 0.1 from 1, then it stays at 0.5 (a write of the same value may not show).
    assert seen[:5] == pytest.approx([0.9, 0.8, 0.7, 0.6, 0.5])
    assert all(math.isclose(z, 0.5) for z in seen[5:]), seen
    # Only the letter typed to synchronise reached the page.
    assert keys_seen(service, mark) == [("x", "KeyX", False, False)]
    assert shell.running()


def test_keypad_keys_are_no_accelerators(zoom_page):
    service, shell, window = zoom_page
    mark = service.mark()
    press("ctrl+KP_Add", "ctrl+KP_Subtract", "ctrl+KP_0", "ctrl+KP_Insert")
    sync_with_page(service, mark)
    assert zooms(service, mark) == []
    codes = [code for _, code, _, _ in keys_seen(service, mark)]
    # The page got every keypad key, and the letter.
    assert [c for c in codes if c.startswith("Numpad")] == \
        ["NumpadAdd", "NumpadSubtract", "Numpad0", "Numpad0"]
    assert codes[-1] == "KeyX"


def test_reload_and_home_show_the_next_document_at_zoom_one(zoom_page):
    service, shell, window = zoom_page
    mark = service.mark()
    press("ctrl+equal", "ctrl+equal")
    wait_until(lambda: len(service.reports("zoom", since=mark)) >= 2, what="zoom in")

    mark = service.mark()
    press("F5")
    reloaded = service.wait_for_report("ready", since=mark, timeout=15)
    assert reloaded.data["href"].endswith("/login?desktop=1")
    assert reloaded.data["bodyZoom"] == ""
    assert zooms(service, mark) == [1.0]

    focus_page_element(shell, window, reloaded, "zoom-note")
    mark = service.mark()
    press("ctrl+equal")
    wait_until(lambda: service.reports("zoom", since=mark), what="zoom in")
    mark = service.mark()
    press("alt+Home")
    home = service.wait_for_report("ready", since=mark, timeout=15)
    # The root of the page's origin, not the start address.
    assert home.data["href"] == service.url("/")
    assert home.data["bodyZoom"] == ""
    assert not [r for r in service.requests()[mark:] if r["path"] == "/login"]


def test_f11_twice_returns_to_the_earlier_state_and_f12_changes_nothing(zoom_page):
    service, shell, window = zoom_page
    assert "_NET_WM_STATE_FULLSCREEN" not in net_wm_state(window)
    press("F11")
    wait_until(lambda: "_NET_WM_STATE_FULLSCREEN" in net_wm_state(window), what="full screen")
    press("F11")
    wait_until(lambda: "_NET_WM_STATE_FULLSCREEN" not in net_wm_state(window),
               what="windowed again")

    mark = service.mark()
    windows_before = ShellProcess.geometry(window)
    press("F12")
    sync_with_page(service, mark)
    # No key, no script, no request but the letter's report; no new window.
    assert keys_seen(service, mark) == [("x", "KeyX", False, False)]
    assert [r for r in service.requests()[mark:] if r["path"] != "/report"] == []
    assert [r.event for r in service.reports(since=mark)] == ["key"]
    assert ShellProcess.geometry(window) == windows_before
    assert shell.running()


def test_ctrl_q_quits_with_exit_code_zero(zoom_page):
    service, shell, window = zoom_page
    press("ctrl+q")
    assert shell.wait(timeout=15) == 0


def test_back_and_forward_move_through_the_history(tmp_path):
    with DemoService(tmp_path / "service", login_page="/history/1") as service, \
            ShellProcess(tmp_path / "shell", service=service) as shell:
        first = service.wait_for_report("ready", timeout=30)
        window = shell.window_id()

        def shown_after(mark):
            return service.wait_for_report("page-show", since=mark, timeout=15).data["href"]

        # Back on the first page of the history: nothing happens.
        focus_page_element(shell, window, first, "history-number")
        mark = service.mark()
        press("alt+Left")
        time.sleep(1.0)
        assert service.reports("page-show", since=mark) == []

        mark = service.mark()
        focus_page_element(shell, window, first, "history-next")
        assert shown_after(mark) == service.url("/history/2")

        mark = service.mark()
        press("alt+Left")
        assert shown_after(mark) == service.url("/login?desktop=1")

        mark = service.mark()
        press("alt+Right")
        assert shown_after(mark) == service.url("/history/2")

        # Forward at the end of the history: nothing happens.
        mark = service.mark()
        press("alt+Right")
        time.sleep(1.0)
        assert service.reports("page-show", since=mark) == []
        assert shell.running()
