// The builder's user actions on a full board, each with the repaint that
// follows it, and the floors they are measured against: the fill and copy
// of the 600 x 400 window image that every repaint pays.
//
// A repaint is what the real window does on a paint event (TBenchScreen):
// fill its backing image, paint into it, copy it to the screen.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include "bench/bench_headless.h"
#include "resources/commands.h"
#include "tests/model/structure_peer.h"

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
    if (b.Builder.Structure.Bonds().front().Kind != TBondKind::Double)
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

// The repaint of two bonded carbons with no bracket and with the most
// brackets a structure may hold, each the same ion bracket: what a file at
// the reader's bracket limit costs every paint beyond one with none.
void BM_PaintBrackets(benchmark::State& state) {
  TBenchBuilder b;
  b.Hands.Drop(b.Hands.Supply(ELEMENT_C), 300, 200);
  b.Hands.Bond(ELEMENT_C, &b.Builder.Structure.Atoms()[0]);
  for (int64_t i = 0; i < state.range(0); ++i)
    TStructurePeer::Brackets(b.Builder.Structure)
        .push_back(std::make_unique<TBrackett>(265, 325, 185, 215, 1));
  for (auto _ : state) b.Repaint();
  state.counters["brackets"] = static_cast<double>(b.Builder.Structure.Brackets().size());
}
BENCHMARK(BM_PaintBrackets)
    ->ArgName("brackets")
    ->Arg(0)
    ->Arg(kMaxBrackets)
    ->Unit(benchmark::kMicrosecond);

// The memory of one undo step of the largest structure that can be saved:
// 26 atoms, 52 lines and the most brackets, measured as the heap the step
// holds (glibc's count of bytes in use, before and after).
void BM_StepMemory(benchmark::State& state) {
  TBenchBuilder b;
  TBondStructure& w = b.Builder.Structure;
  for (int32_t i = 0; i < 26; ++i)
    TStructurePeer::Atoms(w).push_back(std::make_unique<TAtom>(300, 10 * i, 0));
  for (int32_t i = 0; i < 52; ++i)
    TStructurePeer::Bonds(w).push_back(std::make_unique<TBondLine>(0, 10, i, i));
  for (int32_t i = 0; i < kMaxBrackets; ++i)
    TStructurePeer::Brackets(w).push_back(std::make_unique<TBrackett>(265, 325, 185, 215, 1));
  double bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TStructurePeer::History(w).clear();
    TStructurePeer::History(w).shrink_to_fit();
    state.ResumeTiming();
    const size_t before = mallinfo2().uordblks;
    w.RecordStep();
    bytes = static_cast<double>(mallinfo2().uordblks - before);
  }
  state.counters["bytes_per_step"] = bytes;
}
BENCHMARK(BM_StepMemory)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
