// What the replay dump says of the 3-D model is enough to measure it: each
// model entry names its atom, so every lone pair's lobe of every lesson
// molecule, as the dump gives it after View|3-D Model at both sizes,
// points along its electron domain, at the centre's ideal angle to each
// bond and to each other lobe of its atom.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/lesson_views.h"

namespace {

struct TPoint3 {
  double X = 0, Y = 0, Z = 0;
};

double Angle(const TPoint3& a, const TPoint3& b) {
  const double d = a.X * b.X + a.Y * b.Y + a.Z * b.Z;
  const double l =
      std::sqrt((a.X * a.X + a.Y * a.Y + a.Z * a.Z) * (b.X * b.X + b.Y * b.Y + b.Z * b.Z));
  return std::acos(std::clamp(d / l, -1.0, 1.0)) * 180.0 / 3.14159265358979323846;
}

TPoint3 Minus(const TPoint3& a, const TPoint3& b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }

TEST(DumpLobes, EveryLonePairOfTheLessonsPointsAlongItsDomain) {
  int32_t lobes = 0, models = 0;
  const std::vector<std::filesystem::path> scripts = LessonScripts(TARVIK_SCENARIOS);
  const std::regex atomRe(
      R"re(\{"X": -?\d+, "Y": -?\d+, "FreeElectrons": (\d+), [^}]*?"Parent": (-?\d+), [^}]*?"Children": \[(-?\d+),(-?\d+),(-?\d+),(-?\d+)\])re");
  const std::regex modelRe(
      R"re(\{"Element": \d+, "X": (-?\d+), "Y": (-?\d+), "Z": (-?\d+), "Atom": (\d+)\})re");
  const std::regex lobeRe(R"re(\{"Atom": (\d+), "X": (-?\d+), "Y": (-?\d+), "Z": (-?\d+)\})re");
  for (const auto& script : scripts)
    for (int32_t size = 1; size <= 2; ++size) {
      const std::string text = ViewScript(script, size);
      if (text.empty()) continue;
      std::string structure, model, why;
      ASSERT_TRUE(LastState(text, structure, model, why)) << script << ": " << why;
      if (model.find("\"SizeFactor\": " + std::to_string(size)) == std::string::npos) continue;
      SCOPED_TRACE(script.filename().string() + " size " + std::to_string(size));
      ++models;
      // The structure's bonds from its tree links, and its lone pairs.
      std::vector<std::vector<int32_t>> bonded;
      std::vector<int32_t> pairs;
      for (std::sregex_iterator i(structure.begin(), structure.end(), atomRe), end; i != end; ++i) {
        pairs.push_back(std::stoi((*i)[1]) / 2);
        bonded.emplace_back();
        for (int32_t k = 2; k <= 6; ++k)
          if (const int32_t x = std::stoi((*i)[k]); x >= 0) bonded.back().push_back(x);
      }
      const int32_t n = static_cast<int32_t>(bonded.size());
      for (int32_t a = 0; a < n; ++a)
        for (int32_t x : bonded[a])
          if (x < n && std::find(bonded[x].begin(), bonded[x].end(), a) == bonded[x].end())
            bonded[x].push_back(a);
      std::map<int32_t, TPoint3> place;
      for (std::sregex_iterator i(model.begin(), model.end(), modelRe), end; i != end; ++i)
        place[std::stoi((*i)[4])] = {std::stod((*i)[1]), std::stod((*i)[2]), std::stod((*i)[3])};
      ASSERT_EQ(static_cast<int32_t>(place.size()), n);
      std::map<int32_t, std::vector<TPoint3>> lobe;
      for (std::sregex_iterator i(model.begin(), model.end(), lobeRe), end; i != end; ++i) {
        const int32_t a = std::stoi((*i)[1]);
        ASSERT_TRUE(place.count(a));
        lobe[a].push_back(
            Minus({std::stod((*i)[2]), std::stod((*i)[3]), std::stod((*i)[4])}, place[a]));
      }
      for (int32_t a = 0; a < n; ++a) {
        ASSERT_EQ(static_cast<int32_t>(lobe[a].size()), pairs[a]) << "atom " << a;
        const int32_t domains = static_cast<int32_t>(bonded[a].size()) + pairs[a];
        const double ideal = domains == 4 ? 109.4712 : domains == 3 ? 120.0 : 180.0;
        for (size_t i = 0; i < lobe[a].size(); ++i) {
          ++lobes;
          for (int32_t x : bonded[a])
            EXPECT_NEAR(Angle(lobe[a][i], Minus(place[x], place[a])), ideal, 2.0)
                << "lone pair " << i << " of atom " << a << " to atom " << x;
          for (size_t j = i + 1; j < lobe[a].size(); ++j)
            EXPECT_NEAR(Angle(lobe[a][i], lobe[a][j]), ideal, 2.0)
                << "lone pairs " << i << " and " << j << " of atom " << a;
        }
      }
    }
  // The lessons hold some forty molecules, sulfate alone twelve lobes.
  EXPECT_GT(models, 40);
  EXPECT_GT(lobes, 100);
  std::cout << models << " models, " << lobes << " lobes\n";
}

}  // namespace
