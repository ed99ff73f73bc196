#include "pages/checkstand/models/menu_fingerprint.h"

#include <QHashFunctions>

#include <bit>

namespace kelo {

namespace {
// A 64-bit mix (splitmix64's finaliser): every input bit moves every output bit.
quint64 mixedBits(quint64 x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

quint64 foldedText(quint64 h, const QString& text) {
    h = foldedFingerprint(h, quint64(text.size()));
    return foldedFingerprint(h, quint64(qHashBits(text.constData(), size_t(text.size()) * sizeof(QChar), size_t(h))));
}
}  // namespace

quint64 foldedFingerprint(quint64 h, quint64 value) { return mixedBits(h ^ (value + 0x9e3779b97f4a7c15ULL)); }

quint64 jsonFingerprint(const Json& v, quint64 h) {
    h = foldedFingerprint(h, quint64(v.type()));
    switch (v.type()) {
    case Json::Type::Null: return h;
    case Json::Type::Bool: return foldedFingerprint(h, v.toBool() ? 1 : 0);
    case Json::Type::Int: return foldedFingerprint(h, quint64(v.toInt()));
    case Json::Type::Real: return foldedFingerprint(h, std::bit_cast<quint64>(v.toReal()));
    case Json::Type::String: return foldedText(h, v.toString());
    case Json::Type::Array:
        h = foldedFingerprint(h, quint64(v.size()));
        for (const Json& item : v.toArray()) h = jsonFingerprint(item, h);
        return h;
    case Json::Type::Object:
        h = foldedFingerprint(h, quint64(v.size()));
        for (const Json::Member& m : v.toObject()) h = jsonFingerprint(m.second, foldedText(h, m.first));
        return h;
    }
    return h;
}

quint64 textFingerprint(QByteArrayView text) {
    static_assert(sizeof(size_t) == sizeof(quint64), "a 64-bit byte hash");
    const quint64 bytes = quint64(qHashBits(text.data(), size_t(text.size()), 0x243f6a88));
    return foldedFingerprint(quint64(text.size()), bytes);
}

}  // namespace kelo
