// Whether MMFF94 can take a molecule at all. RDKit's own check (its
// parameters found for every atom) passes molecules its set-up then
// crashes on: a hydrogen between two atoms, which a damaged file can make.
// Every atom type of MMFF94 has a coordination number, the most neighbours
// an atom of that type has (MMFFPROP.PAR, column "crd"; T. A. Halgren,
// J. Comput. Chem. 17 (1996) 490); an atom beyond it is refused here, before
// the force field is set up.
// clang-format off
#include "chem/chem_impl.h"
#include <ForceField/MMFF/Params.h>
#include <GraphMol/ForceFieldHelpers/MMFF/AtomTyper.h>
// clang-format on

// Marks the reasons for the catalogue; the window translates them.
#define N_(text) text

bool ForceFieldTakes(RDKit::ROMol& mol, std::string& why) {
  for (const RDKit::Atom* a : mol.atoms()) {
    if (a->getAtomicNum() == 1 && a->getDegree() > 1) {
      why = N_("the force field cannot take a hydrogen bonded to more than one atom");
      return false;
    }
  }
  RDKit::MMFF::MMFFMolProperties props(mol);
  if (!props.isValid()) {
    why = "MMFF94 has no parameters for this molecule";
    return false;
  }
  const ForceFields::MMFF::MMFFPropCollection* table =
      RDKit::MMFF::DefaultParameters::getMMFFProp();
  for (const RDKit::Atom* a : mol.atoms()) {
    const ForceFields::MMFF::MMFFProp* type = (*table)(props.getMMFFAtomType(a->getIdx()));
    if (!type || a->getDegree() > type->crd) {
      why = N_("the force field cannot take an atom with this many neighbours");
      return false;
    }
  }
  return true;
}
