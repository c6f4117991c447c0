/*
 * Judges one event by comparing a snapshot taken before it with one taken after it, and returns a
 * line of text for each broken rule. The caller takes the first snapshot with Capture before the
 * event runs; CheckEvent then builds a TChecker, whose Run takes the second. Run goes through the
 * three windows for undo steps, completion and kept work, then checks the folder and the 3-D
 * model, and ends with the rules from ProgramFaults. The checks scan the system log from its
 * start, so entries left there by an earlier event would count towards this one.
 */
#include "tests/reliability/event_checks.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "files/molecule_format.h"
#include "resources/tables.h"
#include "tests/files/temp_folder.h"
#include "tests/model/structure_peer.h"

namespace {

namespace fs = std::filesystem;

// Matched as a prefix, so a completion message may go on after it; the two file warnings must
// match in full.
const char kCompletedText[] = "This molecule is completed!!!";
const char kNotFound[] = "File cannot be found!";
const char kNotWritten[] = "File cannot be written!";

// The undo steps, read only.
const TIArray<TUndoStep>& HistoryOf(const TBondWindow& w) {
  // The peer wants a structure it may change, hence the cast; handing the list back as const keeps
  // the checks from altering the history they judge.
  return TStructurePeer::History(const_cast<TBondStructure&>(w.Structure));
}

// Files are keyed by bare name, so a path must be cut down with filename() before it is looked up.
// A folder that cannot be opened gives an empty map, since the error goes into ec, and subfolders
// are skipped.
std::map<std::string, std::vector<uint8_t>> ReadFolder(const std::string& folder) {
  std::map<std::string, std::vector<uint8_t>> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.is_regular_file()) files[e.path().filename().string()] = ReadBytes(e.path().string());
  return files;
}

// Commands after which a window may hold another structure altogether.
bool ReplacesStructure(int32_t c) {
  // Steps demands no recorded step after these commands, and Completion lets them clear Completed.
  // A command that swaps the structure but is left out here would be reported as an unrecorded
  // change.
  switch (c) {
    case CM_UNDO:
    case CM_REDO:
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

// Unbonded atoms may change places in the list, and column atoms their
// slot, without a recorded step; nothing else may change unrecorded.
bool SameButLooseAtoms(const TStructureCopy& a, const TStructureCopy& b, std::string& why) {
  if (!SameList(a.Bonds, b.Bonds) || !SameList(a.Brackets, b.Brackets)) {
    why = "bond lines or brackets changed";
    return false;
  }
  // Bonded atoms keep their list order and are compared in it, so two of them changing places is a
  // difference. Loose atoms are gathered apart to be compared without regard to order.
  auto split = [](const TStructureCopy& s, std::vector<TAtom>& bonded, std::vector<TAtom>& loose) {
    for (const auto& atom : s.Atoms) {
      TAtom copy = *atom;
      if (copy.Bonded) {
        bonded.push_back(copy);
      } else {
        // The slot of a waiting atom shows only in Y, so with Y zeroed an atom that moved up or
        // down the column still compares equal.
        copy.Y = 0;
        loose.push_back(copy);
      }
    }
    auto key = [](const TAtom& t) {
      return std::vector<int32_t>{t.Element, t.X,         t.FreeElectrons, t.ElectronsNeeded,
                                  t.Charge,  t.BondCount, t.Parent};
    };
    // Sorting both sides by the same key undoes a change of place in the list before the two
    // vectors are compared.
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
  // The dots of the later structure are copied into the step, atom by atom, so that pairing them
  // is not taken for a change. The loop stops at the shorter list; a difference in number is left
  // for SameButLooseAtoms to find.
  TStructureCopy paired = step;
  for (size_t k = 0; k < paired.Atoms.size() && k < now.Atoms.size(); ++k)
    std::copy(std::begin(now.Atoms[k]->DotBlocked), std::end(now.Atoms[k]->DotBlocked),
              std::begin(paired.Atoms[k]->DotBlocked));
  return SameButLooseAtoms(paired, now, why);
}

// The lists as the window's column at columnX leaves them: its waiting
// atoms follow the column after a resize or an undo.
TStructureCopy ColumnMovedTo(const TStructureCopy& s, int32_t columnX) {
  // The structure is rebuilt and moved by the program's own MoveColumn, so the expected lists
  // follow the same rule as the board. RingLock is no argument of Load and has to be carried over
  // by hand.
  TBondStructure moved;
  moved.Load(CopyList(s.Atoms), CopyList(s.Bonds), CopyList(s.Brackets), s.LastBonded, s.Completed);
  moved.MoveColumn(columnX);
  TStructureCopy copy(moved);
  copy.RingLock = s.RingLock;
  return copy;
}

// Bytes that do not decode hold no structure. Otherwise the three lists and the three stored flags
// must agree, so a file with the right atoms but another Completed flag does not count as saved.
bool HoldsStructure(const std::vector<uint8_t>& bytes, const TStructureCopy& s) {
  TMolecule m;
  if (!DecodeMolecule(bytes.data(), bytes.size(), m)) return false;
  return SameList(m.Atoms, s.Atoms) && SameList(m.Bonds, s.Bonds) &&
         SameList(m.Brackets, s.Brackets) && m.Flags.LastBonded == s.LastBonded &&
         m.Flags.RingLock == s.RingLock && m.Flags.Completed == s.Completed;
}

// Serves a single event: it keeps references to the caller's program, snapshot, event and result,
// which must outlive it. After is empty until Run fills it, so the rule methods depend on being
// called from there.
class TChecker {
 public:
  // A shortcut is looked up in the menu of the earlier snapshot, because the event itself may have
  // put up another menu.
  TChecker(const TProgram& p, const TState& before, const TEvent& e, TRunResult& result)
      : P(p), Before(before), Command(CommandOf(before, e)), Event(e), Result(result) {}

  std::vector<std::string> Run();

 private:
  // The detail is streamed only when the rule is broken, but the arguments are worked out on each
  // call, so they must be valid even when the rule holds. Window -1 marks a fault of the program
  // as a whole.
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
    // The file is compared with the structure before the event, since a command such as New may
    // save the work and then empty the board. When files were not captured, After.Files is empty
    // and the lookup fails.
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

// Undo and redo in the builder have their own rules and return early. Other events are judged by
// how far the history grew: by one or two steps, not at all, or, as a fault, backwards.
void TChecker::Steps(int32_t i) {
  const TBondWindow& w = *P.Window(i);
  const TWindowState& b = Before.Windows[i];
  const TStructureCopy now(w.Structure);
  const size_t h = w.Structure.HistorySize();
  const bool builderMode = !Before.ShapeMode && !Before.PracticeMode && !Before.OrganicMode;

  if (Command == CM_UNDO && i == 0 && builderMode && b.History > 0) {
    Require(h == b.History - 1, "undo", i, "history ", b.History, " -> ", h);
    // LastStep has a value here because Capture fills it whenever the history is not empty, and
    // b.History is above 0. The step is moved to the present column first, as the window may have
    // been resized since it was recorded.
    const TStructureCopy step = ColumnMovedTo(*b.LastStep, w.ColumnX());
    Require(SameLists(now, step), "undo", i,
            "Undo-Back did not restore the last step: ", ListDifference(now, step));
    Require(w.Structure.Completed() == 0, "undo", i, "Completed set after Undo-Back");
    return;
  }
  // An unchanged history means there was nothing to redo; that case leaves at the
  // ReplacesStructure test below without further checks.
  if (Command == CM_REDO && i == 0 && builderMode && h != b.History) {
    Require(h == b.History + 1, "redo", i, "history ", b.History, " -> ", h);
    Require(SameLists(TStructureCopy(*HistoryOf(w).back()), b.Structure), "redo", i,
            "Redo did not keep the structure it replaced as a step");
    Require(w.Structure.Modified() == 1, "redo", i, "Redo left Modified clear");
    return;
  }
  if (ReplacesStructure(Command)) return;
  if (h > b.History) {
    // One event can record the change itself and then the bracket of a completion, hence two at
    // most.
    Require(h - b.History <= 2, "step", i, "one event recorded ", h - b.History, " steps");
    // The old history size is the index of the first new step: if it grew from 3 to 5, the new
    // steps are 3 and 4, and back() is step 4.
    const TStructureCopy first(*HistoryOf(w)[b.History]);
    const TStructureCopy last(*HistoryOf(w).back());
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
    Require(w.Structure.Modified() == 1, "step", i, "a change recorded without Modified");
  } else if (Event.Kind == TEventKind::Client) {
    // The expected lists are the old ones moved to the new column, so a resize that touches a
    // bonded atom or records a step is caught.
    const TStructureCopy moved = ColumnMovedTo(b.Structure, w.ColumnX());
    Require(h == b.History && SameLists(now, moved), "resize", i,
            "a resize did more than move the column: ", ListDifference(now, moved));
  } else if (h == b.History) {
    std::string why;
    Require(SameButLooseAtoms(b.Structure, now, why), "unrecorded", i,
            "the structure changed without a step: ", why);
  } else {
    Require(false, "step", i, "history shrank from ", b.History, " to ", h);
  }
}

// Ties the Completed flag to the message the user saw: a message needs the flag, and the flag may
// neither appear nor go without a cause.
void TChecker::Completion(int32_t i) {
  const TBondWindow& w = *P.Window(i);
  const TWindowState& b = Before.Windows[i];
  bool message = false;
  for (const auto& e : Log())
    if (!e.Dialog && e.Owner == &w && e.Caption == "Information" &&
        e.Text.rfind(kCompletedText, 0) == 0)
      message = true;
  // Counts at most one completion for each window and event, even if the message was logged twice.
  Result.Completions += message ? 1 : 0;
  if (message)
    Require(w.Structure.Completed() == 1, "completed", i, "completion shown but Completed clear");
  // An opened file may bring the flag with it and a redo may bring it back, so neither needs a
  // message.
  if (!b.Structure.Completed && w.Structure.Completed())
    Require(message || Command == CM_FILEOPEN || Command == CM_REDO, "completed", i,
            "Completed set without a completion check");
  if (b.Structure.Completed && !w.Structure.Completed())
    // Space on the board is the right button for an armed electron change.
    Require(ReplacesStructure(Command) || Event.Kind == TEventKind::RDown ||
                (Event.Kind == TEventKind::Key && Event.Text == "Space"),
            "completed", i,
            "Completed cleared by an event that neither undoes nor removes an electron");
}

// Work the user changed may go only after the user was asked.
void TChecker::Kept(int32_t i) {
  const TBondWindow& w = *P.Window(i);
  const TWindowState& b = Before.Windows[i];
  const TStructureCopy now(w.Structure);
  const bool closed = P.System->Closed();
  const bool same = SameLists(now, b.Structure);

  // First case: the structure is still there but is no longer marked as changed. That needs a
  // save, or a command that empties the board, sets up a lesson, or leaves for one after the
  // answer No.
  if (b.Modified && !w.Structure.Modified() && same && !closed) {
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
    Require(SavedTo(i, w.Document.FileName) || emptied || (i == 0 && practice && answeredNo) ||
                (i > 0 && lesson),
            "lost", i, "Modified cleared without the structure being saved");
  }

  // An empty board is no work to lose, even with Modified set.
  const bool work = b.Modified && !b.Structure.Atoms.empty();
  // The lessons are set up afresh by their own commands; that is no loss.
  const bool lesson = i > 0 && Command != CM_EXIT;
  // Undo and redo are left out because the structure they replace can be brought back.
  const bool gone =
      closed || (!same && ReplacesStructure(Command) && Command != CM_UNDO && Command != CM_REDO);
  if (!work || !gone || lesson) return;
  const auto& log = Log();
  size_t question = log.size();
  // The loop does not stop at a match, so the window's last question counts; log.size() stands for
  // none found.
  for (size_t k = 0; k < log.size(); ++k)
    if (!log[k].Dialog && log[k].Owner == &w && log[k].Kind == TMessageKind::Question) question = k;
  Require(question < log.size(), "lost", i, "changed work dropped without asking");
  if (question == log.size()) return;
  if (log[question].Answer == TAnswer::Yes) {
    // The save that answered: the next save dialog, or the window's own name.
    size_t dialog = question + 1;
    while (dialog < log.size() && !(log[dialog].Dialog && log[dialog].Save)) ++dialog;
    const bool asked = dialog < log.size() && log[dialog].Owner == &w;
    // The name from before the event is used, since the command that dropped the work may also
    // have given the window another name.
    const std::string path = asked ? log[dialog].Path : b.FileName;
    Require((asked && !log[dialog].Ok) || SavedTo(i, path), "lost", i,
            "Yes to saving, yet no file holds the work");
  }
  // With Yes checked above and Cancel refused here, No is the answer that lets the work go with no
  // save.
  Require(log[question].Answer != TAnswer::Cancel, "lost", i, "Cancel, yet the work is gone");
}

// Checks the folder in three passes: what vanished or was written, what a refused save left
// behind, and what an opened file put on the board. It needs the files of both snapshots and does
// nothing without them.
void TChecker::Files() {
  if (!Before.HaveFiles) return;
  for (const auto& [name, bytes] : Before.Files)
    Require(After.Files.count(name) != 0, "files", -1, name, " vanished");
  for (const auto& [name, bytes] : After.Files) {
    Require(name.rfind(".tarvik", 0) != 0, "files", -1, "a temporary file was left: ", name);
    auto old = Before.Files.find(name);
    // A save that writes the same bytes again cannot be told from no save, so it is neither
    // checked nor counted.
    if (old != Before.Files.end() && old->second == bytes) continue;
    bool matches = false;
    // A save writes the work as it stood before the event, and the name does not tell which window
    // wrote it, so a match with one of the three is enough.
    for (const TWindowState& b : Before.Windows)
      matches = matches || HoldsStructure(bytes, b.Structure);
    Require(matches, "saved", -1, name, " was written but does not read back as a structure");
    ++Result.Saves;
  }
  // A refused save leaves the file as it was and the structure marked changed.
  const TRecordingSystem::TEntry* dialog = nullptr;
  for (const auto& e : Log()) {
    // Remembers the latest dialog, which tells whether a warning further on belongs to a save or
    // to an open.
    if (e.Dialog) dialog = &e;
    if (e.Dialog || e.Caption != "Warning" || (e.Text != kNotFound && e.Text != kNotWritten))
      continue;
    if (dialog && !dialog->Save) continue;  // a file that could not be read
    ++Result.FailedSaves;
    for (int32_t i = 0; i < 3; ++i) {
      const TBondWindow& w = *P.Window(i);
      if (e.Owner != &w) continue;
      const std::string name = fs::path(w.Document.FileName).filename().string();
      // The snapshots list only files directly in the program's folder; a name such as
      // missing/x.bnd cannot be looked up in them.
      const bool inFolder = fs::path(w.Document.FileName).parent_path() == fs::path(P.Folder);
      if (inFolder) {
        const auto o = Before.Files.find(name);
        const auto n = After.Files.find(name);
        // Unchanged means absent both times, or present both times with equal bytes. The first
        // test also guards the second: when o is found, n is found too and may be read.
        const bool unchanged = (o == Before.Files.end()) == (n == After.Files.end()) &&
                               (o == Before.Files.end() || o->second == n->second);
        Require(unchanged, "save-failed", i, "the file changed although the save was refused");
      }
      // If the event went on to replace the structure, its flag says nothing about the refused
      // save.
      if (SameLists(TStructureCopy(w.Structure), Before.Windows[i].Structure))
        Require(w.Structure.Modified() == Before.Windows[i].Modified, "save-failed", i,
                "Modified changed although the save was refused");
    }
  }
  // A file opened is on the board as it was stored, its column moved to
  // this window's.
  for (const auto& e : Log()) {
    if (!e.Dialog || e.Save || !e.Ok) continue;
    const TBondWindow& b = *P.Window(0);
    // A window that is untitled or has another name did not take this file, for instance because
    // it could not be read.
    if (b.Document.Untitled || b.Document.FileName != e.Path) continue;
    auto f = After.Files.find(fs::path(e.Path).filename().string());
    if (f == After.Files.end()) continue;
    TMolecule m;
    Require(DecodeMolecule(f->second.data(), f->second.size(), m), "opened", 0,
            "the builder took a file the reader refuses");
    TStructureCopy held(b.Structure);
    TStructureCopy read;
    read.Atoms = std::move(m.Atoms);
    read.Bonds = std::move(m.Bonds);
    read.Brackets = std::move(m.Brackets);
    read = ColumnMovedTo(read, b.ColumnX());
    // The flags are compared with m.Flags because only the lists were moved into read. RingLock
    // must be 0 whatever the file stored, and an opened board starts without history or changes.
    Require(SameLists(held, read) && b.Structure.LastBonded() == m.Flags.LastBonded &&
                b.Structure.Completed() == m.Flags.Completed && b.Structure.RingLock() == 0 &&
                b.Structure.HistorySize() == 0 && b.Structure.Modified() == 0,
            "opened", 0, "the board is not the file: ", ListDifference(held, read));
  }
}

void TChecker::Model() {
  const TFrame& f = P.Frame();
  // A model is built on entering the 3-D view and again by the size commands inside it; turning or
  // moving it does not count.
  const bool built = (!Before.ShapeMode && f.ShapeMode()) ||
                     (f.ShapeMode() && (Command == CM_SIZEUP || Command == CM_SIZEDOWN));
  if (!built) return;
  ++Result.Models;
  // A resize since the model was built may have moved the window's column.
  TStructureCopy copies;
  copies.Atoms = CopyList(f.ShapeWin()->Shape.AtomCopies);
  copies = ColumnMovedTo(copies, f.ModeWindow()->ColumnX());
  Require(SameList(copies.Atoms, f.ModeWindow()->Structure.Atoms().Owned()), "model", -1,
          "the 3-D model was not built from the mode window's atoms");
}

std::vector<std::string> TChecker::Run() {
  // Must come first, as the file rules and SavedTo read After. It captures files only if the
  // earlier snapshot did, so the two can be compared.
  After = Capture(P, Before.HaveFiles);
  for (int32_t i = 0; i < 3; ++i) {
    if (!P.System->Closed()) {
      Steps(i);
      Completion(i);
    }
    // Runs even when the program has closed, since leaving is one of the ways to lose work; the
    // step and completion rules have no board to judge then.
    Kept(i);
  }
  Files();
  if (!P.System->Closed()) Model();
  for (const std::string& line : ProgramFaults(P.Frame(), *P.System)) Faults.push_back(line);
  return Faults;
}

}  // namespace

TState Capture(const TProgram& p, bool files) {
  TState s;
  const TFrame& f = p.Frame();
  for (int32_t i = 0; i < 3; ++i) {
    const TBondWindow& w = *p.Window(i);
    TWindowState& ws = s.Windows[i];
    ws.Structure = TStructureCopy(w.Structure);
    ws.Modified = w.Structure.Modified();
    ws.History = w.Structure.HistorySize();
    // A copy is kept because an undo takes this step off the history, and Steps still has to
    // compare the board with it.
    if (!HistoryOf(w).empty()) ws.LastStep.emplace(*HistoryOf(w).back());
    ws.FileName = w.Document.FileName;
  }
  s.ShapeMode = f.ShapeMode();
  // Only the pointer is kept, so the menu resource must live as long as the snapshot.
  s.Menu = p.System->Menu();
  s.PracticeMode = f.PracticeMode();
  s.OrganicMode = f.OrganicMode();
  s.HaveFiles = files;
  if (files) s.Files = ReadFolder(p.Folder);
  return s;
}

int32_t CommandOf(const TState& before, const TEvent& e) {
  if (e.Kind == TEventKind::Command) return e.A;
  if (e.Kind == TEventKind::Key) return AcceleratorCommand(before.Menu, e.Text);
  if (e.Kind == TEventKind::Close) return CM_EXIT;
  return 0;
}

int32_t CommandOf(const TProgram& p, const TEvent& e) {
  TState now;
  // Only Menu is filled in, as it is the one field the other overload reads.
  now.Menu = p.System->Menu();
  return CommandOf(now, e);
}

bool TouchesFiles(int32_t c) {
  return c == CM_FILENEW || c == CM_FILEOPEN || c == CM_FILESAVE || c == CM_FILESAVEAS ||
         c == CM_EXIT || c == CM_STARTLAB || c == CM_ORGANIC || c == CM_QUITPRACTICE;
}

std::vector<std::string> CheckEvent(const TProgram& p, const TState& before, const TEvent& e,
                                    TRunResult& result) {
  return TChecker(p, before, e, result).Run();
}
