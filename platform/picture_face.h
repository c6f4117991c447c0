// Which resource pictures every backend draws rather than copies, so that
// they stay sharp at any pixel ratio: the atom pictures as their element
// symbol in letters, the electron as a round dot, the blank cell as white.
#pragma once

#include <string>

enum class TPictureFace { Pixels, Letters, Dot, Blank };

// The face of the named picture; for Letters, letters is set to the symbol.
TPictureFace PictureFace(const std::string& name, std::string& letters);
