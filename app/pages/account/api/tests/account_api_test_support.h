#pragma once
// The account and shift API tests run on the API tests' shared back-end
// fixture (request/api/tests/api_test_support.h).
#include "request/api/tests/api_test_support.h"

namespace account_api_test {

using BackendTest = kelo::test::ApiTest;

// What a call gave: "" when the back-end's envelope was read (taken or
// refused), else "unknown: " and what the cashier is told.
template <typename T>
kelo::Future<QString> outcome(const kelo::Future<kelo::ApiOutcome<T>>& f) {
    return f.map([](const kelo::ApiOutcome<T>& r) -> QString {
        if (r.answer()) return QString();
        if (const kelo::Refusal* refused = r.refusal()) return QStringLiteral("refused: ") + refused->message;
        return QStringLiteral("unknown: ") + r.unknown()->told;
    });
}

}  // namespace account_api_test
