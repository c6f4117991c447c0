// The bridge from a Lewis structure of the builder to the chemistry
// formats: an RDKit molecule made from the records, and from it the
// formula, canonical SMILES, InChI and InChIKey, the Molfile, the shape of
// every centre and force-field geometry. RDKit and the InChI library stay
// behind this header: nothing that includes it sees their types, so the
// rest of the program can use the engine on demand without their headers.
#pragma once

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/structure.h"

// The supply column's x is not stored in a file; with this value the
// column is recognised from the atoms themselves.
constexpr int32_t kColumnUnknown = INT32_MIN;

// What the engine reads: a builder's structure, or a decoded file loaded
// into one.
struct TChemSource {
  const TBondStructure& Structure;
  int32_t ColumnX = kColumnUnknown;  // x of the supply column, when known
};

// One atom of the exported molecule.
struct TChemAtom {
  int32_t Source = -1;  // index in the structure's Atoms, -1 for a molecule read from SMILES
  std::string Symbol;
  int32_t LonePairs = 0;
  int32_t Unpaired = 0;  // electrons not yet paired or bonded (a half-built atom)
  int32_t FormalCharge = 0;
  int32_t Neighbours = 0;
  // "tetrahedral", ... ; "" for an atom with fewer than two neighbours or
  // with an unpaired electron.
  std::string Shape;
};

struct TVec3 {
  double X = 0, Y = 0, Z = 0;
  bool operator==(const TVec3&) const = default;
};

class TChemMolecule {
 public:
  TChemMolecule();
  ~TChemMolecule();
  TChemMolecule(TChemMolecule&&) noexcept;
  TChemMolecule& operator=(TChemMolecule&&) noexcept;

  // The atoms in molecule order, which follows the structure's list order
  // with the supply column's atoms left out.
  const std::vector<TChemAtom>& Atoms() const;
  // The bonds as pairs of molecule-order atom indices with their order.
  struct TBond {
    int32_t A, B, Order;
  };
  const std::vector<TBond>& Bonds() const;
  int32_t Charge() const;  // sum of the formal charges
  bool Completed() const;

  // Hill order, then the charge as in "O4S 2-" or "H3O +"; "" when empty.
  std::string Formula() const;
  // Canonical, hydrogens implicit, the configuration of each stereogenic
  // double bond written with / and \ (cis-1,2-dibromoethene: Br/C=C\Br).
  std::string Smiles() const;
  // The same without any configuration: both 1,2-dibromoethenes give BrC=CBr.
  std::string SmilesWithoutStereo() const;
  // Whether some double bond has a configuration.
  bool HasStereo() const;
  // Standard InChI and InChIKey; false (with the library's message in
  // error) when the InChI library refuses the molecule.
  bool InChI(std::string& inchi, std::string& key, std::string& error) const;
  // V2000 Molfile with the structure's 2-D coordinates: the cell centres,
  // y upwards, 30 pixels to 1.5 angstrom.
  std::string MolBlock(const std::string& title = "") const;
  // V2000 Molfile with 3-D coordinates in angstrom, one per atom in
  // molecule order, marked 3-D; "" when the count does not match.
  std::string MolBlock(const std::vector<TVec3>& coordinates, const std::string& title = "") const;
  // The 2-D coordinates the Molfile carries, in angstrom, z = 0.
  std::vector<TVec3> GridCoordinates() const;

  // MMFF94 relaxation from the given start (angstrom, molecule order);
  // false when MMFF has no parameters for the molecule or the count is wrong.
  bool RelaxWithMmff(const std::vector<TVec3>& start, std::vector<TVec3>& relaxed,
                     std::string& error) const;
  // Measured geometry, where the table of measured molecules has this one
  // (chem/measured.cpp): the start (angstrom, molecule order) moved until
  // every measured length and angle holds, MMFF94 relaxing the rest where
  // it has parameters. False when the table has no entry.
  bool MeasuredGeometry(const std::vector<TVec3>& start, std::vector<TVec3>& out) const;
  // Whether MMFF94 has parameters for every atom and bond.
  bool HasMmffParameters() const;
  // The same directions as the given model (any unit, molecule order),
  // each bond set to its typical length in angstrom, walking outwards from
  // the first atom of every fragment.
  std::vector<TVec3> AtTypicalBondLengths(const std::vector<TVec3>& model) const;

  struct TImpl;

 private:
  std::string Block(const std::vector<TVec3>& coordinates, const std::string& title,
                    bool threeD) const;
  friend struct TChemAccess;  // the engine's own sources
  std::unique_ptr<TImpl> Impl;
};

// Builds the molecule of a structure. False, with a reason in error and out
// empty, when the records do not describe a molecule RDKit accepts (a file
// may hold anything).
bool BuildChemMolecule(const TChemSource& source, TChemMolecule& out, std::string& error);

// A molecule from SMILES, hydrogens made explicit, for comparing a
// structure with an expected molecule.
bool ParseSmiles(const std::string& smiles, TChemMolecule& out, std::string& error);
// A molecule from a Molfile, as another program would read ours.
bool ParseMolBlock(const std::string& block, TChemMolecule& out, std::string& error);

// The typical length in angstrom of a bond between two elements (symbols)
// of the given order.
double TypicalBondLength(const std::string& a, const std::string& b, int32_t order);

// The VSEPR shape of a centre with this many neighbours and electron
// domains besides them (lone pairs), as model/vsepr.h names it; "" when
// none applies.
std::string ShapeName(int32_t neighbours, int32_t otherDomains);
