// The rule checks themselves: structures the builder makes pass, and each
// kind of damage is named by its rule.
#include "tests/reliability/invariants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/headless/headless_system.h"
#include "shell/app.h"
#include "tests/files/sample_molecules.h"
#include "tests/model/structure_peer.h"

namespace {

// Gives an empty string for no faults, so a comparison with "" passes then and prints the broken
// rules otherwise.
std::string Lines(const std::vector<std::string>& faults) {
  std::string s;
  for (const std::string& f : faults) s += f + "\n";
  return s;
}

// Searching back from position 0 can match only at the start of a line, where the rule stands. The
// colon makes the whole word count, so "bond" doesn't match a "bonds" line.
bool Names(const std::vector<std::string>& faults, const std::string& rule) {
  for (const std::string& f : faults)
    if (f.rfind(rule + ":", 0) == 0) return true;
  return false;
}

class InvariantsTest : public ::testing::Test {
 protected:
  InvariantsTest() { App.InitInstance(); }
  TBondWindow& Builder() { return *App.Frame()->BondWin(); }
  void Show(const TMolecule& m) {
    // Writes the lists and flags straight in through the peer, past the builder's own operations.
    // The lists are copied, so damage done afterwards leaves m as it was. The window's drag state
    // isn't touched.
    TBondStructure& s = Builder().Structure;
    TStructurePeer::Atoms(s) = CopyList(m.Atoms);
    TStructurePeer::Bonds(s) = CopyList(m.Bonds);
    TStructurePeer::Brackets(s) = CopyList(m.Brackets);
    TStructurePeer::LastBonded(s) = m.Flags.LastBonded;
    TStructurePeer::RingLock(s) = m.Flags.RingLock;
    TStructurePeer::Completed(s) = m.Flags.Completed;
  }
  // Declared before App, so it exists when App is constructed and is still there when App is
  // destroyed.
  THeadlessSystem System{nullptr};
  TMyApp App{"Tarvik"};
};

TEST_F(InvariantsTest, StructuresTheBuilderMakesKeepEveryRule) {
  EXPECT_EQ(Lines(ProgramFaults(*App.Frame(), System)), "");
  for (const TMolecule& m : {Methane(), Water(), Hydronium(), CarbonMonoxide(), Benzene(),
                             HalfEthane(), ChlorideIon(3), FullColumn()}) {
    Show(m);
    EXPECT_EQ(Lines(StructureFaults(Builder().Structure)), "") << m.Atoms.size() << " atoms";
  }
}

TIArray<TAtom>& Atoms(TBondWindow& b) { return TStructurePeer::Atoms(b.Structure); }

// Rule is the one that must be among the faults. Damage may break others as well, and the test
// accepts that.
struct TDamage {
  const char* Name;
  const char* Rule;
  std::function<void(TBondWindow&)> Do;
};

TEST_F(InvariantsTest, EachDamageIsNamedByItsRule) {
  // Each case damages methane, whose five atoms have the indices 0 to 4, so 5 is the first index
  // past the list.
  const TDamage cases[] = {
      {"parent past the list", "index", [](TBondWindow& b) { Atoms(b)[1]->Parent = 5; }},
      {"child below -1", "index", [](TBondWindow& b) { Atoms(b)[0]->Children[3] = -2; }},
      {"Links3D past the list", "index", [](TBondWindow& b) { Atoms(b)[2]->Links3D[0] = 9; }},
      {"LastBonded past the list", "index",
       [](TBondWindow& b) { TStructurePeer::LastBonded(b.Structure) = 5; }},
      {"parent that does not list the child", "links",
       [](TBondWindow& b) { Atoms(b)[1]->Parent = 2; }},
      {"child that names another parent", "links", [](TBondWindow& b) { Atoms(b)[3]->Parent = 1; }},
      {"children with a gap", "links",
       [](TBondWindow& b) {
         // Entry 3 still names a child after entry 2 is emptied, and that child behind the gap is
         // what gets reported. Atom 4 gives up its Parent because entry 3 no longer lists it.
         Atoms(b)[4]->Parent = -1;
         Atoms(b)[0]->Children[3] = 3;
         Atoms(b)[0]->Children[2] = -1;
       }},
      {"two atoms each other's parent", "links",
       [](TBondWindow& b) {
         // Parent and child links agree in both directions here, so it takes the walk up the
         // parents to see the cycle: from atom 0 it goes 1, 0, 1 and so on until it passes five
         // steps.
         Atoms(b)[0]->Parent = 1;
         Atoms(b)[1]->Children[0] = 0;
       }},
      {"a fifth link", "links",
       [](TBondWindow& b) {
         // The new atom gets index 5 and becomes the parent of atom 0, which already has four
         // children. Bonded and LastBonded are set along with it so that the block rule still
         // holds.
         auto above = std::make_unique<TAtom>(185, 105, ELEMENT_C);
         above->Bonded = 1;
         above->Children[0] = 0;
         Atoms(b).push_back(std::move(above));
         Atoms(b)[0]->Parent = 5;
         TStructurePeer::LastBonded(b.Structure) = 5;
       }},
      {"a linked atom not bonded", "links", [](TBondWindow& b) { Atoms(b)[4]->Bonded = 0; }},
      {"a bonded atom behind an unbonded one", "block",
       [](TBondWindow& b) {
         // After the swap the unbonded atom stands at 4 and a bonded one at 5, so the block ends
         // too early.
         Atoms(b).push_back(std::make_unique<TAtom>(550, 10, ELEMENT_H));
         std::swap(Atoms(b)[4], Atoms(b)[5]);
       }},
      {"LastBonded short of the block", "block",
       [](TBondWindow& b) { TStructurePeer::LastBonded(b.Structure) = 3; }},
      {"negative free electrons", "electrons",
       [](TBondWindow& b) { Atoms(b)[0]->FreeElectrons = -1; }},
      {"negative need", "electrons", [](TBondWindow& b) { Atoms(b)[2]->ElectronsNeeded = -2; }},
      {"completed while an atom needs one", "completed",
       [](TBondWindow& b) { Atoms(b)[3]->ElectronsNeeded = 1; }},
      {"a kind of no bond", "bonds",
       [](TBondWindow& b) {
         TStructurePeer::Bonds(b.Structure)[1]->Kind = static_cast<TBondKind>(4);
       }},
      {"a bracket without charge", "bonds",
       [](TBondWindow& b) {
         TStructurePeer::Brackets(b.Structure)
             .push_back(std::make_unique<TBrackett>(0, 9, 0, 9, 0));
       }},
      {"a cell far beyond any window", "storable",
       [](TBondWindow& b) { Atoms(b)[2]->X = 1 << 22; }},
      {"a drag of no atom", "drag",
       [](TBondWindow& b) {
         b.Drag.Dragging = 1;
         b.Drag.DraggedAtom = nullptr;
       }},
      {"a drag of a bonded atom", "drag",
       [](TBondWindow& b) {
         b.Drag.Dragging = 1;
         b.Drag.DraggedAtom = Atoms(b)[0].get();
       }},
  };
  for (const TDamage& c : cases) {
    SCOPED_TRACE(c.Name);
    // Replaces the structure for each case, so damage doesn't add up from one to the next.
    Show(Methane());
    c.Do(Builder());
    const auto faults = WindowFaults(Builder());
    EXPECT_TRUE(Names(faults, c.Rule)) << "expected " << c.Rule << ", got:\n" << Lines(faults);
    // Show leaves the drag alone, so a drag left on would put a drag fault into the next case,
    // with a pointer to an atom that has been replaced.
    Builder().Drag.Dragging = 0;
  }
}

TEST_F(InvariantsTest, TheModelOfAStructureHasOneAtomForEachAndDamageShows) {
  Show(Methane());
  TShapeWindow& view = *App.Frame()->ShapeWin();
  TShapeModel& shape = view.Shape;
  view.BuildModel(Builder().Structure, 0, 0, 600, 400);
  EXPECT_EQ(Lines(ModelFaults(shape)), "");

  shape.Model.pop_back();
  EXPECT_TRUE(Names(ModelFaults(shape), "model"));
  // Building again from the intact structure clears the last damage, so each check sees only its
  // own.
  view.BuildModel(Builder().Structure, 0, 0, 600, 400);
  // Methane has no oxygen. The number of atoms still agrees, so only the comparison of elements
  // can notice.
  shape.Model[0]->Element = ELEMENT_O;
  EXPECT_TRUE(Names(ModelFaults(shape), "model"));
  view.BuildModel(Builder().Structure, 0, 0, 600, 400);
  shape.Model[2]->YawAngle = std::nanf("");
  EXPECT_TRUE(Names(ModelFaults(shape), "model"));
  view.BuildModel(Builder().Structure, 0, 0, 600, 400);
  shape.SizeFactor = 2;  // without the larger atoms
  EXPECT_TRUE(Names(ModelFaults(shape), "model"));
}

TEST_F(InvariantsTest, TheFrameAndItsWindowsMustAgree) {
  TFrame& f = *App.Frame();
  // The lab as the client while the frame is in builder mode.
  f.SetClientWindow(f.PracticeWin());
  EXPECT_TRUE(Names(ProgramFaults(f, System), "frame"));
  // Hidden by hand before the builder returns, as a visible window besides the client is a fault
  // of its own.
  f.PracticeWin()->Show(false);
  f.SetClientWindow(f.BondWin());
  EXPECT_EQ(Lines(ProgramFaults(f, System)), "");

  Show(Methane());
  f.ShapeWin()->BuildModel(Builder().Structure, 0, 0, 600, 400);
  EXPECT_TRUE(Names(ProgramFaults(f, System), "frame"));  // a model outside the 3-D view
  // A model left here would itself give a "frame" fault, and the capture check below would pass
  // for the wrong reason.
  f.ShapeWin()->Shape.ResetView();

  WS().SetCapture(Builder());
  EXPECT_TRUE(Names(ProgramFaults(f, System), "frame"));  // captured without a drag
  WS().ReleaseCapture();

  // The rule name still leads the line after ProgramFaults has put the window's name into it, so
  // Names finds it.
  Atoms(Builder())[4]->Parent = 3;
  EXPECT_TRUE(Names(ProgramFaults(f, System), "links"));  // the windows' own rules too
}

}  // namespace
