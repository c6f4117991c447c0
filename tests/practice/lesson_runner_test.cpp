// The guided sequences run on a structure: which molecule each command
// shows, and what a set-up leaves on the board.
#include "practice/lesson_runner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/structure.h"
#include "tests/model/structure_peer.h"

namespace {

constexpr int32_t kColumnX = 550;

const std::vector<TMoleculeSetUp>& ListOf(bool organic) {
  return organic ? OrganicMolecules() : LabMolecules();
}

// Set-up n of the list is on the board, as the lesson gives it.
void ExpectShows(const TLessonRunner& runner, const TBondStructure& s,
                 const std::vector<TMoleculeSetUp>& list, int32_t n) {
  SCOPED_TRACE("set-up " + std::to_string(n));
  ASSERT_GE(n, 1);
  ASSERT_LE(n, static_cast<int32_t>(list.size()));
  const TMoleculeSetUp& setUp = list[n - 1];
  for (int32_t i = 0; i < kLessonLines; ++i) EXPECT_EQ(runner.LessonText[i], setUp.Lesson[i]);
  ASSERT_EQ(s.Atoms().size(), setUp.Atoms.size());
  for (size_t i = 0; i < setUp.Atoms.size(); ++i) {
    const TAtom& a = s.Atoms()[i];
    EXPECT_EQ(a.Element, setUp.Atoms[i]) << "atom " << i;
    EXPECT_EQ(a.X, kColumnX) << "atom " << i;
    EXPECT_EQ(a.Y, kColumnTop + kSlotStep * static_cast<int32_t>(i)) << "atom " << i;
    EXPECT_EQ(a.Bonded, 0) << "atom " << i;
  }
  EXPECT_TRUE(s.Bonds().empty());
  EXPECT_TRUE(s.Brackets().empty());
  EXPECT_EQ(s.Completed(), 0);
  EXPECT_EQ(s.LastBonded(), 0);
  // The lesson's work, not the student's: nothing to offer to save.
  EXPECT_EQ(s.Modified(), 0);
}

// Leaves the board as a student might: full and completed, with bonds, a
// bracket, all of it unsaved.
void Scribble(TBondStructure& s) {
  while (s.Atoms().size() < kMaxAtoms) ASSERT_FALSE(s.AddAtom(ELEMENT_H, kColumnX).Refused());
  TStructurePeer::Bonds(s).push_back(std::make_unique<TBondLine>());
  TStructurePeer::Brackets(s).push_back(std::make_unique<TBrackett>());
  TStructurePeer::Completed(s) = 1;
  TStructurePeer::LastBonded(s) = 3;
  ASSERT_EQ(s.Modified(), 1);
}

TEST(LessonRunner, EverySetUpPutsItsAtomsInTheColumn) {
  for (bool organic : {false, true}) {
    const auto& list = ListOf(organic);
    for (int32_t n = 1; n <= static_cast<int32_t>(list.size()); ++n) {
      SCOPED_TRACE(organic ? "organic" : "lab");
      TLessonRunner runner(list);
      TBondStructure s;
      runner.SetUp(n, s, kColumnX);
      ExpectShows(runner, s, list, n);
      EXPECT_EQ(runner.MoleculeIndex, 2);
      // An ion's first atom has the electrons the lesson gives or takes.
      const TMoleculeSetUp& setUp = list[n - 1];
      const TAtom plain(kColumnX, kColumnTop, setUp.Atoms.front());
      const TAtom& first = s.Atoms().front();
      EXPECT_EQ(first.FreeElectrons, plain.FreeElectrons + setUp.ElectronChange) << n;
      EXPECT_EQ(first.ElectronsNeeded, plain.ElectronsNeeded - setUp.ElectronChange) << n;
      EXPECT_EQ(first.Charge, plain.Charge - setUp.ElectronChange) << n;
      for (size_t i = 1; i < s.Atoms().size(); ++i)
        EXPECT_EQ(s.Atoms()[i].Charge, 0) << n << " atom " << i;
    }
  }
}

TEST(LessonRunner, SetUpOutsideTheListDoesNothing) {
  TLessonRunner runner(LabMolecules());
  TBondStructure s;
  for (int32_t n : {0, -1, runner.Count() + 1}) {
    runner.SetUp(n, s, kColumnX);
    EXPECT_TRUE(s.Atoms().empty()) << n;
    EXPECT_EQ(runner.MoleculeIndex, 1) << n;
    EXPECT_EQ(runner.LessonText[0], "") << n;
  }
}

TEST(LessonRunner, StartClearsTheStudentsWork) {
  TLessonRunner runner(OrganicMolecules());
  TBondStructure s;
  Scribble(s);
  runner.MoleculeIndex = 7;
  runner.Start(s, kColumnX);
  ExpectShows(runner, s, OrganicMolecules(), 1);
  EXPECT_EQ(runner.MoleculeIndex, 2);
}

TEST(LessonRunner, CommandsClearACompletedBoardBeforeTheSetUp) {
  // A completed or full board would refuse the set-up's atoms.
  enum class TCommand { Next, StartAgain, Previous };
  for (TCommand command : {TCommand::Next, TCommand::StartAgain, TCommand::Previous}) {
    TLessonRunner runner(LabMolecules());
    TBondStructure s;
    runner.Start(s, kColumnX);
    runner.Next(s, kColumnX);
    runner.Next(s, kColumnX);  // set-up 3 shown
    Scribble(s);
    const int32_t expected = command == TCommand::Next         ? 4
                             : command == TCommand::StartAgain ? 3
                                                               : 2;
    if (command == TCommand::Next) {
      EXPECT_TRUE(runner.Next(s, kColumnX));
    } else if (command == TCommand::StartAgain) {
      runner.StartAgain(s, kColumnX);
    } else {
      runner.Previous(s, kColumnX);
    }
    ExpectShows(runner, s, LabMolecules(), expected);
  }
}

TEST(LessonRunner, NavigationThroughTheSequence) {
  // Starting from set-up `From` (0: the sequence run past its end), a
  // command shows set-up `Shows` (0: none, the board left empty).
  enum class TCommand { Next, StartAgain, Previous };
  struct TCase {
    const char* Name;
    int32_t From;
    TCommand Command;
    int32_t Shows;
  };
  const int32_t last = static_cast<int32_t>(LabMolecules().size());
  const TCase cases[] = {
      {"next from the first", 1, TCommand::Next, 2},
      {"next from the middle", 7, TCommand::Next, 8},
      {"next from the last", last, TCommand::Next, 0},
      {"next past the end", 0, TCommand::Next, 0},
      {"again at the first", 1, TCommand::StartAgain, 1},
      {"again in the middle", 7, TCommand::StartAgain, 7},
      {"again at the last", last, TCommand::StartAgain, last},
      {"again past the end", 0, TCommand::StartAgain, last},
      {"previous from the first", 1, TCommand::Previous, 1},
      {"previous from the second", 2, TCommand::Previous, 1},
      {"previous from the middle", 7, TCommand::Previous, 6},
      {"previous from the last", last, TCommand::Previous, last - 1},
      {"previous past the end", 0, TCommand::Previous, last - 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TLessonRunner runner(LabMolecules());
    TBondStructure s;
    runner.Start(s, kColumnX);
    const int32_t steps = c.From == 0 ? last : c.From - 1;
    for (int32_t i = 0; i < steps; ++i) runner.Next(s, kColumnX);
    bool shown = true;
    switch (c.Command) {
      case TCommand::Next:
        shown = runner.Next(s, kColumnX);
        break;
      case TCommand::StartAgain:
        runner.StartAgain(s, kColumnX);
        break;
      case TCommand::Previous:
        runner.Previous(s, kColumnX);
        break;
    }
    if (c.Shows == 0) {
      EXPECT_FALSE(shown);
      EXPECT_TRUE(s.Atoms().empty());
      EXPECT_EQ(s.Completed(), 0);
    } else {
      EXPECT_TRUE(shown);
      ExpectShows(runner, s, LabMolecules(), c.Shows);
      EXPECT_EQ(runner.MoleculeIndex, c.Shows + 1);
    }
  }
}

TEST(LessonRunner, NextRunsEachListOnceToItsEnd) {
  for (bool organic : {false, true}) {
    SCOPED_TRACE(organic ? "organic" : "lab");
    const auto& list = ListOf(organic);
    TLessonRunner runner(list);
    EXPECT_EQ(runner.Count(), static_cast<int32_t>(list.size()));
    TBondStructure s;
    runner.Start(s, kColumnX);
    int32_t shown = 1;
    while (runner.Next(s, kColumnX)) {
      ++shown;
      ExpectShows(runner, s, list, shown);
    }
    EXPECT_EQ(shown, runner.Count());
    // Past the end it stays past the end.
    EXPECT_FALSE(runner.Next(s, kColumnX));
    EXPECT_TRUE(s.Atoms().empty());
  }
}

}  // namespace
