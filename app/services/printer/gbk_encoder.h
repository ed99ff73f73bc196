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

// Appends toGbk(withoutControlCharacters(text)) to out, the same bytes, with
// no text in between: ASCII is copied, other characters come from a table
// of GBK codes filled from the converter a block of 256 characters at a time
// (a receipt's bytes were mostly the converter's set-up of each line).
void appendGbk(QByteArray& out, QStringView text);

// The table's bytes of `text` written at `out`, which has room for two bytes
// a character: their count, or -1 for a text the table cannot give (a
// surrogate, a block the converter did not fill), which appendGbk converts.
qsizetype writeGbk(char* out, QStringView text);

}  // namespace kelo
