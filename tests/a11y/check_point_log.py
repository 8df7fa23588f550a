"""The point log read by a screen reader through AT-SPI, at a million lines.

Starts the program, fills the point log with long Ctrl-drags driven through xdotool, then asks
the panel for its text as a screen reader would: the last line must read right and every query
must answer in under 50 ms.
"""
import subprocess
import sys
import time

import pyatspi

PROGRAM = sys.argv[1]
LINES = 1_000_000
LIMIT = 0.050


def xdotool(*args):
    return subprocess.run(["xdotool", *map(str, args)], check=True, capture_output=True, text=True).stdout


def find(node, test, depth=0):
    if node is None or depth > 12:
        return None
    if test(node):
        return node
    for i in range(node.childCount):
        found = find(node.getChildAtIndex(i), test, depth + 1)
        if found is not None:
            return found
    return None


def app_named(name, patience=20.0):
    deadline = time.monotonic() + patience
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name:
                return app
        time.sleep(0.2)
    return None


failures = []
slowest = {}


def timed(label, call):
    start = time.perf_counter()
    value = call()
    took = time.perf_counter() - start
    slowest[label] = max(slowest.get(label, 0.0), took)
    if took >= LIMIT:
        failures.append(f"{label} took {took * 1000:.1f} ms")
    return value


def main():
    program = subprocess.Popen([PROGRAM])
    try:
        window = xdotool("search", "--sync", "--onlyvisible", "--name", "^Form1$").split()[0]
        geometry = dict(line.split("=") for line in xdotool("getwindowgeometry", "--shell", window).split())
        left, top = int(geometry["X"]), int(geometry["Y"])
        app = app_named("twolink")
        if app is None:
            print("the program is not on the accessibility bus")
            return 1
        log = find(app, lambda n: n.name == "Point log")
        if log is None:
            print("no panel named Point log")
            return 1
        text = log.queryText()

        # The band from near the drawing area's corner to far corners of the screen and back:
        # every move logs the old segment and the new one, about 2500 lines.
        anchor = (left + 8 + 10, top + 10)
        ends = [(1590, top + 10), (1590, 1190)]
        xdotool("mousemove", *anchor, "keydown", "ctrl", "mousedown", "1")
        moves = 0
        deadline = time.monotonic() + 240
        last = anchor
        while text.characterCount < LINES * 8 and time.monotonic() < deadline:
            steps = []
            for _ in range(50):
                last = ends[moves % 2]
                steps += ["mousemove", *last, "sleep", "0.01"]
                moves += 1
            xdotool(*steps)
        xdotool("mouseup", "1", "keyup", "ctrl")
        time.sleep(0.5)

        count = timed("characterCount", lambda: text.characterCount)
        rows = count // 8
        print(f"{moves} moves, {count} characters, about {rows} lines")
        if rows < LINES:
            failures.append(f"only about {rows} lines logged")

        # The last line: the end of the band, in drawing-area pixels, then the line break.
        expected = f"{last[0] - left - 8},{last[1] - top}"
        line, start, end = timed("getTextAtOffset line", lambda: text.getTextAtOffset(count - 2, pyatspi.TEXT_BOUNDARY_LINE_START))
        if line.rstrip("\n") != expected:
            failures.append(f"the last line reads {line!r}, not {expected!r}")
        if timed("getText", lambda: text.getText(count - len(expected) - 1, count)) != expected + "\n":
            failures.append("getText at the end differs")
        middle = count // 2
        line, start, end = timed("getTextAtOffset middle", lambda: text.getTextAtOffset(middle, pyatspi.TEXT_BOUNDARY_LINE_START))
        if not (start <= middle <= end) or "," not in line:
            failures.append(f"the middle line reads {line!r} at {start}..{end}")
        timed("getTextBeforeOffset", lambda: text.getTextBeforeOffset(middle, pyatspi.TEXT_BOUNDARY_LINE_START))
        timed("getTextAfterOffset", lambda: text.getTextAfterOffset(middle, pyatspi.TEXT_BOUNDARY_LINE_START))
        timed("getTextAtOffset word", lambda: text.getTextAtOffset(middle, pyatspi.TEXT_BOUNDARY_WORD_START))
        timed("getTextAtOffset char", lambda: text.getTextAtOffset(middle, pyatspi.TEXT_BOUNDARY_CHAR))
        timed("setCaretOffset", lambda: text.setCaretOffset(count - 1))
        caret = timed("caretOffset", lambda: text.caretOffset)
        if caret != count - 1:
            failures.append(f"the caret is at {caret}, not {count - 1}")
        timed("getCharacterExtents", lambda: text.getCharacterExtents(count - 2, pyatspi.DESKTOP_COORDS))
        timed("addSelection", lambda: text.addSelection(middle, middle + 5))
        selected = timed("getSelection", lambda: text.getSelection(0))
        if tuple(selected) != (middle, middle + 5):
            failures.append(f"the selection is {selected}")
        timed("getNSelections", lambda: text.getNSelections())
        timed("removeSelection", lambda: text.removeSelection(0))
        timed("getAttributeRun", lambda: text.getAttributeRun(middle))

        editable = log.queryEditableText()
        timed("insertText", lambda: editable.insertText(count, "typed", 5))
        after = timed("characterCount after insert", lambda: text.characterCount)
        if after != count + 5 or text.getText(count, count + 5) != "typed":
            failures.append(f"the insert gave {after} characters")
        timed("deleteText", lambda: editable.deleteText(count, count + 5))
        if text.characterCount != count:
            failures.append("the delete left the text changed")
    finally:
        program.terminate()
        program.wait(10)

    for label, took in sorted(slowest.items(), key=lambda item: -item[1]):
        print(f"{label}: {took * 1000:.2f} ms")
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


sys.exit(main())
