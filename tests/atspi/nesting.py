"""A screen reader presses Button3 while Button4's circle runs: the arc command must wait for the
circle to end instead of running inside it."""

import sys
import time

import atspi

program = sys.argv[1]
process, app = atspi.start(program)
circle = atspi.find(app, "Button4: draw circle")
arc = atspi.find(app, "Button3: follow arc")
log = atspi.find(app, "Point log")
failures = []

atspi.press(circle)
pressed = time.monotonic()
time.sleep(0.2)
atspi.press(arc)
# The circle's 57 steps take a little over a second; Qt clicks a tenth of a second after a press.
time.sleep(0.7)
during = atspi.text(log)
if during:
    failures.append(f"the arc command ran inside the circle: the log held {during.count(chr(10))} lines")
deadline = pressed + 10
lines = 0
while time.monotonic() < deadline:
    lines = atspi.text(log).count("\n")
    if lines == 105:
        break
    time.sleep(0.1)
if lines != 105:
    failures.append(f"the held press never ran the arc command: the log holds {lines} lines")

atspi.stop(process)
for failure in failures:
    print("FAIL:", failure)
print(f"{2 - len(failures)} passed, {len(failures)} failed")
sys.exit(1 if failures else 0)
