"""A bare WebKitGTK web view, without the desktop shell, for checking the demo pages.

    plain_webview.py URL --user-agent UA --cert PEM [--eval JS]... [--seconds N] [--title T]

Trusts the certificate for localhost only, loads URL, evaluates each --eval script in the
document once it has loaded, and quits after N seconds or on SIGTERM. Needs a display.
"""

import argparse
import signal

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
from gi.repository import Gio, GLib, Gtk, WebKit2  # noqa: E402


def main() -> None:
    parser = argparse.ArgumentParser()
    parser.add_argument("url")
    parser.add_argument("--user-agent", required=True)
    parser.add_argument("--cert", required=True)
    parser.add_argument("--eval", action="append", default=[])
    parser.add_argument("--seconds", type=float, default=30)
    parser.add_argument("--title", default="plain web view")
    args = parser.parse_args()

    context = WebKit2.WebContext.new_ephemeral()
    context.allow_tls_certificate_for_host(Gio.TlsCertificate.new_from_file(args.cert),
                                           "localhost")
    view = WebKit2.WebView.new_with_context(context)
    view.get_settings().set_user_agent(args.user_agent)

    pending = list(args.eval)

    def on_load_changed(_view, event):
        if event == WebKit2.LoadEvent.FINISHED:
            while pending:
                view.run_javascript(pending.pop(0), None, None, None)

    view.connect("load-changed", on_load_changed)
    window = Gtk.Window(title=args.title)
    window.set_default_size(1200, 800)
    window.add(view)
    window.connect("destroy", Gtk.main_quit)
    window.show_all()
    view.load_uri(args.url)

    GLib.timeout_add(int(args.seconds * 1000), Gtk.main_quit)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, Gtk.main_quit)
    Gtk.main()


if __name__ == "__main__":
    main()
