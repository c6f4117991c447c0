// What the program asks of the chemistry engine. The engine links RDKit,
// which costs a process more at start than the program may spend, so the
// program loads it on first use (LoadChemEngine) as a module that hands out
// one TChemEngine through a C entry point. Only plain types cross here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chem/chem_molecule.h"

enum class TChemFormat { Molfile, Sdf, Smiles, InChI, Xyz };

// One position per atom of the structure, in its list order.
using TPositions = std::vector<TVec3>;

// Where the positions of a real geometry come from.
enum class TGeometrySource { Ideal, Measured, Computed };
// Why there are none, as a code the program words in the user's language.
enum class TGeometryFailure { None, NoParameters, Other };
struct TGeometryNote {
  TGeometrySource Source = TGeometrySource::Ideal;
  TGeometryFailure Failure = TGeometryFailure::None;
};

class TChemEngine {
 public:
  virtual ~TChemEngine() = default;

  // The drawn molecule in a format, from the structure's 2-D grid; false,
  // with the reason, when there is no molecule or the format refuses it.
  // Xyz needs 3-D positions and is refused here.
  virtual bool Write(const TChemSource& source, TChemFormat format, const std::string& title,
                     std::string& text, std::string& error) = 0;
  // "CH4O", "O4S 2-"; "" for an empty board.
  virtual bool Formula(const TChemSource& source, std::string& formula, std::string& error) = 0;
  // 3-D positions in angstrom from the model's (any unit, y up): the same
  // directions with every bond at its typical length. When real is set,
  // the measured geometry where the table of measured molecules has one,
  // else relaxed with MMFF94; note says which, and on a failure why (error
  // holds the library's own words). Atoms the molecule leaves out keep
  // (0, 0, 0).
  virtual bool Geometry(const TChemSource& source, const TPositions& model, bool real,
                        TPositions& angstrom, TGeometryNote& note, std::string& error) = 0;
  // The molecule at 3-D positions (angstrom, one per structure atom) as a
  // Molfile, SDF or XYZ file.
  virtual bool Write3D(const TChemSource& source, const TPositions& angstrom, TChemFormat format,
                       const std::string& title, std::string& text, std::string& error) = 0;
};

// The module's one entry point, by this name.
#define TARVIK_CHEM_ENTRY "TarvikChemEngine"
extern "C" {
using TChemEntry = TChemEngine* (*)();
}

// The engine, loaded on the first call; nullptr, with the reason, when the
// module cannot be found or loaded. The engine lives until the process ends.
TChemEngine* LoadChemEngine(std::string& error);
// Whether the module has been loaded in this process.
bool ChemEngineLoaded();
// Where a program in programFolder looks for the module, in this order. A
// program in the build tree (a folder below buildTree): fromEnvironment,
// when not "", then builtModule. Any other program is installed and looks
// only in programFolder/../lib/tarvik.
std::vector<std::string> ChemModuleCandidates(const std::string& programFolder,
                                              const std::string& buildTree,
                                              const std::string& builtModule,
                                              const std::string& fromEnvironment);
// Whether this build has the engine at all; the page's has not, and writes
// only what needs none.
bool ChemEngineBuilt();
