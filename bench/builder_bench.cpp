// The builder's user actions on a full board, each with the repaint that
// follows it, and the floors they are measured against: the fill and copy
// of the 600 x 400 window image that every repaint pays.
//
// A repaint is what the real window does on a paint event (TBenchScreen):
// fill its backing image, paint into it, copy it to the screen.
#include <benchmark/benchmark.h>

#include "bench/bench_headless.h"
#include "resources/commands.h"

namespace {

constexpr size_t kHistorySteps = 1000;

const TAtom* Find(const TBondWindow& w, int32_t element) {
  for (const TAtom& a : w.Structure.Atoms())
    if (a.Element == element) return &a;
  return nullptr;
}

// The drop that completes heptylammonium: the last hydrogen from the
// supply column onto the nitrogen of a 25-atom ion. It bonds (placement,
// tree links, electrons, an undo step), completes the structure (bracket,
// a second step, paired dots, the message) and settles the column.
void BM_DropThatBonds(benchmark::State& state) {
  const bool repaint = state.range(0) != 0;
  TBenchBuilder b;
  Heptylammonium(b.Hands, false);
  b.Hands.FillHistory(kHistorySteps);
  for (auto _ : state) {
    state.PauseTiming();
    const TAtom* n = Find(b.Builder, ELEMENT_N);
    b.Hands.PickUp(b.Hands.FirstUnbonded());
    state.ResumeTiming();

    b.Builder.EvLButtonUp(n->X + 10, n->Y + 10);
    if (repaint) b.Repaint();

    state.PauseTiming();
    if (!b.Builder.Structure.Completed()) state.SkipWithError("the drop did not complete the ion");
    // Back to the 25 atoms: the step after the bracket, then the drop's own.
    b.Builder.UndoStep();
    b.Builder.UndoStep();
    b.System.ClearMessages();
    state.ResumeTiming();
  }
  state.counters["history"] = static_cast<double>(b.Builder.Structure.HistorySize());
}
BENCHMARK(BM_DropThatBonds)->ArgName("repaint")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The right click on the line between the first two carbons of a 26-atom
// structure: it becomes a double bond, which completes the molecule.
void BM_RightClickDoubleBond(benchmark::State& state) {
  const bool repaint = state.range(0) != 0;
  TBenchBuilder b;
  const TPoint middle = OctenamineBeforeDoubleBond(b.Hands);
  b.Hands.FillHistory(kHistorySteps);
  for (auto _ : state) {
    b.Builder.EvRButtonDown(middle.X, middle.Y);
    if (repaint) b.Repaint();

    state.PauseTiming();
    if (!b.Builder.Structure.Bonds().front().IsKind("double"))
      state.SkipWithError("no double bond");
    b.Builder.UndoStep();
    b.System.ClearMessages();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RightClickDoubleBond)
    ->ArgName("repaint")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

// The H tool button with 25 atoms on the board: the command routed to the
// frame, the 26th atom into the supply column with an undo step.
void BM_ToolButtonWithRepaint(benchmark::State& state) {
  TBenchBuilder b;
  Heptylammonium(b.Hands, false);
  b.Builder.UndoStep();  // the last hydrogen's own tool button
  b.Hands.FillHistory(kHistorySteps);
  for (auto _ : state) {
    b.Hands.Command(CM_TOOL_H);
    b.Repaint();

    state.PauseTiming();
    b.Builder.UndoStep();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ToolButtonWithRepaint)->Unit(benchmark::kMicrosecond);

// Edit|Undo-Back on the completed 26-atom ion with 1,000 steps behind it.
void BM_UndoWithRepaint(benchmark::State& state) {
  TBenchBuilder b;
  Heptylammonium(b.Hands, true);
  b.Hands.FillHistory(kHistorySteps);
  for (auto _ : state) {
    b.Builder.UndoStep();
    b.Repaint();

    state.PauseTiming();
    b.Builder.Structure.RecordStep();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_UndoWithRepaint)->Unit(benchmark::kMicrosecond);

// The repaint of the completed ion: 26 atom pictures with their dots, 25
// lines, the bracket with its charge.
void BM_PaintIon(benchmark::State& state) {
  TBenchBuilder b;
  Heptylammonium(b.Hands, true);
  for (auto _ : state) b.Repaint();
  state.counters["atoms"] = static_cast<double>(b.Builder.Structure.Atoms().size());
}
BENCHMARK(BM_PaintIon)->Unit(benchmark::kMicrosecond);

// The floor of every repaint above: an empty board's repaint is the fill
// and copy of the 600 x 400 image and nothing else.
void BM_PaintFloor(benchmark::State& state) {
  TBenchBuilder b;
  for (auto _ : state) b.Repaint();
}
BENCHMARK(BM_PaintFloor)->Unit(benchmark::kMicrosecond);

// Edit|Copy of the completed ion: the structure drawn into a window-sized
// working image and its box copied out for the clipboard.
void BM_CopyStructure(benchmark::State& state) {
  TBenchBuilder b;
  Heptylammonium(b.Hands, true);
  for (auto _ : state) b.Builder.CopyStructure();
}
BENCHMARK(BM_CopyStructure)->Unit(benchmark::kMicrosecond);

// The copy's floor: one atom, so nearly all of it is making, filling and
// cutting the working image.
void BM_CopyFloor(benchmark::State& state) {
  TBenchBuilder b;
  b.Hands.Drop(b.Hands.Supply(ELEMENT_C), 300, 200);
  for (auto _ : state) b.Builder.CopyStructure();
}
BENCHMARK(BM_CopyFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
