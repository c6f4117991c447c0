#include "platform/picture_face.h"

#include <map>

TPictureFace PictureFace(const std::string& name, std::string& letters) {
  // The pictures' own letters stand 12 pixels high with 2-pixel strokes,
  // centred in the picture.
  static const std::map<std::string, std::string> symbols = [] {
    std::map<std::string, std::string> m;
    for (const TLetterPicture& p : kLetterPictures) m.emplace(p.Name, p.Letters);
    return m;
  }();
  if (auto s = symbols.find(name); s != symbols.end()) {
    letters = s->second;
    return TPictureFace::Letters;
  }
  if (name == "electron") return TPictureFace::Dot;
  if (name == "blank") return TPictureFace::Blank;
  return TPictureFace::Pixels;
}
