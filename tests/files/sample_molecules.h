// Structures as the builder leaves them (positions, dot flags, links and
// counts after the drops, multiple bonds and completion checks), and the
// seed files of the fuzz corpus made from them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/molecule_format.h"

struct TSample {
  std::string Name;
  TMolecule Molecule;
};

TMolecule Methane();                      // carbon at (185, 135), four hydrogens, completed
TMolecule Water();                        // oxygen with two lone pairs
TMolecule Hydronium();                    // charged +1, one bracket
TMolecule CarbonMonoxide();               // a triple bond
TMolecule Benzene();                      // aromatic ring template, six hydrogens; RingLock 1
TMolecule HalfEthane();                   // two carbons bonded, a hydrogen still in the column
TMolecule ChlorideIon(int32_t brackets);  // one chloride, completion checked repeatedly
TMolecule FullColumn();                   // 26 unbonded atoms of every element
// One atom and one bond whose every field holds a different value, so a
// field read from the wrong offset shows.
TMolecule Distinctive();

std::vector<TSample> SampleMolecules();

// Edge cases of the format beside the samples: "valid-" files must be
// accepted, "bad-" files refused.
struct TSeedFile {
  std::string Name;
  std::vector<uint8_t> Bytes;
};
std::vector<TSeedFile> SeedFiles();

std::vector<uint8_t> Encode(const TMolecule& m);
TMolecule Copy(const TMolecule& m);
bool SameMolecule(const TMolecule& a, const TMolecule& b);

// Little-endian number at a byte offset, for building and checking files.
int32_t ReadInt(const std::vector<uint8_t>& bytes, size_t offset);
void WriteInt(std::vector<uint8_t>& bytes, size_t offset, int32_t v);
