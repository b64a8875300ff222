"""The demo service itself, checked over real loopback connections with the pinned certificate."""

import http.client
import io
import json
import re
import signal
import socket
import ssl
import subprocess
import xml.etree.ElementTree as ElementTree
import zipfile

import pytest

from harness.demo_service import DemoService, required_env

UA = "Varnelo-E2E-Client/1.0"


def fetch(service, method, path, origin="service", headers=None, body=None):
    host, port = "localhost", {"service": service.port, "foreign": service.foreign_port,
                               "http": service.http_port}[origin]
    if origin == "http":
        connection = http.client.HTTPConnection(host, port, timeout=10)
    else:
        connection = http.client.HTTPSConnection(host, port, timeout=10,
                                                 context=service.ssl_context())
    try:
        connection.request(method, path, body=body, headers={"User-Agent": UA, **(headers or {})})
        response = connection.getresponse()
        return response.status, response.headers, response.read()
    finally:
        connection.close()


def session_cookie(headers):
    cookie = headers["Set-Cookie"]
    match = re.match(r"varnelo_session=([0-9a-f]{32});", cookie)
    assert match, cookie
    return match.group(1), cookie


def test_login_sets_a_persistent_session_cookie_that_comes_back(demo_service):
    status, headers, _ = fetch(demo_service, "POST", "/login",
                               headers={"Content-Type": "application/x-www-form-urlencoded"},
                               body="user=boekhouding%40dekoninck.example&password=demo")
    assert status == 303
    assert headers["Location"] == "/"
    token, cookie = session_cookie(headers)
    attributes = [part.strip() for part in cookie.split(";")[1:]]
    assert "Path=/" in attributes and "Secure" in attributes and "HttpOnly" in attributes
    max_age = int(next(a for a in attributes if a.startswith("Max-Age=")).split("=")[1])
    assert max_age >= 24 * 60 * 60

    mark = demo_service.mark()
    status, _, body = fetch(demo_service, "GET", "/login?desktop=1",
                            headers={"Cookie": f"theme=dark; varnelo_session={token}"})
    assert status == 200
    assert b"already signed in" in body
    logged = demo_service.wait_for_request(lambda r: r["path"] == "/login", since=mark)
    assert logged["query"] == "desktop=1"
    assert logged["user_agent"] == UA
    assert logged["cookies"] == f"theme=dark; varnelo_session={token}"

    # Each sign-in gets its own token.
    _, headers, _ = fetch(demo_service, "POST", "/login", body="user=a&password=b")
    assert session_cookie(headers)[0] != token


@pytest.mark.parametrize("body", ["", "user=someone", "password=only", "%%%"])
def test_incomplete_login_is_refused_without_a_cookie(demo_service, body):
    status, headers, page = fetch(demo_service, "POST", "/login", body=body)
    assert status == 400
    assert "Set-Cookie" not in headers
    assert b"login-form" in page


def test_plain_http_origin_signs_in_without_the_secure_flag(demo_service):
    status, headers, _ = fetch(demo_service, "POST", "/login", origin="http",
                               body="user=a&password=b")
    assert status == 303
    assert "Secure" not in session_cookie(headers)[1]


def test_every_request_is_logged_with_origin_user_agent_and_cookies(demo_service):
    fetch(demo_service, "GET", "/invoices?page=2", headers={"Cookie": "a=1"})
    fetch(demo_service, "GET", "/landing", origin="foreign")
    fetch(demo_service, "GET", "/links", origin="http")
    # A request without User-Agent or Cookie logs null, not an empty text.
    raw = socket.create_connection(("127.0.0.1", demo_service.http_port), timeout=10)
    raw.sendall(b"GET /zoom HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n")
    assert raw.recv(64).startswith(b"HTTP/1.1 200")
    raw.close()

    seen = {(r["origin"], r["path"]): r for r in demo_service.requests()}
    assert seen[("service", "/invoices")]["query"] == "page=2"
    assert seen[("service", "/invoices")]["cookies"] == "a=1"
    assert seen[("service", "/invoices")]["user_agent"] == UA
    assert seen[("foreign", "/landing")]["user_agent"] == UA
    assert seen[("http", "/links")]["method"] == "GET"
    assert seen[("http", "/zoom")]["user_agent"] is None
    assert seen[("http", "/zoom")]["cookies"] is None
    times = [r["time"] for r in demo_service.requests()]
    assert times == sorted(times)


def test_origins_answer_their_own_pages(demo_service):
    status, _, service_page = fetch(demo_service, "GET", "/invoices")
    assert status == 200 and b"/invoices/17/download" in service_page
    # Plain http serves the very same pages as the service.
    status, _, http_page = fetch(demo_service, "GET", "/invoices", origin="http")
    assert status == 200 and http_page == service_page

    status, _, landing = fetch(demo_service, "GET", "/landing", origin="foreign")
    assert status == 200 and b"Payzora" in landing
    assert demo_service.service_origin.encode() + b"/invoices" in landing
    status, _, _ = fetch(demo_service, "GET", "/invoices", origin="foreign")
    assert status == 404

    for path in ["/", "/links", "/notifications", "/downloads-folder", "/zoom", "/history/1",
                 "/history/2", "/download-help", "/static/app.css", "/static/app.js"]:
        assert fetch(demo_service, "GET", path)[0] == 200, path
    for path in ["/nope", "/history/0", "/history/100", "/invoices/x.pdf", "/static/../x"]:
        assert fetch(demo_service, "GET", path)[0] == 404, path
    status, headers, _ = fetch(demo_service, "DELETE", "/invoices")
    assert status == 405 and headers["Allow"] == "GET, HEAD"


def test_pages_report_through_the_report_endpoint(demo_service):
    status, _, _ = fetch(demo_service, "POST", "/report?event=zoom",
                         headers={"Content-Type": "application/json"},
                         body=json.dumps({"zoom": "1.2"}))
    assert status == 204
    fetch(demo_service, "GET", "/report?event=ping&state=ok", origin="foreign")
    fetch(demo_service, "POST", "/report?event=odd", body="not json")

    assert demo_service.wait_for_report("zoom").data == {"zoom": "1.2"}
    ping = demo_service.wait_for_report("ping")
    assert (ping.origin, ping.data) == ("foreign", {"state": "ok"})
    assert demo_service.wait_for_report("odd").data == "not json"
    with pytest.raises(TimeoutError):
        demo_service.wait_for_report("never", timeout=0.2)


def test_hostile_input_is_answered_and_logged_as_valid_json(demo_service):
    huge = b"x" * (1024 * 1024)
    assert fetch(demo_service, "POST", "/report?event=huge", body=huge)[0] == 204
    assert fetch(demo_service, "POST", "/report?event=bytes%ff", body=b"\xff\xfe{")[0] == 204
    # Every log line must stay one parsable object, however odd the request was.
    logged = demo_service.requests()
    assert len(logged[0]["body"]) == 64 * 1024
    assert logged[1]["body"].startswith("\ufffd")


DOWNLOADS = [
    ("/invoices/17/download", "application/pdf", "invoice-17.pdf"),
    ("/invoices/17.pdf", "application/pdf", "invoice-17.pdf"),
    ("/invoices/18.PDF", "application/pdf", "invoice-18.pdf"),
    ("/exports/2026-Q4.xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
     "2026-Q4.xlsx"),
    ("/exports/peppol-17.xml", "application/xml", "peppol-17.xml"),
]


@pytest.mark.parametrize("path,content_type,filename", DOWNLOADS)
def test_downloads_are_attachments_with_well_formed_files(demo_service, path, content_type,
                                                           filename):
    status, headers, body = fetch(demo_service, "GET", path)
    assert status == 200
    assert headers["Content-Type"] == content_type
    assert headers["Content-Disposition"] == f'attachment; filename="{filename}"'
    if filename.endswith(".pdf"):
        assert body.startswith(b"%PDF-1.4\n") and body.endswith(b"%%EOF\n")
        xref = int(body.rsplit(b"startxref\n", 1)[1].split(b"\n")[0])
        assert body[xref:].startswith(b"xref\n")
    elif filename.endswith(".xlsx"):
        archive = zipfile.ZipFile(io.BytesIO(body))
        assert archive.testzip() is None
        sheet = archive.read("xl/worksheets/sheet1.xml").decode()
        assert "Brasserie De Koninck BV" in sheet
    else:
        root = ElementTree.fromstring(body)
        assert root.tag.endswith("}Invoice")


def test_login_page_option_serves_another_page_with_its_actions(tmp_path):
    with DemoService(tmp_path, login_page="/notifications?run=request,show") as service:
        status, _, body = fetch(service, "GET", "/login?desktop=1")
        assert status == 200
        assert b'data-run="request,show"' in body
        assert b"Payment notifications" in body
        # Signing in still works.
        assert fetch(service, "POST", "/login", body="user=a&password=b")[0] == 303


def listening_addresses(port):
    """Local addresses with a socket listening on the TCP port, from /proc."""
    found = set()
    for table in ("/proc/net/tcp", "/proc/net/tcp6"):
        with open(table) as lines:
            for line in list(lines)[1:]:
                fields = line.split()
                address, local_port = fields[1].split(":")
                if int(local_port, 16) == port and fields[3] == "0A":  # LISTEN
                    found.add(address)
    return found


def test_listens_on_ipv4_and_ipv6_loopback_only(demo_service):
    loopback = {"0100007F", "00000000000000000000000001000000"}
    for port in (demo_service.port, demo_service.foreign_port, demo_service.http_port):
        addresses = listening_addresses(port)
        assert addresses and addresses <= loopback, (port, addresses)
    for host in ("127.0.0.1", "::1"):
        connection = http.client.HTTPConnection(host, demo_service.http_port, timeout=10)
        connection.request("GET", "/api/ping")
        assert json.loads(connection.getresponse().read())["ok"] is True
        connection.close()


def test_tls_is_refused_without_the_pinned_certificate(demo_service):
    connection = http.client.HTTPSConnection("localhost", demo_service.port, timeout=10,
                                             context=ssl.create_default_context())
    with pytest.raises(ssl.SSLCertVerificationError):
        connection.request("GET", "/")
    connection.close()


def test_signals_stop_the_service_cleanly(tmp_path):
    service = DemoService(tmp_path).start()
    service.process.send_signal(signal.SIGINT)
    service.process.wait(5)
    assert service.stop() == 0
    with pytest.raises(OSError):
        socket.create_connection(("127.0.0.1", service.http_port), timeout=1)
    assert DemoService(tmp_path).start().stop() == 0  # SIGTERM, through stop()


def run_binary(*args):
    return subprocess.run([required_env("VARNELO_DEMO_SERVICE"), *args], capture_output=True,
                          text=True, timeout=10)


@pytest.mark.parametrize("args,message", [
    ([], "are all required"),
    (["--port"], "--port needs a value"),
    (["--port", "0", "--foreign-port", "1", "--http-port", "2"], "between 1 and 65535"),
    (["--port", "99999"], "between 1 and 65535"),
    (["--port", "12ab"], "between 1 and 65535"),
    (["--verbose", "yes"], "unknown option --verbose"),
    (["--port", "1", "--foreign-port", "2", "--http-port", "3"], "--cert and --key are required"),
    (["--login-page", "invoices"], "starting with '/'"),
])
def test_bad_command_lines_are_refused_with_usage(args, message):
    result = run_binary(*args)
    assert result.returncode == 2
    assert message in result.stderr
    assert "usage: varnelo-demo-service" in result.stderr


def test_start_failures_exit_with_a_message(tmp_path):
    with DemoService(tmp_path / "first"):
        with pytest.raises(RuntimeError, match="exited with 1: .*cannot listen on loopback port"):
            DemoService(tmp_path / "second").start()
    broken = DemoService(tmp_path / "third")
    broken.cert_file = tmp_path / "missing.pem"
    with pytest.raises(RuntimeError, match="cannot load certificate"):
        broken.start()
