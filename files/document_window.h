// The builder as a document: one structure and the file it came from.
#pragma once

#include <string>

#include "model/structure.h"
#include "platform/window_system.h"

struct TMolecule;

class TDocumentWindow : public TBondStructure {
 public:
  explicit TDocumentWindow(TWindow* parent);

  // Any length: the path as the dialog returned it.
  std::string FileName = "Untitled";
  // While set, Save asks for a name. Set at construction, by New and by an
  // Open whose read failed; cleared when a file has been read.
  int32_t Untitled = 1;
  // Shared by the open and the save dialog, so a name picked in one is
  // offered by the next.
  TFileDialogData FileData;

  bool NewMolecule();   // false when the user chose Cancel
  bool OpenMolecule();  // true when a file was read
  void SaveMolecule();
  void SaveMoleculeAs();
  bool AskToSave();  // true: go on; false: the user chose Cancel, or the save failed

  bool ReadMoleculeFile();   // reads FileName into the structure
  bool WriteMoleculeFile();  // writes the structure to FileName; true when all of it was

  bool CanClose() override;
  void SetupWindow() override;

 private:
  enum class TSaveOutcome { Saved, Cancelled, Failed };
  TSaveOutcome Save();
  TSaveOutcome SaveAs();
  void ShowFileName();
  // Empties the board for New and Open: lists, history and the flags that
  // belong to a structure, and ends a drag that points into the lists.
  void ClearStructure();
  void TakeMolecule(TMolecule& m);
};
