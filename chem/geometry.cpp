// 3-D coordinates in angstrom: the ideal model with every bond at its
// typical length, and the real geometry relaxed with MMFF94.
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

#include "chem/chem_impl.h"

// MMFF.h defines functions that are not inline: this source alone may
// include it, after the rest of RDKit.
// clang-format off
#include <GraphMol/ForceFieldHelpers/MMFF/AtomTyper.h>
#include <GraphMol/ForceFieldHelpers/MMFF/MMFF.h>
// clang-format on

double TypicalBondLength(const std::string& a, const std::string& b, int32_t order) {
  // Textbook lengths of the bonds the lessons make.
  using TKey = std::tuple<std::string, std::string, int32_t>;
  static const std::map<TKey, double> kLengths = {
      {{"C", "H", 1}, 1.09},   {{"C", "C", 1}, 1.54},  {{"C", "C", 2}, 1.34},
      {{"C", "C", 3}, 1.20},   {{"C", "O", 1}, 1.43},  {{"C", "O", 2}, 1.21},
      {{"C", "O", 3}, 1.13},   {{"C", "N", 1}, 1.47},  {{"C", "N", 2}, 1.28},
      {{"C", "N", 3}, 1.16},   {{"N", "N", 1}, 1.45},  {{"N", "N", 2}, 1.25},
      {{"N", "N", 3}, 1.10},   {{"O", "O", 1}, 1.48},  {{"O", "O", 2}, 1.21},
      {{"H", "O", 1}, 0.96},   {{"H", "N", 1}, 1.01},  {{"H", "H", 1}, 0.74},
      {{"F", "H", 1}, 0.92},   {{"Cl", "H", 1}, 1.27}, {{"Br", "H", 1}, 1.41},
      {{"H", "S", 1}, 1.34},   {{"H", "P", 1}, 1.42},  {{"C", "F", 1}, 1.35},
      {{"C", "Cl", 1}, 1.77},  {{"Br", "C", 1}, 1.94}, {{"C", "S", 1}, 1.82},
      {{"C", "S", 2}, 1.60},   {{"O", "S", 1}, 1.49},  {{"O", "S", 2}, 1.43},
      {{"O", "P", 1}, 1.63},   {{"O", "P", 2}, 1.50},  {{"Cl", "P", 1}, 2.04},
      {{"Br", "P", 1}, 2.22},  {{"F", "P", 1}, 1.57},  {{"Cl", "Cl", 1}, 1.99},
      {{"Br", "Br", 1}, 2.28}, {{"F", "F", 1}, 1.42},  {{"N", "O", 1}, 1.40},
      {{"N", "O", 2}, 1.21},   {{"C", "P", 1}, 1.84},
  };
  const auto [first, second] = a < b ? std::pair(a, b) : std::pair(b, a);
  if (auto it = kLengths.find({first, second, order}); it != kLengths.end()) return it->second;
  // Otherwise the covalent radii, each further line about 0.1 angstrom shorter.
  const RDKit::PeriodicTable* table = RDKit::PeriodicTable::getTable();
  const double single = table->getRcovalent(table->getAtomicNumber(a)) +
                        table->getRcovalent(table->getAtomicNumber(b));
  return single - 0.1 * (order - 1);
}

std::vector<TVec3> TChemMolecule::AtTypicalBondLengths(const std::vector<TVec3>& model) const {
  const auto& atoms = Impl->Atoms;
  if (model.size() != atoms.size()) return {};
  std::vector<std::vector<std::pair<int32_t, int32_t>>> next(atoms.size());  // atom, order
  for (const auto& b : Impl->Bonds) {
    next[b.A].push_back({b.B, b.Order});
    next[b.B].push_back({b.A, b.Order});
  }
  std::vector<TVec3> out(atoms.size());
  std::vector<bool> placed(atoms.size(), false);
  for (size_t root = 0; root < atoms.size(); ++root) {
    if (placed[root]) continue;
    // A fragment keeps its first atom where the model has it.
    out[root] = model[root];
    placed[root] = true;
    std::vector<int32_t> queue{static_cast<int32_t>(root)};
    for (size_t q = 0; q < queue.size(); ++q) {
      const int32_t u = queue[q];
      for (const auto& [v, order] : next[u]) {
        if (placed[v]) continue;
        TVec3 d{model[v].X - model[u].X, model[v].Y - model[u].Y, model[v].Z - model[u].Z};
        double len = std::sqrt(d.X * d.X + d.Y * d.Y + d.Z * d.Z);
        if (len < 1e-9) d = {1, 0, 0}, len = 1;
        const double want = TypicalBondLength(atoms[u].Symbol, atoms[v].Symbol, order);
        out[v] = {out[u].X + d.X / len * want, out[u].Y + d.Y / len * want,
                  out[u].Z + d.Z / len * want};
        placed[v] = true;
        queue.push_back(v);
      }
    }
  }
  return out;
}

bool TChemMolecule::RelaxWithMmff(const std::vector<TVec3>& start, std::vector<TVec3>& relaxed,
                                  std::string& error) const {
  relaxed.clear();
  if (!Impl->Mol || start.size() != Impl->Atoms.size() || start.empty()) {
    error = "one start position per atom is needed";
    return false;
  }
  RDLog::LogStateSetter quiet;
  try {
    RDKit::RWMol mol(*Impl->Mol);
    SetConformer(mol, start, true);
    if (!ForceFieldTakes(mol, error)) return false;
    const auto [more, energy] = RDKit::MMFF::MMFFOptimizeMolecule(mol, 2000);
    (void)energy;
    if (more < 0) {
      error = "MMFF94 could not be set up";
      return false;
    }
    const RDKit::Conformer& done = mol.getConformer();
    for (size_t i = 0; i < start.size(); ++i) {
      const RDGeom::Point3D& p = done.getAtomPos(i);
      relaxed.push_back({p.x, p.y, p.z});
    }
  } catch (const std::exception& e) {
    error = std::string("MMFF94 failed: ") + e.what();
    return false;
  }
  return true;
}
