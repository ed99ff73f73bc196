#pragma once
// The demo store in-process on the API tests' fixture back-end, seeded from
// the demo folder, with the HTTP client pointed at it: the app's own API
// classes then talk to the store as the application does.
#include "api_test_support.h"
#include "demo_store/demo_store.h"
#include "request/api_outcome.h"

#include <gtest/gtest.h>

#include <memory>

namespace kelo::test {

class DemoAreaTest : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        store = std::make_unique<demo::DemoStore>(backend, storeOptions());
        auto installed = store->install();
        ASSERT_TRUE(installed.ok()) << installed.error().message.toStdString();
    }
    // A test that keeps the state in a file says so here. The store reads the
    // requests as the scenarios' does: a key its endpoint does not read is refused.
    virtual demo::DemoStoreOptions storeOptions() {
        return {.seedFolder = kelo::demo::seedDir(),
                .refuseUndeclaredKeys = true,
                .now = [] { return QDateTime(QDate(2025, 3, 14), QTime(12, 30)); }};
    }

    using ApiTest::await;
    // What the store answered, once it is there: the envelope it took or
    // refused the request with (a refusal without one as its code and
    // words), an error when no answer read. These tests are about the
    // store's answers, so they read an outcome as that envelope.
    template <typename T>
    Result<T> await(const Future<ApiOutcome<T>>& f) {
        return envelopeOf(ApiTest::await(f));
    }
    // A member sale's submit: the order id taken, 0 refused.
    Result<qint64> await(const Future<ApiOutcome<qint64>>& f) {
        return ApiTest::await(f.map([](const ApiOutcome<qint64>& r) -> Result<qint64> {
            if (const qint64* id = r.taken()) return *id;
            if (r.refusal()) return qint64(0);
            return Error::io(r.unknown()->told);
        }));
    }

    // The code of an envelope once it is there (nullopt: unreadable).
    template <typename T>
    std::optional<qint64> codeOf(const Future<Result<T>>& f) {
        Result<T> r = await(f);
        if (!r) return std::nullopt;
        return r->code;
    }
    // The answer of a request the store took, once it is there (none: refused or unknown).
    template <typename T>
    std::optional<T> takenOf(const Future<ApiOutcome<T>>& f) {
        ApiOutcome<T> r = ApiTest::await(f);
        if (const T* a = r.taken()) return *a;
        return std::nullopt;
    }
    // The code of an outcome: 0 taken, the refusal's code, nullopt unknown.
    template <typename T>
    std::optional<qint64> codeOf(const Future<ApiOutcome<T>>& f) {
        return outcomeCode(ApiTest::await(f));
    }

    std::unique_ptr<demo::DemoStore> store;
};

}  // namespace kelo::test
