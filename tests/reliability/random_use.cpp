#include "tests/reliability/random_use.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>

#include "files/molecule_format.h"
#include "platform/headless/headless_system.h"
#include "resources/tables.h"
#include "shell/app.h"
#include "tests/files/temp_folder.h"
#include "tests/reliability/invariants.h"

// The leak check of LeakSanitizer, when the build has one.
extern "C" int __lsan_do_recoverable_leak_check() __attribute__((weak));

namespace {

namespace fs = std::filesystem;

const char* const kAnswers[] = {"yes", "no", "cancel"};
const char kCompletedText[] = "This molecule is completed!!!";
const char kNotFound[] = "File cannot be found!";
const char kNotWritten[] = "File cannot be written!";

// ---------------------------------------------------------------- the program

// Keeps, in order, every message box with its owner and every file dialog
// with its outcome, for the checks after each event.
class TRecordingSystem : public THeadlessSystem {
 public:
  TRecordingSystem() : THeadlessSystem(nullptr) {}
  struct TEntry {
    bool Dialog = false;
    bool Save = false;  // dialog: the save dialog
    bool Ok = false;    // dialog: ended with OK
    std::string Path;   // dialog: the chosen path
    const TWindow* Owner = nullptr;
    std::string Caption, Text;
    TMessageKind Kind = TMessageKind::Information;
    TAnswer Answer = TAnswer::Ok;
  };
  std::vector<TEntry> Log;

  TAnswer MessageBox(TWindow* owner, const std::string& text, const std::string& caption,
                     TMessageKind kind) override {
    const TAnswer a = THeadlessSystem::MessageBox(owner, text, caption, kind);
    Log.push_back({.Dialog = false,
                   .Save = false,
                   .Ok = false,
                   .Path = {},
                   .Owner = owner,
                   .Caption = caption,
                   .Text = text,
                   .Kind = kind,
                   .Answer = a});
    ClearMessages();  // the log above is all the checks need
    return a;
  }
  bool FileDialog(TWindow& owner, bool save, TFileDialogData& data) override {
    const bool ok = THeadlessSystem::FileDialog(owner, save, data);
    Log.push_back({.Dialog = true,
                   .Save = save,
                   .Ok = ok,
                   .Path = ok ? data.FileName : "",
                   .Owner = &owner,
                   .Caption = {},
                   .Text = {},
                   .Kind = TMessageKind::Information,
                   .Answer = TAnswer::Ok});
    return ok;
  }
};

// The whole program, as tarvik-replay runs it, started again when it closes.
class TProgram {
 public:
  explicit TProgram(std::string folder) : Folder(std::move(folder)) { Start(); }
  ~TProgram() { Stop(); }

  void Start() {
    Stop();
    System = std::make_unique<TRecordingSystem>();
    App = std::make_unique<TMyApp>("Tarvik");
    App->InitInstance();
  }
  TFrame& Frame() const { return *App->Frame(); }
  TBondWindow* Window(int32_t i) const {
    TFrame& f = Frame();
    return i == 0 ? f.BondWin : i == 1 ? static_cast<TBondWindow*>(f.PracticeWin) : f.OrganicWin;
  }
  std::string Path(const std::string& name) const { return Folder + "/" + name; }

  // False for a command the user cannot give now (not a tool button, nor
  // an enabled entry of the menu bar); it is not given.
  bool Apply(const TEvent& e);
  bool Reachable(int32_t command) const;

  std::string Folder;
  std::unique_ptr<TRecordingSystem> System;
  std::unique_ptr<TMyApp> App;

 private:
  void Stop() {
    App.reset();  // the windows need the window system while they go
    System.reset();
  }
};

int32_t AcceleratorCommand(const std::string& key) {
  for (const TAccelerator& a : Accelerators())
    if (a.Key == key) return a.Command;
  return 0;
}

bool TProgram::Reachable(int32_t command) const {
  if (command >= CM_TOOL_C && command <= CM_TOOL_CYCLOBUTANE) return true;
  if (const TMenuResource* menu = System->Menu())
    for (const TMenuItem& item : menu->Bar) {
      if (item.Id == command) return App->CommandEnabled(command);
      for (const TMenuItem& entry : item.Popup)
        if (entry.Id == command) return App->CommandEnabled(command);
    }
  return false;
}

// The same meaning as the lines of a tarvik-replay script; the hand's
// gestures go through the headless backend as the replay's do.
bool TProgram::Apply(const TEvent& e) {
  TFrame& frame = Frame();
  TWindow* client = frame.GetClientWindow();
  switch (e.Kind) {
    case TEventKind::Command:
      if (!Reachable(e.A)) return false;
      App->RouteCommand(e.A);
      break;
    case TEventKind::Key:
      System->Key(e.Text);
      break;
    case TEventKind::LDown:
      System->LeftDown(e.A, e.B);
      break;
    case TEventKind::LUp:
      System->LeftUp(e.A, e.B);
      break;
    case TEventKind::Drag:
      System->LeftDown(e.A, e.B);
      System->LeftUp(e.C, e.D);
      break;
    case TEventKind::RDown:
      System->RightDown(e.A, e.B);
      break;
    case TEventKind::Answer:
      System->QueueAnswer(e.A == 0 ? TAnswer::Yes : e.A == 1 ? TAnswer::No : TAnswer::Cancel);
      break;
    case TEventKind::Dialog:
      System->QueueDialog(!e.Text.empty(), Path(e.Text));
      break;
    case TEventKind::Client:
      System->SetClientSize(e.A, e.B);
      break;
    case TEventKind::Tick:
      for (int32_t n = 0; n < e.A; ++n) System->TickTimers();
      break;
    case TEventKind::Paint:
      if (client) System->PaintWindow(*client);
      break;
    case TEventKind::Hover:
      if (e.A)
        frame.MenuSelect(e.A);
      else
        frame.MenuClosed();
      break;
    case TEventKind::Popup:
      if (const TMenuResource* menu = System->Menu())
        for (const TMenuItem& item : menu->Bar)
          if (item.IsPopup() && item.Text == e.Text) {
            System->ClearGreyed();
            for (const TMenuItem& entry : item.Popup)
              if (!entry.IsSeparator()) App->CommandEnabled(entry.Id);
          }
      break;
    case TEventKind::Close:
      App->CloseMainWindow(0);
      break;
  }
  return true;
}

// ---------------------------------------------------------------- generating

// Bounded numbers from the standard's fixed generator, so a seed means the
// same events with every compiler and library.
class TRandom {
 public:
  explicit TRandom(uint32_t seed) : G(seed) {}
  uint32_t Below(uint32_t n) { return n ? static_cast<uint32_t>(G() % n) : 0; }
  int32_t Between(int32_t lo, int32_t hi) {
    return lo + static_cast<int32_t>(Below(static_cast<uint32_t>(hi - lo + 1)));
  }
  bool Chance(uint32_t percent) { return Below(100) < percent; }
  template <class T>
  const T& Pick(const std::vector<T>& v) {
    return v[Below(static_cast<uint32_t>(v.size()))];
  }

 private:
  std::mt19937 G;
};

bool Asks(int32_t c) {
  return c == CM_FILENEW || c == CM_FILEOPEN || c == CM_EXIT || c == CM_STARTLAB ||
         c == CM_ORGANIC || c == CM_QUITPRACTICE;
}
bool NeedsDialog(int32_t c) { return c == CM_FILEOPEN || c == CM_FILESAVE || c == CM_FILESAVEAS; }

class TGenerator {
 public:
  TGenerator(uint32_t seed, const TProgram& program) : R(seed), P(program) {}
  void Next(std::deque<TEvent>& out);

 private:
  void BuilderEvent(TBondWindow& w, std::deque<TEvent>& out);
  void ShapeEvent(std::deque<TEvent>& out);
  void MenuCommand(std::deque<TEvent>& out);
  void Questions(int32_t command, std::deque<TEvent>& out);
  void Push(std::deque<TEvent>& out, TEventKind kind, int32_t a = 0, int32_t b = 0, int32_t c = 0,
            int32_t d = 0, std::string text = {}) {
    out.push_back(TEvent{kind, a, b, c, d, std::move(text)});
  }
  std::string DialogPath();
  TPoint DropPoint(const TBondWindow& w);
  TPoint InCell(const TAtom& a, int32_t lo, int32_t hi) {
    return {a.X + R.Between(lo, hi), a.Y + R.Between(lo, hi)};
  }
  void Tool(std::deque<TEvent>& out);
  void Resize(std::deque<TEvent>& out);

  TRandom R;
  const TProgram& P;
};

void TGenerator::Next(std::deque<TEvent>& out) {
  TFrame& f = P.Frame();
  if (R.Below(1000) < 1) {
    Questions(CM_EXIT, out);
    Push(out, TEventKind::Close);
    return;
  }
  TWindow* captured = P.System->CaptureWindow();
  if (captured && R.Chance(55)) {
    const auto* w = dynamic_cast<const TBondWindow*>(captured);
    const TPoint p = w ? DropPoint(*w) : TPoint{R.Between(0, 600), R.Between(0, 400)};
    Push(out, TEventKind::LUp, p.X, p.Y);
    return;
  }
  if (f.ShapeMode) {
    ShapeEvent(out);
    return;
  }
  // A completed molecule is mostly looked at next.
  if (f.ModeWindow()->Completed && R.Chance(30)) {
    Push(out, TEventKind::Key, 0, 0, 0, 0, "End");
    return;
  }
  BuilderEvent(*f.ModeWindow(), out);
}

void TGenerator::Questions(int32_t command, std::deque<TEvent>& out) {
  int32_t dialogs = NeedsDialog(command) ? 1 : 0;
  if (Asks(command) && R.Chance(85)) {
    const int32_t answer = R.Chance(40) ? 0 : R.Chance(50) ? 1 : 2;
    Push(out, TEventKind::Answer, answer);
    if (answer == 0) ++dialogs;
  }
  for (int32_t i = 0; i < dialogs; ++i)
    if (R.Chance(90)) Push(out, TEventKind::Dialog, 0, 0, 0, 0, DialogPath());
}

std::string TGenerator::DialogPath() {
  const uint32_t r = R.Below(100);
  if (r < 40) return "m" + std::to_string(R.Below(6)) + ".bnd";  // new, or written before
  if (r < 55) {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(P.Folder, ec))
      if (e.is_regular_file()) files.push_back(e.path().filename().string());
    if (!files.empty()) return R.Pick(files);
    return "m0.bnd";
  }
  if (r < 60) return "junk.bnd";       // no molecule file
  if (r < 64) return "short.bnd";      // a molecule file cut short
  if (r < 68) return "nothing.bnd";    // no such file
  if (r < 72) return "folder.bnd";     // a folder in the way
  if (r < 76) return "missing/x.bnd";  // a folder that is not there
  return "";                           // Cancel
}

TPoint TGenerator::DropPoint(const TBondWindow& w) {
  const TRect area = P.System->ClientSize();
  const int32_t width = area.Width(), height = area.Height();
  const uint32_t r = R.Below(100);
  if (r < 55 && w.Atoms.size() > 1) {
    // Onto another atom, mostly one that still needs electrons.
    std::vector<const TAtom*> wanting, all;
    for (const auto& a : w.Atoms) {
      if (a.get() == w.DraggedAtom) continue;
      all.push_back(a.get());
      if (a->ElectronsNeeded > 0 && !w.InColumn(*a)) wanting.push_back(a.get());
    }
    const auto& pool = !wanting.empty() && R.Chance(75) ? wanting : all;
    if (!pool.empty()) {
      const TAtom& t = *R.Pick(pool);
      if (R.Chance(5)) return {t.X + 30, t.Y + R.Between(0, 30)};  // just beside the cell
      return InCell(t, 1, 29);
    }
  }
  if (r < 70) return {R.Between(0, width - 1), R.Between(0, height - 1)};
  if (r < 80) return {width - 50 + R.Between(1, 19), R.Between(0, height - 1)};
  if (r < 92) {
    switch (R.Below(4)) {
      case 0:
        return {width + 1 + R.Between(0, 100), R.Between(0, height)};
      case 1:
        return {-1 - R.Between(0, 100), R.Between(0, height)};
      case 2:
        return {R.Between(0, width), height + 1 + R.Between(0, 100)};
      default:
        return {R.Between(0, width), -1 - R.Between(0, 50)};
    }
  }
  return R.Chance(50) ? TPoint{width, R.Between(0, height)} : TPoint{R.Between(0, width), height};
}

void TGenerator::Tool(std::deque<TEvent>& out) {
  // Mostly hydrogens and the common elements, so that molecules complete.
  static const int32_t kTools[] = {
      CM_TOOL_H,           CM_TOOL_H,
      CM_TOOL_H,           CM_TOOL_H,
      CM_TOOL_H,           CM_TOOL_H,
      CM_TOOL_H,           CM_TOOL_C,
      CM_TOOL_C,           CM_TOOL_C,
      CM_TOOL_O,           CM_TOOL_O,
      CM_TOOL_N,           CM_TOOL_N,
      CM_TOOL_CL,          CM_TOOL_S,
      CM_TOOL_P,           CM_TOOL_BR,
      CM_TOOL_F,           CM_TOOL_BENZENE,
      CM_TOOL_CYCLOHEXANE, CM_TOOL_CYCLOPENTANE,
      CM_TOOL_CYCLOBUTANE,
  };
  Push(out, TEventKind::Command, kTools[R.Below(std::size(kTools))]);
}

void TGenerator::Resize(std::deque<TEvent>& out) {
  static const TPoint kSizes[] = {{600, 400}, {800, 600}, {400, 300}, {1024, 700},
                                  {300, 200}, {640, 480}, {120, 90},  {600, 400}};
  if (R.Chance(70)) {
    const TPoint s = kSizes[R.Below(std::size(kSizes))];
    Push(out, TEventKind::Client, s.X, s.Y);
  } else {
    Push(out, TEventKind::Client, R.Between(1, 1100), R.Between(1, 800));
  }
}

void TGenerator::MenuCommand(std::deque<TEvent>& out) {
  std::vector<int32_t> entries;
  if (const TMenuResource* menu = P.System->Menu())
    for (const TMenuItem& item : menu->Bar) {
      if (item.IsPopup()) {
        for (const TMenuItem& e : item.Popup)
          if (!e.IsSeparator() && P.App->CommandEnabled(e.Id)) entries.push_back(e.Id);
      } else if (item.Id && P.App->CommandEnabled(item.Id)) {
        entries.push_back(item.Id);
      }
    }
  if (entries.empty()) return Tool(out);
  int32_t c = R.Pick(entries);
  if (c == CM_EXIT && !R.Chance(5)) c = R.Pick(entries);  // leaving is rare
  Questions(c, out);
  Push(out, TEventKind::Command, c);
}

void TGenerator::BuilderEvent(TBondWindow& w, std::deque<TEvent>& out) {
  const TRect area = P.System->ClientSize();
  const int32_t width = area.Width(), height = area.Height();
  const uint32_t r = R.Below(100);
  if (r < 12) return Tool(out);
  if (r < 20) {
    // Now and then as a student would: a loose atom onto a bonded one that
    // still needs electrons, or a hydrogen when none is loose.
    std::vector<const TAtom*> wanting, loose;
    for (const auto& a : w.Atoms) {
      if (a->Bonded && a->ElectronsNeeded > 0) wanting.push_back(a.get());
      if (!a->Bonded) loose.push_back(a.get());
    }
    if (!wanting.empty() && loose.empty()) return Push(out, TEventKind::Command, CM_TOOL_H);
    if (!wanting.empty()) {
      const TPoint from = InCell(*R.Pick(loose), 1, 19);
      const TPoint to = InCell(*R.Pick(wanting), 1, 29);
      return Push(out, TEventKind::Drag, from.X, from.Y, to.X, to.Y);
    }
  }
  if (r < 40) {
    std::vector<const TAtom*> loose;
    for (const auto& a : w.Atoms)
      if (!a->Bonded) loose.push_back(a.get());
    TPoint from{R.Between(0, width - 1), R.Between(0, height - 1)};
    if (!loose.empty() && R.Chance(92))
      from = InCell(*R.Pick(loose), 1, 19);
    else if (!w.Atoms.empty() && R.Chance(50))
      from = InCell(*w.Atoms[R.Below(static_cast<uint32_t>(w.Atoms.size()))], 1, 19);
    if (R.Chance(20)) return Push(out, TEventKind::LDown, from.X, from.Y);  // released later
    // Where it goes depends on what is picked up; guess from the board.
    const TPoint to = DropPoint(w);
    return Push(out, TEventKind::Drag, from.X, from.Y, to.X, to.Y);
  }
  if (r < 43) {
    TPoint p{R.Between(0, width - 1), R.Between(0, height - 1)};
    if (!w.Atoms.empty() && R.Chance(60))
      p = InCell(*w.Atoms[R.Below(static_cast<uint32_t>(w.Atoms.size()))], 0, 20);
    return Push(out, TEventKind::LDown, p.X, p.Y);
  }
  if (r < 53) {
    TPoint p{R.Between(0, width - 1), R.Between(0, height - 1)};
    const uint32_t where = R.Below(100);
    if (where < 55 && !w.Bonds.empty()) {
      const TBonds& b = *w.Bonds[R.Below(static_cast<uint32_t>(w.Bonds.size()))];
      p = {(b.X1 + b.X2) / 2, (b.Y1 + b.Y2) / 2};
      if (R.Chance(40)) p = {p.X + R.Between(-6, 6), p.Y + R.Between(-6, 6)};
    } else if (where < 85 && !w.Atoms.empty()) {
      p = InCell(*w.Atoms[R.Below(static_cast<uint32_t>(w.Atoms.size()))], -2, 22);
    }
    return Push(out, TEventKind::RDown, p.X, p.Y);
  }
  if (r < 69) return MenuCommand(out);
  if (r < 76) {
    const TAccelerator* a = &R.Pick(Accelerators());
    if (a->Command == CM_EXIT && !R.Chance(5)) a = &R.Pick(Accelerators());  // leaving is rare
    Questions(a->Command, out);
    return Push(out, TEventKind::Key, 0, 0, 0, 0, a->Key);
  }
  if (r < 79) return Push(out, TEventKind::Tick, R.Between(1, 20));
  if (r < 84) return Push(out, TEventKind::Paint);
  if (r < 86) return Resize(out);
  if (r < 89) {
    if (R.Chance(50))
      return Push(out, TEventKind::Hover, R.Chance(30) ? 0 : R.Pick(Accelerators()).Command);
    static const std::vector<std::string> kTitles = {"&Molecule", "&Edit", "&View",
                                                     "&Practice", "&Help", "&Size"};
    return Push(out, TEventKind::Popup, 0, 0, 0, 0, R.Pick(kTitles));
  }
  // A stray answer or dialog outcome, heard by whatever asks next.
  if (R.Chance(50)) return Push(out, TEventKind::Answer, R.Between(0, 2));
  Push(out, TEventKind::Dialog, 0, 0, 0, 0, DialogPath());
}

void TGenerator::ShapeEvent(std::deque<TEvent>& out) {
  static const std::vector<std::string> kTurns = {"Left", "Right", "Up", "Down"};
  static const std::vector<std::string> kMoves = {"Shift+Left", "Shift+Right", "Shift+Up",
                                                  "Shift+Down"};
  const uint32_t r = R.Below(100);
  if (r < 42) return Push(out, TEventKind::Key, 0, 0, 0, 0, R.Pick(kTurns));
  if (r < 54) return Push(out, TEventKind::Key, 0, 0, 0, 0, R.Pick(kMoves));
  if (r < 70) return MenuCommand(out);
  if (r < 84) return Push(out, TEventKind::Tick, R.Between(1, 40));
  if (r < 90) return Push(out, TEventKind::Paint);
  if (r < 92) return Resize(out);
  if (r < 96) {
    const TAccelerator& a = R.Pick(Accelerators());
    Questions(a.Command, out);
    return Push(out, TEventKind::Key, 0, 0, 0, 0, a.Key);
  }
  const TRect area = P.System->ClientSize();
  const TPoint p{R.Between(0, area.Width()), R.Between(0, area.Height())};
  Push(out, R.Chance(50) ? TEventKind::Drag : TEventKind::RDown, p.X, p.Y, p.X + 10, p.Y + 10);
}

// ---------------------------------------------------------------- checking

struct TWindowState {
  TStructureCopy Structure;
  int32_t Modified = 0;
  size_t History = 0;
  std::optional<TStructureCopy> LastStep;
  std::string FileName;
};

struct TState {
  TWindowState Windows[3];
  int32_t ShapeMode = 0, PracticeMode = 0, OrganicMode = 0;
  bool HaveFiles = false;
  std::map<std::string, std::vector<uint8_t>> Files;  // regular files of the folder
};

std::map<std::string, std::vector<uint8_t>> ReadFolder(const std::string& folder) {
  std::map<std::string, std::vector<uint8_t>> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.is_regular_file()) files[e.path().filename().string()] = ReadBytes(e.path().string());
  return files;
}

TState Capture(const TProgram& p, bool files) {
  TState s;
  const TFrame& f = p.Frame();
  for (int32_t i = 0; i < 3; ++i) {
    const TBondWindow& w = *p.Window(i);
    TWindowState& ws = s.Windows[i];
    ws.Structure = TStructureCopy(w);
    ws.Modified = w.Modified;
    ws.History = w.History.size();
    if (!w.History.empty()) ws.LastStep.emplace(*w.History.back());
    ws.FileName = w.FileName;
  }
  s.ShapeMode = f.ShapeMode;
  s.PracticeMode = f.PracticeMode;
  s.OrganicMode = f.OrganicMode;
  s.HaveFiles = files;
  if (files) s.Files = ReadFolder(p.Folder);
  return s;
}

int32_t CommandOf(const TEvent& e) {
  if (e.Kind == TEventKind::Command) return e.A;
  if (e.Kind == TEventKind::Key) return AcceleratorCommand(e.Text);
  if (e.Kind == TEventKind::Close) return CM_EXIT;
  return 0;
}

// Commands after which a window may hold another structure altogether.
bool ReplacesStructure(int32_t c) {
  switch (c) {
    case CM_UNDO:
    case CM_FILENEW:
    case CM_FILEOPEN:
    case CM_STARTLAB:
    case CM_ORGANIC:
    case CM_QUITPRACTICE:
    case CM_NEXT:
    case CM_STARTAGAIN:
    case CM_PREVIOUS:
    case CM_EXIT:
      return true;
    default:
      return false;
  }
}

bool TouchesFiles(int32_t c) {
  return c == CM_FILENEW || c == CM_FILEOPEN || c == CM_FILESAVE || c == CM_FILESAVEAS ||
         c == CM_EXIT || c == CM_STARTLAB || c == CM_ORGANIC || c == CM_QUITPRACTICE;
}

// Unbonded atoms may change places in the list, and column atoms their
// slot, without a recorded step; nothing else may change unrecorded.
bool SameButLooseAtoms(const TStructureCopy& a, const TStructureCopy& b, std::string& why) {
  if (!SameList(a.Bonds, b.Bonds) || !SameList(a.Brackets, b.Brackets)) {
    why = "bond lines or brackets changed";
    return false;
  }
  auto split = [](const TStructureCopy& s, std::vector<TAtom>& bonded, std::vector<TAtom>& loose) {
    for (const auto& atom : s.Atoms) {
      TAtom copy = *atom;
      if (copy.Bonded) {
        bonded.push_back(copy);
      } else {
        copy.Y = 0;
        loose.push_back(copy);
      }
    }
    auto key = [](const TAtom& t) {
      return std::vector<int32_t>{t.Element, t.X,         t.FreeElectrons, t.ElectronsNeeded,
                                  t.Charge,  t.BondCount, t.Parent};
    };
    std::sort(loose.begin(), loose.end(),
              [&](const TAtom& x, const TAtom& y) { return key(x) < key(y); });
  };
  std::vector<TAtom> bondedA, looseA, bondedB, looseB;
  split(a, bondedA, looseA);
  split(b, bondedB, looseB);
  if (bondedA != bondedB) {
    why = "a bonded atom changed";
    return false;
  }
  if (looseA != looseB) {
    why = "an unbonded atom changed";
    return false;
  }
  return true;
}

// The step recorded after a completion added its bracket is taken before
// the dots are paired and the column closes its gaps.
bool BracketStep(const TStructureCopy& step, const TStructureCopy& now, std::string& why) {
  TStructureCopy paired = step;
  for (size_t k = 0; k < paired.Atoms.size() && k < now.Atoms.size(); ++k)
    std::copy(std::begin(now.Atoms[k]->DotBlocked), std::end(now.Atoms[k]->DotBlocked),
              std::begin(paired.Atoms[k]->DotBlocked));
  return SameButLooseAtoms(paired, now, why);
}

bool HoldsStructure(const std::vector<uint8_t>& bytes, const TStructureCopy& s) {
  TMolecule m;
  if (!DecodeMolecule(bytes.data(), bytes.size(), m)) return false;
  return SameList(m.Atoms, s.Atoms) && SameList(m.Bonds, s.Bonds) &&
         SameList(m.Brackets, s.Brackets) && m.Flags.LastBonded == s.LastBonded &&
         m.Flags.RingLock == s.RingLock && m.Flags.Completed == s.Completed;
}

class TChecker {
 public:
  TChecker(const TProgram& p, const TState& before, const TEvent& e, TRunResult& result)
      : P(p), Before(before), Command(CommandOf(e)), Event(e), Result(result) {}

  std::vector<std::string> Run();

 private:
  template <class... T>
  void Require(bool ok, const char* rule, int32_t window, const T&... detail) {
    if (ok) return;
    std::ostringstream o;
    o << rule << ": "
      << (window == 0   ? "builder"
          : window == 1 ? "lab"
          : window == 2 ? "organic"
                        : "program")
      << ": ";
    (o << ... << detail);
    Faults.push_back(o.str());
  }
  const std::vector<TRecordingSystem::TEntry>& Log() const { return P.System->Log; }
  // The work of window i was saved to path: the file holds it, or the
  // user had another window save over it since.
  bool SavedTo(int32_t i, const std::string& path) const {
    const auto file = After.Files.find(fs::path(path).filename().string());
    if (file != After.Files.end() && HoldsStructure(file->second, Before.Windows[i].Structure))
      return true;
    for (const auto& e : Log())
      if (e.Dialog && e.Save && e.Ok && e.Path == path && e.Owner != P.Window(i)) return true;
    return false;
  }
  void Steps(int32_t i);
  void Completion(int32_t i);
  void Kept(int32_t i);
  void Files();
  void Model();

  const TProgram& P;
  const TState& Before;
  TState After;
  int32_t Command;
  const TEvent& Event;
  TRunResult& Result;
  std::vector<std::string> Faults;
};

void TChecker::Steps(int32_t i) {
  const TBondWindow& w = *P.Window(i);
  const TWindowState& b = Before.Windows[i];
  const TStructureCopy now(w);
  const size_t h = w.History.size();
  const bool builderMode = !Before.ShapeMode && !Before.PracticeMode && !Before.OrganicMode;

  if (Command == CM_UNDO && i == 0 && builderMode && b.History > 0) {
    Require(h == b.History - 1, "undo", i, "history ", b.History, " -> ", h);
    Require(SameLists(now, *b.LastStep), "undo", i,
            "Undo-Back did not restore the last step: ", ListDifference(now, *b.LastStep));
    Require(w.Completed == 0, "undo", i, "Completed set after Undo-Back");
    return;
  }
  if (ReplacesStructure(Command)) return;
  if (h > b.History) {
    Require(h - b.History <= 2, "step", i, "one event recorded ", h - b.History, " steps");
    const TStructureCopy first(*w.History[b.History]);
    const TStructureCopy last(*w.History.back());
    std::string why;
    if (h - b.History == 2) {
      Require(SameLists(first, b.Structure), "step", i,
              "the first step is not the structure before the event: ",
              ListDifference(first, b.Structure));
      Require(BracketStep(last, now, why), "step", i,
              "the step after the bracket is not the structure: ", why);
    } else {
      // A complete, charged structure checked again records its new bracket.
      const bool again =
          now.Brackets.size() == b.Structure.Brackets.size() + 1 && BracketStep(first, now, why);
      Require(SameLists(first, b.Structure) || again, "step", i,
              "the recorded step is not the structure before the change: ",
              ListDifference(first, b.Structure));
    }
    Require(w.Modified == 1, "step", i, "a change recorded without Modified");
  } else if (h == b.History) {
    std::string why;
    Require(SameButLooseAtoms(b.Structure, now, why), "unrecorded", i,
            "the structure changed without a step: ", why);
  } else {
    Require(false, "step", i, "history shrank from ", b.History, " to ", h);
  }
}

void TChecker::Completion(int32_t i) {
  const TBondWindow& w = *P.Window(i);
  const TWindowState& b = Before.Windows[i];
  bool message = false;
  for (const auto& e : Log())
    if (!e.Dialog && e.Owner == &w && e.Caption == "Information" &&
        e.Text.rfind(kCompletedText, 0) == 0)
      message = true;
  Result.Completions += message ? 1 : 0;
  if (message) Require(w.Completed == 1, "completed", i, "completion shown but Completed clear");
  if (!b.Structure.Completed && w.Completed)
    Require(message || Command == CM_FILEOPEN, "completed", i,
            "Completed set without a completion check");
  if (b.Structure.Completed && !w.Completed)
    Require(ReplacesStructure(Command) || Event.Kind == TEventKind::RDown, "completed", i,
            "Completed cleared by an event that neither undoes nor removes an electron");
}

// Work the user changed may go only after the user was asked.
void TChecker::Kept(int32_t i) {
  const TBondWindow& w = *P.Window(i);
  const TWindowState& b = Before.Windows[i];
  const TStructureCopy now(w);
  const bool closed = P.System->Closed();
  const bool same = SameLists(now, b.Structure);

  if (b.Modified && !w.Modified && same && !closed) {
    bool answeredNo = false;
    for (const auto& e : Log())
      if (!e.Dialog && e.Kind == TMessageKind::Question && e.Answer == TAnswer::No)
        answeredNo = true;
    const bool practice = Command == CM_STARTLAB || Command == CM_ORGANIC;
    // A lesson set up afresh is no change to save.
    const bool lesson =
        practice || Command == CM_NEXT || Command == CM_STARTAGAIN || Command == CM_PREVIOUS;
    // New and Open empty the board, which may have been empty already.
    const bool emptied =
        Command == CM_FILENEW || Command == CM_FILEOPEN || Command == CM_QUITPRACTICE;
    Require(SavedTo(i, w.FileName) || emptied || (i == 0 && practice && answeredNo) ||
                (i > 0 && lesson),
            "lost", i, "Modified cleared without the structure being saved");
  }

  const bool work = b.Modified && !b.Structure.Atoms.empty();
  // The lessons are set up afresh by their own commands; that is no loss.
  const bool lesson = i > 0 && Command != CM_EXIT;
  const bool gone = closed || (!same && ReplacesStructure(Command) && Command != CM_UNDO);
  if (!work || !gone || lesson) return;
  const auto& log = Log();
  size_t question = log.size();
  for (size_t k = 0; k < log.size(); ++k)
    if (!log[k].Dialog && log[k].Owner == &w && log[k].Kind == TMessageKind::Question) question = k;
  Require(question < log.size(), "lost", i, "changed work dropped without asking");
  if (question == log.size()) return;
  if (log[question].Answer == TAnswer::Yes) {
    // The save that answered: the next save dialog, or the window's own name.
    size_t dialog = question + 1;
    while (dialog < log.size() && !(log[dialog].Dialog && log[dialog].Save)) ++dialog;
    const bool asked = dialog < log.size() && log[dialog].Owner == &w;
    const std::string path = asked ? log[dialog].Path : b.FileName;
    Require((asked && !log[dialog].Ok) || SavedTo(i, path), "lost", i,
            "Yes to saving, yet no file holds the work");
  }
  Require(log[question].Answer != TAnswer::Cancel, "lost", i, "Cancel, yet the work is gone");
}

void TChecker::Files() {
  if (!Before.HaveFiles) return;
  for (const auto& [name, bytes] : Before.Files)
    Require(After.Files.count(name) != 0, "files", -1, name, " vanished");
  for (const auto& [name, bytes] : After.Files) {
    Require(name.rfind(".tarvik", 0) != 0, "files", -1, "a temporary file was left: ", name);
    auto old = Before.Files.find(name);
    if (old != Before.Files.end() && old->second == bytes) continue;
    bool matches = false;
    for (const TWindowState& b : Before.Windows)
      matches = matches || HoldsStructure(bytes, b.Structure);
    Require(matches, "saved", -1, name, " was written but does not read back as a structure");
    ++Result.Saves;
  }
  // A refused save leaves the file as it was and the structure marked changed.
  const TRecordingSystem::TEntry* dialog = nullptr;
  for (const auto& e : Log()) {
    if (e.Dialog) dialog = &e;
    if (e.Dialog || e.Caption != "Warning" || (e.Text != kNotFound && e.Text != kNotWritten))
      continue;
    if (dialog && !dialog->Save) continue;  // a file that could not be read
    ++Result.FailedSaves;
    for (int32_t i = 0; i < 3; ++i) {
      const TBondWindow& w = *P.Window(i);
      if (e.Owner != &w) continue;
      const std::string name = fs::path(w.FileName).filename().string();
      const bool inFolder = fs::path(w.FileName).parent_path() == fs::path(P.Folder);
      if (inFolder) {
        const auto o = Before.Files.find(name);
        const auto n = After.Files.find(name);
        const bool unchanged = (o == Before.Files.end()) == (n == After.Files.end()) &&
                               (o == Before.Files.end() || o->second == n->second);
        Require(unchanged, "save-failed", i, "the file changed although the save was refused");
      }
      if (SameLists(TStructureCopy(w), Before.Windows[i].Structure))
        Require(w.Modified == Before.Windows[i].Modified, "save-failed", i,
                "Modified changed although the save was refused");
    }
  }
  // A file opened is on the board as it was stored.
  for (const auto& e : Log()) {
    if (!e.Dialog || e.Save || !e.Ok) continue;
    const TBondWindow& b = *P.Window(0);
    if (b.Untitled || b.FileName != e.Path) continue;
    auto f = After.Files.find(fs::path(e.Path).filename().string());
    if (f == After.Files.end()) continue;
    TMolecule m;
    Require(DecodeMolecule(f->second.data(), f->second.size(), m), "opened", 0,
            "the builder took a file the reader refuses");
    TStructureCopy held(b);
    TStructureCopy read;
    read.Atoms = std::move(m.Atoms);
    read.Bonds = std::move(m.Bonds);
    read.Brackets = std::move(m.Brackets);
    Require(SameLists(held, read) && b.LastBonded == m.Flags.LastBonded &&
                b.Completed == m.Flags.Completed && b.RingLock == 0 && b.History.empty() &&
                b.Modified == 0,
            "opened", 0, "the board is not the file: ", ListDifference(held, read));
  }
}

void TChecker::Model() {
  const TFrame& f = P.Frame();
  const bool built = (!Before.ShapeMode && f.ShapeMode) ||
                     (f.ShapeMode && (Command == CM_SIZEUP || Command == CM_SIZEDOWN));
  if (!built) return;
  ++Result.Models;
  Require(SameList(f.ShapeWin->AtomCopies, f.ModeWindow()->Atoms), "model", -1,
          "the 3-D model was not built from the mode window's atoms");
}

std::vector<std::string> TChecker::Run() {
  After = Capture(P, Before.HaveFiles);
  for (int32_t i = 0; i < 3; ++i) {
    if (!P.System->Closed()) {
      Steps(i);
      Completion(i);
    }
    Kept(i);
  }
  Files();
  if (!P.System->Closed()) Model();
  for (const std::string& line : ProgramFaults(P.Frame(), *P.System)) Faults.push_back(line);
  return Faults;
}

// In a child process: where each event is reported to the parent before it
// runs, so that a child that dies leaves its events behind.
int gStream = -1;

void WriteAll(int fd, const std::string& s) {
  size_t done = 0;
  while (done < s.size()) {
    const ssize_t n = ::write(fd, s.data() + done, s.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

// Makes the scratch folder's fixed residents: a file that is no molecule
// file, one cut short and a folder with a molecule file's name.
void FurnishFolder(const std::string& folder) {
  WriteBytes(folder + "/junk.bnd",
             std::vector<uint8_t>{'T', 'a', 'r', 'v', 'i', 'k', '9', '4', 0, 0, 1, 2, 3});
  std::vector<uint8_t> cut(kEmptyFileSize, 0);
  std::memcpy(cut.data(), "Tarvik95", 9);
  cut[22] = 1;  // one atom announced, none there
  WriteBytes(folder + "/short.bnd", cut);
  fs::create_directory(folder + "/folder.bnd");
}

// One event and the checks after it; false with the result filled in when
// a rule broke.
bool Step(TProgram& p, const TEvent& e, size_t index, TRunResult& result) {
  if (gStream >= 0) WriteAll(gStream, "E " + ScriptLine(e) + "\n");
  const TState before = Capture(p, TouchesFiles(CommandOf(e)));
  p.System->Log.clear();
  if (!p.Apply(e)) {
    result.Events = index + 1;
    result.Skipped.push_back(index);
    if (gStream >= 0) WriteAll(gStream, "S\n");
    return true;
  }
  std::vector<std::string> faults = TChecker(p, before, e, result).Run();
  result.Events = index + 1;
  if (p.System->Closed()) {
    ++result.Restarts;
    p.Start();
  }
  if (faults.empty()) return true;
  result.Failed = true;
  result.FailedAt = index;
  result.Rule = faults.front().substr(0, faults.front().find(':'));
  std::string all;
  for (const std::string& f : faults) all += f + "\n";
  result.Message = all;
  return false;
}

template <class Source>
TRunResult Run(Source next) {
  TTempFolder folder;
  FurnishFolder(folder.Path());
  TProgram program(folder.Path());
  TRunResult result;
  TEvent e;
  for (size_t i = 0; next(program, e); ++i)
    if (!Step(program, e, i, result)) break;
  return result;
}

// ---------------------------------------------------------------- children

std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) out += c == '\n' ? '\x1f' : c;
  return out;
}

std::string Unescape(const std::string& s) {
  std::string out;
  for (char c : s) out += c == '\x1f' ? '\n' : c;
  return out;
}

// Runs body in a child; the child streams "E line" before each event and
// "R ..." with its result at the end.
TIsolatedResult Isolated(const std::function<TRunResult()>& body, int32_t timeoutSeconds) {
  TIsolatedResult out;
  int fds[2];
  if (::pipe(fds) != 0) {
    out.Died = true;
    out.Death = "no pipe";
    return out;
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    gStream = fds[1];
    const TRunResult r = body();
    std::ostringstream o;
    o << "R " << r.Events << ' ' << r.Failed << ' ' << r.FailedAt << ' ' << r.Restarts << ' '
      << r.Saves << ' ' << r.FailedSaves << ' ' << r.Completions << ' ' << r.Models << ' '
      << (r.Rule.empty() ? "-" : r.Rule) << ' ' << Escape(r.Message) << '\n';
    WriteAll(fds[1], o.str());
    int code = 0;
    if (__lsan_do_recoverable_leak_check && __lsan_do_recoverable_leak_check()) code = 23;
    ::_exit(code);
  }
  ::close(fds[1]);
  std::string buffer;
  bool gotResult = false, hung = false;
  char chunk[65536];
  for (;;) {
    pollfd pfd{fds[0], POLLIN, 0};
    const int ready = ::poll(&pfd, 1, timeoutSeconds * 1000);
    if (ready == 0) {
      hung = true;
      ::kill(child, SIGKILL);
      break;
    }
    if (ready < 0) continue;
    const ssize_t n = ::read(fds[0], chunk, sizeof chunk);
    if (n <= 0) break;
    buffer.append(chunk, static_cast<size_t>(n));
    size_t start = 0, end;
    while ((end = buffer.find('\n', start)) != std::string::npos) {
      const std::string line = buffer.substr(start, end - start);
      start = end + 1;
      if (line.rfind("E ", 0) == 0) {
        TEvent e;
        if (ParseEvent(line.substr(2), e)) out.Events.push_back(e);
      } else if (line == "S") {
        if (!out.Events.empty()) out.Run.Skipped.push_back(out.Events.size() - 1);
      } else if (line.rfind("R ", 0) == 0) {
        std::istringstream in(line.substr(2));
        TRunResult& r = out.Run;
        in >> r.Events >> r.Failed >> r.FailedAt >> r.Restarts >> r.Saves >> r.FailedSaves >>
            r.Completions >> r.Models >> r.Rule;
        std::string rest;
        std::getline(in, rest);
        r.Message = Unescape(rest.empty() ? rest : rest.substr(1));
        if (r.Rule == "-") r.Rule.clear();
        gotResult = true;
      }
    }
    buffer.erase(0, start);
  }
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (hung) {
    out.Died = true;
    out.Death = "no progress for " + std::to_string(timeoutSeconds) + " seconds (a hang)";
  } else if (WIFSIGNALED(status)) {
    out.Died = true;
    out.Death = std::string("killed by signal ") + strsignal(WTERMSIG(status));
  } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
    out.Died = true;
    out.Death = "exit status " + std::to_string(WEXITSTATUS(status)) +
                (WEXITSTATUS(status) == 23 ? " (a leak report)" : " (a sanitizer report)");
  } else if (!gotResult) {
    out.Died = true;
    out.Death = "no result";
  }
  if (out.Died) out.Run.Events = out.Events.size();
  return out;
}

}  // namespace

// ---------------------------------------------------------------- script lines

std::string ScriptLine(const TEvent& e) {
  auto n = [](int32_t v) { return std::to_string(v); };
  switch (e.Kind) {
    case TEventKind::Command:
      return "command " + n(e.A);
    case TEventKind::Key:
      return "key " + e.Text;
    case TEventKind::LDown:
      return "ldown " + n(e.A) + " " + n(e.B);
    case TEventKind::LUp:
      return "lup " + n(e.A) + " " + n(e.B);
    case TEventKind::Drag:
      return "drag " + n(e.A) + " " + n(e.B) + " " + n(e.C) + " " + n(e.D);
    case TEventKind::RDown:
      return "rdown " + n(e.A) + " " + n(e.B);
    case TEventKind::Answer:
      return std::string("answer ") + kAnswers[std::clamp(e.A, 0, 2)];
    case TEventKind::Dialog:
      return "dialog " + (e.Text.empty() ? "cancel" : THeadlessSystem::Quote(e.Text));
    case TEventKind::Client:
      return "client " + n(e.A) + " " + n(e.B);
    case TEventKind::Tick:
      return "tick " + n(e.A);
    case TEventKind::Paint:
      return "png paint.png";
    case TEventKind::Hover:
      return e.A ? "hover " + n(e.A) : "hover none";
    case TEventKind::Popup:
      return "popup " + THeadlessSystem::Quote(e.Text);
    case TEventKind::Close:
      return "close";
  }
  return "";
}

bool ParseEvent(const std::string& line, TEvent& e) {
  std::vector<std::string> w;
  for (size_t i = 0; i < line.size();) {
    if (line[i] == ' ') {
      ++i;
    } else if (line[i] == '"') {
      std::string word;
      for (++i; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) ++i;
        word += line[i];
      }
      ++i;
      w.push_back(word);
    } else {
      const size_t end = std::min(line.find(' ', i), line.size());
      w.push_back(line.substr(i, end - i));
      i = end;
    }
  }
  if (w.empty()) return false;
  static const std::map<std::string, std::pair<TEventKind, size_t>> kWords = {
      {"command", {TEventKind::Command, 2}}, {"key", {TEventKind::Key, 2}},
      {"ldown", {TEventKind::LDown, 3}},     {"lup", {TEventKind::LUp, 3}},
      {"drag", {TEventKind::Drag, 5}},       {"rdown", {TEventKind::RDown, 3}},
      {"answer", {TEventKind::Answer, 2}},   {"dialog", {TEventKind::Dialog, 2}},
      {"client", {TEventKind::Client, 3}},   {"tick", {TEventKind::Tick, 2}},
      {"png", {TEventKind::Paint, 2}},       {"hover", {TEventKind::Hover, 2}},
      {"popup", {TEventKind::Popup, 2}},     {"close", {TEventKind::Close, 1}},
  };
  auto it = kWords.find(w[0]);
  if (it == kWords.end() || w.size() != it->second.second) return false;
  e = TEvent{};
  e.Kind = it->second.first;
  int32_t* numbers[] = {&e.A, &e.B, &e.C, &e.D};
  switch (e.Kind) {
    case TEventKind::Key:
    case TEventKind::Popup:
      e.Text = w[1];
      break;
    case TEventKind::Dialog:
      e.Text = w[1] == "cancel" ? "" : w[1];
      break;
    case TEventKind::Answer:
      e.A = w[1] == "yes" ? 0 : w[1] == "no" ? 1 : 2;
      break;
    case TEventKind::Hover:
      e.A = w[1] == "none" ? 0 : std::atoi(w[1].c_str());
      break;
    case TEventKind::Paint:
    case TEventKind::Close:
      break;
    default:
      for (size_t k = 1; k < w.size(); ++k) *numbers[k - 1] = std::atoi(w[k].c_str());
  }
  return true;
}

// ---------------------------------------------------------------- runs

namespace {

// The events of a seed, made one by one from the program as it stands.
class TSeedEvents {
 public:
  TSeedEvents(uint32_t seed, size_t count, std::vector<TEvent>* made)
      : Seed(seed), Count(count), Made(made) {}
  bool operator()(TProgram& p, TEvent& e) {
    if (Given == Count) return false;
    // One generator for the run: it sees the program across restarts.
    if (!Generator) Generator = std::make_unique<TGenerator>(Seed, p);
    if (Pending.empty()) Generator->Next(Pending);
    e = Pending.front();
    Pending.pop_front();
    if (Made) Made->push_back(e);
    ++Given;
    return true;
  }

 private:
  uint32_t Seed;
  size_t Count, Given = 0;
  std::vector<TEvent>* Made;
  std::unique_ptr<TGenerator> Generator;
  std::deque<TEvent> Pending;
};

// A given list of events.
class TListEvents {
 public:
  explicit TListEvents(const std::vector<TEvent>& events) : Events(events) {}
  bool operator()(TProgram&, TEvent& e) {
    if (Next == Events.size()) return false;
    e = Events[Next++];
    return true;
  }

 private:
  const std::vector<TEvent>& Events;
  size_t Next = 0;
};

}  // namespace

TRunResult RunSeed(uint32_t seed, size_t count, std::vector<TEvent>& events) {
  events.clear();
  return Run(TSeedEvents(seed, count, &events));
}

TRunResult RunEvents(const std::vector<TEvent>& events) { return Run(TListEvents(events)); }

TIsolatedResult RunSeedIsolated(uint32_t seed, size_t count, int32_t timeoutSeconds) {
  return Isolated([&] { return Run(TSeedEvents(seed, count, nullptr)); }, timeoutSeconds);
}

TIsolatedResult RunEventsIsolated(const std::vector<TEvent>& events, int32_t timeoutSeconds) {
  return Isolated([&] { return Run(TListEvents(events)); }, timeoutSeconds);
}

std::string Signature(const TIsolatedResult& r) {
  if (r.Died) return "died";
  if (r.Run.Failed) return r.Run.Rule;
  return "";
}

std::vector<TEvent> Shrink(const std::vector<TEvent>& events, const TStillFails& fails,
                           int32_t budgetSeconds) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::seconds(budgetSeconds);
  std::vector<TEvent> list = events;
  // Delta debugging: drop chunks while the failure stays, then finer chunks.
  size_t parts = 2;
  while (list.size() >= 2 && Clock::now() < deadline) {
    const size_t chunk = (list.size() + parts - 1) / parts;
    bool removed = false;
    for (size_t start = 0; start < list.size() && Clock::now() < deadline; start += chunk) {
      std::vector<TEvent> rest(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(start));
      rest.insert(rest.end(),
                  list.begin() + static_cast<std::ptrdiff_t>(std::min(start + chunk, list.size())),
                  list.end());
      if (fails(rest)) {
        list = std::move(rest);
        parts = std::max<size_t>(parts - 1, 2);
        removed = true;
        break;
      }
    }
    if (removed) continue;
    if (parts >= list.size()) break;
    parts = std::min(parts * 2, list.size());
  }
  return list;
}
