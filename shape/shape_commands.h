// The 3-D view's commands; every command identifier lives in one table.
#pragma once

#include <cstdint>

#include "resources/commands.h"

// The animation timer of the view.
constexpr int32_t kAnimationTimer = 1;
constexpr int32_t kAnimationInterval = 10;  // milliseconds
