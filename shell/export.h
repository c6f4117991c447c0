// The ways a molecule leaves the program besides its own file: export to
// chemistry formats and pictures, print, the clipboard's text forms, and the
// 3-D model's files and real geometry. The chemistry engine is loaded on the
// first of these that needs it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "builder/bond_window.h"
#include "shape/shape_window.h"

// Molecule|Export...: the builder's molecule by the type of the chosen name.
void ExportStructure(TBondWindow& window);
// What Export writes for a name, by its type, into bytes instead of the
// file; false, after the same warning Export gives, when it cannot.
bool StructureExportBytes(TBondWindow& window, const std::string& path,
                          std::vector<uint8_t>& bytes);
// Molecule|Print...: the drawing with its formula and name under it.
void PrintStructure(TBondWindow& window);
// Edit|Copy to Clipboard's other forms: the SMILES as text and the Molfile.
void OfferChemistryForms(TBondWindow& window);

// The 3-D view's Export...: .mol, .sdf or .xyz in angstrom, .png or .svg.
void ExportModel(TShapeWindow& view, TBondWindow& source);
// The same for the 3-D view's Export..., from the model as it is shown.
bool ModelExportBytes(TShapeWindow& view, TBondWindow& source, const std::string& path,
                      std::vector<uint8_t>& bytes);
// Real Geometry on or off: the measured geometry where it is known, else
// the model relaxed with MMFF94 from the ideal placement; or the ideal
// model again. Also after the model was rebuilt
// (a new size) with it on.
void ShowRealGeometry(TShapeWindow& view, TBondWindow& source, bool on);

// The scale a picture's name asks for: 2 for "x@2x.png", 4 for "@4x", else 1.
int32_t PictureScale(const std::string& path);
