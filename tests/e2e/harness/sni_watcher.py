"""A StatusNotifierWatcher, optionally with a host, on the session bus: what a desktop's
panel provides, reduced to the protocol. Runs as its own process:

    python3 sni_watcher.py LOG [--host]

It owns org.kde.StatusNotifierWatcher, accepts item registrations and writes one JSON line
per event to LOG ("ready", "item-registered", "item-unregistered", "host-registered",
"host-unregistered"). SIGUSR1 registers a host, SIGUSR2 unregisters it. The host is this
process itself: it owns an org.kde.StatusNotifierHost-PID name, as a panel does.
"""

from __future__ import annotations

import json
import os
import signal
import sys

from gi.repository import Gio, GLib

WATCHER_XML = """
<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
    <signal name="StatusNotifierHostUnregistered"/>
  </interface>
</node>
"""
WATCHER = "org.kde.StatusNotifierWatcher"
PATH = "/StatusNotifierWatcher"


class Watcher:
    def __init__(self, log_path: str, with_host: bool):
        self.log = open(log_path, "a", buffering=1, encoding="utf-8")
        self.items: dict[str, str] = {}  # service -> bus name that owns it
        self.watches: dict[str, int] = {}
        self.host_name_id = 0
        self.with_host = with_host
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION)
        info = Gio.DBusNodeInfo.new_for_xml(WATCHER_XML).interfaces[0]
        self.bus.register_object(PATH, info, self.on_call, self.on_property, None)
        Gio.bus_own_name_on_connection(self.bus, WATCHER, Gio.BusNameOwnerFlags.NONE,
                                       self.on_name_acquired, self.on_name_lost)

    def write(self, event: str, **data) -> None:
        self.log.write(json.dumps({"event": event, **data}) + "\n")

    def emit(self, signal_name: str, parameters=None) -> None:
        self.bus.emit_signal(None, PATH, WATCHER, signal_name, parameters)

    def on_name_acquired(self, _bus, _name):
        if self.with_host:
            self.register_host()
        self.write("ready")

    def on_name_lost(self, _bus, _name):
        self.write("name-lost")
        loop.quit()

    def register_host(self):
        if self.host_name_id:
            return
        self.host_name_id = Gio.bus_own_name_on_connection(
            self.bus, f"org.kde.StatusNotifierHost-{os.getpid()}", Gio.BusNameOwnerFlags.NONE,
            None, None)
        self.emit("StatusNotifierHostRegistered")
        self.write("host-registered")

    def unregister_host(self):
        if not self.host_name_id:
            return
        Gio.bus_unown_name(self.host_name_id)
        self.host_name_id = 0
        self.emit("StatusNotifierHostUnregistered")
        self.write("host-unregistered")

    def on_call(self, _bus, sender, _path, _interface, method, parameters, invocation):
        (service,) = parameters.unpack()
        if method == "RegisterStatusNotifierItem":
            # A service is a bus name, or an object path on the caller's connection.
            name = sender if service.startswith("/") else service
            key = f"{name}{service if service.startswith('/') else ''}"
            self.items[key] = name
            if name not in self.watches:
                self.watches[name] = Gio.bus_watch_name_on_connection(
                    self.bus, name, Gio.BusNameWatcherFlags.NONE, None, self.on_item_vanished)
            invocation.return_value(None)
            self.emit("StatusNotifierItemRegistered", GLib.Variant("(s)", (key,)))
            self.write("item-registered", service=service, sender=sender)
        elif method == "RegisterStatusNotifierHost":
            invocation.return_value(None)
        else:
            invocation.return_dbus_error("org.freedesktop.DBus.Error.UnknownMethod", method)

    def on_item_vanished(self, _bus, name):
        for key in [k for k, owner in self.items.items() if owner == name]:
            del self.items[key]
            self.emit("StatusNotifierItemUnregistered", GLib.Variant("(s)", (key,)))
            self.write("item-unregistered", service=key)
        Gio.bus_unwatch_name(self.watches.pop(name))

    def on_property(self, _bus, _sender, _path, _interface, name):
        if name == "RegisteredStatusNotifierItems":
            return GLib.Variant("as", sorted(self.items))
        if name == "IsStatusNotifierHostRegistered":
            return GLib.Variant("b", bool(self.host_name_id))
        if name == "ProtocolVersion":
            return GLib.Variant("i", 0)
        return None


if __name__ == "__main__":
    loop = GLib.MainLoop()
    watcher = Watcher(sys.argv[1], "--host" in sys.argv[2:])
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR1,
                         lambda: watcher.register_host() or True)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR2,
                         lambda: watcher.unregister_host() or True)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, lambda: loop.quit() or False)
    loop.run()
