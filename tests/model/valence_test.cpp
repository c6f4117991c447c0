// The rule of electron bookkeeping: the shell of every element of the
// table, the tests at their edges, and the capabilities a later element row
// may bring.
#include "model/valence.h"

#include <gtest/gtest.h>

namespace {

TAtom Counts(int32_t free, int32_t needed, int32_t element = ELEMENT_C) {
  TAtom a(0, 0, element);
  a.FreeElectrons = free;
  a.ElectronsNeeded = needed;
  return a;
}

TEST(ValenceTest, EveryElementStartsWithItsWholeShell) {
  for (int32_t e = 0; e < ELEMENT_COUNT; ++e) {
    const TAtom a(0, 0, e);
    const TShell shell = ShellOf(e);
    EXPECT_EQ(a.FreeElectrons + a.ElectronsNeeded, shell.Electrons) << ElementInfo(e).Symbol;
    EXPECT_EQ(shell, e == ELEMENT_H ? kDuet : kOctet) << ElementInfo(e).Symbol;
    EXPECT_LE(shell.Electrons / 2, WidestShellPairs());
  }
  EXPECT_EQ(ShellOf(-1), kOctet);
  EXPECT_EQ(ShellOf(ELEMENT_COUNT), kOctet);
  EXPECT_EQ(WidestShellPairs(), 4);
}

TEST(ValenceTest, TestsStopAtTheEdgesOfTheCounts) {
  struct TCase {
    int32_t Free, Needed;
    bool Share, Give, Take, Fills, Satisfied, Gain, Lose;
  };
  // Negative counts come only from damaged files; no test lets them fall.
  const TCase cases[] = {
      {4, 4, true, true, true, false, false, true, true},
      {1, 1, true, false, false, false, false, true, true},
      {2, 2, true, true, true, true, false, true, true},
      {2, 0, false, true, false, false, true, false, true},
      {0, 2, false, false, true, true, false, true, false},
      {0, 0, false, false, false, false, true, false, false},
      {-1, -1, false, false, false, false, false, false, false},
  };
  for (const TCase& c : cases) {
    const TAtom a = Counts(c.Free, c.Needed);
    SCOPED_TRACE(testing::Message() << c.Free << " free, " << c.Needed << " needed");
    EXPECT_EQ(MayShare(a), c.Share);
    EXPECT_EQ(MayGivePair(a), c.Give);
    EXPECT_EQ(MayTakePair(a), c.Take);
    EXPECT_EQ(PairFillsShell(a), c.Fills);
    EXPECT_EQ(Satisfied(a), c.Satisfied);
    EXPECT_EQ(MayGainElectron(a), c.Gain);
    EXPECT_EQ(MayLoseElectron(a), c.Lose);
  }
}

// Every move keeps an atom's shell: unshared plus needed plus two for each
// shared pair, and the charge follows the electrons gained or lost.
TEST(ValenceTest, BookkeepingKeepsTheShell) {
  TAtom c(0, 0, ELEMENT_C), o(0, 0, ELEMENT_O);
  SharePair(c, o);
  EXPECT_EQ(c.FreeElectrons + c.ElectronsNeeded + 2, kOctet.Electrons);
  EXPECT_EQ(o.FreeElectrons + o.ElectronsNeeded + 2, kOctet.Electrons);
  GivePair(o, c);  // the oxygen's pair: the second line of the double bond
  EXPECT_EQ(c.FreeElectrons + c.ElectronsNeeded + 4, kOctet.Electrons);
  EXPECT_EQ(o.FreeElectrons + o.ElectronsNeeded + 4, kOctet.Electrons);
  EXPECT_EQ(c.FreeElectrons, 3);
  EXPECT_EQ(c.ElectronsNeeded, 1);
  GainElectron(c);
  EXPECT_EQ(c.Charge, -1);
  EXPECT_TRUE(Satisfied(c));
  LoseElectron(c);
  LoseElectron(c);
  EXPECT_EQ(c.Charge, 1);
  EXPECT_EQ(c.FreeElectrons + c.ElectronsNeeded + 4, kOctet.Electrons);
}

// A shell that may expand shares and takes past its full shell; one that
// may stay below is satisfied once it has nothing left to share.
TEST(ValenceTest, CapabilitiesOfAShellChangeOnlyTheirTests) {
  const TShell expands{8, true, false}, staysBelow{8, false, true};
  const TAtom full = Counts(2, 0), empty = Counts(0, 2);
  EXPECT_FALSE(MayShare(full, kOctet));
  EXPECT_TRUE(MayShare(full, expands));
  EXPECT_FALSE(MayTakePair(full, kOctet));
  EXPECT_TRUE(MayTakePair(full, expands));
  EXPECT_FALSE(Satisfied(empty, kOctet));
  EXPECT_TRUE(Satisfied(empty, staysBelow));
  EXPECT_FALSE(Satisfied(Counts(1, 1), staysBelow));
  EXPECT_FALSE(MayShare(empty, expands));  // nothing of its own to share
}

}  // namespace
