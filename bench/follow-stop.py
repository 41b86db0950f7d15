#!/usr/bin/python3
"""How soon `quillo follow` ends on q, Ctrl-C (SIGINT) and SIGTERM while its search of the
lyrics site is under way: once while the site never answers the search (a loopback listener
that takes the connection and says nothing), once while it has answered with one row and never
answers that row's download (the plug-in's blocking download on the main thread). The view runs
on a pseudo-terminal of its own, following a scripted player on a private session bus. Prints,
per phase and way of ending it, the median and the worst of the runs, from the key or signal to
the program's end.

Usage: bench/follow-stop.py [BUILD_DIR] [RUNS]   (defaults: build, 10)
"""

import http.server
import json
import os
import pty
import select
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build")
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 10
PLAYER = os.path.join(ROOT, "host", "tests", "player", "data", "scripted_player.py")


def read_until(fd, text, limit=10.0):
    seen = b""
    deadline = time.monotonic() + limit
    while text.encode() not in seen:
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            raise RuntimeError("no " + text)
        seen += os.read(fd, 65536)


# One result row as the lyrics site writes it, for the scripted player's track.
ROW = ('<table><tr class="album_bg4" ><td><input></td><td>1</td><td></td><td><a href=x>Evening</a></td>'
       '<td>Album</td><td><span>Test</span></td><td></td><td>someone</td>'
       '<td><a href=/asp/lrc.asp?id=7 target=_blank>LRC</a></td></tr></table>')


class HeldDownloads(http.server.BaseHTTPRequestHandler):
    """Answers the search with the row and holds its download open, unanswered."""

    def do_POST(self):
        self.rfile.read(int(self.headers.get("Content-Length", 0)))
        body = ROW.encode()
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=GB18030")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        self.server.held.set()
        while self.rfile.read(1):  # until the client closes
            pass

    def log_message(self, *args):
        pass


def one_stop(env, site, how, waiting_for):
    leader, follower = pty.openpty()
    program = subprocess.Popen(
        [os.path.join(BUILD, "bin", "quillo"), "--no-greetings", "--set", "MercuryURLBase=" + site, "follow",
         "--source", "site"], stdin=follower, stdout=follower, stderr=subprocess.DEVNULL, env=env,
        start_new_session=True)
    os.close(follower)
    read_until(leader, waiting_for)
    time.sleep(0.2)  # the request on its way to the site, which holds it
    start = time.monotonic()
    if how == "q":
        os.write(leader, b"q")
    else:
        program.send_signal(how)
    while program.poll() is None:  # read on, so that the view is never blocked writing
        if select.select([leader], [], [], 0.001)[0]:
            try:
                os.read(leader, 65536)
            except OSError:
                break
    program.wait()
    took = time.monotonic() - start
    os.close(leader)
    return took


def main():
    work = tempfile.mkdtemp()
    env = dict(os.environ, QUILLO_DEFAULTS=os.path.join(work, "defaults.json"), XDG_CACHE_HOME=os.path.join(work, "cache"),
               TERM="xterm-256color")
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"], stdout=subprocess.PIPE, text=True)
    env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
    metadata = ["a{sv}", {"xesam:title": ["s", "Evening"], "xesam:artist": ["as", ["Test"]],
                          "mpris:trackid": ["o", "/track/1"], "mpris:length": ["x", 200000000]}]
    properties = {"PlaybackStatus": ["s", "Playing"], "Position": ["x", 0], "Rate": ["d", 1.0], "Metadata": metadata}
    player = subprocess.Popen(["/usr/bin/python3", PLAYER, "scripted", json.dumps(properties)], stdin=subprocess.PIPE,
                              stdout=subprocess.PIPE, text=True, env=env)
    player.stdout.readline()  # ready
    silent = socket.socket()
    silent.bind(("127.0.0.1", 0))
    silent.listen(256)
    downloads = http.server.ThreadingHTTPServer(("127.0.0.1", 0), HeldDownloads)
    downloads.daemon_threads = True
    downloads.held = threading.Event()
    threading.Thread(target=downloads.serve_forever, daemon=True).start()
    phases = (("search", "http://127.0.0.1:%d" % silent.getsockname()[1], "searching Mercury for"),
              ("download", "http://127.0.0.1:%d" % downloads.server_address[1], "downloading candidate 1"))
    try:
        for phase, site, waiting_for in phases:
            for name, how in (("q", "q"), ("Ctrl-C", signal.SIGINT), ("SIGTERM", signal.SIGTERM)):
                times = [one_stop(env, site, how, waiting_for) for _ in range(RUNS)]
                print("%-9s %-8s median %6.1f ms  worst %6.1f ms  (%d runs)" %
                      (phase, name, statistics.median(times) * 1000, max(times) * 1000, RUNS))
    finally:
        player.kill()
        bus.kill()
        silent.close()
        downloads.shutdown()


main()
