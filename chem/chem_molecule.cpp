// From the builder's records to an RDKit molecule. Which atoms are bonded
// and how many lines each bond has is the model's rule (BondsOf), the one
// the formal charges come from as well; this side only leaves out the
// supply column and turns the electron counts into lone pairs.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "chem/chem_impl.h"
#include "model/connectivity.h"
#include "model/describe.h"
#include "model/grid.h"
#include "model/valence.h"
#include "model/vsepr.h"

namespace {

constexpr double kAngstromPerPixel = 1.5 / 30.0;  // a drop's bond spans 30 pixels

// The counters stay within a shell for every structure the builder makes;
// a file may hold anything, and a molecule is only made of sane atoms.
bool SaneCounters(const TAtom& a) {
  return a.FreeElectrons >= 0 && a.ElectronsNeeded >= 0 &&
         a.FreeElectrons + a.ElectronsNeeded <= ShellOf(a.Element).Electrons;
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

// An unpaired electron is no domain VSEPR counts like a lone pair: it
// waits for a bond in a half-built structure, and a radical's shape is its
// own (the methyl radical is planar, not pyramidal). Such an atom gets none.
void FillShapes(std::vector<TChemAtom>& atoms) {
  for (TChemAtom& a : atoms) a.Shape = a.Unpaired > 0 ? "" : ShapeName(a.Neighbours, a.LonePairs);
}

// A cell of the drawing in pixels (the atom's top left corner).
struct TCell {
  int64_t X = 0, Y = 0;
};

// Each double bond's configuration as drawn, the way the 3-D model takes
// it: a substituent of one end drawn on the same side of the double bond's
// line as one of the other end's is cis to it. Heavy atoms are asked first,
// then hydrogens; a terminal atom's place counts only beside its partner on
// the lattice, as a drop leaves it (Abbreviate H's piles hydrogens up
// elsewhere, and such a place tells nothing). The configuration goes into
// the molecule as the directions of the single bonds beside the double bond,
// as a SMILES parser leaves them; RDKit's perception then keeps it only
// where the bond is stereogenic (two different substituents at each end).
void TakeDrawnConfigurations(TChemMolecule::TImpl& m, const std::vector<TCell>& cell) {
  const size_t n = m.Atoms.size();
  std::vector<std::vector<int32_t>> next(n);
  for (const auto& b : m.Bonds) {
    next[b.A].push_back(b.B);
    next[b.B].push_back(b.A);
  }
  std::vector<bool> tells(n, true);
  for (size_t i = 0; i < n; ++i) {
    if (next[i].size() != 1) continue;
    const TCell &a = cell[i], &b = cell[next[i][0]];
    const int64_t dx = std::abs(a.X - b.X), dy = std::abs(a.Y - b.Y);
    tells[i] = (dx == kGridStep && dy == 0) || (dx == 0 && dy == kGridStep);
  }
  // The side of the line from p to a on which x is drawn: 1, -1, or 0 on it.
  auto side = [&](int32_t p, int32_t a, int32_t x) -> int32_t {
    if (!tells[p] || !tells[a] || !tells[x]) return 0;
    const int64_t c = (cell[a].X - cell[p].X) * (cell[x].Y - cell[p].Y) -
                      (cell[a].Y - cell[p].Y) * (cell[x].X - cell[p].X);
    return c > 0 ? 1 : c < 0 ? -1 : 0;
  };
  auto heavy = [&](int32_t x) { return m.Atoms[x].Symbol != "H"; };
  RDKit::RWMol& mol = *m.Mol;
  const RDKit::RingInfo* rings = mol.getRingInfo();
  // Which way a bond's direction puts atom x beside the double bond's atom
  // at its other end: a bond written from x ("x/A") with its end up puts x
  // below, one written from A puts x above.
  auto sideOf = [&](const RDKit::Bond* bond, int32_t x) {
    const int32_t up = bond->getBondDir() == RDKit::Bond::ENDUPRIGHT ? 1 : -1;
    return static_cast<int32_t>(bond->getBeginAtomIdx()) == x ? -up : up;
  };
  auto setSide = [&](RDKit::Bond* bond, int32_t x, int32_t want) {
    const int32_t up = static_cast<int32_t>(bond->getBeginAtomIdx()) == x ? -want : want;
    bond->setBondDir(up > 0 ? RDKit::Bond::ENDUPRIGHT : RDKit::Bond::ENDDOWNRIGHT);
  };
  auto directed = [](const RDKit::Bond* bond) {
    return bond->getBondDir() == RDKit::Bond::ENDUPRIGHT ||
           bond->getBondDir() == RDKit::Bond::ENDDOWNRIGHT;
  };
  for (const auto& b : m.Bonds) {
    if (b.Order != 2) continue;
    RDKit::Bond* dbl = mol.getBondBetweenAtoms(b.A, b.B);
    // A double bond in a small ring is cis by force.
    bool small = false;
    for (unsigned size = 3; size < 8; ++size)
      small = small || rings->isBondInRingOfSize(dbl->getIdx(), size);
    if (small) continue;
    const int32_t p = b.A, a = b.B;
    int32_t x = -1, y = -1;
    bool cis = false;
    for (int32_t pass = 0; pass < 2 && x < 0; ++pass)
      for (int32_t xi : next[a]) {
        if (xi == p || (pass == 0 && !heavy(xi)) || x >= 0) continue;
        for (int32_t yi : next[p]) {
          if (yi == a || (pass == 0 && !heavy(yi))) continue;
          const int32_t sx = side(p, a, xi), sy = side(p, a, yi);
          if (sx == 0 || sy == 0) continue;
          x = xi, y = yi, cis = sx == sy;
          break;
        }
      }
    if (x < 0) continue;
    RDKit::Bond* bx = mol.getBondBetweenAtoms(a, x);
    RDKit::Bond* by = mol.getBondBetweenAtoms(p, y);
    if (bx->getBondType() != RDKit::Bond::SINGLE || by->getBondType() != RDKit::Bond::SINGLE)
      continue;
    // A single bond between two double bonds already has its direction
    // from the first: the second is set beside it.
    if (directed(bx) && directed(by)) continue;
    if (directed(bx)) {
      setSide(by, y, cis ? sideOf(bx, x) : -sideOf(bx, x));
    } else {
      const int32_t sy = directed(by) ? sideOf(by, y) : 1;
      if (!directed(by)) setSide(by, y, sy);
      setSide(bx, x, cis ? sy : -sy);
    }
  }
  // Also where nothing was drawn: the ranks it leaves let the Molfile
  // writer tell a double bond that has no configuration (ethene) from one
  // whose configuration is unknown.
  RDKit::MolOps::assignStereochemistry(mol, true, true);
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
  // Counts whose sum would not fit have no row either.
  if (neighbours < 0 || otherDomains < 0 || neighbours > INT32_MAX - otherDomains) return "";
  const TVseprShape* row = VseprShapeOf(neighbours + otherDomains, otherDomains);
  return row ? row->Name : "";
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
  std::vector<TCell> cells;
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
    cells.push_back({a.X, a.Y});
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
  RDLog::LogStateSetter quiet;
  try {
    TakeDrawnConfigurations(m, cells);
  } catch (const std::exception&) {
    // The molecule stands without its configurations rather than not at all.
    for (RDKit::Bond* b : m.Mol->bonds()) b->setBondDir(RDKit::Bond::NONE);
    RDKit::MolOps::removeStereochemistry(*m.Mol);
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

std::string TChemMolecule::SmilesWithoutStereo() const {
  if (Impl->Atoms.empty() || !Impl->Mol) return "";
  RDLog::LogStateSetter quiet;
  try {
    RDKit::RWMol flat(*Impl->Mol);
    RDKit::MolOps::removeStereochemistry(flat);
    std::unique_ptr<RDKit::RWMol> implicit(RDKit::SmilesToMol(RDKit::MolToSmiles(flat)));
    if (implicit) RDKit::MolOps::removeStereochemistry(*implicit);
    return implicit ? RDKit::MolToSmiles(*implicit) : RDKit::MolToSmiles(flat);
  } catch (const std::exception&) {
    return "";
  }
}

bool TChemMolecule::HasStereo() const {
  if (!Impl->Mol) return false;
  for (const RDKit::Bond* b : Impl->Mol->bonds())
    if (b->getStereo() > RDKit::Bond::STEREOANY) return true;
  return false;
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
