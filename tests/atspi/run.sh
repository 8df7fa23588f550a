#!/usr/bin/env bash
# Runs a pyatspi client against the real program in a private X server, session bus and
# accessibility bus, as a screen reader on a desktop would reach it.
# Usage: run.sh PROGRAM CLIENT.py [ARGS...]
set -euo pipefail

if [ "${TWOLINK_ATSPI_INSIDE:-}" != 1 ]; then
  export TWOLINK_ATSPI_INSIDE=1
  # dbus-run-session, unlike dbus-launch, leaves no address in the home and ends its bus with us.
  exec "$(dirname "$0")/../support/xserver" -s "-screen 0 1280x1024x24 -nolisten tcp" dbus-run-session -- "$0" "$@"
fi

launcher=
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  [ -x "$candidate" ] && launcher=$candidate && break
done
[ -n "$launcher" ] || { echo "at-spi-bus-launcher not found (Debian package at-spi2-core)" >&2; exit 1; }

"$launcher" --launch-immediately &
bus=$!
trap 'kill "$bus" 2>/dev/null || true' EXIT
# Debian's pyatspi belongs to Debian's own Python.
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 /usr/bin/python3 "$@"
