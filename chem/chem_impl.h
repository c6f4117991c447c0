// What a TChemMolecule holds; included by the engine's own sources only.
#pragma once

// RDKit's headers lean on their include order (and on <sstream>), so
// the engine's sources take them all from here, in this order.
// clang-format off
#include <sstream>
#include <GraphMol/RWMol.h>
#include <GraphMol/MolOps.h>
#include <GraphMol/PeriodicTable.h>
#include <GraphMol/FileParsers/FileParsers.h>
#include <GraphMol/SmilesParse/SmilesParse.h>
#include <GraphMol/SmilesParse/SmilesWrite.h>
#include <RDGeneral/RDLog.h>
// clang-format on

#include <memory>
#include <string>
#include <vector>

#include "chem/chem_molecule.h"

struct TChemMolecule::TImpl {
  std::unique_ptr<RDKit::RWMol> Mol;  // sanitized, every hydrogen an atom
  std::vector<TChemAtom> Atoms;
  std::vector<TChemMolecule::TBond> Bonds;  // orders 1 to 3, kekulé
  std::vector<TVec3> Grid;                  // angstrom, z = 0
  bool Completed = false;
};

struct TChemAccess {
  static TChemMolecule::TImpl& Of(TChemMolecule& m) { return *m.Impl; }
};

// Gives mol these coordinates (angstrom, one per atom) as its one conformer.
void SetConformer(RDKit::ROMol& mol, const std::vector<TVec3>& at, bool threeD);

// Whether MMFF94 can be set up for mol; false with the reason when an atom
// has a shape none of its types has (a hydrogen between two atoms).
bool ForceFieldTakes(RDKit::ROMol& mol, std::string& why);

// Makes Mol from Atoms, Bonds and Grid; false with RDKit's reason.
bool MakeRdkitMolecule(TChemMolecule::TImpl& m, std::string& error);
