// What the program asks of the window system's modal boxes and dialogs.
#pragma once

#include <cstddef>
#include <string>

enum class TMessageKind { Exclamation, Information, Question };  // Question = Yes/No/Cancel
enum class TAnswer { Ok, Yes, No, Cancel };

struct TFileDialogData {
  std::string Filter;             // "Molecule Files (*.bnd)|*.bnd|"
  std::string DefaultExt;         // "bnd"
  std::string FileName;           // in: pre-filled name; out: the chosen path
  bool FileMustExist = false;     // open dialog
  bool ConfirmOverwrite = false;  // save dialog
  // Open dialog: the most of the file the program reads; a backend that
  // copies the chosen file in (the page) copies no more. 0 for all of it.
  size_t ReadLimit = 0;
  // Out: the chosen file could not be copied in; the dialog answered as
  // cancelled.
  bool Unreadable = false;
};

enum class THelpRequest { Index, Quit };
