// Cost of one animation tick of the 3-D view in a 1000 x 700 window, and
// of the fill and copy that every tick pays whatever the model.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/bench_headless.h"
#include "model/records.h"
#include "model/structure.h"
#include "platform/headless/headless_system.h"
#include "shape/shape_window.h"

namespace {

// An alkane CnH2n+2 as the builder leaves it: each carbon dropped to the
// left of the one before, hydrogens on the free sides.
TIArray<TAtom> Alkane(int32_t carbons) {
  TIArray<TAtom> atoms;
  auto add = [&](int32_t element, int32_t x, int32_t y, int32_t parent) {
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

  explicit TView(int32_t carbons) {
    System.SetClientSize(1000, 700);
    View = std::make_unique<TShapeWindow>(nullptr);
    View->Create();
    View->BuildModel(Alkane(carbons), 0, 0, 1000, 700);
    System.PaintWindow(*View);  // makes the off-screen image
  }
};

void BM_AnimationStep(benchmark::State& state) {
  TView v(static_cast<int32_t>(state.range(0)));
  state.counters["atoms"] = static_cast<double>(v.View->Shape.Model.size());
  // One timer message: the model turns and the view shows it.
  for (auto _ : state) v.View->EvTimer(kAnimationTimer);
}
BENCHMARK(BM_AnimationStep)->Arg(4)->Arg(8)->ArgName("carbons")->Unit(benchmark::kMicrosecond);

// The floor: clearing the off-screen image and copying it to the window.
void BM_FillAndCopy(benchmark::State& state) {
  TView v(1);
  TImageDC& image = *v.View->OffscreenDC;
  for (auto _ : state) {
    image.FillWhite({0, 0, 1000, 700});
    auto dc = v.View->GetDC();
    dc->BlockCopy(0, 0, 1000, 700, image, 0, 0);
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

}  // namespace

BENCHMARK_MAIN();
