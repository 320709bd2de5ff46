#!/usr/bin/env python3
"""Fails when two source files of one target cannot share a unity batch.

The build compiles the files of each library and test binary in unity
batches (TAVRIX_UNITY in CMakeLists.txt): several .cpp files become one
translation unit, so file-local names (anonymous namespaces, static
functions, macros, using-directives) of the files of one batch meet. Which
files share a batch depends on their order, so a clash may lie dormant until a
new file shifts the batches. This check compiles every target's files as ONE
translation unit, syntax only, which finds every clash whatever the batching.

  scripts/check-unity.py [BUILD_DIR] [--jobs N] [--target NAME ...]

BUILD_DIR (default build/release) is a configured tree whose
compile_commands.json lists every file on its own, that is, a tree configured
with -DTAVRIX_UNITY=OFF; the script configures build/unity-check that way when
BUILD_DIR is not given. Each failing target's errors are printed.
"""
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def targets_of(build_dir):
    with open(os.path.join(build_dir, "compile_commands.json")) as f:
        entries = json.load(f)
    targets = {}
    for e in entries:
        args = shlex.split(e["command"])
        out = args[args.index("-o") + 1]
        m = re.search(r"CMakeFiles/([^/]+)\.dir/", out)
        if not m or not e["file"].endswith(".cpp"):
            continue
        targets.setdefault(m.group(1), []).append((e["file"], args, e["directory"]))
    return targets


def unity_off():
    """The targets a CMakeLists.txt takes out of the unity build."""
    names = set()
    for dirpath, _, files in os.walk(ROOT):
        if "/build" in dirpath or "/." in dirpath:
            continue
        if "CMakeLists.txt" in files:
            with open(os.path.join(dirpath, "CMakeLists.txt")) as f:
                names |= set(re.findall(r"set_target_properties\((\w+) PROPERTIES UNITY_BUILD OFF\)", f.read()))
    return names


def check(name, files, scratch):
    if len(files) < 2:
        return name, 0, ""
    unity = os.path.join(scratch, name + ".cpp")
    with open(unity, "w") as f:
        for path, _, _ in files:
            f.write('#include "%s"\n' % path)
    args = list(files[0][1])
    i = args.index("-o")
    del args[i:i + 2]
    i = args.index("-c")
    del args[i:i + 2]
    args += ["-fsyntax-only", unity]
    r = subprocess.run(args, cwd=files[0][2], capture_output=True, text=True)
    return name, r.returncode, r.stderr


def main():
    argv = sys.argv[1:]
    jobs = int(os.environ.get("TAVRIX_JOBS", "1"))
    only = []
    build_dir = None
    while argv:
        a = argv.pop(0)
        if a == "--jobs":
            jobs = int(argv.pop(0))
        elif a == "--target":
            only.append(argv.pop(0))
        else:
            build_dir = a
    if build_dir is None:
        build_dir = os.path.join(ROOT, "build", "unity-check")
        subprocess.run(["cmake", "-S", ROOT, "-B", build_dir, "-G", "Ninja", "-DTAVRIX_UNITY=OFF",
                        "-DCMAKE_BUILD_TYPE=RelWithDebInfo"], check=True, stdout=subprocess.DEVNULL)
    off = unity_off()
    targets = {k: v for k, v in targets_of(build_dir).items() if k not in off}
    if only:
        targets = {k: v for k, v in targets.items() if k in only}
    failed = []
    with tempfile.TemporaryDirectory() as scratch, \
            concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for name, rc, err in pool.map(lambda kv: check(kv[0], kv[1], scratch), sorted(targets.items())):
            if rc != 0:
                failed.append(name)
                print("=== %s\n%s" % (name, err))
            elif err.strip():
                print("=== %s (warnings)\n%s" % (name, err))
    if failed:
        print("check-unity: %d target(s) cannot be built as one unity batch: %s" % (len(failed), " ".join(failed)))
        return 1
    print("check-unity: %d targets fit in one unity batch each" % len(targets))
    return 0


if __name__ == "__main__":
    sys.exit(main())
