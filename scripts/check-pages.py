#!/usr/bin/env python3
"""Fails when the project's pages grow long or name paths that do not exist.

- Each README.md of the tree (the root's, each area's, Tests/, Bench/,
  Fuzz/) stays within PAGE_LIMIT bytes: a page says its area's flow, and
  histories belong in commit messages.
- ARCHITECTURE.md, without the graph that check-layers.py writes into it,
  stays within MAP_LIMIT bytes.
- Every path in backticks in these pages, ARCHITECTURE.md and GLOSSARY.md
  names a tracked file or folder: from the page's own folder, from the
  root, or as the end of a tracked path (a unit named from inside its
  area). A token is taken as a path when it ends in a source or page
  extension or a slash, or starts at a folder of the tree, and holds no
  placeholder (`<Area>`, `*`, `…`), no URL, no absolute or home path and no
  path of a build or install tree.

    check-pages.py    check
"""
import os
import re
import subprocess
import sys

PAGE_LIMIT = 8 * 1024
MAP_LIMIT = 12 * 1024

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
GRAPH = re.compile(r"<!-- The graph of Source/CMakeLists.txt.*?<!-- end of the graph -->", re.S)
BACKTICKS = re.compile(r"`([^`\n]+)`")
EXTENSIONS = (".h", ".cpp", ".md", ".py", ".sh", ".txt", ".cmake", ".java", ".xml", ".po", ".json")
# Folders that exist only once something is built or installed.
GENERATED = ("build/", "bench/", "tests/", "fuzz/", "bin/", "share/", "Unity/")
UNIT_SUFFIXES = ("", ".h", ".cpp", ".java")
# Files the pages name that are outside the tree by nature: a system header,
# what the build or the program writes, and the sources of generated tables
# that stay outside the repository.
OUTSIDE = {"jni.h", "Java/Tavrix.jar", "Active.txt", "Recent.txt", "Blocks-8.0.0.txt",
           "UnicodeData-6.0.0.txt"}


def tracked(*patterns):
    out = subprocess.run(["git", "ls-files", *patterns], cwd=ROOT, capture_output=True, text=True,
                         check=True).stdout
    return [p for p in out.split("\n") if p]


def tree_index():
    """Every tracked file and folder, as "/"-prefixed paths for suffix look-ups."""
    paths, folders = set(), set()
    for path in tracked():
        parts = path.split("/")
        for i in range(1, len(parts)):
            folders.add("/".join(parts[:i]))
        paths.add(path)
    return paths | folders, {f.rsplit("/", 1)[-1] for f in folders}


def path_like(token, folder_names):
    if any(c in token for c in "<>*…{}$ =()|,;:\"'") or ".." in token.replace("../", ""):
        return False
    if token in OUTSIDE or token.startswith(("/", "~", "-", ".", "_")) or token.startswith(GENERATED):
        return False
    if token.endswith(EXTENSIONS) or token.endswith("/"):
        return True
    # A slash without an extension is a path only when it starts at a folder
    # of the tree; otherwise it is a settings key or an XPath.
    return "/" in token and token.split("/", 1)[0] in folder_names


def exists(token, page_dir, index):
    stripped = token.rstrip("/")
    for suffix in UNIT_SUFFIXES:
        name = stripped + suffix
        if os.path.normpath(os.path.join(page_dir, name)) in index or name in index:
            return True
    # A name given from inside its area (`Widgets/ListViewW_y.h`, `Startup.h`)
    # is looked up as the end of a tracked path.
    return any(p.endswith("/" + stripped + suffix) for p in index for suffix in UNIT_SUFFIXES)


def main():
    errors = []
    index, folder_names = tree_index()
    for page in tracked("*README.md", "ARCHITECTURE.md", "GLOSSARY.md"):
        with open(os.path.join(ROOT, page), encoding="utf-8") as f:
            text = f.read()
        size = len(text.encode("utf-8"))
        if page == "ARCHITECTURE.md":
            size = len(GRAPH.sub("", text).encode("utf-8"))
            if size > MAP_LIMIT:
                errors.append(f"{page}: {size} bytes without its graph (at most {MAP_LIMIT})")
        elif page.endswith("README.md") and size > PAGE_LIMIT:
            errors.append(f"{page}: {size} bytes (at most {PAGE_LIMIT})")
        page_dir = os.path.dirname(page)
        in_fence = False
        for number, line in enumerate(text.split("\n"), 1):
            if line.lstrip().startswith("```"):
                in_fence = not in_fence
                continue
            if in_fence:
                continue
            for token in BACKTICKS.findall(line):
                token = token.strip()
                if path_like(token, folder_names) and not exists(token, page_dir, index):
                    errors.append(f"{page}:{number}: `{token}` names nothing in the tree")
    for error in errors:
        print(error, file=sys.stderr)
    if errors:
        print(f"check-pages: {len(errors)} problem(s)", file=sys.stderr)
        return 1
    print("check-pages: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
