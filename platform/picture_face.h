// Which resource pictures every backend draws rather than copies, so that
// they stay sharp at any pixel ratio: the atom pictures as their element
// symbol in letters, the electron as a round dot, the blank cell as white.
#pragma once

#include <string>

enum class TPictureFace { Pixels, Letters, Dot, Blank };

// A picture drawn as letters: the builder's and the legend's picture of each
// element, with its symbol. The seam knows no elements; the tests check,
// when compiled, that these are exactly the element table's pictures.
struct TLetterPicture {
  const char* Name;
  const char* Letters;
};
inline constexpr TLetterPicture kLetterPictures[] = {
    {"carbonatom", "C"},   {"hydrogenatom", "H"}, {"bitmap_2", "H"},      {"oxygenatom", "O"},
    {"nitrogenatom", "N"}, {"sulfuratom", "S"},   {"chlorineatom", "Cl"}, {"phosphorus", "P"},
    {"bromine", "Br"},     {"fluorine", "F"},
};

// The face of the named picture; for Letters, letters is set to the symbol.
TPictureFace PictureFace(const std::string& name, std::string& letters);
