// A file of files/ that reaches a backend: the check must refuse it.
#include "files/document.h"
#include "platform/headless/headless_system.h"
