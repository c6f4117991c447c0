// Ring templates: a whole ring of carbons, already bonded, on an empty board.
#include <memory>

#include "model/structure.h"

namespace {

constexpr uint32_t R = SideBit(SIDE_RIGHT);
constexpr uint32_t T = SideBit(SIDE_TOP);
constexpr uint32_t L = SideBit(SIDE_LEFT);
constexpr uint32_t B = SideBit(SIDE_BOTTOM);

// The six-membered rings share their cells and lines; only the free sides
// and the kinds of the lines differ.
const TRingAtom kAromaticAtoms[] = {
    {0, 0, T}, {30, 30, R}, {30, 60, R}, {0, 90, B}, {-30, 60, L}, {-30, 30, L},
};
const TRingBond kAromaticBonds[] = {
    {20, 20, 30, 30, TBondKind::Single},   {40, 50, 40, 60, TBondKind::Double},
    {30, 80, 20, 90, TBondKind::Single},   {-10, 80, 0, 90, TBondKind::Double},
    {-20, 50, -20, 60, TBondKind::Single}, {-10, 30, 0, 20, TBondKind::Double},
};

const TRingAtom kCyclohexaneAtoms[] = {
    {0, 0, R | T},  {30, 30, R | T},  {30, 60, R | B},
    {0, 90, L | B}, {-30, 60, L | B}, {-30, 30, T | L},
};
const TRingBond kCyclohexaneBonds[] = {
    {20, 20, 30, 30, TBondKind::Single},   {40, 50, 40, 60, TBondKind::Single},
    {30, 80, 20, 90, TBondKind::Single},   {-10, 80, 0, 90, TBondKind::Single},
    {-20, 50, -20, 60, TBondKind::Single}, {-10, 30, 0, 20, TBondKind::Single},
};

const TRingAtom kCyclopentaneAtoms[] = {
    {0, 0, R | T}, {30, 30, R | T}, {30, 60, R | B}, {-30, 60, L | B}, {-30, 30, T | L},
};
// The third line, across the bottom, is the one 40 pixels long.
const TRingBond kCyclopentaneBonds[] = {
    {20, 20, 30, 30, TBondKind::Single},  {40, 50, 40, 60, TBondKind::Single},
    {30, 70, -10, 70, TBondKind::Single}, {-20, 50, -20, 60, TBondKind::Single},
    {-10, 30, 0, 20, TBondKind::Single},
};

const TRingAtom kCyclobutaneAtoms[] = {
    {0, 0, T | L},
    {30, 0, R | T},
    {30, 30, R | B},
    {0, 30, L | B},
};
const TRingBond kCyclobutaneBonds[] = {
    {20, 10, 30, 10, TBondKind::Single},
    {40, 20, 40, 30, TBondKind::Single},
    {20, 40, 30, 40, TBondKind::Single},
    {10, 20, 10, 30, TBondKind::Single},
};

}  // namespace

const TRingTemplate kAromaticRing = {1, kAromaticAtoms, kAromaticBonds};
const TRingTemplate kCyclohexane = {2, kCyclohexaneAtoms, kCyclohexaneBonds};
const TRingTemplate kCyclopentane = {2, kCyclopentaneAtoms, kCyclopentaneBonds};
const TRingTemplate kCyclobutane = {2, kCyclobutaneAtoms, kCyclobutaneBonds};

TOutcome TBondStructure::StartRing(const TRingTemplate& ring, int32_t ax, int32_t ay) {
  TOutcome outcome;
  outcome.Refusal = AddRefusal();
  // A ring can only be the first thing on the board.
  if (!outcome.Refused() && !AtomList.empty()) outcome.Refusal = TRefusal::RingNotFirst;
  if (outcome.Refused()) return outcome;

  // One step for the whole ring, so one Undo-Back takes it away again.
  RecordStep();

  for (const TRingAtom& cell : ring.Atoms) {
    auto atom = std::make_unique<TAtom>(ax + cell.Dx, ay + cell.Dy, ELEMENT_C);
    atom->FreeElectrons = ring.Electrons;
    atom->ElectronsNeeded = ring.Electrons;
    for (int32_t side = 0; side < kSideCount; ++side)
      SetSideBlocked(*atom, side, (cell.FreeSides & SideBit(side)) == 0);
    // The ring atoms hang from each other as a chain in creation order.
    if (!AtomList.empty()) {
      const int32_t index = static_cast<int32_t>(AtomList.size());
      atom->Parent = index - 1;
      AtomList.back()->Children[0] = index;
    }
    atom->Bonded = 1;
    atom->BondCount = 2;
    AtomList.push_back(std::move(atom));
  }

  for (const TRingBond& line : ring.Bonds) {
    BondList.push_back(std::make_unique<TBondLine>(ax + line.X1, ax + line.X2, ay + line.Y1,
                                                   ay + line.Y2, line.Kind));
  }

  // The ring is the whole bonded block: indices 0 .. ring size - 1.
  LastBondedIndex = static_cast<int32_t>(ring.Atoms.size()) - 1;
  RingLockFlag = 1;
  outcome.Action = TAction::RingPlaced;
  outcome.StepRecorded = true;
  return outcome;
}
