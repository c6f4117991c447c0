// The seam that names a backend: the check must refuse it.
#pragma once

#include "platform/headless/headless_system.h"
