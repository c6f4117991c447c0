#!/usr/bin/env bash
# Builds the benchmarks (build-bench/, RelWithDebInfo), runs them and prints
# one table: each figure with its budget and the floor it is measured
# against. Google benchmarks run on the headless backend (offscreen); the
# start-up and memory measures run the real program's backend under Xvfb
# and offscreen. Takes about two minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test
dir=build-bench
[ -f "$dir/build.ninja" ] ||
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVIK_BUILD_TESTS=OFF >/dev/null
cmake --build "$dir" -j"$(nproc)" --target builder_bench shape_bench files_bench startup_bench >/dev/null

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Medians of three runs of each benchmark, in microseconds.
for b in builder shape files; do
  QT_QPA_PLATFORM=offscreen "$dir/bench/${b}_bench" --benchmark_min_time=0.5 \
    --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
    --benchmark_format=console --benchmark_color=false >"$out/$b.txt" 2>/dev/null
done
awk '$1 ~ /_median$/ { name = $1; sub(/_median$/, "", name); sub(/\/real_time$/, "", name);
                       t = $2; if ($3 == "ms") t *= 1000; if ($3 == "ns") t /= 1000;
                       print name, t }' "$out"/*.txt >"$out/figures"

xvfb() { env -u QT_QPA_PLATFORM xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; }
xvfb "$dir/bench/startup_bench" >"$out/start-xvfb" 2>/dev/null
QT_QPA_PLATFORM=offscreen "$dir/bench/startup_bench" >"$out/start-offscreen" 2>/dev/null
xvfb "$dir/bench/startup_bench" --memory >"$out/memory-xvfb" 2>/dev/null
# A 13-atom model spinning for 10 s in a view of about 1000 x 700, of about
# 3840 x 2160, and of 1000 x 700 at twice the scale (the frame takes 7/9 of
# the screen).
spin() { env -u QT_QPA_PLATFORM QT_SCALE_FACTOR="$2" xvfb-run -a -s "-screen 0 ${1}x24" \
  "$dir/bench/startup_bench" --spin 2>/dev/null; }
spin 1336x956 1 >"$out/spin-small"
spin 4990x2836 1 >"$out/spin-large"
spin 2672x1912 2 >"$out/spin-sharp"
QT_QPA_PLATFORM=offscreen "$dir/bench/startup_bench" --memory >"$out/memory-offscreen" 2>/dev/null

fig() { awk -v n="$1" '$1 == n { print $2 }' "$out/figures"; }
startup() { sed -n 's/.*median \([0-9.]*\) ms.*/\1/p' "$out/start-$1"; }
rss() { sed -n 's/^peak resident memory: \([0-9.]*\) MB/\1/p' "$out/memory-$1"; }
cpu() { sed -n 's/.*processor \([0-9.]*\) %.*/\1/p' "$out/memory-$1"; }
perframe() { sed -n 's/^processor per frame: \([0-9.]*\) ms/\1/p' "$out/spin-$1"; }
fps() { sed -n 's/.*(\([0-9.]*\) per second).*/\1/p' "$out/spin-$1"; }
spinrss() { sed -n 's/^peak resident memory: \([0-9.]*\) MB/\1/p' "$out/spin-$1"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a != "" && b > 0) printf "%.2f", a / b }'; }

echo "machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs), $(nproc) cores," \
  "$(awk '/MemTotal/ { printf "%.0f GB", $2 / 1048576 }' /proc/meminfo), $(uname -sr)"
echo
row() { printf "%-52s %10s %10s %10s  %s\n" "$@"; }
# what, figure, budget, floor (all in one unit per line), unit
line() {
  local verdict=ok
  awk -v f="$2" -v b="$3" 'BEGIN { exit !(f != "" && b != "" && f + 0 > b + 0) }' && verdict=OVER
  [ -z "$3" ] && verdict=
  row "$1" "$2" "$3" "$4" "$5 $verdict"
}
row "measure" "figure" "budget" "floor" "unit"
line "drop that bonds, 25 atoms, 1,000 steps, + repaint" "$(fig BM_DropThatBonds/repaint:1)" 1000 "$(fig BM_PaintFloor)" us
line "  the drop alone" "$(fig BM_DropThatBonds/repaint:0)" "" "" us
line "right click to a double bond, 26 atoms, + repaint" "$(fig BM_RightClickDoubleBond/repaint:1)" 1000 "$(fig BM_PaintFloor)" us
line "  the right click alone" "$(fig BM_RightClickDoubleBond/repaint:0)" "" "" us
line "tool button, 26th atom, + repaint" "$(fig BM_ToolButtonWithRepaint)" 1000 "$(fig BM_PaintFloor)" us
line "Undo-Back, 1,000 steps, + repaint" "$(fig BM_UndoWithRepaint)" 1000 "$(fig BM_PaintFloor)" us
line "Paint, 26 atoms with bracket, 600 x 400" "$(fig BM_PaintIon)" 1000 "$(fig BM_PaintFloor)" us
# A file at the bracket limit may cost a paint at most 1 ms more than none.
nobr=$(fig BM_PaintBrackets/brackets:0)
line "Paint, 2 atoms and the most brackets (64)" "$(fig BM_PaintBrackets/brackets:64)" \
  "$(awk -v f="$nobr" 'BEGIN { if (f != "") print f + 1000 }')" "$nobr" us
step=$(awk '$1 ~ /^BM_StepMemory_median/ { for (i = 1; i <= NF; ++i) if ($i ~ /^bytes_per_step=/) {
          v = $i; sub(/bytes_per_step=/, "", v); m = 1; if (v ~ /k$/) m = 1000; if (v ~ /M$/) m = 1e6;
          sub(/[kM]$/, "", v); printf "%.1f", v * m / 1000 } }' "$out/builder.txt")
line "undo step, 26 atoms, 52 lines, 64 brackets" "$step" 1000 "" kB
line "CopyStructure, 26 atoms" "$(fig BM_CopyStructure)" 1000 "$(fig BM_CopyFloor)" us
line "BuildModel, 26 atoms" "$(fig BM_BuildModel/benzene:0)" "" "" us
line "BuildModel, benzene" "$(fig BM_BuildModel/benzene:1)" "" "" us
line "View 3-D: BuildModel + first paint, 1000 x 700" "$(fig BM_View3DWithPaint)" 1000 "$(fig BM_FillAndCopy)" us
line "AnimationStep + redraw + copy, 14 atoms" "$(fig BM_AnimationStep/carbons:4)" 500 "$(fig BM_FillAndCopy)" us
line "AnimationStep + redraw + copy, 26 atoms" "$(fig BM_AnimationStep/carbons:8)" 500 "$(fig BM_FillAndCopy)" us
t1=$(fig BM_Tick13/w:1000/h:700/ratio:1)
line "tick, 13 atoms, 1000 x 700" "$t1" 500 "" us
line "tick, 13 atoms, 3840 x 2160" "$(fig BM_Tick13/w:3840/h:2160/ratio:1)" 500 "" us
line "tick, 13 atoms, 1000 x 700 at ratio 2" "$(fig BM_Tick13/w:1000/h:700/ratio:2)" 500 "" us
line "tick, 13 atoms, 3840 x 2160 at ratio 2" "$(fig BM_Tick13/w:3840/h:2160/ratio:2)" 500 "" us
line "  tick 3840 x 2160 / 1000 x 700" "$(ratio "$(fig BM_Tick13/w:3840/h:2160/ratio:1)" "$t1")" 1.5 "" x
line "  tick ratio 2 / ratio 1" "$(ratio "$(fig BM_Tick13/w:1000/h:700/ratio:2)" "$t1")" 2.5 "" x
line "Save, 26-atom file (encode, write, sync, rename)" "$(fig BM_WriteMoleculeFile)" 1000 "$(fig BM_WriteAndSyncFloor)" us
line "  encode alone" "$(fig BM_EncodeMolecule)" "" "" us
line "Open, 26-atom file (read, check, decode)" "$(fig BM_ReadMoleculeFile)" 1000 "" us
line "  decode alone" "$(fig BM_DecodeMolecule)" "" "" us
line "start-up to first paint less splash wait, Xvfb" "$(startup xvfb)" 300 "" ms
line "start-up to first paint less splash wait, offscreen" "$(startup offscreen)" 300 "" ms
line "peak resident memory, build + 3-D + 5 s spin, Xvfb" "$(rss xvfb)" 80 "" MB
line "peak resident memory, same, offscreen" "$(rss offscreen)" 80 "" MB
line "processor while spinning (one core), Xvfb" "$(cpu xvfb)" "" "" %
line "processor while spinning (one core), offscreen" "$(cpu offscreen)" "" "" %
line "13 atoms spinning, 1000 x 700, Xvfb: processor per frame" "$(perframe small)" 1.0 "" ms
line "  the same, 3840 x 2160" "$(perframe large)" 1.0 "" ms
line "  the same, 1000 x 700 at scale 2" "$(perframe sharp)" 1.0 "" ms
line "  3840 x 2160 / 1000 x 700" "$(ratio "$(perframe large)" "$(perframe small)")" 1.5 "" x
line "  scale 2 / scale 1" "$(ratio "$(perframe sharp)" "$(perframe small)")" 2.5 "" x
line "  frames per second, 3840 x 2160" "$(fps large)" "" "" /s
line "  peak resident memory, 1000 x 700" "$(spinrss small)" "" "" MB
line "  peak resident memory, 3840 x 2160" "$(spinrss large)" "" "" MB
line "  of it above 1000 x 700" "$(awk -v a="$(spinrss large)" -v b="$(spinrss small)" 'BEGIN { printf "%.1f", a - b }')" 40 "" MB
