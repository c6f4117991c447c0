// A subfolder of model/ keeps model's rule.
#pragma once

#include "builder/bond_window.h"
