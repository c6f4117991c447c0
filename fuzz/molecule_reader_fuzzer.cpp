// Feeds arbitrary bytes to the molecule file reader. Besides the
// sanitizers' findings, it stops on any accepted file that breaks what the
// rest of the program relies on, or that does not write back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "files/molecule_format.h"

namespace {

void Require(bool ok) {
  if (!ok) __builtin_trap();
}

bool IsIndex(int32_t v, size_t n) { return v == -1 || (v >= 0 && static_cast<size_t>(v) < n); }

bool Same(const TMolecule& a, const TMolecule& b) {
  return a.Flags == b.Flags && SameList(a.Atoms, b.Atoms) && SameList(a.Bonds, b.Bonds) &&
         SameList(a.Brackets, b.Brackets);
}

// The index look-ups and the 32-bit arithmetic that the builder, its
// drawing and the 3-D model do with a structure; the undefined-behaviour
// sanitizer stops on any overflow.
int64_t UseLikeTheProgram(const TMolecule& m) {
  const size_t n = m.Atoms.size();
  int64_t sink = 0;
  int32_t charge = 0;
  int32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (size_t i = 0; i < n; ++i) {
    const TAtom& a = *m.Atoms[i];
    Require(ElementInfo(a.Element).Picture != nullptr);
    Require(IsIndex(a.Parent, n));
    if (a.Parent >= 0) sink += m.Atoms[static_cast<size_t>(a.Parent)]->X;
    for (int32_t c : a.Children) {
      Require(IsIndex(c, n));
      if (c >= 0) sink += m.Atoms[static_cast<size_t>(c)]->Y + 15;
    }
    for (int32_t l : a.Links3D) Require(IsIndex(l, n));
    charge += a.Charge;
    const int32_t domains = a.BondCount == 1 ? 1 : a.BondCount + a.FreeElectrons / 2;
    sink += domains + (a.FreeElectrons + 1) + (a.ElectronsNeeded - 2) + (a.Charge - 1);
    sink += (a.X - 30) + (a.X + 30) + (a.Y - 30) + (a.Y + 30) + (a.X + 18) + (a.Y + 20);
    if (i == 0 || a.X < minX) minX = a.X;
    if (i == 0 || a.X > maxX) maxX = a.X;
    if (i == 0 || a.Y < minY) minY = a.Y;
    if (i == 0 || a.Y > maxY) maxY = a.Y;
    const float dx = static_cast<float>(a.X - minX), dy = static_cast<float>(a.Y - maxY);
    sink += static_cast<int64_t>(dx * dx - dy * dy) / 1024;
  }
  if (n > 0) {
    const int32_t left = minX - 5, right = maxX + 25, top = minY - 5, bottom = maxY + 25;
    const int32_t dx = right - left, dy = bottom - top;
    sink += 2 * dx - dy + 2 * dy - dx + (right + left) / 2 + (bottom + top) / 2;
  }
  sink += charge;
  for (const auto& b : m.Bonds) {
    Require(IsBondKind(b->Kind));
    sink += (b->X1 + b->X2) / 2 + (b->Y1 + b->Y2) / 2 + (b->X1 - 5) + (b->Y1 + 5) + (b->X2 + 3) +
            (b->Y2 - 3) + (b->X1 - b->X2);
  }
  for (const auto& k : m.Brackets)
    sink += std::abs(k->Charge) + (k->Right + 5) + (k->Left + 10) + (k->Right - 10) +
            (k->Bottom - k->Top);
  Require(m.Flags.LastBonded >= 0 && static_cast<size_t>(m.Flags.LastBonded) <= n);
  return sink;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TMolecule m;
  if (!DecodeMolecule(data, size, m)) {
    Require(m.Atoms.empty() && m.Bonds.empty() && m.Brackets.empty());
    return 0;
  }
  Require(m.Atoms.size() <= static_cast<size_t>(kMaxFileAtoms));
  Require(m.Bonds.size() <= static_cast<size_t>(kMaxFileBonds));
  Require(m.Brackets.size() <= static_cast<size_t>(kMaxFileBrackets));
  volatile int64_t sink = UseLikeTheProgram(m);
  (void)sink;

  // Every accepted file writes back, and what it writes reads back equal.
  std::vector<uint8_t> again;
  Require(EncodeMolecule(m.Flags, m.Atoms, m.Bonds, m.Brackets, again));
  Require(again.size() <= size);
  Require(std::memcmp(again.data(), data, 9) == 0);
  TMolecule back;
  Require(DecodeMolecule(again.data(), again.size(), back));
  Require(Same(back, m));
  std::vector<uint8_t> third;
  Require(EncodeMolecule(back.Flags, back.Atoms, back.Bonds, back.Brackets, third));
  Require(third == again);
  return 0;
}
