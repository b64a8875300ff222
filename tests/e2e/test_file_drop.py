"""Files dropped on the main window belong to the shell: the page's HTML drop handlers
never see them, and the page learns of them only as the window's drag-drop event. A plain
web view receives the same drag as an HTML drop, which shows the drag itself works in this
session."""

import os
import subprocess
import sys
import time
from pathlib import Path

from harness.demo_service import DemoService
from harness.shell import ShellProcess, x11

HERE = Path(__file__).resolve().parent
SOURCE_X, SOURCE_Y = 10, 960


def start_drag_source(tmp_path):
    receipt = tmp_path / "receipt-2026-117.pdf"
    receipt.write_bytes(b"%PDF-1.4\n%%EOF\n")
    process = subprocess.Popen([sys.executable, str(HERE / "harness/drag_source.py"),
                                str(receipt), "--x", str(SOURCE_X), "--y", str(SOURCE_Y)])
    window = None
    deadline = time.monotonic() + 15
    while window is None and time.monotonic() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^drag source$"],
                               capture_output=True, text=True).stdout.split()
        window = int(found[0]) if found else None
        time.sleep(0.1)
    assert window is not None, "the drag source did not appear"
    return process, window


def drag(source_window, target_x, target_y):
    source = ShellProcess.geometry(source_window)
    x, y = source.x + source.width // 2, source.y + source.height // 2
    x11("xdotool", "mousemove", "--sync", str(x), str(y), "mousedown", "1")
    steps = 12
    for i in range(1, steps + 1):  # GTK starts a drag only after real motion
        x11("xdotool", "mousemove", "--sync", str(x + (target_x - x) * i // steps),
            str(y + (target_y - y) * i // steps))
        time.sleep(0.05)
    time.sleep(0.3)
    x11("xdotool", "mouseup", "1")


def drop_on(window, service, ready):
    geometry = ShellProcess.geometry(window)
    left, top, width, height = ready.data["elements"]["drop-zone"]
    view_top = geometry.y + geometry.height - ready.data["viewport"][1]
    return geometry.x + int(left + width / 2), view_top + int(top + height / 2)


def test_a_plain_web_view_receives_the_drop(tmp_path):
    with DemoService(tmp_path / "service") as service:
        view = subprocess.Popen([sys.executable, str(HERE / "harness/plain_webview.py"),
                                 service.url("/attachments"), "--user-agent", "plain",
                                 "--cert", str(service.cert_file), "--title", "plain web view"])
        source, source_window = start_drag_source(tmp_path)
        try:
            ready = service.wait_for_report("ready", timeout=30)
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                                    "^plain web view$"], capture_output=True, text=True)
            window = int(found.stdout.split()[0])
            drag(source_window, *drop_on(window, service, ready))
            dropped = service.wait_for_report("page-drop", timeout=10)
            # The engine hides file addresses from pages; the drop itself arrives.
            assert "text/uri-list" in dropped.data["types"]
        finally:
            source.terminate()
            view.terminate()
            source.wait(5)
            view.wait(5)


def test_the_shell_keeps_dropped_files_from_the_page(tmp_path):
    with DemoService(tmp_path / "service", login_page="/attachments") as service, \
            ShellProcess(tmp_path / "shell", service=service) as shell:
        ready = service.wait_for_report("ready", timeout=30)
        listening = service.wait_for_report("shell-drop-listening", timeout=10)
        assert "error" not in listening.data, listening.data
        source, source_window = start_drag_source(tmp_path)
        try:
            window = shell.window_id()
            drag(source_window, *drop_on(window, service, ready))
            dropped = service.wait_for_report("shell-drop", timeout=10)
            assert [Path(p).name for p in dropped.data["payload"]["paths"]] == ["receipt-2026-117.pdf"]
            time.sleep(1)
            assert service.reports("page-drop") == []
            assert shell.running()
        finally:
            source.terminate()
            source.wait(5)
