// The lesson scenarios as the dump tests use them: each lab and organic
// script cut at its first dump of the 3-D view, and the last state the
// replay prints for it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The lab_ and organic_ scenario scripts of a folder, in name order.
std::vector<std::filesystem::path> LessonScripts(const std::filesystem::path& folder);

// The script up to its first dump after View|3-D Model (key End), with the
// model at the given size and the extra lines before that dump; empty when
// the script never dumps the 3-D view.
std::string ViewScript(const std::filesystem::path& script, int32_t size,
                       const std::string& extra = "");

// Runs a script through the replay and gives its last state line, cut in
// two at the "shape" key: the structure before it, the 3-D view from it on;
// false with the reason when the script does not run or prints no state.
bool LastState(const std::string& script, std::string& structure, std::string& shape,
               std::string& why);
