#!/usr/bin/env bash
# Installs the Debian packages a purpose needs, only those missing.
#   scripts/deps.sh run|test|shots|web
set -euo pipefail

build=(cmake ninja-build g++ qt6-base-dev)
run=(xvfb xauth)
shots=(xvfb xauth xdotool imagemagick)
# The page (CMake preset web) and its scenario run in headless Chromium.
web=(emscripten nodejs chromium)
test=(clang-format googletest libgtest-dev libgmock-dev libbenchmark-dev clang clang-14 libclang-rt-14-dev xvfb xauth)

want=("${build[@]}")
case "${1:-run}" in
  run) want+=("${run[@]}") ;;
  test) want+=("${test[@]}") ;;
  shots) want+=("${shots[@]}") ;;
  web) want+=("${web[@]}") ;;
  *) echo "usage: $0 run|test|shots|web" >&2; exit 2 ;;
esac

missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages: ${missing[*]}. Run as root, or install them with apt-get." >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
