#include "files/visible_text.h"

#include <cstdio>

size_t Utf8CharLength(const unsigned char* p, size_t left) {
  if (left == 0) return 0;
  const unsigned char c = p[0];
  if (c < 0x80) return 1;
  const size_t len = c >= 0xc2 && c <= 0xdf   ? 2
                     : c >= 0xe0 && c <= 0xef ? 3
                     : c >= 0xf0 && c <= 0xf4 ? 4
                                              : 0;
  if (len == 0 || len > left) return 0;
  for (size_t k = 1; k < len; ++k)
    if ((p[k] & 0xc0) != 0x80) return 0;
  // No overlong forms, no surrogates, nothing beyond U+10FFFF.
  if (len == 3 && ((c == 0xe0 && p[1] < 0xa0) || (c == 0xed && p[1] >= 0xa0))) return 0;
  if (len == 4 && ((c == 0xf0 && p[1] < 0x90) || (c == 0xf4 && p[1] >= 0x90))) return 0;
  return len;
}

std::string VisibleText(const std::string& bytes) {
  std::string out;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  char buf[8];
  for (size_t i = 0; i < n;) {
    const size_t len = Utf8CharLength(p + i, n - i);
    if (len == 0 || (len == 1 && (p[i] < 0x20 || p[i] == 0x7f))) {
      std::snprintf(buf, sizeof buf, "\\x%02x", p[i]);
      out += buf;
      ++i;
    } else if (len == 2 && p[i] == 0xc2 && p[i + 1] < 0xa0) {
      std::snprintf(buf, sizeof buf, "\\u%04x", p[i + 1]);
      out += buf;
      i += 2;
    } else {
      out.append(bytes, i, len);
      i += len;
    }
  }
  return out;
}
