// The board's grid now lives with the atom's cell; this name stays for the
// files that still include it.
#pragma once

#include "model/cell.h"
