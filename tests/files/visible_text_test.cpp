// Text from outside shown on a terminal: every control character and every
// byte outside well-formed UTF-8 escaped, everything else as it was.
#include "files/visible_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(VisibleText, EscapesControlsAndStrayBytesOnly) {
  const struct {
    std::string In, Out;
  } cases[] = {
      {"water.bnd", "water.bnd"},
      {"salt & water \\ 1.bnd", "salt & water \\ 1.bnd"},
      {"\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\xa7\xaa",
       "\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\xa7\xaa"},
      {"a\nb\tc\rd", "a\\x0ab\\x09c\\x0dd"},
      {"\x1b]0;title\x07", "\\x1b]0;title\\x07"},
      {"del\x7f", "del\\x7f"},
      {std::string("nul\0x", 5), "nul\\x00x"},
      // C1 controls (a CSI among them), and U+00A0 just after them.
      {"\xc2\x9b"
       "2J\xc2\x85\xc2\xa0",
       "\\u009b2J\\u0085\xc2\xa0"},
      // Stray, cut, overlong and surrogate bytes, and beyond U+10FFFF.
      {"\xff\xfe", "\\xff\\xfe"},
      {"cut\xc3", "cut\\xc3"},
      {"\xc0\xaf", "\\xc0\\xaf"},
      {"\xe0\x80\xaf", "\\xe0\\x80\\xaf"},
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
  };
  for (const auto& c : cases) EXPECT_EQ(VisibleText(c.In), c.Out) << c.Out;
}

// Whatever the bytes, the escaped text holds no control character and is
// well-formed UTF-8.
TEST(VisibleText, AnyBytesComeOutPrintable) {
  std::string every;
  for (int b = 0; b < 256; ++b)
    for (int c = 0; c < 256; c += 7) every += {static_cast<char>(b), static_cast<char>(c)};
  const std::string out = VisibleText(every);
  const auto* p = reinterpret_cast<const unsigned char*>(out.data());
  for (size_t i = 0; i < out.size();) {
    const size_t len = Utf8CharLength(p + i, out.size() - i);
    ASSERT_GT(len, 0u) << i;
    ASSERT_FALSE(len == 1 && (p[i] < 0x20 || p[i] == 0x7f)) << i;
    ASSERT_FALSE(len == 2 && p[i] == 0xc2 && p[i + 1] < 0xa0) << i;
    i += len;
  }
}

}  // namespace
