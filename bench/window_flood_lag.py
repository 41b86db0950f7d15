#!/usr/bin/python3
"""How late the followed track's title reaches its reader while other players flood the bus.

Usage: window_flood_lag.py QUILLO window|line [SECONDS] [FLOODERS]

A scripted player plays timed lyrics (a line every quarter of a second) and changes tracks once
a second; FLOODERS other scripted players, paused, send PropertiesChanged as fast as the bus takes
them for SECONDS. `quillo window`'s X title (_NET_WM_NAME, read with xprop every 10 ms, as a pager
reads it) or `quillo follow --line --json`'s rows are watched for each new title. Prints the mean
and the largest lateness and how many tracks behind the last change found it. Run it with a
session bus and a display of its own (window-flood-lag.sh does).
"""

import json
import os
import re
import subprocess
import sys
import threading
import time

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PLAYER = os.path.join(SOURCE, "host/tests/player/data/scripted_player.py")
LYRICS = "[ti:x]\n[ar:y]\n[al:z]\n[by:w]\n" + "".join(
    "[%02d:%02d.%02d]line %d of the song\n" % (n // 240, n // 4 % 60, n % 4 * 25, n) for n in range(2400))


def metadata(title, lyrics=True):
    entries = {"mpris:trackid": ["o", "/track/%d" % (abs(hash(title)) % 100000)], "xesam:title": ["s", title],
               "xesam:artist": ["as", ["Nobody"]], "mpris:length": ["x", 600000000]}
    if lyrics:
        entries["xesam:asText"] = ["s", LYRICS]
    return ["a{sv}", entries]


def state(status, title, lyrics=True):
    return {"PlaybackStatus": ["s", status], "Rate": ["d", 1.0], "Position": ["x", 0],
            "Metadata": metadata(title, lyrics)}


class Player:
    def __init__(self, name, properties):
        self.process = subprocess.Popen(["/usr/bin/python3", PLAYER, name, json.dumps(properties)],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        assert self.process.stdout.readline().strip() == "ready"

    def send(self, command):
        self.process.stdin.write(json.dumps(command) + "\n")
        self.process.stdin.flush()
        assert self.process.stdout.readline().strip() == "ok"


def window_title_watch(seen, stop):
    wid = None
    while not wid and not stop.is_set():
        tree = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True).stdout
        found = re.search(r"(0x[0-9a-f]+) \".* - Quillo\"", tree)
        wid = found.group(1) if found else None
        time.sleep(0.1)
    while not stop.is_set():
        said = subprocess.run(["xprop", "-id", wid, "_NET_WM_NAME"], capture_output=True, text=True).stdout
        title = re.search(r'= "(.*) - Quillo"', said)
        if title and title.group(1) not in seen:
            seen[title.group(1)] = time.monotonic()
        time.sleep(0.01)


def line_title_watch(program, seen, stop):
    for row in program.stdout:
        title = json.loads(row).get("title")
        if title and title not in seen:
            seen[title] = time.monotonic()
        if stop.is_set():
            break


def main():
    quillo, mode = sys.argv[1], sys.argv[2]
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 12
    flooders = int(sys.argv[4]) if len(sys.argv) > 4 else 3
    followed = Player("followed", state("Playing", "track 0"))
    floods = [Player("flood%d" % n, state("Paused", "flood", lyrics=False)) for n in range(flooders)]
    command = [quillo, "window", "--new-window"] if mode == "window" else [
        quillo, "follow", "--line", "--json", "--source", "player"]
    program = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    seen, stop = {}, threading.Event()
    watch = threading.Thread(target=(lambda: window_title_watch(seen, stop)) if mode == "window"
                             else (lambda: line_title_watch(program, seen, stop)), daemon=True)
    watch.start()
    while "track 0" not in seen:
        time.sleep(0.05)
    for flood in floods:
        flood.send({"flood": seconds})
    changed = {}
    changes = int(seconds) - 2
    for n in range(1, changes + 1):
        time.sleep(1)
        followed.send({"set": {"Metadata": metadata("track %d" % n)}, "emit": True})
        changed["track %d" % n] = time.monotonic()
    time.sleep(0.05)
    shown = [int(title.split()[1]) for title in list(seen) if title.startswith("track ")]
    behind = changes - max(shown)
    deadline = time.monotonic() + 60
    while "track %d" % changes not in seen and time.monotonic() < deadline:
        time.sleep(0.05)
    stop.set()
    lateness = [seen[title] - at for title, at in changed.items() if title in seen]
    print("%s: %d changes, %d seen; late %.3f s on average, %.3f s at most; %d tracks behind at the last change"
          % (mode, changes, len(lateness), sum(lateness) / max(len(lateness), 1), max(lateness, default=0), behind))
    for process in [program, followed.process] + [flood.process for flood in floods]:
        process.terminate()


if __name__ == "__main__":
    main()
