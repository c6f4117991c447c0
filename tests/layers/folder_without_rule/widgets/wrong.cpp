// A folder the table does not know: the check must refuse to pass it over.
#include "model/records.h"
