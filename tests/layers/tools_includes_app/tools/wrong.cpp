// A tool that uses the program's start: the check must refuse it.
#include "app/command_line.h"
#include "tools/replay.h"
