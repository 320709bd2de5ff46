#!/usr/bin/env python3
"""Fails when the code breaks the layering of Source/.

- A file of an area includes only its own area and the areas below it.
- Only the start-up routine (App) includes a stand-in of Source/Platform;
  a stand-in includes its own layer, the layers below and the stand-ins
  beside them.
- Tests/<Area>/ mirrors Source/<Area>/ and Tests/Platform/<Name>/ a stand-in;
  a test folder that names neither fails. A test includes its area (or its
  stand-in's layer), the areas below, the stand-ins beside them,
  Tests/Support and its own test headers.
- The libraries of Qt, libxml2, libxslt, curl, libssh2, libzip and JNI are
  included only inside Source/Platform/.
- An area's library (Source/CMakeLists.txt) links only areas below it.
- POSIX file calls (open, read, rename, unlink, ...) appear only in the
  layers of POSIX_FILE_LAYERS and in Source/Platform/; the layers above
  reach files through the file-system registry.

Edit the two tables when an area or a stand-in is added.
"""
import os
import re
import sys

# The areas from the bottom layer up.
LAYERS = [
    "System", "Collections", "Text", "IO", "XML", "RemoteFS", "TextBuffer", "XMLFront", "Markup", "XPath31", "XMLSyntax", "Settings", "XMLProcessor",
    "Grammars",
    "Tables",
    "Drawing", "Coloring", "Windows", "Completion", "Sync", "Workbench", "Dialogs", "ToolWindows",
    "Localization", "App",
]

# Each stand-in of Source/Platform/<Name> and the layer it sits beside.
PLATFORM = {
    "StackTrace": "System",
    "Random": "System",
    "LockFiles": "System",
    "RegistryHive": "System",
    "MIMETypes": "IO",
    "Jvm": "System",
    "XMLEngine": "XML",
    "Gui": "Drawing",
    "Svg": "Drawing",
    "Actions": "Drawing",
    "TreeGrid": "Drawing",
    "Docking": "Drawing",
    "Net": "System",
    "Zip": "System",
    "Script": "Tables",
    "FreeXL": "Tables",
    "SchemaModel": "XMLProcessor",
    "ShellIcons": "Windows",
    "Secrets": "System",
    "DBus": "System",
}

# The layers that may call POSIX file functions and include their headers.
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
errors = []


def rank(area):
    return LAYERS.index(area) if area in LAYERS else None


def unit_rank(parts):
    """The layer of Source/<parts...>: (rank, platform name or None)."""
    if parts[0] == "Platform":
        if len(parts) < 2 or parts[1] not in PLATFORM:
            return None, parts[1] if len(parts) > 1 else "?"
        return rank(PLATFORM[parts[1]]), parts[1]
    return rank(parts[0]), None


def check_include(path, line_no, own_rank, own_platform, is_app, target, allow_platform_any):
    parts = target.split("/")
    if parts[0] not in LAYERS and parts[0] != "Platform":
        return
    r, platform = unit_rank(parts)
    where = f"{path}:{line_no}"
    if r is None:
        errors.append(f"{where}: includes {target}, which no layer table names (scripts/check-layers.py)")
        return
    if platform and not (is_app or allow_platform_any or own_platform or platform in API_STANDINS):
        errors.append(f"{where}: includes the stand-in {target}; only the start-up routine registers stand-ins")
        return
    if r > own_rank and not (allow_platform_any and target == "App/Startup/Startup.h"):
        errors.append(f"{where}: includes {target} of a higher layer")


def scan(path, own_rank, own_platform, is_app, source, is_test=False):
    rel = os.path.relpath(path, ROOT)
    posix_allowed = (not source) or own_platform is not None or own_rank <= max(rank(a) for a in POSIX_FILE_LAYERS)
    with open(path, encoding="utf-8", errors="replace") as f:
        for n, line in enumerate(f, 1):
            if not posix_allowed:
                code = line.split("//", 1)[0]
                c = POSIX_FILE_CALL.search(code)
                if c and not re.search(r'"[^"]*' + re.escape(c.group(1)) + r'\s*\(', code):
                    errors.append(f"{rel}:{n}: calls the POSIX file function {c.group(1)}; above IO, files are reached through the file-system registry")
            m = INCLUDE.match(line)
            if not m:
                continue
            kind, target = m.groups()
            if source and own_platform is None and PLATFORM_LIBRARIES.match(target):
                errors.append(f"{rel}:{n}: includes the platform library header {target} outside Source/Platform/")
            if not posix_allowed and kind == "<" and POSIX_FILE_HEADERS.match(target):
                errors.append(f"{rel}:{n}: includes the POSIX file header {target}; above IO, files are reached through the file-system registry")
            if kind == '"':
                check_include(rel, n, own_rank, own_platform, is_app, target, is_test)


def walk(top):
    for base, _, files in os.walk(top):
        for name in sorted(files):
            if name.endswith((".h", ".cpp")):
                yield os.path.join(base, name)


def main():
    source = os.path.join(ROOT, "Source")
    for path in walk(source):
        parts = os.path.relpath(path, source).split(os.sep)
        if len(parts) < 2:
            continue
        r, platform = unit_rank(parts)
        if r is None:
            errors.append(f"Source/{'/'.join(parts)}: its folder is missing from the layer table (scripts/check-layers.py)")
            continue
        scan(path, r, platform, parts[0] == "App", True)

    tests = os.path.join(ROOT, "Tests")
    for path in walk(tests):
        parts = os.path.relpath(path, tests).split(os.sep)
        if len(parts) < 2 or parts[0] == "Support":
            continue
        # Tests/<Area>/ mirrors Source/<Area>/ (sub-folders hold binaries of
        # their own, such as tests on a real display); Tests/Platform/<Name>/
        # mirrors a stand-in and sits at its layer.
        if parts[0] == "Platform":
            r, platform = unit_rank(parts) if len(parts) > 2 else (None, None)
            if r is None:
                errors.append(f"Tests/{'/'.join(parts)}: Tests/{'/'.join(parts[:2])} mirrors no stand-in of the stand-in table")
                continue
        else:
            r, platform = rank(parts[0]), None
            if r is None:
                errors.append(f"Tests/{'/'.join(parts)}: Tests/{parts[0]} mirrors no area of the layer table")
                continue
        scan(path, r, platform, False, False, is_test=True)

    # Assertion texts name fixed lines, never __LINE__, so that the text a
    # user reports stays the same when the file changes.
    for path in walk(source):
        with open(path, encoding="utf-8", errors="replace") as f:
            for n, line in enumerate(f, 1):
                if "__LINE__" in line and not line.lstrip().startswith("//"):
                    errors.append(f"{os.path.relpath(path, ROOT)}:{n}: names __LINE__; name the unit's fixed line instead")

    # Links of the areas' libraries.
    cmake = os.path.join(source, "CMakeLists.txt")
    libs = {}
    with open(cmake, encoding="utf-8") as f:
        text = f.read()
    for m in re.finditer(r"tavrix_area\(NAME (\w+) DIR ([\w/]+)(?: DEPS ([^)]*))?\)", text):
        name, folder, deps = m.group(1), m.group(2), (m.group(3) or "")
        r, _ = unit_rank(folder.split("/"))
        libs["tavrix_" + name] = r
        if r is None:
            errors.append(f"Source/CMakeLists.txt: area {name} ({folder}) is missing from the layer table")
            continue
        for dep in deps.split():
            if dep.startswith("tavrix_") and dep in libs and libs[dep] is not None and libs[dep] > r:
                errors.append(f"Source/CMakeLists.txt: {name} links {dep} of a higher layer")

    for e in errors:
        print(e)
    if errors:
        print(f"check-layers: {len(errors)} problem(s)")
        return 1
    print("check-layers: every include and link follows the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
