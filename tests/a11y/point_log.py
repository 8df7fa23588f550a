"""The point log read by a screen reader through AT-SPI, at a million lines.

Starts the program, fills the point log with long Ctrl-drags driven through xdotool, then asks
the panel for its text as a screen reader would: the last line must read right and every query
must answer in under 50 ms.
"""
import subprocess
import sys
import time

import atspi
import pyatspi

PROGRAM = sys.argv[1]
LINES = 1_000_000
LIMIT = 0.050


def xdotool(*args):
    return subprocess.run(["xdotool", *map(str, args)], check=True, capture_output=True, text=True).stdout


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
    process, app = atspi.start(PROGRAM)
    try:
        window = xdotool("search", "--sync", "--onlyvisible", "--name", "^Form1$").split()[0]
        geometry = dict(line.split("=") for line in xdotool("getwindowgeometry", "--shell", window).split())
        left, top = int(geometry["X"]), int(geometry["Y"])
        log = atspi.find(app, "Point log")
        text = log.queryText()

        # The band from near the drawing area's corner to far corners of the screen and back:
        # every move logs the old segment and the new one, nearly 2000 lines.
        anchor = (left + 8 + 10, top + 10)
        ends = [(1270, top + 10), (1270, 1015)]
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

        # The last line: the band's last pixel before its end, in drawing-area coordinates, then
        # the line break. The trace steps one pixel a time along the major axis.
        x0, y0 = anchor[0] - left - 8, anchor[1] - top
        dx, dy = last[0] - anchor[0], last[1] - anchor[1]
        steps = max(abs(dx), abs(dy))
        expected = f"{x0 + round(dx * (steps - 1) / steps)},{y0 + round(dy * (steps - 1) / steps)}"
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
        atspi.stop(process)

    for label, took in sorted(slowest.items(), key=lambda item: -item[1]):
        print(f"{label}: {took * 1000:.2f} ms")
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


sys.exit(main())
