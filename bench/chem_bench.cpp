// The chemistry engine on structures built by the student's gestures: the
// RDKit molecule, then each format alone, and MMFF94.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "bench/bench_headless.h"
#include "chem/chem_molecule.h"

namespace {

void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "benchmark set-up failed: %s\n", what);
  std::exit(2);
}

// Ethyl acetate, the largest ester of the organic lessons (14 atoms), as
// the lesson's recipe builds it.
void EthylAcetate(TGestures& g) {
  const TAtom* c1 = g.Supply(ELEMENT_C);
  g.Drop(c1, 315, 215);
  const TAtom* c0 = g.Bond(ELEMENT_C, c1);
  const TAtom* o5 = g.Bond(ELEMENT_O, c1);
  const TAtom* o4 = g.Bond(ELEMENT_O, c1);
  const TAtom* c2 = g.Bond(ELEMENT_C, o5);
  const TAtom* c3 = g.Bond(ELEMENT_C, c2);
  Require(o4->Y == c1->Y - 30, "the carbonyl oxygen above its carbon");
  g.Window.EvRButtonDown(c1->X + 10, c1->Y - 5);
  for (const TAtom* c : {c0, c1, c2, c3}) g.FillWithHydrogen(c);
  Require(g.Window.Structure.Completed() && g.Window.Structure.Atoms().size() == 14,
          "ethyl acetate is completed");
}

struct TBuilt {
  TBuilt(void (*make)(TGestures&)) {
    make(B.Hands);
    std::string why;
    Require(BuildChemMolecule(Source(), M, why), "the molecule converts");
  }
  TChemSource Source() const { return {B.Builder.Structure, B.Builder.ColumnX()}; }
  TBenchBuilder B;
  TChemMolecule M;
};

void HeptylammoniumIon(TGestures& g) { Heptylammonium(g, true); }

TBuilt& Molecule(int which) {
  static TBuilt ester(EthylAcetate), ion(HeptylammoniumIon), ring(Benzene);
  return which == 0 ? ester : which == 1 ? ion : ring;
}

const char* const kNames[] = {"ethyl acetate (14 atoms)", "heptylammonium (26 atoms)",
                              "benzene (template)"};

void BM_BuildMolecule(benchmark::State& state) {
  TBuilt& b = Molecule(static_cast<int>(state.range(0)));
  state.SetLabel(kNames[state.range(0)]);
  for (auto _ : state) {
    TChemMolecule m;
    std::string why;
    benchmark::DoNotOptimize(BuildChemMolecule(b.Source(), m, why));
  }
}

void BM_Smiles(benchmark::State& state) {
  TBuilt& b = Molecule(static_cast<int>(state.range(0)));
  state.SetLabel(kNames[state.range(0)]);
  for (auto _ : state) benchmark::DoNotOptimize(b.M.Smiles());
}

void BM_InChI(benchmark::State& state) {
  TBuilt& b = Molecule(static_cast<int>(state.range(0)));
  state.SetLabel(kNames[state.range(0)]);
  for (auto _ : state) {
    std::string inchi, key, why;
    benchmark::DoNotOptimize(b.M.InChI(inchi, key, why));
  }
}

void BM_MolBlock(benchmark::State& state) {
  TBuilt& b = Molecule(static_cast<int>(state.range(0)));
  state.SetLabel(kNames[state.range(0)]);
  for (auto _ : state) benchmark::DoNotOptimize(b.M.MolBlock());
}

void BM_Formula(benchmark::State& state) {
  TBuilt& b = Molecule(static_cast<int>(state.range(0)));
  state.SetLabel(kNames[state.range(0)]);
  for (auto _ : state) benchmark::DoNotOptimize(b.M.Formula());
}

// Everything tarvik-check prints for one file, from the records on.
void BM_WholeExport(benchmark::State& state) {
  TBuilt& b = Molecule(static_cast<int>(state.range(0)));
  state.SetLabel(kNames[state.range(0)]);
  for (auto _ : state) {
    TChemMolecule m;
    std::string why, inchi, key;
    BuildChemMolecule(b.Source(), m, why);
    benchmark::DoNotOptimize(m.Formula());
    benchmark::DoNotOptimize(m.Smiles());
    benchmark::DoNotOptimize(m.InChI(inchi, key, why));
    benchmark::DoNotOptimize(m.MolBlock());
  }
}

// MMFF94 from the grid lifted into 3-D: what Real Geometry will pay.
void BM_Mmff(benchmark::State& state) {
  TBuilt& b = Molecule(static_cast<int>(state.range(0)));
  state.SetLabel(kNames[state.range(0)]);
  std::vector<TVec3> start = b.M.GridCoordinates();
  for (size_t i = 0; i < start.size(); ++i) start[i].Z = 0.3 * ((i % 3) - 1.0);
  for (auto _ : state) {
    std::vector<TVec3> relaxed;
    std::string why;
    benchmark::DoNotOptimize(b.M.RelaxWithMmff(start, relaxed, why));
  }
}

BENCHMARK(BM_BuildMolecule)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Formula)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Smiles)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InChI)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MolBlock)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholeExport)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Mmff)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
