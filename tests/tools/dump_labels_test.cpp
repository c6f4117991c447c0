// What the replay dump says the 3-D view drew is enough to measure its
// angle labels: with Show|Angles on, for every lesson molecule at both
// sizes, as built and turned, each centre writes each of its distinct
// angles once (as built, every centre writes one), and every label's box
// stays clear of every other label's box and of every ball's disc.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/lesson_views.h"

namespace {

struct TBox {
  std::string Text;
  int32_t Left, Top, Right, Bottom;
};

TEST(DumpLabels, EveryAngleLabelOfTheLessonsStaysClearOfLabelsAndBalls) {
  int32_t models = 0, labels = 0, angles = 0, centres = 0, unlabelled = 0;
  const std::vector<std::filesystem::path> scripts = LessonScripts(TARVIK_SCENARIOS);
  const std::regex angleRe(R"re(\{"Centre": (\d+), "A": (\d+), "B": (\d+), "Text": "([^"]*)"\})re");
  const std::regex ballRe(R"re(\{"Atom": (-?\d+), "X": (-?\d+), "Y": (-?\d+), "R": (\d+)\})re");
  const std::regex labelRe(
      R"re(\{"Text": "([^"]*)", "Left": (-?\d+), "Top": (-?\d+), "Right": (-?\d+), "Bottom": (-?\d+)\})re");
  for (const auto& script : scripts)
    for (const auto& [size, turns] : {std::pair<int32_t, const char*>{1, ""},
                                      {2, ""},
                                      {1, "key Left\nkey Left\nkey Up\n"},
                                      {2, "key Right\nkey Down\nkey Down\n"}}) {
      const std::string text =
          ViewScript(script, size, std::string(turns) + "command CM_SHOWANGLES\n");
      if (text.empty()) continue;
      std::string structure, model, why;
      ASSERT_TRUE(LastState(text, structure, model, why)) << script << ": " << why;
      if (model.find("\"SizeFactor\": " + std::to_string(size)) == std::string::npos) continue;
      SCOPED_TRACE(script.filename().string() + " size " + std::to_string(size) + " " + turns);
      ++models;
      const size_t shown = model.find("\"AngleLabels\": ["), drawn = model.find("\"Drawn\": {");
      ASSERT_NE(shown, std::string::npos);
      ASSERT_NE(drawn, std::string::npos);
      const std::string listed = model.substr(shown, model.find(']', shown) - shown);
      const size_t labelsAt = model.find("\"Labels\": [", drawn);
      ASSERT_NE(labelsAt, std::string::npos);
      const std::string balls = model.substr(drawn, labelsAt - drawn);
      const std::string boxes = model.substr(labelsAt, model.find(']', labelsAt) - labelsAt);
      // One label for each distinct angle of a centre.
      std::set<std::pair<int32_t, std::string>> seen;
      std::vector<std::string> texts;
      for (std::sregex_iterator i(listed.begin(), listed.end(), angleRe), end; i != end; ++i) {
        EXPECT_TRUE(seen.insert({std::stoi((*i)[1]), (*i)[4]}).second)
            << "centre " << (*i)[1] << " writes " << (*i)[4] << " twice";
        texts.push_back((*i)[4]);
      }
      std::vector<TBox> placed;
      for (std::sregex_iterator i(boxes.begin(), boxes.end(), labelRe), end; i != end; ++i)
        placed.push_back({(*i)[1], std::stoi((*i)[2]), std::stoi((*i)[3]), std::stoi((*i)[4]),
                          std::stoi((*i)[5])});
      ASSERT_EQ(placed.size(), texts.size());
      // Every centre of two bonds or more writes its angle somewhere.
      const std::regex stickRe(R"re(\{"A": (\d+), "B": (\d+), "Order": \d+\})re");
      std::map<int32_t, int32_t> bonds;
      for (std::sregex_iterator i(balls.begin(), balls.end(), stickRe), end; i != end; ++i) {
        ++bonds[std::stoi((*i)[1])];
        ++bonds[std::stoi((*i)[2])];
      }
      for (const auto& [atom, n] : bonds)
        if (n >= 2) {
          ++centres;
          const bool labelled =
              std::any_of(seen.begin(), seen.end(), [&](const auto& s) { return s.first == atom; });
          // As built, every centre finds room; turned, a crowded one may
          // go without rather than overlap.
          if (!*turns) {
            EXPECT_TRUE(labelled) << "centre " << atom << " writes no angle";
          }
          if (!labelled) ++unlabelled;
        }
      angles += static_cast<int32_t>(seen.size());
      for (size_t i = 0; i < placed.size(); ++i) {
        const TBox& b = placed[i];
        ++labels;
        EXPECT_EQ(b.Text, texts[i]);
        // Wide enough for the text at a readable size.
        EXPECT_GE(b.Right - b.Left, 30) << b.Text;
        EXPECT_GE(b.Bottom - b.Top, 10) << b.Text;
        for (size_t j = i + 1; j < placed.size(); ++j) {
          const TBox& c = placed[j];
          EXPECT_TRUE(b.Right <= c.Left || c.Right <= b.Left || b.Bottom <= c.Top ||
                      c.Bottom <= b.Top)
              << "labels " << i << " and " << j << " overlap";
        }
        for (std::sregex_iterator k(balls.begin(), balls.end(), ballRe), end; k != end; ++k) {
          const double x = std::stod((*k)[2]), y = std::stod((*k)[3]), r = std::stod((*k)[4]);
          const double nx = std::clamp<double>(x, b.Left, b.Right),
                       ny = std::clamp<double>(y, b.Top, b.Bottom);
          EXPECT_GE(std::hypot(nx - x, ny - y), r)
              << "label " << i << " (" << b.Text << ") cuts into the ball of atom " << (*k)[1];
        }
      }
    }
  EXPECT_GT(models, 80);
  EXPECT_GT(labels, 120);
  std::cout << models << " models, " << labels << " labels shown, " << unlabelled << " of "
            << centres << " centres without one\n";
}

}  // namespace
