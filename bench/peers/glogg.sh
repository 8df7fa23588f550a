#!/usr/bin/env bash
# Opens the same point logs in glogg (Debian's huge-log viewer) and in twolink, in an X server of
# its own (Xvfb with openbox, as the end-to-end tests have), by turns, and prints a table of the
# medians: start to the end of the open, the open's part of it, resident memory above a one-line
# file's start (measure.py says how). The logs, made once in build-bench/peers/: random points,
# traced paths (runs of neighbouring pixels) and points with 1 line in 1,000 written another way
# the format accepts, of 1M, 10M and 25M lines.
# Usage: bench/peers/glogg.sh [ROUNDS] (9 unless given); TWOLINK=PROGRAM times another build.
set -euo pipefail
cd "$(dirname "$0")/../.."
rounds=${1:-9}
scripts/deps.sh peers
if [ -z "${TWOLINK:-}" ]; then
  cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTWOLINK_BUILD_BENCH=ON \
    -DTWOLINK_BUILD_TESTS=OFF >/dev/null
  cmake --build build-bench --target twolink -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >/dev/null
  TWOLINK=$PWD/build-bench/app/twolink
fi

out=$PWD/build-bench/peers
home=$out/home
mkdir -p "$home/runtime" && chmod 700 "$home/runtime"
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
  XDG_STATE_HOME=$home/.local/state XDG_CACHE_HOME=$home/.cache XDG_RUNTIME_DIR=$home/runtime \
  DBUS_SESSION_BUS_ADDRESS=unix:path=$home/runtime/no-bus

logs=()
for kind in points traced mixed; do
  for lines in 1000000 10000000 25000000; do
    # The mixed file only at its largest: it shows what a few odd lines cost.
    [ "$kind" = mixed ] && [ "$lines" != 25000000 ] && continue
    file=$out/$kind-$lines.txt
    [ -s "$file" ] || python3 bench/peers/make_log.py "$kind" "$lines" "$file"
    logs+=("$kind=$file:$lines")
  done
done
printf '1,2\n' >"$out/one-line.txt"

xvfb=; wm=
cleanup() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  true
}
trap cleanup EXIT
rm -f "$out/display" "$out/ready"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$out/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 200); do [ -s "$out/display" ] && break; sleep 0.05; done
[ -s "$out/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(cat "$out/display")
openbox --startup "touch $out/ready" >/dev/null 2>&1 &
wm=$!
for _ in $(seq 200); do [ -e "$out/ready" ] && break; sleep 0.05; done
[ -e "$out/ready" ] || { echo "openbox did not start" >&2; exit 1; }

echo "glogg $(dpkg-query -W -f='${Version}' glogg), twolink $TWOLINK, display $DISPLAY"
python3 bench/peers/measure.py "$rounds" "$TWOLINK" "$out/one-line.txt" "${logs[@]}"
