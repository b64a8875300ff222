"""Runs the demo service (tools/demo_service) for a test and reads what it logged.

The build passes everything through the environment:
  VARNELO_DEMO_SERVICE   the varnelo-demo-service executable
  VARNELO_DEMO_CERT_DIR  folder with cert.pem and key.pem (the certificate the shell pins)
  VARNELO_DEMO_PORT, VARNELO_FOREIGN_PORT, VARNELO_HTTP_PORT
"""

from __future__ import annotations

import json
import os
import signal
import ssl
import subprocess
import time
import urllib.parse
from dataclasses import dataclass
from pathlib import Path
from typing import Any, Callable, Optional


def required_env(name: str) -> str:
    value = os.environ.get(name, "")
    if not value:
        raise RuntimeError(f"{name} is not set; run the end-to-end tests through ctest")
    return value


@dataclass(frozen=True)
class Report:
    """A page's report of what it saw, sent to /report?event=NAME with a JSON body."""

    event: str
    data: Any
    origin: str
    time: float
    request: dict


def parse_report(request: dict) -> Report:
    query = urllib.parse.parse_qs(request["query"])
    event = query.get("event", [""])[0]
    body = request.get("body", "")
    try:
        data = json.loads(body) if body else {k: v[0] for k, v in query.items() if k != "event"}
    except json.JSONDecodeError:
        data = body
    return Report(event=event, data=data, origin=request["origin"], time=request["time"],
                  request=request)


class DemoService:
    """The demo service as a context manager: started on entry, stopped on exit.

    login_page makes GET /login answer with another page (a path, optionally with
    "?run=action,action" naming page actions to run once loaded), so that page becomes the
    first document the desktop shell shows.
    """

    def __init__(self, workdir: Path, login_page: Optional[str] = None,
                 extra_args: Optional[list[str]] = None):
        self.binary = required_env("VARNELO_DEMO_SERVICE")
        cert_dir = Path(required_env("VARNELO_DEMO_CERT_DIR"))
        self.cert_file = cert_dir / "cert.pem"
        self.key_file = cert_dir / "key.pem"
        self.port = int(required_env("VARNELO_DEMO_PORT"))
        self.foreign_port = int(required_env("VARNELO_FOREIGN_PORT"))
        self.http_port = int(required_env("VARNELO_HTTP_PORT"))
        self.workdir = Path(workdir)
        self.log_file = self.workdir / "demo-service.log"
        self.ready_file = self.workdir / "demo-service.ready"
        self.stderr_file = self.workdir / "demo-service.stderr"
        self.login_page = login_page
        self.extra_args = list(extra_args or [])
        self.process: Optional[subprocess.Popen] = None
        self.returncode: Optional[int] = None

    # --- addresses -------------------------------------------------------------------------
    @property
    def service_origin(self) -> str:
        return f"https://localhost:{self.port}"

    @property
    def foreign_origin(self) -> str:
        return f"https://localhost:{self.foreign_port}"

    @property
    def http_origin(self) -> str:
        return f"http://localhost:{self.http_port}"

    def url(self, path: str, origin: str = "service") -> str:
        base = {"service": self.service_origin, "foreign": self.foreign_origin,
                "http": self.http_origin}[origin]
        return base + path

    def ssl_context(self) -> ssl.SSLContext:
        """A client context that trusts the demo certificate and nothing else."""
        return ssl.create_default_context(cafile=str(self.cert_file))

    # --- life cycle ------------------------------------------------------------------------
    def command(self) -> list[str]:
        args = [self.binary,
                "--port", str(self.port), "--foreign-port", str(self.foreign_port),
                "--http-port", str(self.http_port),
                "--cert", str(self.cert_file), "--key", str(self.key_file),
                "--log", str(self.log_file), "--ready-file", str(self.ready_file)]
        if self.login_page is not None:
            args += ["--login-page", self.login_page]
        return args + self.extra_args

    def start(self, timeout: float = 10.0) -> "DemoService":
        self.workdir.mkdir(parents=True, exist_ok=True)
        for stale in (self.ready_file, self.log_file):
            stale.unlink(missing_ok=True)
        with open(self.stderr_file, "wb") as stderr:
            self.process = subprocess.Popen(self.command(), stdin=subprocess.DEVNULL,
                                            stdout=subprocess.DEVNULL, stderr=stderr)
        deadline = time.monotonic() + timeout
        while not self.ready_file.exists():
            if self.process.poll() is not None:
                self.returncode = self.process.returncode
                raise RuntimeError(f"demo service exited with {self.returncode}: "
                                   f"{self.stderr_file.read_text(errors='replace').strip()}")
            if time.monotonic() > deadline:
                self.stop()
                raise RuntimeError(f"demo service not ready after {timeout} s")
            time.sleep(0.02)
        return self

    def stop(self, timeout: float = 5.0) -> Optional[int]:
        if self.process is None:
            return self.returncode
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.returncode = self.process.returncode
        self.process = None
        return self.returncode

    def __enter__(self) -> "DemoService":
        return self.start()

    def __exit__(self, *exc_info) -> None:
        self.stop()

    # --- what the service saw --------------------------------------------------------------
    def requests(self) -> list[dict]:
        """Every request logged so far, oldest first."""
        if not self.log_file.exists():
            return []
        text = self.log_file.read_text(encoding="utf-8", errors="replace")
        # A line still being written has no line break yet; it is read next time.
        return [json.loads(line) for line in text.split("\n")[:-1] if line]

    def wait_for_request(self, predicate: Callable[[dict], bool], timeout: float = 10.0,
                         since: int = 0) -> dict:
        """The first request (from index `since` on) the predicate accepts; waits for it."""
        return self._wait(lambda: [r for r in self.requests()[since:] if predicate(r)],
                          timeout, "request")

    def reports(self, event: Optional[str] = None, since: int = 0) -> list[Report]:
        """Reports the pages sent to /report, optionally only those of one event."""
        found = [parse_report(r) for r in self.requests()[since:] if r["path"] == "/report"]
        return [r for r in found if event is None or r.event == event]

    def wait_for_report(self, event: str, predicate: Callable[[Report], bool] = lambda r: True,
                        timeout: float = 10.0, since: int = 0) -> Report:
        return self._wait(lambda: [r for r in self.reports(event, since) if predicate(r)],
                          timeout, f"report {event!r}")

    def mark(self) -> int:
        """A position in the log, for the `since` argument of the look-ups above."""
        return len(self.requests())

    def _wait(self, find: Callable[[], list], timeout: float, what: str):
        deadline = time.monotonic() + timeout
        while True:
            found = find()
            if found:
                return found[0]
            if time.monotonic() > deadline:
                seen = [(r["origin"], r["method"], r["path"], r["query"])
                        for r in self.requests()[-20:]]
                raise TimeoutError(f"no matching {what} within {timeout} s; last requests: {seen}")
            time.sleep(0.05)
