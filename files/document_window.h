// The builder as a document: one structure and the file it came from.
#pragma once

#include <string>

#include "model/structure.h"
#include "platform/window_system.h"

class TDocumentWindow : public TBondStructure {
 public:
  explicit TDocumentWindow(TWindow* parent);

  std::string FileName = "Untitled";
  int32_t Untitled = 1;
  TFileDialogData FileData;

  bool NewMolecule();
  bool OpenMolecule();
  void SaveMolecule();
  void SaveMoleculeAs();
  bool AskToSave();  // true: go on; false: the user chose Cancel

  bool ReadMoleculeFile();   // reads FileName into the structure
  bool WriteMoleculeFile();  // writes the structure to FileName

  bool CanClose() override;
  void SetupWindow() override;
};
