// Export, print and the clipboard through the whole program on the headless
// backend: what lands in the files, read back by an independent reader
// (RDKit) or decoded as pictures.
#include "shell/export.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "chem/chem_molecule.h"
#include "platform/headless/headless_system.h"
#include "resources/commands.h"
#include "shell/app.h"
#include "tests/files/file_size_limit.h"
#include "tests/files/temp_folder.h"

namespace {

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ExportTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "export_test";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
  }
  ExportTest() { App.InitInstance(); }

  TBondWindow& Builder() { return *App.Frame()->BondWin(); }
  void Drop(int32_t x, int32_t y) {
    const TAtom& a = Builder().Structure.Atoms().back();
    System.LeftDown(a.X + 10, a.Y + 10);
    System.LeftUp(x, y);
  }
  // Water on the builder: an oxygen, then two hydrogens dropped onto it.
  void Water() {
    App.RouteCommand(CM_TOOL_O);
    Drop(200, 150);
    for (int i = 0; i < 2; ++i) {
      App.RouteCommand(CM_TOOL_H);
      Drop(210, 160);
    }
    ASSERT_TRUE(Builder().Structure.Completed());
  }
  std::string Export(const std::string& name, int32_t command = CM_EXPORT) {
    const std::string path = Folder.Path() + "/" + name;
    System.QueueDialog(true, path);
    App.RouteCommand(command);
    return path;
  }
  size_t Warnings() const {
    size_t n = 0;
    for (const auto& m : System.Messages()) n += m.Caption == "Warning";
    return n;
  }

  THeadlessSystem System{nullptr};
  TMyApp App;
  TTempFolder Folder;
};

TEST_F(ExportTest, ChemistryFilesReadBackAsTheMolecule) {
  Water();
  const struct {
    const char* Name;
    const char* Starts;
  } cases[] = {{"w.mol", ""}, {"w.sdf", ""}, {"w.smi", "O"}, {"w.inchi", "InChI=1S/H2O/h1H2"}};
  for (const auto& c : cases) {
    const std::string text = Read(Export(c.Name));
    ASSERT_FALSE(text.empty()) << c.Name;
    EXPECT_EQ(text.rfind(c.Starts, 0), 0u) << c.Name << ": " << text;
  }
  TChemMolecule back;
  std::string why;
  ASSERT_TRUE(ParseMolBlock(Read(Folder.Path() + "/w.mol"), back, why)) << why;
  EXPECT_EQ(back.Smiles(), "O");
  EXPECT_NE(Read(Folder.Path() + "/w.sdf").find("$$$$"), std::string::npos);
  EXPECT_EQ(Warnings(), 0u);
}

// What is drawn goes out, not the atoms waiting in the supply column.
TEST_F(ExportTest, AHalfBuiltStructureExportsWhatIsDrawn) {
  App.RouteCommand(CM_TOOL_C);
  Drop(200, 150);
  App.RouteCommand(CM_TOOL_H);
  Drop(210, 160);
  App.RouteCommand(CM_TOOL_O);
  App.RouteCommand(CM_TOOL_H);
  ASSERT_FALSE(Builder().Structure.Completed());
  ASSERT_EQ(Builder().Structure.Atoms().size(), 4u);
  TChemMolecule back;
  std::string why;
  ASSERT_TRUE(ParseMolBlock(Read(Export("half.mol")), back, why)) << why;
  EXPECT_EQ(back.Atoms().size(), 2u);
  EXPECT_EQ(back.Formula(), "CH");
}

// At 2x the letters, dots and lines are drawn at that resolution: a picture
// made of 1x pixels doubled has every aligned 2 x 2 block of one colour.
TEST_F(ExportTest, APictureAtTwiceTheScaleIsRedrawnNotEnlarged) {
  Water();
  const QImage one(QString::fromStdString(Export("w.png")));
  const QImage two(QString::fromStdString(Export("w@2x.png")));
  ASSERT_FALSE(one.isNull());
  ASSERT_EQ(two.width(), 2 * one.width());
  ASSERT_EQ(two.height(), 2 * one.height());
  int mixed = 0, edges = 0;
  for (int y = 0; y + 1 < two.height(); y += 2)
    for (int x = 0; x + 1 < two.width(); x += 2) {
      const QRgb p = two.pixel(x, y);
      const bool uniform =
          two.pixel(x + 1, y) == p && two.pixel(x, y + 1) == p && two.pixel(x + 1, y + 1) == p;
      if (p != qRgb(255, 255, 255) || !uniform) ++edges;
      if (!uniform) ++mixed;
    }
  ASSERT_GT(edges, 0);
  EXPECT_GT(mixed, edges / 4) << "the 2x picture looks like enlarged pixels";
  // And it is the same drawing: its ink where the 1x picture has ink.
  const QImage down = two.scaled(one.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  int agree = 0, ink = 0;
  for (int y = 0; y < one.height(); ++y)
    for (int x = 0; x < one.width(); ++x)
      if (qGray(one.pixel(x, y)) < 128) {
        ++ink;
        agree += qGray(down.pixel(x, y)) < 200;
      }
  ASSERT_GT(ink, 0);
  EXPECT_GT(agree, ink * 8 / 10);
  const QImage four(QString::fromStdString(Export("w@4x.png")));
  EXPECT_EQ(four.width(), 4 * one.width());
}

TEST_F(ExportTest, AnSvgIsVectorLinesAndText) {
  Water();
  const std::string svg = Read(Export("w.svg"));
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(svg.find("<text"), std::string::npos);
  EXPECT_NE(svg.find(">O<"), std::string::npos);
  EXPECT_EQ(svg.find("<image"), std::string::npos);
}

// The document's name goes into the SVG's title as text: whatever the name
// holds, the picture is well-formed XML, the title reads back as the name
// and no element comes from it.
TEST_F(ExportTest, AnSvgTitleIsTheNameAsText) {
  Water();
  const struct {
    const char* Name;
    const char* Title;
  } cases[] = {
      {"salt & water", "salt & water"},
      {"<image href=x onerror=alert(1)>", "<image href=x onerror=alert(1)>"},
      {"a]]><svg onload=alert(1)>\"'", "a]]><svg onload=alert(1)>\"'"},
      {"bell\x07 and \xff", "bell\uFFFD and \uFFFD"},
  };
  for (int32_t command : {CM_EXPORT, CM_EXPORT3D}) {
    if (command == CM_EXPORT3D) App.RouteCommand(CM_VIEW3D);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.Name);
      Builder().Document.FileName = Folder.Path() + "/" + c.Name + ".bnd";
      const std::string svg = Read(Export("hostile.svg", command));
      QXmlStreamReader xml(QByteArray::fromStdString(svg));
      QStringList titles, elements;
      while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        elements << xml.name().toString();
        if (xml.name() == QLatin1String("title")) titles << xml.readElementText();
      }
      EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString() << "\n" << svg;
      EXPECT_EQ(titles, QStringList{QString::fromUtf8(c.Title)});
      EXPECT_FALSE(elements.contains("image") || elements.contains("script")) << svg;
      EXPECT_EQ(elements.count("svg"), 1);
    }
  }
  EXPECT_EQ(Warnings(), 0u);
}

TEST_F(ExportTest, PrintingToAFileMakesAPdf) {
  Water();
  const std::string pdf = Read(Export("w.pdf", CM_PRINT));
  EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
  System.QueueDialog(false, "");
  App.RouteCommand(CM_PRINT);
  EXPECT_EQ(Warnings(), 0u);
}

// A print to a file over an old PDF on a full disk says so and leaves the
// old PDF byte for byte, however little room there is; with room again the
// same print goes through.
TEST_F(ExportTest, APrintOnAFullDiskKeepsTheOldPdf) {
  Water();
  const std::string path = Export("old.pdf", CM_PRINT);
  const std::string old = Read(path);
  ASSERT_EQ(old.rfind("%PDF", 0), 0u);
  ASSERT_GT(old.size(), 2000u);
  size_t warnings = 0;
  for (rlim_t room : {rlim_t{0}, rlim_t{1000}, rlim_t{old.size() / 2}}) {
    SCOPED_TRACE(room);
    {
      TFileSizeLimit limit(room);
      ASSERT_TRUE(limit.Active);
      Export("old.pdf", CM_PRINT);
    }
    EXPECT_EQ(Warnings(), ++warnings);
    EXPECT_EQ(System.Messages().back().Text, "This file cannot be written: " + path);
    EXPECT_EQ(Read(path), old);
  }
  { std::ofstream(path) << "not this"; }
  Export("old.pdf", CM_PRINT);
  EXPECT_EQ(Warnings(), warnings);
  EXPECT_EQ(Read(path).rfind("%PDF", 0), 0u);
}

// A failed export leaves the file that was there as it was.
TEST_F(ExportTest, AFailedExportKeepsTheOldFile) {
  Water();
  const std::string path = Folder.Path() + "/old.mol";
  { std::ofstream(path) << "old"; }
  System.QueueDialog(true, Folder.Path() + "/missing/new.mol");
  App.RouteCommand(CM_EXPORT);
  EXPECT_EQ(Warnings(), 1u);
  EXPECT_EQ(Read(path), "old");
  Export("wrong.txt");
  EXPECT_EQ(Warnings(), 2u);
}

TEST_F(ExportTest, CopyOffersSmilesAndMolfileBesideThePicture) {
  Water();
  App.RouteCommand(CM_COPYMOLECULE);
  ASSERT_NE(System.Clipboard(), nullptr);
  const auto& forms = System.ClipboardForms();
  ASSERT_EQ(forms.count("text/plain"), 1u);
  EXPECT_EQ(forms.at("text/plain"), "O");
  ASSERT_EQ(forms.count("chemical/x-mdl-molfile"), 1u);
  TChemMolecule back;
  std::string why;
  ASSERT_TRUE(ParseMolBlock(forms.at("chemical/x-mdl-molfile"), back, why)) << why;
  EXPECT_EQ(back.Smiles(), "O");
}

// The 3-D files: angstrom at typical lengths, and the real geometry's angle
// when it is shown; off again, the ideal model comes back.
TEST_F(ExportTest, TheModelsFilesFollowRealGeometry) {
  Water();
  App.RouteCommand(CM_VIEW3D);
  TShapeWindow& view = *App.Frame()->ShapeWin();
  auto angle = [&](const std::string& xyz) {
    std::istringstream in(xyz);
    std::string line;
    std::getline(in, line);
    std::getline(in, line);
    double p[3][3];
    for (auto& atom : p) {
      std::string symbol;
      in >> symbol >> atom[0] >> atom[1] >> atom[2];
    }
    double u[3], v[3];
    for (int i = 0; i < 3; ++i) u[i] = p[1][i] - p[0][i], v[i] = p[2][i] - p[0][i];
    const double dot = u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
    EXPECT_NEAR(std::hypot(u[0], u[1], u[2]), 0.96, 0.01);
    return std::acos(dot / std::hypot(u[0], u[1], u[2]) / std::hypot(v[0], v[1], v[2])) * 180 /
           M_PI;
  };
  const double ideal = angle(Read(Export("ideal.xyz", CM_EXPORT3D)));
  EXPECT_EQ(view.GeometryNote(), "");
  App.RouteCommand(CM_REALGEOMETRY);
  EXPECT_EQ(view.Shape.RealGeometry, 1);
  EXPECT_TRUE(App.Frame()->IsChecked(CM_REALGEOMETRY));
  // Water is in the table of measured molecules: 104.5 degrees, and the
  // view says so.
  EXPECT_NEAR(angle(Read(Export("real.xyz", CM_EXPORT3D))), 104.5, 0.5);
  EXPECT_EQ(view.GeometryNote(), "Real geometry: measured lengths and angles");
  App.RouteCommand(CM_REALGEOMETRY);
  EXPECT_EQ(view.Shape.RealGeometry, 0);
  EXPECT_EQ(view.GeometryNote(), "");
  EXPECT_NEAR(angle(Read(Export("again.xyz", CM_EXPORT3D))), ideal, 1e-6);
  EXPECT_FALSE(QImage(QString::fromStdString(Export("model@2x.png", CM_EXPORT3D))).isNull());
  EXPECT_EQ(Warnings(), 0u);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The document's name is the title of the chemistry files: whatever it
// holds, each file keeps its lines, and an SDF has one record.
TEST_F(ExportTest, ANameCannotBreakTheFilesItTitles) {
  Water();
  const std::string names[] = {"two\nlines",       "$$$$",
                               "\r\n$$$$\nM  END", "tab\tand\x1b]0;title\x07",
                               "c1\xc2\x85next",   std::string(100, 'n') + "\xc3\xa9"};
  for (const std::string& name : names) {
    Builder().Document.FileName = "/somewhere/" + name + ".bnd";
    const std::vector<std::string> mol = Lines(Read(Export("t.mol")));
    ASSERT_GE(mol.size(), 4u) << name;
    EXPECT_LE(mol[0].size(), 80u) << name;
    TChemMolecule back;
    std::string why;
    EXPECT_TRUE(ParseMolBlock(Read(Folder.Path() + "/t.mol"), back, why)) << name << ": " << why;
    EXPECT_EQ(back.Smiles(), "O") << name;
    const std::vector<std::string> sdf = Lines(Read(Export("t.sdf")));
    EXPECT_EQ(std::count_if(sdf.begin(), sdf.end(),
                            [](const std::string& l) { return l.rfind("$$$$", 0) == 0; }),
              1)
        << name;
    EXPECT_EQ(sdf.back(), "$$$$") << name;
    EXPECT_EQ(Lines(Read(Export("t.smi"))).size(), 1u) << name;
    App.RouteCommand(CM_VIEW3D);
    EXPECT_EQ(Lines(Read(Export("t.xyz", CM_EXPORT3D))).size(), 5u) << name;
    EXPECT_EQ(Lines(Read(Export("t3.sdf", CM_EXPORT3D))).back(), "$$$$") << name;
    App.RouteCommand(CM_RETURN);
    for (const char* f : {"t.mol", "t.sdf", "t.smi", "t.xyz", "t3.sdf"}) {
      const std::string text = Read(Folder.Path() + "/" + f);
      EXPECT_FALSE(
          std::any_of(text.begin(), text.end(),
                      [](char c) { return (c > 0 && c < 0x20 && c != '\n') || c == 0x7f; }))
          << f << " of " << name;
      EXPECT_EQ(text.find("\xc2\x85"), std::string::npos) << f << " of " << name;
    }
  }
  // A plain name stays as it is.
  Builder().Document.FileName = "/somewhere/salt & water.bnd";
  EXPECT_EQ(Lines(Read(Export("t.mol")))[0], "salt & water");
  EXPECT_EQ(Lines(Read(Export("t.smi")))[0], "O salt & water");
  EXPECT_EQ(Warnings(), 0u);
}

TEST(PictureScale, FromTheName) {
  EXPECT_EQ(PictureScale("a.png"), 1);
  EXPECT_EQ(PictureScale("a@2x.png"), 2);
  EXPECT_EQ(PictureScale("a@4X.PNG"), 4);
  EXPECT_EQ(PictureScale("a@3x.png"), 1);
  EXPECT_EQ(PictureScale("@2x.svg"), 1);
}

}  // namespace
