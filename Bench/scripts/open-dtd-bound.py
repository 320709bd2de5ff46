#!/usr/bin/env python3
"""The DTD-bound document's open against its reference, in one run on one core:

  open-dtd-bound.py PROGRAM DOCUMENT [ROUNDS] [CORE]

DOCUMENT is make-documents.py's dtd-100M.xml (its DTD beside it). Each round,
interleaved and pinned to CORE:
- ours: PROGRAM opening DOCUMENT on an Xvfb with openbox, in a fresh home,
  from exec to its CPU idle (open-side-by-side.py's measure: under 2 % of a
  core for 1.5 s), and its peak resident set;
- our bare open: PROGRAM opening the same file, measured the same way, in a
  fresh home whose preferences switch the automatic validation off (the
  shipped "Preferences.xml" with automatic_validation false): the load, the
  first paint and the XML views' pass, without the grammar's validation. (A
  copy under another name is no bare open: the program recognises XML by
  its content.)
- xmllint --valid --noout DOCUMENT: its real and processor time.
The aim's ratio is ours / (xmllint + bare open), per round and over the
medians; the spread of each figure is (largest - smallest) / median.
"""
import importlib.util
import os
import re
import resource
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("side_by_side", os.path.join(HERE, "open-side-by-side.py"))
side = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(side)


def xmllint_once(document, core):
    """Real and processor time of xmllint validating the document."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    done = subprocess.run(["taskset", "-c", str(core), "xmllint", "--valid", "--noout", document],
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    real = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if done.returncode != 0:
        sys.exit(f"xmllint --valid failed ({done.returncode}): {done.stderr[:500]}")
    return real, (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def validation_off(program):
    """A prepare step for run_once: the program's shipped preferences with
    the automatic validation switched off, written into the home's user
    settings folder ("<product> <major version>" below XDG_CONFIG_HOME)."""
    with open(os.path.join(HERE, "..", "..", "CMakeLists.txt")) as f:
        found = re.search(r"project\((\w+) VERSION (\d+)", f.read())
    folder = f"{found.group(1)} {found.group(2)}"
    with open(os.path.join(os.path.dirname(program), "Settings", "Preferences.xml")) as f:
        text = f.read()
    tag = "<automatic_validation>true</automatic_validation>"
    if tag not in text:
        sys.exit("the shipped preferences hold no automatic_validation switched on")
    text = text.replace(tag, "<automatic_validation>false</automatic_validation>")

    def prepare(home):
        settings = os.path.join(home, "config", folder, "Settings")
        os.makedirs(settings, mode=0o700)
        os.chmod(os.path.join(home, "config"), 0o700)
        os.chmod(os.path.join(home, "config", folder), 0o700)
        with open(os.path.join(settings, "Preferences.xml"), "w") as f:
            f.write(text)
    return prepare


def spread(values):
    med = statistics.median(values)
    return 100 * (max(values) - min(values)) / med if med else 0


def main():
    program, document = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    core = int(sys.argv[4]) if len(sys.argv) > 4 else 2
    prepare = validation_off(program)
    home = tempfile.mkdtemp(prefix="tavrix-side-wm-")
    xvfb, wm, display = side.start_display(home)
    ours, bare, lint = [], [], []
    try:
        for _ in range(rounds):
            ours.append(side.run_once([program, document], display, core))
            bare.append(side.run_once([program, document], display, core, prepare))
            lint.append(xmllint_once(document, core))
    finally:
        side.stop_display(xvfb, wm, home)
    print(f"{os.path.basename(document)}, {rounds} rounds interleaved, core {core}; median (spread %)")
    for name, runs in (("tavrix", ours), ("bare open", bare)):
        settled = [r[0] for r in runs if r[0] is not None]
        peaks = [r[2] / 2**20 for r in runs]
        if len(settled) < len(runs):
            print(f"{name:10} settled in {len(settled)}/{len(runs)} runs only")
        if settled:
            print(f"{name:10} settled {statistics.median(settled):7.2f} s ({spread(settled):4.0f} %)  "
                  f"cpu {statistics.median(r[1] for r in runs):7.2f} s  "
                  f"peak rss {statistics.median(peaks):7.0f} MiB ({spread(peaks):4.0f} %)")
    reals = [r[0] for r in lint]
    cpus = [r[1] for r in lint]
    print(f"{'xmllint':10} real {statistics.median(reals):7.2f} s ({spread(reals):4.0f} %)  "
          f"cpu {statistics.median(cpus):7.2f} s ({spread(cpus):4.0f} %)")
    if all(r[0] is not None for r in ours + bare):
        ratios = [o[0] / (b[0] + x[0]) for o, b, x in zip(ours, bare, lint)]
        reference = statistics.median(b[0] for b in bare) + statistics.median(reals)
        print(f"ratio ours / (xmllint + bare open): {statistics.median(r[0] for r in ours) / reference:.2f} "
              f"over the medians; per round {', '.join(f'{r:.2f}' for r in ratios)} "
              f"(spread {spread(ratios):.0f} %); aim 1.5")


if __name__ == "__main__":
    main()
