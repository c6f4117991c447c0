#!/usr/bin/env bash
# installed_module_test.sh REPLAY MODULE: tarvik-replay copied out of the
# build tree into a prefix, as an installation puts a program, exports a
# Molfile. Without <prefix>/lib/tarvik it has no chemistry, even with
# TARVIK_CHEM_MODULE naming the build's module; with the module installed
# there, it exports.
set -u
replay=$1 module=$2
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/prefix/bin" "$work/run"
cp "$replay" "$work/prefix/bin/tarvik-replay"
cat >"$work/run/export.scn" <<'SCN'
command CM_TOOL_O
drag 560 20 200 150
dialog water.mol
command CM_EXPORT
SCN
cd "$work/run" || fail "no work folder"
out=$(TARVIK_CHEM_MODULE=$module "$work/prefix/bin/tarvik-replay" export.scn 2>/dev/null)
printf '%s\n' "$out" | grep -q 'The chemistry formats are not available: the chemistry module was not found' ||
  fail "an installed program took the module the environment named: $out"
[ -e water.mol ] && fail "water.mol was written without the installed module"
mkdir -p "$work/prefix/lib/tarvik"
cp "$module" "$work/prefix/lib/tarvik/"
out=$("$work/prefix/bin/tarvik-replay" export.scn 2>/dev/null)
printf '%s\n' "$out" | grep -q 'not available' && fail "the installed module was not found: $out"
grep -q 'M  END' water.mol || fail "no Molfile written with the installed module"
echo "installed module: all checks passed"
