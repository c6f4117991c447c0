// Every scenario of tests/scenarios run again in each language: no message,
// hint, caption or menu entry the program shows is still its English text.
// An English text is one the catalogue translates to something else. What a
// screen reader hears (the dump's accessible texts) is put together from
// pieces, so it is checked word by word: each is a word the language's
// catalogue itself uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "resources/translate.h"
#include "tools/replay.h"

namespace {

std::filesystem::path ScenarioFolder() { return TARVIK_SCENARIOS; }

std::vector<std::filesystem::path> Scenarios() {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(ScenarioFolder()))
    if (entry.path().extension() == ".scn") found.push_back(entry.path());
  std::sort(found.begin(), found.end());
  return found;
}

// The quoted texts of the transcript lines that show a text to the user.
std::vector<std::string> ShownTexts(const std::string& transcript) {
  std::vector<std::string> texts;
  std::istringstream in(transcript);
  std::string line;
  while (std::getline(in, line)) {
    const std::string kind = line.substr(0, line.find(' '));
    if (kind != "message" && kind != "hint" && kind != "caption" && kind != "entry") continue;
    for (size_t i = 0; i < line.size(); ++i) {
      if (line[i] != '"') continue;
      std::string text;
      for (++i; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) ++i;
        text += line[i];
      }
      texts.push_back(text);
    }
  }
  return texts;
}

// The texts of the dump's accessible key: the board's and the 3-D view's
// name and description.
std::vector<std::string> HeardTexts(const std::string& transcript) {
  std::vector<std::string> texts;
  size_t at = transcript.find("\"accessible\": ");
  while (at != std::string::npos) {
    const size_t end = transcript.find('\n', at);
    for (const char* key : {"\"name\": \"", "\"description\": \""})
      for (size_t k = transcript.find(key, at); k < end; k = transcript.find(key, k + 1)) {
        std::string text;
        for (size_t i = k + std::strlen(key); i < end && transcript[i] != '"'; ++i) {
          if (transcript[i] == '\\' && i + 1 < end) ++i;
          text += transcript[i];
        }
        texts.push_back(text);
      }
    at = transcript.find("\"accessible\": ", end);
  }
  return texts;
}

// The words of a text, small letters only: runs of letters (any byte past
// ASCII counts as one) of three or more, leaving out formulas and symbols
// (a digit, or a capital after the first letter: "NH3", "HCl").
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  bool formula = false;
  auto flush = [&] {
    if (word.size() >= 3 && !formula) words.push_back(word);
    word.clear();
    formula = false;
  };
  for (size_t i = 0; i <= text.size(); ++i) {
    const unsigned char c = i < text.size() ? static_cast<unsigned char>(text[i]) : ' ';
    if (std::isalpha(c) || c >= 0x80) {
      if (std::isupper(c) && !word.empty()) formula = true;
      word += static_cast<char>(std::tolower(c));
    } else if (std::isdigit(c) && !word.empty()) {
      formula = true;
    } else {
      flush();
    }
  }
  return words;
}

// Every word of the translations of a catalogue, po/LANG.po.
std::set<std::string> CatalogueWords(const std::string& language) {
  std::ifstream po(std::filesystem::path(TARVIK_PO) / (language + ".po"));
  std::set<std::string> words;
  std::string line;
  bool inTranslation = false;
  while (std::getline(po, line)) {
    if (line.rfind("msgstr ", 0) == 0)
      inTranslation = true;
    else if (line.rfind("msgid ", 0) == 0 || line.empty() || line[0] == '#')
      inTranslation = false;
    if (!inTranslation) continue;
    for (const std::string& w : Words(line.substr(line.find('"')))) words.insert(w);
  }
  return words;
}

class TranslatedScenarios : public ::testing::TestWithParam<std::string> {};

TEST_P(TranslatedScenarios, NoEnglishTextIsShown) {
  const std::string language = GetParam();
  // Scripts save and paint into the folder they run in.
  const std::filesystem::path work =
      std::filesystem::temp_directory_path() / ("tarvik-translated-" + language);
  std::filesystem::remove_all(work);
  std::filesystem::create_directories(work);
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(work);

  std::set<std::string> shown;
  const std::set<std::string> known = CatalogueWords(language);
  ASSERT_GT(known.size(), 500u) << "cannot read the " << language << " catalogue";
  size_t heard = 0;
  for (const auto& script : Scenarios()) {
    std::ifstream file(script);
    std::stringstream own;
    own << file.rdbuf();
    // A script that picks its languages itself is checked by its transcript.
    if (own.str().rfind("language ", 0) == 0 || own.str().find("\nlanguage ") != std::string::npos)
      continue;
    std::stringstream text;
    text << "language " << language << "\n" << own.str();
    std::vector<TScriptLine> lines;
    std::string error;
    ASSERT_TRUE(ParseScript(text, lines, error)) << script << ": " << error;
    std::ostringstream transcript;
    ASSERT_EQ(RunScript(lines, transcript, error), 0) << script << ": " << error;
    for (const std::string& t : ShownTexts(transcript.str())) {
      shown.insert(t);
      EXPECT_EQ(Tr(t), t) << script.filename() << " shows \"" << t << "\" in English";
    }
    for (const std::string& t : HeardTexts(transcript.str())) {
      heard += t.empty() ? 0 : 1;
      for (const std::string& w : Words(t))
        EXPECT_TRUE(known.count(w)) << script.filename() << ": a screen reader hears \"" << w
                                    << "\", a word the catalogue never uses, in \"" << t << "\"";
    }
  }
  SetLanguage("en");
  std::filesystem::current_path(before);
  std::filesystem::remove_all(work);
  EXPECT_GT(shown.size(), 20u) << "the scenarios show far fewer texts than expected";
  EXPECT_GT(heard, 100u) << "the scenarios' dumps hold far fewer accessible texts than expected";
}

INSTANTIATE_TEST_SUITE_P(Languages, TranslatedScenarios, ::testing::Values("de", "fr", "es"),
                         [](const auto& info) { return info.param; });

}  // namespace
