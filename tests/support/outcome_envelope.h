#pragma once
// How a test reads a request's outcome, made once for every test program:
//  - envelopeOf: the back-end's envelope, the one it took or refused the
//    request with (a refusal whose envelope did not read as an envelope of
//    its code and words), or an error with what the cashier is told when no
//    answer was read. Tests of the back-end's own behaviour read a call so.
//  - outcomeCode: 0 taken, the refusal's code, none when unknown.
//  - outcomeWords: "" taken, the refusal's words, "unknown: " and what the
//    cashier is told.
//
//   ASSERT_EQ(await(envelopeOf(OrderApi().orderAccept(body)))->code, 0);
#include "request/api_outcome.h"
#include "utils/future.h"
#include "utils/result.h"

#include <QString>

#include <optional>

namespace kelo::test {

template <typename T>
Result<T> envelopeOf(const ApiOutcome<T>& r) {
    if (const T* a = r.answer()) return *a;
    if (const Refusal* no = r.refusal()) {
        if constexpr (requires(T e) {
                          e.code = no->code;
                          e.msg = no->message;
                      }) {
            T refused;
            refused.code = no->code;
            refused.msg = no->message;
            return refused;
        } else {
            return Error{Error::Kind::Type, QStringLiteral("refused (%1): %2").arg(no->code).arg(no->message)};
        }
    }
    return Error::io(r.unknown()->told);
}

template <typename T>
Future<Result<T>> envelopeOf(const Future<ApiOutcome<T>>& f) {
    return f.map([](const ApiOutcome<T>& r) { return envelopeOf(r); });
}

template <typename T>
std::optional<qint64> outcomeCode(const ApiOutcome<T>& r) {
    if (r.taken()) return 0;
    if (const Refusal* no = r.refusal()) return no->code;
    return std::nullopt;
}

template <typename T>
QString outcomeWords(const ApiOutcome<T>& r) {
    if (r.taken()) return QString();
    if (const Refusal* no = r.refusal()) return no->message;
    return QStringLiteral("unknown: ") + r.unknown()->told;
}

template <typename T>
Future<QString> outcomeWords(const Future<ApiOutcome<T>>& f) {
    return f.map([](const ApiOutcome<T>& r) { return outcomeWords(r); });
}

}  // namespace kelo::test
