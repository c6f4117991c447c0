// A model header that reaches up into the builder: the check must refuse it.
#pragma once

#include "builder/bond_window.h"
#include "model/records.h"
