#include "bench/bench_molecules.h"

#include <cstdio>
#include <cstdlib>

#include "resources/commands.h"

namespace {

// A structure the figures rest on must be the one intended; a build that
// went astray stops the program rather than timing something else.
void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "benchmark set-up failed: %s\n", what);
  std::exit(2);
}

}  // namespace

TGestures::TGestures(TBondWindow& window, TCommand command)
    : Window(window), Route(std::move(command)) {}

const TAtom* TGestures::Supply(int32_t element) {
  const size_t before = Window.Structure.Atoms().size();
  Command(CM_TOOL_C + element);
  Require(Window.Structure.Atoms().size() == before + 1, "the tool button added an atom");
  return &Window.Structure.Atoms().back();
}

void TGestures::PickUp(const TAtom* atom) { Window.EvLButtonDown(atom->X + 10, atom->Y + 10); }

void TGestures::Drop(const TAtom* atom, int32_t x, int32_t y) {
  PickUp(atom);
  Require(Window.Drag.Dragging != 0, "the atom was picked up");
  Window.EvLButtonUp(x, y);
}

const TAtom* TGestures::Bond(int32_t element, const TAtom* target) {
  const TAtom* atom = Supply(element);
  Drop(atom, target->X + 10, target->Y + 10);
  Require(atom->Bonded != 0, "the dropped atom bonded");
  return atom;
}

void TGestures::FillWithHydrogen(const TAtom* atom) {
  while (atom->ElectronsNeeded > 0) Bond(ELEMENT_H, atom);
}

void TGestures::RightClick(const TAtom* atom) { Window.EvRButtonDown(atom->X + 10, atom->Y + 10); }

const TAtom* TGestures::FirstUnbonded() const {
  for (const TAtom& a : Window.Structure.Atoms())
    if (!a.Bonded) return &a;
  return nullptr;
}

void TGestures::FillHistory(size_t n) {
  while (Window.Structure.HistorySize() < n) Window.Structure.RecordStep();
}

std::vector<const TAtom*> CarbonChain(TGestures& g, int32_t carbons, int32_t x, int32_t y) {
  std::vector<const TAtom*> chain;
  const TAtom* first = g.Supply(ELEMENT_C);
  g.Drop(first, x + 15, y + 15);
  Require(first->X == x && first->Y == y, "the first carbon stands where it was let go");
  chain.push_back(first);
  while (static_cast<int32_t>(chain.size()) < carbons)
    chain.push_back(g.Bond(ELEMENT_C, chain.back()));
  return chain;
}

void Heptylammonium(TGestures& g, bool lastHydrogen) {
  const std::vector<const TAtom*> chain = CarbonChain(g, 7, 450, 200);
  const TAtom* n = g.Supply(ELEMENT_N);
  g.Command(CM_SUBELECTRON);
  g.RightClick(n);
  Require(n->Charge == 1, "the nitrogen lost an electron");
  g.Drop(n, chain.back()->X + 10, chain.back()->Y + 10);
  Require(n->Bonded != 0, "the nitrogen bonded to the chain");
  for (const TAtom* c : chain) g.FillWithHydrogen(c);
  g.Bond(ELEMENT_H, n);
  g.Bond(ELEMENT_H, n);
  if (lastHydrogen) {
    g.Bond(ELEMENT_H, n);
    Require(g.Window.Structure.Completed() && g.Window.Structure.Brackets().size() == 1,
            "the ion is completed");
  } else {
    g.Supply(ELEMENT_H);
    Require(!g.Window.Structure.Completed(), "the ion still needs its last hydrogen");
  }
  Require(g.Window.Structure.Atoms().size() == 26, "26 atoms");
}

TPoint OctenamineBeforeDoubleBond(TGestures& g) {
  const std::vector<const TAtom*> chain = CarbonChain(g, 8, 450, 200);
  const TAtom* n = g.Bond(ELEMENT_N, chain.back());
  g.FillWithHydrogen(n);
  for (size_t i = 2; i < chain.size(); ++i) g.FillWithHydrogen(chain[i]);
  g.Bond(ELEMENT_H, chain[0]);
  g.Bond(ELEMENT_H, chain[0]);
  g.Bond(ELEMENT_H, chain[1]);
  Require(g.Window.Structure.Atoms().size() == 26 && !g.Window.Structure.Completed(),
          "26 atoms, not yet completed");
  // The first line drawn is the one from the first carbon to the second.
  const TBondLine& line = g.Window.Structure.Bonds().front();
  return {(line.X1 + line.X2) / 2, (line.Y1 + line.Y2) / 2};
}

void Benzene(TGestures& g) {
  g.Command(CM_TOOL_BENZENE);
  std::vector<const TAtom*> ring;
  for (const TAtom& a : g.Window.Structure.Atoms()) ring.push_back(&a);
  Require(ring.size() == 6, "the aromatic ring");
  for (const TAtom* c : ring) g.FillWithHydrogen(c);
  Require(g.Window.Structure.Completed() && g.Window.Structure.Atoms().size() == 12,
          "benzene is completed");
}
