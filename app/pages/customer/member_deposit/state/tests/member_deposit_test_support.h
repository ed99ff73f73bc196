#pragma once
// What the member-sale state tests share: the fixture back-end, a navigator
// that records pops, toasts and alerts, pay dialogs that act as the real
// ones do towards the sale (the QR dialog starts the checker as it opens, the
// scan dialog pays with a code and then starts it), a manual clock, and the
// customer display, drawer and crash reports recorded.
#include "fixture_backend/fixture_backend.h"
#include "i18n/locale_settings.h"
#include "pages/customer/member_deposit/state/member_sale_pay_flow.h"
#include "pages/settlement/flow/pay_dialogs.h"
#include "pages/settlement/flow/timer_source.h"
#include "request/kelo_http_manager.h"
#include "router/navigator.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QVariantList>

namespace kelo::test {

class SaleNavigator : public Navigator {
public:
    QStringList toasts;
    QVariantList pops;
    QList<AlertSpec> alerts;
    DialogResult alertAnswer = 1;  // how every alert closes
    int loading = 0;
    bool hasState() const override { return true; }
    bool hasCurrentContext() const override { return true; }
    void pushNamed(const QString&, const QVariant&) override {}
    void pushNamedAndRemoveUntil(const QString&, const QVariant&) override {}
    void pop(const QVariant& r) override { pops << r; }
    QString currentRoute() const override { return {}; }
    Future<DialogResult> showAlert(const AlertSpec& spec) override {
        alerts << spec;
        return Future<DialogResult>::ready(alertAnswer);
    }
    void showToast(const QString& text, int) override { toasts << text; }
    void showLoading(const QString&) override { ++loading; }
    void hideLoading() override { --loading; }
};

class FakeSaleDialogs : public PayDialogs {
public:
    QList<ScanPayRequest> scans;
    QList<QrPayRequest> qrs;
    QList<PayResult> told;  // what the checker handed the open dialog
    QString authCode = QStringLiteral("134567890123456789");
    Promise<std::optional<PayStatus>> open;  // resolved by the test: the dialog closes

    Future<std::optional<PayStatus>> scanPay(ScanPayRequest request) override {
        scans << request;
        open = {};
        Json::Object params = request.payParams;
        params.push_back({QStringLiteral("authCode"), Json(authCode)});
        auto check = request.checkFn;
        auto checkParams = request.checkParams;
        request.payFn(params).then(&receiver, [this, check, checkParams](const PayResult& r) {
            told << r;
            if (r.status == PayStatus::loading && check) check(checkParams, [this](const PayResult& p) { told << p; });
        });
        return open.future();
    }
    Future<std::optional<PayStatus>> qrPay(QrPayRequest request) override {
        qrs << request;
        open = {};
        if (request.checkFn) request.checkFn(request.checkParams, [this](const PayResult& p) { told << p; });
        return open.future();
    }
    Future<std::optional<PayStatus>> payResult(double, PayStatus, PaySituation) override {
        return Future<std::optional<PayStatus>>::ready(std::nullopt);
    }
    void close(std::optional<PayStatus> status) { open.resolve(status); }
    QObject receiver;
};

class MemberSaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(backend.listen().ok());
        LocaleSettings::instance().setLocale(AppLocale::en);
        Global::setNavigator(&nav);
        KeloHttpManager::resetInstance();
        using namespace std::chrono_literals;
        KeloHttpManager::instance().configure(
            {.apiBase = backend.baseUrl(), .connectTimeout = 3s, .sendTimeout = 3s, .receiveTimeout = 3s});
        services.display = [this](const QString& key) { displayed << key; };
        services.openCashBox = [this] { ++drawers; };
        services.reportError = [this](const QString& message, const Json&) { reports << message; };
    }
    void TearDown() override {
        KeloHttpManager::resetInstance();
        Global::setNavigator(nullptr);
        LocaleSettings::instance().setLocale(AppLocale::zh);
    }

    int requestsTo(const QString& path) const { return int(backend.requestsTo(path).size()); }
    // Moves the clock one poll period and waits until that check's answer was handled.
    void tick(const MemberSalePayFlow& flow, const QString& checkPath) {
        const int before = requestsTo(checkPath);
        clock.advance(3000);
        ASSERT_TRUE(waitFor([&] { return requestsTo(checkPath) > before; })) << "no check at " << clock.nowMs();
        ASSERT_TRUE(waitFor([&] { return !flow.poller().checking(); })) << "check unanswered at " << clock.nowMs();
    }

    fixture::FixtureBackend backend;
    SaleNavigator nav;
    FakeSaleDialogs dialogs;
    ManualTimerSource clock;
    MemberSaleServices services;
    QStringList displayed;
    QStringList reports;
    int drawers = 0;
    QWidget page;  // the screen that asked
};

inline Json jsonOf(const char* text) {
    auto r = Json::parse(QByteArrayView(text));
    EXPECT_TRUE(r) << text;
    return r ? *r : Json();
}

}  // namespace kelo::test
