// Random sessions: tool buttons, pick-ups, drops, right clicks, electron
// commands, Undo-Back, window resizes, ring templates and deleted bond
// lines in any order. After every event the structure must keep its
// invariants, and (Undo-Back apart) every link must still name the atom
// it named before, and every bonded atom keep its index.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "tests/model/structure_fixture.h"

namespace {

// A point on the board.
struct TSpot {
  int32_t X, Y;
};

// What each atom's links name, by record address.
struct TLinks {
  const TAtom* Parent = nullptr;
  std::vector<const TAtom*> Children;
  int32_t Index = -1;
  bool Bonded = false;
};

std::map<const TAtom*, TLinks> LinksOf(const TBondStructure& s) {
  std::map<const TAtom*, TLinks> m;
  const TListView<TAtom> atoms = s.Atoms();
  const int32_t n = static_cast<int32_t>(atoms.size());
  for (int32_t i = 0; i < n; ++i) {
    const TAtom& a = atoms[i];
    TLinks& l = m[&a];
    l.Index = i;
    l.Bonded = a.Bonded != 0;
    if (a.Parent >= 0 && a.Parent < n) l.Parent = &atoms[a.Parent];
    for (int32_t c : a.Children)
      if (c >= 0 && c < n) l.Children.push_back(&atoms[c]);
  }
  return m;
}

// Links only grow and bonded atoms never move, outside Undo-Back.
std::string Moved(const std::map<const TAtom*, TLinks>& before,
                  const std::map<const TAtom*, TLinks>& after) {
  std::ostringstream os;
  for (const auto& [atom, was] : before) {
    auto it = after.find(atom);
    if (it == after.end()) {
      os << "atom " << was.Index << " vanished\n";
      continue;
    }
    const TLinks& now = it->second;
    if (was.Bonded && now.Index != was.Index)
      os << "bonded atom moved from " << was.Index << " to " << now.Index << "\n";
    if (was.Parent && now.Parent != was.Parent)
      os << "parent of atom " << was.Index << " changed\n";
    for (size_t k = 0; k < was.Children.size(); ++k)
      if (k >= now.Children.size() || now.Children[k] != was.Children[k])
        os << "child " << k << " of atom " << was.Index << " changed\n";
  }
  return os.str();
}

class TRandomSession : public TStructureTest {
 protected:
  std::mt19937 Rng;
  std::vector<std::string> Log;
  // The picked-up atom, as the window holds it while the button is down.
  const TAtom* Dragged = nullptr;

  int32_t Pick(int32_t n) { return std::uniform_int_distribution<int32_t>(0, n - 1)(Rng); }
  bool Chance(int32_t percent) { return Pick(100) < percent; }

  TAtom* RandomAtom(bool inColumn) {
    std::vector<TAtom*> some;
    for (const auto& a : Atoms())
      if (S.InColumn(*a, ColumnX()) == inColumn && a.get() != Dragged) some.push_back(a.get());
    return some.empty() ? nullptr : some[Pick(static_cast<int32_t>(some.size()))];
  }

  // Mostly where a student aims: inside an atom's cell (a drop into the
  // square that catches it), near a bond's midpoint; sometimes the middle
  // of the board, the edge or beyond it.
  TSpot Somewhere(bool drop) {
    const TBox& r = Board;
    const int32_t k = Pick(20);
    if (k < 11) {
      TAtom* a = RandomAtom(k >= 9);
      if (!a) a = RandomAtom(k < 9);
      if (a)
        return drop ? TSpot{a->X + Pick(31), a->Y + Pick(31)}
                    : TSpot{a->X + Pick(21), a->Y + Pick(21)};
    }
    if (k < 15 && !Bonds().empty()) {
      const TBondLine& b = *Bonds()[Pick(static_cast<int32_t>(Bonds().size()))];
      return {(b.X1 + b.X2) / 2 + Pick(11) - 5, (b.Y1 + b.Y2) / 2 + Pick(11) - 5};
    }
    if (k < 17) return {100 + Pick(300), 100 + Pick(200)};
    if (k < 18) return {r.Right + Pick(5) - 2, Pick(r.Bottom + 5)};
    return {Pick(r.Right + 1), Pick(r.Bottom + 1)};
  }

  // The pick-up aims at a free atom: mostly one in the supply column.
  TSpot PickUpPoint() {
    TAtom* a = RandomAtom(Chance(80));
    if (!a) return Somewhere(false);
    return {a->X + 1 + Pick(19), a->Y + 1 + Pick(19)};
  }

  void Event() {
    const int32_t kind = Pick(100);
    if (kind < 14) {
      if (Dragged) return;
      const int32_t element = Chance(90) ? Pick(9) : 9 + Pick(3);
      Log.push_back("add " + std::to_string(element));
      Add(element);
    } else if (kind < 40) {
      if (Dragged) return;
      const TSpot p = PickUpPoint();
      const TAtom* a = S.AtomUnder(p.X, p.Y);
      if (!a || a->Bonded) return;
      Log.push_back("pick up atom " + std::to_string(Index(a)));
      Dragged = a;
    } else if (kind < 66) {
      if (!Dragged) return;
      const TSpot p = Somewhere(true);
      Log.push_back("drop at " + std::to_string(p.X) + "," + std::to_string(p.Y));
      Drop(Dragged, p.X, p.Y);
      Dragged = nullptr;
    } else if (kind < 80) {
      const TSpot p = Somewhere(false);
      Log.push_back("right click at " + std::to_string(p.X) + "," + std::to_string(p.Y));
      RightClick(p.X, p.Y);
    } else if (kind < 86) {
      const bool gain = Chance(50);
      Log.push_back(gain ? "add electron" : "subtract electron");
      ArmElectronChange(gain);
    } else if (kind < 93) {
      Log.push_back("undo");
      // The window ends a drag before a step is taken back: the record
      // it points to goes with the list.
      if (S.HistorySize() > 0) Dragged = nullptr;
      Note(S.UndoStep());
    } else if (kind < 95) {
      // Back to the usual size half the time, so the column comes back.
      const bool usual = Chance(50);
      const int32_t w = usual ? 600 : 250 + Pick(600), h = usual ? 400 : 250 + Pick(300);
      Log.push_back("resize " + std::to_string(w) + "x" + std::to_string(h));
      SetBoardSize(w, h);
    } else if (kind < 98) {
      if (!Atoms().empty() || S.Completed() || Dragged) return;
      const bool aromatic = Chance(50);
      Log.push_back(aromatic ? "benzene" : "cyclohexane");
      PlaceRing(aromatic);
    } else {
      if (Bonds().empty()) return;
      const int32_t i = Pick(static_cast<int32_t>(Bonds().size()));
      Log.push_back("delete bond line " + std::to_string(i));
      S.RecordStep();
      Bonds().erase(Bonds().begin() + i);
    }
  }

  std::string Trail(uint32_t seed) const {
    std::string t = "seed " + std::to_string(seed) + ", events:\n";
    for (const auto& e : Log) t += "  " + e + "\n";
    return t;
  }

  void Run(uint32_t seed, int32_t events) {
    Rng.seed(seed);
    for (int32_t i = 0; i < events; ++i) {
      const auto before = LinksOf(S);
      const size_t logged = Log.size();
      Event();
      ClearNotes();
      const bool undone = Log.size() > logged && Log.back() == "undo";
      std::string wrong = Broken(S);
      if (Dragged && S.IndexOf(Dragged) < 0) wrong += "dragging an atom not in the list\n";
      if (!undone) wrong += Moved(before, LinksOf(S));
      if (!wrong.empty()) {
        ADD_FAILURE() << wrong << Describe(Shot(S)) << Trail(seed);
        return;
      }
    }
  }
};

TEST_F(TRandomSession, InvariantsHoldThroughRandomSessions) {
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Reset();
    Dragged = nullptr;
    Log.clear();
    Run(seed, 400);
    if (HasFailure()) break;
  }
}

}  // namespace
