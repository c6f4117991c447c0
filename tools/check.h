// tarvik-check, the teachers' checker: the molecule of every .bnd file as
// one JSON object per line or as a table, and with --expect whether it is
// the expected molecule. The program's main only passes its arguments and
// streams here, so tests run the same code without a process.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "chem/chem_molecule.h"
#include "files/molecule_format.h"

// Exit status: every file was read and converted (and, with --expect,
// is the expected molecule); some file was not or is not; the command line
// was wrong (nothing was checked).
constexpr int kCheckAllPassed = 0;
constexpr int kCheckSomeFailed = 1;
constexpr int kCheckUsage = 2;

// The longest SMILES --expect reads: sixteen characters for each atom a
// molecule file can hold is room for any way of writing one (a bracket
// atom with isotope, stereo, hydrogens and charge, its bond, a branch and
// a ring closure).
constexpr size_t kMaxExpectLength = 16 * kMaxFileAtoms;

enum class TCheckFormat { Json, Table };

struct TCheckArgs {
  enum class TAction { Check, Help, Version, Usage } Action = TAction::Check;
  TCheckFormat Format = TCheckFormat::Json;
  bool HasExpect = false;
  std::string Expect;  // SMILES
  std::vector<std::string> Files;
  std::string Error;  // for Usage
};

TCheckArgs ParseCheckArgs(const std::vector<std::string>& args);

// What the checker found in one file.
struct TFileReport {
  std::string File;
  std::string Error;  // "" when the file was read and converted
  TChemMolecule Molecule;
  std::string InChI, InChIKey;  // "" when the InChI library refused
  bool Checked = false;         // compared with an expected molecule
  bool Passed = false;          // read, converted and, when checked, the expected molecule
  std::string Verdict;          // why a comparison failed
};

// The checker's core, on the bytes of a file; expected may be null.
TFileReport CheckBytes(const std::string& file, const std::vector<uint8_t>& bytes,
                       const TChemMolecule* expected);
TFileReport CheckFile(const std::string& path, const TChemMolecule* expected);

std::string JsonLine(const TFileReport& report);
std::string TableText(const TFileReport& report);

// The whole program: help, version, or every file in turn. Returns the
// exit status.
int RunCheck(const TCheckArgs& args, std::ostream& out, std::ostream& err);

extern const char kCheckUsageText[];
