#include "platform/picture_face.h"

#include <map>

TPictureFace PictureFace(const std::string& name, std::string& letters) {
  // The pictures' own letters stand 12 pixels high with 2-pixel strokes,
  // centred in the picture.
  static const std::map<std::string, std::string> symbols = {
      {"carbonatom", "C"},   {"hydrogenatom", "H"}, {"bitmap_2", "H"},      {"oxygenatom", "O"},
      {"nitrogenatom", "N"}, {"sulfuratom", "S"},   {"chlorineatom", "Cl"}, {"phosphorus", "P"},
      {"bromine", "Br"},     {"fluorine", "F"},
  };
  if (auto s = symbols.find(name); s != symbols.end()) {
    letters = s->second;
    return TPictureFace::Letters;
  }
  if (name == "electron") return TPictureFace::Dot;
  if (name == "blank") return TPictureFace::Blank;
  return TPictureFace::Pixels;
}
