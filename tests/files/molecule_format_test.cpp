/*
 * Checks the byte layout that EncodeMolecule writes and DecodeMolecule reads, and where the two
 * draw their limits. Several tests encode a sample, patch a value or a few bytes at a computed
 * offset and ask Decodes for the verdict; others make a whole round trip and compare structures or
 * bytes. Two tests change a structure in memory instead, to show that the writer accepts more than
 * the reader but still refuses broken data.
 */
#include "files/molecule_format.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>

#include "tests/files/sample_molecules.h"

namespace {

// Offsets in a file with five atoms and four bonds (methane).
constexpr size_t kAtom0 = 26;
// The 26 bytes before the first atom are ten of signature, twelve for the three flag values and
// four for the atom count. An atom record takes 100 bytes, so Atom(1) is 126 and Atom(4) is 426.
size_t Atom(size_t i) { return kAtom0 + i * kAtomRecordSize; }
constexpr size_t kMethaneBonds = kAtom0 + 5 * kAtomRecordSize;  // the bond count
// The 4 skips the bond count, so Bond(0) is 530. A record holds X1, X2, Y1 and Y2 in its first 16
// bytes and the kind text in the ten after them, which is why kinds are patched at Bond(i) + 16.
size_t Bond(size_t i) { return kMethaneBonds + 4 + i * kBondRecordSize; }
constexpr size_t kMethaneBrackets = kMethaneBonds + 4 + 4 * kBondRecordSize;

bool Decodes(const std::vector<uint8_t>& bytes) {
  TMolecule m;
  return DecodeMolecule(bytes.data(), bytes.size(), m);
}

TEST(MoleculeFormat, EmptyStructureIsSignatureThreeValuesAndThreeZeroCounts) {
  std::vector<uint8_t> expected = {'T', 'a', 'r', 'v', 'i', 'k', '9', '5', 0, 0};
  // Ten bytes of signature, three values and three counts of four bytes: 10 + 12 + 12 = 34. The
  // size sums below start from the same 34.
  expected.resize(34, 0);
  EXPECT_EQ(Encode(TMolecule{}), expected);

  TMolecule back;
  ASSERT_TRUE(DecodeMolecule(expected.data(), expected.size(), back));
  EXPECT_TRUE(back.Atoms.empty());
  EXPECT_TRUE(back.Bonds.empty());
  EXPECT_TRUE(back.Brackets.empty());
  EXPECT_EQ(back.Flags, TMoleculeFlags{});
}

TEST(MoleculeFormat, FieldsStandAtTheirOffsetsInTheFilesOrder) {
  // The first atom, the line and the bracket have a different value in each of their fields, so
  // two fields in swapped order fail here. A round trip would miss that if reader and writer
  // swapped them alike.
  const std::vector<uint8_t> b = Encode(Distinctive());
  // Has to stop the test on failure, because the memcmp below reads at a fixed offset without
  // checking bounds.
  ASSERT_EQ(b.size(), 34 + 20 * kAtomRecordSize + kBondRecordSize + kBracketRecordSize);
  struct TField {
    const char* Name;
    size_t Offset;
    int32_t Value;
  };
  const size_t bonds = kAtom0 + 20 * kAtomRecordSize;
  const size_t brackets = bonds + 4 + kBondRecordSize;
  // The two entries for the next atom pin the record length to 100 bytes. A zero at +100 could be
  // there by chance, but the 8 at +112 is the ElectronsNeeded of an untouched atom, 12 bytes into
  // the second record.
  const TField fields[] = {
      {"LastBonded", 10, 7},
      {"RingLock", 14, 1},
      {"Completed", 18, 1},
      {"atom count", 22, 20},
      {"X", kAtom0 + 0, 101},
      {"Y", kAtom0 + 4, 102},
      {"FreeElectrons", kAtom0 + 8, 3},
      {"ElectronsNeeded", kAtom0 + 12, 4},
      {"Parent", kAtom0 + 16, 12},
      {"BondCount", kAtom0 + 20, 6},
      {"Element", kAtom0 + 24, 7},
      {"Charge", kAtom0 + 28, -8},
      {"Bonded", kAtom0 + 32, 9},
      {"Children[0]", kAtom0 + 36, 13},
      {"Children[1]", kAtom0 + 40, 14},
      {"Children[2]", kAtom0 + 44, -1},
      {"Children[3]", kAtom0 + 48, 15},
      {"DotBlocked[0]", kAtom0 + 52, 21},
      {"DotBlocked[7]", kAtom0 + 80, 28},
      {"Links3D[0]", kAtom0 + 84, 16},
      {"Links3D[3]", kAtom0 + 96, 19},
      {"next atom's X", kAtom0 + 100, 0},
      {"next atom's ElectronsNeeded", kAtom0 + 112, 8},
      {"bond count", bonds, 1},
      {"X1", bonds + 4, 1001},
      {"X2", bonds + 8, 1002},
      {"Y1", bonds + 12, 1003},
      {"Y2", bonds + 16, 1004},
      {"bracket count", brackets, 1},
      {"Left", brackets + 4, 2001},
      {"Right", brackets + 8, 2002},
      {"Top", brackets + 12, 2003},
      {"Bottom", brackets + 16, 2004},
      {"Charge", brackets + 20, -3},
  };
  for (const TField& f : fields) EXPECT_EQ(ReadInt(b, f.Offset), f.Value) << f.Name;
  for (int k = 0; k < 8; ++k) EXPECT_EQ(ReadInt(b, kAtom0 + 52 + 4 * k), 21 + k) << "dot " << k;
  const uint8_t kind[10] = {'d', 'o', 'u', 'b', 'l', 'e', 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(&b[bonds + 20], kind, 10), 0);
  // Little-endian: -3 is FD FF FF FF.
  EXPECT_EQ(b[brackets + 20], 0xFD);
  EXPECT_EQ(b[brackets + 23], 0xFF);
}

TEST(MoleculeFormat, EverySampleReadsBackEqualAndWritesTheSameBytes) {
  for (const TSample& s : SampleMolecules()) {
    SCOPED_TRACE(s.Name);
    const std::vector<uint8_t> bytes = Encode(s.Molecule);
    // Encode does not report the writer's result, so an empty vector is how a refusal shows.
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.size(), 34 + s.Molecule.Atoms.size() * kAtomRecordSize +
                                s.Molecule.Bonds.size() * kBondRecordSize +
                                s.Molecule.Brackets.size() * kBracketRecordSize);
    TMolecule back;
    ASSERT_TRUE(DecodeMolecule(bytes.data(), bytes.size(), back));
    EXPECT_TRUE(SameMolecule(back, s.Molecule));
    // Comparing bytes as well catches a stored field that the equality operators pass over.
    EXPECT_EQ(Encode(back), bytes);
  }
}

TEST(MoleculeFormat, MethaneReadsBackFieldByFieldInOrder) {
  const TMolecule methane = Methane();
  TMolecule back;
  const std::vector<uint8_t> bytes = Encode(methane);
  ASSERT_TRUE(DecodeMolecule(bytes.data(), bytes.size(), back));
  ASSERT_EQ(back.Atoms.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    const TAtom& a = *back.Atoms[i];
    const TAtom& e = *methane.Atoms[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(a.X, e.X);
    EXPECT_EQ(a.Y, e.Y);
    EXPECT_EQ(a.Element, e.Element);
    EXPECT_EQ(a.Parent, e.Parent);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(a.Children[k], e.Children[k]);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(a.Links3D[k], e.Links3D[k]);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(a.DotBlocked[k], e.DotBlocked[k]);
    EXPECT_TRUE(a == e);
  }
  ASSERT_EQ(back.Bonds.size(), 4u);
  // The first drop in Methane is on the left of the carbon at 185, 135, so its line runs from 185
  // to 175. Finding it at index 0 shows that the list keeps its order.
  EXPECT_EQ(back.Bonds[0]->X1, 185);
  EXPECT_EQ(back.Bonds[0]->X2, 175);
  EXPECT_EQ(back.Bonds[3]->Kind, TBondKind::Single);
  EXPECT_EQ(back.Flags.LastBonded, 4);
  EXPECT_EQ(back.Flags.Completed, 1);
}

TEST(MoleculeFormat, NinthByteMustBeNulAndTenthIsIgnored) {
  const std::vector<uint8_t> methane = Encode(Methane());
  for (int v = 1; v < 256; ++v) {
    std::vector<uint8_t> b = methane;
    b[8] = static_cast<uint8_t>(v);
    EXPECT_FALSE(Decodes(b)) << "ninth byte " << v;
  }
  for (int v = 0; v < 256; ++v) {
    std::vector<uint8_t> b = methane;
    b[9] = static_cast<uint8_t>(v);
    EXPECT_TRUE(Decodes(b)) << "tenth byte " << v;
  }
}

TEST(MoleculeFormat, EveryTruncationIsRefusedAndLeavesNothing) {
  for (const TSample& s : SampleMolecules()) {
    const std::vector<uint8_t> bytes = Encode(s.Molecule);
    for (size_t n = 0; n < bytes.size(); ++n) {
      // The target starts out filled, so a reader that returns false but leaves the old atoms, or
      // keeps the part it has read, fails the checks below. Lengths run from 0 to one byte short
      // of the whole file.
      TMolecule out = Methane();
      EXPECT_FALSE(DecodeMolecule(bytes.data(), n, out)) << s.Name << " cut to " << n;
      EXPECT_TRUE(out.Atoms.empty() && out.Bonds.empty() && out.Brackets.empty())
          << s.Name << " cut to " << n;
      EXPECT_EQ(out.Flags, TMoleculeFlags{});
    }
  }
  TMolecule out;
  // An empty buffer may come with a null pointer, so the length must be tested before the data is
  // touched.
  EXPECT_FALSE(DecodeMolecule(nullptr, 0, out));
}

TEST(MoleculeFormat, BytesBehindTheLastBracketAreIgnored) {
  std::vector<uint8_t> b = Encode(Hydronium());
  b.insert(b.end(), {'T', 'a', 'r', 'v', 'i', 'k', '9', '5', 0, 0xFF, 0xFF, 0xFF, 0x7F});
  TMolecule back;
  ASSERT_TRUE(DecodeMolecule(b.data(), b.size(), back));
  EXPECT_TRUE(SameMolecule(back, Hydronium()));
}

TEST(MoleculeFormat, KindIsReadAsTextAndWrittenWithZeroPadding) {
  std::vector<uint8_t> b = Encode(Methane());
  // The text ends at the first NUL and what follows is noise, so this field reads as Double.
  // Written again it must be the word and four zeros, which only a comparison of bytes can show.
  std::memcpy(&b[Bond(1) + 16], "double\0xyz", 10);
  std::memcpy(&b[Bond(2) + 16], "triple\0\1\2\3", 10);
  TMolecule back;
  ASSERT_TRUE(DecodeMolecule(b.data(), b.size(), back));
  EXPECT_EQ(back.Bonds[1]->Kind, TBondKind::Double);
  EXPECT_EQ(back.Bonds[2]->Kind, TBondKind::Triple);
  const std::vector<uint8_t> again = Encode(back);
  const uint8_t padded[10] = {'d', 'o', 'u', 'b', 'l', 'e', 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(&again[Bond(1) + 16], padded, 10), 0);
}

TEST(MoleculeFormat, OnlyTheThreeKindsTheProgramWritesAreRead) {
  // Ten bytes are copied from each literal, so the NULs have to be counted. The entry with the
  // byte E9 has six characters and three written NULs; the literal's own closing NUL is the tenth
  // byte.
  const struct {
    const char* Bytes;  // ten bytes
    bool Accepted;
  } kinds[] = {
      {"single\0\0\0\0", true},    {"double\0\0\0\0", true},   {"triple\0\0\0\0", true},
      {"Triple\0\0\0\0", false},   {"tr\xe9ple\0\0\0", false}, {"\0\0\0\0\0\0\0\0\0\0", false},
      {"quadruple\0", false},      {"singl\0\0\0\0\0", false}, {"single \0\0\0", false},
      {"\x01single\0\0\0", false},
  };
  const std::vector<uint8_t> methane = Encode(Methane());
  for (const auto& k : kinds) {
    std::vector<uint8_t> b = methane;
    std::memcpy(&b[Bond(3) + 16], k.Bytes, 10);
    EXPECT_EQ(Decodes(b), k.Accepted) << k.Bytes;
  }
}

// One value patched into methane's file: accepted or refused.
struct TPatch {
  const char* Name;
  // Counted from the start of the file, not of the record.
  size_t Offset;
  int32_t Value;
  bool Accepted;
};

TEST(MoleculeFormat, ValuesAreCheckedAgainstWhatTheProgramUses) {
  // With five atoms an index field may hold -1 to 4, but LastBonded may reach 5. Atom count 4
  // makes the fifth atom's X, 185, the bond count, and that many records do not fit in the rest.
  // Atom count 6 takes bond bytes for a sixth atom, whose Parent would be the first line's Y2,
  // 145, far past the atoms.
  const TPatch patches[] = {
      {"LastBonded = atom count", 10, 5, true},
      {"LastBonded past the atoms", 10, 6, false},
      {"LastBonded negative", 10, -1, false},
      {"RingLock any value", 14, INT32_MIN, true},
      {"Completed any value", 18, 77, true},
      {"atom count 27", 22, 27, false},
      {"atom count negative", 22, -5, false},
      {"atom count beyond the data", 22, 6, false},
      {"atom count lower than the data", 22, 4, false},
      {"Parent last atom", Atom(1) + 16, 4, true},
      {"Parent none", Atom(1) + 16, -1, true},
      {"Parent past the atoms", Atom(1) + 16, 5, false},
      {"Parent below none", Atom(1) + 16, -2, false},
      {"Parent huge", Atom(1) + 16, INT32_MAX, false},
      {"Children[3] past the atoms", Atom(0) + 48, 5, false},
      {"Children[0] negative", Atom(2) + 36, INT32_MIN, false},
      {"Links3D[0] an atom", Atom(3) + 84, 0, true},
      {"Links3D[2] past the atoms", Atom(3) + 92, 5, false},
      {"Element 8", Atom(0) + 24, 8, true},
      {"Element 9", Atom(0) + 24, 9, false},
      {"Element -1", Atom(0) + 24, -1, false},
      {"X at the limit", Atom(0) + 0, -kReadLimits.Coordinate, true},
      {"X beyond the limit", Atom(0) + 0, -kReadLimits.Coordinate - 1, false},
      {"Y beyond the limit", Atom(4) + 4, kReadLimits.Coordinate + 1, false},
      {"FreeElectrons huge", Atom(1) + 8, INT32_MAX, false},
      {"ElectronsNeeded hugely negative", Atom(1) + 12, INT32_MIN, false},
      {"BondCount huge", Atom(0) + 20, INT32_MAX, false},
      {"Charge at the limit", Atom(0) + 28, kReadLimits.Count, true},
      {"Charge beyond the limit", Atom(0) + 28, kReadLimits.Count + 1, false},
      {"ElectronsNeeded beyond the limit", Atom(2) + 12, -kReadLimits.Count - 1, false},
      {"Charge lowest", Atom(0) + 28, INT32_MIN, false},
      {"Bonded any value", Atom(0) + 32, INT32_MIN, true},
      {"DotBlocked any value", Atom(0) + 52 + 28, -7, true},
      {"bond X1 beyond", Bond(0) + 0, kReadLimits.Coordinate + 1, false},
      {"bond Y2 beyond", Bond(3) + 12, -kReadLimits.Coordinate - 1, false},
      {"bond count negative", kMethaneBonds, -1, false},
      {"bond count beyond the data", kMethaneBonds, 5, false},
      {"bond count huge", kMethaneBonds, INT32_MAX, false},
      {"bracket count beyond the data", kMethaneBrackets, 1, false},
      {"bracket count beyond its limit", kMethaneBrackets, kMaxFileBrackets + 1, false},
      {"bracket count negative", kMethaneBrackets, INT32_MIN, false},
  };
  const std::vector<uint8_t> methane = Encode(Methane());
  for (const TPatch& p : patches) {
    std::vector<uint8_t> b = methane;
    WriteInt(b, p.Offset, p.Value);
    EXPECT_EQ(Decodes(b), p.Accepted) << p.Name << " (" << p.Value << " at " << p.Offset << ")";
  }
}

TEST(MoleculeFormat, BracketValuesAreChecked) {
  // Four atoms and three bonds stand before it: 26 + 400 + 4 + 78 + 4 = 512, the first byte behind
  // the bracket count. The charge follows the four sides, 16 bytes in.
  const size_t bracket = kAtom0 + 4 * kAtomRecordSize + 4 + 3 * kBondRecordSize + 4;
  const TPatch patches[] = {
      {"Left beyond", bracket + 0, INT32_MIN, false},
      {"Bottom beyond", bracket + 12, kReadLimits.Coordinate + 1, false},
      {"Charge lowest", bracket + 16, INT32_MIN, false},
      {"Charge at the limit", bracket + 16, -kReadLimits.Count, true},
      {"Charge beyond the limit", bracket + 16, kReadLimits.Count + 1, false},
  };
  const std::vector<uint8_t> hydronium = Encode(Hydronium());
  // The bracket count and the ion's charge are both 1. Finding them proves the offset; with a
  // wrong one the patches would hit other fields and a refusal would mean nothing.
  ASSERT_EQ(ReadInt(hydronium, bracket - 4), 1);
  ASSERT_EQ(ReadInt(hydronium, bracket + 16), 1);
  for (const TPatch& p : patches) {
    std::vector<uint8_t> b = hydronium;
    WriteInt(b, p.Offset, p.Value);
    EXPECT_EQ(Decodes(b), p.Accepted) << p.Name;
  }
}

TEST(MoleculeFormat, KindWithoutNulInItsTenBytesIsRefused) {
  std::vector<uint8_t> b = Encode(Methane());
  // Ten letters fill the field, so the search for the NUL must end with the field and not run on
  // into the next record. A NUL as the seventh byte makes it valid again, whatever stands behind
  // it.
  std::memcpy(&b[Bond(2) + 16], "singlesing", 10);
  EXPECT_FALSE(Decodes(b));
  std::memcpy(&b[Bond(2) + 16], "single\0sin", 10);
  EXPECT_TRUE(Decodes(b));
}

TEST(MoleculeFormat, TheLargestFileTheReaderTakesIsItsCap) {
  // FullColumn brings the highest number of atoms. With bonds and brackets at their own limits the
  // size must equal kMaxMoleculeFileSize, so a longer record or a higher limit has to be followed
  // by a new cap.
  TMolecule m = FullColumn();
  for (int32_t i = 0; i < kMaxFileBonds; ++i)
    m.Bonds.push_back(std::make_unique<TBondLine>(i, i + 10, 5, 5));
  for (int32_t i = 0; i < kMaxFileBrackets; ++i)
    m.Brackets.push_back(std::make_unique<TBrackett>(545, 575, 5, 35 + i % 7, -1));
  std::vector<uint8_t> b = Encode(m);
  ASSERT_EQ(b.size(), kMaxMoleculeFileSize);
  TMolecule back;
  ASSERT_TRUE(DecodeMolecule(b.data(), b.size(), back));
  EXPECT_EQ(back.Brackets.size(), static_cast<size_t>(kMaxFileBrackets));
  EXPECT_EQ(*back.Brackets.back(), *m.Brackets.back());

  // The program never makes one bracket more: it cannot be written, and is
  // refused when read.
  m.Brackets.push_back(std::make_unique<TBrackett>());
  std::vector<uint8_t> more;
  EXPECT_FALSE(EncodeMolecule(m.Flags, m.Atoms, m.Bonds, m.Brackets, more));
  // The count is located from the end of the data, so it must be patched before the resize moves
  // that end. The added record is complete, so missing bytes cannot be the reason for the refusal.
  WriteInt(b, b.size() - kMaxFileBrackets * kBracketRecordSize - 4, kMaxFileBrackets + 1);
  b.resize(b.size() + kBracketRecordSize, 0);
  EXPECT_FALSE(Decodes(b));
}

// Between the reader's bounds and the writer's lies the room one session
// of editing needs: such a structure is saved, but not opened again.
TEST(MoleculeFormat, WhatEditingAddsBeyondTheReadersBoundsIsStillWritten) {
  struct TCase {
    const char* Name;
    std::function<void(TMolecule&)> Grow;
  };
  const TCase cases[] = {
      {"the writer's bond lines",
       [](TMolecule& m) {
         while (m.Bonds.size() < static_cast<size_t>(kWriteLimits.Bonds))
           m.Bonds.push_back(std::make_unique<TBondLine>(0, 10, 5, 5));
       }},
      {"X at the writer's limit", [](TMolecule& m) { m.Atoms[3]->X = -kWriteLimits.Coordinate; }},
      {"bond Y at the writer's limit",
       [](TMolecule& m) {
         m.Bonds.push_back(std::make_unique<TBondLine>(0, 0, 0, kWriteLimits.Coordinate));
       }},
      {"charge at the writer's limit",
       [](TMolecule& m) { m.Atoms[0]->Charge = kWriteLimits.Count; }},
      {"bracket beyond the reader's range",
       [](TMolecule& m) {
         // A box reaches 5 to the left of its atom and 25 below it, as 545 and 35 do for the
         // chloride ion at 550, 10. Here the atom would stand at the reader's limits, and the
         // charge is what 26 atoms at the reader's limit add up to.
         m.Brackets.push_back(std::make_unique<TBrackett>(-kReadLimits.Coordinate - 5, 0, 0,
                                                          kReadLimits.Coordinate + 25,
                                                          26 * kReadLimits.Count));
       }},
  };
  for (const TCase& c : cases) {
    TMolecule m = FullColumn();
    c.Grow(m);
    const std::vector<uint8_t> b = Encode(m);
    // Must come before the check of Decodes: an empty vector is refused too, and the case would
    // pass with nothing written.
    ASSERT_FALSE(b.empty()) << c.Name;
    EXPECT_FALSE(Decodes(b)) << c.Name;
  }
}

TEST(MoleculeFormat, WhatTheReaderWouldRefuseIsNeverWritten) {
  struct TCase {
    const char* Name;
    std::function<void(TMolecule&)> Spoil;
  };
  // FullColumn has 26 atoms, so 25 is the highest index and 26 the highest LastBonded.
  const TCase cases[] = {
      {"27 atoms", [](TMolecule& m) { m.Atoms.push_back(std::make_unique<TAtom>()); }},
      {"53 bonds",
       [](TMolecule& m) {
         for (int i = 0; i < 53; ++i) m.Bonds.push_back(std::make_unique<TBondLine>());
       }},
      {"Parent past the atoms", [](TMolecule& m) { m.Atoms[3]->Parent = 26; }},
      {"Links3D below none", [](TMolecule& m) { m.Atoms[0]->Links3D[1] = -2; }},
      {"Element 9", [](TMolecule& m) { m.Atoms[25]->Element = 9; }},
      {"X too far", [](TMolecule& m) { m.Atoms[0]->X = INT32_MAX; }},
      {"LastBonded past the atoms", [](TMolecule& m) { m.Flags.LastBonded = 27; }},
      {"Kind none of the three",
       [](TMolecule& m) {
         m.Bonds.push_back(std::make_unique<TBondLine>());
         m.Bonds.back()->Kind = static_cast<TBondKind>(4);
       }},
      {"bracket charge lowest",
       [](TMolecule& m) {
         m.Brackets.push_back(std::make_unique<TBrackett>(0, 0, 0, 0, INT32_MIN));
       }},
  };
  for (const TCase& c : cases) {
    TMolecule m = FullColumn();
    ASSERT_FALSE(Encode(m).empty());
    c.Spoil(m);
    // Starts with three bytes so that a writer which fails without clearing its output is noticed.
    // Encode depends on the clearing, as it returns the output without looking at the result.
    std::vector<uint8_t> out = {1, 2, 3};
    EXPECT_FALSE(EncodeMolecule(m.Flags, m.Atoms, m.Bonds, m.Brackets, out)) << c.Name;
    EXPECT_TRUE(out.empty()) << c.Name;
  }
}

TEST(MoleculeFormat, SeedFilesAreAcceptedOrRefusedAsNamed) {
  for (const TSeedFile& s : SeedFiles()) {
    // The prefix of the name is the expected verdict. A seed with neither prefix stops the test,
    // so a new one has to say what it expects.
    const bool valid = s.Name.rfind("valid-", 0) == 0;
    ASSERT_TRUE(valid || s.Name.rfind("bad-", 0) == 0) << s.Name;
    EXPECT_EQ(Decodes(s.Bytes), valid) << s.Name;
  }
}

}  // namespace
