"""The page bridge of the real shell, seen from outside: what pages of the service, of a
foreign site and of plain http get when they call the shell, the Downloads command, the
shell-access and notification services, and the window closing through the page."""

import contextlib
import json
import urllib.parse
import time

import pytest

from harness.demo_service import DemoService
from harness.desktop import NotificationServer, RecordingHandlers
from harness.shell import ShellProcess, x11


def calls_page(service: DemoService, calls: list, origin: str = "service") -> str:
    query = urllib.parse.quote(json.dumps([{"call": c[0], "args": c[1] if len(c) > 1 else None}
                                           for c in calls]))
    return service.url("/shell-calls?calls=" + query, origin)


def answers(service: DemoService, count: int, timeout: float = 30) -> list:
    service.wait_for_report("shell-calls-done", timeout=timeout)
    # Reports travel by separate requests; the last answers may come after "done".
    deadline = time.monotonic() + 10
    while len(service.reports("shell-call")) < count and time.monotonic() < deadline:
        time.sleep(0.05)
    found = sorted(service.reports("shell-call"), key=lambda r: r.data["index"])
    assert len(found) == count
    return [r.data for r in found]


def refused(name: str) -> dict:
    return {"ok": False, "error": f"Command {name} not allowed by ACL"}


def outcome(answer: dict) -> dict:
    return {k: answer[k] for k in ("ok", "value", "error") if k in answer}


@contextlib.contextmanager
def running(tmp_path, login_page=lambda service: None, download_dir=None):
    """The demo service showing login_page(service) as the first document, and the shell
    with recording handlers for addresses and folders."""
    handlers = RecordingHandlers(tmp_path / "shell").install(download_dir)
    service = DemoService(tmp_path / "service")
    service.login_page = login_page(service)
    with service, ShellProcess(tmp_path / "shell", service=service) as shell:
        yield service, shell, handlers


def test_service_pages_reach_granted_operations_only(tmp_path):
    calls = [
        ("app.name",), ("app.version",), ("app.identifier",), ("app.bundle_type",),
        ("path.join", {"paths": ["/srv", "exports", "..", "invoices"]}),
        ("window.title",),
        ("shell.spawn", {"program": "sh"}), ("shell.execute", {"program": "sh"}),
        ("window.set_size", {"width": 10, "height": 10}), ("window.show",),
        ("webview.create_webview", {}),
        ("notification.list_channels",), ("menu.new",),
        ("open_downloads_folder_now",),
        ("window.set_title", {"title": 42}),
        ("window.set_title", {"title": "Facturen - Varnelo"}),
    ]
    with running(tmp_path, lambda service: calls_page(service, calls)) as (service, shell, _):
        got = [outcome(a) for a in answers(service, len(calls))]
        assert service.wait_for_report("shell-api").data == {"available": True}
        assert got[0:6] == [
            {"ok": True, "value": "Varnelo"}, {"ok": True, "value": "1.0.0"},
            {"ok": True, "value": "com.varnelo.desktop"}, got[3],
            {"ok": True, "value": "/srv/invoices"},
            {"ok": True, "value": "Varnelo - Belgian Invoicing"}]
        assert got[3]["ok"] and (got[3]["value"] is None or isinstance(got[3]["value"], str))
        assert got[6:11] == [refused("shell.spawn"), refused("shell.execute"),
                             refused("window.set_size"), refused("window.show"),
                             refused("webview.create_webview")]
        assert got[11:14] == [
            {"ok": False, "error": "Command list_channels not found"},
            {"ok": False, "error": "Command new not found"},
            {"ok": False, "error": "Command open_downloads_folder_now not found"}]
        assert got[14] == {"ok": False,
                           "error": "window.set_title: argument 'title' must be a string"}
        assert got[15] == {"ok": True, "value": None}
        assert ShellProcess.title(shell.window_id(title="Facturen - Varnelo")) == \
            "Facturen - Varnelo"
        # Frames get no page API and no way to the shell.
        frame = service.wait_for_report("frame-api")
        assert frame.data == {"available": False, "webkit": False}


@pytest.mark.parametrize("origin", ["foreign", "http"])
def test_other_origins_are_refused_every_call(tmp_path, origin):
    calls = [("open_downloads_folder",), ("notification.notify", {"options": {"title": "x"}}),
             ("shell.open", {"address": "https://localhost/"}), ("app.name",),
             ("window.close",)]
    with NotificationServer(tmp_path / "notifications") as notifications, \
            running(tmp_path, lambda service: calls_page(service, calls, origin)) as \
            (service, shell, handlers):
        got = [outcome(a) for a in answers(service, len(calls))]
        assert got == [refused(c[0]) for c in calls]
        assert service.wait_for_report("shell-api").data == {"available": True}
        time.sleep(0.5)
        assert handlers.launches() == []
        assert notifications.notifications() == []
        assert shell.running()


def test_downloads_command_opens_the_download_folder_and_answers_null(tmp_path):
    downloads = tmp_path / "Mijn Downloads"  # not created: the file manager gets it anyway
    with running(tmp_path, lambda service: "/downloads-folder?run=open,openWithArguments,"
                 "openWrongCase", download_dir=downloads) as (service, shell, handlers):
        service.wait_for_report("shell-command", lambda r: r.data["name"] != "open_downloads_folder")
        deadline = time.monotonic() + 10
        while len(service.reports("shell-command")) < 3 and time.monotonic() < deadline:
            time.sleep(0.05)
        results = {(r.data["name"], r.data["ok"], json.dumps(r.data.get("value", r.data.get("error"))))
                   for r in service.reports("shell-command")}
        assert results == {("open_downloads_folder", True, "null"),
                           ("Open_Downloads_Folder", False,
                            '"Command Open_Downloads_Folder not found"')}
        assert len(service.reports("shell-command")) == 3
        launches = handlers.wait_for_launches(2)
        # One argument each, spaces and all; GIO hands a local folder over as its path.
        assert launches == [{"handler": "files", "args": [str(downloads)]}] * 2


def test_new_window_links_open_outside_the_shell(tmp_path):
    with running(tmp_path, lambda service: "/links") as (service, shell, handlers):
        ready = service.wait_for_report("ready", timeout=30)
        window = shell.window_id()
        geometry = ShellProcess.geometry(window)
        view_top = geometry.y + geometry.height - ready.data["viewport"][1]
        partner = service.foreign_origin

        def click(element_id, expect_prevented):
            mark = service.mark()
            left, top, width, height = ready.data["elements"][element_id]
            x11("xdotool", "mousemove", "--sync", str(geometry.x + int(left + min(width, 40) / 2)),
                str(view_top + int(top + height / 2)), "click", "1")
            report = service.wait_for_report("click", lambda r: r.data["id"] == element_id,
                                             since=mark)
            assert report.data["defaultPrevented"] is expect_prevented, element_id

        opened = []
        for element_id, address in [
                ("blank-https", f"{partner}/landing?from=links"),
                ("blank-http", f"{service.http_origin}/download-help"),
                ("mailto-blank", "mailto:support@varnelo.example"),
                ("tel-blank", "tel:3221234567"),
                ("image-in-link", f"{partner}/landing?from=image"),
                ("nested-inner", f"{partner}/landing?from=inner"),
                ("pdf-blank", f"{service.service_origin}/invoices/17.pdf")]:
            click(element_id, True)
            opened.append(address)
            assert [l["args"] for l in handlers.wait_for_launches(len(opened))] == \
                [[a] for a in opened]
        handler_of = {l["args"][0]: l["handler"] for l in handlers.launches()}
        assert handler_of["mailto:support@varnelo.example"] == "mail"
        assert handler_of["tel:3221234567"] == "phone"

        # Refused by the address check after the click was already cancelled: nothing at all.
        click("tel-plus-blank", True)
        # Other schemes, and a click the page keeps from the body, are the web view's own.
        click("ftp-blank", False)
        click("file-blank", False)
        click("blank-stopped", False)
        time.sleep(0.5)
        assert len(handlers.launches()) == len(opened)
        assert shell.running()

        # A link without a target still navigates the main window.
        mark = service.mark()
        click("same-no-target", False)
        load = service.wait_for_report("page-load", since=mark)
        assert load.data["href"] == f"{partner}/landing?from=links"
        assert len(handlers.launches()) == len(opened)


def test_page_notifications_become_desktop_notifications(tmp_path):
    with NotificationServer(tmp_path / "notifications") as server, \
            running(tmp_path, lambda service: "/notifications?run=read,show,assign,request") as \
            (service, shell, _):
        assert service.wait_for_report("notification-initial").data == {"permission": "denied"}
        assert service.wait_for_report("notification-permission").data == {"permission": "denied"}
        shown = service.wait_for_report("notification-shown").data
        assert shown == {"permissionBefore": "denied", "optionsTitle": "Payment received",
                         "optionsFrozen": True, "hasClose": False}
        assert service.wait_for_report("notification-assign").data == {
            "threw": True, "message": "Readonly property", "permission": "denied"}
        assert service.wait_for_report("notification-request").data == {
            "answer": "granted", "permission": "granted"}
        [notification] = server.wait_for(1)
        assert notification["app"] == "Varnelo"
        assert notification["summary"] == "Payment received"
        assert notification["body"] == \
            "Brasserie De Koninck BV paid invoice 2026-0017 (€ 1.210,00)."


def test_a_notification_daemon_that_never_answers_does_not_hold_up_the_window(tmp_path):
    calls = [("notification.notify", {"options": {"title": "Herinnering", "body": "Factuur"}}),
             ("app.name",)]
    with NotificationServer(tmp_path / "notifications", silent=True) as server, \
            running(tmp_path, lambda service: calls_page(service, calls)) as (service, shell, _):
        # The page awaits each call before the next: the notification fails by its timeout,
        # and the window keeps answering meanwhile (the second call is answered after it).
        started = time.monotonic()
        got = answers(service, 2, timeout=40)
        assert got[0]["ok"] is False
        assert got[0]["error"].startswith("notification.notify: ")
        assert got[1]["value"] == "Varnelo"
        assert server.notifications()[0]["summary"] == "Herinnering"
        assert time.monotonic() - started < 30


def test_without_a_notification_service_the_page_gets_an_error(tmp_path):
    calls = [("notification.notify", {"options": {"title": "Herinnering"}})]
    with running(tmp_path, lambda service: calls_page(service, calls)) as (service, shell, _):
        [answer] = answers(service, 1)
        assert answer["ok"] is False
        assert answer["error"].startswith("notification.notify: ")


def test_the_page_closes_the_window_and_the_shell_exits_0(tmp_path):
    with running(tmp_path, lambda service: calls_page(service, [("window.close",)])) as \
            (service, shell, _):
        assert shell.wait(30) == 0
