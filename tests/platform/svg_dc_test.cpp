// The page's SVG writer: whatever text reaches it, the document stays
// well-formed XML and says the text back; the drawing's parts are there.
#include "platform/svg_dc.h"

#include <gtest/gtest.h>

#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sphere.h"

namespace {

struct TParsed {
  bool WellFormed = false;
  std::string Error;
  std::string ViewBox;
  std::map<std::string, int> Count;     // elements by name
  std::vector<std::string> Texts;       // <text> and <title> contents in order
  std::vector<std::string> Fills, Ids;  // fill attributes, ids defined
};

TParsed Parse(const std::vector<uint8_t>& bytes) {
  TParsed p;
  QXmlStreamReader xml(QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                  static_cast<qsizetype>(bytes.size())));
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const std::string name = xml.name().toString().toStdString();
    ++p.Count[name];
    const auto attrs = xml.attributes();
    if (name == "svg") p.ViewBox = attrs.value("viewBox").toString().toStdString();
    if (attrs.hasAttribute("fill")) p.Fills.push_back(attrs.value("fill").toString().toStdString());
    if (attrs.hasAttribute("id")) p.Ids.push_back(attrs.value("id").toString().toStdString());
    if (name == "text" || name == "title") p.Texts.push_back(xml.readElementText().toStdString());
  }
  p.WellFormed = !xml.hasError();
  p.Error = xml.errorString().toStdString();
  return p;
}

class TFakeBitmap : public TBitmap {
 public:
  int32_t Width() const override { return 16; }
  int32_t Height() const override { return 16; }
};

const std::string kBad = "\xEF\xBF\xBD";  // what stands for what XML cannot hold

TEST(SvgDC, HostileTextStaysWellFormedAndReadsBack) {
  struct TCase {
    std::string Text, ReadBack;
  } cases[] = {
      {"<script>alert(1)</script>", "<script>alert(1)</script>"},
      {"a & b \"c\" 'd' ]]> e", "a & b \"c\" 'd' ]]> e"},
      {"&amp; &#0; &lt;", "&amp; &#0; &lt;"},
      {"tab\there\nand\rthere", "tab\there\nand\rthere"},
      {"Ümlaut \xE2\x88\x91 \xF0\x9F\x98\x80", "Ümlaut \xE2\x88\x91 \xF0\x9F\x98\x80"},
      {std::string("nul\0x", 5), "nul" + kBad + "x"},
      {"bell\x07\x1f\x7f", "bell" + kBad + kBad + kBad},
      {"cut \xC3", "cut " + kBad},                       // a sequence cut short
      {"\xC0\xAF overlong", kBad + kBad + " overlong"},  // '/' spelt long
      {"\xED\xA0\x80 surrogate", kBad + kBad + kBad + " surrogate"},
      {"\xEF\xBF\xBE not a character", kBad + " not a character"},
      {"\xF4\x90\x80\x80 past the end", kBad + kBad + kBad + kBad + " past the end"},
      {"\xFF\xFE", kBad + kBad},
  };
  for (const TCase& c : cases) {
    TSvgDC dc({0, 0, 100, 50}, c.Text);
    dc.TextOut(1, 2, c.Text);
    dc.TextInBox({0, 0, 40, 40}, c.Text, 12);
    ASSERT_TRUE(dc.Finish());
    const TParsed p = Parse(dc.Bytes());
    ASSERT_TRUE(p.WellFormed) << p.Error << " for " << c.Text;
    ASSERT_EQ(p.Texts.size(), 3u);
    for (const std::string& t : p.Texts) EXPECT_EQ(t, c.ReadBack) << "for " << c.Text;
  }
}

TEST(SvgDC, DrawingIsAStandaloneDocumentOfItsParts) {
  TSvgDC dc({10, 20, 210, 120}, "water", [](const TBitmap&) {
    return TSvgPicture{TPictureFace::Letters, "Cl", {}};
  });
  dc.MoveTo(10, 20);
  dc.LineTo(50, 60);
  dc.LineTo(90, 20);
  dc.Polyline({{20, 30}, {10, 30}, {10, 80}, {20, 80}});
  dc.Polyline({{5, 5}});  // one point draws nothing
  dc.Disc({30, 30, 33, 33}, {0, 0, 0});
  dc.Sphere({40, 40, 80, 80}, {255, 0, 0});
  dc.Sphere({90, 40, 130, 80}, {255, 0, 0});   // one gradient per colour
  dc.Sphere({140, 40, 140, 80}, {0, 0, 255});  // empty: nothing
  dc.TranslucentLobe({150, 60}, {200, 60}, 20, {90, 140, 255}, 110);
  dc.TranslucentLobe({150, 60}, {200, 60}, 0, {90, 140, 255}, 110);  // no width: nothing
  TFakeBitmap atom;
  dc.DrawBitmap(atom, 100, 30);
  ASSERT_TRUE(dc.Finish());
  const std::string text(dc.Bytes().begin(), dc.Bytes().end());
  EXPECT_EQ(text.rfind("<?xml", 0), 0u);
  TParsed p = Parse(dc.Bytes());
  ASSERT_TRUE(p.WellFormed) << p.Error;
  EXPECT_EQ(p.ViewBox, "10 20 200 100");
  EXPECT_EQ(p.Count["svg"], 1);
  EXPECT_EQ(p.Count["line"], 2);
  EXPECT_EQ(p.Count["polyline"], 1);
  EXPECT_EQ(p.Count["ellipse"], 3);
  EXPECT_EQ(p.Count["radialGradient"], 1);
  // The lobe: a see-through outline within its box, narrow at the base.
  ASSERT_EQ(p.Count["polygon"], 1);
  const size_t at = text.find("<polygon points=\"");
  ASSERT_NE(at, std::string::npos);
  const std::string lobe = text.substr(at, text.find("/>", at) - at);
  EXPECT_NE(lobe.find("fill-opacity=\"0.43"), std::string::npos) << lobe;
  const TRect box = LobeBox({150, 60}, {200, 60}, 20);
  double nearBase = 0, widest = 0;
  const size_t from = lobe.find('"') + 1;
  std::istringstream points(lobe.substr(from, lobe.find('"', from) - from));
  for (double x, y; points >> x && points.get() == ',' && points >> y;) {
    EXPECT_TRUE(x >= box.Left && x <= box.Right && y >= box.Top && y <= box.Bottom)
        << x << "," << y;
    if (x < 155) nearBase = std::max(nearBase, std::abs(y - 60));
    widest = std::max(widest, std::abs(y - 60));
  }
  EXPECT_LT(nearBase, 5);
  EXPECT_NEAR(widest, 10, 0.1);
  ASSERT_EQ(p.Texts.size(), 2u);
  EXPECT_EQ(p.Texts[1], "Cl");
  // Every gradient a ball fills with is defined in the document.
  for (const std::string& fill : p.Fills) {
    if (fill.rfind("url(#", 0) != 0) continue;
    const std::string id = fill.substr(5, fill.size() - 6);
    EXPECT_NE(std::find(p.Ids.begin(), p.Ids.end(), id), p.Ids.end()) << fill;
  }
}

}  // namespace

// Every ball shows its lit spot, a black carbon's too: the first stop of
// its gradient is lighter than the ball, the last darker or as dark.
TEST(SvgDC, EveryBallShowsItsLitSpot) {
  for (const TColor c : {TColor{0, 0, 0}, TColor{255, 255, 0}, TColor{255, 0, 0}}) {
    TSvgDC dc({0, 0, 100, 100}, "ball", {});
    dc.Sphere({10, 10, 60, 60}, c);
    ASSERT_TRUE(dc.Finish());
    const std::string text(dc.Bytes().begin(), dc.Bytes().end());
    const size_t at = text.find("stop-color=\"#");
    ASSERT_NE(at, std::string::npos);
    const std::string hex = text.substr(at + 13, 6);
    const int r = std::stoi(hex.substr(0, 2), nullptr, 16),
              g = std::stoi(hex.substr(2, 2), nullptr, 16),
              b = std::stoi(hex.substr(4, 2), nullptr, 16);
    EXPECT_GT(r + g + b, c.R + c.G + c.B + 60) << hex;
  }
}
