#!/usr/bin/env python3
"""Opens one document in our program and in the peer editors that are
installed, side by side on one Xvfb with a window manager, each pinned to one
core, the editors interleaved round by round, and reports per editor the time
from exec to its CPU going idle (settled) and its peak resident set.

  open-side-by-side.py PROGRAM DOCUMENT [ROUNDS] [CORE]

PROGRAM is the built program (build/release/bin/tavrix). Each run gets a
fresh home folder. Settled: the editor's processes have used under 2 % of a
core for 1.5 s; the time reported is exec to the start of that quiet spell.
Peak RSS: the largest sum of the resident sets of the editor's processes
seen while sampling (every 50 ms), and the kernel's high-water mark of the
main process (VmHWM), with their spread over the rounds; settled RSS: that
sum when the quiet spell ends. A run that does
not settle within 300 s is reported as such. SIDE_BY_SIDE_PEERS=kate,geany
measures only the peers named; SIDE_BY_SIDE_WARM_CACHE=1 adds runs of our
program ("tavrix warm") that start with the cache folder a closed earlier
run of it left.
"""
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

TICK = os.sysconf("SC_CLK_TCK")
PAGE = os.sysconf("SC_PAGE_SIZE")
QUIET_SPELL = 1.5
QUIET_SHARE = 0.02
LIMIT = 300.0


def tree(pid):
    """The process and its descendants."""
    found = [pid]
    try:
        children = subprocess.run(["pgrep", "-P", str(pid)], capture_output=True, text=True).stdout.split()
    except OSError:
        children = []
    for c in children:
        found += tree(int(c))
    return found


def cpu_and_rss(pids):
    cpu = 0
    rss = 0
    for p in pids:
        try:
            with open(f"/proc/{p}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            cpu += int(fields[11]) + int(fields[12])
            rss += int(fields[21]) * PAGE
        except (OSError, IndexError):
            pass
    return cpu / TICK, rss


def hwm(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1]) * 1024
    except OSError:
        pass
    return 0


def start_display(home, screen="1600x1000x24", prefix=()):
    """An Xvfb of its own (SCREEN its size) with openbox, both started
    behind PREFIX (such as a taskset); the processes and the display name."""
    r, w = os.pipe()
    xvfb = subprocess.Popen(list(prefix) + ["Xvfb", "-displayfd", str(w), "-screen", "0", screen, "-nolisten", "tcp"],
                            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(w)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(r, 16)
        if not chunk:
            break
        number += chunk
    os.close(r)
    display = ":" + number.decode().strip()
    env = dict(os.environ, DISPLAY=display, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"))
    wm = subprocess.Popen(list(prefix) + ["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL)
    time.sleep(1.0)  # openbox claims the screen; nothing is measured yet
    return xvfb, wm, display


def stop_display(xvfb, wm, home):
    """Ends what start_display started and removes its home folder."""
    wm.terminate()
    xvfb.terminate()
    wm.wait()
    xvfb.wait()
    shutil.rmtree(home, ignore_errors=True)


def run_once(argv, display, core, prepare=None, close=False):
    """One editor's open in a fresh home; prepare(home), when given, writes
    into the home before the editor starts (a settings file, say). close:
    once settled, the editor's window is closed (Alt+F4 through the window
    manager) and the run waits for it to end, leaving its home, whose path
    is returned last, in place."""
    home = tempfile.mkdtemp(prefix="tavrix-side-")
    if prepare:
        prepare(home)
    env = {"DISPLAY": display, "HOME": home, "XDG_CONFIG_HOME": os.path.join(home, "config"),
           "XDG_CACHE_HOME": os.path.join(home, "cache"), "XDG_RUNTIME_DIR": os.path.join(home, "runtime"),
           "QT_QPA_PLATFORM": "xcb", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "PATH": "/usr/bin:/bin"}
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
    start = time.monotonic()
    child = subprocess.Popen(["taskset", "-c", str(core)] + argv, env=env, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL, start_new_session=True)
    last_cpu = 0.0
    last_busy = start
    peak = 0
    peak_hwm = 0
    settled = None
    rss = 0
    while time.monotonic() - start < LIMIT:
        time.sleep(0.05)
        now = time.monotonic()
        pids = tree(child.pid)
        cpu, rss = cpu_and_rss(pids)
        peak = max(peak, rss)
        peak_hwm = max(peak_hwm, hwm(child.pid))
        if child.poll() is not None:
            break
        if cpu - last_cpu > QUIET_SHARE * (now - last_busy) + 1.0 / TICK:
            last_cpu = cpu
            last_busy = now
        elif now - last_busy >= QUIET_SPELL and now - start > 1.0:
            settled = last_busy - start
            break
    total_cpu = last_cpu
    if close:
        subprocess.run(["xdotool", "key", "alt+F4"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            child.wait(timeout=120)
        except subprocess.TimeoutExpired:
            pass
    try:
        os.killpg(child.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    child.wait()
    if close:
        return settled, total_cpu, peak, peak_hwm, rss if settled is not None else None, home
    shutil.rmtree(home, ignore_errors=True)
    return settled, total_cpu, peak, peak_hwm, rss if settled is not None else None


def main():
    program, document = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    core = int(sys.argv[4]) if len(sys.argv) > 4 else 2
    editors = {"tavrix": [program, document]}
    # SIDE_BY_SIDE_PEERS (names separated by commas) limits the peers run.
    chosen = [p for p in os.environ.get("SIDE_BY_SIDE_PEERS", "").split(",") if p]
    for name, argv in {"kate": ["kate", "-n", document], "geany": ["geany", "-i", document],
                       "xmlcopyeditor": ["xmlcopyeditor", document]}.items():
        if chosen and name not in chosen:
            continue
        if shutil.which(argv[0]):
            editors[name] = argv
        else:
            print(f"{name}: not installed, not measured")
    home = tempfile.mkdtemp(prefix="tavrix-side-wm-")
    xvfb, wm, display = start_display(home)
    results = {name: [] for name in editors}
    # SIDE_BY_SIDE_WARM_CACHE=1: beside our program's fresh runs, runs of it
    # ("tavrix warm") that start with the cache folder one earlier run of it
    # on the document left when its window was closed (what it keeps between
    # runs, its Java class data archive), as a user's later opens do.
    primed = None
    prepare = {}
    try:
        if os.environ.get("SIDE_BY_SIDE_WARM_CACHE") == "1":
            editors = {"tavrix": editors["tavrix"], "tavrix warm": editors["tavrix"],
                       **{n: a for n, a in editors.items() if n != "tavrix"}}
            results = {name: [] for name in editors}
            primed = run_once(editors["tavrix"], display, core, close=True)[-1]
            kept = [os.path.relpath(os.path.join(d, f), os.path.join(primed, "cache"))
                    for d, _, files in os.walk(os.path.join(primed, "cache")) for f in files]
            print(f"tavrix's cache from a closed run: {', '.join(sorted(kept)) or 'nothing'}")
            prepare["tavrix warm"] = lambda h: shutil.copytree(os.path.join(primed, "cache"), os.path.join(h, "cache"))
        for _ in range(rounds):
            for name, argv in editors.items():
                results[name].append(run_once(argv, display, core, prepare.get(name)))
    finally:
        stop_display(xvfb, wm, home)
        if primed:
            shutil.rmtree(primed, ignore_errors=True)
    print(f"{os.path.basename(document)}, {rounds} rounds interleaved, core {core}; median (spread %)")
    for name, runs in results.items():
        peaks = [r[2] for r in runs]
        peak = statistics.median(peaks) / 2**20
        peak_spread = 100 * (max(peaks) - min(peaks)) / statistics.median(peaks) if peak else 0
        top = statistics.median(r[3] for r in runs) / 2**20
        memory = f"peak rss {peak:7.0f} MiB ({peak_spread:4.0f} %)  hwm {top:7.0f} MiB"
        settled = [r[0] for r in runs if r[0] is not None]
        if not settled:
            # The peak is still that of the first LIMIT seconds.
            print(f"{name:14} did not settle within {LIMIT:.0f} s  {memory}")
            continue
        med = statistics.median(settled)
        spread = 100 * (max(settled) - min(settled)) / med if med else 0
        cpu = statistics.median(r[1] for r in runs)
        rest = statistics.median(r[4] for r in runs if r[4] is not None) / 2**20
        print(f"{name:14} settled {med:7.2f} s ({spread:4.0f} %)  cpu {cpu:7.2f} s  {memory}  "
              f"settled rss {rest:7.0f} MiB  settled runs {len(settled)}/{len(runs)}")


if __name__ == "__main__":
    main()
