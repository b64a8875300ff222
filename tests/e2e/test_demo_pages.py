"""The demo pages in a real WebKitGTK web view (without the desktop shell): their scripts run
and report what the tests of the shell rely on."""

import os
import subprocess
import sys
from pathlib import Path

import pytest

UA = "Varnelo-Pages-Check/1.0"
RUNNER = Path(__file__).parent / "harness" / "plain_webview.py"


@pytest.fixture
def open_page(demo_service):
    """Opens an address of the demo service in a bare web view; closed after the test."""
    views = []

    def open_(url, *scripts):
        command = [sys.executable, str(RUNNER), url, "--user-agent", UA,
                   "--cert", str(demo_service.cert_file), "--seconds", "60"]
        for script in scripts:
            command += ["--eval", script]
        views.append(subprocess.Popen(command, stdin=subprocess.DEVNULL))
        return views[-1]

    yield open_
    for view in views:
        view.terminate()
        view.wait(10)


def test_dashboard_requests_carry_the_user_agent(demo_service, open_page):
    open_page(demo_service.url("/"))
    ping = demo_service.wait_for_report("ping", timeout=30)
    assert ping.data["ok"] is True
    loaded = demo_service.wait_for_report("page-load")
    assert loaded.data["userAgent"] == UA
    ready = demo_service.wait_for_report("ready")
    assert {"to-invoices", "to-foreign", "ping-status"} <= set(ready.data["elements"])
    demo_service.wait_for_report("app-js")
    seen = {r["path"]: r["user_agent"] for r in demo_service.requests()}
    for path in ["/", "/static/app.css", "/static/app.js", "/api/ping", "/report"]:
        assert seen.get(path) == UA, path


def test_reporter_sees_clicks_and_elements_added_to_the_body(demo_service, open_page):
    open_page(demo_service.url("/invoices"),
              "document.getElementById('invoice-19-span').click()",
              "var d = document.createElement('div'); d.textContent = 'notice';"
              "document.body.appendChild(d); setTimeout(function () { d.remove(); }, 200);")
    click = demo_service.wait_for_report("click", timeout=30)
    # The link stops propagation; the reporter still sees the click, on the nearest id.
    assert click.data["id"] == "invoice-19-span"
    added = demo_service.wait_for_report("body-child-added")
    assert (added.data["tag"], added.data["text"]) == ("div", "notice")
    demo_service.wait_for_report("body-child-removed")
    demo_service.wait_for_request(lambda r: r["path"] == "/invoices/19.pdf")


def test_zoom_page_reports_each_change(demo_service, open_page):
    open_page(demo_service.url("/zoom"), "document.body.style.zoom = '1.5'")
    demo_service.wait_for_report("zoom", lambda r: r.data["zoom"] == "", timeout=30)
    demo_service.wait_for_report("zoom", lambda r: r.data["zoom"] == "1.5")


def test_page_actions_run_from_the_query(demo_service, open_page):
    open_page(demo_service.url("/notifications?run=read,assign,show"))
    initial = demo_service.wait_for_report("notification-initial", timeout=30)
    assert initial.data["permission"] in ("default", "denied", "granted")
    demo_service.wait_for_report("notification-permission")
    demo_service.wait_for_report("notification-assign")
    shown = demo_service.wait_for_report("notification-shown")
    assert shown.data["optionsTitle"] is None  # an unmodified web view leaves options alone


def test_downloads_page_without_the_shell_says_so(demo_service, open_page):
    open_page(demo_service.url("/downloads-folder?run=open"))
    assert demo_service.wait_for_report("shell-api", timeout=30).data == {"available": False}
    result = demo_service.wait_for_report("shell-command")
    assert result.data == {"name": "open_downloads_folder", "available": False}


def test_links_page_builds_the_nested_link(demo_service, open_page):
    open_page(demo_service.url("/links"))
    elements = demo_service.wait_for_report("ready", timeout=30).data["elements"]
    assert {"nested-outer", "nested-inner", "image-in-link", "tel-plus-blank"} <= set(elements)


def test_foreign_site_reports_to_its_own_origin(demo_service, open_page):
    open_page(demo_service.url("/landing", origin="foreign"))
    loaded = demo_service.wait_for_report("page-load", timeout=30)
    assert loaded.origin == "foreign"
    assert loaded.data["href"] == demo_service.url("/landing", origin="foreign")


@pytest.fixture(autouse=True)
def needs_display():
    if not os.environ.get("DISPLAY"):
        pytest.fail("these tests need a display: run them inside scripts/with-session.sh")
