"""The drawing area by keys alone, as a screen reader's user reaches it, against the same session
with the mouse.

The keys (F6, arrows, Space, Ctrl+Space with Ctrl+arrows, F6 back, Tab to Button2, Space) go
through xdotool into the real window; a pyatspi client listens as a screen reader does and must
hear the drawing area take the focus, the angles after the press and the band's ends and points
after each band move. The same press, band and Button2 done with the mouse in a second run must
leave the same panels, point log and caption.
"""

import subprocess
import sys
import time

import atspi
import pyatspi
from gi.repository import GLib

PROGRAM = sys.argv[1]
failures = []
heard = []


def xdotool(*args):
    return subprocess.run(["xdotool", *map(str, args)], check=True, capture_output=True, text=True).stdout


def listen(event):
    source = event.source
    try:
        name, role = source.name, source.getRoleName()
    except Exception:  # the source may be gone already
        return
    if event.type.startswith("object:property-change:accessible-description"):
        heard.append(("description", name, source.description))
    elif event.type.startswith("object:state-changed:focused") and event.detail1 == 1:
        heard.append(("focus", name, role))


def settle(seconds=0.4):
    """Lets the client receive what the program sent meanwhile."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        while context.iteration(False):
            pass
        time.sleep(0.02)


def keys(*names):
    # One at a time, so that each change is heard with the description it brought.
    for name in names:
        xdotool("key", name)
        settle(0.15)
    settle()


def panels(app, frame_name):
    return {
        "Link-1 angles": atspi.text(atspi.find(app, "Link-1 angles")),
        "Link-2 angles": atspi.text(atspi.find(app, "Link-2 angles")),
        "Angle differences": atspi.text(atspi.find(app, "Angle differences")),
        "Point log": atspi.text(atspi.find(app, "Point log")),
        "caption": frame_name,
    }


def caption(app, wanted, seconds=15):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        frame = app.getChildAtIndex(0)
        if frame is not None and frame.name == wanted:
            return frame.name
        settle(0.1)
    return app.getChildAtIndex(0).name


def window():
    found = xdotool("search", "--sync", "--onlyvisible", "--name", "^Form1$").split()[0]
    geometry = dict(line.split("=") for line in xdotool("getwindowgeometry", "--shell", found).split())
    return found, int(geometry["X"]), int(geometry["Y"])


def last_told(since):
    told = [h[2] for h in heard[since:] if h[0] == "description" and h[1] == "Drawing area"]
    return told[-1] if told else None


def expect(step, since, wanted):
    got = last_told(since)
    print(f"  {step}: heard {got!r}")
    if got != wanted:
        failures.append(f"{step}: heard {got!r}, not {wanted!r}")


def by_keys():
    process, app = atspi.start(PROGRAM)
    try:
        for kind in ("object:property-change:accessible-description", "object:state-changed:focused"):
            pyatspi.Registry.registerEventListener(listen, kind)
        found, _, _ = window()
        xdotool("windowfocus", "--sync", found)
        settle(1.0)
        print("keys:")
        since = len(heard)
        keys("F6")
        focus = [h for h in heard[since:] if h[0] == "focus"]
        print(f"  F6: heard {focus}")
        if ("focus", "Drawing area", "canvas") not in focus:
            failures.append(f"F6 did not focus the drawing area as a canvas: heard {focus}")

        since = len(heard)
        keys(*["shift+Right"] * 5, *["shift+Up"] * 8)
        expect("Shift+Right x5, Shift+Up x8", since,
               "Pointer at x 250, y 120, within reach, 94.339811320566 from the shoulder.")
        since = len(heard)
        keys("space")
        expect("Space", since,
               "Arm moved: link 1 at 100.407711427223 degrees, link 2 at 345.173520012703 degrees, "
               "difference 115.23419141452 degrees. "
               "Pointer at x 250, y 120, within reach, 94.339811320566 from the shoulder.")
        since = len(heard)
        keys("Home", *["shift+Left"] * 10, *["shift+Up"] * 10)
        expect("Home, Shift+Left x10, Shift+Up x10", since,
               "Pointer at x 100, y 100, within reach, 141.42135623731 from the shoulder.")
        since = len(heard)
        xdotool("keydown", "ctrl")
        keys("space")
        expect("Ctrl+Space", since,
               "Band started at x 100, y 100. Pointer at x 100, y 100, within reach, 141.42135623731 from the shoulder.")
        since = len(heard)
        keys("Right", "Right", "Right", "Right", "Down", "Down")
        expect("Ctrl+Right x4, Ctrl+Down x2", since,
               "Band from x 100, y 100 to x 104, y 102, points logged: 8. "
               "Pointer at x 104, y 102, within reach, 137.18600511714 from the shoulder.")
        since = len(heard)
        xdotool("keyup", "ctrl")
        settle()
        expect("Ctrl up", since,
               "Left button released. Pointer at x 104, y 102, within reach, 137.18600511714 from the shoulder.")
        since = len(heard)
        keys("F6")
        focus = [h for h in heard[since:] if h[0] == "focus"]
        print(f"  F6: heard {focus}")
        if not focus or focus[-1][1] != "Clear":
            failures.append(f"F6 did not hand the focus back to Button1: heard {focus}")
        keys("Tab", "Tab", "Tab")
        keys("space")
        result = panels(app, caption(app, "5--5--4"))
        print("  Tab x3, Space: caption", result["caption"])
        return result
    finally:
        atspi.stop(process)


def by_mouse():
    pyatspi.Registry.deregisterEventListener(listen, "object:state-changed:focused")
    process, app = atspi.start(PROGRAM)
    try:
        found, left, top = window()
        x0, y0 = left + 8, top
        xdotool("mousemove", x0 + 250, y0 + 120, "click", "1")
        steps = ["mousemove", x0 + 100, y0 + 100, "keydown", "ctrl", "mousedown", "1"]
        for x, y in ((101, 100), (102, 100), (103, 100), (104, 100), (104, 101), (104, 102)):
            steps += ["sleep", "0.05", "mousemove", x0 + x, y0 + y]
        xdotool(*steps, "sleep", "0.05", "mouseup", "1", "keyup", "ctrl")
        xdotool("mousemove", left + 328 + 48, top + 408 + 8, "click", "1")
        return panels(app, caption(app, "5--5--4"))
    finally:
        atspi.stop(process)


keyed = by_keys()
moused = by_mouse()
for name in keyed:
    if keyed[name] != moused[name]:
        failures.append(f"{name}: keys left {keyed[name]!r}, the mouse {moused[name]!r}")
print("session:", {k: v.count("\n") if k != "caption" else v for k, v in keyed.items()})
print("heard:")
for h in heard:
    print("  ", h)
for failure in failures:
    print("FAIL:", failure)
print(f"{'0' if failures else 'all'} passed, {len(failures)} failed")
sys.exit(1 if failures else 0)
