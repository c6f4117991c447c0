// Measured geometry: bond lengths and angles of free molecules and ions as
// experiments found them, for Show|Real Geometry before any force field.
// A molecule is matched by its standard InChIKey, so every Lewis structure
// of it (O=S=O or [O-][S+]=O) finds the same entry. Each value names its
// atoms by a SMARTS pattern (two atoms: a length, three: an angle, four: a
// dihedral), which every match in the molecule must take. MMFF94 relaxes
// the start first where it has parameters (for what the table does not
// give); then the start is moved until every value holds.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>

#include "chem/chem_impl.h"
#include "model/vsepr.h"

// clang-format off
#include <ForceField/ForceField.h>
#include <ForceField/MMFF/AngleConstraint.h>
#include <ForceField/MMFF/DistanceConstraint.h>
#include <ForceField/MMFF/TorsionConstraint.h>
#include <GraphMol/ForceFieldHelpers/MMFF/AtomTyper.h>
#include <GraphMol/ForceFieldHelpers/MMFF/Builder.h>
#include <GraphMol/Substruct/SubstructMatch.h>
#include <Geometry/point.h>
// clang-format on

namespace {

struct TMeasure {
  const char* Pattern;  // SMARTS of the atoms, in order
  double Value;         // angstrom, or degrees
};

struct TMeasuredMolecule {
  const char* Smiles;
  std::vector<TMeasure> Values;
};

// Tetrahedral by symmetry: the VSEPR table's arccos(-1/3).
constexpr double kTetrahedral = kTetrahedralAngle;

// Gas-phase values unless said otherwise. A linear molecule gives its
// lengths only: the start is straight already, and stays so.
//   CCCBDB: NIST Computational Chemistry Comparison and Benchmark Database,
//     Release 22, experimental geometries (taken there from G. Herzberg,
//     Electronic Spectra of Polyatomic Molecules, 1966, and K. Kuchitsu
//     (ed.), Structure of Free Polyatomic Molecules - Basic Data, 1998).
//   CRC: CRC Handbook of Chemistry and Physics, "Structures of Free
//     Molecules in the Gas Phase", and "Bond Lengths" of diatomics.
const std::vector<TMeasuredMolecule>& Table() {
  static const std::vector<TMeasuredMolecule> kTable = {
      // CCCBDB
      {"C", {{"[#6]~[#1]", 1.087}, {"[#1]~[#6]~[#1]", kTetrahedral}}},
      // CRC
      {"ClCCl",
       {{"[#6]~[#1]", 1.087},
        {"[#6]~[#17]", 1.765},
        {"[#1]~[#6]~[#1]", 111.5},
        {"[#17]~[#6]~[#17]", 112.0}}},
      // CCCBDB
      {"CO",
       {{"[#6]~[#8]", 1.427},
        {"[#8]~[#1]", 0.956},
        {"[#6]~[#1]", 1.096},
        {"[#6]~[#8]~[#1]", 108.9}}},
      // CCCBDB (A. R. Hoy, P. R. Bunker, J. Mol. Spectrosc. 74, 1, 1979)
      {"O", {{"[#8]~[#1]", 0.958}, {"[#1]~[#8]~[#1]", 104.5}}},
      // CRC
      {"F", {{"[#9]~[#1]", 0.917}}},
      // CCCBDB (Herzberg 1966)
      {"N", {{"[#7]~[#1]", 1.012}, {"[#1]~[#7]~[#1]", 106.7}}},
      // CRC (the dihedral between the two O-H bonds: 111.5 degrees)
      {"OO",
       {{"[#8]~[#8]", 1.475},
        {"[#8]~[#1]", 0.950},
        {"[#8]~[#8]~[#1]", 94.8},
        {"[#1]~[#8]~[#8]~[#1]", 111.5}}},
      // CRC
      {"N#N", {{"[#7]~[#7]", 1.098}}},
      // CRC
      {"C=C", {{"[#6]~[#6]", 1.339}, {"[#6]~[#1]", 1.086}, {"[#1]~[#6]~[#1]", 117.6}}},
      // CRC
      {"C#C", {{"[#6]~[#6]", 1.203}, {"[#6]~[#1]", 1.063}}},
      // Electron diffraction of the gas, "Structure determination of SO2 by
      // electron diffraction", J. Chem. Phys. 75, 5323 (1981): ra(S-O)
      // 1.4343 angstrom, O-S-O 119.5 degrees
      {"O=S=O", {{"[#16]~[#8]", 1.434}, {"[#8]~[#16]~[#8]", 119.5}}},
      // CRC
      {"O=C=O", {{"[#6]~[#8]", 1.160}}},
      // CRC
      {"ClP(Cl)Cl", {{"[#15]~[#17]", 2.043}, {"[#17]~[#15]~[#17]", 100.1}}},
      // The methyl radical, planar: CCCBDB (Herzberg 1966)
      {"[CH3]", {{"[#6]~[#1]", 1.079}, {"[#1]~[#6]~[#1]", 120.0}}},
      // The hydroxyl radical: CRC
      {"[OH]", {{"[#8]~[#1]", 0.970}}},
      // CRC
      {"[C-]#[O+]", {{"[#6]~[#8]", 1.128}}},
      // Diatomics the builder makes: CRC
      {"[H][H]", {{"[#1]~[#1]", 0.741}}},
      {"Cl", {{"[#17]~[#1]", 1.275}}},
      {"Br", {{"[#35]~[#1]", 1.414}}},
      {"FF", {{"[#9]~[#9]", 1.412}}},
      {"ClCl", {{"[#17]~[#17]", 1.988}}},
      {"BrBr", {{"[#35]~[#35]", 2.281}}},
      {"O=O", {{"[#8]~[#8]", 1.208}}},
      // CCCBDB
      {"CC", {{"[#6]~[#6]", 1.535}, {"[#6]~[#1]", 1.094}, {"[#1]~[#6]~[#1]", 107.7}}},
      // CRC
      {"CCC", {{"[#6]~[#6]", 1.526}, {"[#6]~[#6]~[#6]", 112.4}}},
      // CRC
      {"C=CC", {{"[#6]=[#6]", 1.336}, {"[#6]-[#6]", 1.501}, {"[#6]~[#6]~[#6]", 124.3}}},
      // CRC
      {"C#CC", {{"[#6]#[#6]", 1.206}, {"[#6]-[#6]", 1.459}}},
      // CRC
      {"CCO", {{"[#6]~[#6]", 1.512}, {"[#6]~[#8]", 1.431}, {"[#6]~[#6]~[#8]", 107.8}}},
      // CRC
      {"COC", {{"[#6]~[#8]", 1.410}, {"[#6]~[#8]~[#6]", 111.7}}},
      // CCCBDB (Gurvich)
      {"C=O", {{"[#6]~[#8]", 1.205}, {"[#6]~[#1]", 1.111}, {"[#1]~[#6]~[#1]", 116.1}}},
      // CRC
      {"CC=O", {{"[#6]~[#8]", 1.210}, {"[#6]~[#6]", 1.501}, {"[#6]~[#6]~[#8]", 123.9}}},
      // CRC
      {"CC(C)=O", {{"[#6]~[#8]", 1.213}, {"[#6]~[#6]", 1.520}, {"[#6]~[#6]~[#6]", 116.0}}},
      // CRC
      {"O=CO", {{"[#6]=[#8]", 1.202}, {"[#6]-[#8]", 1.343}, {"[#8]~[#6]~[#8]", 124.9}}},
      // Ozone: length CRC; angle 116 degrees 47 minutes (J.-C. Depannemaecker,
      // J. Bellet, J. Mol. Spectrosc. 66, 106, 1977, and 70, 484, 1978)
      {"[O-][O+]=O", {{"[#8]~[#8]", 1.278}, {"[#8]~[#8]~[#8]", 116.8}}},
      // The methyl anion, pyramidal: the H-C-H angle 108 degrees (+-1.4)
      // deduced from its photoelectron spectrum (G. B. Ellison, P. C.
      // Engelking, W. C. Lineberger, J. Am. Chem. Soc. 100, 2556, 1978) in
      // "Deduction of the geometry of the methyl anion from a potential
      // function calculation on the corresponding photoelectron spectrum"
      // (1986), the C-H length that of the radical within 0.025 angstrom.
      {"[CH3-]", {{"[#6]~[#1]", 1.079}, {"[#1]~[#6]~[#1]", 108.0}}},
      // The ammonium ion: N-H from neutron diffraction of its salts
      // (statistics of crystal structures); angles by symmetry.
      {"[NH4+]", {{"[#7]~[#1]", 1.030}, {"[#1]~[#7]~[#1]", kTetrahedral}}},
      // The hydroxide ion: CRC
      {"[OH-]", {{"[#8]~[#1]", 0.964}}},
      // The carbonate ion has no free-ion measurement: C-O in calcite
      // (crystal structure, CRC), planar with 120 degrees by symmetry.
      {"O=C([O-])[O-]", {{"[#6]~[#8]", 1.283}, {"[#8]~[#6]~[#8]", 120.0}}},
      // The sulfate ion, neither: S-O 149 pm in its salts (N. N. Greenwood,
      // A. Earnshaw, Chemistry of the Elements, 2nd ed., 1997), tetrahedral
      // by symmetry.
      {"O=S(=O)([O-])[O-]", {{"[#16]~[#8]", 1.49}, {"[#8]~[#16]~[#8]", kTetrahedral}}},
  };
  return kTable;
}

// A pattern parsed once; a null one matches nothing.
struct TCompiled {
  std::unique_ptr<RDKit::ROMol> Pattern;
  double Value;
};

struct TIndex {
  std::map<std::string, size_t> ByKey;  // InChIKey -> table entry
  std::vector<std::vector<TCompiled>> Patterns;
};

const TIndex& Index() {
  static TIndex index;
  static std::once_flag once;
  std::call_once(once, [] {
    const auto& table = Table();
    for (size_t i = 0; i < table.size(); ++i) {
      TChemMolecule m;
      std::string why, inchi, key;
      std::vector<TCompiled> compiled;
      for (const TMeasure& v : table[i].Values) {
        std::unique_ptr<RDKit::ROMol> pattern;
        try {
          pattern.reset(RDKit::SmartsToMol(v.Pattern));
        } catch (const std::exception&) {
        }
        compiled.push_back({std::move(pattern), v.Value});
      }
      index.Patterns.push_back(std::move(compiled));
      if (ParseSmiles(table[i].Smiles, m, why) && m.InChI(inchi, key, why)) index.ByKey[key] = i;
    }
  });
  return index;
}

double Distance(const RDGeom::Point3D& a, const RDGeom::Point3D& b) { return (a - b).length(); }

double Angle(const RDGeom::Point3D& a, const RDGeom::Point3D& c, const RDGeom::Point3D& b) {
  return (a - c).angleTo(b - c) * 180.0 / M_PI;
}

double Dihedral(const RDGeom::Point3D& a, const RDGeom::Point3D& b, const RDGeom::Point3D& c,
                const RDGeom::Point3D& d) {
  const RDGeom::Point3D b1 = b - a, b2 = c - b, b3 = d - c;
  const RDGeom::Point3D n1 = b1.crossProduct(b2), n2 = b2.crossProduct(b3);
  return std::abs(n1.angleTo(n2)) * 180.0 / M_PI;
}

}  // namespace

bool TChemMolecule::HasMmffParameters() const {
  if (!Impl->Mol) return false;
  RDLog::LogStateSetter quiet;
  try {
    RDKit::RWMol mol(*Impl->Mol);
    // Not a matter of parameters, and typing such a molecule is not safe.
    for (const RDKit::Atom* a : mol.atoms())
      if (a->getAtomicNum() == 1 && a->getDegree() > 1) return true;
    RDKit::MMFF::MMFFMolProperties props(mol);
    return props.isValid();
  } catch (const std::exception&) {
    return false;
  }
}

bool TChemMolecule::MeasuredGeometry(const std::vector<TVec3>& start,
                                     std::vector<TVec3>& out) const {
  out.clear();
  std::string inchi, key, why;
  if (!Impl->Mol || start.size() != Impl->Atoms.size() || !InChI(inchi, key, why)) return false;
  const TIndex& index = Index();
  const auto entry = index.ByKey.find(key);
  if (entry == index.ByKey.end()) return false;
  RDLog::LogStateSetter quiet;
  try {
    RDKit::RWMol mol(*Impl->Mol);
    SetConformer(mol, start, true);
    RDKit::Conformer& conf = mol.getConformer();
    // Every match of every value, as atom indices in pattern order.
    struct TTarget {
      std::vector<unsigned> Atoms;
      double Value;
    };
    std::vector<TTarget> targets;
    for (const TCompiled& c : index.Patterns[entry->second]) {
      if (!c.Pattern) return false;
      std::vector<RDKit::MatchVectType> matches;
      RDKit::SubstructMatch(mol, *c.Pattern, matches, true);
      for (const auto& match : matches) {
        TTarget t{{}, c.Value};
        for (const auto& [query, atom] : match) t.Atoms.push_back(static_cast<unsigned>(atom));
        targets.push_back(t);
      }
    }
    // First MMFF94, where it has parameters, for what the table does not
    // give; then every length, angle and dihedral held where it is, but
    // the measured ones taken to their values. The measured ones are held
    // a thousand times harder, so they win where the rest cannot follow.
    // From MMFF94's relaxed start first; where that start holds a centre
    // flat that the table makes a pyramid (the methyl anion), no pull can
    // take it out of the plane, so the start as given is tried next.
    for (const bool relaxFirst : {true, false}) {
      for (unsigned i = 0; i < mol.getNumAtoms(); ++i)
        conf.setAtomPos(i, RDGeom::Point3D(start[i].X, start[i].Y, start[i].Z));
      std::string refused;
      if (relaxFirst && ForceFieldTakes(mol, refused)) {
        RDKit::MMFF::MMFFMolProperties props(mol);
        std::unique_ptr<ForceFields::ForceField> mmff(
            RDKit::MMFF::constructForceField(mol, &props));
        mmff->initialize();
        mmff->minimize(2000);
      }
      std::map<std::vector<unsigned>, double> measured;
      auto keyOf = [](std::vector<unsigned> atoms) {
        if (atoms.back() < atoms.front()) std::reverse(atoms.begin(), atoms.end());
        return atoms;
      };
      for (const TTarget& t : targets) measured[keyOf(t.Atoms)] = t.Value;
      ForceFields::ForceField field;
      for (unsigned i = 0; i < mol.getNumAtoms(); ++i)
        field.positions().push_back(&conf.getAtomPos(i));
      field.initialize();
      // A measured value as it stands; anything else where it is now.
      auto hold = [&](const std::vector<unsigned>& atoms, double now) {
        const auto it = measured.find(keyOf(atoms));
        const bool tabled = it != measured.end();
        const double want = tabled ? it->second : 0;
        const double k = tabled ? 1e3 : 1.0;
        ForceFields::ForceFieldContrib* c = nullptr;
        const auto& a = atoms;
        if (a.size() == 2)
          c = new ForceFields::MMFF::DistanceConstraintContrib(&field, a[0], a[1], !tabled, want,
                                                               want, 100 * k);
        else if (a.size() == 3)
          c = new ForceFields::MMFF::AngleConstraintContrib(&field, a[0], a[1], a[2], !tabled, want,
                                                            want, k);
        else
          c = new ForceFields::MMFF::TorsionConstraintContrib(
              &field, a[0], a[1], a[2], a[3], !tabled, tabled && now < 0 ? -want : want,
              tabled && now < 0 ? -want : want, k);
        field.contribs().push_back(ForceFields::ContribPtr(c));
      };
      auto at = [&](unsigned i) -> RDGeom::Point3D { return conf.getAtomPos(i); };
      // A straight angle has no direction to hold, and no dihedral through it.
      auto straight = [&](unsigned a, unsigned c, unsigned b) {
        return Angle(at(a), at(c), at(b)) > 175;
      };
      for (const RDKit::Bond* b : mol.bonds()) {
        const unsigned u = b->getBeginAtomIdx(), v = b->getEndAtomIdx();
        hold({u, v}, Distance(at(u), at(v)));
        for (const RDKit::Atom* x : mol.atomNeighbors(mol.getAtomWithIdx(u))) {
          const unsigned a = x->getIdx();
          if (a == v || straight(a, u, v)) continue;
          for (const RDKit::Atom* y : mol.atomNeighbors(mol.getAtomWithIdx(v))) {
            const unsigned d = y->getIdx();
            if (d == u || d == a || straight(u, v, d)) continue;
            // The dihedral's sign as the force field measures it.
            const RDGeom::Point3D r1 = at(u) - at(a), r2 = at(v) - at(u), r3 = at(d) - at(v);
            const RDGeom::Point3D n1 = r1.crossProduct(r2), n2 = r2.crossProduct(r3);
            const double now =
                -std::atan2(n1.crossProduct(r2).dotProduct(n2) / r2.length(), n1.dotProduct(n2));
            hold({a, u, v, d}, now);
          }
        }
      }
      for (const RDKit::Atom* centre : mol.atoms()) {
        std::vector<unsigned> next;
        for (const RDKit::Atom* x : mol.atomNeighbors(centre)) next.push_back(x->getIdx());
        for (size_t i = 0; i < next.size(); ++i)
          for (size_t j = i + 1; j < next.size(); ++j) {
            const unsigned a = next[i], c = centre->getIdx(), b = next[j];
            const double now = Angle(at(a), at(c), at(b));
            const bool tabled = measured.count(keyOf({a, c, b})) != 0;
            if (now > 175 && !tabled) continue;
            hold({a, c, b}, now);
          }
      }
      for (int round = 0; round < 10 && field.minimize(2000, 1e-8, 1e-12) != 0; ++round) {
      }
      // Only a geometry that keeps every value is the measured one.
      bool holds = true;
      for (const TTarget& t : targets) {
        const auto& a = t.Atoms;
        const RDGeom::Point3D& p = conf.getAtomPos(a[0]);
        const RDGeom::Point3D& q = conf.getAtomPos(a[1]);
        double got = 0, tolerance = 0.5;
        if (a.size() == 2) {
          got = Distance(p, q);
          tolerance = 0.005;
        } else if (a.size() == 3) {
          got = Angle(p, q, conf.getAtomPos(a[2]));
        } else if (a.size() == 4) {
          got = Dihedral(p, q, conf.getAtomPos(a[2]), conf.getAtomPos(a[3]));
        }
        if (!(std::abs(got - t.Value) <= tolerance)) holds = false;
      }
      if (!holds) continue;
      for (unsigned i = 0; i < mol.getNumAtoms(); ++i) {
        const RDGeom::Point3D& p = conf.getAtomPos(i);
        out.push_back({p.x, p.y, p.z});
      }
      return true;
    }
    return false;
  } catch (const std::exception&) {
    out.clear();
    return false;
  }
  return true;
}
