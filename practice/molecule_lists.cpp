#include "practice/molecule_lists.h"

namespace {

// Characters of Windows-1252 bytes 0x80..0x9F; 0 where the byte is unused.
// Bytes 0xA0..0xFF are the same code points as Latin-1.
constexpr char32_t kAnsi80To9F[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Decodes one character at *p and advances p; false for malformed input.
bool NextCharacter(const unsigned char*& p, char32_t& c) {
  const unsigned char lead = *p++;
  int more;
  if (lead < 0x80) {
    c = lead;
    return true;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    c = lead & 0x1F;
    more = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    c = lead & 0x0F;
    more = 2;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    c = lead & 0x07;
    more = 3;
  } else {
    return false;
  }
  for (int i = 0; i < more; ++i) {
    if ((*p & 0xC0) != 0x80) return false;  // also stops at the NUL
    c = (c << 6) | (*p++ & 0x3F);
  }
  const char32_t least[4] = {0, 0x80, 0x800, 0x10000};
  if (c < least[more] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
  return true;
}

bool AnsiByte(char32_t c, unsigned char& byte) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
    byte = static_cast<unsigned char>(c);
    return true;
  }
  for (int i = 0; i < 32; ++i) {
    if (kAnsi80To9F[i] != 0 && kAnsi80To9F[i] == c) {
      byte = static_cast<unsigned char>(0x80 + i);
      return true;
    }
  }
  return false;
}

}  // namespace

int32_t LessonLineLength(const char* line) {
  int32_t n = 0;
  for (const char* p = line; *p; ++p)
    if ((static_cast<unsigned char>(*p) & 0xC0) != 0x80) ++n;
  return n;
}

bool LessonLineToAnsi(const char* line, char* out, size_t size) {
  if (size == 0) return false;
  size_t n = 0;
  const auto* p = reinterpret_cast<const unsigned char*>(line);
  while (*p) {
    char32_t c;
    unsigned char byte;
    if (!NextCharacter(p, c) || !AnsiByte(c, byte) || n + 1 >= size) {
      out[0] = '\0';
      return false;
    }
    out[n++] = static_cast<char>(byte);
  }
  out[n] = '\0';
  return true;
}
