#!/usr/bin/env bash
# Makes the README's picture from the program itself, in the X server it runs in (xvfb-run gives
# one): a press, a Ctrl-drag and Button2's replay of it, then the window's pixels.
# Usage: docs/screenshot.sh TWOLINK GRAB OUTPUT.png  (the build's target "screenshot" runs it)
set -euo pipefail
exe=$1 grab=$2 out=$3

LC_ALL=C.UTF-8 "$exe" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
window=$(xdotool search --sync --pid "$pid" --name '^Form1$' | head -n 1)
sleep 0.5

# The drawing area's pixel (x,y) is the window's (x+8,y).
at() { xdotool mousemove --window "$window" $(($1 + 8)) "$2"; }
at 250 120; xdotool click 1
at 120 260; xdotool click 1
# A Ctrl-drag: the lime band, whose pixels fill the point log.
at 290 250; xdotool keydown ctrl mousedown 1
for i in $(seq 1 12); do at $((290 + 2 * i)) $((250 + 3 * i)); sleep 0.02; done
xdotool mouseup 1 keyup ctrl
# Button2 follows the band, a point every 500 ms; its caption tells when it is done.
xdotool mousemove --window "$window" 376 416 click 1
for _ in $(seq 1 200); do
  title=$(xdotool getwindowname "$window")
  [[ $title == *--*--* ]] && break
  sleep 0.1
done
[[ $title == *--*--* ]] || { echo "screenshot: the replay did not end" >&2; exit 1; }
sleep 0.3
"$grab" "$window" "$out"
echo "screenshot: $out ($title)"
