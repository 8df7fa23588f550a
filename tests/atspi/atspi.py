"""What the AT-SPI clients share: starting the program and finding its controls by their names."""

import os
import subprocess
import sys
import time

import pyatspi


def start(program):
    """Starts the program and returns (process, its application's accessible)."""
    process = subprocess.Popen([program], env=dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == "twolink" and find(app, "Point log") is not None:
                return process, app
        time.sleep(0.1)
    process.kill()
    sys.exit("the program never showed up on the accessibility bus")


def find(root, name):
    """The first accessible under root with this accessible name."""
    if root is None:
        return None
    if root.name == name:
        return root
    for i in range(root.childCount):
        found = find(root.getChildAtIndex(i), name)
        if found is not None:
            return found
    return None


def press(accessible):
    """A screen reader's press: the control's first action ("Press" on a button)."""
    action = accessible.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("Press", "press", "click"):
            action.doAction(i)
            return
    action.doAction(0)


def text(accessible):
    t = accessible.queryText()
    return t.getText(0, t.characterCount)


def stop(process):
    """Ends the program, a command under way included."""
    process.terminate()
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()
        sys.exit("the program did not end")
