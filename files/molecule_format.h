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
constexpr size_t kKindSize = sizeof(TBonds{}.Kind);

// What a file may hold. The builder never has more than 26 atoms (the tool
// buttons stop there and no lesson places more). Every bond line binds an
// atom that was unbonded before (a dropped atom or a ring atom), so there
// are never more lines than atoms; twice that leaves room. Brackets have
// no limit of their own: each completion check of a finished ion adds one,
// each behind a message box, and each such step copies every bracket into
// the undo history; a million is beyond any session's reach.
constexpr int32_t kMaxFileAtoms = 26;
constexpr int32_t kMaxFileBonds = 2 * kMaxFileAtoms;
constexpr int32_t kMaxFileBrackets = 1 << 20;

// Coordinates and electron counts stay within this magnitude. The builder
// places atoms inside its window or at most two cells beyond its edges and
// no desktop window comes near a million pixels; within this bound every
// sum, difference, offset and single-precision square later made of these
// numbers stays far inside 32 bits.
constexpr int32_t kMaxFileValue = 1 << 20;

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
  TIArray<TBonds> Bonds;
  TIArray<TBrackett> Brackets;
};

// True when the structure is one the reader accepts: counts within the
// limits above, every atom index (Parent, Children, Links3D) -1 or a
// position in the list, LastBonded from 0 to the atom count, element codes
// 0 to 8, coordinates, electron counts and charges within kMaxFileValue,
// every Kind exactly "single", "double" or "triple".
bool MoleculeIsStorable(const TMoleculeFlags& flags, const TIArray<TAtom>& atoms,
                        const TIArray<TBonds>& bonds, const TIArray<TBrackett>& brackets);

// Replaces out with the file's bytes. False, with out empty, when the
// structure is not storable: a file the reader would refuse is never made.
bool EncodeMolecule(const TMoleculeFlags& flags, const TIArray<TAtom>& atoms,
                    const TIArray<TBonds>& bonds, const TIArray<TBrackett>& brackets,
                    std::vector<uint8_t>& out);

// Reads a file's bytes into out (replacing what it held). False when the
// signature is wrong, the data ends before the records it announces, a
// count is negative or beyond its limit, or a record is not storable; out
// is then empty. Bytes behind the last bracket record are ignored.
bool DecodeMolecule(const uint8_t* data, size_t size, TMolecule& out);
