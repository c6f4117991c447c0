// InChI and InChIKey from the IUPAC library, fed the molecule's atoms and
// bonds directly: every hydrogen is an atom of its own, so the library is
// told to add none. It gets no coordinates, so it reads no stereochemistry
// into the square grid of the drawing; the configuration of each double
// bond the molecule has one for goes in as a 0D stereo element.
#include <inchi_api.h>

#include <cstring>
#include <vector>

#include "chem/chem_impl.h"

bool TChemMolecule::InChI(std::string& inchi, std::string& key, std::string& error) const {
  inchi.clear();
  key.clear();
  const auto& atoms = Impl->Atoms;
  if (atoms.empty()) {
    error = "no atoms";
    return false;
  }
  if (atoms.size() >= 1024) {
    error = "too many atoms for InChI";
    return false;
  }
  std::vector<inchi_Atom> in(atoms.size());
  for (size_t i = 0; i < atoms.size(); ++i) {
    inchi_Atom& a = in[i];
    std::memset(&a, 0, sizeof a);
    std::strncpy(a.elname, atoms[i].Symbol.c_str(), ATOM_EL_LEN - 1);
    a.num_iso_H[0] = 0;
    a.charge = static_cast<S_CHAR>(atoms[i].FormalCharge);
    a.radical = atoms[i].Unpaired == 1   ? INCHI_RADICAL_DOUBLET
                : atoms[i].Unpaired == 2 ? INCHI_RADICAL_TRIPLET
                                         : INCHI_RADICAL_NONE;
  }
  // Each bond once, in the list of its first atom.
  for (const auto& b : Impl->Bonds) {
    inchi_Atom& a = in[b.A];
    if (a.num_bonds >= MAXVAL) {
      error = "an atom with too many bonds for InChI";
      return false;
    }
    a.neighbor[a.num_bonds] = static_cast<AT_NUM>(b.B);
    a.bond_type[a.num_bonds] = static_cast<S_CHAR>(b.Order);
    a.bond_stereo[a.num_bonds] = INCHI_BOND_STEREO_NONE;
    ++a.num_bonds;
  }
  // X, A, B, Y of every stereogenic double bond A=B: 'o' when X and Y are
  // cis, 'e' when trans.
  std::vector<inchi_Stereo0D> stereo;
  if (Impl->Mol)
    for (const RDKit::Bond* b : Impl->Mol->bonds()) {
      const RDKit::Bond::BondStereo s = b->getStereo();
      if (s <= RDKit::Bond::STEREOANY || b->getStereoAtoms().size() != 2) continue;
      inchi_Stereo0D e{};
      e.neighbor[0] = static_cast<AT_NUM>(b->getStereoAtoms()[0]);
      e.neighbor[1] = static_cast<AT_NUM>(b->getBeginAtomIdx());
      e.neighbor[2] = static_cast<AT_NUM>(b->getEndAtomIdx());
      e.neighbor[3] = static_cast<AT_NUM>(b->getStereoAtoms()[1]);
      e.central_atom = NO_ATOM;
      e.type = INCHI_StereoType_DoubleBond;
      const bool cis = s == RDKit::Bond::STEREOZ || s == RDKit::Bond::STEREOCIS;
      e.parity = cis ? INCHI_PARITY_ODD : INCHI_PARITY_EVEN;
      stereo.push_back(e);
    }
  inchi_Input input{};
  input.atom = in.data();
  input.num_atoms = static_cast<AT_NUM>(in.size());
  input.stereo0D = stereo.empty() ? nullptr : stereo.data();
  input.num_stereo0D = static_cast<AT_NUM>(stereo.size());
  char options[] = "";
  input.szOptions = options;
  inchi_Output output{};
  const int result = GetStdINCHI(&input, &output);
  const bool ok = (result == inchi_Ret_OKAY || result == inchi_Ret_WARNING) && output.szInChI;
  if (ok) inchi = output.szInChI;
  if (!ok) error = output.szMessage && *output.szMessage ? output.szMessage : "InChI refused";
  FreeStdINCHI(&output);
  if (!ok) return false;
  char buffer[32] = {};
  if (GetStdINCHIKeyFromStdINCHI(inchi.c_str(), buffer) != INCHIKEY_OK) {
    error = "no InChIKey for " + inchi;
    inchi.clear();
    return false;
  }
  key = buffer;
  return true;
}
