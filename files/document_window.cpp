#include "files/document_window.h"

#include <cstdint>
#include <vector>

#include "files/file_access.h"
#include "files/molecule_format.h"

namespace {
const char kNotFound[] = "File cannot be found!";
const char kBadFormat[] = "Incorrect File Format!";
const char kNotWritten[] = "File cannot be written!";
}  // namespace

TDocumentWindow::TDocumentWindow(TWindow* parent) : TBondStructure(parent) {
  FileData.Filter = "Molecule Files (*.bnd)|*.bnd|";
  FileData.DefaultExt = "bnd";
}

void TDocumentWindow::SetupWindow() {
  TBondStructure::SetupWindow();
  ShowFileName();
}

void TDocumentWindow::ShowFileName() {
  if (auto* f = Frame()) f->SetCaption(FileName);
}

bool TDocumentWindow::CanClose() { return AskToSave(); }

bool TDocumentWindow::AskToSave() {
  if (!Modified || Atoms.empty()) return true;
  switch (Message("Do you want to save?", "Molecule has changed", TMessageKind::Question)) {
    case TAnswer::Yes:
      // A cancelled dialog drops the molecule as the user chose; a write
      // that failed keeps it, since the user wanted it kept.
      return Save() != TSaveOutcome::Failed;
    case TAnswer::No:
      return true;
    default:
      return false;
  }
}

void TDocumentWindow::ClearStructure() {
  CancelDrag();
  ClearLists();
  History.clear();
  LastBonded = 0;
  Completed = 0;
  RingLock = 0;
}

bool TDocumentWindow::NewMolecule() {
  if (!AskToSave()) return false;
  ClearStructure();
  Modified = 0;
  Untitled = 1;
  FileName = "Untitled";
  ShowFileName();
  Invalidate(true);
  return true;
}

bool TDocumentWindow::OpenMolecule() {
  if (!AskToSave()) return false;
  FileData.FileMustExist = true;
  FileData.ConfirmOverwrite = false;
  if (!WS().FileDialog(*this, false, FileData) || FileData.FileName.empty()) return false;
  FileName = FileData.FileName;
  ClearStructure();
  if (!ReadMoleculeFile()) {
    // FileName names the file that failed to load: Save must ask rather
    // than write over it.
    Untitled = 1;
    return false;
  }
  ShowFileName();
  return true;
}

void TDocumentWindow::SaveMolecule() { Save(); }

void TDocumentWindow::SaveMoleculeAs() { SaveAs(); }

TDocumentWindow::TSaveOutcome TDocumentWindow::Save() {
  if (Untitled) return SaveAs();
  return WriteMoleculeFile() ? TSaveOutcome::Saved : TSaveOutcome::Failed;
}

TDocumentWindow::TSaveOutcome TDocumentWindow::SaveAs() {
  // The shared data came from the open dialog too: saving names a new file.
  FileData.FileMustExist = false;
  FileData.ConfirmOverwrite = true;
  if (!WS().FileDialog(*this, true, FileData) || FileData.FileName.empty())
    return TSaveOutcome::Cancelled;
  FileName = FileData.FileName;
  return WriteMoleculeFile() ? TSaveOutcome::Saved : TSaveOutcome::Failed;
}

bool TDocumentWindow::WriteMoleculeFile() {
  std::vector<uint8_t> bytes;
  if (!EncodeMolecule({LastBonded, RingLock, Completed}, Atoms, Bonds, Brackets, bytes)) {
    Warn(kNotWritten);
    return false;
  }
  switch (ReplaceFile(FileName, bytes)) {
    case TWriteResult::Written:
      break;
    case TWriteResult::CannotCreate:
      Warn(kNotFound);
      return false;
    case TWriteResult::CannotWrite:
      Warn(kNotWritten);
      return false;
  }
  Modified = 0;
  ShowFileName();
  return true;
}

bool TDocumentWindow::ReadMoleculeFile() {
  std::vector<uint8_t> bytes;
  if (!ReadFilePrefix(FileName, kMaxMoleculeFileSize, bytes)) {
    Warn(kNotFound);
    return false;
  }
  TMolecule m;
  if (!DecodeMolecule(bytes.data(), bytes.size(), m)) {
    Warn(kBadFormat);
    return false;
  }
  TakeMolecule(m);
  return true;
}

void TDocumentWindow::TakeMolecule(TMolecule& m) {
  Atoms = std::move(m.Atoms);
  Bonds = std::move(m.Bonds);
  Brackets = std::move(m.Brackets);
  History.clear();
  LastBonded = m.Flags.LastBonded;
  Completed = m.Flags.Completed;
  RingLock = 0;  // a ring read back is no longer protected
  Modified = 0;
  Untitled = 0;
  Invalidate(true);
}
