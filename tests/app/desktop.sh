#!/usr/bin/env bash
# The desktop's files of the program, checked with the desktop's own tools.
#   desktop.sh entry SOURCE
#   desktop.sh metainfo SOURCE
#   desktop.sh mime SOURCE SCRATCH
#   desktop.sh deb SOURCE BUILD SCRATCH
set -euo pipefail
what=$1 src=$2

need() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null || {
      echo "$tool is missing: run scripts/deps.sh test"
      exit 1
    }
  done
}

case $what in
entry)
  need desktop-file-validate
  out=$(desktop-file-validate "$src/app/tarvik.desktop" 2>&1) || { echo "$out"; exit 1; }
  # Hints count too: the entry is to be clean.
  [ -z "$out" ] || { echo "$out"; exit 1; }
  grep -qx 'Exec=tarvik %f' "$src/app/tarvik.desktop"
  grep -qx 'MimeType=application/x-tarvik-molecule;' "$src/app/tarvik.desktop"
  ;;
metainfo)
  need appstreamcli
  appstreamcli validate --no-net --pedantic "$src/app/org.tarvik.tarvik.metainfo.xml"
  ;;
mime)
  need update-mime-database xdg-mime mimetype gio
  scratch=$3
  rm -rf "$scratch" && mkdir -p "$scratch/data/mime/packages" "$scratch/files"
  cp "$src/app/tarvik-mime.xml" "$scratch/data/mime/packages/tarvik.xml"
  update-mime-database "$scratch/data/mime"
  export XDG_DATA_HOME=$scratch/data
  # A file the program wrote, by its name and, renamed, by its signature;
  # a .bnd that is not one is still named by its glob.
  cp "$src/fuzz/corpus/valid-water.bnd" "$scratch/files/some.bnd"
  cp "$src/fuzz/corpus/valid-water.bnd" "$scratch/files/renamed"
  printf 'not a molecule\n' >"$scratch/files/other.bnd"
  # xdg-mime asks mimetype on a plain desktop and gio on GNOME's.
  fail=0
  for desktop in "" GNOME; do
    for f in some.bnd renamed other.bnd; do
      type=$(XDG_CURRENT_DESKTOP=$desktop xdg-mime query filetype "$scratch/files/$f")
      echo "${desktop:-plain} $f: $type"
      [ "$type" = application/x-tarvik-molecule ] || fail=1
    done
  done
  exit $fail
  ;;
deb)
  need cpack dpkg-deb dpkg-shlibdeps lintian
  build=$3 scratch=$4
  rm -rf "$scratch" && mkdir -p "$scratch"
  cpack --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; exit 1; }
  deb=$(ls "$scratch"/*.deb)
  dpkg-deb --info "$deb"
  contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
  fail=0
  for path in ./usr/bin/tarvik ./usr/share/applications/tarvik.desktop \
    ./usr/share/mime/packages/tarvik.xml ./usr/share/metainfo/org.tarvik.tarvik.metainfo.xml \
    ./usr/share/icons/hicolor/scalable/apps/tarvik.svg ./usr/share/man/man1/tarvik.1.gz \
    ./usr/share/doc/tarvik/copyright ./usr/share/doc/tarvik/changelog.gz; do
    grep -qx "$path" <<<"$contents" || { echo "missing from the package: $path"; fail=1; }
  done
  for size in 16 22 24 32 48 64 128 256; do
    path=./usr/share/icons/hicolor/${size}x${size}/apps/tarvik.png
    grep -qx "$path" <<<"$contents" || { echo "missing from the package: $path"; fail=1; }
  done
  # The dependencies come from the libraries the program links.
  dpkg-deb --field "$deb" Depends | grep -q 'libqt6widgets6' ||
    { echo "Depends lacks the Qt widgets library"; fail=1; }
  lintian --fail-on error --tag-display-limit 0 "$deb" || fail=1
  exit $fail
  ;;
*)
  echo "unknown check $what"
  exit 2
  ;;
esac
