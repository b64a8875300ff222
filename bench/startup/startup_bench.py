#!/usr/bin/env python3
"""Start-up time and memory of the shell against a bare WebKitGTK window, in one run.

For each program and iteration: exec, then time until the login page's request reaches the
local service, time until the page's load event reports back, and the summed resident
memory (RSS and PSS) of the whole process tree (UI, web and network processes) at that
moment. Runs inside scripts/with-session.sh (needs a display).

  startup_bench.py --shell build/varnelo --bare build/bench/startup/bare-window \
                   --port 8443 --cert build/demo-cert [--runs 7]
"""
import argparse
import http.server
import os
import shutil
import signal
import ssl
import statistics
import subprocess
import tempfile
import threading
import time

PAGE = b"""<!doctype html><html><head><title>Sign in</title>
<style>body{font-family:sans-serif;margin:40px}</style></head>
<body><h1>Varnelo</h1><form><input name=user><input name=password type=password></form>
<script>addEventListener('load', () => fetch('/report?event=load'));</script></body></html>"""


class Events:
    def __init__(self):
        self.lock = threading.Condition()
        self.seen = {}

    def reset(self):
        with self.lock:
            self.seen = {}

    def record(self, name):
        with self.lock:
            self.seen.setdefault(name, time.monotonic())
            self.lock.notify_all()

    def wait(self, name, timeout):
        deadline = time.monotonic() + timeout
        with self.lock:
            while name not in self.seen:
                left = deadline - time.monotonic()
                if left <= 0:
                    raise TimeoutError(name)
                self.lock.wait(left)
            return self.seen[name]


def make_server(port, cert_dir, events):
    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            if self.path.startswith("/login"):
                events.record("request")
                body = PAGE
            elif self.path.startswith("/report"):
                events.record("load")
                body = b""
            else:
                body = b""
            self.send_response(200)
            self.send_header("Content-Type", "text/html")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(cert_dir, "cert.pem"), os.path.join(cert_dir, "key.pem"))
    server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def process_tree(root):
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                ppid = int(f.read().rsplit(")", 1)[1].split()[1])
        except (OSError, ValueError, IndexError):
            continue
        children.setdefault(ppid, []).append(int(entry))
    tree, todo = [], [root]
    while todo:
        pid = todo.pop()
        tree.append(pid)
        todo.extend(children.get(pid, []))
    return tree


def memory_kib(root):
    rss = pss = 0
    for pid in process_tree(root):
        try:
            with open(f"/proc/{pid}/smaps_rollup") as f:
                for line in f:
                    if line.startswith("Rss:"):
                        rss += int(line.split()[1])
                    elif line.startswith("Pss:"):
                        pss += int(line.split()[1])
        except OSError:
            pass
    return rss, pss


def run_once(command, events, settle):
    home = tempfile.mkdtemp(prefix="varnelo-bench-")
    env = dict(os.environ, XDG_DATA_HOME=f"{home}/data", XDG_CACHE_HOME=f"{home}/cache",
               XDG_CONFIG_HOME=f"{home}/config")
    events.reset()
    start = time.monotonic()
    proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, start_new_session=True)
    try:
        requested = events.wait("request", 30) - start
        loaded = events.wait("load", 30) - start
        time.sleep(settle)  # let the processes finish their first paint before measuring
        rss, pss = memory_kib(proc.pid)
    finally:
        os.killpg(proc.pid, signal.SIGTERM)
        try:
            proc.wait(10)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()
        shutil.rmtree(home, ignore_errors=True)
    return requested * 1000, loaded * 1000, rss / 1024, pss / 1024


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--shell", required=True)
    parser.add_argument("--bare", required=True)
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--cert", required=True, help="folder with cert.pem and key.pem")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--settle", type=float, default=0.5)
    args = parser.parse_args()

    url = f"https://localhost:{args.port}/login?desktop=1"
    programs = {
        "varnelo": [args.shell],
        "bare WebKitGTK window": [args.bare, url, "localhost", os.path.join(args.cert, "cert.pem")],
    }
    chromium = shutil.which("chromium")
    if chromium:
        programs["chromium --app"] = [
            chromium, f"--app={url}", "--user-agent=Varnelo-Desktop/1.0", "--no-sandbox",
            "--disable-gpu", "--no-first-run", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--ignore-certificate-errors",
            "--user-data-dir=/tmp/varnelo-bench-chromium"]

    events = Events()
    server = make_server(args.port, args.cert, events)
    results = {name: [] for name in programs}
    try:
        for _ in range(args.runs):  # interleaved, so drift hits every program alike
            for name, command in programs.items():
                results[name].append(run_once(command, events, args.settle))
    finally:
        server.shutdown()

    medians = {name: [statistics.median(column) for column in zip(*rows)]
               for name, rows in results.items()}
    base = medians["bare WebKitGTK window"]
    print(f"{args.runs} interleaved runs, medians; ratio = program / bare window\n")
    print("| program | exec to request (ms) | exec to load (ms) | RSS tree (MiB) | PSS tree (MiB) |")
    print("|---|---|---|---|---|")
    for name, values in medians.items():
        cells = [f"{v:.0f} ({v / b:.2f}x)" for v, b in zip(values, base)]
        print(f"| {name} | " + " | ".join(cells) + " |")


if __name__ == "__main__":
    main()
