#pragma once
// The member API tests' view of an outcome: the test fixture's own wait for
// it, and what it came back as (the refusal's code, 0 taken, none unknown).
//
//   class CustomerApiTest : public test::ApiTest, public test::OutcomeWait { ... };
//   EXPECT_EQ(codeOf(api.memberSearch(req)), 7);
#include "request/api_outcome.h"
#include "support/test_support.h"
#include "utils/future.h"

#include <QObject>

#include <gtest/gtest.h>

#include <optional>

namespace kelo::test {

class OutcomeWait {
public:
    // The outcome once it is there (a test failure and an unknown one after 5 s).
    template <typename T>
    ApiOutcome<T> awaitOutcome(const Future<ApiOutcome<T>>& f) {
        std::optional<ApiOutcome<T>> value;
        f.then(&outcomeReceiver_, [&](const ApiOutcome<T>& v) { value = v; });
        EXPECT_TRUE(waitFor([&] { return value.has_value(); })) << "no answer";
        return value ? *value : ApiOutcome<T>::unknown({.told = QStringLiteral("no answer")});
    }
    // The back-end's code: its refusal's, 0 when it took the request; none
    // when the outcome is unknown (`lastUnknown` then says what is told).
    template <typename T>
    std::optional<qint64> codeOf(const Future<ApiOutcome<T>>& f) {
        const ApiOutcome<T> r = awaitOutcome(f);
        lastUnknown = r.unknown() ? std::optional<Unknown>(*r.unknown()) : std::nullopt;
        if (const Refusal* no = r.refusal()) return no->code;
        if (r.taken()) return qint64(0);
        return std::nullopt;
    }
    // A member sale's submit: its order id taken, 0 refused, none unknown.
    std::optional<qint64> orderIdOf(const Future<ApiOutcome<qint64>>& f) {
        const ApiOutcome<qint64> r = awaitOutcome(f);
        if (const qint64* id = r.taken()) return *id;
        if (r.refusal()) return qint64(0);
        return std::nullopt;
    }
    std::optional<Unknown> lastUnknown;

private:
    QObject outcomeReceiver_;
};

}  // namespace kelo::test
