#!/usr/bin/env bash
# Builds and runs every test twice: a normal build, and one with
# AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer; between
# them it runs the scenarios on the page (build-web/, headless Chromium) and
# fuzzes the file reader and what follows it for a minute per target.
# Fails on any failure or report.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test
bash scripts/deps.sh web
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
# GCC 12's LeakSanitizer can misread the dynamic TLS of the chemistry
# module, which is loaded with dlopen: it lists a range that is no address
# ("DTLS 10 at 0x5d1-...") and its tracer dies on it ("Tracer caught signal
# 11"), with no fault of the program's under AddressSanitizer. Without the
# __tls_get_addr interceptor it scans static TLS only, which can only add
# leak reports, never hide one.
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1:intercept_tls_get_addr=0}
# Only the system's font library's own allocations are suppressed.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

run_suite() {
  local dir=$1; shift
  [ -f "$dir/build.ninja" ] || cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  ctest --test-dir "$dir" --output-on-failure -j"$jobs" --timeout 600
}

echo "== formatting (.clang-format)"
# Every C++ file of the tree matches the project's format.
files=$(git ls-files '*.cpp' '*.h' 2>/dev/null || find . -path ./build\* -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
clang-format --dry-run --Werror $files

echo "== normal build"
run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== web build: every scenario on the page in headless Chromium"
bash scripts/web.sh test
echo "== fuzzing (60 s per target)"
bash scripts/fuzz.sh 60
# Last, so the run closes with CTest's summary.
echo "== sanitizer build (ASan + UBSan + LeakSanitizer)"
run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DTARVIK_SANITIZE=ON -DTARVIK_BUILD_BENCH=OFF
