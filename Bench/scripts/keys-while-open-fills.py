#!/usr/bin/env python3
"""Down and Up in the running program while its views fill after the open,
against the same keys once it idles, from the key to its pixels:

  keys-while-open-fills.py PROGRAM DOCUMENT [ROUNDS] [CORES] [XCORE]

Each round starts PROGRAM on DOCUMENT (make-documents.py's doc-100M.xml) in
a fresh home on one Xvfb with openbox (the server, the window manager and
this script pinned to XCORE, default 13; the program to CORES, default
11,12). From 1.2 s after exec, Down and Up are sent through XTest in turn
every 100 ms (a key that is late is sent at once) until the process idles
(its processes together used under 10 % of a core for 1.5 s: the keys' own
work stays below that), then 40 more (idle). Each key is timed from its
send to the first grab of the server's screen in which both its effects
show: the caret on the line it moves to (the caret is shown at once where
it lands; the band watched is that line's start, so the blinking caret it
leaves never counts) and the status bar's new position; the caret alone is
reported too. The caret's place and the line's height are found first on
a small document. Prints per round the fill's length, its keys' p50/p99/max,
the first key's time and the idle keys' p50/p99; over all rounds the
percentiles of both, the first keys', the spread of the rounds' p99s and
the ratio of the p99s.
Environment:
  KEYS_SHOTS=FOLDER  the screen before the first key, after it and at idle,
                     of the first round, as PNGs
  KEYS_PERF=FILE     perf record -k CLOCK_MONOTONIC of the program's whole
                     process in the first round, and FILE.keys the keys'
                     send and paint times on the monotonic clock
  KEYS_PERF_ARGS=... perf record's options in place of -g -F 2000 (such
                     as --call-graph dwarf,16384 -F 400, or
                     -e sched:sched_switch -e sched:sched_wakeup)
  KEYS_FROM=S        the first key S seconds after exec (default 1.2)
"""
import importlib.util
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from xscreen import Screen, save_png

_spec = importlib.util.spec_from_file_location(
    "side_by_side", os.path.join(os.path.dirname(os.path.abspath(__file__)), "open-side-by-side.py"))
side = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(side)

W, H = 1024, 768
PERIOD = 0.1
IDLE_KEYS = 40
QUIET_SHARE = 0.10
QUIET_SPELL = 1.5
LIMIT = 120.0
# The status bar's caret position ("1:1" at its left end).
STATUS = (0, H - 22, 60, 20)


def start(program, document, display, cores):
    """PROGRAM on DOCUMENT in a fresh home: the process and the home."""
    home = tempfile.mkdtemp(prefix="tavrix-keys-fill-")
    env = {"DISPLAY": display, "HOME": home, "XDG_CONFIG_HOME": os.path.join(home, "config"),
           "XDG_CACHE_HOME": os.path.join(home, "cache"), "XDG_RUNTIME_DIR": os.path.join(home, "runtime"),
           "QT_QPA_PLATFORM": "xcb", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "PATH": "/usr/bin:/bin"}
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
    if document is None:
        document = os.path.join(home, "small.xml")
        with open(document, "w") as f:
            f.write('<?xml version="1.0"?>\n<root>\n  <a>x</a>\n</root>\n')
    child = subprocess.Popen(["taskset", "-c", cores, program, document], env=env, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL, start_new_session=True)
    return child, home


def stop(child, home):
    try:
        os.killpg(child.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    child.wait()
    shutil.rmtree(home, ignore_errors=True)


def find_caret(screen, limit):
    """The caret's rectangle on the screen (x, y, width, height): where two
    grabs half a blink apart differ in one small upright bar."""
    first = screen.grab()
    begin = time.monotonic()
    while time.monotonic() - begin < limit:
        time.sleep(0.05)
        g = screen.grab()
        xs, ys = [], []
        for y in range(H):
            row = y * W * 4
            if g[row:row + W * 4] == first[row:row + W * 4]:
                continue
            for x in range(W):
                o = row + x * 4
                if g[o:o + 3] != first[o:o + 3]:
                    xs.append(x)
                    ys.append(y)
        if xs and max(xs) - min(xs) < 6 and 8 < max(ys) - min(ys) < 40:
            return min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1
        first = g
    return None


def calibrate(program, display, cores):
    """The caret's rectangle on line 1 and the line height, from a small
    document: the caret found on line 1, then on line 2 after Down."""
    screen = Screen(display, W, H)
    child, home = start(program, None, display, cores)
    try:
        one = find_caret(screen, 60)
        screen.key("Down")
        two = find_caret(screen, 10)
    finally:
        stop(child, home)
        screen.close()
    if not one or not two or two[1] <= one[1]:
        sys.exit(f"the caret was not found ({one}, {two})")
    return one, two[1] - one[1]


def percentile(v, p):
    v = sorted(v)
    return v[min(len(v) - 1, int(p * (len(v) - 1) + 0.5))] if v else float("nan")


def run_round(program, document, cores, display, caret, line, shots, perf_path, key_from):
    """One round: the fill's end after exec (None when it did not idle),
    the fill's keys, the idle keys and the first key, each key as (to both
    effects, to the caret) in ms, or None when unseen."""
    screen = Screen(display, W, H)
    t_exec = time.monotonic()
    child, home = start(program, document, display, cores)
    perf = log = None
    if perf_path:
        perf = subprocess.Popen(["perf", "record", "-k", "CLOCK_MONOTONIC"] +
                                os.environ.get("KEYS_PERF_ARGS", "-g -F 2000").split() +
                                ["-p", str(child.pid), "-o", perf_path], stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        log = open(perf_path + ".keys", "w")
    fill, idle = [], []
    fill_s = first = None
    try:
        tops = [caret[1], caret[1] + line]  # the band's top on line 1 and on line 2
        band = lambda n: screen.grab(caret[0], tops[n], caret[2], caret[3])
        status = lambda: screen.grab(*STATUS)
        busy = lambda: side.cpu_and_rss(side.tree(child.pid))[0]
        due = t_exec + key_from
        while time.monotonic() < due:
            time.sleep(0.005)
        if shots:
            save_png(screen.grab(), os.path.join(shots, "1-before-first-key.png"), W, H)
        last_cpu, last_busy = busy(), time.monotonic()
        k = 0
        while time.monotonic() - t_exec < LIMIT and len(idle) < IDLE_KEYS:
            while time.monotonic() < due:
                time.sleep(0.001)
            target = 1 - k % 2  # Down lands on line 2, Up on line 1
            before, before_status = band(target), status()
            t0 = time.monotonic()
            screen.key("Down" if k % 2 == 0 else "Up")
            caret_at = status_at = None
            while time.monotonic() - t0 < 5 and not (caret_at and status_at):
                if not caret_at and band(target) != before:
                    caret_at = time.monotonic()
                if not status_at and status() != before_status:
                    status_at = time.monotonic()
            seen = max(caret_at, status_at) if caret_at and status_at else None
            if log:
                log.write(f"{t0:.6f} {seen if seen else -1:.6f}\n")
            ms = ((seen - t0) * 1000, (caret_at - t0) * 1000) if seen else None
            if k == 0:
                first = ms
                if shots:
                    save_png(screen.grab(), os.path.join(shots, "2-after-first-key.png"), W, H)
            if fill_s is None:
                # The fill is over when the process used under QUIET_SHARE
                # of a core over QUIET_SPELL seconds; the keys in that spell
                # count for neither side.
                now = time.monotonic()
                cpu = busy()
                if cpu - last_cpu > QUIET_SHARE * (now - last_busy) + 1.0 / side.TICK:
                    last_cpu, last_busy = cpu, now
                fill.append((t0, ms))
                if now - last_busy >= QUIET_SPELL:
                    fill_s = last_busy - t_exec
                    fill = [(t, m) for t, m in fill if t < last_busy]
                    if shots:
                        save_png(screen.grab(), os.path.join(shots, "3-idle.png"), W, H)
            else:
                idle.append(ms)
            k += 1
            due = max(due + PERIOD, time.monotonic())
    finally:
        if perf:
            perf.send_signal(signal.SIGINT)
            perf.wait()
            log.close()
        stop(child, home)
        screen.close()
    return fill_s, [m for _, m in fill], idle, first


def spread(v):
    return 100 * (max(v) - min(v)) / statistics.median(v) if v and statistics.median(v) else 0


def main():
    program, document = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    cores = sys.argv[4] if len(sys.argv) > 4 else "11,12"
    xcore = sys.argv[5] if len(sys.argv) > 5 else "13"
    os.sched_setaffinity(0, {int(xcore)})
    shots = os.environ.get("KEYS_SHOTS")
    if shots:
        os.makedirs(shots, exist_ok=True)
    perf_path = os.environ.get("KEYS_PERF")
    key_from = float(os.environ.get("KEYS_FROM", "1.2"))
    home = tempfile.mkdtemp(prefix="tavrix-keys-fill-wm-")
    xvfb, wm, display = side.start_display(home, f"{W}x{H}x24", ["taskset", "-c", xcore])
    results = []
    try:
        caret, line = calibrate(program, display, cores)
        print(f"caret at x {caret[0]} y {caret[1]} ({caret[2]}x{caret[3]}), line height {line}")
        for r in range(rounds):
            fill_s, fill, idle, first = run_round(program, document, cores, display, caret, line,
                                                  shots if r == 0 else None, perf_path if r == 0 else None,
                                                  key_from)
            results.append((fill_s, fill, idle, first))
            seen = [m[0] for m in fill if m]
            iseen = [m[0] for m in idle if m]
            print(f"round {r + 1}: fill to {fill_s if fill_s else -1:.2f} s after exec, {len(fill)} keys "
                  f"(unseen {len(fill) - len(seen)}), p50 {percentile(seen, .5):.1f} p99 {percentile(seen, .99):.1f} "
                  f"max {max(seen) if seen else -1:.1f} ms, first {first[0] if first else -1:.1f} ms; "
                  f"idle p50 {percentile(iseen, .5):.1f} p99 {percentile(iseen, .99):.1f} ms", flush=True)
    finally:
        side.stop_display(xvfb, wm, home)
    print(f"{os.path.basename(document)}, {rounds} rounds, program on cores {cores}, server on {xcore}; "
          f"load {os.getloadavg()[0]:.2f}")
    unseen = sum(m is None for _, f, i, _ in results for m in f + i)
    for which, name in ((0, "key to the caret and the status bar"), (1, "key to the caret")):
        fills = [m[which] for _, f, _, _ in results for m in f if m]
        idles = [m[which] for _, _, i, _ in results for m in i if m]
        firsts = [x[which] for _, _, _, x in results if x]
        p99s = [percentile([m[which] for m in f if m], .99) for _, f, _, _ in results if f]
        ip99s = [percentile([m[which] for m in i if m], .99) for _, _, i, _ in results if i]
        print(f"{name}:")
        print(f"  fill: {len(fills)} keys, p50 {percentile(fills, .5):.1f} ms, p99 {percentile(fills, .99):.1f} ms "
              f"(rounds' p99 median {statistics.median(p99s) if p99s else -1:.1f}, spread {spread(p99s):.0f} %), "
              f"max {max(fills) if fills else -1:.1f} ms")
        print(f"  first keys: median {statistics.median(firsts) if firsts else -1:.1f} ms, "
              f"max {max(firsts) if firsts else -1:.1f} ms")
        print(f"  idle: {len(idles)} keys, p50 {percentile(idles, .5):.1f} ms, p99 {percentile(idles, .99):.1f} ms "
              f"(rounds' p99 median {statistics.median(ip99s) if ip99s else -1:.1f}, spread {spread(ip99s):.0f} %)")
        print(f"  fill p99 over idle p99: {percentile(fills, .99) / percentile(idles, .99):.2f}")
    print(f"unseen keys {unseen}; fill ends {[round(r[0], 2) if r[0] else None for r in results]} s after exec")


if __name__ == "__main__":
    main()
