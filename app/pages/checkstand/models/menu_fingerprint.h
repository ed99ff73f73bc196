#pragma once
// Fingerprints of the JSON a menu record was read from: equal JSON gives an
// equal fingerprint, so records read from equal fingerprints are equal and
// one copy may serve both holders (the two channels of the menu cache).
// 64 bits, every input bit moving every output bit: two different texts
// agree by chance once in 2^64.
//
//   quint64 h = jsonFingerprint(answerWithoutItsList);
//   for (QByteArrayView item : itemTexts) h = foldedFingerprint(h, textFingerprint(item));
#include "utils/json/json.h"

#include <QByteArrayView>
#include <QtGlobal>

namespace kelo {

// Walks the value without writing it: types, keys in order, numbers by
// their bits (1 and 1.0 differ, as they do on the wire), texts by their code
// units.
quint64 jsonFingerprint(const Json& json, quint64 seed = 0);
// The bytes of a record as the answer wrote them.
quint64 textFingerprint(QByteArrayView text);
// `h` with `value` folded in after what it holds: order counts.
quint64 foldedFingerprint(quint64 h, quint64 value);

}  // namespace kelo
