// The structure in words, for a screen reader: what is bonded to what and
// how, the lone pairs, the charge and whether it is completed; the atom or
// bond under the board's keyboard cursor; and the shape the 3-D model
// gives it. The English texts are all here, marked for the catalogue; the
// caller hands in the lookup of the user's language.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/structure.h"

// A text in the user's language, looked up by its English text. An empty
// one keeps the English.
using TTranslate = std::function<std::string(const std::string&)>;

// A charge as chemists write it after a formula or beside an atom: "+",
// "2-"; empty for none.
std::string ChargeText(int32_t charge);

// The formula of the atoms on the board, not those waiting in the supply
// column at columnX, as students write it: with carbon bonded to hydrogen
// in Hill order (carbon, hydrogen, then the others by symbol, "C2H6O");
// otherwise the less electronegative element first ("SO2", "NH3", "PCl3",
// "OF2"), hydrogen first where none of it is bonded to nitrogen or
// phosphorus ("H2O", "HNO3", "H2CO3").
std::string BoardFormula(const TBondStructure& structure, int32_t columnX);

// "Water: oxygen bonded to two hydrogens, two lone pairs on oxygen;
// completed". The name leads when known; otherwise the board's formula
// with its charge ("SO4 2-").
std::string DescribeStructure(const TBondStructure& structure, const std::string& name,
                              int32_t columnX, const TTranslate& tr = {});

// Where the board's keyboard cursor stands, at (x, y): on an atom ("Cursor
// on hydrogen bonded to oxygen"), on a bond's middle ("Cursor on the
// double bond between carbon and oxygen") or, holding the atom held (an
// index of the structure's atoms, -1 for none), "Holding hydrogen".
std::string DescribeCursor(const TBondStructure& structure, int32_t columnX, int32_t x, int32_t y,
                           int32_t held, const TTranslate& tr = {});

// Where the 3-D model's angles come from.
enum class TAngleSource { Ideal, Measured, ForceField };

// One angle between two bonds at a centre of the model on screen, the
// three being indices of the structure's atoms.
struct TShownAngle {
  int32_t Centre = -1;
  int32_t First = -1;
  int32_t Second = -1;
  double Degrees = 0.0;
};

// The shape about each atom with two or more neighbours, as the 3-D model
// lays it out by electron domains, with the angle it shows: the ideal one
// ("bent; ideal angle 109.5 degrees") or, from a force field, the angles
// of the model at that centre ("bent; angle 104.0 degrees, relaxed by the
// MMFF94 force field"), or from the table of measured geometries
// ("bent; angle 104.5 degrees, as measured"). With more than one such atom each is named:
// "carbon 1 tetrahedral; ideal angle 109.5 degrees; ...".
std::string DescribeShape(const TBondStructure& structure, const TTranslate& tr = {},
                          TAngleSource source = TAngleSource::Ideal,
                          const std::vector<TShownAngle>& angles = {});

// The atom the 3-D view names the shape of: of the atoms with two or more
// neighbours, the one from which the farthest heavy atom is the fewest
// bonds away (the most central), with more neighbours breaking a tie; -1
// where there is none.
int32_t ShapeCentre(const TBondStructure& structure);

// The line under the 3-D model naming the shape about that atom: "Water:
// tetrahedral electron geometry, bent shape; ideal 109.5°", with ", measured
// 104.5°" where the angles come from the table of measured geometries.
// The name leads when known, else the formula with its charge; with more
// than one centre the line says which ("Ethanol at carbon 1: ...").
std::string ShapeLine(const TBondStructure& structure, const std::string& name,
                      const TTranslate& tr = {}, TAngleSource source = TAngleSource::Ideal,
                      const std::vector<TShownAngle>& angles = {});
