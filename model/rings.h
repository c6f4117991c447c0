// The four ready-made carbon rings a structure can start from.
#pragma once

#include <cstdint>
#include <span>

#include "model/cell.h"
#include "model/records.h"

// Offsets are from the ring anchor (kRingAnchorX, kRingAnchorY).
struct TRingAtom {
  int32_t Dx, Dy;
  uint32_t FreeSides;  // SideBit()s of the sides that show electron dots
};

struct TRingBond {
  int32_t X1, Y1, X2, Y2;
  TBondKind Kind;
};

struct TRingTemplate {
  int32_t Electrons;  // FreeElectrons = ElectronsNeeded of every ring carbon
  std::span<const TRingAtom> Atoms;
  std::span<const TRingBond> Bonds;
};

extern const TRingTemplate kAromaticRing;
extern const TRingTemplate kCyclohexane;
extern const TRingTemplate kCyclopentane;
extern const TRingTemplate kCyclobutane;
