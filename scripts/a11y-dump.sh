#!/usr/bin/env bash
# The accessibility tree of the real program over AT-SPI, under Xvfb:
#   scripts/a11y-dump.sh [build dir]     (packages: scripts/deps.sh a11y)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
app=${1:-$here/../build}/app/tarvik
exec xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session -- bash -c '
  export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  sleep 1
  "$0" &
  pid=$!
  sleep 5
  /usr/bin/python3 "$1" tarvik || true
  kill $pid 2>/dev/null || true
' "$app" "$here/a11y_dump.py"
