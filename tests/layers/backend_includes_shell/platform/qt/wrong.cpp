// A backend that reaches up into the program: the check must refuse it.
#include "platform/backend.h"
#include "shell/app.h"
