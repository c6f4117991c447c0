// Molecule files of lesson molecules built by a recipe of gestures (see
// TChemBuilder::Run), for tests that must not see the builder's helpers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Empty when the recipe cannot be carried out.
std::vector<uint8_t> LessonFileBytes(bool organic, int32_t step, const std::string& recipe);
