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
# An output that cannot be written is a failure, named on stderr: a full
# disk, and a pipe closed early (SIGPIPE ignored, as some callers run it).
msg=$("$check" "$corpus/valid-benzene.bnd" 2>&1 >/dev/full)
[ $? -eq 1 ] || fail "a full disk should be status 1"
printf '%s\n' "$msg" | grep -q "output cannot be written" || fail "/dev/full message: $msg"
many=()
for _ in $(seq 400); do many+=("$corpus/valid-benzene.bnd"); done
rc=$(trap '' PIPE; "$check" "${many[@]}" 2>/dev/null | head -c 1 >/dev/null; echo "${PIPESTATUS[0]}")
[ "$rc" -eq 1 ] || fail "a closed pipe should be status 1, got $rc"
# A name's escape sequences reach the terminal only as visible text.
out=$("$check" --format table "$(printf 'x\033]0;t\007.bnd')" 2>&1)
printf '%s\n' "$out" | grep -q 'x\\x1b\]0;t\\x07\.bnd' || fail "escaped name: $out"
printf '%s' "$out" | grep -q "$(printf '\033')" && fail "a raw escape reached the terminal: $out"
# A SMILES no file could match is refused before it is parsed.
"$check" --expect "$(printf 'C%.0s' $(seq 5000))" "$corpus/valid-benzene.bnd" >/dev/null 2>&1
[ $? -eq 2 ] || fail "a 5000-atom SMILES should be a usage error"
echo "tarvik-check program: all checks passed"
