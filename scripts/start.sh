#!/usr/bin/env bash
# Builds Tarvik (incrementally) and starts it; under Xvfb when there is no display.
# The build is what the README's user needs: the program with its help, its
# translation catalogues and the chemistry module, and tarvik-check with its
# manual page (the same targets as the README's installation).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh run
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target tarvik tarvik-check -j"$(nproc)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" ./build/app/tarvik
fi
exec ./build/app/tarvik
