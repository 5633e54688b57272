#!/usr/bin/env python3
"""The on-X measurements, driven from outside the program as a person drives it: keys and clicks
through XTest (xdotool, onx_x), the screen watched by onx_x (XDamage, XGetImage), the device
exchanges timed by onx_floor and by a proxy of our own. DISPLAY names the X server; the paths come
from scripts/measure-on-x.

    onx_run.py open|list|viewall|meters|memory|busyopen [--runs N]
"""
import argparse
import os
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import threading
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
APP = os.path.join(ROOT, "build/release/src/app/sonvela")
DEVSIM = os.path.join(ROOT, "build/release/tests/devsim/sonvela-devsim")
VIEW_ALL = os.path.join(ROOT, "build/release/bench/view_all_bench")
OUT = os.path.join(ROOT, "build/onx")
ONX_X = os.path.join(OUT, "onx_x")
FLOOR = os.path.join(OUT, "onx_floor")

# Where the windows are on a 1280x1024 screen at 96 dpi: the main window fills it, its menu bar is
# the top 18 rows, the Device List opens at its top left.
MENU_BAR_BOTTOM = 18
ROW1 = (110, 81)             # the first row of the Device List
ROW1_SELECTED = (205, 81, "185082")  # a pixel of its selection band once the list is shown and refreshed
LIST_ROWS = (20, 90, 180, 400)   # x y w h: rows 2.. of the list, where it stands during and after its refresh
EDITOR_MIN_AREA = 300_000    # a damage this large is the editor's window coming up
QUIET_MS = 300               # the editor is completely painted when its area stays quiet this long
HOLD_MS = 10                 # how long a click holds the button

PROCS = []
PAINTS = []  # per editor seen: when its window first came up whole, and how many damages from then on
EDITORS = []  # per editor seen: the rectangle (x, y, w, h) it first came up in
STARTS = []  # CLOCK_MONOTONIC ms of each double-click's second press


def log(*a):
    print(*a, flush=True)


def start(cmd, **kw):
    p = subprocess.Popen(cmd, **kw)
    PROCS.append(p)
    return p


def stop(p):
    if p.poll() is None:
        p.terminate()
        try:
            p.wait(3)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()
    if p in PROCS:
        PROCS.remove(p)


def stop_all():
    for p in list(PROCS):
        stop(p)


NET = "127.0.0"  # the first three octets of the simulators' addresses: see pick_net


def pick_net(count, first=2):
    """127.0.0 when 127.0.0.FIRST .. FIRST+COUNT-1 are free on port 1001, else the first 127.0.K
    that is: other work on this machine may run simulators of its own on loopback addresses."""
    global NET
    for k in [0] + list(range(81, 100)):
        ok = True
        for n in range(first, first + count):
            s = socket.socket()
            s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
            try:
                s.bind((f"127.0.{k}.{n}", 1001))
            except OSError:
                ok = False
            s.close()
            if not ok:
                break
        if ok:
            if k:
                log(f"  127.0.0.{first}..{first + count - 1} taken by other work: simulators on 127.0.{k}.x")
            NET = f"127.0.{k}"
            return
    raise RuntimeError("no free block of loopback addresses")


def start_sim(dev_type, address, *extra):
    """A simulator, once it says it listens."""
    p = start([DEVSIM, "--type", str(dev_type), "--tcp", f"{address}:1001", *extra], stdout=subprocess.PIPE,
              stderr=subprocess.DEVNULL, text=True, bufsize=1)
    if not p.stdout.readline().startswith("listening"):
        raise RuntimeError(f"no simulator on {address}")
    return p


def xdo(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True).stdout


def keys(*ks, pause=0.15):
    for k in ks:
        xdo("key", k)
        time.sleep(pause)


def typed(text):
    xdo("key", "ctrl+a")
    time.sleep(0.05)
    xdo("type", "--delay", "30", text)
    time.sleep(0.1)


def window_shown(name):
    return xdo("search", "--onlyvisible", "--name", name).strip() != ""


def wait_until(pred, timeout, step=0.05):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if pred():
            return True
        time.sleep(step)
    return False


def waitpix(x, y, rgb, timeout_ms):
    return subprocess.run([ONX_X, "waitpix", str(x), str(y), rgb, str(timeout_ms)]).returncode == 0


def busy_others():
    """Other work on the machine now: compilers, builds, tests not started by us."""
    out = subprocess.run(["ps", "-eo", "pid,comm"], capture_output=True, text=True).stdout
    ours = {str(p.pid) for p in PROCS}
    names = set()
    for line in out.splitlines()[1:]:
        pid, _, comm = line.strip().partition(" ")
        if pid in ours:
            continue
        if comm in ("cc1plus", "ninja", "cmake", "ctest", "ld", "c++", "g++", "cc1") or comm.endswith("_test") or \
                comm.endswith("_bench") and comm != "view_all_bench":
            names.add(comm)
    return names


def load():
    return open("/proc/loadavg").read().split()[0]


def start_program(scratch):
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    env = dict(os.environ, QT_QPA_PLATFORM="xcb")
    p = start([APP], cwd=scratch, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # The splash goes after 2 s; then the main window takes the keyboard.
    if not wait_until(lambda: window_shown("^Sonvela$"), 15):
        raise RuntimeError("the main window did not come")
    time.sleep(0.8)
    return p


def connect(first, last=None):
    """Connect > Connect, TCP/IP, one device at NET.FIRST or several from FIRST to LAST, OK."""
    xdo("mousemove", "640", "560")
    keys("alt+c", "Return")
    if not wait_until(lambda: window_shown("^Select Port$"), 5):
        raise RuntimeError("the connection dialog did not come")
    time.sleep(0.3)
    keys("Right")  # USB -> TCP/IP
    if last is None:
        keys("Tab", "Tab")
    else:
        keys("Tab", "Down", "Tab")
    for i, octet in enumerate((*NET.split("."), str(first))):
        if i:
            keys("Tab")
        typed(octet)
    if last is not None:
        keys("Tab")
        typed(str(last))
        # The fourth "From:" box takes no value above the fourth "To:" box (it fell back to 1, the
        # "To:" box's, when typed first), so it is typed again once "To:" holds the range's end.
        keys("shift+Tab")
        typed(str(first))
    keys("Return")


def open_watch():
    out = subprocess.run([ONX_X, "open", str(ROW1[0]), str(ROW1[1]), "6000", "1000", str(HOLD_MS)],
                         capture_output=True, text=True).stdout
    events = []
    for line in out.splitlines():
        f = line.split()
        if f[0] == "start":
            STARTS.append(float(f[2]))
        if f[0] == "damage":
            events.append((float(f[1]), int(f[2]), int(f[3]), int(f[4]), int(f[5])))
    return events


def painted_at(events):
    """The last damage of the editor's coming up before its area stays quiet for QUIET_MS: damage in
    the main window's menu bar (greyed once a second by its timer) is not the editor's."""
    kept = sorted(e for e in events if e[2] + e[4] > MENU_BAR_BOTTOM)
    big = [i for i, e in enumerate(kept) if e[3] * e[4] >= EDITOR_MIN_AREA]
    if not big:
        return None
    i = big[0]
    while i + 1 < len(kept) and kept[i + 1][0] - kept[i][0] < QUIET_MS:
        i += 1
    PAINTS.append((kept[big[0]][0], len(kept) - big[0]))
    EDITORS.append(kept[big[0]][1:])
    return kept[i][0]


# The close box of an editor's window: this far from its right edge and its top.
CLOSE_BOX = (15, 7)


def close_editor():
    """The editor's close box, as a person closes it, and Yes to the closing question. The main
    window first gets the input focus as a window manager gives it to the window clicked (there is
    none on this X server)."""
    main = xdo("search", "--onlyvisible", "--name", "^Sonvela$").split()
    if main:
        xdo("windowfocus", "--sync", main[0])
    if not EDITORS:
        raise RuntimeError("no editor seen to close")
    x, y, w, _ = EDITORS[-1]
    xdo("mousemove", str(x + w - CLOSE_BOX[0]), str(y + CLOSE_BOX[1]))
    time.sleep(0.05)
    xdo("click", "1")
    if not wait_until(lambda: window_shown("^Close edit window$"), 5):
        raise RuntimeError("no closing question")
    time.sleep(0.2)
    keys("Return")
    if not wait_until(lambda: not window_shown("^Close edit window$"), 5):
        raise RuntimeError("the closing question stayed")


def stats(xs):
    xs = sorted(xs)
    return statistics.median(xs), xs[0], xs[-1]


def measure_open(runs):
    """1: double-click to a painted editor, first open and reopen, against the protocol's floor."""
    results = {}
    pick_net(2)
    for dev_type in (0, 3):
        sim = start_sim(dev_type, f"{NET}.2")
        rows = []
        for run in range(runs + 1):  # the first run warms the caches and is not counted
            prog = start_program(os.path.join(OUT, "scratch", f"open{dev_type}"))
            try:
                connect(2)
                if not waitpix(*ROW1_SELECTED, 15000):
                    raise RuntimeError("the device list did not come")
                time.sleep(1.0)  # the list refreshed and read by a person
                first = painted_at(open_watch())
                time.sleep(0.3)
                close_editor()
                time.sleep(1.0)
                reopen = painted_at(open_watch())
                time.sleep(0.3)
                close_editor()
            finally:
                stop(prog)
            fl = subprocess.run([FLOOR, str(dev_type), f"{NET}.2"], capture_output=True, text=True).stdout.split()
            floor_first, floor_reopen = float(fl[1]), float(fl[3])
            if first is None or reopen is None:
                log(f"  type {dev_type} run {run}: no editor seen (first {first}, reopen {reopen})")
                continue
            tag = "warm-up" if run == 0 else f"run {run}"
            (fu, fn), (ru, rn) = PAINTS[-2:]
            log(f"  type {dev_type} {tag}: first {first:.1f} ms (came up at {fu:.1f}, {fn} damages; floor "
                f"{floor_first:.1f}), reopen {reopen:.1f} ms (came up at {ru:.1f}, {rn} damages; floor {floor_reopen:.1f})")
            if run > 0:
                rows.append((first, floor_first, reopen, floor_reopen))
        stop(sim)
        diagnose(dev_type)
        for k, name in ((0, "first"), (2, "reopen")):
            waits = [r[k] for r in rows]
            floors = [r[k + 1] for r in rows]
            ratios = [r[k] / r[k + 1] for r in rows]
            wm, wlo, whi = stats(waits)
            fm, flo, fhi = stats(floors)
            rm, rlo, rhi = stats(ratios)
            log(f"  type {dev_type} {name}: wait median {wm:.1f} ms ({wlo:.1f}-{whi:.1f}), floor median {fm:.1f} ms "
                f"({flo:.1f}-{fhi:.1f}), ratio of medians {wm / fm:.2f}, median of run ratios {rm:.2f} "
                f"({rlo:.2f}-{rhi:.2f}), n={len(rows)}")
            results[(dev_type, name)] = wm / fm
    for (dev_type, name), r in results.items():
        log(f"open_type{dev_type}_{name}/floor = {r:.2f}")
    worst = max(results.values())
    log(f"open_on_x/floor = {worst:.2f}")


def diagnose(dev_type, runs=3):
    """Where an opening's time goes, seen on the wire: the same runs with a proxy stamping each
    request and reply (not counted: the proxy adds its own latency to every exchange)."""
    sim = start_sim(dev_type, f"{NET}.3")
    proxy = Proxy(f"{NET}.2", f"{NET}.3")
    try:
        for run in range(runs):
            prog = start_program(os.path.join(OUT, "scratch", f"diag{dev_type}"))
            try:
                connect(2)
                if not waitpix(*ROW1_SELECTED, 15000):
                    raise RuntimeError("the device list did not come")
                time.sleep(1.0)
                parts = []
                for name in ("first", "reopen"):
                    n0 = len(proxy.frames)
                    end = painted_at(open_watch())
                    t0 = STARTS[-1]
                    frames = [f for f in proxy.frames[n0:] if f[0] >= t0 and f[1] != 0x3A]
                    hellos = [t for t, c in frames if c == 0x00]
                    if end is None or len(hellos) < 2 or not frames:
                        parts.append(f"{name}: not seen")
                    else:
                        reply1 = min(r for r in proxy.replies if r > hellos[-2])
                        reply2 = min(r for r in proxy.replies if r > hellos[-1])
                        parts.append(
                            f"{name}: {len(frames)} requests, first {frames[0][0] - t0:.1f} ms after the press "
                            f"(code {frames[0][1]:#04x}), reads until {hellos[-2] - t0:.1f}, pause "
                            f"{hellos[-1] - reply1:.1f}, last reply to painted {end - (reply2 - t0):.1f}, "
                            f"painted {end:.1f}")
                    time.sleep(0.3)
                    close_editor()
                    time.sleep(1.0)
            finally:
                stop(prog)
            log(f"  type {dev_type} on the wire, run {run + 1}: " + "; ".join(parts))
    finally:
        proxy.close()
        stop(sim)


class SimLog:
    """A simulator started with --log, each request line stamped as it comes."""

    def __init__(self, dev_type, address):
        self.lines = []
        self.proc = start_sim(dev_type, address, "--log")
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stdout:
            self.lines.append((time.monotonic() * 1000, line.strip()))


def measure_list(runs):
    """2: the Device List's refresh with 33 devices, a window of ours covering its rows again and again,
    through the refresh and the 10 s after it."""
    worst, worst_after = [], []
    for run in range(runs):
        pick_net(33)
        sims = [SimLog(0, f"{NET}.{n}") for n in range(2, 35)]
        prog = start_program(os.path.join(OUT, "scratch", "list"))
        try:
            connect(2, 34)
            cover = subprocess.run([ONX_X, "cover", *map(str, LIST_ROWS), "150", "30", "16"],
                                   capture_output=True, text=True).stdout
        finally:
            stop(prog)
        for s in sims:
            stop(s.proc)
        # Each device's last hello is the refresh's: discovery greets before, nothing greets after.
        hellos = []
        for s in sims:
            h = [t for t, line in s.lines if line.startswith("rx 8D 1F 00 00 ")]
            if h:
                hellos.append(h[-1])
        if len(hellos) < 33:
            log(f"  run {run + 1}: only {len(hellos)} devices greeted")
            continue
        begin, end = min(hellos), max(hellos) + 50
        waits, after, after_at = [], [], []
        for line in cover.splitlines():
            f = line.split()
            at, rep = float(f[3]), f[5]
            ms = float(rep.lstrip(">"))
            # An uncovering counts for the refresh when it falls inside it or its wait reaches into it.
            if at <= end and at + ms >= begin:
                waits.append(ms)
            elif at > end:
                after.append(ms)
                after_at.append((at, ms))
        if not waits:
            log(f"  run {run + 1}: no uncovering during the refresh ({end - begin:.0f} ms)")
            continue
        m, lo, hi = stats(waits)
        am = statistics.median(after) if after else float("nan")
        # The 10 s after the refresh: the program's idle work (the editors built ahead) runs there.
        after10 = [ms for at, ms in after_at if at <= end + 10_000]
        ahi = max(after10) if after10 else float("nan")
        log(f"  run {run + 1}: refresh {end - begin:.0f} ms; during it {len(waits)} uncoverings, repainted after "
            f"median {m:.1f} ms, max {hi:.1f} ms, over 100 ms: {sum(w > 100 for w in waits)}; "
            f"after it median {am:.1f} ms (n={len(after)}), in its 10 s max {ahi:.1f} ms "
            f"(n={len(after10)}, over 100 ms: {sum(w > 100 for w in after10)})")
        worst.append(hi)
        if after10:
            worst_after.append(ahi)
    if worst:
        log(f"device_list_unpainted_max_ms = {max(worst):.1f}")
    if worst_after:
        log(f"device_list_unpainted_after_refresh_max_ms = {max(worst_after):.1f}")


def resident_mb(pid):
    for line in open(f"/proc/{pid}/status"):
        if line.startswith("VmRSS:"):
            return int(line.split()[1]) / 1024
    return float("nan")


def measure_memory(runs, counts=(1, 12, 33), settle=10):
    """5: the program's resident memory with 1, 12 and 33 devices listed and no editor open, SETTLE s
    after the list has come (its refresh and the idle work after it over)."""
    figures = {}
    for n in counts:
        for run in range(runs):
            pick_net(n)
            sims = [start_sim(0 if k % 3 else 3, f"{NET}.{k}") for k in range(2, 2 + n)]
            prog = start_program(os.path.join(OUT, "scratch", "memory"))
            try:
                at_main = resident_mb(prog.pid)
                if n == 1:
                    connect(2)
                else:
                    connect(2, 1 + n)
                if not waitpix(*ROW1_SELECTED, 30000):
                    raise RuntimeError("the device list did not come")
                time.sleep(settle)
                rss = resident_mb(prog.pid)
            finally:
                stop(prog)
                for p in sims:
                    stop(p)
            log(f"  {n} listed, run {run + 1}: {rss:.1f} MB resident ({at_main:.1f} MB with the main window alone)")
            figures.setdefault(n, []).append(rss)
    for n, xs in figures.items():
        log(f"resident_mb_{n}_listed = {max(xs):.1f}")


class Load:
    """A parallel build's load beside a measurement: twice as many busy processes as cores. A build a
    person starts runs in a terminal, all its processes in the terminal's session, and the scheduler's
    autogroups share the processors between sessions, not between processes: with `own_session`
    the busy processes run so, in one session of their own; without it, in the measurement's (and
    the program's)."""

    def __init__(self, own_session=True):
        n = 2 * (os.cpu_count() or 1)
        busy = [sys.executable, "-c", "while True: pass"]
        if own_session:
            # One session leader whose children are the busy processes, as a shell's are the build's.
            lead = ("import subprocess, sys\n"
                    f"ps = [subprocess.Popen({busy!r}) for _ in range({n})]\n"
                    "[p.wait() for p in ps]\n")
            self.procs = [start([sys.executable, "-c", lead], start_new_session=True)]
        else:
            self.procs = [start(busy) for _ in range(n)]
        self.own_session = own_session
        time.sleep(3)
        try:
            autogroup = open("/proc/sys/kernel/sched_autogroup_enabled").read().strip() == "1"
        except OSError:
            autogroup = False
        where = "in one session of their own" if own_session else "in the measurement's session"
        log(f"  load: {n} busy processes {where} (autogroup scheduling {'on' if autogroup else 'off'}); "
            f"load average now {load()}")

    def close(self):
        for p in self.procs:
            if self.own_session:
                try:
                    os.killpg(p.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
            stop(p)


def measure_busyopen(runs, own_session=True):
    """6: double-click to a painted editor (a first open, in a fresh program each run) while the
    machine is loaded as by a parallel build, against the protocol's floor under the same load."""
    busy = Load(own_session)
    way = "own" if own_session else "same"
    try:
        pick_net(2)
        for dev_type in (0, 3):
            sim = start_sim(dev_type, f"{NET}.2")
            ratios = []
            try:
                for run in range(runs):
                    prog = start_program(os.path.join(OUT, "scratch", f"busy{dev_type}"))
                    try:
                        connect(2)
                        if not waitpix(*ROW1_SELECTED, 30000):
                            raise RuntimeError("the device list did not come")
                        time.sleep(1.0)
                        first = painted_at(open_watch())
                    finally:
                        stop(prog)
                    fl = subprocess.run([FLOOR, str(dev_type), f"{NET}.2"], capture_output=True, text=True).stdout.split()
                    floor_first = float(fl[1])
                    if first is None:
                        log(f"  type {dev_type} run {run + 1}: no editor seen")
                        continue
                    log(f"  type {dev_type} run {run + 1}: first {first:.1f} ms, floor {floor_first:.1f} ms, "
                        f"load {load()}")
                    ratios.append(first / floor_first)
            finally:
                stop(sim)
            if ratios:
                m, lo, hi = stats(ratios)
                log(f"busy_open_type{dev_type}_first/floor = {m:.2f} ({lo:.2f}-{hi:.2f}, n={len(ratios)}, "
                    f"load in its {way} session)")
    finally:
        busy.close()


def measure_viewall(runs):
    """3: the in-program View All bench on this X server (xcb)."""
    env = dict(os.environ, QT_QPA_PLATFORM="xcb")
    ratios = []
    for run in range(runs):
        out = subprocess.run([VIEW_ALL], env=env, capture_output=True, text=True).stdout
        lines = [line for line in out.splitlines() if "median" in line or " = " in line]
        for line in lines:
            log("  " + " ".join(line.split()))
        last = out.strip().splitlines()[-1] if out.strip() else ""
        if last.startswith("view_all_worst = "):
            ratios.append(float(last.split("=")[1]))
    if ratios:
        log(f"view_all_xcb_worst = {statistics.median(ratios):.2f} (runs: {', '.join(f'{r:.2f}' for r in ratios)})")


class Proxy:
    """Between the program (NET.2:1001) and the simulator (NET.3:1001): every frame the
    program sends is stamped (CLOCK_MONOTONIC) with its command code."""

    def __init__(self, listen, target):
        self.frames = []
        self.replies = []
        self.conns = []
        self.target = target
        self.srv = socket.socket()
        self.srv.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.srv.bind((listen, 1001))
        self.srv.listen(4)
        self.open = True
        threading.Thread(target=self._accept, daemon=True).start()

    def _accept(self):
        while self.open:
            try:
                c, _ = self.srv.accept()
            except OSError:
                return
            d = socket.create_connection((self.target, 1001))
            self.conns += [c, d]
            for s in (c, d):
                s.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            threading.Thread(target=self._up, args=(c, d), daemon=True).start()
            threading.Thread(target=self._down, args=(d, c), daemon=True).start()

    def _up(self, c, d):
        buf = b""
        try:
            while True:
                data = c.recv(4096)
                if not data:
                    break
                now = time.monotonic() * 1000
                d.sendall(data)
                buf += data
                while buf and len(buf) >= (buf[0] - 128 if buf[0] > 128 else 1):
                    n = buf[0] - 128 if buf[0] > 128 else 1
                    frame, buf = buf[:n], buf[n:]
                    if n >= 4:
                        self.frames.append((now, frame[3]))
        except OSError:
            pass
        for s in (c, d):
            try:
                s.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass

    def _down(self, d, c):
        try:
            while True:
                data = d.recv(4096)
                if not data:
                    break
                self.replies.append(time.monotonic() * 1000)
                c.sendall(data)
        except OSError:
            pass

    def close(self):
        self.open = False
        for s in [self.srv] + self.conns:
            try:
                s.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            s.close()
        time.sleep(0.2)


def measure_meters(runs, seconds):
    """4: the spacing of the meter requests of one open editor over SECONDS."""
    worst = []
    for run in range(runs):
        pick_net(2)
        sim = start_sim(0, f"{NET}.3")
        proxy = Proxy(f"{NET}.2", f"{NET}.3")
        prog = start_program(os.path.join(OUT, "scratch", "meters"))
        try:
            connect(2)
            if not waitpix(*ROW1_SELECTED, 15000):
                raise RuntimeError("the device list did not come")
            time.sleep(1.0)
            if painted_at(open_watch()) is None:
                raise RuntimeError("no editor")
            load_begin = load()
            time.sleep(seconds + 3)
        finally:
            stop(prog)
            proxy.close()
            stop(sim)
        meters = [t for t, code in proxy.frames if code == 0x39]
        if not meters:
            log(f"  run {run + 1}: no meter request")
            continue
        meters = [t for t in meters if t <= meters[0] + seconds * 1000]
        gaps = [b - a for a, b in zip(meters, meters[1:])]
        m, lo, hi = stats(gaps)
        under = sum(g < 80 for g in gaps)
        others = sorted({c for t, c in proxy.frames if meters[0] <= t <= meters[-1] and c != 0x39})
        log(f"  run {run + 1}: {len(meters)} meter requests in {seconds} s; interval min {lo:.1f} ms, median {m:.1f} ms, "
            f"max {hi:.1f} ms; under 80 ms: {under}; other codes meanwhile: {[hex(c) for c in others]}; "
            f"load {load_begin} -> {load()}")
        worst.append((under, lo))
    if worst:
        log(f"meter_intervals_under_80ms = {max(u for u, _ in worst)} (shortest {min(lo for _, lo in worst):.1f} ms)")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("what", choices=["open", "list", "viewall", "meters", "memory", "busyopen"])
    ap.add_argument("--runs", type=int, default=9)
    ap.add_argument("--seconds", type=int, default=120)
    ap.add_argument("--load-session", choices=["own", "same"], default="own",
                    help="busyopen: the busy processes in a session of their own (as a build started "
                         "in a terminal) or in the measurement's")
    a = ap.parse_args()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    before = busy_others()
    log(f"  load {load()} at the start; other work: {', '.join(sorted(before)) or 'none'}")
    try:
        if a.what == "open":
            measure_open(a.runs)
        elif a.what == "list":
            measure_list(a.runs)
        elif a.what == "viewall":
            measure_viewall(a.runs)
        elif a.what == "memory":
            measure_memory(a.runs)
        elif a.what == "busyopen":
            measure_busyopen(a.runs, a.load_session == "own")
        else:
            measure_meters(a.runs, a.seconds)
    finally:
        stop_all()
    after = busy_others()
    log(f"  load {load()} at the end; other work: {', '.join(sorted(after)) or 'none'}")


if __name__ == "__main__":
    main()
