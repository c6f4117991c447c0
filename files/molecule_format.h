// The molecule file: a 10-byte signature, then LastBonded, RingLock,
// Completed and the three lists, each behind its count. Every number is a
// 32-bit signed integer, least significant byte first, with no padding.
//
// Encoding and decoding work on byte buffers, so tests and the fuzzer need
// no files. A file is outside input: the decoder checks everything the rest
// of the program later indexes or computes with, and refuses a file that
// the program could not have written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/records.h"

constexpr size_t kSignatureSize = 10;  // "Tarvik95", NUL, one unused byte
// Signature, three values and three zero counts: the file of an empty board.
constexpr size_t kEmptyFileSize = kSignatureSize + 6 * 4;
constexpr size_t kAtomRecordSize = 100;
constexpr size_t kBondRecordSize = 26;
constexpr size_t kBracketRecordSize = 20;
constexpr size_t kKindSize = 10;  // the kind's name and NULs

// The bounds of a stored structure. Reading and writing apply the same
// rule (MoleculeFits) with two sets of bounds: the reader's leave room for
// everything one session of editing can add, so a file that opens can
// always be saved again, whatever the student does to it.
struct TMoleculeLimits {
  int32_t Atoms;
  int32_t Bonds;
  int32_t Brackets;
  int32_t Coordinate;  // X and Y of atoms, bond ends and bracket sides
  int32_t Count;       // electron and bond counts, charges of atoms and brackets
};

// What may be written. The builder never has more than 26 atoms (the tool
// buttons stop there and no lesson places more) nor more than kMaxBrackets
// brackets. Within 2^20 every sum, difference, offset and single-precision
// square later made of these numbers stays far inside 32 bits.
constexpr TMoleculeLimits kWriteLimits = {26, 52, kMaxBrackets, 1 << 20, 1 << 20};

// What may be read: the written bounds less the most one session can add.
// - Bond lines: a drop adds one line and bonds an atom that was unbonded
//   or new, a ring adds as many lines as atoms and only to an empty board,
//   Abbreviate H's only removes lines; so a session adds at most 26 lines,
//   and the program never makes more than 26 from an empty board.
// - Coordinates: a drop lands 30 px beside its target, a chain of them at
//   most 26 x 30 px beyond the file's atoms; a bracket lies 5 px outside
//   the atoms' cells (25 px right of and below their corners); Abbreviate
//   H's puts a hydrogen 15 px right of its partner, 30 px further on every
//   run for two hydrogens that are each other's partner. 2^16 covers all
//   of that and two thousand runs of Abbreviate H's.
// - Counts: an atom loses electrons only while it has free ones and gains
//   only while it needs some, so each count moves by at most the other's
//   value; drops and multiple bonds take at most two electrons each. At
//   2^12 a charge stays below 2^14 and the bracket's sum of 26 below 2^19.
constexpr TMoleculeLimits kReadLimits = {26, 26, kMaxBrackets, (1 << 20) - (1 << 16), 1 << 12};

constexpr int32_t kMaxFileAtoms = kReadLimits.Atoms;
constexpr int32_t kMaxFileBonds = kReadLimits.Bonds;
constexpr int32_t kMaxFileBrackets = kReadLimits.Brackets;

// The largest file the reader looks at; anything behind the last bracket
// record is never read.
constexpr size_t kMaxMoleculeFileSize = kEmptyFileSize + kMaxFileAtoms * kAtomRecordSize +
                                        kMaxFileBonds * kBondRecordSize +
                                        kMaxFileBrackets * kBracketRecordSize;

// The three builder values stored in the header.
struct TMoleculeFlags {
  int32_t LastBonded = 0;
  int32_t RingLock = 0;
  int32_t Completed = 0;
  bool operator==(const TMoleculeFlags&) const = default;
};

// A decoded file, held apart from any window until it has been accepted.
struct TMolecule {
  TMoleculeFlags Flags;
  TIArray<TAtom> Atoms;
  TIArray<TBondLine> Bonds;
  TIArray<TBrackett> Brackets;
};

// True when the structure keeps within the limits: counts, every atom
// index (Parent, Children, Links3D) -1 or a position in the list,
// LastBonded from 0 to the atom count, element codes 0 to 8, coordinates
// within Coordinate, electron and bond counts and charges within Count,
// every Kind exactly "single", "double" or "triple".
bool MoleculeFits(const TMoleculeLimits& limits, const TMoleculeFlags& flags,
                  const TIArray<TAtom>& atoms, const TIArray<TBondLine>& bonds,
                  const TIArray<TBrackett>& brackets);

// True when the structure can be saved (kWriteLimits).
bool MoleculeIsStorable(const TMoleculeFlags& flags, const TIArray<TAtom>& atoms,
                        const TIArray<TBondLine>& bonds, const TIArray<TBrackett>& brackets);

// Replaces out with the file's bytes. False, with out empty, when the
// structure is not storable: a file the reader would refuse is never made.
bool EncodeMolecule(const TMoleculeFlags& flags, const TIArray<TAtom>& atoms,
                    const TIArray<TBondLine>& bonds, const TIArray<TBrackett>& brackets,
                    std::vector<uint8_t>& out);

// Reads a file's bytes into out (replacing what it held). False when the
// signature is wrong, the data ends before the records it announces, a
// count is negative or beyond its limit, or the structure does not fit
// kReadLimits; out
// is then empty. Bytes behind the last bracket record are ignored.
bool DecodeMolecule(const uint8_t* data, size_t size, TMolecule& out);
