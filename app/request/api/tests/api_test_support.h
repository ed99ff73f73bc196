#pragma once
// What the API tests share: a fixture back-end on loopback with the HTTP
// client pointed at it, a navigator that records toasts, and waiting for a
// call's answer.
#include "fixture_backend/fixture_backend.h"
#include "i18n/translations.h"
#include "request/api_outcome.h"
#include "request/kelo_http_manager.h"
#include "router/navigator.h"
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

// The envelope the back-end answered with, taken or refused, or an error
// when none was read: what a test of the back-end's own behaviour reads of
// a call.
template <typename T>
Result<T> envelopeOf(const ApiOutcome<T>& r) {
    if (const T* a = r.answer()) return *a;
    if (const Refusal* refused = r.refusal())
        return Error{Error::Kind::Type, QStringLiteral("refused (%1) with an envelope that does not read: %2")
                                            .arg(refused->code)
                                            .arg(refused->message)};
    return Error::io(r.unknown()->told);
}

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

// The store's code of an outcome: 0 taken, the refusal's code; none when
// the outcome is unknown.
template <typename T>
std::optional<qint64> outcomeCode(const ApiOutcome<T>& r) {
    if (r.taken()) return 0;
    if (const Refusal* no = r.refusal()) return no->code;
    return std::nullopt;
}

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
