#!/usr/bin/env python3
"""Where an editor's resident memory lies while it opens one document:

  memory-by-region.py PROGRAM DOCUMENT [CORE] [INTERVAL]

Starts PROGRAM DOCUMENT on an Xvfb with openbox (open-side-by-side.py's
display, fresh home, pinned to CORE) and reads /proc/PID/smaps of the main
process every INTERVAL seconds (0.1 unless told) until its CPU goes idle
(open-side-by-side.py's measure). Each mapping falls into one region:

  heap      the main C heap ([heap])
  anon      other anonymous memory (thread arenas, the Java machine's heap
            and its own memory, thread stacks)
  file:X    file-backed mappings, X the file's name (libraries, fonts, the
            class archive, the document if mapped)
  other     [stack], [vdso] and the like

It prints the regions' resident sizes (Rss, and the file pages of a file
mapping: Rss minus its anonymous part) at the sample with the largest total
(the peak) and at the settled sample, the regions that differ most
between the two, and a coarse time line of the totals. A file mapping's
resident pages are counted in full, shared or not, as the kernel's RSS
counts them.

MEMORY_BY_REGION_WRAP, when set, is a command put before PROGRAM (words
separated by blanks, heaptrack -o FILE say); the process read is then the
one running PROGRAM. JAVA_TOOL_OPTIONS passes on to the program (the Java
machine reads it: -XX:NativeMemoryTracking=summary -XX:+StartAttachListener
lets MEMORY_BY_REGION_JCMD=1 print jcmd's VM.native_memory summary at the
settled sample). MEMORY_BY_REGION_VALIDATION=off opens in a home whose
preferences switch the automatic validation off (open-dtd-bound.py's).
"""
import collections
import importlib.util
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("side_by_side", os.path.join(HERE, "open-side-by-side.py"))
side = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(side)
_spec = importlib.util.spec_from_file_location("dtd_bound", os.path.join(HERE, "open-dtd-bound.py"))
dtd_bound = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(dtd_bound)

KIB = 1024


def region_of(name, perms, program):
    if name == program:
        # The program's own mappings by their permissions: code, read-only
        # data (relocated at start where written), data.
        return "file:" + os.path.basename(name) + " " + perms
    if name == "[heap]":
        return "heap"
    if not name:
        return "anon"
    if name.startswith("["):
        return "other"
    return "file:" + os.path.basename(name.split(" (deleted)")[0])


def read_smaps(pid, program=""):
    """Per region: resident bytes and the anonymous part of them."""
    rss = collections.Counter()
    anon = collections.Counter()
    region = None
    try:
        with open(f"/proc/{pid}/smaps") as f:
            for line in f:
                first = line.split(None, 1)[0]
                if "-" in first and not first.endswith(":"):
                    parts = line.split(None, 5)
                    region = region_of(parts[5].strip() if len(parts) > 5 else "", parts[1], program)
                elif first == "Rss:":
                    rss[region] += int(line.split()[1]) * KIB
                elif first == "Anonymous:":
                    anon[region] += int(line.split()[1]) * KIB
    except OSError:
        return None
    return rss, anon


def program_pid(root, program):
    """The process of the tree at root that runs program, if it started."""
    for p in side.tree(root):
        try:
            if os.path.realpath(f"/proc/{p}/exe") == os.path.realpath(program):
                return p
        except OSError:
            pass
    return None


def summary(rss, anon, top=14):
    rows = []
    files = sum(v for k, v in rss.items() if k.startswith("file:"))
    file_anon = sum(v for k, v in anon.items() if k.startswith("file:"))
    rows.append(f"  total {sum(rss.values()) / 2**20:8.1f} MiB")
    rows.append(f"  heap  {rss['heap'] / 2**20:8.1f} MiB")
    rows.append(f"  anon  {rss['anon'] / 2**20:8.1f} MiB")
    rows.append(f"  files {files / 2**20:8.1f} MiB, of it file pages {(files - file_anon) / 2**20:.1f} MiB")
    rows.append(f"  other {rss['other'] / 2**20:8.1f} MiB")
    biggest = sorted((k for k in rss if k.startswith("file:")), key=lambda k: -rss[k])[:top]
    for k in biggest:
        rows.append(f"    {k[5:]:44} {rss[k] / 2**20:7.1f} MiB (file pages {(rss[k] - anon[k]) / 2**20:6.1f})")
    return "\n".join(rows)


def main():
    program, document = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    core = int(sys.argv[3]) if len(sys.argv) > 3 else 2
    interval = float(sys.argv[4]) if len(sys.argv) > 4 else 0.1
    home = tempfile.mkdtemp(prefix="tavrix-regions-wm-")
    xvfb, wm, display = side.start_display(home)
    run_home = tempfile.mkdtemp(prefix="tavrix-regions-")
    env = {"DISPLAY": display, "HOME": run_home, "XDG_CONFIG_HOME": os.path.join(run_home, "config"),
           "XDG_CACHE_HOME": os.path.join(run_home, "cache"), "XDG_RUNTIME_DIR": os.path.join(run_home, "runtime"),
           "QT_QPA_PLATFORM": "xcb", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "PATH": "/usr/bin:/bin"}
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
    if os.environ.get("MEMORY_BY_REGION_VALIDATION") == "off":
        dtd_bound.validation_off(program)(run_home)
    if os.environ.get("JAVA_TOOL_OPTIONS"):
        env["JAVA_TOOL_OPTIONS"] = os.environ["JAVA_TOOL_OPTIONS"]
    wrap = os.environ.get("MEMORY_BY_REGION_WRAP", "").split()
    samples = []
    settled = None
    jcmd = None
    start = time.monotonic()
    child = subprocess.Popen(["taskset", "-c", str(core)] + wrap + [program, document], env=env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    pid = child.pid if not wrap else None
    try:
        last_cpu, last_busy = 0.0, start
        while time.monotonic() - start < side.LIMIT:
            time.sleep(interval)
            now = time.monotonic()
            if pid is None:
                pid = program_pid(child.pid, program)
                if pid is None:
                    continue
            before = side.cpu_and_rss([pid])[1]
            got = read_smaps(pid, os.path.realpath(program))
            after = side.cpu_and_rss([pid])[1]
            if got is None or child.poll() is not None:
                break
            # smaps is not read at one instant: a sample whose sum passes
            # the resident size read around it (the Java machine moving its
            # mappings meanwhile, say) is left out.
            if sum(got[0].values()) <= 1.05 * max(before, after) + (16 << 20):
                samples.append((now - start, *got))
            cpu, _ = side.cpu_and_rss([pid])
            if cpu - last_cpu > side.QUIET_SHARE * (now - last_busy) + 1.0 / side.TICK:
                last_cpu, last_busy = cpu, now
            elif now - last_busy >= side.QUIET_SPELL and now - start > 1.0:
                settled = last_busy - start
                if os.environ.get("MEMORY_BY_REGION_JCMD"):
                    jcmd = subprocess.run(["jcmd", str(pid), "VM.native_memory", "summary"], capture_output=True,
                                          text=True).stdout
                break
    finally:
        if wrap and pid is not None:
            # The wrapper (heaptrack) writes its data as the program ends:
            # the program is asked to quit and the wrapper waited for.
            try:
                os.kill(pid, 15)
                child.wait(timeout=120)
            except (ProcessLookupError, subprocess.TimeoutExpired):
                pass
        try:
            os.killpg(child.pid, 9)
        except ProcessLookupError:
            pass
        child.wait()
        side.stop_display(xvfb, wm, home)
        subprocess.run(["rm", "-rf", run_home])
    if not samples:
        print("no samples")
        return
    peak = max(samples, key=lambda s: sum(s[1].values()))
    last = samples[-1]
    print(f"{os.path.basename(document)}, core {core}, {len(samples)} samples every {interval} s, "
          f"settled {'%.2f s' % settled if settled is not None else 'never'}")
    print(f"peak at {peak[0]:.1f} s:")
    print(summary(peak[1], peak[2]))
    print(f"settled at {last[0]:.1f} s:")
    print(summary(last[1], last[2]))
    keys = set(peak[1]) | set(last[1])
    moved = sorted(keys, key=lambda k: -abs(peak[1][k] - last[1][k]))[:6]
    print("peak - settled, by region:")
    for k in moved:
        print(f"  {k:46} {(peak[1][k] - last[1][k]) / 2**20:+8.1f} MiB")
    if jcmd:
        print(jcmd)
    print("time line (s: total / heap / anon / files, MiB):")
    step = max(1, len(samples) // 40)
    for s in samples[::step]:
        files = sum(v for k, v in s[1].items() if k.startswith("file:"))
        print(f"  {s[0]:6.1f}: {sum(s[1].values()) / 2**20:7.1f} / {s[1]['heap'] / 2**20:7.1f} / "
              f"{s[1]['anon'] / 2**20:7.1f} / {files / 2**20:6.1f}")


if __name__ == "__main__":
    main()
