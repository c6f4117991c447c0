// Cost of one animation tick of the 3-D view: in a 1000 x 700 window, in a
// 3840 x 2160 one and at two image pixels to each pixel, with the ratios of
// those ticks printed at the end of the run; and of the whole-window fill
// and copy that a tick paid before it drew only what changed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "bench/bench_headless.h"
#include "model/records.h"
#include "model/structure.h"
#include "platform/headless/headless_system.h"
#include "shape/shape_window.h"

namespace {

// An atom as the builder leaves it, bonded once to its parent if any.
int32_t AddAtom(TIArray<TAtom>& atoms, int32_t element, int32_t x, int32_t y, int32_t parent) {
  const int32_t i = static_cast<int32_t>(atoms.size());
  atoms.push_back(std::make_unique<TAtom>(x, y, element));
  if (parent >= 0) {
    TAtom& p = *atoms[parent];
    for (int32_t& c : p.Children)
      if (c == -1) {
        c = i;
        break;
      }
    atoms[i]->Parent = parent;
    for (TAtom* a : {&p, atoms[i].get()}) {
      a->BondCount += 1;
      a->Bonded = 1;
      a->FreeElectrons -= 1;
      a->ElectronsNeeded -= 1;
    }
  }
  return i;
}

// An alkane CnH2n+2 as the builder leaves it: each carbon dropped to the
// left of the one before, hydrogens on the free sides.
TIArray<TAtom> Alkane(int32_t carbons) {
  TIArray<TAtom> atoms;
  auto add = [&](int32_t element, int32_t x, int32_t y, int32_t parent) {
    return AddAtom(atoms, element, x, y, parent);
  };
  const int32_t x0 = 600, y0 = 300;
  for (int32_t c = 0; c < carbons; ++c) add(ELEMENT_C, x0 - 30 * c, y0, c - 1);
  for (int32_t c = 0; c < carbons; ++c) {
    const int32_t x = x0 - 30 * c;
    if (c == 0) add(ELEMENT_H, x + 30, y0, c);
    add(ELEMENT_H, x, y0 - 30, c);
    add(ELEMENT_H, x, y0 + 30, c);
    if (c == carbons - 1) add(ELEMENT_H, x - 30, y0, c);
  }
  return atoms;
}

struct TView {
  THeadlessSystem System{nullptr};
  std::unique_ptr<TShapeWindow> View;

  TView(TIArray<TAtom> atoms, int32_t width, int32_t height, double ratio) {
    System.SetPixelRatio(ratio);
    System.SetClientSize(width, height);
    View = std::make_unique<TShapeWindow>(nullptr);
    View->Create();
    // Where the builder leaves a molecule: near the middle of the board.
    View->BuildModel(atoms, 0, 0, width, height);
    System.PaintWindow(*View);
  }
  explicit TView(int32_t carbons) : TView(Alkane(carbons), 1000, 700, 1) {}
};

void BM_AnimationStep(benchmark::State& state) {
  TView v(static_cast<int32_t>(state.range(0)));
  state.counters["atoms"] = static_cast<double>(v.View->Shape.Model.size());
  // One timer message: the model turns and the view shows it.
  for (auto _ : state) v.View->EvTimer(kAnimationTimer);
}
BENCHMARK(BM_AnimationStep)->Arg(4)->Arg(8)->ArgName("carbons")->Unit(benchmark::kMicrosecond);

// Butane less one hydrogen: 13 atoms, the most that Size|Increase refuses.
TIArray<TAtom> ThirteenAtoms() {
  TIArray<TAtom> atoms = Alkane(4);
  const int32_t last = static_cast<int32_t>(atoms.size()) - 1;
  TAtom& parent = *atoms[atoms[last]->Parent];
  for (int32_t& c : parent.Children)
    if (c == last) c = -1;
  atoms.pop_back();
  return atoms;
}

// One tick of a 13-atom model by window size and image pixels per pixel.
void BM_Tick13(benchmark::State& state) {
  TView v(ThirteenAtoms(), static_cast<int32_t>(state.range(0)),
          static_cast<int32_t>(state.range(1)), static_cast<double>(state.range(2)));
  v.View->StartAnimation();
  state.counters["atoms"] = static_cast<double>(v.View->Shape.Model.size());
  for (auto _ : state) v.System.TickTimers();
  v.View->StopAnimation();
}
BENCHMARK(BM_Tick13)
    ->ArgNames({"w", "h", "ratio"})
    ->Args({1000, 700, 1})
    ->Args({3840, 2160, 1})
    ->Args({1000, 700, 2})
    ->Args({3840, 2160, 2})
    ->Unit(benchmark::kMicrosecond);

// One tick of water with its two lone pairs shown, by window size and
// image pixels per pixel: the lobes at the fitted size.
void BM_TickLonePairs(benchmark::State& state) {
  TIArray<TAtom> water;
  AddAtom(water, ELEMENT_O, 600, 300, -1);
  AddAtom(water, ELEMENT_H, 630, 300, 0);
  AddAtom(water, ELEMENT_H, 600, 330, 0);
  TView v(std::move(water), static_cast<int32_t>(state.range(0)),
          static_cast<int32_t>(state.range(1)), static_cast<double>(state.range(2)));
  v.View->Dispatch(CM_SHOWLONEPAIRS);
  v.System.PaintWindow(*v.View);
  v.View->StartAnimation();
  state.counters["lobes"] = static_cast<double>(v.View->Shape.LonePairs.size());
  for (auto _ : state) v.System.TickTimers();
  v.View->StopAnimation();
}
BENCHMARK(BM_TickLonePairs)
    ->ArgNames({"w", "h", "ratio"})
    ->Args({1000, 700, 1})
    ->Args({3840, 2160, 1})
    ->Args({1000, 700, 2})
    ->Unit(benchmark::kMicrosecond);

// One tick of the 13-atom model at 1000 x 700 in each style (0 ball and
// stick, 1 discs, 2 space-filling), at the natural size and at the zoom at
// which the turning model fills the view.
void BM_TickStyle(benchmark::State& state) {
  TView v(ThirteenAtoms(), 1000, 700, 1.0);
  v.View->SetStyle(static_cast<TDrawStyle>(state.range(0)));
  if (state.range(1)) v.View->ZoomBy(1000);
  v.View->StartAnimation();
  state.counters["zoom"] = v.View->Zoom;
  for (auto _ : state) v.System.TickTimers();
  v.View->StopAnimation();
}
BENCHMARK(BM_TickStyle)
    ->ArgNames({"style", "filled"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// What a tick paid before it drew only what changed: the whole 1000 x 700
// image cleared and copied to the window.
void BM_FillAndCopy(benchmark::State& state) {
  TView v(1);
  auto image = WS().CreateImage(1000, 700);
  for (auto _ : state) {
    image->FillWhite({0, 0, 1000, 700});
    auto dc = v.View->GetDC();
    dc->BlockCopy(0, 0, 1000, 700, *image, 0, 0);
  }
}
BENCHMARK(BM_FillAndCopy)->Unit(benchmark::kMicrosecond);

// A completed molecule built by the gestures, copied out of its builder.
std::unique_ptr<TBondStructure> Built(bool benzene) {
  TBenchBuilder b;
  if (benzene)
    Benzene(b.Hands);
  else
    Heptylammonium(b.Hands, true);
  const TBondStructure& s = b.Builder.Structure;
  auto copy = std::make_unique<TBondStructure>();
  copy->Load(CopyList(s.Atoms().Owned()), CopyList(s.Bonds().Owned()),
             CopyList(s.Brackets().Owned()), s.LastBonded(), s.Completed());
  return copy;
}

// The model construction of View|3-D Model: copies of the atoms, the bonds
// from the lines, the placement from the electron domains, the rounding to
// pixels, the extent and the centring.
void BM_BuildModel(benchmark::State& state) {
  const bool benzene = state.range(0) != 0;
  const auto structure = Built(benzene);
  THeadlessSystem system(nullptr);
  system.SetClientSize(1000, 700);
  TShapeWindow view(nullptr);
  view.Create();
  for (auto _ : state) view.BuildModel(*structure, 0, 0, 1000, 700);
  state.SetLabel(benzene ? "benzene" : "heptylammonium");
  state.counters["atoms"] = static_cast<double>(view.Shape.Model.size());
}
BENCHMARK(BM_BuildModel)->ArgName("benzene")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// View|3-D Model as the student sees it: the construction and the first
// paint of the 1000 x 700 view, which makes its off-screen image.
void BM_View3DWithPaint(benchmark::State& state) {
  const auto structure = Built(false);
  THeadlessSystem system(nullptr);
  system.SetClientSize(1000, 700);
  TShapeWindow view(nullptr);
  view.Create();
  TBenchScreen screen;
  for (auto _ : state) {
    view.BuildModel(*structure, 0, 0, 1000, 700);
    screen.Repaint(system, view);
  }
}
BENCHMARK(BM_View3DWithPaint)->Unit(benchmark::kMicrosecond);

// Prints the ratios of the 13-atom ticks once every benchmark has run, so
// both sides of a ratio come from the same run on the same machine.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal, so scripts read plain names.
  TRatioReporter() : ConsoleReporter(isatty(1) ? OO_Defaults : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median")
        Times[r.benchmark_name()] = {r.GetAdjustedRealTime(), r.GetAdjustedCPUTime()};
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    auto time = [this](const char* args) {
      for (const auto& [name, t] : Times)
        if (name.rfind(std::string("BM_Tick13/") + args, 0) == 0) return t;
      return std::pair<double, double>{0.0, 0.0};
    };
    const auto small = time("w:1000/h:700/ratio:1"), large = time("w:3840/h:2160/ratio:1");
    const auto sharp = time("w:1000/h:700/ratio:2");
    // Processor time as well: on a busy machine the wall clock also counts
    // the time the benchmark waited for a core.
    if (small.first > 0 && large.first > 0)
      std::printf("tick 3840 x 2160 / 1000 x 700, ratio 1: %.2f, processor %.2f (budget 1.5)\n",
                  large.first / small.first, large.second / small.second);
    if (small.first > 0 && sharp.first > 0)
      std::printf("tick ratio 2 / ratio 1, 1000 x 700: %.2f, processor %.2f (budget 2.5)\n",
                  sharp.first / small.first, sharp.second / small.second);
  }

 private:
  std::map<std::string, std::pair<double, double>> Times;  // wall clock, processor
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
