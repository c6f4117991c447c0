// From the builder's records to an RDKit molecule. Which atoms are bonded
// and how many lines each bond has is the model's rule (BondsOf), the one
// the formal charges come from as well; this side only leaves out the
// supply column and turns the electron counts into lone pairs.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "chem/chem_impl.h"
#include "model/connectivity.h"

namespace {

constexpr double kAngstromPerPixel = 1.5 / 30.0;  // a drop's bond spans 30 pixels

// A full shell: two electrons for hydrogen, eight for the rest.
int32_t Shell(int32_t element) { return element == ELEMENT_H ? 2 : 8; }

// The counters stay within a shell for every structure the builder makes;
// a file may hold anything, and a molecule is only made of sane atoms.
bool SaneCounters(const TAtom& a) {
  return a.FreeElectrons >= 0 && a.ElectronsNeeded >= 0 &&
         a.FreeElectrons + a.ElectronsNeeded <= Shell(a.Element);
}

// Which atoms belong to the drawing: the unbonded atoms of the supply
// column are left out. Without the column's x (a file), every unbonded atom
// is a column atom once anything is bonded, since only the first atom can
// stand freely; with nothing bonded the first atom stands freely when its x
// differs from the others', or when it is alone. A completed structure
// counts every atom, as its completion did (a lone ion may stand anywhere).
std::vector<bool> DrawnAtoms(const TChemSource& source) {
  const TListView<TAtom> atoms = source.Structure.Atoms();
  const size_t n = atoms.size();
  std::vector<bool> drawn(n, true);
  if (source.ColumnX != kColumnUnknown) {
    for (size_t i = 0; i < n; ++i) drawn[i] = atoms[i].Bonded || atoms[i].X != source.ColumnX;
    return drawn;
  }
  const bool anyBonded =
      std::any_of(atoms.begin(), atoms.end(), [](const TAtom& a) { return a.Bonded != 0; });
  for (size_t i = 0; i < n; ++i) drawn[i] = atoms[i].Bonded != 0;
  if (source.Structure.Completed()) drawn.assign(n, true);
  if (!anyBonded && n > 0) {
    const bool alone = n == 1;
    const bool apart = std::all_of(std::next(atoms.begin()), atoms.end(),
                                   [&](const TAtom& a) { return a.X != atoms[0].X; });
    drawn[0] = alone || apart;
  }
  return drawn;
}

RDKit::Bond::BondType RdkitOrder(int32_t order) {
  return order == 3 ? RDKit::Bond::TRIPLE : order == 2 ? RDKit::Bond::DOUBLE : RDKit::Bond::SINGLE;
}

// Writes the charge the way a chemist does: "2-", "+".
std::string ChargeText(int32_t charge) {
  if (charge == 0) return "";
  const int32_t size = std::abs(charge);
  return (size == 1 ? std::string() : std::to_string(size)) + (charge > 0 ? "+" : "-");
}

void FillShapes(std::vector<TChemAtom>& atoms) {
  for (TChemAtom& a : atoms) a.Shape = ShapeName(a.Neighbours, a.LonePairs + a.Unpaired);
}

}  // namespace

TChemMolecule::TChemMolecule() : Impl(std::make_unique<TImpl>()) {}
TChemMolecule::~TChemMolecule() = default;
TChemMolecule::TChemMolecule(TChemMolecule&&) noexcept = default;
TChemMolecule& TChemMolecule::operator=(TChemMolecule&&) noexcept = default;

const std::vector<TChemAtom>& TChemMolecule::Atoms() const { return Impl->Atoms; }
const std::vector<TChemMolecule::TBond>& TChemMolecule::Bonds() const { return Impl->Bonds; }
bool TChemMolecule::Completed() const { return Impl->Completed; }

int32_t TChemMolecule::Charge() const {
  int32_t total = 0;
  for (const TChemAtom& a : Impl->Atoms) total += a.FormalCharge;
  return total;
}

std::string ShapeName(int32_t neighbours, int32_t otherDomains) {
  if (neighbours < 2 || otherDomains < 0) return "";
  switch (neighbours + otherDomains) {
    case 4:
      return neighbours == 4 ? "tetrahedral" : neighbours == 3 ? "trigonal pyramidal" : "bent";
    case 3:
      return neighbours == 3 ? "trigonal planar" : "bent";
    case 2:
      return "linear";
    default:
      return "";
  }
}

bool BuildChemMolecule(const TChemSource& source, TChemMolecule& out, std::string& error) {
  out = TChemMolecule();
  TChemMolecule::TImpl& m = TChemAccess::Of(out);
  const TBondStructure& structure = source.Structure;
  const TListView<TAtom> atoms = structure.Atoms();
  m.Completed = structure.Completed() != 0;
  const std::vector<bool> drawn = DrawnAtoms(source);
  const int32_t n = static_cast<int32_t>(atoms.size());
  std::vector<int32_t> index(n, -1);  // structure index -> molecule index
  for (int32_t i = 0; i < n; ++i) {
    if (!drawn[i]) continue;
    const TAtom& a = atoms[i];
    if (!IsElement(a.Element) || !SaneCounters(a)) {
      error = "atom " + std::to_string(i) + " holds impossible electron counts";
      out = TChemMolecule();
      return false;
    }
    index[i] = static_cast<int32_t>(m.Atoms.size());
    TChemAtom c;
    c.Source = i;
    c.Symbol = ElementInfo(a.Element).Symbol;
    // Free electrons beyond what the atom still needs are lone pairs; the
    // rest wait, unpaired, for a bond.
    c.Unpaired = std::min(a.FreeElectrons, a.ElectronsNeeded);
    c.LonePairs = (a.FreeElectrons - c.Unpaired) / 2;
    c.Unpaired = a.FreeElectrons - 2 * c.LonePairs;
    m.Atoms.push_back(c);
    m.Grid.push_back({(a.X + 10) * kAngstromPerPixel, -(a.Y + 10) * kAngstromPerPixel, 0});
  }
  // A bond to an atom left out (only a damaged file has one) is dropped.
  for (const TBond& b : BondsOf(structure)) {
    if (!drawn[b.A] || !drawn[b.B]) continue;
    m.Bonds.push_back({index[b.A], index[b.B], b.Order});
    ++m.Atoms[index[b.A]].Neighbours;
    ++m.Atoms[index[b.B]].Neighbours;
  }
  const std::vector<int32_t> charges = FormalCharges(structure);
  for (TChemAtom& c : m.Atoms) c.FormalCharge = charges[c.Source];
  FillShapes(m.Atoms);
  if (!MakeRdkitMolecule(m, error)) {
    out = TChemMolecule();
    return false;
  }
  return true;
}

void SetConformer(RDKit::ROMol& mol, const std::vector<TVec3>& at, bool threeD) {
  mol.clearConformers();
  auto* conf = new RDKit::Conformer(at.size());
  for (size_t i = 0; i < at.size(); ++i)
    conf->setAtomPos(i, RDGeom::Point3D(at[i].X, at[i].Y, at[i].Z));
  conf->set3D(threeD);
  mol.addConformer(conf, true);
}

bool MakeRdkitMolecule(TChemMolecule::TImpl& m, std::string& error) {
  RDLog::LogStateSetter quiet;
  try {
    m.Mol = std::make_unique<RDKit::RWMol>();
    for (size_t i = 0; i < m.Atoms.size(); ++i) {
      const TChemAtom& c = m.Atoms[i];
      auto* atom = new RDKit::Atom(RDKit::PeriodicTable::getTable()->getAtomicNumber(c.Symbol));
      atom->setFormalCharge(c.FormalCharge);
      atom->setNumRadicalElectrons(c.Unpaired);
      // Every hydrogen is an atom of its own: none may be added.
      atom->setNoImplicit(true);
      atom->setNumExplicitHs(0);
      m.Mol->addAtom(atom, true, true);
    }
    for (const auto& b : m.Bonds) m.Mol->addBond(b.A, b.B, RdkitOrder(b.Order));
    SetConformer(*m.Mol, m.Grid, false);
    RDKit::MolOps::sanitizeMol(*m.Mol);
  } catch (const std::exception& e) {
    error = std::string("not a molecule: ") + e.what();
    return false;
  }
  return true;
}

namespace {

// The atoms and bonds of a molecule another program wrote, hydrogens made
// explicit, with the lone pairs its valences leave.
bool FromRdkit(std::unique_ptr<RDKit::RWMol> read, TChemMolecule::TImpl& m, std::string& error) {
  if (!read || read->getNumAtoms() == 0) {
    error = "no molecule";
    return false;
  }
  RDKit::MolOps::addHs(*read, false, read->getNumConformers() > 0);
  RDKit::RWMol kekule(*read);
  RDKit::MolOps::Kekulize(kekule, true);
  const RDKit::PeriodicTable* table = RDKit::PeriodicTable::getTable();
  for (const RDKit::Atom* a : kekule.atoms()) {
    TChemAtom c;
    c.Symbol = a->getSymbol();
    c.FormalCharge = a->getFormalCharge();
    c.Unpaired = static_cast<int32_t>(a->getNumRadicalElectrons());
    c.Neighbours = static_cast<int32_t>(a->getDegree());
    const int32_t kept = table->getNouterElecs(a->getAtomicNum()) - c.FormalCharge -
                         static_cast<int32_t>(std::lround(a->getExplicitValence())) - c.Unpaired;
    c.LonePairs = std::max(kept, 0) / 2;
    m.Atoms.push_back(c);
  }
  for (const RDKit::Bond* b : kekule.bonds()) {
    const int32_t order = static_cast<int32_t>(std::lround(b->getBondTypeAsDouble()));
    m.Bonds.push_back({static_cast<int32_t>(b->getBeginAtomIdx()),
                       static_cast<int32_t>(b->getEndAtomIdx()), order});
  }
  m.Grid.assign(m.Atoms.size(), TVec3{});
  if (read->getNumConformers() > 0) {
    const RDKit::Conformer& conf = read->getConformer();
    for (size_t i = 0; i < m.Grid.size(); ++i) {
      const RDGeom::Point3D& p = conf.getAtomPos(i);
      m.Grid[i] = {p.x, p.y, p.z};
    }
  }
  FillShapes(m.Atoms);
  m.Mol = std::move(read);
  m.Completed = true;
  return true;
}

template <class TReader>
bool ReadWith(TReader reader, const std::string& what, TChemMolecule& out, std::string& error) {
  RDLog::LogStateSetter quiet;
  out = TChemMolecule();
  try {
    std::unique_ptr<RDKit::RWMol> read(reader());
    if (FromRdkit(std::move(read), TChemAccess::Of(out), error)) return true;
  } catch (const std::exception& e) {
    error = e.what();
  }
  error = "not " + what + ": " + error;
  out = TChemMolecule();
  return false;
}

}  // namespace

bool ParseSmiles(const std::string& smiles, TChemMolecule& out, std::string& error) {
  return ReadWith([&] { return RDKit::SmilesToMol(smiles); }, "a SMILES", out, error);
}

bool ParseMolBlock(const std::string& block, TChemMolecule& out, std::string& error) {
  return ReadWith([&] { return RDKit::MolBlockToMol(block, true, false); }, "a Molfile", out,
                  error);
}

std::string TChemMolecule::Formula() const {
  // Hill order: carbon, then hydrogen, then the rest alphabetically; with
  // no carbon, everything alphabetically.
  std::map<std::string, int32_t> count;
  for (const TChemAtom& a : Impl->Atoms) ++count[a.Symbol];
  if (count.empty()) return "";
  std::string formula;
  auto put = [&](const std::string& symbol) {
    const auto it = count.find(symbol);
    if (it == count.end()) return;
    formula += symbol + (it->second > 1 ? std::to_string(it->second) : "");
    count.erase(it);
  };
  if (count.count("C")) {
    put("C");
    put("H");
  }
  while (!count.empty()) put(count.begin()->first);
  const std::string charge = ChargeText(Charge());
  return charge.empty() ? formula : formula + " " + charge;
}

std::string TChemMolecule::Smiles() const {
  if (Impl->Atoms.empty() || !Impl->Mol) return "";
  RDLog::LogStateSetter quiet;
  try {
    // Read back from the explicit-hydrogen SMILES, the hydrogens become
    // counts on their atoms, as a chemist writes them.
    std::unique_ptr<RDKit::RWMol> implicit(RDKit::SmilesToMol(RDKit::MolToSmiles(*Impl->Mol)));
    return implicit ? RDKit::MolToSmiles(*implicit) : RDKit::MolToSmiles(*Impl->Mol);
  } catch (const std::exception&) {
    return RDKit::MolToSmiles(*Impl->Mol);
  }
}

std::vector<TVec3> TChemMolecule::GridCoordinates() const { return Impl->Grid; }

std::string TChemMolecule::MolBlock(const std::string& title) const {
  return Block(Impl->Grid, title, false);
}

std::string TChemMolecule::MolBlock(const std::vector<TVec3>& coordinates,
                                    const std::string& title) const {
  return Block(coordinates, title, true);
}

std::string TChemMolecule::Block(const std::vector<TVec3>& coordinates, const std::string& title,
                                 bool threeD) const {
  if (!Impl->Mol || coordinates.size() != Impl->Atoms.size()) return "";
  RDLog::LogStateSetter quiet;
  try {
    RDKit::RWMol copy(*Impl->Mol);
    // A planar molecule's model is 3-D all the same.
    SetConformer(copy, coordinates, threeD);
    copy.setProp(RDKit::common_properties::_Name, title);
    return RDKit::MolToMolBlock(copy, false);
  } catch (const std::exception&) {
    return "";
  }
}
