// Every scenario of tests/scenarios run again in each language: no message,
// hint, caption or menu entry the program shows is still its English text.
// An English text is one the catalogue translates to something else.
#include <gtest/gtest.h>

#include <algorithm>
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
  }
  SetLanguage("en");
  std::filesystem::current_path(before);
  std::filesystem::remove_all(work);
  EXPECT_GT(shown.size(), 20u) << "the scenarios show far fewer texts than expected";
}

INSTANTIATE_TEST_SUITE_P(Languages, TranslatedScenarios, ::testing::Values("de", "fr", "es"),
                         [](const auto& info) { return info.param; });

}  // namespace
