// The structure as a document: the file it came from and the reading and
// writing of that file. The window that owns the document asks the
// questions and shows the messages.
#pragma once

#include <cstdint>
#include <string>

#include "model/structure.h"

enum class TReadOutcome {
  Read,
  NotFound,   // no readable file at the path
  BadFormat,  // the reader refused the contents
};

enum class TSaveOutcome {
  Written,
  NotFound,    // no file can be made at the path
  NotWritten,  // the structure or the file could not be written completely
};

class TMoleculeDocument {
 public:
  // Any length: the path as the dialog returned it.
  std::string FileName = "Untitled";
  // While set, Save asks for a name. Set at first, by New and by an Open
  // whose read failed; cleared when a file has been read.
  int32_t Untitled = 1;

  // A new, unnamed document.
  void Reset();
  // Reads path into the structure, which is replaced only by a file the
  // reader accepts. FileName names the path either way; after a failure
  // the document is untitled, so Save asks rather than writing over it.
  TReadOutcome Open(const std::string& path, TBondStructure& structure);
  // Writes the structure to FileName; when all of it was written, the
  // structure counts as saved.
  TSaveOutcome Save(TBondStructure& structure);
};
