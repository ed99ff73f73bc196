#pragma once
// Text to the printers' GBK bytes (one byte for ASCII, two for each Chinese
// character). Characters outside GBK become "?". One converter is opened for
// the process and reused.
#include <QByteArray>
#include <QStringView>

namespace kelo {

QByteArray toGbk(QStringView text);

// The text without the C0 control characters and DEL: inside a value they
// would reach the printer as commands (an ESC sequence can kick the drawer).
QString withoutControlCharacters(QStringView text);

}  // namespace kelo
