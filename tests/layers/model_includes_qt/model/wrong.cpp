// A model file that uses Qt: the check must refuse it.
#include <QImage>

#include "model/records.h"
