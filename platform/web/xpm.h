// XPM pictures decoded without Qt, for the browser build: the program's
// pictures are XPM source compiled into it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct TXpmImage {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint32_t> Pixels;  // 0xAARRGGBB, row by row; "None" is 0
};

// Decodes the strings of an XPM array (header, colours, rows). False, with
// out untouched, on a picture that does not follow the format: a bad
// header, a size over 4096, an unknown or repeated colour key, a short row.
bool DecodeXpm(const char* const* lines, size_t count, TXpmImage& out);

// One of the program's pictures by its resource name ("carbonatom", "599"),
// decoded once; nullptr when there is no such picture.
const TXpmImage* ResourcePicture(const std::string& name);
