// The texts in each language as the program shows them: read from the
// compiled catalogues of the build tree through the same lookup the
// windows use.
#include "resources/translate.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "practice/molecule_lists.h"
#include "resources/commands.h"
#include "resources/tables.h"

namespace {

// The width the English lessons were written for, well inside the field.
constexpr int32_t kTranslatedLessonLineMax = 67;

const char* const kMenus[] = {"500", "100", "660", "MENU_2", "650"};

class Translated : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override { ASSERT_TRUE(SetLanguage(GetParam())); }
  void TearDown() override { SetLanguage("en"); }
};

void CheckLessons(const char* sequence, const std::vector<TMoleculeSetUp>& list) {
  char field[kLessonLineMax + 1];
  for (size_t n = 0; n < list.size(); ++n) {
    for (int32_t i = 0; i < kLessonLines; ++i) {
      const char* english = list[n].Lesson[i];
      const std::string shown = Tr(english);
      const std::string where = std::string(sequence) + " " + std::to_string(n + 1) + " line " +
                                std::to_string(i + 1) + ": \"" + shown + "\"";
      if (!*english) {
        EXPECT_EQ(shown, "") << where;  // the lesson keeps its number of lines
        continue;
      }
      EXPECT_NE(shown, english) << where << " is not translated";
      EXPECT_LE(LessonLineLength(shown.c_str()), kTranslatedLessonLineMax) << where;
      EXPECT_TRUE(LessonLineToAnsi(shown.c_str(), field, sizeof field))
          << where << " does not fit the single-byte lesson field";
    }
  }
}

TEST_P(Translated, EveryLessonLineIsTranslatedAndFits) {
  CheckLessons("lab", LabMolecules());
  CheckLessons("organic", OrganicMolecules());
}

TEST_P(Translated, EveryHintIsTranslated) {
  int32_t hints = 0;
  for (int32_t command = 1; command <= 0xFFFF; ++command) {
    const std::string english = HintFor(command);
    if (english.empty()) continue;
    ++hints;
    EXPECT_NE(Tr(english), english) << "hint of " << command;
  }
  EXPECT_GT(hints, 0);
}

// The key a menu entry names at its end ("F3", "Alt-X"), which no language
// renames.
std::optional<std::string> KeySuffix(const std::string& text) {
  for (const char* key : {"F2", "F3", "Alt-X"}) {
    const size_t n = std::strlen(key);
    if (text.size() >= n && text.compare(text.size() - n, n, key) == 0) return key;
  }
  return std::nullopt;
}

// Each entry has one mnemonic, and no two entries of one menu share it.
void CheckEntries(const std::string& menu, const std::vector<TMenuItem>& english,
                  const std::vector<TMenuItem>& shown, bool translated = true) {
  ASSERT_EQ(english.size(), shown.size()) << menu;
  std::set<std::string> mnemonics;
  for (size_t i = 0; i < shown.size(); ++i) {
    const std::string& text = shown[i].Text;
    if (english[i].IsSeparator()) {
      EXPECT_TRUE(shown[i].IsSeparator()) << menu;
      continue;
    }
    EXPECT_EQ(shown[i].Id, english[i].Id) << menu << ": " << text;
    if (translated && english[i].Text != "&Index")  // the same word in German and French
      EXPECT_NE(text, english[i].Text) << menu << ": not translated";
    const size_t amp = text.find('&');
    ASSERT_NE(amp, std::string::npos) << menu << ": \"" << text << "\" has no mnemonic";
    EXPECT_EQ(text.find('&', amp + 1), std::string::npos) << menu << ": \"" << text << "\"";
    ASSERT_LT(amp + 1, text.size()) << menu << ": \"" << text << "\"";
    // The mnemonic is one character, one to four bytes of UTF-8.
    size_t end = amp + 2;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    std::string letter = text.substr(amp + 1, end - amp - 1);
    if (letter.size() == 1) letter[0] = static_cast<char>(std::tolower(letter[0]));
    EXPECT_TRUE(mnemonics.insert(letter).second)
        << menu << ": mnemonic " << letter << " of \"" << text << "\" is used twice";
    EXPECT_EQ(KeySuffix(text), KeySuffix(english[i].Text)) << menu << ": \"" << text << "\"";
    CheckEntries(menu + " / " + text, english[i].Popup, shown[i].Popup, translated);
  }
}

TEST_P(Translated, EveryMenuEntryIsTranslatedWithItsMnemonicAndKey) {
  for (const char* name : kMenus) {
    const TMenuResource& english = MenuByName(name);
    const TMenuResource& shown = Tr(english);
    EXPECT_EQ(shown.Name, english.Name);
    CheckEntries(name, english.Bar, shown.Bar);
    EXPECT_EQ(&Tr(english), &shown) << "the frame keeps a pointer to the menu it shows";
  }
}

TEST_P(Translated, EmptyAndUnknownTextsStayAsTheyAre) {
  EXPECT_STREQ(Tr(""), "");
  EXPECT_EQ(Tr(std::string("not a text of the program")), "not a text of the program");
}

INSTANTIATE_TEST_SUITE_P(Languages, Translated, ::testing::Values("de", "fr", "es"),
                         [](const auto& info) { return info.param; });

TEST(Translate, EnglishIsTheProgramsOwnText) {
  ASSERT_TRUE(SetLanguage("en"));
  const char* text = "Do you want to save?";
  EXPECT_EQ(Tr(text), text);
  for (const char* name : kMenus) EXPECT_EQ(&Tr(MenuByName(name)), &MenuByName(name));
}

TEST(Translate, MenuMnemonicsOfEnglishAreDistinctToo) {
  ASSERT_TRUE(SetLanguage("en"));
  for (const char* name : kMenus)
    CheckEntries(name, MenuByName(name).Bar, MenuByName(name).Bar, false);
}

TEST(Translate, SwitchingBackAndForthTakesEffectAtOnce) {
  ASSERT_TRUE(SetLanguage("de"));
  EXPECT_STREQ(Tr("Warning"), "Warnung");
  ASSERT_TRUE(SetLanguage("fr"));
  EXPECT_STREQ(Tr("Warning"), "Attention");
  ASSERT_TRUE(SetLanguage("es"));
  EXPECT_STREQ(Tr("Warning"), "Aviso");
  ASSERT_TRUE(SetLanguage("en"));
  EXPECT_STREQ(Tr("Warning"), "Warning");
}

TEST(Translate, RefusesALanguageItDoesNotSpeak) {
  ASSERT_TRUE(SetLanguage("de"));
  EXPECT_FALSE(SetLanguage("it"));
  EXPECT_FALSE(SetLanguage(""));
  EXPECT_EQ(Language(), "de");
  SetLanguage("en");
}

// A damaged catalogue in the locale folder, as only someone who can write
// there plants one: refused with a message, and the program speaks English.
// The damages are those that crashed GNU gettext, and the fuzzer's damaged
// seeds; a damaged hash table is harmless, as the table is not read.
TEST(Translate, ADamagedCatalogueIsRefusedAndTheProgramSpeaksEnglish) {
  namespace fs = std::filesystem;
  using TBytes = std::string;
  TBytes good;
  {
    std::ifstream in(LocaleFolder() + "/de/LC_MESSAGES/tarvik.mo", std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ASSERT_GT(good.size(), 28u);
  auto word = [](const TBytes& b, size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
  };
  auto put = [](TBytes& b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); };
  ASSERT_EQ(word(good, 0), 0x950412deu) << "the build writes catalogues in this machine's order";
  ASSERT_GT(word(good, 20), 0u) << "msgfmt writes a hash table";
  struct TCase {
    std::string What;
    TBytes Bytes;
    bool Refused;
  };
  std::vector<TCase> cases;
  auto damaged = [&](const std::string& what, auto damage, bool refused = true) {
    TBytes b = good;
    damage(b);
    cases.push_back({what, b, refused});
  };
  damaged("a text's offset past the end",
          [&](TBytes& b) { put(b, word(b, 12) + 4, static_cast<uint32_t>(b.size() + 100)); });
  damaged("a translation's length past the end",
          [&](TBytes& b) { put(b, word(b, 16) + 8, 0x7FFFFFF0); });
  damaged("the byte-swapped magic number",
          [](TBytes& b) { std::swap(b[0], b[3]), std::swap(b[1], b[2]); });
  damaged("more entries than bytes", [&](TBytes& b) { put(b, 8, 0xFFFFFFF0); });
  damaged("cut short", [](TBytes& b) { b.resize(b.size() / 2); });
  damaged("an empty file", [](TBytes& b) { b.clear(); });
  damaged(
      "a damaged hash table",
      [&](TBytes& b) {
        for (uint32_t i = 0; i < word(b, 20); ++i) put(b, word(b, 24) + 4 * i, 0xFFFFFFFFu);
        put(b, 24, static_cast<uint32_t>(b.size() + 5));
      },
      false);
  for (const auto& entry : fs::directory_iterator(TARVIK_SOURCE "/fuzz/mo_corpus")) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("bad-", 0) != 0) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    cases.push_back({name, {std::istreambuf_iterator<char>(in), {}}, true});
  }

  const fs::path root = fs::temp_directory_path() / ("tarvik-locale-" + std::to_string(::getpid()));
  int n = 0;
  auto place = [&](const TCase* c) {
    const fs::path folder = root / std::to_string(n++);
    fs::create_directories(folder / "de" / "LC_MESSAGES");
    const fs::path file = folder / "de" / "LC_MESSAGES" / "tarvik.mo";
    if (c) {
      std::ofstream(file, std::ios::binary) << c->Bytes;
    } else {
      EXPECT_EQ(mkfifo(file.c_str(), 0600), 0);  // no writer will ever come
    }
    UseLocaleFolder(folder.string());
    return file.string();
  };
  auto check = [&](const std::string& what, const std::string& file, bool refused) {
    SCOPED_TRACE(what);
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(SetLanguage("de"));
    const std::string said = ::testing::internal::GetCapturedStderr();
    if (refused) {
      EXPECT_EQ(said.rfind("tarvik: " + file + ": ", 0), 0u) << said;
      EXPECT_NE(said.find("the texts stay English"), std::string::npos) << said;
      EXPECT_EQ(Language(), "en");
      EXPECT_STREQ(Tr("Warning"), "Warning");
      EXPECT_EQ(&Tr(MenuByName("500")), &MenuByName("500"));
    } else {
      EXPECT_EQ(said, "");
      EXPECT_EQ(Language(), "de");
      EXPECT_STREQ(Tr("Warning"), "Warnung");
    }
  };
  ASSERT_GT(cases.size(), 8u);
  for (const TCase& c : cases) check(c.What, place(&c), c.Refused);
  check("a pipe", place(nullptr), true);
  UseLocaleFolder("");
  EXPECT_TRUE(SetLanguage("de"));
  EXPECT_STREQ(Tr("Warning"), "Warnung");
  SetLanguage("en");
  fs::remove_all(root);
}

// Sets the locale variables for one case and puts the old ones back.
class TEnvironment {
 public:
  explicit TEnvironment(const std::map<std::string, const char*>& values) {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* old = std::getenv(name);
      Saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
      auto it = values.find(name);
      if (it == values.end() || !it->second)
        unsetenv(name);
      else
        setenv(name, it->second, 1);
    }
  }
  ~TEnvironment() {
    for (const auto& [name, value] : Saved)
      value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
  }

 private:
  std::map<std::string, std::optional<std::string>> Saved;
};

struct TSystemCase {
  const char* Language;
  const char* LcAll;
  const char* LcMessages;
  const char* Lang;
  const char* Expected;
};

TEST(Translate, FollowsTheSystemsLanguageAsGettextReadsIt) {
  const TSystemCase cases[] = {
      {nullptr, nullptr, nullptr, "de_DE.UTF-8", "de"},
      {nullptr, nullptr, nullptr, "fr_FR.UTF-8", "fr"},
      {nullptr, nullptr, nullptr, "es_ES.UTF-8", "es"},
      {nullptr, nullptr, nullptr, "fr_CA", "fr"},
      {nullptr, nullptr, nullptr, "es_MX@euro", "es"},
      {nullptr, nullptr, nullptr, "en_GB.UTF-8", "en"},
      {nullptr, nullptr, nullptr, "it_IT.UTF-8", "en"},
      {nullptr, nullptr, nullptr, nullptr, "en"},
      {nullptr, nullptr, nullptr, "C.UTF-8", "en"},
      {nullptr, nullptr, "de_DE.UTF-8", "en_US.UTF-8", "de"},        // LC_MESSAGES over LANG
      {nullptr, "es_ES.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", "es"},  // LC_ALL over both
      {"fr:de", nullptr, nullptr, "de_DE.UTF-8", "fr"},              // LANGUAGE first
      {"it:es", nullptr, nullptr, "de_DE.UTF-8", "es"},              // its first known one
      {"it", nullptr, nullptr, "de_DE.UTF-8", "de"},
      {"de", nullptr, nullptr, "C", "en"},  // gettext ignores LANGUAGE under C
  };
  for (const TSystemCase& c : cases) {
    TEnvironment env({{"LANGUAGE", c.Language},
                      {"LC_ALL", c.LcAll},
                      {"LC_MESSAGES", c.LcMessages},
                      {"LANG", c.Lang}});
    EXPECT_EQ(SystemLanguage(), c.Expected)
        << "LANGUAGE=" << (c.Language ? c.Language : "") << " LC_ALL=" << (c.LcAll ? c.LcAll : "")
        << " LC_MESSAGES=" << (c.LcMessages ? c.LcMessages : "")
        << " LANG=" << (c.Lang ? c.Lang : "");
  }
}

}  // namespace

namespace {

void CollectEntries(const std::vector<TMenuItem>& items, std::vector<const TMenuItem*>& out) {
  for (const TMenuItem& item : items) {
    if (item.IsPopup())
      CollectEntries(item.Popup, out);
    else if (!item.IsSeparator())
      out.push_back(&item);
  }
}

// The entry tables are built field by field: a shortcut text given where the
// check flag stands would turn every entry with a shortcut into a toggle.
TEST(MenuTables, OnlyTheTogglesAreCheckableAndTheShortcutsStandInTheirColumn) {
  const std::set<int32_t> toggles = {CM_FORMALCHARGES, CM_SHOWLONEPAIRS,  CM_SHOWANGLES,
                                     CM_REALGEOMETRY,  CM_STYLEBALLSTICK, CM_STYLEDISCS,
                                     CM_STYLESPACEFILL};
  // Show|Style's three are the only choices of which one is on.
  const std::set<int32_t> choices = {CM_STYLEBALLSTICK, CM_STYLEDISCS, CM_STYLESPACEFILL};
  const std::map<int32_t, std::string> shortcuts = {
      {CM_FILENEW, "Ctrl+N"},  {CM_FILEOPEN, "Ctrl+O"},
      {CM_FILESAVE, "Ctrl+S"}, {CM_FILESAVEAS, "Ctrl+Shift+S"},
      {CM_UNDO, "Ctrl+Z"},     {CM_REDO, "Ctrl+Y"},
      {CM_EXIT, "Ctrl+Q"},     {CM_HELPINDEX, "F1"}};
  for (const char* name : kMenus) {
    std::vector<const TMenuItem*> entries;
    CollectEntries(MenuByName(name).Bar, entries);
    for (const TMenuItem* e : entries) {
      EXPECT_EQ(e->Checkable, toggles.count(e->Id) == 1) << name << ": " << e->Text;
      EXPECT_EQ(e->Radio, choices.count(e->Id) == 1) << name << ": " << e->Text;
      const auto s = shortcuts.find(e->Id);
      EXPECT_EQ(e->Shortcut, s == shortcuts.end() ? "" : s->second) << name << ": " << e->Text;
    }
  }
}

}  // namespace
