#pragma once
// What the API tests share: a fixture back-end on loopback with the HTTP
// client pointed at it, a navigator that records toasts, and waiting for a
// call's answer.
#include "fixture_backend/fixture_backend.h"
#include "i18n/translations.h"
#include "request/api_outcome.h"
#include "request/kelo_http_manager.h"
#include "router/navigator.h"
#include "support/outcome_envelope.h"
#include "support/test_support.h"
#include "utils/result.h"

#include <gtest/gtest.h>

#include <optional>
#include <type_traits>

namespace kelo::test {

template <typename T>
struct IsApiOutcome : std::false_type {};
template <typename U>
struct IsApiOutcome<ApiOutcome<U>> : std::true_type {};

class ToastNavigator : public Navigator {
public:
    QStringList toasts;
    QString route;  // the screen in front
    bool hasState() const override { return true; }
    bool hasCurrentContext() const override { return true; }
    void pushNamed(const QString&, const QVariant&) override {}
    void pushNamedAndRemoveUntil(const QString&, const QVariant&) override {}
    void pop(const QVariant&) override {}
    QString currentRoute() const override { return route; }
    Future<DialogResult> showAlert(const AlertSpec&) override { return Future<DialogResult>::ready(1); }
    void showToast(const QString& text, int) override { toasts << text; }
    void showLoading(const QString&) override {}
    void hideLoading() override {}
};

class ApiTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(backend.listen().ok());
        LocaleSettings::instance().setLocale(AppLocale::zh);
        Global::setNavigator(&nav);
        KeloHttpManager::resetInstance();
        using namespace std::chrono_literals;
        KeloHttpManager::instance().configure(
            {.apiBase = backend.baseUrl(), .connectTimeout = 3s, .sendTimeout = 3s, .receiveTimeout = 3s});
    }
    void TearDown() override {
        KeloHttpManager::resetInstance();
        Global::setNavigator(nullptr);
    }

    // The future's value once it is there (a test failure after 5 s).
    template <typename T>
    T await(const Future<T>& f) {
        std::optional<T> value;
        f.then(&receiver, [&](const T& v) { value = v; });
        EXPECT_TRUE(waitFor([&] { return value.has_value(); })) << "no answer";
        if (value) return *value;
        if constexpr (std::is_default_constructible_v<T>) return T{};
        else if constexpr (requires { T::unknown(Unknown{}); }) return T::unknown({QStringLiteral("no answer")});
        else return T(Error{Error::Kind::Other, QStringLiteral("no answer")});
    }

    // The back-end's envelope of a request (envelopeOf), once it is there.
    template <typename T>
    Result<T> answered(const Future<ApiOutcome<T>>& f) {
        return envelopeOf(await(f));
    }

    const fixture::RecordedRequest& last() const {
        static const fixture::RecordedRequest none;
        return backend.requests().isEmpty() ? none : backend.requests().last();
    }

    fixture::FixtureBackend backend;
    ToastNavigator nav;
    QObject receiver;
};

}  // namespace kelo::test
