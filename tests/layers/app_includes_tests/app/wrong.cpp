// The program built on a test's helper: the check must refuse it.
#include "shell/app.h"
#include "tests/builder/test_support.h"
