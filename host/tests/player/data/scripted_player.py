#!/usr/bin/env python3
"""A scripted MPRIS player for tests.

Usage: scripted_player.py NAME [PROPERTIES]

Owns org.mpris.MediaPlayer2.NAME on the session bus, with the PROPERTIES (a JSON object of
values, as "set" takes them) from the start, and answers Get and GetAll for
org.mpris.MediaPlayer2.Player with whatever it was told, types and all, so that a test can send
what a well-behaved player never would. Prints "ready" once it owns the name, then reads one
JSON command a line from standard input and prints "ok" after each:

  {"set": {"PlaybackStatus": ["s", "Playing"], ...}, "emit": true}
      stores the properties; with "emit", sends PropertiesChanged with them
  {"invalidate": ["Metadata"]}   sends PropertiesChanged naming them as invalidated only
  {"seeked": 1500000}            moves Position there (microseconds) and sends Seeked
  {"openUri": "accept" | "refuse" | "play" | "fail"}  how to answer OpenUri from now on, "play"
      and "fail" as mpv does: the address first told alone (its file name for a title) with the
      status unchanged, then 0.3 s later "play" tells its tags and length, "fail" tells Stopped
      and no track
  {"failGetAll": 2}              answers the next 2 GetAll calls with an error
  {"alsoName": "NAME2"}          owns org.mpris.MediaPlayer2.NAME2 too, on the same connection
  {"release": true}              gives the name up (the player leaves the bus)
  {"flood": 3}                   for 3 seconds sends PropertiesChanged with all its properties
      as fast as the bus takes them (tens of thousands a second), answering commands meanwhile
      (a "set" changes what the flood says from then on)
  {"quit": true}                 ends it

A value is [SIGNATURE, PAYLOAD]: "s", "o", "x", "t", "i", "u", "d", "b" with a plain payload;
"as" with a list of strings; "ay" with a list of byte values; "a{sv}" with an object whose
values are values again; "s*" with [TEXT, COUNT] for TEXT repeated COUNT times.
It ends when standard input ends.
"""

import json
import sys
import time

import dbus
import dbus.lowlevel
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

PLAYER = "org.mpris.MediaPlayer2.Player"
PATH = "/org/mpris/MediaPlayer2"

SIMPLE = {
    "s": dbus.String,
    "o": dbus.ObjectPath,
    "x": dbus.Int64,
    "t": dbus.UInt64,
    "i": dbus.Int32,
    "u": dbus.UInt32,
    "d": dbus.Double,
    "b": dbus.Boolean,
}


def value(typed):
    signature, payload = typed
    if signature in SIMPLE:
        return SIMPLE[signature](payload)
    if signature == "as":
        return dbus.Array([dbus.String(each) for each in payload], signature="s")
    if signature == "ay":
        return dbus.ByteArray(bytes(payload))
    if signature == "a{sv}":
        return dbus.Dictionary({key: value(each) for key, each in payload.items()}, signature="sv")
    if signature == "s*":
        text, count = payload
        return dbus.String(text * count)
    raise ValueError("unknown signature " + signature)


class ScriptedPlayer(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, PATH)
        self.properties = {}
        self.open_uri = "accept"
        self.failing_get_all = 0

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        if interface != PLAYER or name not in self.properties:
            raise dbus.exceptions.DBusException("no such property", name="org.freedesktop.DBus.Error.UnknownProperty")
        return self.properties[name]

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        if self.failing_get_all > 0:
            self.failing_get_all -= 1
            raise dbus.exceptions.DBusException("not now", name="org.freedesktop.DBus.Error.Failed")
        if interface != PLAYER:
            return dbus.Dictionary({}, signature="sv")
        return dbus.Dictionary(self.properties, signature="sv")

    @dbus.service.signal(dbus.PROPERTIES_IFACE, signature="sa{sv}as")
    def PropertiesChanged(self, interface, changed, invalidated):
        pass

    @dbus.service.signal(PLAYER, signature="x")
    def Seeked(self, position):
        pass

    @dbus.service.method(PLAYER, in_signature="s", out_signature="")
    def OpenUri(self, uri):
        if self.open_uri == "refuse":
            raise dbus.exceptions.DBusException("cannot open " + uri, name="org.mpris.MediaPlayer2.Error.Refused")
        if self.open_uri in ("play", "fail"):
            self.tell({"Metadata": metadata(uri, {"xesam:title": dbus.String(uri.rsplit("/", 1)[-1])})})
            GLib.timeout_add(300, self.opened if self.open_uri == "play" else self.failed, uri)

    def opened(self, uri):
        tags = {"xesam:title": dbus.String("Opened"), "mpris:length": dbus.Int64(60000000)}
        self.tell({"Metadata": metadata(uri, tags), "PlaybackStatus": dbus.String("Playing")})

    def failed(self, uri):
        self.tell({"PlaybackStatus": dbus.String("Stopped")})
        self.tell({"Metadata": dbus.Dictionary({"mpris:trackid": dbus.ObjectPath("/noplaylist")}, signature="sv")})

    def tell(self, changed):
        self.properties.update(changed)
        self.PropertiesChanged(PLAYER, dbus.Dictionary(changed, signature="sv"), dbus.Array([], signature="s"))


def metadata(uri, tags):
    return dbus.Dictionary({"xesam:url": dbus.String(uri), **tags}, signature="sv")


def flood(player, seconds):
    # Built by hand: dbus-python's signal decorator is several times slower.
    until = time.monotonic() + seconds

    def burst():
        changed = dbus.Dictionary(player.properties, signature="sv")
        for _ in range(200):
            signal = dbus.lowlevel.SignalMessage(PATH, dbus.PROPERTIES_IFACE, "PropertiesChanged")
            signal.append(PLAYER, changed, dbus.Array([], signature="s"), signature="sa{sv}as")
            player.connection.send_message(signal)
        player.connection.flush()
        return time.monotonic() < until

    GLib.idle_add(burst)


def run(command, player, name, loop):
    if "set" in command:
        changed = {key: value(typed) for key, typed in command["set"].items()}
        player.properties.update(changed)
        if command.get("emit"):
            player.PropertiesChanged(PLAYER, dbus.Dictionary(changed, signature="sv"), dbus.Array([], signature="s"))
    if "invalidate" in command:
        player.PropertiesChanged(PLAYER, dbus.Dictionary({}, signature="sv"), dbus.Array(command["invalidate"], signature="s"))
    if "seeked" in command:
        player.properties["Position"] = dbus.Int64(command["seeked"])
        player.Seeked(dbus.Int64(command["seeked"]))
    if "openUri" in command:
        player.open_uri = command["openUri"]
    if "failGetAll" in command:
        player.failing_get_all = command["failGetAll"]
    if "alsoName" in command:
        name.append(dbus.service.BusName("org.mpris.MediaPlayer2." + command["alsoName"], player.connection, do_not_queue=True))
    if "flood" in command:
        flood(player, command["flood"])
    if command.get("release"):
        del name[:]
    if command.get("quit"):
        loop.quit()


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    player = ScriptedPlayer(bus)
    if len(sys.argv) > 2:
        player.properties.update({key: value(typed) for key, typed in json.loads(sys.argv[2]).items()})
    name = [dbus.service.BusName("org.mpris.MediaPlayer2." + sys.argv[1], bus, do_not_queue=True)]
    loop = GLib.MainLoop()

    def on_input(source, condition):
        line = sys.stdin.readline()
        if not line:
            loop.quit()
            return False
        run(json.loads(line), player, name, loop)
        # The signals are on their way before the test hears back.
        bus.flush()
        print("ok", flush=True)
        return True

    GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, on_input)
    print("ready", flush=True)
    loop.run()


if __name__ == "__main__":
    main()
