"""A small window that offers a file for drag and drop, as a file manager does.

    drag_source.py FILE --x X --y Y

Shows a 200x80 window at (X, Y) whose whole area drags FILE as text/uri-list. A test
presses the mouse on it with xdotool and releases it over the target window.
"""

import argparse
import signal
from pathlib import Path

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402


def main() -> None:
    parser = argparse.ArgumentParser()
    parser.add_argument("file")
    parser.add_argument("--x", type=int, required=True)
    parser.add_argument("--y", type=int, required=True)
    args = parser.parse_args()
    uri = Path(args.file).resolve().as_uri()

    window = Gtk.Window(title="drag source")
    window.set_default_size(200, 80)
    window.move(args.x, args.y)
    box = Gtk.EventBox()
    box.add(Gtk.Label(label=Path(args.file).name))
    window.add(box)

    box.drag_source_set(Gdk.ModifierType.BUTTON1_MASK,
                        [Gtk.TargetEntry.new("text/uri-list", 0, 0)], Gdk.DragAction.COPY)
    box.connect("drag-data-get",
                lambda _w, _ctx, data, _info, _time: data.set_uris([uri]))
    window.connect("destroy", Gtk.main_quit)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, Gtk.main_quit)
    window.show_all()
    Gtk.main()


if __name__ == "__main__":
    main()
