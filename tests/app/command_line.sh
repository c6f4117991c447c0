#!/usr/bin/env bash
# tarvik --help and --version print and exit 0 with no display at all; a
# wrong command line, read once Qt has taken its options, exits 2 before any
# window opens.
#   command_line.sh TARVIK VERSION
set -u
tarvik=$1 version=$2
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
fail=0
platform=
check() {  # expected-status expected-first-line stream args...
  local want=$1 first=$2 stream=$3
  shift 3
  local out err rc
  local errors
  errors=$(mktemp)
  out=$(timeout 10 env ${platform:+QT_QPA_PLATFORM=$platform} "$tarvik" "$@" 2>"$errors") && rc=0 || rc=$?
  err=$(cat "$errors")
  rm -f "$errors"
  local text=$out
  # Qt may say things of its own on standard error first.
  [ "$stream" = stderr ] && text=$(grep -m1 '^tarvik' <<<"$err")
  if [ "$rc" != "$want" ] || [ "$(head -n1 <<<"$text")" != "$first" ]; then
    echo "tarvik $*: exit $rc (want $want)"
    echo "stdout: $out"
    echo "stderr: $err"
    fail=1
  fi
}
check 0 "Usage: tarvik [FILE.bnd]" stdout --help
check 0 "Usage: tarvik [FILE.bnd]" stdout some.bnd --help
check 0 "tarvik $version" stdout --version
check 0 "Usage: tarvik [FILE.bnd]" stdout -style fusion --help -- x.bnd
platform=offscreen
check 2 "tarvik: unknown option '--bogus'" stderr --bogus
check 2 "tarvik: unknown option '-bogus'" stderr -bogus a.bnd
check 2 "tarvik: only one file can be opened" stderr a.bnd b.bnd
check 2 "tarvik: only one file can be opened" stderr -style fusion a.bnd -- -reverse
check 2 "tarvik: only one file can be opened" stderr -- --help a.bnd
exit $fail
