// A created builder window on a 600 x 400 client area, and small
// structures built record by record the way the drops leave them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "builder/bond_window.h"
#include "tests/builder/test_support.h"
#include "tests/model/structure_peer.h"

template <class System>
class TBuilderTest : public ::testing::Test {
 protected:
  TBuilderTest() {
    Sys.SetClientSize(600, 400);
    Builder.Create();
  }

  TIArray<TAtom>& Atoms() { return TStructurePeer::Atoms(Builder.Structure); }
  TIArray<TBondLine>& Bonds() { return TStructurePeer::Bonds(Builder.Structure); }
  TIArray<TBrackett>& Brackets() { return TStructurePeer::Brackets(Builder.Structure); }
  TIArray<TUndoStep>& History() { return TStructurePeer::History(Builder.Structure); }

  TAtom& Put(int32_t x, int32_t y, int32_t element) {
    Atoms().push_back(std::make_unique<TAtom>(x, y, element));
    return *Atoms().back();
  }
  void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, TBondKind kind = TBondKind::Single) {
    Bonds().push_back(std::make_unique<TBondLine>(x1, x2, y1, y2));
    Bonds().back()->Kind = kind;
  }
  // Links child under parent, as a drop does.
  void Link(int32_t parent, int32_t child) {
    TAtom& p = *Atoms()[parent];
    for (int32_t& c : p.Children)
      if (c == -1) {
        c = child;
        break;
      }
    Atoms()[child]->Parent = parent;
    for (int32_t i : {parent, child}) {
      Atoms()[i]->Bonded = 1;
      ++Atoms()[i]->BondCount;
    }
  }
  static void BlockSide(TAtom& a, int32_t side) {
    a.DotBlocked[side] = 1;
    a.DotBlocked[side + 4] = 1;
  }

  // A hydrogen bonded to the atom at index partner on the given side, with
  // its bond line, as a drop onto that atom leaves it.
  int32_t HydrogenOn(int32_t partner, int32_t side) {
    const TAtom p = *Atoms()[partner];
    static constexpr int32_t dx[4] = {30, 0, -30, 0}, dy[4] = {0, -30, 0, 30};
    TAtom& h = Put(p.X + dx[side], p.Y + dy[side], ELEMENT_H);
    const int32_t index = static_cast<int32_t>(Atoms().size()) - 1;
    switch (side) {
      case SIDE_LEFT:
        Line(p.X, p.Y + 10, p.X - 10, p.Y + 10);
        break;
      case SIDE_RIGHT:
        Line(p.X + 20, p.Y + 10, p.X + 30, p.Y + 10);
        break;
      case SIDE_TOP:
        Line(p.X + 10, p.Y, p.X + 10, p.Y - 10);
        break;
      case SIDE_BOTTOM:
        Line(p.X + 10, p.Y + 20, p.X + 10, p.Y + 30);
        break;
    }
    BlockSide(*Atoms()[partner], side);
    BlockSide(h, (side + 2) % 4);
    h.FreeElectrons = 0;
    h.ElectronsNeeded = 0;
    --Atoms()[partner]->FreeElectrons;
    --Atoms()[partner]->ElectronsNeeded;
    Link(partner, index);
    TStructurePeer::LastBonded(Builder.Structure) = index;
    return index;
  }

  // Completed methane, carbon at (100, 100), hydrogens left, right, top,
  // bottom, with the dots paired as completion leaves them.
  void Methane() {
    Put(100, 100, ELEMENT_C);
    for (int32_t side : {SIDE_LEFT, SIDE_RIGHT, SIDE_TOP, SIDE_BOTTOM}) HydrogenOn(0, side);
    for (auto& a : Atoms())
      for (int32_t& f : a->DotBlocked) f = 1;
    TStructurePeer::Completed(Builder.Structure) = 1;
  }

  // Methane with its carbon at (100, 100) after Abbreviate H's: the four
  // hydrogens on one spot, no lines, only the carbon's right side blocked,
  // drawn as C, one H and the subscript 4.
  void ExpectAbbreviatedMethane() {
    for (int32_t i = 1; i <= 4; ++i) {
      EXPECT_EQ(Atoms()[i]->X, 115) << "hydrogen " << i;
      EXPECT_EQ(Atoms()[i]->Y, 100) << "hydrogen " << i;
    }
    EXPECT_TRUE(Bonds().empty());
    const int32_t blocked[8] = {1, 0, 0, 0, 1, 0, 0, 0};
    for (int32_t k = 0; k < 8; ++k)
      EXPECT_EQ(Atoms()[0]->DotBlocked[k], blocked[k]) << "position " << k;
    TRecordingDC dc;
    DrawStructure(dc, Builder.Structure);
    EXPECT_EQ(dc.Calls(),
              (std::vector<std::string>{"transparent 1", "bitmap carbonatom 100 100",
                                        "bitmap bitmap_2 118 103", "bitmap bitmap_2 118 103",
                                        "bitmap bitmap_2 118 103", "bitmap bitmap_2 118 103",
                                        "text 130 110 4", "transparent 0"}));
  }

  System Sys;
  TBondWindow Builder{nullptr};
};
