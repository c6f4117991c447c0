/*
 * Turns XPM text into 32-bit pixels and keeps the compiled-in pictures decoded while the program
 * runs. ResourcePicture looks in its cache first, then in the build's table, and hands the strings
 * it finds to DecodeXpm. That checks the header, builds a table from key to colour with ColourOf
 * and HexValue, and looks each pixel up in it. Bad input comes back as false from step to step and
 * ends as a null pointer in ResourcePicture.
 */
#include "platform/web/xpm.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>

namespace {

constexpr int32_t kMaxSide = 4096;
constexpr int32_t kMaxCharsPerPixel = 4;

bool HexValue(const std::string& hex, uint32_t& rgb) {
  // #RGB, #RRGGBB or #RRRRGGGGBBBB: the top byte of each channel counts.
  if (hex.empty() || hex.size() % 3 != 0 || hex.size() > 12) return false;
  for (char c : hex)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  const size_t n = hex.size() / 3;
  rgb = 0;
  for (size_t i = 0; i < 3; ++i) {
    uint32_t v = static_cast<uint32_t>(std::strtoul(hex.substr(i * n, n).c_str(), nullptr, 16));
    // A single digit is doubled, since 17 is 0x11: "F80" gives FF, 88 and 00. Longer channels lose
    // their low digits, so FFFF shifted right by 8 is FF.
    if (n == 1) v *= 17;
    if (n > 2) v >>= 4 * (n - 2);
    rgb = (rgb << 8) | v;
  }
  return true;
}

// The colour of one colour line after its key: "c #FF0000", "c None",
// possibly with other visuals ("s name", "m #000000") around it.
bool ColourOf(const std::string& spec, uint32_t& argb) {
  std::istringstream words(spec);
  std::string key, value;
  std::string colour;
  while (words >> key) {
    if (!(words >> value)) return false;
    // A "c" entry wins wherever it stands; a grey or mono one is taken only while nothing was
    // found, so "m #000000 c #FF0000" gives red.
    if (key == "c" || (colour.empty() && (key == "g" || key == "m" || key == "g4"))) colour = value;
  }
  if (colour.empty()) return false;
  std::string lower;
  for (char c : colour) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "none") {
    argb = 0;
    return true;
  }
  if (lower == "black") {
    argb = 0xFF000000u;
    return true;
  }
  if (lower == "white") {
    argb = 0xFFFFFFFFu;
    return true;
  }
  uint32_t rgb = 0;
  if (colour[0] != '#' || !HexValue(colour.substr(1), rgb)) return false;
  // Named and hex colours get full alpha, so a pixel of 0 can only come from "None".
  argb = 0xFF000000u | rgb;
  return true;
}

}  // namespace

bool DecodeXpm(const char* const* lines, size_t count, TXpmImage& out) {
  if (!lines || count < 1 || !lines[0]) return false;
  int32_t w = 0, h = 0, colours = 0, cpp = 0;
  {
    std::istringstream header(lines[0]);
    if (!(header >> w >> h >> colours >> cpp)) return false;
  }
  // Everything later trusts these limits. Two colours and three rows need at least six strings,
  // the header included; further strings are ignored.
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || colours <= 0 || cpp <= 0 ||
      cpp > kMaxCharsPerPixel || static_cast<size_t>(colours) > count ||
      count - 1 < static_cast<size_t>(colours) + static_cast<size_t>(h))
    return false;
  std::map<std::string, uint32_t> table;
  for (int32_t i = 0; i < colours; ++i) {
    const char* line = lines[1 + i];
    // The line must hold a whole key, or line + cpp below would point past its end.
    if (!line || std::strlen(line) < static_cast<size_t>(cpp)) return false;
    const std::string key(line, static_cast<size_t>(cpp));
    uint32_t argb = 0;
    if (!ColourOf(line + cpp, argb) || !table.emplace(key, argb).second) return false;
  }
  TXpmImage image;
  image.Width = w;
  image.Height = h;
  image.Pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  std::string key(static_cast<size_t>(cpp), ' ');
  for (int32_t y = 0; y < h; ++y) {
    const char* row = lines[1 + colours + y];
    // Keeps the reads below inside the string; characters after the last pixel are ignored. With
    // two characters per pixel, x = 3 reads characters 6 and 7.
    if (!row || std::strlen(row) < static_cast<size_t>(w) * static_cast<size_t>(cpp)) return false;
    for (int32_t x = 0; x < w; ++x) {
      key.assign(row + static_cast<size_t>(x) * cpp, static_cast<size_t>(cpp));
      auto it = table.find(key);
      if (it == table.end()) return false;
      image.Pixels[static_cast<size_t>(y) * w + x] = it->second;
    }
  }
  out = std::move(image);
  return true;
}

// The table of compiled-in pictures, made by the build from the resource
// list (pictures_table.cpp).
struct TPictureSource {
  const char* Name;
  const char* const* Lines;
  size_t Count;
};
extern const TPictureSource kPictureSources[];
extern const size_t kPictureSourceCount;

const TXpmImage* ResourcePicture(const std::string& name) {
  static std::map<std::string, std::unique_ptr<TXpmImage>> decoded;
  auto it = decoded.find(name);
  if (it != decoded.end()) return it->second.get();
  for (size_t i = 0; i < kPictureSourceCount; ++i) {
    const TPictureSource& s = kPictureSources[i];
    if (name != s.Name) continue;
    auto image = std::make_unique<TXpmImage>();
    // A picture that fails to decode is stored as null, so it is not tried again. Entries are not
    // erased, so callers may keep the pointer.
    if (!DecodeXpm(s.Lines, s.Count, *image)) image.reset();
    return decoded.emplace(name, std::move(image)).first->second.get();
  }
  return nullptr;
}
