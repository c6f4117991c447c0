#!/usr/bin/env bash
# Screenshots of the real program under Xvfb, at 1:1 and at 2x, driven
# with real mouse and key events: docs/screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh shots
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target tarvik -j"$(nproc)"
tmp=$(mktemp -d)
for s in 1 2; do
  mkdir -p "$tmp/$s"
  xvfb-run -a -s "-screen 0 $((1024 * s))x$((768 * s))x24" \
    bash scripts/screenshots-drive.sh "$PWD/build/app/tarvik" "$tmp/$s" "$s"
done
mkdir -p docs/screenshots
for n in builder view3d lab; do cp "$tmp/1/$n.png" "docs/screenshots/$n.png"; done
for n in builder view3d; do cp "$tmp/2/$n.png" "docs/screenshots/$n-2x.png"; done
rm -rf "$tmp"
echo "docs/screenshots/ written"
