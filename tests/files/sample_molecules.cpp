/*
 * Builds small structures in memory, encodes them and turns them into named seed files. Add places
 * an atom, DropOnto joins a new one to it, and Complete sets the lone pairs, so it has to follow
 * the last drop. Electrons and charges are set by hand where an ion, a ring or a multiple bond
 * needs it. SeedFiles encodes all the samples, then adds files made by patching bytes at offsets
 * worked out from the counts, or by encoding structures at or past a limit.
 */
#include "tests/files/sample_molecules.h"

#include <climits>
#include <cstring>
#include <initializer_list>

namespace {

// The values index the rows of the tables in DropOnto and of kSideDots in Benzene, so a new order
// here needs the same order there.
enum TSide { Left, Right, Top, Bottom };

// The list holds pointers, so the returned reference stays valid when later atoms make the list
// grow.
TAtom& Add(TMolecule& m, int32_t x, int32_t y, int32_t element) {
  m.Atoms.push_back(std::make_unique<TAtom>(x, y, element));
  return *m.Atoms.back();
}

// Takes two points, while TBondLine wants both x values before both y values; the reordering
// happens here.
void Line(TMolecule& m, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
          TBondKind kind = TBondKind::Single) {
  m.Bonds.push_back(std::make_unique<TBondLine>(x1, x2, y1, y2));
  m.Bonds.back()->Kind = kind;
}

void Block(TAtom& a, std::initializer_list<int> positions) {
  for (int p : positions) a.DotBlocked[p] = 1;
}

// The child takes the first of the parent's four places that still holds -1. Without the break it
// would fill all the free ones.
void Link(TMolecule& m, int32_t parent, int32_t child) {
  for (int32_t& c : m.Atoms[parent]->Children)
    if (c == -1) {
      c = child;
      break;
    }
  m.Atoms[child]->Parent = parent;
}

// A drop of a new atom onto atom t, on the given side, sharing one
// electron of each: placement cell, dot flags, line, counts and links as
// the builder makes them.
int32_t DropOnto(TMolecule& m, int32_t t, TSide side, int32_t element) {
  const int32_t tx = m.Atoms[t]->X, ty = m.Atoms[t]->Y;
  // Dots k and k + 4 share a side: 0 and 4 right, 1 and 5 top, 2 and 6 left, 3 and 7 bottom. The
  // new atom is blocked on the side facing the target, so a drop on the left blocks 2 and 6 there
  // and 0 and 4 on the new atom.
  static const int kTargetDots[4][2] = {{2, 6}, {0, 4}, {1, 5}, {3, 7}};
  static const int kDroppedDots[4][2] = {{0, 4}, {2, 6}, {3, 7}, {1, 5}};
  // Offsets from the target's position, with y growing downward. A drop on the left of 185, 135
  // puts the atom at 155, 135 and draws the line from 185, 145 to 175, 145.
  static const int kCell[4][2] = {{-30, 0}, {30, 0}, {0, -30}, {0, 30}};
  static const int kLine[4][4] = {
      {0, 10, -10, 10}, {20, 10, 30, 10}, {10, 0, 10, -10}, {10, 20, 10, 30}};
  TAtom& d = Add(m, tx + kCell[side][0], ty + kCell[side][1], element);
  const int32_t di = static_cast<int32_t>(m.Atoms.size()) - 1;
  TAtom& target = *m.Atoms[t];
  Block(target, {kTargetDots[side][0], kTargetDots[side][1]});
  Block(d, {kDroppedDots[side][0], kDroppedDots[side][1]});
  Line(m, tx + kLine[side][0], ty + kLine[side][1], tx + kLine[side][2], ty + kLine[side][3]);
  ++target.BondCount;
  ++d.BondCount;
  ++m.Flags.LastBonded;
  // An unbonded target that needs one electron becomes the child of the new atom; otherwise the
  // target is the parent. This must be decided before the loop below changes both values.
  // Benzene's ring atoms also need one electron, but are already marked as bonded and so stay
  // parents of their hydrogens.
  if (target.ElectronsNeeded == 1 && !target.Bonded)
    Link(m, di, t);
  else
    Link(m, t, di);
  for (TAtom* a : {&target, &d}) {
    --a->FreeElectrons;
    --a->ElectronsNeeded;
    a->Bonded = 1;
  }
  return di;
}

// The completion: lone pairs on the free sides, right, top, left, bottom.
void Complete(TMolecule& m) {
  for (auto& a : m.Atoms) {
    // Hydronium's oxygen starts with 5 free electrons, shares 3 and keeps 2, which is one pair.
    // Left, right and top are blocked, so the pair goes to the bottom and flags 3 and 7 become 0.
    // All other flags end as 1, even on a free side for which no pair is left.
    int32_t pairs = a->FreeElectrons / 2;
    int32_t flags[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    for (int k = 0; k < 4; ++k)
      if (a->DotBlocked[k] == 0 && pairs > 0) {
        flags[k] = flags[k + 4] = 0;
        --pairs;
      }
    std::memcpy(a->DotBlocked, flags, sizeof flags);
  }
  m.Flags.Completed = 1;
}

}  // namespace

TMolecule Methane() {
  TMolecule m;
  Add(m, 185, 135, ELEMENT_C);
  for (TSide s : {Left, Right, Top, Bottom}) DropOnto(m, 0, s, ELEMENT_H);
  Complete(m);
  return m;
}

TMolecule Water() {
  TMolecule m;
  Add(m, 185, 135, ELEMENT_O);
  DropOnto(m, 0, Left, ELEMENT_H);
  DropOnto(m, 0, Right, ELEMENT_H);
  Complete(m);
  return m;
}

TMolecule Hydronium() {
  TMolecule m;
  TAtom& o = Add(m, 185, 135, ELEMENT_O);
  o.FreeElectrons = 5;
  o.ElectronsNeeded = 3;
  o.Charge = 1;
  for (TSide s : {Left, Right, Top}) DropOnto(m, 0, s, ELEMENT_H);
  // The box reaches 5 left of and above the outermost atoms, and 25 right of and below them: 155 -
  // 5, 215 + 25, 105 - 5 and 135 + 25.
  m.Brackets.push_back(std::make_unique<TBrackett>(150, 240, 100, 160, 1));
  Complete(m);
  return m;
}

TMolecule CarbonMonoxide() {
  TMolecule m;
  Add(m, 185, 135, ELEMENT_C);
  DropOnto(m, 0, Left, ELEMENT_O);
  // These values are set after the drop, which takes one off each count. Two free electrons then
  // leave one lone pair for Complete to place on each atom.
  TAtom& c = *m.Atoms[0];
  TAtom& o = *m.Atoms[1];
  // The second line shares one electron of each, the third is the
  // oxygen's lone pair.
  c.FreeElectrons = 2;
  c.ElectronsNeeded = 0;
  o.FreeElectrons = 2;
  o.ElectronsNeeded = 0;
  m.Bonds[0]->Kind = TBondKind::Triple;
  Complete(m);
  return m;
}

TMolecule Benzene() {
  TMolecule m;
  const int32_t ax = 300, ay = 150;
  struct TRingAtom {
    int32_t X, Y;
    TSide Free;
  };
  const TRingAtom ring[6] = {{0, 0, Top},     {30, 30, Right}, {30, 60, Right},
                             {0, 90, Bottom}, {-30, 60, Left}, {-30, 30, Left}};
  static const int kSideDots[4][2] = {{2, 6}, {0, 4}, {1, 5}, {3, 7}};
  // A ring atom keeps one electron and one open side for its hydrogen. The links form a chain from
  // atom 0 to atom 5, so the line that closes the ring has no link.
  for (int i = 0; i < 6; ++i) {
    TAtom& a = Add(m, ax + ring[i].X, ay + ring[i].Y, ELEMENT_C);
    a.FreeElectrons = a.ElectronsNeeded = 1;
    for (int32_t& f : a.DotBlocked) f = 1;
    a.DotBlocked[kSideDots[ring[i].Free][0]] = 0;
    a.DotBlocked[kSideDots[ring[i].Free][1]] = 0;
    a.Bonded = 1;
    a.BondCount = 2;
    if (i > 0) Link(m, i - 1, i);
  }
  Line(m, ax + 20, ay + 20, ax + 30, ay + 30);
  Line(m, ax + 40, ay + 50, ax + 40, ay + 60, TBondKind::Double);
  Line(m, ax + 30, ay + 80, ax + 20, ay + 90);
  Line(m, ax - 10, ay + 80, ax + 0, ay + 90, TBondKind::Double);
  Line(m, ax - 20, ay + 50, ax - 20, ay + 60);
  Line(m, ax - 10, ay + 30, ax + 0, ay + 20, TBondKind::Double);
  // Stands for the five links of the ring; the six drops below raise it to 11. They append the
  // hydrogens as atoms 6 to 11, so the ring has to be finished first.
  m.Flags.LastBonded = 5;
  m.Flags.RingLock = 1;
  for (int i = 0; i < 6; ++i) DropOnto(m, i, ring[i].Free, ELEMENT_H);
  Complete(m);
  return m;
}

// Complete is not called, so Completed stays 0, and the hydrogen stands apart from the two joined
// carbons.
TMolecule HalfEthane() {
  TMolecule m;
  Add(m, 185, 135, ELEMENT_C);
  DropOnto(m, 0, Left, ELEMENT_C);
  Add(m, 550, 10, ELEMENT_H);
  return m;
}

TMolecule ChlorideIon(int32_t brackets) {
  TMolecule m;
  TAtom& cl = Add(m, 550, 10, ELEMENT_CL);
  cl.FreeElectrons = 8;
  cl.ElectronsNeeded = 0;
  cl.Charge = -1;
  // Identical boxes stay separate records, so the argument is also the bracket count of the file.
  for (int32_t i = 0; i < brackets; ++i)
    m.Brackets.push_back(std::make_unique<TBrackett>(545, 575, 5, 35, -1));
  Complete(m);
  return m;
}

TMolecule FullColumn() {
  TMolecule m;
  // Y runs from 10 to 760 in steps of 30, and the elements start again after ELEMENT_COUNT.
  for (int32_t k = 0; k < kMaxFileAtoms; ++k) Add(m, 550, 10 + 30 * k, k % ELEMENT_COUNT);
  return m;
}

TMolecule Distinctive() {
  TMolecule m;
  // The first atom points to indices up to 19, so with fewer than twenty atoms the file would be
  // refused.
  for (int i = 0; i < 20; ++i) m.Atoms.push_back(std::make_unique<TAtom>());
  TAtom& a = *m.Atoms[0];
  a.X = 101;
  a.Y = 102;
  a.FreeElectrons = 3;
  a.ElectronsNeeded = 4;
  a.Parent = 12;
  a.BondCount = 6;
  a.Element = 7;
  a.Charge = -8;
  a.Bonded = 9;
  const int32_t children[4] = {13, 14, -1, 15};
  const int32_t links[4] = {16, 17, 18, 19};
  for (int i = 0; i < 4; ++i) a.Children[i] = children[i], a.Links3D[i] = links[i];
  for (int i = 0; i < 8; ++i) a.DotBlocked[i] = 21 + i;
  Line(m, 1001, 1003, 1002, 1004, TBondKind::Double);  // X1 1001, X2 1002, Y1 1003, Y2 1004
  m.Brackets.push_back(std::make_unique<TBrackett>(2001, 2002, 2003, 2004, -3));
  m.Flags = {7, 1, 1};
  return m;
}

// The names also become part of the seed files' names.
std::vector<TSample> SampleMolecules() {
  std::vector<TSample> s;
  s.push_back({"empty", TMolecule{}});
  s.push_back({"methane", Methane()});
  s.push_back({"water", Water()});
  s.push_back({"hydronium", Hydronium()});
  s.push_back({"carbon-monoxide", CarbonMonoxide()});
  s.push_back({"benzene", Benzene()});
  s.push_back({"half-ethane", HalfEthane()});
  s.push_back({"chloride-three-checks", ChlorideIon(3)});
  s.push_back({"full-column", FullColumn()});
  s.push_back({"distinctive", Distinctive()});
  return s;
}

// A structure the writer refuses gives an empty vector, so callers check for that.
std::vector<uint8_t> Encode(const TMolecule& m) {
  std::vector<uint8_t> bytes;
  EncodeMolecule(m.Flags, m.Atoms, m.Bonds, m.Brackets, bytes);
  return bytes;
}

// Copies member by member: a new member of TMolecule has to be added here and in SameMolecule, or
// it is lost in copies and ignored in comparisons.
TMolecule Copy(const TMolecule& m) {
  TMolecule c;
  c.Flags = m.Flags;
  c.Atoms = CopyList(m.Atoms);
  c.Bonds = CopyList(m.Bonds);
  c.Brackets = CopyList(m.Brackets);
  return c;
}

bool SameMolecule(const TMolecule& a, const TMolecule& b) {
  return a.Flags == b.Flags && SameList(a.Atoms, b.Atoms) && SameList(a.Bonds, b.Bonds) &&
         SameList(a.Brackets, b.Brackets);
}

int32_t ReadInt(const std::vector<uint8_t>& bytes, size_t offset) {
  // Starts with the highest byte, as the file is little-endian: FD FF FF FF builds up to FFFFFFFD,
  // which is -3. An offset past the end throws from at().
  uint32_t u = 0;
  for (int i = 3; i >= 0; --i) u = u << 8 | bytes.at(offset + static_cast<size_t>(i));
  return static_cast<int32_t>(u);
}

void WriteInt(std::vector<uint8_t>& bytes, size_t offset, int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i)
    bytes.at(offset + static_cast<size_t>(i)) = static_cast<uint8_t>(u >> (8 * i));
}

namespace {

// Offsets in a file of the given counts.
constexpr size_t kAtomsAt = 26;
size_t AtomAt(size_t i) { return kAtomsAt + i * kAtomRecordSize; }
size_t BondCountAt(size_t atoms) { return kAtomsAt + atoms * kAtomRecordSize; }
size_t BondAt(size_t atoms, size_t i) { return BondCountAt(atoms) + 4 + i * kBondRecordSize; }
// One bond past the last is where the bracket count stands. For methane this is 26 + 500 + 4 + 4 *
// 26 = 634.
size_t BracketCountAt(size_t atoms, size_t bonds) { return BondAt(atoms, bonds); }

// Takes the bytes by value, so the sample passed in stays unchanged for the next seed.
std::vector<uint8_t> Changed(std::vector<uint8_t> bytes, size_t offset, int32_t v) {
  WriteInt(bytes, offset, v);
  return bytes;
}

// 26 atoms and 26 lines with every value at the edge of what is accepted.
TMolecule AtLimits() {
  TMolecule m = FullColumn();
  m.Atoms[0]->X = -kReadLimits.Coordinate;
  m.Atoms[0]->Y = kReadLimits.Coordinate;
  m.Atoms[0]->Charge = -kReadLimits.Count;
  m.Atoms[0]->FreeElectrons = kReadLimits.Count;
  // Atom 0 has the last atom as its parent, and that atom has 0 as a child: the highest and lowest
  // index of an atom.
  m.Atoms[0]->Parent = kMaxFileAtoms - 1;
  m.Atoms[kMaxFileAtoms - 1]->Children[3] = 0;
  m.Atoms[1]->Links3D[0] = kMaxFileAtoms - 1;
  m.Atoms[2]->DotBlocked[5] = INT32_MIN;  // a flag: only zero or not counts
  m.Atoms[2]->Bonded = INT32_MAX;
  for (int32_t i = 0; i < kMaxFileBonds; ++i)
    Line(m, -kReadLimits.Coordinate, kReadLimits.Coordinate, i, -i,
         i % 3 ? i % 3 == 1 ? TBondKind::Double : TBondKind::Triple : TBondKind::Single);
  m.Brackets.push_back(std::make_unique<TBrackett>(-kReadLimits.Coordinate, kReadLimits.Coordinate,
                                                   0, 0, kReadLimits.Count));
  // LastBonded may equal the atom count, one more than the highest index; the other two values
  // have no range.
  m.Flags = {kMaxFileAtoms, INT32_MIN, INT32_MAX};
  return m;
}

}  // namespace

std::vector<TSeedFile> SeedFiles() {
  std::vector<TSeedFile> seeds;
  for (const TSample& s : SampleMolecules())
    seeds.push_back({"valid-" + s.Name + ".bnd", Encode(s.Molecule)});

  const std::vector<uint8_t> methane = Encode(Methane());      // 5 atoms, 4 bonds, 0 brackets
  const std::vector<uint8_t> hydronium = Encode(Hydronium());  // 4 atoms, 3 bonds, 1 bracket
  // The bytes come in by value, so b can be filled again after each call.
  auto add = [&](const std::string& name, std::vector<uint8_t> bytes) {
    seeds.push_back({name, std::move(bytes)});
  };

  std::vector<uint8_t> b = methane;
  b[9] = 0xA5;
  add("valid-tenth-byte.bnd", b);
  b = methane;
  std::memcpy(&b[BondAt(5, 1) + 16], "double\0xyz", 10);
  add("valid-kind-padding.bnd", b);
  b = Encode(Water());
  b.insert(b.end(), 100, 0xEE);
  add("valid-trailing-data.bnd", b);
  add("valid-limits.bnd", Encode(AtLimits()));

  b = methane;
  b[8] = 'X';
  add("bad-ninth-byte.bnd", b);
  b = methane;
  b[7] = '6';
  add("bad-signature.bnd", b);
  add("bad-signature-only.bnd", std::vector<uint8_t>(methane.begin(), methane.begin() + 10));
  // The cut is at 226 + 50 = 276 bytes, in the middle of the third of five atoms.
  add("bad-short-atom.bnd",
      std::vector<uint8_t>(methane.begin(), methane.begin() + AtomAt(2) + 50));
  // Methane has no brackets, so its file ends with the bracket count, and this leaves two of the
  // four bytes.
  add("bad-short-bracket-count.bnd", std::vector<uint8_t>(methane.begin(), methane.end() - 2));
  add("bad-atom-count-huge.bnd", Changed(methane, 22, INT32_MAX));
  add("bad-atom-count-negative.bnd", Changed(methane, 22, -1));
  add("bad-bond-count-huge.bnd", Changed(methane, BondCountAt(5), 0x40000000));
  add("bad-bracket-count-huge.bnd", Changed(methane, BracketCountAt(5, 4), kMaxFileBrackets + 1));
  {
    // The most brackets, and one more than the program ever makes.
    std::vector<uint8_t> ion = Encode(ChlorideIon(kMaxFileBrackets));
    add("valid-most-brackets.bnd", ion);
    const size_t countAt = ion.size() - kMaxFileBrackets * kBracketRecordSize - 4;
    // A separate copy is needed, because a vector cannot insert a range of its own elements. With
    // the added record the data matches the raised count, so only the limit is broken.
    const std::vector<uint8_t> last(ion.end() - kBracketRecordSize, ion.end());
    ion.insert(ion.end(), last.begin(), last.end());
    add("bad-brackets-one-too-many.bnd", Changed(ion, countAt, kMaxFileBrackets + 1));
  }
  {
    // A file the next drop would push past what can be saved.
    TMolecule lines = FullColumn();
    // Runs one line past the reader's limit, which the writer still accepts, so the seed is a
    // complete file and not an empty one.
    for (int32_t i = 0; i <= kMaxFileBonds; ++i)
      lines.Bonds.push_back(std::make_unique<TBondLine>(0, 10, 5, 5));
    add("bad-bond-lines-beyond-headroom.bnd", Encode(lines));
    TMolecule edge = Hydronium();
    edge.Atoms[0]->X = -kReadLimits.Coordinate - 1;
    add("bad-atom-beyond-headroom.bnd", Encode(edge));
    edge.Atoms[0]->X = -kReadLimits.Coordinate;
    add("valid-atom-at-headroom.bnd", Encode(edge));
    TMolecule charged = Hydronium();
    charged.Atoms[0]->ElectronsNeeded = kReadLimits.Count + 1;
    add("bad-electrons-beyond-headroom.bnd", Encode(charged));
  }
  add("bad-bracket-count-beyond-data.bnd", Changed(hydronium, BracketCountAt(4, 3), 2));
  {
    std::vector<uint8_t> more = Encode(FullColumn());
    const std::vector<uint8_t> record(more.begin() + AtomAt(0), more.begin() + AtomAt(1));
    // A 27th record goes in before the bond count, so the file is complete and the atom count is
    // its only fault.
    more.insert(more.begin() + BondCountAt(26), record.begin(), record.end());
    WriteInt(more, 22, 27);
    add("bad-atom-count-27.bnd", more);
  }
  // Five atoms make 4 the highest index, so 5 is the first value refused.
  add("bad-parent-range.bnd", Changed(methane, AtomAt(1) + 16, 5));
  add("bad-child-range.bnd", Changed(methane, AtomAt(0) + 36 + 8, -2));
  add("bad-links3d-range.bnd", Changed(methane, AtomAt(3) + 84 + 12, 26));
  add("bad-last-bonded-range.bnd", Changed(methane, 10, 6));
  add("bad-last-bonded-negative.bnd", Changed(methane, 10, -1));
  add("bad-element.bnd", Changed(methane, AtomAt(0) + 24, ELEMENT_COUNT));
  add("bad-element-negative.bnd", Changed(methane, AtomAt(4) + 24, -1));
  add("bad-atom-coordinate.bnd", Changed(methane, AtomAt(0), INT32_MAX));
  add("bad-electrons.bnd", Changed(methane, AtomAt(2) + 8, INT32_MIN));
  add("bad-bond-coordinate.bnd", Changed(methane, BondAt(5, 3) + 12, kReadLimits.Coordinate + 1));
  add("bad-bracket-charge.bnd", Changed(hydronium, BracketCountAt(4, 3) + 4 + 16, INT32_MIN));
  b = methane;
  std::memcpy(&b[BondAt(5, 2) + 16], "singlesing", 10);
  add("bad-kind-unterminated.bnd", b);
  b = methane;
  // Nine letters and the literal's closing NUL fill the field, so the text is terminated and only
  // the word is unknown.
  std::memcpy(&b[BondAt(5, 0) + 16], "quadruple", 10);
  add("bad-kind-unknown.bnd", b);
  b = methane;
  std::memcpy(&b[BondAt(5, 3) + 16], "tr\xe9ple\0\0\0", 10);
  add("bad-kind-not-ascii.bnd", b);
  b = methane;
  std::memset(&b[BondAt(5, 1) + 16], 0, 10);
  add("bad-kind-empty.bnd", b);
  return seeds;
}
