#!/usr/bin/env python3
"""The first "<" in the running program, from the key to the list's pixels:

  first-key-list.py PROGRAM DOCUMENT CORE OUTPUT_FOLDER [PAUSE_S]

PROGRAM opens DOCUMENT (make-documents.py's dtd-100M.xml) on an Xvfb of its
own with openbox, in a fresh home, pinned to CORE; once its window shows
(and its picture is steady for 150 ms, unless FIRSTKEY_RUSH is set) the caret
goes to the end of line 5 and "<" is sent through XTest; the screen is
grabbed until the list shows and stays. Prints the times and saves the
screen when shown, before the key and after it as PNGs in OUTPUT_FOLDER.
Environment:
  FIRSTKEY_RUSH=1    the key as soon as the window's first picture shows
  FIRSTKEY_OPEN=1    the program starts on a small file and opens DOCUMENT
                     with File > Open; the key as soon as the page names it
  FIRSTKEY_SMALL=1   after the key, grab only the list's region (a full
                     grab of the screen keeps the server from the program)
  FIRSTKEY_XCORE=N   the X server and the window manager pinned to core N
  FIRSTKEY_LATER=N   N more "<" after the first, each timed alike
  FIRSTKEY_PERF=FILE perf record of the program's main thread around the key
                     (FIRSTKEY_PERF_WHO=-p: the whole process)
The key and the list's time are printed on the monotonic clock too, for
perf record -k CLOCK_MONOTONIC on the core.
"""
import importlib.util, os, subprocess, sys, tempfile, time, hashlib

program, document, core, out = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4]
os.makedirs(out, exist_ok=True)
home = tempfile.mkdtemp(prefix="tavrix-first-key-")
xcore = os.environ.get("FIRSTKEY_XCORE")
_spec = importlib.util.spec_from_file_location(
    "side_by_side", os.path.join(os.path.dirname(os.path.abspath(__file__)), "open-side-by-side.py"))
side = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(side)
xvfb, wm, display = side.start_display(home, "1024x768x24", ["taskset", "-c", xcore] if xcore else [])
env = {"DISPLAY": display, "HOME": home, "XDG_CONFIG_HOME": os.path.join(home, "config"),
       "XDG_CACHE_HOME": os.path.join(home, "cache"), "XDG_RUNTIME_DIR": os.path.join(home, "runtime"),
       "QT_QPA_PLATFORM": "xcb", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "PATH": "/usr/bin:/bin"}
os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)


from xscreen import Screen, save_png

W, H = 1024, 768
screen = Screen(display, W, H)
grab = screen.grab


def save(data, name):
    p = os.path.join(out, name)
    save_png(data, p, W, H)
    return p


def less():
    # Shift+comma through XTest, sent at once.
    screen.keys(("Shift_L", True), ("comma", True), ("comma", False), ("Shift_L", False))


def key(*names):
    subprocess.run(["xdotool", "key", "--delay", "0"] + list(names), env=env)


t_exec = time.monotonic()
opening = bool(os.environ.get("FIRSTKEY_OPEN"))
first = os.path.join(home, "start.xml")
if opening:
    open(first, "w").write("<a/>\n")
child = subprocess.Popen(["taskset", "-c", core, program, first if opening else document], env=env, stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL, start_new_session=True)
try:
    # The window: visible and its picture steady for 150 ms.
    wid = None
    while time.monotonic() - t_exec < 120:
        q = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(child.pid)], env=env,
                           capture_output=True, text=True).stdout.split()
        if q:
            wid = q[-1]
            break
        time.sleep(0.02)
    t_map = time.monotonic()

    def painted(g):
        # Most of the screen no longer black (the window's first picture).
        black = sum(1 for i in range(0, len(g) - 4, 4 * 97) if g[i:i + 3] == b"\0\0\0")
        return black < 0.5 * len(g) / (4 * 97)

    last = grab()
    while not painted(last) and time.monotonic() - t_map < 60:
        last = grab()
    t_paint = time.monotonic()
    since = t_paint
    rush = bool(os.environ.get("FIRSTKEY_RUSH"))
    while not rush and time.monotonic() - since < 0.15 and time.monotonic() - t_map < 60:
        g = grab()
        if g != last:
            last, since = g, time.monotonic()
    print(f"exec to the first painted screen {t_paint - t_exec:.3f} s")
    if opening:
        # File > Open of the document once the program is idle.
        while True:
            g = grab()
            time.sleep(0.3)
            if g == grab():
                break
        key("ctrl+o")
        t1 = time.monotonic()
        while time.monotonic() - t1 < 30:
            q = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Open File"], env=env,
                               capture_output=True, text=True).stdout.split()
            if q:
                break
            time.sleep(0.05)
        time.sleep(0.8)
        subprocess.run(["xdotool", "type", "--delay", "0", document], env=env)
        before_open = grab()
        t_open = time.monotonic()
        key("Return")
        # The document's page: the window's title names it.
        while time.monotonic() - t_open < 60:
            q = subprocess.run(["xdotool", "getwindowname", wid], env=env, capture_output=True, text=True).stdout
            if os.path.basename(document) in q:
                break
            time.sleep(0.01)
        last = grab()
        t_paint = time.monotonic()
        print(f"Return in the dialog to the title naming the document {t_paint - t_open:.3f} s")
    t_shown = time.monotonic()
    shown_grab = last
    if len(sys.argv) > 5:
        time.sleep(float(sys.argv[5]))
    key("ctrl+Home", "Down", "Down", "Down", "Down", "End")
    # The caret's move on the screen.
    before = last
    while not rush and time.monotonic() - t_shown < 10:
        g = grab()
        if g != before:
            break
    if not rush:
        time.sleep(0.05)
    perf = None
    if os.environ.get("FIRSTKEY_PERF"):
        perf = subprocess.Popen(["perf", "record", "-F", "25000", "--call-graph", "dwarf,16384", os.environ.get("FIRSTKEY_PERF_WHO", "-t"),
                                 str(child.pid), "-o", os.environ["FIRSTKEY_PERF"]],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(0.5)
    before = grab()
    before_full = before
    before_small = grab(560, 195, 120, 90)
    print(f"'<' sent {time.monotonic() - t_paint:.3f} s after the first painted screen")
    t0 = time.monotonic()
    less()
    grabs = []

    def region(g):
        # Where the list shows under the caret of line 5 (x 575-655, y 205-270).
        return b"".join(g[(y * W + 575) * 4:(y * W + 655) * 4] for y in range(205, 270))

    base = region(shown_grab)
    list_at = None
    RX, RY, RW, RH = 560, 195, 120, 90
    small = bool(os.environ.get("FIRSTKEY_SMALL"))
    while time.monotonic() - t0 < 10:
        g = grab(RX, RY, RW, RH) if small else grab()
        t = time.monotonic() - t0
        grabs.append((t, g))
        # The list's selected row (its highlight colour under the caret).
        o = ((213 - RY) * RW + 640 - RX) * 4 if small else (213 * W + 640) * 4
        if list_at is None and g[o:o + 3] == bytes((255, 214, 173)):
            list_at = t
        if list_at is not None and len(grabs) > 1 and g == grabs[-2][1] and not os.environ.get("FIRSTKEY_LONG"):
            break
        if os.environ.get("FIRSTKEY_LONG") and t > float(os.environ["FIRSTKEY_LONG"]):
            break
    print(f"'<' to the list's pixels first on the screen: {list_at * 1000 if list_at else -1:.1f} ms")
    if perf:
        time.sleep(0.1)
        perf.send_signal(2)
        perf.wait()
    if small:
        before = before_small
        grabs.append((grabs[-1][0], grabs[-1][1]))
        final_full = grab()
    first_change = next((t for t, g in grabs if g != before), None)
    shown = next((t for t, g in grabs if g == grabs[-1][1]), None)
    print(f"'<' to the list on the screen (the first grab equal to the steady last): {shown * 1000:.1f} ms")
    print(f"key at monotonic {t0:.6f}, list at {t0 + shown:.6f}")
    save(shown_grab, "1-shown.png")
    save(before_full, "2-before-less.png")
    save(final_full if small else grabs[-1][1], "3-after-less.png")
    # Later keys: Escape, Backspace, then "<" again, each list timed alike.
    later = []
    for k in range(int(os.environ.get("FIRSTKEY_LATER", "0"))):
        key("Escape", "BackSpace", "Escape")
        time.sleep(0.3)
        before = grab(RX, RY, RW, RH) if small else grab()
        t0 = time.monotonic()
        less()
        gs = []
        while time.monotonic() - t0 < 10:
            g = grab(RX, RY, RW, RH) if small else grab()
            gs.append((time.monotonic() - t0, g))
            if g != before and len(gs) > 1 and g == gs[-2][1]:
                break
        later.append(round(next(t for t, g in gs if g == gs[-1][1]) * 1000, 1))
    if later:
        print("later keys' lists (ms):", sorted(later))
    gt = [round(grabs[i][0] - (grabs[i - 1][0] if i else 0), 3) for i in range(min(len(grabs), 5))]
    print(f"exec to window {t_map - t_exec:.3f} s, shown steady {t_shown - t_exec:.3f} s")
    print(f"'<' to the first changed grab: {first_change * 1000 if first_change else -1:.1f} ms; grab times {gt}")
finally:
    subprocess.run(["kill", "-9", "--", "-" + str(child.pid)])
    child.wait()
    wm.kill()
    xvfb.kill()
