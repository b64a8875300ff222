"""The download notice: shown for clicks on download links in the first document only."""

import time

import pytest

from harness.demo_service import DemoService
from harness.keyboard import focus_page_element, press
from harness.shell import ShellProcess

NOTICE_TEXT = "\U0001F4E5 Download started - check your Downloads folder"
# The page reads the style back as CSS serializes it; the exact text is a unit test's affair.
NOTICE_DECLARATIONS = ["position: fixed", "bottom: 20px", "right: 20px",
                       "background: rgb(26, 35, 126)", "color: white", "z-index: 99999",
                       "animation: 0.3s slideIn"]


class QuietShell(ShellProcess):
    """Downloads land in the test's own home folder, never in the user's."""

    def environment(self) -> dict:
        env = super().environment()
        env["HOME"] = str(self.home / "home")
        (self.home / "home").mkdir(parents=True, exist_ok=True)
        return env


def notices(service, since):
    return [r for r in service.reports("body-child-added", since=since)
            if r.data["text"] == NOTICE_TEXT]


def click_and_settle(service, shell, window, ready, element):
    """Clicks an element and waits until the page has reported the click."""
    mark = service.mark()
    focus_page_element(shell, window, ready, element)
    service.wait_for_report("click", lambda r: r.data["id"] == element, since=mark, timeout=10)
    time.sleep(0.5)
    return mark


@pytest.fixture
def invoices(tmp_path):
    with DemoService(tmp_path / "service", login_page="/invoices") as service, \
            QuietShell(tmp_path / "shell", service=service) as shell:
        ready = service.wait_for_report("ready", timeout=30)
        yield service, shell, shell.window_id(), ready


def test_one_notice_per_click_in_the_first_document(invoices):
    service, shell, window, ready = invoices
    mark = click_and_settle(service, shell, window, ready, "invoice-17-download")
    [notice] = notices(service, mark)
    assert notice.data["tag"] == "div"
    declarations = [d.strip() for d in notice.data["style"].split(";")]
    assert all(d in declarations for d in NOTICE_DECLARATIONS), declarations
    # The link did its own work: the attachment was fetched.
    service.wait_for_request(lambda r: r["path"] == "/invoices/17/download", since=mark)
    removed = service.wait_for_report(
        "body-child-removed", lambda r: r.data["text"] == NOTICE_TEXT, since=mark, timeout=10)
    assert 3.5 <= removed.time - notice.time <= 6

    # An icon inside a .pdf link, and a link that stops its click: a notice for each.
    mark = service.mark()
    click_and_settle(service, shell, window, ready, "invoice-18-icon")
    click_and_settle(service, shell, window, ready, "invoice-19-stopped")
    assert len(notices(service, mark)) == 2

    # Case-sensitive matching, and a button without an inline handler: no notice.
    for element in ("invoice-18-pdf-caps", "export-button"):
        mark = click_and_settle(service, shell, window, ready, element)
        assert notices(service, mark) == [], element

    # Any address containing "/download" counts, even an ordinary page's.
    mark = click_and_settle(service, shell, window, ready, "download-help")
    assert len(notices(service, mark)) == 1


def test_no_notice_after_a_reload(invoices):
    service, shell, window, ready = invoices
    mark = service.mark()
    press("F5")
    reloaded = service.wait_for_report("ready", since=mark, timeout=15)
    mark = click_and_settle(service, shell, window, reloaded, "invoice-17-download")
    service.wait_for_request(lambda r: r["path"] == "/invoices/17/download", since=mark)
    time.sleep(1.0)
    assert notices(service, mark) == []
    assert shell.running()
