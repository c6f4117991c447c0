#include "files/molecule_format.h"

#include <cstring>

namespace {

constexpr char kSignature[] = "Tarvik95";  // eight characters and the NUL

bool Within(int32_t v, int32_t limit) { return v >= -limit && v <= limit; }

bool IsAtomIndex(int32_t v, size_t atomCount) {
  return v == -1 || (v >= 0 && static_cast<size_t>(v) < atomCount);
}

bool AtomFits(const TMoleculeLimits& l, const TAtom& a, size_t atomCount) {
  if (!Within(a.X, l.Coordinate) || !Within(a.Y, l.Coordinate) ||
      !Within(a.FreeElectrons, l.Count) || !Within(a.ElectronsNeeded, l.Count) ||
      !Within(a.BondCount, l.Count) || !Within(a.Charge, l.Count))
    return false;
  if (!IsElement(a.Element) || !IsAtomIndex(a.Parent, atomCount)) return false;
  for (int32_t c : a.Children)
    if (!IsAtomIndex(c, atomCount)) return false;
  for (int32_t l : a.Links3D)
    if (!IsAtomIndex(l, atomCount)) return false;
  return true;  // Bonded and DotBlocked are flags: only zero or not matters
}

bool BondFits(const TMoleculeLimits& l, const TBondLine& b) {
  return Within(b.X1, l.Coordinate) && Within(b.X2, l.Coordinate) && Within(b.Y1, l.Coordinate) &&
         Within(b.Y2, l.Coordinate) && IsBondKind(b.Kind);
}

bool BracketFits(const TMoleculeLimits& l, const TBrackett& k) {
  return Within(k.Left, l.Coordinate) && Within(k.Right, l.Coordinate) &&
         Within(k.Top, l.Coordinate) && Within(k.Bottom, l.Coordinate) && Within(k.Charge, l.Count);
}

// ---------------------------------------------------------------- writing

void Put(std::vector<uint8_t>& out, int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  out.push_back(static_cast<uint8_t>(u));
  out.push_back(static_cast<uint8_t>(u >> 8));
  out.push_back(static_cast<uint8_t>(u >> 16));
  out.push_back(static_cast<uint8_t>(u >> 24));
}

void Put(std::vector<uint8_t>& out, const int32_t* v, size_t n) {
  for (size_t i = 0; i < n; ++i) Put(out, v[i]);
}

void PutAtom(std::vector<uint8_t>& out, const TAtom& a) {
  // The file's order, not the record's: Element after BondCount, Links3D last.
  Put(out, a.X);
  Put(out, a.Y);
  Put(out, a.FreeElectrons);
  Put(out, a.ElectronsNeeded);
  Put(out, a.Parent);
  Put(out, a.BondCount);
  Put(out, a.Element);
  Put(out, a.Charge);
  Put(out, a.Bonded);
  Put(out, a.Children, 4);
  Put(out, a.DotBlocked, 8);
  Put(out, a.Links3D, 4);
}

void PutBond(std::vector<uint8_t>& out, const TBondLine& b) {
  Put(out, b.X1);
  Put(out, b.X2);
  Put(out, b.Y1);
  Put(out, b.Y2);
  // The kind's name, then zeros.
  const char* name = BondKindName(b.Kind);
  const size_t length = std::strlen(name);
  out.insert(out.end(), name, name + length);
  out.insert(out.end(), kKindSize - length, 0);
}

void PutBracket(std::vector<uint8_t>& out, const TBrackett& k) {
  Put(out, k.Left);
  Put(out, k.Right);
  Put(out, k.Top);
  Put(out, k.Bottom);
  Put(out, k.Charge);
}

// ---------------------------------------------------------------- reading

// A cursor over the file's bytes that never reads past the end.
class TByteReader {
 public:
  TByteReader(const uint8_t* data, size_t size) : Data(data), Size(size) {}

  size_t Left() const { return Size - Pos; }

  bool Get(int32_t& v) {
    if (Left() < 4) return false;
    const uint8_t* p = Data + Pos;
    v = static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                             static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
    Pos += 4;
    return true;
  }

  bool Get(int32_t* v, size_t n) {
    for (size_t i = 0; i < n; ++i)
      if (!Get(v[i])) return false;
    return true;
  }

  bool Get(char* to, size_t n) {
    if (Left() < n) return false;
    std::memcpy(to, Data + Pos, n);
    Pos += n;
    return true;
  }

  // Reads a count and checks, before anything is allocated, that it is
  // within its limit and that the data holds that many records.
  bool GetCount(int32_t limit, size_t recordSize, size_t& count) {
    int32_t n = 0;
    if (!Get(n) || n < 0 || n > limit) return false;
    count = static_cast<size_t>(n);
    return Left() / recordSize >= count;
  }

 private:
  const uint8_t* Data;
  size_t Size;
  size_t Pos = 0;
};

bool GetAtom(TByteReader& in, TAtom& a) {
  return in.Get(a.X) && in.Get(a.Y) && in.Get(a.FreeElectrons) && in.Get(a.ElectronsNeeded) &&
         in.Get(a.Parent) && in.Get(a.BondCount) && in.Get(a.Element) && in.Get(a.Charge) &&
         in.Get(a.Bonded) && in.Get(a.Children, 4) && in.Get(a.DotBlocked, 8) &&
         in.Get(a.Links3D, 4);
}

bool GetBond(TByteReader& in, TBondLine& b) {
  char kind[kKindSize];
  if (!(in.Get(b.X1) && in.Get(b.X2) && in.Get(b.Y1) && in.Get(b.Y2) && in.Get(kind, kKindSize)))
    return false;
  // The program draws, upgrades and abbreviates only its own three kinds;
  // what follows the name's NUL is never looked at.
  const char* end = static_cast<const char*>(std::memchr(kind, 0, kKindSize));
  if (!end) return false;
  const auto known = BondKindFromName(std::string_view(kind, end - kind));
  if (!known) return false;
  b.Kind = *known;
  return true;
}

bool GetBracket(TByteReader& in, TBrackett& k) {
  return in.Get(k.Left) && in.Get(k.Right) && in.Get(k.Top) && in.Get(k.Bottom) && in.Get(k.Charge);
}

// A count, then that many records, each made blank and filled in file order.
template <class T>
bool GetList(TByteReader& in, int32_t limit, size_t recordSize, bool (*get)(TByteReader&, T&),
             TIArray<T>& list) {
  size_t n = 0;
  if (!in.GetCount(limit, recordSize, n)) return false;
  list.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    auto r = std::make_unique<T>();
    if (!get(in, *r)) return false;
    list.push_back(std::move(r));
  }
  return true;
}

bool Decode(const uint8_t* data, size_t size, TMolecule& m) {
  // The signature is compared as a NUL-terminated text: the ninth byte must
  // be the NUL, the tenth is never looked at.
  if (size < kSignatureSize || std::memcmp(data, kSignature, sizeof kSignature) != 0) return false;
  TByteReader in(data + kSignatureSize, size - kSignatureSize);
  if (!(in.Get(m.Flags.LastBonded) && in.Get(m.Flags.RingLock) && in.Get(m.Flags.Completed)))
    return false;

  return GetList(in, kMaxFileAtoms, kAtomRecordSize, GetAtom, m.Atoms) &&
         GetList(in, kMaxFileBonds, kBondRecordSize, GetBond, m.Bonds) &&
         GetList(in, kMaxFileBrackets, kBracketRecordSize, GetBracket, m.Brackets) &&
         MoleculeFits(kReadLimits, m.Flags, m.Atoms, m.Bonds, m.Brackets);
}

}  // namespace

bool MoleculeFits(const TMoleculeLimits& limits, const TMoleculeFlags& flags,
                  const TIArray<TAtom>& atoms, const TIArray<TBondLine>& bonds,
                  const TIArray<TBrackett>& brackets) {
  if (atoms.size() > static_cast<size_t>(limits.Atoms) ||
      bonds.size() > static_cast<size_t>(limits.Bonds) ||
      brackets.size() > static_cast<size_t>(limits.Brackets))
    return false;
  // LastBonded may stand one past the last atom: Undo-Back sets it to the
  // bond count, which equals the atom count after a ring template.
  if (flags.LastBonded < 0 || static_cast<size_t>(flags.LastBonded) > atoms.size()) return false;
  for (const auto& a : atoms)
    if (!AtomFits(limits, *a, atoms.size())) return false;
  for (const auto& b : bonds)
    if (!BondFits(limits, *b)) return false;
  for (const auto& k : brackets)
    if (!BracketFits(limits, *k)) return false;
  return true;
}

bool MoleculeIsStorable(const TMoleculeFlags& flags, const TIArray<TAtom>& atoms,
                        const TIArray<TBondLine>& bonds, const TIArray<TBrackett>& brackets) {
  return MoleculeFits(kWriteLimits, flags, atoms, bonds, brackets);
}

bool EncodeMolecule(const TMoleculeFlags& flags, const TIArray<TAtom>& atoms,
                    const TIArray<TBondLine>& bonds, const TIArray<TBrackett>& brackets,
                    std::vector<uint8_t>& out) {
  out.clear();
  if (!MoleculeIsStorable(flags, atoms, bonds, brackets)) return false;
  out.reserve(kEmptyFileSize + atoms.size() * kAtomRecordSize + bonds.size() * kBondRecordSize +
              brackets.size() * kBracketRecordSize);
  out.insert(out.end(), kSignature, kSignature + sizeof kSignature);
  out.push_back(0);
  Put(out, flags.LastBonded);
  Put(out, flags.RingLock);
  Put(out, flags.Completed);
  Put(out, static_cast<int32_t>(atoms.size()));
  for (const auto& a : atoms) PutAtom(out, *a);
  Put(out, static_cast<int32_t>(bonds.size()));
  for (const auto& b : bonds) PutBond(out, *b);
  Put(out, static_cast<int32_t>(brackets.size()));
  for (const auto& k : brackets) PutBracket(out, *k);
  return true;
}

bool DecodeMolecule(const uint8_t* data, size_t size, TMolecule& out) {
  TMolecule m;
  if (!Decode(data, size, m)) {
    out = TMolecule{};
    return false;
  }
  out = std::move(m);
  return true;
}
