#pragma once
// Outside text (push payloads, print jobs, answers) made fit for a log line
// or a crash report: customers' phone numbers, addresses and any token or
// password in it are masked, and it is cut to a bounded length, so a 1 MB
// print job neither floods the log nor carries a customer's details out.
//
//   qCDebug(lcMqtt).noquote() << "print job:" << redactForLog(text);
#include <QString>
#include <QStringView>

namespace kelo {

inline constexpr qsizetype kLogPayloadChars = 512;

// `text` with the values of sensitive JSON keys masked (also inside JSON
// that is escaped in a text value), every mobile number's middle digits
// hidden, then cut to `maxChars` characters followed by "…(+N)" naming how
// many were left out. Keys of phones ("phone", "mobile", "tel") keep their
// first three and last four digits; tokens, passwords, secrets and addresses
// (not IP or MAC addresses) become "***".
QString redactForLog(QStringView text, qsizetype maxChars = kLogPayloadChars);

}  // namespace kelo
