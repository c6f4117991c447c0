#!/usr/bin/env bash
# Fuzzes the molecule file reader and, behind it, what the program does
# with every file the reader accepts, and the reader of translation
# catalogues: each fuzz target runs for SECONDS on a scratch copy of its
# seeds, fuzz/corpus or fuzz/mo_corpus (the committed seeds never grow here).
# Any crash, sanitizer report, leak, hang or broken rule fails the run; the
# input that did it is kept under BUILD_DIR/findings/ and named on stderr.
#
#   scripts/fuzz.sh SECONDS [BUILD_DIR]     (BUILD_DIR defaults to build-fuzz)
#
# TARVIK_JOBS caps the build's parallel jobs (all cores by default).
#
# The build uses clang with AddressSanitizer and UndefinedBehaviorSanitizer,
# and every library carries libFuzzer's coverage instrumentation.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: scripts/fuzz.sh SECONDS [BUILD_DIR]}
dir=${2:-build-fuzz}
targets=(fuzz_molecule_reader fuzz_molecule_drawing fuzz_mo_catalogue)

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTARVIK_SANITIZE=ON -DTARVIK_BUILD_TESTS=OFF -DTARVIK_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build "$dir" -j"${TARVIK_JOBS:-$(nproc)}" --target "${targets[@]}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$dir/findings"
failed=0
for target in "${targets[@]}"; do
  mkdir -p "$work/$target"
  seeds=fuzz/corpus dict=(-dict=fuzz/molecule.dict)
  if [ "$target" = fuzz_mo_catalogue ]; then seeds=fuzz/mo_corpus dict=(); fi
  cp "$seeds"/* "$work/$target/"
  log="$dir/findings/$target.log"
  echo "== $target, $seconds s"
  if ! "$dir/fuzz/$target" "$work/$target" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -max_len=16384 "${dict[@]}" -print_final_stats=1 \
      -artifact_prefix="$dir/findings/$target-" >"$log" 2>&1; then
    failed=1
    echo "$target found a fault; its report, the last lines of $log:" >&2
    tail -n 40 "$log" >&2
    ls -1 "$dir/findings/$target-"* 2>/dev/null | grep -v '\.log$' >&2 || true
    continue
  fi
  # The figures: executions, their rate, and the corpus reached.
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$log" || true
  grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n 1 || true
done
exit "$failed"
