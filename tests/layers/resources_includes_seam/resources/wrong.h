// resources/ lies below the seam and must not include it.
#pragma once

#include "platform/window.h"
#include "resources/menus.h"
