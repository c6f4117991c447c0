// What the program does with a molecule file after Molecule|Open, for any
// bytes: read them as the builder reads a file; when they are accepted,
// draw the structure, copy it to the clipboard, build its 3-D model, turn,
// move, spin and enlarge it, draw and copy the view, export the structure
// and the model in every format into memory (the model also with Real
// Geometry on), then edit the structure with the right button, Abbreviate
// H's, a drag and Undo-Back, and draw it again. Shared by the fuzz target
// and the corpus replay test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// False with the broken rule in fault when the 3-D model of an accepted
// file does not keep its rules (one model atom per atom, finite numbers).
// Crashes, reads past a buffer and undefined behaviour are the sanitizers'
// to find.
bool UseMoleculeFile(const uint8_t* data, size_t size, std::string& fault);
