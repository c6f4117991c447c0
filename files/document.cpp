#include "files/document.h"

#include <vector>

#include "files/file_access.h"
#include "files/molecule_format.h"

void TMoleculeDocument::Reset() {
  FileName = "Untitled";
  Untitled = 1;
}

TReadOutcome TMoleculeDocument::Open(const std::string& path, TBondStructure& structure) {
  FileName = path;
  std::vector<uint8_t> bytes;
  TReadOutcome result = TReadOutcome::Read;
  TMolecule m;
  if (!ReadFilePrefix(FileName, kMaxMoleculeFileSize, bytes))
    result = TReadOutcome::NotFound;
  else if (!DecodeMolecule(bytes.data(), bytes.size(), m))
    result = TReadOutcome::BadFormat;
  if (result != TReadOutcome::Read) {
    Untitled = 1;
    return result;
  }
  structure.Load(std::move(m.Atoms), std::move(m.Bonds), std::move(m.Brackets), m.Flags.LastBonded,
                 m.Flags.Completed);
  Untitled = 0;
  return result;
}

TSaveOutcome TMoleculeDocument::Save(TBondStructure& s) {
  std::vector<uint8_t> bytes;
  if (!EncodeMolecule({s.LastBonded(), s.RingLock(), s.Completed()}, s.Atoms().Owned(),
                      s.Bonds().Owned(), s.Brackets().Owned(), bytes))
    return TSaveOutcome::NotWritten;
  switch (ReplaceFile(FileName, bytes)) {
    case TWriteResult::Written:
      break;
    case TWriteResult::CannotCreate:
      return TSaveOutcome::NotFound;
    case TWriteResult::CannotWrite:
      return TSaveOutcome::NotWritten;
  }
  s.MarkSaved();
  return TSaveOutcome::Written;
}
