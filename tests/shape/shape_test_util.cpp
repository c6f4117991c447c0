/*
 * Builds atom lists by hand and records drawing and timer calls, so that shape tests can run
 * without a real window. Every molecule goes through the same path: an atom is appended, its cell
 * is worked out from a neighbour's, and the two are linked in the parent's first free child slot.
 * The order of these calls therefore fixes both the atom indexes and the child slots that the
 * tests rely on. The drawing methods append to one list of calls, which may belong to the context
 * or to its creator.
 */
#include "shape_test_util.h"

#include <algorithm>

namespace {

// Both outputs start as the target's own cell and one of them is then shifted. Since y grows
// downwards, the top side is the smaller y.
void CellBeside(const TAtom& target, TSide side, int32_t& x, int32_t& y) {
  x = target.X;
  y = target.Y;
  switch (side) {
    case TSide::Left:
      x -= 30;
      break;
    case TSide::Right:
      x += 30;
      break;
    case TSide::Top:
      y -= 30;
      break;
    case TSide::Bottom:
      y += 30;
      break;
  }
}

// The offsets count from the ring anchor. FreeCount is needed because an unset second entry of
// Free is zero, which reads as Left.
struct TRingAtom {
  int32_t Dx, Dy;
  TSide Free[2];
  int32_t FreeCount;
};

}  // namespace

// Atoms are only appended, so the returned index stays valid while the list grows.
int32_t TStructureMaker::Start(int32_t element, int32_t x, int32_t y) {
  Atoms.push_back(std::make_unique<TAtom>(x, y, element));
  return static_cast<int32_t>(Atoms.size()) - 1;
}

// The child goes into the first slot holding -1, so the parent must still have one. Slots fill in
// the order of the calls.
void TStructureMaker::Link(int32_t parent, int32_t child, int32_t order) {
  TAtom& p = *Atoms[parent];
  TAtom& c = *Atoms[child];
  *std::find(std::begin(p.Children), std::end(p.Children), -1) = child;
  c.Parent = parent;
  for (TAtom* a : {&p, &c}) {
    // A double bond raises the bond count by one but takes two electrons from each atom.
    a->BondCount += 1;
    a->Bonded = 1;
    a->FreeElectrons -= order;
    a->ElectronsNeeded -= order;
  }
}

int32_t TStructureMaker::Attach(int32_t target, int32_t element, TSide side, int32_t order) {
  int32_t x, y;
  CellBeside(*Atoms[target], side, x, y);
  const int32_t i = Start(element, x, y);
  Link(target, i, order);
  return i;
}

// The new parent has a higher index than its child, so a parent can't be assumed to come first in
// the list. The lone atom must not have a parent yet, since the link overwrites it.
int32_t TStructureMaker::AttachAsParent(int32_t lone, int32_t element, TSide side) {
  int32_t x, y;
  CellBeside(*Atoms[lone], side, x, y);
  const int32_t i = Start(element, x, y);
  Link(i, lone);
  return i;
}

void TStructureMaker::Ring(int32_t kind, bool hydrogens) {
  using S = TSide;
  static const std::vector<TRingAtom> kSix = {{0, 0, {S::Top}, 1},     {30, 30, {S::Right}, 1},
                                              {30, 60, {S::Right}, 1}, {0, 90, {S::Bottom}, 1},
                                              {-30, 60, {S::Left}, 1}, {-30, 30, {S::Left}, 1}};
  // The cells are those of the aromatic ring, but each carbon has two free sides instead of one.
  static const std::vector<TRingAtom> kHexane = {
      {0, 0, {S::Right, S::Top}, 2},      {30, 30, {S::Right, S::Top}, 2},
      {30, 60, {S::Right, S::Bottom}, 2}, {0, 90, {S::Left, S::Bottom}, 2},
      {-30, 60, {S::Left, S::Bottom}, 2}, {-30, 30, {S::Top, S::Left}, 2}};
  static const std::vector<TRingAtom> kPentane = {{0, 0, {S::Right, S::Top}, 2},
                                                  {30, 30, {S::Right, S::Top}, 2},
                                                  {30, 60, {S::Right, S::Bottom}, 2},
                                                  {-30, 60, {S::Left, S::Bottom}, 2},
                                                  {-30, 30, {S::Top, S::Left}, 2}};
  static const std::vector<TRingAtom> kButane = {{0, 0, {S::Top, S::Left}, 2},
                                                 {30, 0, {S::Right, S::Top}, 2},
                                                 {30, 30, {S::Right, S::Bottom}, 2},
                                                 {0, 30, {S::Left, S::Bottom}, 2}};
  // Any kind other than 6, 60 and 5 gives the four-ring.
  const std::vector<TRingAtom>& ring = kind == 6    ? kSix
                                       : kind == 60 ? kHexane
                                       : kind == 5  ? kPentane
                                                    : kButane;
  const int32_t f = kind == 6 ? 1 : 2;
  const size_t first = Atoms.size();
  for (size_t k = 0; k < ring.size(); ++k) {
    const int32_t i = Start(ELEMENT_C, 300 + ring[k].Dx, 150 + ring[k].Dy);
    TAtom& a = *Atoms[i];
    // These are the values with the ring bonds already taken off, so they are set directly; going
    // through Link would subtract again.
    a.FreeElectrons = a.ElectronsNeeded = f;
    a.Bonded = 1;
    // Both ring bonds are counted, including the one that closes the ring, although the links
    // below form only an open chain from the first atom to the last.
    a.BondCount = 2;
    if (k > 0) {
      // The next ring atom takes slot 0, so hydrogens start at slot 1. The last ring atom has no
      // successor, and its first hydrogen gets slot 0.
      a.Parent = i - 1;
      Atoms[i - 1]->Children[0] = i;
    }
  }
  if (!hydrogens) return;
  // Substituent hydrogens on the free sides, ring atom by ring atom.
  for (size_t k = 0; k < ring.size(); ++k)
    for (int32_t s = 0; s < ring[k].FreeCount; ++s) {
      // Adding the start index keeps this right when the list already held atoms before the ring.
      Attach(static_cast<int32_t>(first + k), ELEMENT_H, ring[k].Free[s]);
    }
}

TIArray<TAtom> Methane(int32_t x, int32_t y) {
  TStructureMaker m;
  const int32_t c = m.Start(ELEMENT_C, x, y);
  for (TSide s : {TSide::Left, TSide::Right, TSide::Top, TSide::Bottom}) m.Attach(c, ELEMENT_H, s);
  return std::move(m.Atoms);
}

TIArray<TAtom> Ethane() {
  TStructureMaker m;
  const int32_t c0 = m.Start(ELEMENT_C, 185, 135);
  // The second carbon is attached before any hydrogen, which gives it index 1 and the first child
  // slot.
  const int32_t c1 = m.Attach(c0, ELEMENT_C, TSide::Left);
  for (TSide s : {TSide::Right, TSide::Top, TSide::Bottom}) m.Attach(c0, ELEMENT_H, s);
  for (TSide s : {TSide::Left, TSide::Top, TSide::Bottom}) m.Attach(c1, ELEMENT_H, s);
  return std::move(m.Atoms);
}

TIArray<TAtom> Water() {
  TStructureMaker m;
  const int32_t o = m.Start(ELEMENT_O, 185, 135);
  m.Attach(o, ELEMENT_H, TSide::Left);
  m.Attach(o, ELEMENT_H, TSide::Right);
  return std::move(m.Atoms);
}

TIArray<TAtom> Ammonia() {
  TStructureMaker m;
  const int32_t n = m.Start(ELEMENT_N, 185, 135);
  for (TSide s : {TSide::Left, TSide::Right, TSide::Top}) m.Attach(n, ELEMENT_H, s);
  return std::move(m.Atoms);
}

namespace {
TIArray<TAtom> RingMolecule(int32_t kind) {
  TStructureMaker m;
  m.Ring(kind);
  return std::move(m.Atoms);
}
}  // namespace

TIArray<TAtom> Benzene() { return RingMolecule(6); }
TIArray<TAtom> Cyclohexane() { return RingMolecule(60); }
TIArray<TAtom> Cyclopentane() { return RingMolecule(5); }
TIArray<TAtom> Cyclobutane() { return RingMolecule(4); }

std::vector<TDrawCall> TRecordingDC::Discs() const {
  std::vector<TDrawCall> out;
  // Calls recorded as "disc" are left out; only "sphere" counts as a ball.
  for (const auto& c : *Sink)
    if (c.Op == "sphere") out.push_back(c);
  return out;
}

void TRecordingDC::DrawBitmap(const TBitmap& picture, int32_t x, int32_t y) {
  // A picture of another class is recorded with an empty name instead of failing.
  const auto* fake = dynamic_cast<const TFakeBitmap*>(&picture);
  TDrawCall call("bitmap", {x, y, x + picture.Width(), y + picture.Height()});
  call.Picture = fake ? fake->Name : "";
  Sink->push_back(call);
}

void TRecordingDC::BlockCopy(int32_t x, int32_t y, int32_t w, int32_t h, const TDC& source,
                             int32_t sx, int32_t sy) {
  TDrawCall call("copy", {x, y, x + w, y + h});
  call.Source = {sx, sy};
  // Only the address of the source is kept, so it can be compared later but must not be followed
  // once the source is gone.
  call.From = &source;
  Sink->push_back(call);
}

void TFakeSystem::KillTimer(TWindow& w, int32_t id) {
  // The id is noted even if no such timer is running. Removal needs both window and id to match
  // and takes out every match.
  Killed.push_back(id);
  Timers.erase(std::remove_if(Timers.begin(), Timers.end(),
                              [&](const TTimer& t) { return t.Window == &w && t.Id == id; }),
               Timers.end());
}
