#!/usr/bin/env bash
# Runs a command in a private X server with a window manager (openbox), which moves the focus to a
# new dialog and back as a desktop does.
# Usage: with-wm.sh COMMAND [ARGS...]
set -euo pipefail

if [ "${TWOLINK_WM_INSIDE:-}" != 1 ]; then
  export TWOLINK_WM_INSIDE=1
  exec "$(dirname "$0")/../support/xserver" -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" "$@"
fi

ready=$(mktemp -d)/ready
openbox --startup "touch $ready" >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null || true; rm -rf "$(dirname "$ready")"' EXIT
for _ in $(seq 200); do
  [ -e "$ready" ] && break
  sleep 0.05
done
[ -e "$ready" ] || { echo "openbox did not start" >&2; exit 1; }
"$@"
