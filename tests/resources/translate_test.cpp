// The texts in each language as the program shows them: read from the
// compiled catalogues of the build tree through the same lookup the
// windows use.
#include "resources/translate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "practice/molecule_lists.h"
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
