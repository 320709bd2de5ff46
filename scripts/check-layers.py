#!/usr/bin/env python3
"""Fails when the code breaks the layering of Source/.

The layers are one graph, declared once: each tavrix_area(...) line of
Source/CMakeLists.txt names in AREAS the areas it stands on directly. This
script reads those lines and checks:

- The graph has no cycle, names only areas that exist, and no edge that
  another edge already implies (the table holds direct dependencies only).
- A file of an area includes only its own area and the areas it stands on,
  directly or through others. A file in no area (App/main.cpp) may include
  any area.
- Only the start-up routine (App) includes a stand-in of Source/Platform,
  except the stand-ins of API_STANDINS, whose headers are the API their
  layer is written on.
- Tests/<Area>/ mirrors Source/<Area>/ and Tests/Platform/<Name>/ a
  stand-in; a test folder that names neither fails. A test includes its
  area, the areas below it, the areas its test binary links (DEPS of its
  tavrix_tests line) and theirs, the stand-ins beside them (those that
  stand only on these), Tests/Support, its own test headers and the
  start-up routine's header.
- The libraries of Qt, libxml2, libxslt, curl, libssh2, libzip and JNI are
  included only inside Source/Platform/.
- POSIX file calls (open, read, rename, unlink, ...) appear only in the
  areas of POSIX_FILE_LAYERS and in Source/Platform/; the areas above
  reach files through the file-system registry.
- ARCHITECTURE.md shows the graph as this script prints it.

    check-layers.py            check
    check-layers.py --graph    rewrite the graph in ARCHITECTURE.md
"""
import os
import re
import sys

# The areas that may call POSIX file functions and include their headers.
POSIX_FILE_LAYERS = {"System", "Collections", "Text", "IO"}
POSIX_FILE_HEADERS = re.compile(r"^(fcntl\.h|dirent\.h|sys/stat\.h|sys/file\.h|sys/xattr\.h)$")
POSIX_FILE_CALL = re.compile(
    r"(?<![\w.>])(?:::)?(open|openat|creat|read|write|pread|pwrite|close|rename|renameat|unlink|unlinkat|"
    r"stat|lstat|fstat|mkdir|rmdir|opendir|readdir|fsync|ftruncate|truncate|mkstemp|mkdtemp|link|symlink|"
    r"readlink|chmod|fchmod|chown|fchown|fopen)\s*\(")

# Stand-ins whose headers are the API their layer is written on (the
# Windows GUI, the Java runtime, the transfer and archive objects, the secret store): units of that layer and above include them
# directly, as the system's code calls the platform there.
API_STANDINS = {"Gui", "Svg", "Actions", "TreeGrid", "Docking", "Jvm", "Net", "Zip", "Secrets"}

PLATFORM_LIBRARIES = re.compile(
    r"^(Q[A-Za-z0-9]*(/|$)|qt[a-z0-9]*/|libxml/|libxslt/|libexslt/|curl/|libssh2|zip\.h|zipconf\.h|jni\.h|jni_md\.h|duktape\.h|duk_config\.h|freexl\.h|libsecret/)")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
SOURCE = os.path.join(ROOT, "Source")
TESTS = os.path.join(ROOT, "Tests")
CMAKE = os.path.join(SOURCE, "CMakeLists.txt")
ARCHITECTURE = os.path.join(ROOT, "ARCHITECTURE.md")
GRAPH_BEGIN = "<!-- The graph of Source/CMakeLists.txt, written by scripts/check-layers.py --graph -->"
GRAPH_END = "<!-- end of the graph -->"
errors = []


class Area:
    def __init__(self, name, folder, areas, deps):
        self.name, self.folder, self.areas, self.deps = name, folder, areas, deps
        self.below = set()  # every area this one stands on
        self.platform = folder.startswith("Platform/")
        self.app = folder.startswith("App/")


def read_table():
    """The areas of Source/CMakeLists.txt in the order they are declared."""
    with open(CMAKE, encoding="utf-8") as f:
        text = re.sub(r"#[^\n]*", "", f.read())
    areas = {}
    for m in re.finditer(r"\btavrix_area\(([^)]*)\)", text):
        args, key, values = {}, None, m.group(1).split()
        for v in values:
            if v in ("NAME", "DIR", "AREAS", "DEPS", "EXCLUDE"):
                key = v
                args.setdefault(key, [])
            elif key:
                args[key].append(v)
        name, folder = args["NAME"][0], args["DIR"][0]
        areas[name] = Area(name, folder, args.get("AREAS", []), args.get("DEPS", []))
    for a in areas.values():
        for d in a.areas:
            if d not in areas:
                errors.append(f"Source/CMakeLists.txt: {a.name} stands on {d}, which is no area")
        for d in a.deps:
            if d.startswith("tavrix_") and d[7:] in areas:
                errors.append(f"Source/CMakeLists.txt: {a.name} links the area {d} in DEPS; name it in AREAS")
        a.areas = [d for d in a.areas if d in areas]

    def below(a, path):
        if a.below or not a.areas:
            return a.below
        for d in a.areas:
            if d in path:
                errors.append(f"Source/CMakeLists.txt: the areas {' -> '.join(path + [d])} make a cycle")
                continue
            a.below |= {d} | below(areas[d], path + [d])
        return a.below

    for a in areas.values():
        below(a, [a.name])
    for a in areas.values():
        for d in a.areas:
            for other in a.areas:
                if other != d and d in areas[other].below:
                    errors.append(f"Source/CMakeLists.txt: {a.name} names {d}, which {other} already brings")
    return areas


def graph_text(areas):
    """The graph bottom-up, one area a line with the areas it stands on
    directly."""
    shown = list(areas.values())
    done, order = set(), []
    while len(order) < len(shown):
        for a in shown:
            if a.name not in done and all(d in done or d not in areas for d in a.areas):
                done.add(a.name)
                order.append(a)
                break
        else:
            break
    width = max(len(a.name) for a in order) + 1
    lines = [f"{(a.name + (' ' if a.areas else '')).ljust(width) if a.areas else a.name}"
             f"{'<- ' + ' '.join(a.areas) if a.areas else ''}".rstrip() for a in order]
    edges = sum(len(a.areas) for a in areas.values())
    return "```text\n" + "\n".join(lines) + "\n```\n" + \
        f"({len(areas)} libraries, {edges} direct edges.)\n"


def check_architecture(areas, write):
    with open(ARCHITECTURE, encoding="utf-8") as f:
        text = f.read()
    if GRAPH_BEGIN not in text or GRAPH_END not in text:
        errors.append(f"ARCHITECTURE.md: the graph's markers are missing ({GRAPH_BEGIN})")
        return
    head, rest = text.split(GRAPH_BEGIN, 1)
    shown, tail = rest.split(GRAPH_END, 1)
    want = "\n" + graph_text(areas)
    if shown == want:
        return
    if write:
        with open(ARCHITECTURE, "w", encoding="utf-8") as f:
            f.write(head + GRAPH_BEGIN + want + GRAPH_END + tail)
        print("check-layers: ARCHITECTURE.md shows the graph anew")
    else:
        errors.append("ARCHITECTURE.md: the graph differs from Source/CMakeLists.txt (scripts/check-layers.py --graph)")


def read_aggregates(areas):
    """The interface libraries of Source/CMakeLists.txt that stand for
    several areas (tavrix_all), and their areas."""
    with open(CMAKE, encoding="utf-8") as f:
        text = re.sub(r"#[^\n]*", "", f.read())
    aggregates = {}
    for m in re.finditer(r"\btarget_link_libraries\((tavrix_\w+) INTERFACE([^)]*)\)", text):
        aggregates[m.group(1)] = {v[7:] for v in m.group(2).split() if v.startswith("tavrix_") and v[7:] in areas}
    return aggregates


def read_test_binaries(areas):
    """The folder of each test binary of Tests/ and the areas it links."""
    aggregates = read_aggregates(areas)
    binaries = {}
    for base, _, files in os.walk(TESTS):
        if "CMakeLists.txt" not in files:
            continue
        with open(os.path.join(base, "CMakeLists.txt"), encoding="utf-8") as f:
            text = re.sub(r"#[^\n]*", "", f.read())
        for m in re.finditer(r"\btavrix_(?:gui_)?tests\(([^)]*)\)", text):
            values = m.group(1).split()
            if "DIR" not in values:
                continue
            folder = values[values.index("DIR") + 1]
            links = set()
            for v in values:
                if v == "tavrix_all":
                    links |= set(areas)
                elif v.startswith("tavrix_") and v[7:] in areas:
                    links.add(v[7:])
                elif v in aggregates:
                    links |= aggregates[v]
            binaries[folder] = links
    return binaries


def area_of(areas, rel):
    """The area whose folder holds the path (relative to Source/), or None."""
    best = None
    for a in areas.values():
        if rel.startswith(a.folder + "/") and (best is None or len(a.folder) > len(best.folder)):
            best = a
    return best


def scan(areas, tops, path, own, source, is_test=False, links=()):
    """Checks one file; own is its area, or None for App's files in no area
    (the program's main, the start-up routine's header, App's tests)."""
    rel = os.path.relpath(path, ROOT)
    posix_allowed = (not source) or (own is not None and (own.platform or own.name in POSIX_FILE_LAYERS))
    allowed = None
    if own is not None:
        allowed = {own.name} | own.below
        if is_test:
            for name in links:
                allowed |= {name} | areas[name].below
            allowed |= {s.name for s in areas.values() if s.platform and set(s.areas) <= allowed}
    with open(path, encoding="utf-8", errors="replace") as f:
        for n, line in enumerate(f, 1):
            where = f"{rel}:{n}"
            if not posix_allowed:
                code = line.split("//", 1)[0]
                c = POSIX_FILE_CALL.search(code)
                if c and not re.search(r'"[^"]*' + re.escape(c.group(1)) + r'\s*\(', code):
                    errors.append(f"{where}: calls the POSIX file function {c.group(1)}; above IO, files are reached through the file-system registry")
            m = INCLUDE.match(line)
            if not m:
                continue
            kind, target = m.groups()
            if source and (own is None or not own.platform) and PLATFORM_LIBRARIES.match(target):
                errors.append(f"{where}: includes the platform library header {target} outside Source/Platform/")
            if not posix_allowed and kind == "<" and POSIX_FILE_HEADERS.match(target):
                errors.append(f"{where}: includes the POSIX file header {target}; above IO, files are reached through the file-system registry")
            if kind != '"' or target.split("/")[0] not in tops or own is None:
                continue
            to = area_of(areas, target)
            if to is None:
                if target.startswith("App/") and own.app:
                    continue
                errors.append(f"{where}: includes {target}, which lies in no area of Source/CMakeLists.txt")
            elif to.name not in allowed:
                errors.append(f"{where}: includes {target} of {to.name}, which {own.name} does not stand on (its AREAS in Source/CMakeLists.txt)")
            elif to.platform and source and not (own.app or own.platform or to.name in API_STANDINS):
                errors.append(f"{where}: includes the stand-in {target}; only the start-up routine registers stand-ins")


def walk(top):
    for base, _, files in os.walk(top):
        for name in sorted(files):
            if name.endswith((".h", ".cpp")):
                yield os.path.join(base, name)


def main():
    write_graph = "--graph" in sys.argv[1:]
    areas = read_table()
    table_errors = bool(errors)  # a graph with a cycle has no order to show
    tops = {d for d in os.listdir(SOURCE) if os.path.isdir(os.path.join(SOURCE, d))}
    for a in areas.values():
        if not os.path.isdir(os.path.join(SOURCE, a.folder)):
            errors.append(f"Source/CMakeLists.txt: area {a.name} names the folder Source/{a.folder}, which does not exist")

    for path in walk(SOURCE):
        rel = os.path.relpath(path, SOURCE)
        if os.sep not in rel:
            continue
        own = area_of(areas, rel.replace(os.sep, "/"))
        if own is None and not rel.startswith("App" + os.sep):
            errors.append(f"Source/{rel}: its folder is no area of Source/CMakeLists.txt")
            continue
        scan(areas, tops, path, own, True)

    binaries = read_test_binaries(areas)
    for path in walk(TESTS):
        rel = os.path.relpath(path, TESTS).replace(os.sep, "/")
        parts = rel.split("/")
        if len(parts) < 2 or parts[0] == "Support":
            continue
        # Tests/<Area>/ mirrors Source/<Area>/ (sub-folders hold binaries of
        # their own, such as tests on a real display); Tests/Platform/<Name>/
        # mirrors a stand-in.
        own = area_of(areas, rel)
        if own is None and parts[0] != "App":
            errors.append(f"Tests/{rel}: Tests/{'/'.join(parts[:2] if parts[0] == 'Platform' else parts[:1])} mirrors no area of Source/CMakeLists.txt")
            continue
        folder = max((b for b in binaries if rel.startswith(b + "/")), key=len, default=None)
        scan(areas, tops, path, own, False, is_test=True, links=binaries.get(folder, ()))

    # Assertion texts name fixed lines, never __LINE__, so that the text a
    # user reports stays the same when the file changes.
    for path in walk(SOURCE):
        with open(path, encoding="utf-8", errors="replace") as f:
            for n, line in enumerate(f, 1):
                if "__LINE__" in line and not line.lstrip().startswith("//"):
                    errors.append(f"{os.path.relpath(path, ROOT)}:{n}: names __LINE__; name the unit's fixed line instead")

    if not table_errors:
        check_architecture(areas, write_graph)

    for e in errors:
        print(e)
    if errors:
        print(f"check-layers: {len(errors)} problem(s)")
        return 1
    print(f"check-layers: every include follows the graph of {len(areas)} areas")
    return 0


if __name__ == "__main__":
    sys.exit(main())
