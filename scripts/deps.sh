#!/usr/bin/env bash
# Installs the Debian packages a purpose needs, only those missing.
#   scripts/deps.sh run|test|shots|package|a11y|web
set -euo pipefail

build=(cmake ninja-build g++ qt6-base-dev qt6-svg-dev gettext qt6-translations-l10n
       librdkit-dev libinchi-dev libboost-dev)
run=(xvfb xauth)
shots=(xvfb xauth xdotool imagemagick librsvg2-bin)
# The accessibility tree over AT-SPI, read as a screen reader would (scripts/a11y-dump.sh).
a11y=(xvfb xauth dbus-x11 at-spi2-core python3-pyatspi)
# The page (CMake preset web) and its scenario run in headless Chromium.
web=(emscripten nodejs chromium gettext)
test=(clang-format googletest libgtest-dev libgmock-dev libbenchmark-dev clang clang-14 libclang-rt-14-dev xvfb xauth)
# The desktop files' checks and the .deb: validators, the MIME database,
# xdg-mime and what it asks (mimetype, gio), the package tools and the
# icon renderer.
package=(desktop-file-utils appstream shared-mime-info xdg-utils libfile-mimeinfo-perl libglib2.0-bin lintian dpkg-dev file librsvg2-bin)

want=("${build[@]}")
case "${1:-run}" in
  run) want+=("${run[@]}") ;;
  test) want+=("${test[@]}" "${package[@]}") ;;
  package) want+=("${package[@]}") ;;
  shots) want+=("${shots[@]}") ;;
  a11y) want+=("${a11y[@]}") ;;
  web) want+=("${web[@]}") ;;
  *) echo "usage: $0 run|test|shots|package|a11y|web" >&2; exit 2 ;;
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
