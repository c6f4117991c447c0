#include "builder/bond_window.h"

#include <algorithm>

#include "builder/export_drawing.h"
#include "files/molecule_format.h"
#include "platform/backend.h"
#include "resources/commands.h"
#include "resources/translate.h"

namespace {

const char kDropCompleted[] = N_("This molecule is completed!!!  Go to View for 3-D structure.");
const char kBondCompleted[] = N_("This molecule is completed!!!  Go to View for a 3-D structure.");

}  // namespace

std::string RefusalText(TRefusal refusal) {
  switch (refusal) {
    case TRefusal::None:
    case TRefusal::RingNotFirst:  // each ring has its own wording
      return "";
    case TRefusal::StartNewMolecule:
      return N_("You must start a new molecule before using this command!!!");
    case TRefusal::TooManyAtoms:
      return N_("You can have no more than 26 total atoms!!!");
    case TRefusal::CannotBond:
      return N_("You cannot bond these atoms together!!!");
    case TRefusal::ColumnArea:
      return N_("You cannot bond atoms in this area.  Move them to the center of the screen!!");
    case TRefusal::ReleaseOnAtom:
      return N_("You must release the atom on top of another to bond!!");
    case TRefusal::NoSpace:
      return N_(
          "There is no space for the atom to be bonded.  Use Edit|Abbreviate H's to make "
          "more space available.");
    case TRefusal::NotOnAtom:
      return N_("You need to click on an atom!!");
    case TRefusal::LockedAtom:
      return N_("You cannot change the number of electrons on this atom!!");
    case TRefusal::CannotAddElectron:
      return N_("You cannot add electrons to this atom!!!");
    case TRefusal::CannotTakeElectron:
      return N_("You cannot take electrons away from this atom!!!");
    case TRefusal::LockedBond:
      return N_("You cannot make a multiple bond in this position!!!");
    case TRefusal::NoMultipleBond:
      return N_("You may not form a multiple bond in this position!!!");
    case TRefusal::BondedAtom:
      return N_("You cannot move this bonded atom!!!");
  }
  return "";
}

TBondWindow::TBondWindow(TWindow* parent) : TWindow(parent) {
  // The description is translated where the dialog shows it.
  FileData.Filter = std::string(N_("Molecule Files (*.bnd)")) + "|*.bnd|";
  FileData.DefaultExt = "bnd";
  SetHandler(CM_ADDELECTRON, [this] {
    ArmElectronChange(TElectronChange::Gain);
    Inform("Click the right mouse button on the atom which is to gain the electron.");
  });
  SetHandler(CM_SUBELECTRON, [this] {
    ArmElectronChange(TElectronChange::Lose);
    Inform("Click the right mouse button on the atom which is to lose the electron.");
  });
  SetHandler(CM_FILESAVEAS, [this] { SaveMoleculeAs(); });
  SetHandler(CM_FORMALCHARGES, [this] { ToggleFormalCharges(); });
  SetHandler(CM_ABBREVIATE, [this] { AbbreviateHydrogens(); });
}

TBondWindow::~TBondWindow() {
  if (Drag.DragCursor) WS().DestroyCursor(Drag.DragCursor);
}

TAnswer TBondWindow::Message(const std::string& text, const std::string& caption,
                             TMessageKind kind) {
  return WS().MessageBox(this, Tr(text), Tr(caption), kind);
}

TBox TBondWindow::Board() const {
  const TRect r = GetClientRect();
  return {r.Left, r.Top, r.Right, r.Bottom};
}

void TBondWindow::Report(const TOutcome& outcome, TCompletionText completion) {
  if (outcome.Refused()) Warn(RefusalText(outcome.Refusal));
  if (outcome.Completed) {
    // The dots are paired now: Abbreviate H's has nothing left to free.
    if (TFrameWindow* frame = Frame()) WS().GreyMenuEntry(*frame, CM_ABBREVIATE);
    // Placed clear of the molecule it congratulates.
    WS().MessageBoxClearOf(
        this, Tr(completion == TCompletionText::Drop ? kDropCompleted : kBondCompleted),
        Tr("Information"), TMessageKind::Information, DrawingArea(Structure, ColumnX()));
  }
  Invalidate(true);
}

// ---------------------------------------------------------------- tools

void TBondWindow::AddAtom(int32_t element) {
  const TOutcome outcome = Structure.AddAtom(element, ColumnX());
  if (outcome.Refused())
    Warn(RefusalText(outcome.Refusal));
  else
    Invalidate(false);
}

void TBondWindow::StartAromaticRing() {
  StartRing(kAromaticRing, "You must start with the aromatic ring!!!");
}
void TBondWindow::StartCyclohexane() {
  StartRing(kCyclohexane, "You must start with the cyclohexane!!!");
}
void TBondWindow::StartCyclopentane() {
  StartRing(kCyclopentane, "You must start with the cyclopentane!!!");
}
void TBondWindow::StartCyclobutane() {
  StartRing(kCyclobutane, "You must start with the cyclobutane!!!");
}

void TBondWindow::StartRing(const TRingTemplate& ring, const char* refusal) {
  const TBox board = Board();
  const TOutcome outcome =
      Structure.StartRing(ring, board.Left + kRingAnchorX, board.Top + kRingAnchorY);
  if (outcome.Refusal == TRefusal::RingNotFirst)
    Warn(refusal);
  else if (outcome.Refused())
    Warn(RefusalText(outcome.Refusal));
  else
    Invalidate(false);
}

void TBondWindow::AbbreviateHydrogens() {
  Structure.AbbreviateHydrogens();
  Invalidate(true);
}

void TBondWindow::UndoStep() {
  if (Structure.HistorySize() == 0) return;
  // The dragged atom is about to be deleted with the list: the drag ends
  // here, and the coming button release finds nothing to drop.
  if (Drag.Dragging) FinishDrag();
  Keys.Held = nullptr;
  Structure.UndoStep();
  // A step from before a resize holds the column where it stood then.
  Structure.MoveColumn(ColumnX());
  Invalidate(true);
}

void TBondWindow::RedoStep() {
  if (Structure.RedoSize() == 0) return;
  if (Drag.Dragging) FinishDrag();
  Keys.Held = nullptr;
  Structure.RedoStep();
  Invalidate(true);
}

// ---------------------------------------------------------------- drawing

void TBondWindow::Paint(TDC& dc, bool erase, const TRect& area) {
  (void)erase;
  (void)area;  // the whole structure is drawn whatever needs repainting
  PaintBoard(dc);
}

bool TBondWindow::FormalChargesShown() {
  const TFrameWindow* frame = Frame();
  return frame && frame->IsChecked(CM_FORMALCHARGES);
}

void TBondWindow::ToggleFormalCharges() {
  if (TFrameWindow* frame = Frame()) frame->SetChecked(CM_FORMALCHARGES, !FormalChargesShown());
  Invalidate(true);
}

void TBondWindow::CopyStructure() {
  // Without atoms there is no box to copy.
  if (Structure.Atoms().empty()) return;
  const TRect outer = GetWindowRect();
  std::unique_ptr<TImageDC> work = WS().CreateImage(outer.Width(), outer.Height());
  if (!work) return;
  work->FillWhite({0, 0, outer.Width(), outer.Height()});
  DrawStructure(*work, Structure, FormalChargesShown());

  // A structure the builder made always lies within a few cells of the
  // window; one read from a file may be spread over a million pixels, whose
  // box would ask for a picture of any size. Such a box keeps only what the
  // working picture holds.
  // The molecule without the atoms still waiting in the column.
  TBox box = Structure.MoleculeBounds();
  if (box.Width() > 2 * outer.Width() || box.Height() > 2 * outer.Height()) {
    box.Left = std::max(box.Left, 0);
    box.Top = std::max(box.Top, 0);
    box.Right = std::min(box.Right, outer.Width());
    box.Bottom = std::min(box.Bottom, outer.Height());
  }
  if (box.Width() <= 0 || box.Height() <= 0) return;
  std::unique_ptr<TImageDC> part = WS().CreateImage(box.Width(), box.Height());
  if (!part) return;
  part->BlockCopy(0, 0, box.Width(), box.Height(), *work, box.Left, box.Top);
  WS().SetClipboardBitmap(*this, part->TakeBitmap());
}

// ---------------------------------------------------------------- mouse

void TBondWindow::EvLButtonDown(int32_t x, int32_t y) {
  if (Drag.Dragging || Structure.Atoms().empty()) return;
  const TAtom* hit = Structure.AtomUnder(x, y);
  if (!hit) return;
  if (hit->Bonded) {
    if (ArmedChange)
      BondedPress = true;
    else
      Warn(RefusalText(TRefusal::BondedAtom));
    return;
  }

  Drag.DraggedAtom = hit;
  Drag.DragDC = GetDC();
  // The release must come back here wherever the pointer is by then.
  WS().SetCapture(*this);
  Drag.Dragging = 1;
  Drag.DragCursor = 0;
  Drag.PrevCursor = 0;
  if (const char* cursor = ElementInfo(hit->Element).Cursor) {
    Drag.DragCursor = WS().LoadCursor(cursor);
    if (Drag.DragCursor) Drag.PrevCursor = WS().SetCursor(Drag.DragCursor);
  }
  // The atom stays in its place in the list; only its picture goes.
  if (Drag.DragDC) EraseAtomCell(*Drag.DragDC, *hit);
}

void TBondWindow::EvLButtonUp(int32_t x, int32_t y) {
  if (PressSign) {
    PressSign = false;
    Invalidate(true);
  }
  if (BondedPress) {
    BondedPress = false;
    Warn(RefusalText(TRefusal::BondedAtom));
  }
  if (!Drag.Dragging) return;
  const TOutcome outcome = Structure.DropAtom(Drag.DraggedAtom, x, y, Board());
  Report(outcome, TCompletionText::Drop);
  FinishDrag();
  Invalidate(true);
}

void TBondWindow::EvRButtonDown(int32_t x, int32_t y) {
  const TCompletionText wording = ArmedChange ? TCompletionText::Drop : TCompletionText::Bond;
  const TOutcome outcome = Structure.RightClick(x, y, ArmedChange);
  if (outcome.Action != TAction::Nothing || outcome.Refused() || outcome.Completed)
    Report(outcome, wording);
}

void TBondWindow::EvSize() {
  // A picked-up atom moves too: a release that does nothing returns it to
  // the column it came from, which is now here.
  Structure.MoveColumn(ColumnX());
  Invalidate(true);
}

void TBondWindow::EvLongPress(int32_t x, int32_t y) {
  // Held still, the press was never a drag: the atom goes back untouched.
  BondedPress = false;
  CancelDrag();
  PressSign = true;
  PressAt = {x, y};
  Invalidate(true);
  EvRButtonDown(x, y);
}

void TBondWindow::FinishDrag() {
  WS().ReleaseCapture();
  Drag.Dragging = 0;
  Drag.DragDC.reset();
  WS().SetCursor(Drag.PrevCursor);
  if (Drag.DragCursor) WS().DestroyCursor(Drag.DragCursor);
  Drag.DragCursor = 0;
  Drag.DraggedAtom = nullptr;
}

void TBondWindow::CancelDrag() {
  if (Keys.Held) {
    Keys.Held = nullptr;  // the keyboard's atom goes back too
    Invalidate(true);
  }
  if (!Drag.Dragging) return;
  FinishDrag();
  Invalidate(true);
}

// ---------------------------------------------------------------- document

namespace {
const char kNotFound[] = N_("File cannot be found!");
const char kBadFormat[] = N_("Incorrect File Format!");
const char kNotWritten[] = N_("File cannot be written!");
}  // namespace

void TBondWindow::SetupWindow() { ShowFileName(); }

void TBondWindow::ShowFileName() {
  // A file's name is shown as it is; only "no file yet" is a text of ours.
  const bool unnamed = Document.Untitled && Document.FileName == "Untitled";
  if (auto* f = Frame()) f->SetCaption(unnamed ? Tr(Document.FileName) : Document.FileName);
}

bool TBondWindow::CanClose() { return AskToSave(); }

bool TBondWindow::AskToSave() {
  if (!Structure.Modified() || Structure.Atoms().empty()) return true;
  switch (Message("Do you want to save?", N_("Molecule has changed"), TMessageKind::Question)) {
    case TAnswer::Yes:
      // A cancelled dialog drops the molecule as the user chose; a write
      // that failed keeps it, since the user wanted it kept.
      return Save() != TSaveStep::Failed;
    case TAnswer::No:
      return true;
    default:
      return false;
  }
}

void TBondWindow::ClearStructure() {
  CancelDrag();
  Keys.Shown = false;
  Structure.Clear();
}

bool TBondWindow::NewMolecule() {
  if (!AskToSave()) return false;
  ClearStructure();
  Structure.MarkSaved();
  Document.Reset();
  ShowFileName();
  Invalidate(true);
  return true;
}

bool TBondWindow::OpenMolecule() {
  if (!AskToSave()) return false;
  FileData.FileMustExist = true;
  FileData.ConfirmOverwrite = false;
  FileData.ReadLimit = kMaxMoleculeFileSize;
  FileData.Unreadable = false;
  if (!WS().FileDialog(*this, false, FileData) || FileData.FileName.empty()) {
    // A file chosen that could not be read leaves the board as a cancel
    // does, and says so as Open says it of any file it cannot read.
    if (FileData.Unreadable) Warn(kNotFound);
    return false;
  }
  return ReadFile();
}

bool TBondWindow::OpenMoleculeFile(const std::string& path) {
  if (!AskToSave()) return false;
  FileData.FileName = path;  // the next dialog starts from it, as after Open
  return ReadFile();
}

bool TBondWindow::ReadFile() {
  ClearStructure();
  switch (Document.Open(FileData.FileName, Structure)) {
    case TReadOutcome::Read:
      // The file's column stood where the window that saved it put it.
      Structure.MoveColumn(ColumnX());
      break;
    case TReadOutcome::NotFound:
      Warn(kNotFound);
      return false;
    case TReadOutcome::BadFormat:
      Warn(kBadFormat);
      return false;
  }
  Invalidate(true);
  ShowFileName();
  return true;
}

void TBondWindow::SaveMolecule() { Save(); }

void TBondWindow::SaveMoleculeAs() { SaveAs(); }

TBondWindow::TSaveStep TBondWindow::Save() {
  if (Document.Untitled) return SaveAs();
  return Write() ? TSaveStep::Saved : TSaveStep::Failed;
}

TBondWindow::TSaveStep TBondWindow::SaveAs() {
  // The shared data came from the open dialog too: saving names a new file.
  FileData.FileMustExist = false;
  FileData.ConfirmOverwrite = true;
  if (!WS().FileDialog(*this, true, FileData) || FileData.FileName.empty())
    return TSaveStep::Cancelled;
  Document.FileName = FileData.FileName;
  return Write() ? TSaveStep::Saved : TSaveStep::Failed;
}

bool TBondWindow::Write() {
  switch (Document.Save(Structure)) {
    case TSaveOutcome::Written:
      ShowFileName();
      return true;
    case TSaveOutcome::NotFound:
      Warn(kNotFound);
      return false;
    case TSaveOutcome::NotWritten:
      Warn(kNotWritten);
      return false;
  }
  return false;
}
