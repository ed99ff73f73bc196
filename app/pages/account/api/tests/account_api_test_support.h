#pragma once
// What the account and shift API tests share: a fixture back-end on loopback
// with the HTTP client pointed at it, a navigator that records toasts, and
// waiting for a call's answer.
#include "fixture_backend/fixture_backend.h"
#include "request/kelo_http_manager.h"
#include "router/navigator.h"
#include "support/test_support.h"
#include "utils/result.h"

#include <gtest/gtest.h>

#include <optional>

namespace account_api_test {

class ToastNavigator : public kelo::Navigator {
public:
    QStringList toasts;
    bool hasState() const override { return true; }
    bool hasCurrentContext() const override { return true; }
    void pushNamed(const QString&, const QVariant&) override {}
    void pushNamedAndRemoveUntil(const QString&, const QVariant&) override {}
    void pop(const QVariant&) override {}
    QString currentRoute() const override { return {}; }
    kelo::Future<kelo::DialogResult> showAlert(const kelo::AlertSpec&) override {
        return kelo::Future<kelo::DialogResult>::ready(1);
    }
    void showToast(const QString& text, int) override { toasts << text; }
    void showLoading(const QString&) override {}
    void hideLoading() override {}
};

// What a call gave: "" when its answer was read, else the error.
template <typename T>
kelo::Future<QString> outcome(const kelo::Future<kelo::Result<T>>& f) {
    return f.map([](const kelo::Result<T>& r) { return r ? QString() : r.error().message; });
}

class BackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(backend.listen().ok());
        kelo::Global::setNavigator(&nav);
        kelo::KeloHttpManager::resetInstance();
        using namespace std::chrono_literals;
        kelo::KeloHttpManager::instance().configure(
            {.apiBase = backend.baseUrl(), .connectTimeout = 3s, .sendTimeout = 3s, .receiveTimeout = 3s});
    }
    void TearDown() override {
        kelo::KeloHttpManager::resetInstance();
        kelo::Global::setNavigator(nullptr);
    }

    template <typename T>
    T await(const kelo::Future<T>& f) {
        std::optional<T> value;
        f.then(&receiver, [&](const T& v) { value = v; });
        EXPECT_TRUE(kelo::test::waitFor([&] { return value.has_value(); })) << "no answer";
        return value.value_or(T{});
    }
    template <typename T>
    kelo::Result<T> await(const kelo::Future<kelo::Result<T>>& f) {
        std::optional<kelo::Result<T>> value;
        f.then(&receiver, [&](const kelo::Result<T>& v) { value = v; });
        EXPECT_TRUE(kelo::test::waitFor([&] { return value.has_value(); })) << "no answer";
        return value.value_or(kelo::Result<T>(kelo::Error::type(QStringLiteral("no answer"))));
    }

    const kelo::fixture::RecordedRequest& last() const {
        static const kelo::fixture::RecordedRequest none;
        return backend.requests().isEmpty() ? none : backend.requests().last();
    }

    kelo::fixture::FixtureBackend backend;
    ToastNavigator nav;
    QObject receiver;
};

}  // namespace account_api_test
