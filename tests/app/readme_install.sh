#!/usr/bin/env bash
# Runs the README's installation recipe, word for word, from a clean build
# directory into a temporary root (DESTDIR), and checks that it installs
# everything the README says it does.
#
#   readme_install.sh SOURCE_DIR WORK_DIR
#
# The recipe is the first indented block under "## Installing". Its build
# directory `build` becomes WORK_DIR/build and `-S .` the source; nothing
# else of the commands is changed. ccache is used when it is there (through
# the environment, not the commands), and the build runs on two jobs unless
# CMAKE_BUILD_PARALLEL_LEVEL says otherwise.
set -euo pipefail
src=$(cd "$1" && pwd)
work=$2
build=$work/build
root=$work/root
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The commands of the recipe.
mapfile -t recipe < <(awk '
  /^## / { inside = ($0 == "## Installing"); next }
  inside && /^    [^ ]/ { sub(/^    /, ""); print; seen = 1; next }
  inside && seen && /^[^ ]/ { exit }' "$src/README.md")
[ "${#recipe[@]}" -gt 0 ] || fail "README.md has no commands under \"## Installing\""

rm -rf "$work"
mkdir -p "$work"
export DESTDIR=$root
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-2}
if [ -z "${CMAKE_CXX_COMPILER_LAUNCHER:-}" ] && command -v ccache >/dev/null; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache
fi

cd "$work"
for line in "${recipe[@]}"; do
  read -ra words <<<"$line"
  args=()
  prev=
  for w in "${words[@]}"; do
    case "$prev:$w" in
      -S:.) w=$src ;;
      -B:build | --build:build | --install:build) w=$build ;;
    esac
    args+=("$w")
    prev=$w
  done
  echo "+ $line"
  "${args[@]}" || fail "the README's command failed: $line"
done

# Everything the install step put in place is there (the manifest names
# each file without the DESTDIR).
manifest=$build/install_manifest.txt
[ -s "$manifest" ] || fail "no install manifest: the recipe installed nothing"
while IFS= read -r f; do
  [ -e "$root$f" ] || fail "installed file missing: $f"
done <"$manifest"

# The files the README names, under the prefix the recipe chose.
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
[ -n "$prefix" ] || fail "no install prefix in the build's cache"
want=(
  bin/tarvik
  bin/tarvik-check
  lib/tarvik/libtarvik_chem_module.so
  share/applications/tarvik.desktop
  share/mime/packages/tarvik.xml
  share/metainfo/org.tarvik.tarvik.metainfo.xml
  share/icons/hicolor/scalable/apps/tarvik.svg
  share/man/man1/tarvik.1.gz
  share/man/man1/tarvik-check.1.gz
)
if command -v rsvg-convert >/dev/null; then
  for size in 16 22 24 32 48 64 128 256; do
    want+=("share/icons/hicolor/${size}x${size}/apps/tarvik.png")
  done
fi
# A catalogue for every translation of po/.
for po in "$src"/po/*.po; do
  lang=$(basename "$po" .po)
  want+=("share/locale/$lang/LC_MESSAGES/tarvik.mo")
done
for f in "${want[@]}"; do
  [ -s "$root$prefix/$f" ] || fail "not installed: $prefix/$f"
done

# The installed catalogues are the translations, and the programs run.
for po in "$src"/po/*.po; do
  lang=$(basename "$po" .po)
  msgfmt -o "$work/$lang.mo" "$po"
  cmp -s "$work/$lang.mo" "$root$prefix/share/locale/$lang/LC_MESSAGES/tarvik.mo" ||
    fail "the installed $lang catalogue is not po/$lang.po"
done
"$root$prefix/bin/tarvik-check" --version >/dev/null || fail "the installed tarvik-check does not run"
"$root$prefix/bin/tarvik" --version >/dev/null || fail "the installed tarvik does not run"
gzip -t "$root$prefix/share/man/man1/tarvik-check.1.gz" "$root$prefix/share/man/man1/tarvik.1.gz" ||
  fail "a manual page is not a whole gzip file"

echo "installed $(wc -l <"$manifest") files under $prefix"
rm -rf "$work"
