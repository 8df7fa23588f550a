#!/usr/bin/env bash
# Starts a session bus and the accessibility bus, then the check in a virtual X server.
# Usage: run.sh PROGRAM CHECK.py
set -euo pipefail
program=$1
check=$2
launcher=
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  [ -x "$candidate" ] && launcher=$candidate && break
done
[ -n "$launcher" ] || { echo "at-spi-bus-launcher not found (install at-spi2-core)" >&2; exit 1; }

eval "$(dbus-launch --sh-syntax)"
launcher_pid=
cleanup() {
  [ -n "$launcher_pid" ] && kill "$launcher_pid" 2>/dev/null || true
  kill "$DBUS_SESSION_BUS_PID" 2>/dev/null || true
}
trap cleanup EXIT
"$launcher" --launch-immediately &
launcher_pid=$!
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export NO_AT_BRIDGE=0
unset QT_QPA_PLATFORM
xvfb-run -a -s "-screen 0 1600x1200x24" python3 "$check" "$program"
