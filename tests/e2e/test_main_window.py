"""The main window as a user and the service see it: first request, user agent, title,
size, placement, minimum size, persistent login, exit codes."""

import os
import subprocess
from pathlib import Path

import pytest

from harness.demo_service import DemoService
from harness.shell import WINDOW_TITLE, ShellProcess, work_area, x11

USER_AGENT = "Varnelo-Desktop/1.0"


def from_shell(request):
    return request["origin"] == "service" and request["path"] != "/report"


def test_every_request_carries_the_user_agent_and_the_first_asks_for_the_login_page(tmp_path):
    # The dashboard stands in for the login page, so the first document has sub-resources
    # and a fetch() call.
    with DemoService(tmp_path / "service", login_page="/") as service, \
            ShellProcess(tmp_path / "shell", service=service) as shell:
        service.wait_for_request(lambda r: r["path"] == "/api/ping", timeout=30)
        requests = [r for r in service.requests() if from_shell(r)]
        first = requests[0]
        assert (first["method"], first["path"], first["query"]) == ("GET", "/login", "desktop=1")
        paths = {r["path"] for r in requests}
        assert {"/static/app.css", "/static/app.js", "/api/ping"} <= paths
        assert all(r["user_agent"] == USER_AGENT for r in service.requests()), \
            [(r["path"], r["user_agent"]) for r in service.requests()]
        page = service.wait_for_report("page-load")
        assert page.data["userAgent"] == USER_AGENT
        assert shell.running()


def test_window_title_client_size_and_centring(tmp_path):
    with DemoService(tmp_path / "service") as service, \
            ShellProcess(tmp_path / "shell", service=service) as shell:
        ready = service.wait_for_report("ready", timeout=30)
        assert ready.data["viewport"] == [1400, 900]

        window = shell.window_id()
        assert ShellProcess.title(window) == WINDOW_TITLE
        # The document's own title never replaces the caption.
        assert ready.data["title"] != WINDOW_TITLE

        geometry = ShellProcess.wait_for_geometry(window, lambda g: g.frame_top > 0)
        assert geometry.width == 1400
        assert geometry.height >= 900  # a menu bar may sit above the web view
        area_x, area_y, area_width, area_height = work_area()
        x, y, width, height = geometry.outer
        assert abs((x - area_x) - (area_x + area_width - (x + width))) <= 1, geometry
        assert abs((y - area_y) - (area_y + area_height - (y + height))) <= 1, geometry

        ShellProcess.close_window(window)
        assert shell.wait() == 0


def test_the_window_cannot_be_made_smaller_than_the_minimum(tmp_path):
    with DemoService(tmp_path / "service") as service, \
            ShellProcess(tmp_path / "shell", service=service) as shell:
        service.wait_for_report("ready", timeout=30)
        window = shell.window_id()
        before = ShellProcess.geometry(window)
        x11("xdotool", "windowsize", "--sync", str(window), "600", "400")
        after = ShellProcess.wait_for_geometry(window, lambda g: g.width < 1400)
        chrome = before.height - 900  # what sits above the web view
        assert (after.width, after.height) == (1024, 700 + chrome)


def click_element(window, ready, element, geometry):
    """Clicks the middle of a page element, from the layout box the page reported."""
    left, top, width, height = ready.data["elements"][element]
    view_top = geometry.y + geometry.height - ready.data["viewport"][1]
    x = geometry.x + int(left + width / 2)
    y = view_top + int(top + height / 2)
    x11("xdotool", "mousemove", "--sync", str(x), str(y), "click", "1")


def test_the_login_survives_a_restart(tmp_path):
    profile = tmp_path / "shell"
    with DemoService(tmp_path / "service") as service:
        with ShellProcess(profile, service=service) as shell:
            ready = service.wait_for_report("ready", timeout=30)
            window = shell.window_id()
            x11("xdotool", "windowactivate", "--sync", str(window))
            geometry = ShellProcess.geometry(window)
            for field, text in (("user", "ann@peeters.be"), ("password", "correct horse")):
                click_element(window, ready, field, geometry)
                x11("xdotool", "key", "ctrl+a")  # the form comes filled in with an example
                x11("xdotool", "type", "--delay", "30", text)
            x11("xdotool", "key", "Return")
            service.wait_for_request(lambda r: r["method"] == "POST" and r["path"] == "/login",
                                     timeout=15)
            signed_in = service.wait_for_request(
                lambda r: r["path"] == "/" and "varnelo_session=" in (r["cookies"] or ""),
                timeout=15)
            session = signed_in["cookies"]
            ShellProcess.close_window(window)
            assert shell.wait() == 0

        mark = service.mark()
        with ShellProcess(profile, service=service) as shell:
            again = service.wait_for_request(lambda r: r["path"] == "/login", since=mark,
                                             timeout=30)
            assert again["query"] == "desktop=1"
            assert again["cookies"] == session


def test_a_failing_setup_step_exits_101_with_the_fixed_prefix(tmp_path):
    binary = Path(os.environ["VARNELO_BUILD_DIR"]) / "tests/support/varnelo-failing-setup"
    with DemoService(tmp_path / "service") as service:
        shell = ShellProcess(tmp_path / "shell", binary=str(binary)).start()
        try:
            assert shell.wait(timeout=30) == 101
        finally:
            shell.stop()
        assert shell.stderr().startswith(
            "Failed to setup app: error encountered during setup hook: "), shell.stderr()
