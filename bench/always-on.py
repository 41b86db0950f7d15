#!/usr/bin/env python3
"""What the lyrics views cost while they run beside a real player all day.

Starts a private session bus, a virtual display and mpv (with mpv-mpris) playing a 300 s track
whose .lrc lies beside it, then runs `quillo follow` (on a pseudo-terminal), `quillo follow
--line`, `quillo window` (GSK_RENDERER=cairo) and `playerctl --follow` side by side, and reads
from /proc/PID/task/*/schedstat of every thread how much CPU each used and how often it was
woken, over SECONDS while playing and again while paused. Lyrics: 60 and 1,000 lines, in one
script (Latin) and mixed, line-timed and word-timed. Last, the memory of `follow --line` after
it starts and after 150 track changes.

Usage: bench/always-on.py [--build DIR] [--seconds N] [--only KIND,...]
"""

import argparse
import json
import os
import pty
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

TRACK_SECONDS = 300
LATIN = ["love", "night", "river", "light", "dream", "walk", "alone", "through", "the", "city",
         "of", "stars", "and", "every", "heart", "sings", "tonight", "forever", "home"]
CHINESE = ["月亮", "代表", "我的", "心", "有多深", "轻轻的", "那一天", "我们", "走过", "城市",
           "灯火", "远方", "回忆", "永远", "天空"]


def clock(seconds):
    return "%02d:%05.2f" % (seconds // 60, seconds % 60)


def lyric_line(index, script, word_timed, start, step):
    words = [LATIN[(index * 7 + k) % len(LATIN)] for k in range(5)]
    if script == "mixed" and index % 2:
        words = [CHINESE[(index * 5 + k) % len(CHINESE)] for k in range(4)]
    if not word_timed:
        return " ".join(words)
    each = step * 0.8 / len(words)
    return " ".join("<%s>%s" % (clock(start + k * each), w) for k, w in enumerate(words)) + \
        "<%s>" % clock(start + len(words) * each)


def write_lrc(path, lines, script, word_timed):
    step = (TRACK_SECONDS - 6) / lines
    with open(path, "w", encoding="utf-8") as out:
        out.write("[ti:Always On]\n[ar:Bench]\n[al:Bench]\n")
        for index in range(lines):
            start = 1 + index * step
            out.write("[%s]%s\n" % (clock(start), lyric_line(index, script, word_timed, start, step)))


class Program:
    """A running program whose threads' CPU time and run counts are read from /proc."""

    def __init__(self, name, pid):
        self.name, self.pid = name, pid

    def threads(self):
        counts = {}
        try:
            tasks = os.listdir("/proc/%d/task" % self.pid)
        except FileNotFoundError:
            return counts
        for task in tasks:
            try:
                with open("/proc/%d/task/%s/schedstat" % (self.pid, task)) as stat:
                    fields = stat.read().split()
                counts[task] = (int(fields[0]), int(fields[2]))
            except (FileNotFoundError, ProcessLookupError):
                pass
        return counts

    def rss_kib(self):
        with open("/proc/%d/status" % self.pid) as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        return 0

    def shared_objects(self):
        """The shared libraries mapped into the process, each once."""
        with open("/proc/%d/maps" % self.pid) as maps:
            return {os.path.basename(line.split()[-1]) for line in maps if ".so" in line.split()[-1]}


def drain(fd):
    def read():
        try:
            while os.read(fd, 65536):
                pass
        except OSError:
            pass
    threading.Thread(target=read, daemon=True).start()


class Session:
    def __init__(self, build, work):
        self.build, self.work, self.children = build, work, []
        self.env = dict(os.environ, QUILLO_DEFAULTS=os.path.join(work, "defaults.json"),
                        XDG_CACHE_HOME=os.path.join(work, "cache"), XDG_STATE_HOME=os.path.join(work, "state"))
        with open(self.env["QUILLO_DEFAULTS"], "w") as defaults:
            json.dump({"AppleLanguages": ["en"], "lyricsFont": "DejaVu Sans 24",
                       "lyricsIdeoFont": "WenQuanYi Micro Hei 24"}, defaults)
        bus = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"],
                             capture_output=True, text=True, check=True).stdout.split()
        self.env["DBUS_SESSION_BUS_ADDRESS"], self.bus_pid = bus[0], int(bus[1])
        display = ":%d" % (90 + os.getpid() % 100)
        self.start(["Xvfb", display, "-screen", "0", "1280x800x24", "-nolisten", "tcp"])
        self.env["DISPLAY"] = display
        time.sleep(1)

    def start(self, command, terminal=False, env=None):
        if terminal:
            master, slave = pty.openpty()
            os.set_blocking(master, True)
            child = subprocess.Popen(command, stdin=slave, stdout=slave, stderr=slave, env=env or self.env,
                                     start_new_session=True)
            os.close(slave)
            drain(master)
        else:
            child = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL, env=env or self.env)
        self.children.append(child)
        return child

    def stop(self, child):
        if child.poll() is None:
            child.terminate()
            try:
                child.wait(5)
            except subprocess.TimeoutExpired:
                child.kill()
                child.wait()
        self.children.remove(child)

    def close(self):
        for child in list(self.children):
            self.stop(child)
        os.kill(self.bus_pid, signal.SIGTERM)

    def quillo(self, *arguments):
        return [os.path.join(self.build, "bin", "quillo"), "--no-greetings", *arguments]

    def mpv(self, *files):
        return self.start(["mpv", "--no-config", "--script=/usr/lib/mpv-mpris/mpris.so", "--no-video", "--ao=null",
                           "--no-terminal", "--idle=yes", *files])

    def playerctl(self, *arguments):
        subprocess.run(["playerctl", "-p", "mpv", *arguments], env=self.env, capture_output=True)


def tone(path, seconds):
    subprocess.run(["ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                    "sine=frequency=440:duration=%d" % seconds, "-metadata", "title=Always On",
                    "-metadata", "artist=Bench", path], check=True)


def measure(programs, seconds, every=0.25):
    """CPU seconds a minute and runs a second of each program over `seconds`. Threads come and
    go (GLib's pool), so each thread's growth is added up at every sample; one that started
    meanwhile counts from zero."""
    last = {p.name: p.threads() for p in programs}
    total = {p.name: [0, 0] for p in programs}
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        time.sleep(every)
        for p in programs:
            now = p.threads()
            for task, (cpu, runs) in now.items():
                was = last[p.name].get(task, (0, 0))
                total[p.name][0] += cpu - was[0]
                total[p.name][1] += runs - was[1]
            last[p.name] = now
    return {name: (cpu / 1e9 * 60 / seconds, runs / seconds) for name, (cpu, runs) in total.items()}


def run_kind(session, kind, seconds):
    lines, script, word_timed = kind
    track = os.path.join(session.work, "always-on.ogg")
    write_lrc(os.path.splitext(track)[0] + ".lrc", lines, script, word_timed)
    mpv = session.mpv(track)
    time.sleep(1.5)
    follow = session.start(session.quillo("follow", "--no-find"), terminal=True)
    line = session.start(session.quillo("follow", "--line", "--no-find"))
    window_env = dict(session.env, GSK_RENDERER="cairo")
    window = session.start(session.quillo("window"), env=window_env)
    follower = session.start(["playerctl", "--follow", "metadata"])
    time.sleep(3)
    programs = [Program("mpv", mpv.pid), Program("follow", follow.pid), Program("follow --line", line.pid),
                Program("window", window.pid), Program("playerctl --follow", follower.pid)]
    playing = measure(programs, seconds)
    session.playerctl("pause")
    time.sleep(1)
    paused = measure(programs, seconds)
    for child in (follower, window, line, follow, mpv):
        session.stop(child)
    return playing, paused


def memory_over_track_changes(session, changes):
    tracks = []
    for index in range(changes + 1):
        path = os.path.join(session.work, "change-%03d.ogg" % index)
        if not tracks:
            tone(path, 2)
        else:
            shutil.copyfile(tracks[0], path)
        write_lrc(os.path.splitext(path)[0] + ".lrc", 20, "mixed", False)
        tracks.append(path)
    mpv = session.mpv("--pause", *tracks)
    time.sleep(1.5)
    line = session.start(session.quillo("follow", "--line", "--no-find"))
    follower = session.start(["playerctl", "--follow", "metadata"])
    time.sleep(2)
    program = Program("follow --line", line.pid)
    start = program.rss_kib()
    libraries = len(program.shared_objects())
    reference = Program("playerctl --follow", follower.pid).rss_kib()
    for _ in range(changes):
        session.playerctl("next")
        time.sleep(0.1)
    time.sleep(1)
    end = program.rss_kib()
    for child in (follower, line, mpv):
        session.stop(child)
    return start, end, reference, libraries


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build")
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--only", default="", help="kinds such as 60-latin-line,1000-mixed-word")
    options = parser.parse_args()
    kinds = [(n, s, w) for n in (60, 1000) for s in ("latin", "mixed") for w in (False, True)]
    if options.only:
        wanted = set(options.only.split(","))
        kinds = [k for k in kinds if "%d-%s-%s" % (k[0], k[1], "word" if k[2] else "line") in wanted]
    work = tempfile.mkdtemp(prefix="always-on-")
    session = Session(options.build, work)
    try:
        tone(os.path.join(work, "always-on.ogg"), TRACK_SECONDS)
        print("CPU seconds a minute / wake-ups a second, over %g s each" % options.seconds)
        for kind in kinds:
            playing, paused = run_kind(session, kind, options.seconds)
            label = "%d lines, %s, %s-timed" % (kind[0], kind[1], "word" if kind[2] else "line")
            print("\n" + label)
            for name in playing:
                print("  %-20s playing %6.2f CPU-s/min %7.2f wake-ups/s   paused %6.2f CPU-s/min %7.2f wake-ups/s"
                      % (name, *playing[name], *paused[name]))
            sys.stdout.flush()
        start, end, reference, libraries = memory_over_track_changes(session, 150)
        print("\nfollow --line RSS: %.1f MiB after start (%d shared libraries mapped), %.1f MiB after 150 track changes;"
              " playerctl --follow %.1f MiB" % (start / 1024, libraries, end / 1024, reference / 1024))
    finally:
        session.close()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
