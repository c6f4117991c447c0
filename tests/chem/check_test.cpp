// tarvik-check's core: its command line, its lines, --expect, and files
// that are damaged on purpose.
#include "tools/check.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "chem/engine.h"
#include "tests/chem/chem_builder.h"
#include "tests/chem/lesson_files.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder, removed afterwards.
struct TScratch {
  // mkdtemp writes the final name over the X's in place, so the template has to be a writable
  // array. If it fails, Folder stays empty, which the test using it asserts against.
  TScratch() {
    char name[] = "/tmp/tarvik-check-XXXXXX";
    Folder = mkdtemp(name) ? name : "";
  }
  // The overload with an error code does not throw on a failed removal, which matters in a
  // destructor. An empty Folder is skipped because nothing was created.
  ~TScratch() {
    std::error_code ignored;
    if (!Folder.empty()) fs::remove_all(Folder, ignored);
  }
  std::string operator/(const std::string& name) const { return Folder + "/" + name; }
  std::string Folder;
};

// The stream is a temporary, so the file is flushed and closed when the statement ends and can be
// read straight afterwards.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// Reads to the end of the file. A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Stores v as four bytes, lowest first: 1 << 20 becomes 00 00 10 00 and -1 becomes four times FF.
// The caller must make sure that at + 4 does not pass the end.
void WriteInt(std::vector<uint8_t>& bytes, size_t at, int32_t v) {
  for (int i = 0; i < 4; ++i)
    bytes[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

using TAction = TCheckArgs::TAction;

// The rows fix the precedence: --help and --version win even beside a file name, everything after
// "--" is a file even if it looks like an option, and --expect with a value but no file is still a
// usage error.
TEST(CheckArgs, Table) {
  const struct {
    std::vector<std::string> Args;
    TAction Action;
    size_t Files;
    bool Table, Expect;
  } cases[] = {
      {{"a.bnd"}, TAction::Check, 1, false, false},
      {{"--format", "table", "a.bnd", "b.bnd"}, TAction::Check, 2, true, false},
      {{"--format=json", "--expect", "O", "a.bnd"}, TAction::Check, 1, false, true},
      {{"--expect=C", "--", "--help"}, TAction::Check, 1, false, true},
      {{"a.bnd", "--help"}, TAction::Help, 0, false, false},
      {{"--version", "a.bnd"}, TAction::Version, 0, false, false},
      {{}, TAction::Usage, 0, false, false},
      {{"--expect"}, TAction::Usage, 0, false, false},
      {{"--format", "xml", "a.bnd"}, TAction::Usage, 0, false, false},
      {{"--colour", "a.bnd"}, TAction::Usage, 0, false, false},
      {{"--expect", "O"}, TAction::Usage, 0, false, false},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const auto& a : c.Args) line += a + " ";
    const TCheckArgs a = ParseCheckArgs(c.Args);
    EXPECT_EQ(a.Action, c.Action) << line;
    // The other actions leave the remaining columns unchecked; their rows hold just zero and false
    // there.
    if (c.Action != TAction::Check) continue;
    EXPECT_EQ(a.Files.size(), c.Files) << line;
    EXPECT_EQ(a.Format == TCheckFormat::Table, c.Table) << line;
    EXPECT_EQ(a.HasExpect, c.Expect) << line;
  }
}

TEST(CheckRun, HelpVersionAndUsageStatus) {
  std::ostringstream out, err;
  EXPECT_EQ(RunCheck(ParseCheckArgs({"--help"}), out, err), kCheckAllPassed);
  EXPECT_NE(out.str().find("Usage: tarvik-check"), std::string::npos);
  // Emptied so that the version text must stand at the very start of the output; rfind with
  // position 0 is a prefix test.
  out.str("");
  EXPECT_EQ(RunCheck(ParseCheckArgs({"--version"}), out, err), kCheckAllPassed);
  EXPECT_EQ(out.str().rfind("tarvik-check ", 0), 0u);
  EXPECT_EQ(RunCheck(ParseCheckArgs({}), out, err), kCheckUsage);
  // The command line itself is complete, with a value and a file, so the usage status comes from
  // the unclosed branch in the SMILES.
  EXPECT_EQ(RunCheck(ParseCheckArgs({"--expect", "C(C", "a.bnd"}), out, err), kCheckUsage);
  EXPECT_NE(err.str().find("--expect"), std::string::npos);
}

// Water built through the practice window: the oxygen is dropped on the board and filled with
// hydrogens. An empty result means the recipe failed. The check is EXPECT because ASSERT cannot be
// used in a function that returns a value.
std::vector<uint8_t> WaterFile() {
  const std::vector<uint8_t> bytes = LessonFileBytes(false, 4, "p0 H");
  EXPECT_FALSE(bytes.empty());
  return bytes;
}

// The JSON line is compared whole, so the order of keys and the spacing are part of the contract;
// the table is only searched for pieces. A hydrogen has one neighbour and therefore no shape,
// which is written as null.
TEST(CheckFile, JsonLineOfWater) {
  const TFileReport r = CheckBytes("water.bnd", WaterFile(), nullptr);
  EXPECT_EQ(r.Error, "");
  EXPECT_EQ(JsonLine(r),
            "{\"file\": \"water.bnd\", \"formula\": \"H2O\", \"smiles\": \"O\", "
            "\"inchi\": \"InChI=1S/H2O/h1H2\", \"inchikey\": \"XLYOFNOQVPJJNP-UHFFFAOYSA-N\", "
            "\"charge\": 0, \"completed\": true, \"atoms\": ["
            "{\"element\": \"O\", \"lone_pairs\": 2, \"formal_charge\": 0, \"shape\": \"bent\"}, "
            "{\"element\": \"H\", \"lone_pairs\": 0, \"formal_charge\": 0, \"shape\": null}, "
            "{\"element\": \"H\", \"lone_pairs\": 0, \"formal_charge\": 0, \"shape\": null}]}");
  const std::string table = TableText(r);
  EXPECT_NE(table.find("formula    H2O"), std::string::npos) << table;
  EXPECT_NE(table.find("bent"), std::string::npos) << table;
}

// The comparison is between molecules, not texts: "[H]O[H]" passes although the file's own SMILES
// is "O". The oxonium ion differs from water by one hydrogen and the charge.
TEST(CheckFile, ExpectPassesAndFails) {
  const std::vector<uint8_t> water = WaterFile();
  struct {
    const char* Smiles;
    bool Pass;
  } const cases[] = {{"O", true}, {"[H]O[H]", true}, {"[OH3+]", false}, {"OO", false}};
  for (const auto& c : cases) {
    TChemMolecule expected;
    std::string why;
    ASSERT_TRUE(ParseSmiles(c.Smiles, expected, why)) << why;
    const TFileReport r = CheckBytes("water.bnd", water, &expected);
    EXPECT_EQ(r.Passed, c.Pass) << c.Smiles;
    const std::string line = JsonLine(r);
    EXPECT_NE(line.find(c.Pass ? "\"pass\": true" : "\"pass\": false"), std::string::npos) << line;
  }
}

// Cis and trans as drawn, through every format that can carry them. The
// recipes put each substituent where the builder's drop rule sends it (the
// first free side: left, right, top, bottom). The InChIKeys are the
// standard ones of the compounds.
TEST(CheckFile, CisAndTransAsDrawnInEveryFormat) {
  constexpr int32_t C = ELEMENT_C, H = ELEMENT_H, CL = ELEMENT_CL;
  const struct {
    const char* Name;
    int32_t Lab, Organic;           // the lesson's set-up, 0 for none
    std::vector<int32_t> Supplied;  // otherwise these atoms
    const char* Recipe;             // see TChemBuilder::Run
    const char* Smiles;             // the compound, as a chemist writes it
    const char* Key;                // its standard InChIKey
    const char* Other;              // the other isomer, "" for none
  } cases[] = {
      // Both hydrogens above the C=C, each bromine on the bond's line.
      {"cis-1,2-dibromoethene",
       11,
       0,
       {},
       "p0 1>0 0=1 4>0 5>1 H",
       "Br/C=C\\Br",
       "UWTUEMKLYAGTNQ-UPHRSURJSA-N",
       "Br/C=C/Br"},
      // One bromine above, the other on the line; the hydrogen above it.
      {"trans-1,2-dibromoethene",
       11,
       0,
       {},
       "p0 1>0 0=1 2>0 4>0 5>1 3>1",
       "Br/C=C/Br",
       "UWTUEMKLYAGTNQ-OWOJBTEDSA-N",
       "Br/C=C\\Br"},
      // A straight chain, both hydrogens of the C=C above it.
      {"cis-2-butene",
       0,
       7,
       {},
       "p0 1>0 2>1 3>2 1=2 H",
       "C/C=C\\C",
       "IAQRGUVFOMOMEM-ARJAWSKDSA-N",
       "C/C=C/C"},
      // One methyl above the C=C, the other below it.
      {"trans-2-butene",
       0,
       7,
       {},
       "p0 4>0 1>0 2>0 0=1 5>2 6>2 7>2 8>1 3>1 H",
       "C/C=C/C",
       "IAQRGUVFOMOMEM-ONEGZZNKSA-N",
       "C/C=C\\C"},
      {"ethene", 10, 0, {}, "p0 1>0 0=1 H", "C=C", "VGGSQFUCUMXWEO-UHFFFAOYSA-N", ""},
      {"propene", 0, 6, {}, "p0 1>0 2>1 0=1 H", "C=CC", "QQONPFPTGQHPMA-UHFFFAOYSA-N", ""},
      {"1,1-dichloroethene",
       0,
       0,
       {C, C, CL, CL, H, H},
       "p0 1>0 0=1 2>0 3>0 4>1 5>1",
       "ClC(Cl)=C",
       "LGXVIGDEPROXKC-UHFFFAOYSA-N",
       ""},
  };
  std::string why;
  TChemEngine* engine = LoadChemEngine(why);
  ASSERT_NE(engine, nullptr) << why;
  auto canonical = [](const std::string& smiles) {
    TChemMolecule m;
    std::string why;
    EXPECT_TRUE(ParseSmiles(smiles, m, why)) << why;
    return m.Smiles();
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TChemBuilder b(c.Organic ? OrganicMolecules() : LabMolecules());
    if (c.Lab || c.Organic) b.SetUp(c.Lab ? c.Lab : c.Organic);
    for (int32_t element : c.Supplied) b.Supply(element);
    ASSERT_TRUE(b.Run(c.Recipe, why)) << why;
    ASSERT_TRUE(b.Window.Structure.Completed());
    const bool stereo = *c.Other != 0;
    const std::string want = canonical(c.Smiles);
    EXPECT_EQ(want.find_first_of("/\\") != std::string::npos, stereo) << want;

    // The SMILES and the InChI the program exports.
    std::string smiles, inchi;
    ASSERT_TRUE(engine->Write(b.Source(), TChemFormat::Smiles, "", smiles, why)) << why;
    EXPECT_EQ(smiles, want + "\n");
    ASSERT_TRUE(engine->Write(b.Source(), TChemFormat::InChI, "", inchi, why)) << why;
    EXPECT_EQ(inchi.find("/b") != std::string::npos, stereo) << inchi;

    // The Molfile: no double bond marked "either", and read back as the
    // same isomer.
    std::string molfile;
    ASSERT_TRUE(engine->Write(b.Source(), TChemFormat::Molfile, "", molfile, why)) << why;
    std::istringstream lines(molfile);
    std::string line;
    for (int i = 0; i < 4; ++i) std::getline(lines, line);
    const int atoms = std::stoi(line.substr(0, 3)), bonds = std::stoi(line.substr(3, 3));
    for (int i = 0; i < atoms; ++i) std::getline(lines, line);
    for (int i = 0; i < bonds; ++i) {
      std::getline(lines, line);
      if (std::stoi(line.substr(6, 3)) == 2) EXPECT_EQ(std::stoi(line.substr(9, 3)), 0) << molfile;
    }
    TChemMolecule back;
    ASSERT_TRUE(ParseMolBlock(molfile, back, why)) << why;
    EXPECT_EQ(back.Smiles(), want) << molfile;

    // tarvik-check: the isomer in its line; an expected SMILES without
    // configuration takes either isomer, one with it only its own.
    const std::vector<uint8_t> bytes = b.FileBytes();
    const TFileReport r = CheckBytes("x.bnd", bytes, nullptr);
    EXPECT_EQ(r.InChIKey, c.Key) << r.InChI;
    EXPECT_EQ(r.Molecule.Smiles(), want);
    auto passes = [&](const std::string& expect) {
      TChemMolecule e;
      std::string why;
      EXPECT_TRUE(ParseSmiles(expect, e, why)) << why;
      return CheckBytes("x.bnd", bytes, &e).Passed;
    };
    EXPECT_TRUE(passes(c.Smiles));
    if (stereo) {
      EXPECT_FALSE(passes(c.Other));
      TChemMolecule flat;
      ASSERT_TRUE(ParseSmiles(c.Smiles, flat, why)) << why;
      EXPECT_TRUE(passes(flat.SmilesWithoutStereo()));
    }
  }
}

// One run over four names must give four lines in the order of the arguments: a refused or missing
// file does not stop the ones after it, but it does turn the status into failed.
TEST(CheckFile, RefusedAndMissingFilesGetTheirOwnLines) {
  TScratch dir;
  ASSERT_FALSE(dir.Folder.empty());
  const std::string good = dir / "water.bnd", bad = dir / "bad.bnd";
  WriteBytes(good, WaterFile());
  const std::string text = "Tarvik96 and nothing else";
  WriteBytes(bad, std::vector<uint8_t>(text.begin(), text.end()));
  std::ostringstream out, err;
  const int rc =
      RunCheck(ParseCheckArgs({bad, dir / "missing.bnd", good, "weird\n\"\xff.bnd"}), out, err);
  EXPECT_EQ(rc, kCheckSomeFailed);
  std::istringstream lines(out.str());
  std::vector<std::string> got;
  for (std::string l; std::getline(lines, l);) got.push_back(l);
  // This also proves the escaping: a raw newline from the fourth name would split its line and
  // give five.
  ASSERT_EQ(got.size(), 4u) << out.str();
  EXPECT_NE(got[0].find("\"error\": \"Incorrect File Format!\""), std::string::npos) << got[0];
  EXPECT_NE(got[1].find("\"error\": \"File cannot be found!\""), std::string::npos) << got[1];
  EXPECT_NE(got[2].find("\"smiles\": \"O\""), std::string::npos) << got[2];
  // A strange name stays one valid line: escaped, the stray byte replaced.
  EXPECT_NE(got[3].find("weird\\u000a\\\"\xEF\xBF\xBD.bnd"), std::string::npos) << got[3];

  out.str("");
  EXPECT_EQ(RunCheck(ParseCheckArgs({good, good}), out, err), kCheckAllPassed);
  EXPECT_EQ(RunCheck(ParseCheckArgs({"--expect", "O", good}), out, err), kCheckAllPassed);
  // N reads as ammonia, so a file without any error still fails the run when it is not the
  // expected molecule.
  EXPECT_EQ(RunCheck(ParseCheckArgs({"--expect", "N", good}), out, err), kCheckSomeFailed);
}

// File names and arguments reach the terminal escaped: in the table and
// in every message on standard error.
TEST(CheckRun, NamesAndArgumentsAreShownEscaped) {
  const std::string name = "x\x1b]0;title\x07\x1b[1A\x1b[2K\xc2\x9b\xff.bnd";
  const std::string shown = "x\\x1b]0;title\\x07\\x1b[1A\\x1b[2K\\u009b\\xff.bnd";
  auto raw = [](const std::string& s) {
    for (size_t i = 0; i < s.size(); ++i) {
      const auto c = static_cast<unsigned char>(s[i]);
      if ((c < 0x20 && c != '\n') || c == 0x7f || c == 0xff) return true;
      if (c == 0xc2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) < 0xa0) return true;
    }
    return false;
  };
  std::ostringstream out, err;
  EXPECT_EQ(RunCheck(ParseCheckArgs({"--format", "table", name}), out, err), kCheckSomeFailed);
  EXPECT_EQ(out.str().rfind(shown + "\n", 0), 0u) << out.str();
  EXPECT_FALSE(raw(out.str())) << out.str();
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--" + name},
                                               {"--format", name, "a.bnd"},
                                               {"--expect", "C(" + name, "a.bnd"}}) {
    err.str("");
    EXPECT_EQ(RunCheck(ParseCheckArgs(args), out, err), kCheckUsage) << args[0];
    EXPECT_FALSE(err.str().empty()) << args[0];
    EXPECT_FALSE(raw(err.str())) << err.str();
  }
  err.str("");
  RunCheck(ParseCheckArgs({"--format", name, "a.bnd"}), out, err);
  EXPECT_NE(err.str().find("unknown format: " + shown), std::string::npos) << err.str();
}

// A stream that takes nothing, as a full disk or a closed pipe.
struct TFullBuf : std::streambuf {
  int overflow(int) override { return traits_type::eof(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST(CheckRun, AnOutputThatCannotBeWrittenFails) {
  TScratch dir;
  ASSERT_FALSE(dir.Folder.empty());
  const std::string good = dir / "water.bnd";
  WriteBytes(good, WaterFile());
  for (const char* format : {"json", "table"}) {
    TFullBuf full;
    std::ostream out(&full);
    std::ostringstream err;
    EXPECT_EQ(RunCheck(ParseCheckArgs({"--format", format, good, good}), out, err),
              kCheckSomeFailed)
        << format;
    EXPECT_EQ(err.str(), "tarvik-check: the output cannot be written\n") << format;
  }
}

// No file holds more than the atom limit, and RDKit's parser takes minutes
// over a long chain: a SMILES far beyond any file is refused unread.
TEST(CheckRun, AnExpectedSmilesBeyondAnyFileIsRefusedUnread) {
  TScratch dir;
  ASSERT_FALSE(dir.Folder.empty());
  const std::string good = dir / "water.bnd";
  WriteBytes(good, WaterFile());
  std::ostringstream out, err;
  // Near the limit, still read: a chain written the long way.
  std::string chain = "[12CH3+0]";
  while (chain.size() + 20 <= kMaxExpectLength) chain += "-[12CH2+0]";
  chain += "-[12CH3+0]";
  ASSERT_LE(chain.size(), kMaxExpectLength);
  ASSERT_GT(chain.size(), kMaxExpectLength - 10);
  EXPECT_EQ(RunCheck(ParseCheckArgs({"--expect", chain, good}), out, err), kCheckSomeFailed)
      << err.str();
  for (const size_t length : {kMaxExpectLength + 1, size_t(4000), size_t(1) << 20}) {
    err.str("");
    EXPECT_EQ(RunCheck(ParseCheckArgs({"--expect", std::string(length, 'C'), good}), out, err),
              kCheckUsage)
        << length;
    EXPECT_NE(err.str().find("longer than any molecule a file can hold"), std::string::npos)
        << err.str();
  }
}

// Seed files (the fuzz corpus of samples and edge cases of the format, and
// lesson molecules) damaged a thousand times: every one gives one line,
// and the checker goes on.
TEST(CheckFile, ThousandMutatedFiles) {
  std::vector<std::vector<uint8_t>> seeds;
  for (const auto& entry : fs::directory_iterator(TARVIK_CORPUS_DIR))
    seeds.push_back(ReadBytes(entry.path()));
  // Guards against a wrong or nearly empty corpus folder, which would leave little to mutate.
  ASSERT_GT(seeds.size(), 20u);
  seeds.push_back(WaterFile());
  seeds.push_back(LessonFileBytes(true, 24, "p1 0>1 5>1 4>1 2>5 3>2 1=4 H"));
  ASSERT_FALSE(seeds.back().empty());
  // The fixed seed gives the same numbers on every run. The order in which a directory is listed
  // is not specified, though, so the same n may pick another seed file on another machine.
  std::mt19937 random(16);
  TChemMolecule expected;
  std::string why;
  ASSERT_TRUE(ParseSmiles("CCOC(C)=O", expected, why));
  const int32_t interesting[] = {0, 1, -1, 2, 5, 8, 9, 20, 26, 30, -30, 1 << 20, INT32_MIN};
  int converted = 0;
  for (int n = 0; n < 1000; ++n) {
    std::vector<uint8_t> bytes = seeds[random() % seeds.size()];
    const int changes = 1 + random() % 4;
    // One to four changes per file. The loop ends early once a cut leaves no bytes, since the
    // choices below take a remainder by the size.
    for (int k = 0; k < changes && !bytes.empty(); ++k) {
      switch (random() % 4) {
        case 0:  // a flipped bit
          bytes[random() % bytes.size()] ^= static_cast<uint8_t>(1u << (random() % 8));
          break;
        case 1:  // a number overwritten with a telling value
          // Keeps the four bytes inside the file: at runs from 10 to size - 5. With 15 bytes it
          // can only be 10, and with 14 the remainder would be by zero. The first ten bytes are
          // left to the other kinds of damage.
          if (bytes.size() > 14) {
            const size_t at = 10 + random() % (bytes.size() - 14);
            WriteInt(bytes, at, interesting[random() % std::size(interesting)]);
          }
          break;
        case 2:  // cut short
          // The new length is 0 to size - 1, so the file always gets shorter and may become empty.
          bytes.resize(random() % bytes.size());
          break;
        default:  // a random byte
          bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
          break;
      }
    }
    // Odd rounds compare with ethyl acetate and even rounds do not, so damaged files go through
    // both paths.
    const TFileReport r = CheckBytes("mutant.bnd", bytes, n % 2 ? &expected : nullptr);
    const std::string line = JsonLine(r);
    ASSERT_EQ(line.rfind("{\"file\": \"mutant.bnd\"", 0), 0u) << line;
    ASSERT_EQ(line.back(), '}');
    ASSERT_EQ(line.find('\n'), std::string::npos);
    // A refused file must still give some text in the table form.
    ASSERT_FALSE(TableText(r).empty());
    if (r.Error.empty()) ++converted;
  }
  // The mutations reach the engine, not only the reader's refusal.
  EXPECT_GT(converted, 25);
}

}  // namespace
