// The browser's headers belong to the page's files alone.
#include <emscripten.h>
