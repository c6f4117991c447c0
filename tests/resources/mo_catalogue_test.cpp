// The catalogue reader of the browser build: it must read the compiled
// catalogues exactly as GNU gettext does on the desktop, and refuse a
// damaged or hostile one without reading outside its bytes.
#include "resources/mo_catalogue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "resources/translate.h"

namespace {

using namespace std::string_literals;
using TBytes = std::vector<unsigned char>;
using TEntries = std::vector<std::pair<std::string, std::string>>;

// Overwrites four bytes that must already exist; it does not grow b. The magic number 0x950412de
// goes out as de 12 04 95, or as 95 04 12 de when big is set.
void Put(TBytes& b, size_t at, uint32_t v, bool big = false) {
  for (size_t i = 0; i < 4; ++i)
    b[at + i] = static_cast<unsigned char>(v >> (big ? 24 - 8 * i : 8 * i));
}

// Reads little-endian only, and the caller makes sure that at + 3 is inside b.
uint32_t Get(const TBytes& b, size_t at) {
  return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 |
         uint32_t{b[at + 3]} << 24;
}

// A catalogue laid out as msgfmt lays it out: the header, the table of
// English texts, the table of translations, then the strings, each with
// its NUL; no hash table.
TBytes MakeMo(const TEntries& entries, bool big = false) {
  const size_t n = entries.size();
  // The header takes 28 bytes and each entry two descriptors of 8 bytes, so six entries put the
  // first string at 28 + 96 = 124. The bytes start as zero, which leaves the revision at 4 and the
  // hash table fields at 20 and 24 at zero.
  TBytes b(28 + 16 * n);
  Put(b, 0, 0x950412de, big);
  Put(b, 8, static_cast<uint32_t>(n), big);
  Put(b, 12, 28, big);
  Put(b, 16, static_cast<uint32_t>(28 + 8 * n), big);
  // Writes the descriptor before appending the string, because b.size() is the string's offset
  // only until then. The length leaves out the closing NUL.
  auto add = [&](size_t descriptor, const std::string& s) {
    Put(b, descriptor, static_cast<uint32_t>(s.size()), big);
    Put(b, descriptor + 4, static_cast<uint32_t>(b.size()), big);
    b.insert(b.end(), s.begin(), s.end());
    b.push_back(0);
  };
  for (size_t i = 0; i < n; ++i) add(28 + 8 * i, entries[i].first);
  for (size_t i = 0; i < n; ++i) add(28 + 8 * (n + i), entries[i].second);
  return b;
}

// One entry for each rule of the reader: header, plain text, plural, text in a context, empty
// translation and empty singular. The s suffix keeps the characters after an embedded NUL, which a
// plain literal would lose on its way into std::string.
const TEntries kSmall = {
    {"", "Content-Type: text/plain; charset=UTF-8\nPlural-Forms: nplurals=2; plural=(n != 1);\n"},
    {"Warning", "Warnung"},
    {"atom\0atoms"s, "Atom\0Atome"s},
    {"menu\x04Open", "Öffnen"},
    {"Untranslated", ""},
    {"\0a plural without its singular"s, "x"},
};

// Reads from a heap block of exactly the catalogue's size, so that the
// address sanitizer stops on any read past it.
bool ReadExact(TMoCatalogue& c, const TBytes& b, std::string& error) {
  // The block is freed on return, so whatever a test looks up in c afterwards has to be held by c
  // itself.
  auto block = std::make_unique<unsigned char[]>(b.size());
  // An empty vector may have a null data(), which memcpy must not be given even for zero bytes.
  if (!b.empty()) std::memcpy(block.get(), b.data(), b.size());
  return c.Read(block.get(), b.size(), error);
}

// A file that cannot be opened comes back as no bytes, so callers check the size first.
TBytes FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return TBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string CataloguePath(const std::string& lang) {
  return std::string(TARVIK_LOCALE_DIR) + "/" + lang + "/LC_MESSAGES/tarvik.mo";
}

class RealCatalogue : public ::testing::TestWithParam<std::string> {
 protected:
  // The language is set for the whole process, so it is put back even when an assertion ends the
  // test early.
  void TearDown() override { SetLanguage("en"); }
};

TEST_P(RealCatalogue, ReadsEveryTextAsGnuGettextDoes) {
  const TBytes bytes = FileBytes(CataloguePath(GetParam()));
  // The entry count at offset 8 is read below, straight from these bytes, so the header has to be
  // there.
  ASSERT_GE(bytes.size(), 28u);
  TMoCatalogue c;
  std::string error;
  ASSERT_TRUE(c.ReadFile(CataloguePath(GetParam()), error)) << error;
  // msgfmt writes translated entries only; the header is the one more.
  EXPECT_EQ(c.Size() + 1, Get(bytes, 8));
  ASSERT_TRUE(SetLanguage(GetParam()));
  // Each text is looked up twice, by Tr in the language just set and by Find in the catalogue c
  // has read, and both must give the same words.
  for (const auto& [english, shown] : c.Texts()) {
    EXPECT_STREQ(Tr(english.c_str()), shown.c_str()) << english;
    EXPECT_STREQ(c.Find(english), shown.c_str());
  }
  EXPECT_EQ(c.Find("not a text of the program"), nullptr);
}

// Cut anywhere, a real catalogue loses a referenced string and is refused.
TEST_P(RealCatalogue, RefusesItCutShort) {
  const TBytes bytes = FileBytes(CataloguePath(GetParam()));
  // Without this a missing file would pass, as the loop would not run once.
  ASSERT_FALSE(bytes.empty());
  TMoCatalogue c;
  std::string error;
  for (size_t size = 0; size < bytes.size(); size += size + 64 < bytes.size() ? 97 : 1) {
    const TBytes cut(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(size));
    EXPECT_FALSE(ReadExact(c, cut, error)) << size << " bytes";
    EXPECT_EQ(c.Size(), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, RealCatalogue, ::testing::Values("de", "fr", "es"),
                         [](const auto& info) { return info.param; });

TEST(MoCatalogue, ReadsEitherByteOrderAlike) {
  for (bool big : {false, true}) {
    TMoCatalogue c;
    std::string error;
    ASSERT_TRUE(ReadExact(c, MakeMo(kSmall, big), error)) << error;
    EXPECT_STREQ(c.Find("Warning"), "Warnung");
    EXPECT_STREQ(c.Find("atom"), "Atom") << "a plural entry answers with its first form";
    EXPECT_EQ(c.Find("atoms"), nullptr);
    EXPECT_EQ(c.Find("Open"), nullptr) << "a text in a context is another text";
    EXPECT_EQ(c.Find("Untranslated"), nullptr);
    EXPECT_EQ(c.Find(""), nullptr) << "the header is no translation";
    // Of the six entries "Warning", "atom" and the "Open" in its context stay; the header, the
    // empty translation and the plural with an empty singular are left out.
    EXPECT_EQ(c.Size(), 3u);
  }
}

TEST(MoCatalogue, RefusesADamagedCatalogueWhole) {
  const TBytes good = MakeMo(kSmall);
  const size_t n = kSmall.size();
  // With six entries the translation table starts at 76 with the header's own descriptor, so this
  // is 84, the descriptor of "Warnung": its length at 84, its offset at 88.
  const size_t firstString = 28 + 8 * n + 8;  // the descriptor of the first translation's text
  struct TCase {
    const char* What;
    std::function<void(TBytes&)> Damage;
  };
  // Several cases sit right at a limit: 27 bytes is one short of the header, and the translation
  // table is placed so that its 48 bytes have only 47 left. The major revision is the upper half
  // of the field at 4, hence the shift by 16.
  const TCase cases[] = {
      {"empty", [](TBytes& b) { b.clear(); }},
      {"shorter than the header", [](TBytes& b) { b.resize(27); }},
      {"another magic number", [](TBytes& b) { b[0] ^= 1; }},
      {"a later major revision", [](TBytes& b) { Put(b, 4, 2u << 16); }},
      {"more entries than bytes", [](TBytes& b) { Put(b, 8, 0xFFFFFFFF); }},
      {"English table past the end",
       [&](TBytes& b) { Put(b, 12, static_cast<uint32_t>(b.size())); }},
      {"translation table past the end",
       [&](TBytes& b) { Put(b, 16, static_cast<uint32_t>(b.size() - 8 * n + 1)); }},
      {"a text past the end",
       [&](TBytes& b) { Put(b, firstString + 4, static_cast<uint32_t>(b.size())); }},
      {"a length that wraps around 32 bits",
       [&](TBytes& b) {
         // Added in 32 bits, 0xFFFFFFF0 + 0x20 gives 0x10, which looks like an end inside the
         // file; the true sum lies far beyond it.
         Put(b, firstString, 0xFFFFFFF0);
         Put(b, firstString + 4, 0x20);
       }},
      {"a text without its NUL", [](TBytes& b) { b.back() = 'x'; }},
      {"a text whose NUL is the byte past the end", [](TBytes& b) { b.pop_back(); }},
      {"a charset other than UTF-8",
       [](TBytes& b) {
         // The catalogue is built anew because the shorter header text moves every string after
         // it, and so changes their offsets.
         TEntries latin = kSmall;
         latin[0].second = "Content-Type: text/plain; charset=ISO-8859-1\n";
         b = MakeMo(latin);
       }},
  };
  for (const TCase& c : cases) {
    TBytes bad = good;
    c.Damage(bad);
    TMoCatalogue catalogue;
    std::string error;
    // The good catalogue is read first, so that the checks below show a refused read emptying an
    // object that held entries.
    ASSERT_TRUE(ReadExact(catalogue, good, error)) << error;
    // Cleared so that a message found below can only come from the refused read.
    error.clear();
    EXPECT_FALSE(ReadExact(catalogue, bad, error)) << c.What;
    EXPECT_FALSE(error.empty()) << c.What;
    EXPECT_EQ(catalogue.Size(), 0u) << c.What << ": the earlier entries are gone too";
    EXPECT_EQ(catalogue.Find("Warning"), nullptr) << c.What;
  }
}

// Whatever bytes are changed, the reader refuses or reads texts that are
// inside the catalogue; the address sanitizer watches every read.
TEST(MoCatalogue, SurvivesRandomDamage) {
  const TBytes good = MakeMo(kSmall);
  // A fixed seed repeats the same damage on each run with the same standard library, so a failing
  // round can be run again.
  std::mt19937 random(19);
  std::uniform_int_distribution<size_t> where(0, good.size() - 1);
  std::uniform_int_distribution<int> byte(0, 255), howMany(1, 6);
  for (int round = 0; round < 5000; ++round) {
    TBytes bad = good;
    // Changes one to six bytes. A place may be drawn twice or get its old value back, so a
    // catalogue that still reads is no failure.
    for (int k = howMany(random); k > 0; --k)
      bad[where(random)] = static_cast<unsigned char>(byte(random));
    TMoCatalogue c;
    std::string error;
    if (!ReadExact(c, bad, error)) {
      EXPECT_EQ(c.Size(), 0u);
      continue;
    }
    EXPECT_LE(c.Size(), kSmall.size());
    for (const auto& [english, shown] : c.Texts()) {
      EXPECT_LT(english.size() + shown.size(), bad.size());
      // Compares addresses, not characters: Find must hand out the very text that Texts() lists,
      // also when damage has made two English texts alike.
      EXPECT_EQ(c.Find(english), shown.c_str());
    }
  }
}

// The fuzzer's seeds: "bad-" ones are damaged and refused, the others read.
TEST(MoCatalogue, ReadsTheFuzzSeedsAsNamed) {
  int seeds = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(TARVIK_SOURCE) + "/fuzz/mo_corpus")) {
    const std::string name = entry.path().filename().string();
    TMoCatalogue c;
    std::string error;
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // prefix.
    const bool bad = name.rfind("bad-", 0) == 0;
    EXPECT_EQ(ReadExact(c, FileBytes(entry.path().string()), error), !bad) << name << ": " << error;
    if (!bad) {
      EXPECT_STREQ(c.Find("Warning"), "Warnung") << name;
      EXPECT_STREQ(c.Find("atom"), "Atom") << name;
    }
    ++seeds;
  }
  // An empty folder would otherwise pass without a single seed read.
  EXPECT_GT(seeds, 0);
}

TEST(MoCatalogue, ReadFileRefusesWhatIsNoFileOrTooLarge) {
  TMoCatalogue c;
  std::string error;
  EXPECT_FALSE(c.ReadFile(CataloguePath("xx"), error));
  EXPECT_FALSE(error.empty());
  const std::filesystem::path big =
      std::filesystem::temp_directory_path() /
      ("tarvik-big-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".mo");
  {
    // The inner block closes the stream, so the bytes are on disk before the file is resized.
    std::ofstream out(big, std::ios::binary);
    const TBytes head = MakeMo(kSmall);
    out.write(reinterpret_cast<const char*>(head.data()),
              static_cast<std::streamsize>(head.size()));
  }
  // Grows the file with zeros behind a good catalogue to one byte over the limit, so that its size
  // is the one reason to refuse it; the message checked below confirms that reason.
  std::filesystem::resize_file(big, TMoCatalogue::kMaxFileSize + 1);
  error.clear();
  EXPECT_FALSE(c.ReadFile(big.string(), error));
  EXPECT_EQ(error, "too large for a catalogue");
  std::filesystem::remove(big);
}

}  // namespace
