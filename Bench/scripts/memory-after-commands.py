#!/usr/bin/env python3
"""Resident memory given back after commands, in the running program:

  memory-after-commands.py PROGRAM [DOCUMENT ...]

Each DOCUMENT (make-documents.py's doc-<size>.xml, say at two sizes) is
opened by PROGRAM on an Xvfb with openbox, in a fresh home, with its default
tool windows (the Outline and the sync thread running). Once its CPU goes
idle (open-side-by-side.py's measure: under 2 % of a core for 1.5 s) the
settled RSS is read; then, through XTest keys, each command in turn:

  edit         Ctrl+Home, End, Return (a line break after the first line)
  replace 1    Ctrl+H, "river" by "RIVER", Replace All (Alt+A), Escape
  replace 2    Ctrl+H, "RIVER" by "river", Replace All, Escape
  xpath        Ctrl+Alt+X, "count(//body)" typed into the XPath window's box

After each the program is left until idle again, and its RSS read then and
10 s later (the aim's figure: within 1.15 x the settled open's). Each reading
names what holds the memory: the C heap ([heap]), other anonymous memory
(the Java heap, thread arenas, stacks), file pages, and the Java heap's
committed and used sizes (jstat -gc).

MEMORY_DTD=FILE (make-documents.py's dtd-<size>.xml) adds, in the same run,
the DTD-bound open's peak RSS (sampled every 50 ms, the process tree's sum
and the main process's VmHWM) against xmllint --valid --noout's peak
(its own ru_maxrss); aim 1.3 x.

Environment: MEMORY_CORES (default 5,6) the cores of the program and of
xmllint; TAVRIX_BENCH_XCORE (default 7) the core of the X server and the
window manager; MEMORY_ROUNDS (default 1) rounds of each measure,
interleaved; MEMORY_AFTER (default 10) the seconds after idle of the
aim's reading; JAVA_TOOL_OPTIONS passes on to the program.
"""
import importlib.util
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def load(name, file):
    spec = importlib.util.spec_from_file_location(name, os.path.join(HERE, file))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


side = load("side_by_side", "open-side-by-side.py")
regions = load("memory_by_region", "memory-by-region.py")

MIB = 2**20
CORES = os.environ.get("MEMORY_CORES", "5,6")
XCORE = os.environ.get("TAVRIX_BENCH_XCORE", "7")
AFTER = float(os.environ.get("MEMORY_AFTER", "10"))


class Program:
    """One run of the program on one document in a fresh home."""

    def __init__(self, program, document, display):
        self.home = tempfile.mkdtemp(prefix="tavrix-memory-")
        self.env = {"DISPLAY": display, "HOME": self.home, "XDG_CONFIG_HOME": os.path.join(self.home, "config"),
                    "XDG_CACHE_HOME": os.path.join(self.home, "cache"),
                    "XDG_RUNTIME_DIR": os.path.join(self.home, "runtime"), "QT_QPA_PLATFORM": "xcb",
                    "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "PATH": "/usr/bin:/bin"}
        if os.environ.get("JAVA_TOOL_OPTIONS"):
            self.env["JAVA_TOOL_OPTIONS"] = os.environ["JAVA_TOOL_OPTIONS"]
        os.makedirs(self.env["XDG_RUNTIME_DIR"], mode=0o700)
        self.program = program
        self.start = time.monotonic()
        self.child = subprocess.Popen(["taskset", "-c", CORES, program, document], env=self.env,
                                      stdout=subprocess.DEVNULL, stderr=os.environ.get("XF1ERR") and open(os.environ["XF1ERR"],"w") or subprocess.DEVNULL, start_new_session=True)
        self.peak = 0

    def pids(self):
        return side.tree(self.child.pid)

    def rss(self):
        return side.cpu_and_rss(self.pids())[1]

    def idle(self, limit=side.LIMIT):
        """Waits until the program's CPU is quiet for QUIET_SPELL; the seconds
        from the call to the start of the quiet spell (None: not within
        limit)."""
        start = time.monotonic()
        last_cpu, _ = side.cpu_and_rss(self.pids())
        last_busy = start
        while time.monotonic() - start < limit:
            time.sleep(0.05)
            now = time.monotonic()
            cpu, rss = side.cpu_and_rss(self.pids())
            self.peak = max(self.peak, rss)
            if self.child.poll() is not None:
                return None
            if cpu - last_cpu > side.QUIET_SHARE * (now - last_busy) + 1.0 / side.TICK:
                last_cpu, last_busy = cpu, now
            elif now - last_busy >= side.QUIET_SPELL and now - start > 1.0:
                return last_busy - start
        return None

    def reading(self):
        """The RSS now and what holds it."""
        got = regions.read_smaps(self.child.pid, os.path.realpath(self.program))
        heap = anon = files = 0
        if got:
            rss, _ = got
            heap, anon = rss["heap"], rss["anon"]
            files = sum(v for k, v in rss.items() if k.startswith("file:"))
        java = jstat(self.child.pid, self.env)
        return {"rss": self.rss(), "heap": heap, "anon": anon, "files": files, **java}

    def key(self, *names):
        subprocess.run(["xdotool", "key", "--delay", "30"] + list(names), env=self.env)

    def type(self, text):
        subprocess.run(["xdotool", "type", "--delay", "40", text], env=self.env)

    def window(self, title, limit=30):
        """The first visible window whose name holds title."""
        start = time.monotonic()
        while time.monotonic() - start < limit:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title], env=self.env,
                                   capture_output=True, text=True).stdout.split()
            if found:
                return found[0]
            time.sleep(0.1)
        return None

    def gone(self, wid, limit=30):
        start = time.monotonic()
        while time.monotonic() - start < limit:
            shown = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "."], env=self.env,
                                   capture_output=True, text=True).stdout.split()
            if wid not in shown:
                return True
            time.sleep(0.1)
        return False

    def stop(self):
        try:
            os.killpg(self.child.pid, 9)
        except ProcessLookupError:
            pass
        self.child.wait()
        shutil.rmtree(self.home, ignore_errors=True)


def jstat(pid, env):
    """The Java heap's committed and used bytes (young and old), from the
    machine's own counters; zeros when they cannot be read."""
    out = subprocess.run(["jstat", "-gc", str(pid)], capture_output=True, text=True, env=dict(os.environ)).stdout
    lines = out.split("\n")
    if len(lines) < 2 or not lines[1].strip():
        return {"java_committed": 0, "java_used": 0}
    names, values = lines[0].split(), lines[1].split()
    v = dict(zip(names, values))
    try:
        committed = sum(float(v[k]) for k in ("S0C", "S1C", "EC", "OC")) * 1024
        used = sum(float(v[k]) for k in ("S0U", "S1U", "EU", "OU")) * 1024
    except (KeyError, ValueError):
        return {"java_committed": 0, "java_used": 0}
    return {"java_committed": committed, "java_used": used}


def edit(p):
    p.key("ctrl+Home", "End", "Return")


def replace(p, what, by):
    p.key("ctrl+h")
    wid = p.window("Replace Text")
    if not wid:
        raise RuntimeError("Ctrl+H opened no Replace Text")
    subprocess.run(["xdotool", "windowactivate", "--sync", wid], env=p.env)
    time.sleep(0.3)
    p.key("ctrl+a")
    p.type(what)
    p.key("Tab")
    p.key("ctrl+a")
    p.type(by)
    p.key("alt+a")
    p.idle()
    p.key("Escape")
    p.gone(wid)


def xpath(p):
    # The XPath window is docked at the left of the default layout on the
    # 1024x768 screen, its box at (115, 451).
    subprocess.run(["xdotool", "mousemove", "115", "451", "click", "1"], env=p.env)
    time.sleep(0.3)
    p.type("count(//body)")


COMMANDS = [("edit", edit), ("replace 1", lambda p: replace(p, "river", "RIVER")),
            ("replace 2", lambda p: replace(p, "RIVER", "river")), ("xpath", xpath)]


def commands_once(program, document, display):
    """The readings of one run: settled open, then after each command."""
    p = Program(program, document, display)
    out = {}
    try:
        if p.idle() is None:
            raise RuntimeError("the open did not settle")
        out["open"] = {"idle": p.reading(), "after": p.reading(), "peak": p.peak}
        # The main window: its title names the document.
        main = p.window(os.path.basename(document))
        if not main:
            raise RuntimeError("no window names the document")
        subprocess.run(["xdotool", "windowactivate", "--sync", main], env=p.env)
        for name, command in COMMANDS:
            p.peak = 0
            t = time.monotonic()
            command(p)
            settled = p.idle()
            idle = p.reading()
            time.sleep(AFTER)
            out[name] = {"idle": idle, "after": p.reading(), "peak": p.peak,
                         "settled": None if settled is None else time.monotonic() - t - AFTER}
    finally:
        p.stop()
    return out


def xmllint_peak(document):
    child = subprocess.Popen(["taskset", "-c", CORES, "xmllint", "--valid", "--noout", document],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    child.returncode = status
    if status != 0:
        sys.exit(f"xmllint --valid failed ({status})")
    return usage.ru_maxrss * 1024


def spread(values):
    med = statistics.median(values)
    return 100 * (max(values) - min(values)) / med if med else 0


def median_spread(values):
    return f"{statistics.median(values) / MIB:7.0f} MiB ({spread(values):3.0f} %)"


def main():
    program = os.path.abspath(sys.argv[1])
    documents = [os.path.abspath(d) for d in sys.argv[2:]]
    rounds = int(os.environ.get("MEMORY_ROUNDS", "1"))
    dtd = os.environ.get("MEMORY_DTD")
    home = tempfile.mkdtemp(prefix="tavrix-memory-wm-")
    xvfb, wm, display = side.start_display(home, "1024x768x24", prefix=["taskset", "-c", XCORE])
    runs = {d: [] for d in documents}
    ours, lint = [], []
    try:
        for _ in range(rounds):
            for d in documents:
                runs[d].append(commands_once(program, d, display))
            if dtd:
                r = side.run_once([program, os.path.abspath(dtd)], display, CORES)
                ours.append((r[2], r[3]))
                lint.append(xmllint_peak(os.path.abspath(dtd)))
    finally:
        side.stop_display(xvfb, wm, home)
    print(f"cores {CORES}, X server on {XCORE}, {rounds} round(s); median (spread); "
          f"readings at idle and {AFTER:.0f} s after it")
    for d, rs in runs.items():
        print(f"{os.path.basename(d)}:")
        base = [r["open"]["after"]["rss"] for r in rs]
        for name in ["open"] + [c for c, _ in COMMANDS]:
            after = [r[name]["after"] for r in rs]
            idle = [r[name]["idle"]["rss"] for r in rs]
            ratios = [a["rss"] / b for a, b in zip(after, base)]
            ratio = statistics.median(ratios)
            aim = "" if name == "open" else f"  x{ratio:.2f} of the open ({spread(ratios):3.0f} %) " + \
                ("met" if ratio <= 1.15 else "missed") + " (aim 1.15)"
            settled = [r[name].get("settled") for r in rs if r[name].get("settled") is not None]
            took = f"  idle after {statistics.median(settled):5.1f} s" if settled else ""
            print(f"  {name:10} idle {median_spread(idle)}  +{AFTER:.0f} s {median_spread([a['rss'] for a in after])}"
                  f"{aim}{took}")
            print(f"  {'':10} peak {median_spread([r[name]['peak'] for r in rs])}; held: C heap "
                  f"{statistics.median(a['heap'] for a in after) / MIB:.0f}, other anon "
                  f"{statistics.median(a['anon'] for a in after) / MIB:.0f} (Java heap committed "
                  f"{statistics.median(a['java_committed'] for a in after) / MIB:.0f}, used "
                  f"{statistics.median(a['java_used'] for a in after) / MIB:.0f}), files "
                  f"{statistics.median(a['files'] for a in after) / MIB:.0f} MiB")
    if dtd:
        peaks = [o[0] for o in ours]
        hwms = [o[1] for o in ours]
        ratio = statistics.median(peaks) / statistics.median(lint)
        print(f"{os.path.basename(dtd)} open: peak {median_spread(peaks)}, VmHWM {median_spread(hwms)}; "
              f"xmllint --valid peak {median_spread(lint)}; ratio {ratio:.2f} "
              f"{'met' if ratio <= 1.3 else 'missed'} (aim 1.3)")


if __name__ == "__main__":
    main()
