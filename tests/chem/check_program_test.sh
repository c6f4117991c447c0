#!/usr/bin/env bash
# tarvik-check CHECKER CORPUS: runs the installed form of the checker and
# checks its exit status and its lines.
set -u
check=$1 corpus=$2
fail() { echo "FAIL: $*"; exit 1; }

out=$("$check" "$corpus/valid-benzene.bnd" "$corpus/bad-signature.bnd" \
  "$corpus/valid-chloride-three-checks.bnd" "$corpus/no-such-file.bnd")
rc=$?
[ "$rc" -eq 1 ] || fail "status $rc with a refused file, want 1"
[ "$(printf '%s\n' "$out" | wc -l)" -eq 4 ] || fail "want 4 lines: $out"
printf '%s\n' "$out" | sed -n 1p | grep -q '"smiles": "c1ccccc1"' || fail "benzene line: $out"
printf '%s\n' "$out" | sed -n 2p | grep -q '"error": "Incorrect File Format!"' || fail "bad line: $out"
printf '%s\n' "$out" | sed -n 3p | grep -q '"formula": "Cl -", .*"charge": -1' || fail "chloride: $out"
printf '%s\n' "$out" | sed -n 4p | grep -q '"error": "File cannot be found!"' || fail "missing: $out"

"$check" --expect c1ccccc1 "$corpus/valid-benzene.bnd" >/dev/null || fail "benzene should pass"
"$check" --expect C1CCCCC1 "$corpus/valid-benzene.bnd" >/dev/null && fail "cyclohexane should fail"
"$check" --format table "$corpus/valid-half-ethane.bnd" | grep -q "completed  no" || fail "table"
"$check" --help | grep -q "^Usage: tarvik-check" || fail "--help"
"$check" --version | grep -q "^tarvik-check " || fail "--version"
"$check" >/dev/null 2>&1
[ $? -eq 2 ] || fail "no file should be a usage error"
echo "tarvik-check program: all checks passed"
