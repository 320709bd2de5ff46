#!/usr/bin/env python3
"""Checks scripts/ctest-run.sh, which decides what a test phase of CI reports.

Each case runs the script on a build tree of its own with a stand-in `ctest`
first on PATH. The stand-in knows a few tests, their labels and how often
each fails (never, on its first run, always), and behaves as ctest does
where the script relies on it: `-N -L <regex>` lists the labelled tests
("  Test #N: name"), a run writes Testing/Temporary/LastTestsFailed.log
("N:name" a line) only when a test failed and leaves an older one in place
otherwise, `--rerun-failed` runs the tests of that log, and the exit code is
8 when a test failed. Each case checks the script's exit code, what it
printed, what it appended to RETRIED_FILE, which tests ran how often and
the failed-tests log left behind.
    python3 scripts/test-ctest-run.py
"""
import json
import os
import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
SCRIPT = ROOT / "scripts" / "ctest-run.sh"

# The stand-in. Its tests are in <tree>/standin.json; the runs of each test
# are counted in <tree>/standin-runs.json, every call is appended to
# <tree>/standin-calls.log.
STANDIN = r'''#!/usr/bin/env python3
import json, os, re, sys
args = sys.argv[1:]
tree = args[args.index("--test-dir") + 1]
temporary = os.path.join(tree, "Testing", "Temporary")
failed_log = os.path.join(temporary, "LastTestsFailed.log")
with open(os.path.join(tree, "standin.json")) as f:
    config = json.load(f)
tests = config["tests"]
with open(os.path.join(tree, "standin-calls.log"), "a") as f:
    f.write(" ".join(args) + "\n")
if "-N" in args:
    label = args[args.index("-L") + 1] if "-L" in args else None
    print("Test project " + tree)
    listed = [(i, t) for i, t in enumerate(tests, 1)
              if label is None or any(re.search(label, l) for l in t.get("labels", []))]
    for i, t in listed:
        print("  Test #%d: %s" % (i, t["name"]))
    print("\nTotal Tests: %d" % len(listed))
    sys.exit(0)
calls_file = os.path.join(tree, "standin-run-calls")
calls = int(open(calls_file).read()) + 1 if os.path.exists(calls_file) else 1
open(calls_file, "w").write(str(calls))
if config.get("broken_once") and calls == 1:
    # A test list that does not load this time (a test binary's listing
    # timed out): an error before any test runs, and no failed-tests log
    # written.
    print("CMake Error: the test list could not be read", file=sys.stderr)
    sys.exit(8)
chosen = list(enumerate(tests, 1))
if "--rerun-failed" in args:
    with open(failed_log) as f:
        names = {line.strip().split(":", 1)[1] for line in f if line.strip()}
    chosen = [(i, t) for i, t in chosen if t["name"] in names]
runs_file = os.path.join(tree, "standin-runs.json")
runs = json.load(open(runs_file)) if os.path.exists(runs_file) else {}
failed = []
for i, t in chosen:
    runs[t["name"]] = runs.get(t["name"], 0) + 1
    fail = t.get("fail", "never")
    bad = fail == "always" or (fail == "once" and runs[t["name"]] == 1)
    print("%d/%d Test #%d: %s ... %s" % (i, len(tests), i, t["name"], "***Failed" if bad else "Passed"))
    if bad:
        failed.append((i, t["name"]))
json.dump(runs, open(runs_file, "w"))
if not failed:
    sys.exit(0)
if not config.get("no_log"):
    os.makedirs(temporary, exist_ok=True)
    with open(failed_log, "w") as f:
        for i, name in failed:
            f.write("%d:%s\n" % (i, name))
print("Errors while running CTest")
sys.exit(8)
'''

DISPLAY = ["display"]


def run_case(work, case):
    tree = pathlib.Path(work) / case["name"]
    (tree / "Testing" / "Temporary").mkdir(parents=True)
    (tree / "standin.json").write_text(json.dumps(case["config"]))
    if "old_log" in case:
        (tree / "Testing" / "Temporary" / "LastTestsFailed.log").write_text(case["old_log"])
    retried = tree / "retried.txt"
    env = dict(os.environ, PATH=str(pathlib.Path(work) / "bin") + os.pathsep + os.environ["PATH"],
               RETRIED_FILE=str(retried))
    p = subprocess.run(["bash", str(SCRIPT), str(tree), "2"], env=env, capture_output=True, text=True, timeout=60)
    runs_file = tree / "standin-runs.json"
    runs = json.loads(runs_file.read_text()) if runs_file.exists() else {}
    log_file = tree / "Testing" / "Temporary" / "LastTestsFailed.log"
    return {
        "rc": p.returncode,
        "out": p.stdout,
        "retried": retried.read_text() if retried.exists() else "",
        "runs": runs,
        "log": log_file.read_text() if log_file.exists() else None,
        "tree": str(tree),
    }


def main():
    # name, the stand-in's tests, what the script must do.
    cases = [
        {"name": "all pass",
         "config": {"tests": [{"name": "A.*"}, {"name": "D.*", "labels": DISPLAY}]},
         "ok": True, "says": ["tests that needed a second try: none"], "retried": [],
         "runs": {"A.*": 1, "D.*": 1}},
        {"name": "display fails once",
         "config": {"tests": [{"name": "A.*"}, {"name": "D.*", "labels": DISPLAY, "fail": "once"},
                              {"name": "E.*", "labels": DISPLAY}]},
         "ok": True, "says": ["tests that needed a second try:\n  D.*\n"], "retried": ["D.*"],
         "runs": {"A.*": 1, "D.*": 2, "E.*": 1}, "log": ["2:D.*"]},
        {"name": "two display fail once",
         "config": {"tests": [{"name": "D.*", "labels": DISPLAY, "fail": "once"},
                              {"name": "E.*", "labels": DISPLAY, "fail": "once"}]},
         "ok": True, "says": ["  D.*\n  E.*\n"], "retried": ["D.*", "E.*"],
         "runs": {"D.*": 2, "E.*": 2}},
        {"name": "display fails twice",
         "config": {"tests": [{"name": "A.*"}, {"name": "D.*", "labels": DISPLAY, "fail": "always"}]},
         "ok": False, "says": ["failed on both runs"], "retried": [],
         "runs": {"A.*": 1, "D.*": 2}, "log": ["2:D.*"]},
        {"name": "other fails beside display",
         "config": {"tests": [{"name": "A.*", "fail": "once"}, {"name": "D.*", "labels": DISPLAY, "fail": "once"}]},
         "ok": False, "says": ["failed (not retried: only display tests are):\n  A.*\n",
                               "display tests that failed too (not run again):\n  D.*\n"],
         "retried": [], "runs": {"A.*": 1, "D.*": 1}, "log": ["1:A.*", "2:D.*"]},
        {"name": "other fails alone",
         "config": {"tests": [{"name": "A.*", "fail": "once"}, {"name": "D.*", "labels": DISPLAY}]},
         "ok": False, "says": ["failed (not retried: only display tests are):\n  A.*\n"], "retried": [],
         "runs": {"A.*": 1, "D.*": 1}, "log": ["1:A.*"]},
        # ctest failed and wrote no failed-tests log: nothing says what
        # failed, so the run fails.
        {"name": "no failed-tests log",
         "config": {"tests": [{"name": "D.*", "labels": DISPLAY, "fail": "once"}], "no_log": True},
         "ok": False, "says": [], "retried": [], "runs": {"D.*": 1}},
        # The log of an earlier run names a display test; this run fails
        # before any test runs (and would not on a second). The old log is not
        # this run's failures.
        {"name": "stale failed-tests log",
         "config": {"tests": [{"name": "A.*"}, {"name": "D.*", "labels": DISPLAY}], "broken_once": True},
         "old_log": "2:D.*\n", "ok": False, "says": [], "retried": [], "runs": {}},
    ]
    failures = []
    with tempfile.TemporaryDirectory() as work:
        bin_dir = pathlib.Path(work) / "bin"
        bin_dir.mkdir()
        (bin_dir / "ctest").write_text(STANDIN)
        (bin_dir / "ctest").chmod(0o755)
        for case in cases:
            r = run_case(work, case)
            problems = []
            if (r["rc"] == 0) != case["ok"]:
                problems.append("exit code %d, wanted %s" % (r["rc"], "0" if case["ok"] else "a failure"))
            for text in case["says"]:
                if text not in r["out"]:
                    problems.append("did not print %r" % text)
            wanted_retried = "".join("%s: %s\n" % (r["tree"], t) for t in case["retried"])
            if r["retried"] != wanted_retried:
                problems.append("RETRIED_FILE holds %r, wanted %r" % (r["retried"], wanted_retried))
            if r["runs"] != case["runs"]:
                problems.append("tests ran %s, wanted %s" % (r["runs"], case["runs"]))
            if "log" in case and (r["log"] or "").split() != case["log"]:
                problems.append("failed-tests log %r, wanted the lines %s" % (r["log"], case["log"]))
            if problems:
                failures.append(case["name"])
                print("FAIL %s:\n  %s\n  output:\n%s" % (case["name"], "\n  ".join(problems), r["out"]))
            else:
                print("ok   %s" % case["name"])
    if failures:
        print("test-ctest-run: %d of %d cases failed: %s" % (len(failures), len(cases), ", ".join(failures)))
        return 1
    print("test-ctest-run: all %d cases passed" % len(cases))
    return 0


if __name__ == "__main__":
    sys.exit(main())
