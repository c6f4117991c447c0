// An include that climbs out of its folder hides where it goes.
#include "../shell/app.h"
