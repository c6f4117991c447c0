// The recording half must build without Qt.
#include <QImage>
