#!/usr/bin/env bash
# The page: builds build-web/site with Debian's Emscripten, then
#   scripts/web.sh            builds it
#   scripts/web.sh test       runs every scenario on it in headless Chromium,
#                             then the page's own checks (mouse, touch, keys,
#                             files, help, offline)
#   scripts/web.sh serve      serves it on http://localhost:8000/
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh web
# Debian's Emscripten finds its JavaScript modules only here.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
[ -f build-web/build.ninja ] || cmake --preset web >/dev/null
cmake --build --preset web
case "${1:-build}" in
  build) ;;
  test)
    node tests/web/run_scenarios.mjs build-web/site
    node tests/web/page_test.mjs build-web/site
    ;;
  serve) exec python3 -m http.server -d build-web/site 8000 ;;
  *) echo "usage: $0 [build|test|serve]" >&2; exit 2 ;;
esac
