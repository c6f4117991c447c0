// A file the reader accepts stays savable whatever the student does to it:
// files at the reader's bounds are opened, edited at random through the
// program's own gestures (tool buttons, drops, right clicks, electron
// modes, Abbreviate H's, rings, Undo-Back) and saved after every step.
//
// The test talks to the program only as a user would, through the
// headless window system: commands, presses and releases, and the file it
// saved, which is also where it learns where the atoms now are.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "files/molecule_format.h"
#include "platform/headless/headless_system.h"
#include "resources/commands.h"
#include "shell/app.h"
#include "tests/files/sample_molecules.h"
#include "tests/files/temp_folder.h"

namespace {

constexpr int32_t kWidth = 600, kHeight = 400;

// Where things are in a saved file, read straight from its bytes (the
// reader may rightly refuse a file that editing took past its bounds).
struct TLayout {
  std::vector<TPoint> Atoms;  // top left of each atom's cell
  std::vector<TPoint> Bonds;  // middle of each line
  size_t Brackets = 0;
};

bool ReadLayout(const std::vector<uint8_t>& b, TLayout& out) {
  out = {};
  if (b.size() < kEmptyFileSize) return false;
  size_t at = 22;
  const int32_t atoms = ReadInt(b, at);
  at += 4;
  if (atoms < 0 || atoms > kWriteLimits.Atoms || b.size() < at + atoms * kAtomRecordSize + 8)
    return false;
  for (int32_t i = 0; i < atoms; ++i, at += kAtomRecordSize)
    out.Atoms.push_back({ReadInt(b, at), ReadInt(b, at + 4)});
  const int32_t bonds = ReadInt(b, at);
  at += 4;
  if (bonds < 0 || bonds > kWriteLimits.Bonds || b.size() < at + bonds * kBondRecordSize + 4)
    return false;
  for (int32_t i = 0; i < bonds; ++i, at += kBondRecordSize) {
    const int64_t x1 = ReadInt(b, at), x2 = ReadInt(b, at + 4), y1 = ReadInt(b, at + 8),
                  y2 = ReadInt(b, at + 12);
    out.Bonds.push_back({static_cast<int32_t>((x1 + x2) / 2), static_cast<int32_t>((y1 + y2) / 2)});
  }
  const int32_t brackets = ReadInt(b, at);
  if (brackets < 0 || b.size() < at + 4 + static_cast<size_t>(brackets) * kBracketRecordSize)
    return false;
  out.Brackets = static_cast<size_t>(brackets);
  return true;
}

TAtom& Add(TMolecule& m, int32_t x, int32_t y, int32_t element) {
  m.Atoms.push_back(std::make_unique<TAtom>(x, y, element));
  return *m.Atoms.back();
}

// The files at the reader's bounds, each leaving the board room to work.
struct TBoundaryFile {
  const char* Name;
  TMolecule Molecule;
};

std::vector<TBoundaryFile> BoundaryFiles() {
  const int32_t far = kReadLimits.Coordinate, count = kReadLimits.Count;
  std::vector<TBoundaryFile> files;

  // The most lines with the supply column full: every drop adds one.
  TMolecule lines = FullColumn();
  for (int32_t i = 0; i < kReadLimits.Bonds; ++i)
    lines.Bonds.push_back(std::make_unique<TBondLine>(20, 30, 20 + i, 20 + i));
  files.push_back({"the most lines and a full column", std::move(lines)});

  // The most lines on an empty board: rings, then drops.
  TMolecule empty;
  for (int32_t i = 0; i < kReadLimits.Bonds; ++i)
    empty.Bonds.push_back(std::make_unique<TBondLine>(20, 30, 20 + i, 20 + i));
  files.push_back({"the most lines and no atom", std::move(empty)});

  // Charged atoms at the corners of the reader's range, a carbon with its
  // hydrogen at the far right, two hydrogens that are each other's
  // partner, and room in the column.
  TMolecule corners;
  Add(corners, -far, -far, ELEMENT_O).Charge = 1;
  Add(corners, far, far, ELEMENT_N).Charge = -1;
  TAtom& c = Add(corners, far, 100, ELEMENT_C);
  TAtom& h = Add(corners, far - 30, 100, ELEMENT_H);
  c.Children[0] = 3;
  h.Parent = 2;
  TAtom& h1 = Add(corners, -far, far, ELEMENT_H);
  TAtom& h2 = Add(corners, -far + 30, far, ELEMENT_H);
  h1.Children[0] = 5;
  h2.Parent = 4;
  for (int32_t k = 0; k < 4; ++k) Add(corners, 550, 10 + 30 * k, k % 2 ? ELEMENT_H : ELEMENT_C);
  files.push_back({"atoms at the corners of the range", std::move(corners)});

  // Electron counts and charges at the bounds, on atoms the student can
  // click, with every kind of atom to bond to them.
  TMolecule counts;
  for (int32_t k = 0; k < 4; ++k) {
    TAtom& a = Add(counts, 100 + 60 * k, 150, k % ELEMENT_COUNT);
    a.FreeElectrons = k % 2 ? count : -count;
    a.ElectronsNeeded = k < 2 ? count : -count;
    a.Charge = k % 3 ? count : -count;
  }
  for (int32_t k = 0; k < 6; ++k) Add(counts, 550, 10 + 30 * k, k % ELEMENT_COUNT);
  counts.Brackets.push_back(std::make_unique<TBrackett>(-far, far, -far, far, -count));
  files.push_back({"counts and charges at the bounds", std::move(counts)});
  return files;
}

class TSession {
 public:
  explicit TSession(const std::string& path) : Path(path) {
    System.SetClientSize(kWidth, kHeight);
    App.InitInstance();
  }

  // Molecule|Open of the file; true when it was read without a word.
  bool Open() {
    System.ClearMessages();
    System.QueueDialog(true, Path);
    App.RouteCommand(CM_FILEOPEN);
    return System.Messages().empty() && Reload();
  }
  // Molecule|Save; what it said, empty when it saved without a word.
  std::string Save() {
    System.ClearMessages();
    App.RouteCommand(CM_FILESAVE);
    for (const auto& m : System.Messages())
      if (m.Caption == "Warning") return m.Text;
    if (!Reload()) return "the saved file cannot be laid out";
    return "";
  }
  bool Reload() { return ReadLayout(ReadBytes(Path), Layout); }

  // One random gesture; returns what it was, for the failure message.
  std::string Edit(std::mt19937& random) {
    auto pick = [&](int32_t n) {
      return static_cast<int32_t>(random() % static_cast<uint32_t>(n));
    };
    auto onBoard = [](TPoint p) { return 0 < p.X && p.X < kWidth && 0 < p.Y && p.Y < kHeight; };
    std::vector<TPoint> atoms;
    for (TPoint a : Layout.Atoms)
      if (onBoard({a.X + 10, a.Y + 10})) atoms.push_back({a.X + 10, a.Y + 10});
    const int32_t what = pick(100);
    if (what < 15) {
      App.RouteCommand(CM_TOOL_C + pick(ELEMENT_COUNT));
      return "tool button";
    }
    if (what < 45 && !atoms.empty()) {
      const TPoint from = atoms[pick(static_cast<int32_t>(atoms.size()))];
      TPoint to{pick(kWidth), pick(kHeight)};
      if (pick(3) != 0) {
        to = atoms[pick(static_cast<int32_t>(atoms.size()))];
        to = {to.X + pick(11) - 5, to.Y + pick(11) - 5};
      }
      System.LeftDown(from.X, from.Y);
      System.LeftUp(to.X, to.Y);
      return "drop from " + std::to_string(from.X) + "," + std::to_string(from.Y) + " at " +
             std::to_string(to.X) + "," + std::to_string(to.Y);
    }
    if (what < 70) {
      TPoint at{pick(kWidth), pick(kHeight)};
      if (!atoms.empty() && pick(2)) at = atoms[pick(static_cast<int32_t>(atoms.size()))];
      if (!Layout.Bonds.empty() && pick(3) == 0)
        at = Layout.Bonds[pick(static_cast<int32_t>(Layout.Bonds.size()))];
      System.RightDown(at.X, at.Y);
      return "right click at " + std::to_string(at.X) + "," + std::to_string(at.Y);
    }
    if (what < 78) {
      App.RouteCommand(CM_ADDELECTRON);
      return "add electron";
    }
    if (what < 86) {
      App.RouteCommand(CM_SUBELECTRON);
      return "subtract electron";
    }
    if (what < 94) {
      App.RouteCommand(CM_ABBREVIATE);
      return "abbreviate";
    }
    if (what < 97) {
      App.RouteCommand(CM_TOOL_BENZENE + pick(4));
      return "ring";
    }
    App.RouteCommand(CM_UNDO);
    return "undo";
  }

  std::string Path;
  THeadlessSystem System{nullptr};
  TMyApp App{"Tarvik"};
  TLayout Layout;
};

// Runs edits on the file, saving after each; the gestures of the failing
// step and its seed in the message.
void EditAndSave(const std::string& path, uint32_t seed, int32_t steps) {
  TSession s(path);
  ASSERT_TRUE(s.Open()) << "the boundary file is not read";
  std::mt19937 random(seed);
  std::vector<std::string> done;
  for (int32_t i = 0; i < steps; ++i) {
    done.push_back(s.Edit(random));
    const std::string said = s.Save();
    if (!said.empty()) {
      std::string list;
      for (const std::string& d : done) list += "\n  " + d;
      FAIL() << "seed " << seed << ", step " << i << ": the save said \"" << said << "\" after"
             << list;
    }
  }
}

TEST(SaveAfterEdits, EveryFileAtTheReadersBoundsStaysSavableAfterAnyEdits) {
  TTempFolder folder;
  for (const TBoundaryFile& f : BoundaryFiles()) {
    SCOPED_TRACE(f.Name);
    const std::string path = folder / "boundary.bnd";
    const std::vector<uint8_t> bytes = Encode(f.Molecule);
    ASSERT_FALSE(bytes.empty());
    for (uint32_t seed = 1; seed <= 12; ++seed) {
      WriteBytes(path, bytes);
      EditAndSave(path, seed, 80);
      if (HasFatalFailure() || HasFailure()) return;
    }
  }
}

// A right click on a line of a finished ion re-checks it. The check adds
// no bracket the ion already has, and none past the most a file holds, so
// an ion read with that many brackets, its own or strays, saves again
// after every check.
TEST(SaveAfterEdits, AnIonWithTheMostBracketsStaysSavableWhenCheckedAgain) {
  for (const bool own : {true, false}) {
    SCOPED_TRACE(own ? "the ion's own bracket" : "brackets that are not the ion's");
    TTempFolder folder;
    const std::string path = folder / "ion.bnd";
    TMolecule ion = Hydronium();
    const TBrackett bracket = *ion.Brackets.back();
    ion.Brackets.clear();
    for (int32_t k = 0; k < kMaxBrackets; ++k)
      ion.Brackets.push_back(
          own ? std::make_unique<TBrackett>(bracket)
              : std::make_unique<TBrackett>(bracket.Left - 1 - k, bracket.Right + 1 + k,
                                            bracket.Top - 1, bracket.Bottom + 1, 1));
    WriteBytes(path, Encode(ion));
    TSession s(path);
    ASSERT_TRUE(s.Open());
    for (int32_t i = 0; i < 3; ++i) {
      const TPoint line = s.Layout.Bonds.at(0);
      s.System.ClearMessages();
      s.System.RightDown(line.X, line.Y);
      bool checked = false;
      for (const auto& m : s.System.Messages())
        checked = checked || m.Text.rfind("This molecule is completed!!!", 0) == 0;
      EXPECT_TRUE(checked) << "the right click did not check the ion again";
      ASSERT_EQ(s.Save(), "");
      EXPECT_EQ(s.Layout.Brackets, static_cast<size_t>(kMaxBrackets));
    }
  }
}

}  // namespace
