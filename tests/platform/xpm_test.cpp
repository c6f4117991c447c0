// The browser build decodes the program's XPM pictures itself: every
// picture must come out pixel for pixel as Qt reads it for the desktop, and
// a damaged picture must be refused, not read past its strings.
#include "platform/web/xpm.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QImage>
#include <iterator>

#include "platform/headless/headless_system.h"

namespace {

TEST(Xpm, EveryResourcePictureDecodesAsQtReadsIt) {
  THeadlessSystem system(nullptr);  // Qt's image readers and the resources
  int pictures = 0;
  for (QDirIterator it(QStringLiteral(":/pictures")); it.hasNext();) {
    const QString path = it.next();
    const std::string name = it.fileName().toStdString();
    if (name.ends_with(".svg")) continue;  // the page's browser draws these itself
    const QImage qt = QImage(path).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(qt.isNull()) << name;
    const TXpmImage* ours = ResourcePicture(name);
    ASSERT_NE(ours, nullptr) << name;
    ASSERT_EQ(ours->Width, qt.width()) << name;
    ASSERT_EQ(ours->Height, qt.height()) << name;
    for (int y = 0; y < qt.height(); ++y)
      for (int x = 0; x < qt.width(); ++x) {
        const uint32_t want = qt.pixel(x, y);
        // Qt keeps the colour bits of a transparent pixel; only alpha counts.
        const uint32_t got = ours->Pixels[static_cast<size_t>(y) * ours->Width + x];
        ASSERT_EQ((want >> 24) == 0 ? 0u : want, got) << name << " at " << x << "," << y;
      }
    ++pictures;
  }
  EXPECT_GT(pictures, 0);
  EXPECT_EQ(ResourcePicture("no-such-picture"), nullptr);
}

TEST(Xpm, DamagedPicturesAreRefused) {
  struct TCase {
    const char* What;
    std::vector<const char*> Lines;
  };
  const TCase cases[] = {
      {"no header", {}},
      {"header not numbers", {"two by two"}},
      {"negative size", {"-2 2 1 1", ". c #000000", "..", ".."}},
      {"too large", {"5000 1 1 1", ". c #000000", "."}},
      {"more colours than lines", {"1 1 9 1", ". c #000000", "."}},
      {"rows missing", {"2 3 1 1", ". c #000000", "..", ".."}},
      {"short row", {"3 1 1 1", ". c #000000", ".."}},
      {"unknown key", {"2 1 1 1", ". c #000000", ".x"}},
      {"repeated key", {"1 1 2 1", ". c #000000", ". c #FFFFFF", "."}},
      {"colour not hex", {"1 1 1 1", ". c #00GG00", "."}},
      {"colour without value", {"1 1 1 1", ". c", "."}},
      {"null row", {"1 1 1 1", ". c #000000", nullptr}},
      {"too many characters per pixel", {"1 1 1 9", ".........  c #000000", "........."}},
  };
  for (const TCase& c : cases) {
    TXpmImage image;
    image.Width = 7;
    EXPECT_FALSE(DecodeXpm(c.Lines.data(), c.Lines.size(), image)) << c.What;
    EXPECT_EQ(image.Width, 7) << c.What;  // untouched
  }
}

TEST(Xpm, ColourForms) {
  const char* lines[] = {"4 1 4 2",   "a  c #F00",          "b  s name c #00ff00",
                         "c  c None", "d  c #00000000FFFF", "a b c d "};
  TXpmImage image;
  ASSERT_TRUE(DecodeXpm(lines, std::size(lines), image));
  EXPECT_EQ(image.Pixels, (std::vector<uint32_t>{0xFFFF0000u, 0xFF00FF00u, 0u, 0xFF0000FFu}));
}

}  // namespace
