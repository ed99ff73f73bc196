#pragma once
// How the order API tests read an outcome: "" once taken, else the
// refusal's words or what an unknown outcome would tell; and an outcome
// awaited whole (the fixture's await needs a value it can leave empty).
#include "api_test_support.h"
#include "request/api_outcome.h"

#include <optional>

namespace kelo::test {

template <typename T>
Future<QString> outcome(const Future<ApiOutcome<T>>& f) {
    return f.map([](const ApiOutcome<T>& r) -> QString {
        if (r.taken()) return QString();
        if (const Refusal* no = r.refusal()) return no->message;
        return QStringLiteral("unknown: ") + r.unknown()->told;
    });
}

class OutcomeApiTest : public ApiTest {
protected:
    using ApiTest::await;
    template <typename T>
    ApiOutcome<T> await(const Future<ApiOutcome<T>>& f) {
        const std::optional<ApiOutcome<T>> r =
            ApiTest::await(f.map([](const ApiOutcome<T>& o) { return std::optional<ApiOutcome<T>>(o); }));
        return r ? *r : ApiOutcome<T>::unknown({QStringLiteral("no answer")});
    }
};

}  // namespace kelo::test
