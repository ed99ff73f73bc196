#pragma once
// The checkout against the fixture back-end: the request, confirm, bill and
// submit notifiers on a manual clock, recording services and pay dialogs that
// play the dialogs' contract (the scan dialog pays with a code and polls on
// `loading`, or polls at once when it resumes a payment's wait; the QR
// dialog polls at once).
#include "api_test_support.h"
#include "pages/settlement/flow/order_submit_rp.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kelo::test {

class RouteNavigator : public ToastNavigator {
public:
    QStringList routes;  // "replace:/checkstand/menu", "pop"
    QStringList loading;
    bool loadingUp = false;  // the loading layer shows now
    void pushNamedAndRemoveUntil(const QString& route, const QVariant&) override { routes << u"replace:" + route; }
    void pop(const QVariant&) override { routes << QStringLiteral("pop"); }
    void showLoading(const QString& text) override {
        loading << text;
        loadingUp = true;
    }
    void hideLoading() override { loadingUp = false; }
};

class FakePayDialogs : public PayDialogs {
public:
    QString authCode = QStringLiteral("134567890123456789");
    std::optional<ScanPayRequest> scan;
    std::optional<QrPayRequest> qr;
    QList<PayStatus> results;  // pay result dialogs shown
    bool closeScanWithoutResult = false;
    // The scan dialog still open (a poll that stopped silently): the cashier closes it through this.
    std::optional<Promise<std::optional<PayStatus>>> scanOpen;
    // The result dialog's Back, as the dialog runs it (the close-up in quick pay).
    std::function<void(PayStatus status, PaySituation situation)> resultBack;
    // What the status checker told while the payment stayed open (`loading`).
    QList<PayResult> notes;

    Future<std::optional<PayStatus>> scanPay(ScanPayRequest request) override {
        scan = request;
        Promise<std::optional<PayStatus>> out;
        scanOpen = out;
        if (closeScanWithoutResult) {
            out.resolve(std::nullopt);
            return out.future();
        }
        if (request.resume) {
            // A payment made before the dialog: only its result is waited for.
            request.checkFn(request.checkParams, [this, out](const PayResult& end) { checked(out, end); });
            return out.future();
        }
        Json::Object params = request.payParams;
        params.push_back({QStringLiteral("authCode"), authCode});
        request.payFn(params).then(&receiver, [this, out, request](const PayResult& r) {
            if (r.status != PayStatus::loading) {
                out.resolve(r.status);
                return;
            }
            request.checkFn(request.checkParams, [this, out](const PayResult& end) { checked(out, end); });
        });
        return out.future();
    }
    Future<std::optional<PayStatus>> qrPay(QrPayRequest request) override {
        qr = request;
        Promise<std::optional<PayStatus>> out;
        request.checkFn(request.checkParams, [this, out](const PayResult& end) { checked(out, end); });
        return out.future();
    }
    // A dialog keeps waiting on `loading` and shows what it says; any other result ends it.
    void checked(Promise<std::optional<PayStatus>> out, const PayResult& end) {
        if (end.status == PayStatus::loading) {
            notes << end;
            return;
        }
        out.resolve(end.status);
    }
    Future<std::optional<PayStatus>> payResult(double, PayStatus status, PaySituation situation) override {
        results << status;
        if (resultBack) resultBack(status, situation);
        return Future<std::optional<PayStatus>>::ready(status);
    }
    QObject receiver;
};

class CheckoutTest : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        Global::setNavigator(&routes);
        settings.payOKAutoBack = false;
        services.sale = [this] { return sale; };
        services.side = [this] { return &side; };
        services.cashSettings = [this] { return settings; };
        services.cashierEquipmentId = [] { return QStringLiteral("EQ-7"); };
        services.display = [this](const QString& key, const QVariantMap&) { displayed << key; };
        services.openCashBox = [this] { ++drawerKicks; };
        services.insertCashOkNotice = [this](const QString& price) { notices << price; };
        services.reportError = [this](const QString& message, const Json&) { reports << message; };
        services.reportWarning = [this](const QString& message, const Json&) { warnings << message; };
        services.clearSale = [this](bool paid, PaySituation) { cleared << paid; };
        services.saleRouteBack = [this] { ++saleRouteBacks; };
        services.deskMode = [] { return false; };
        resetCheckout();
    }
    // A fresh checkout on the same back-end, with nothing recorded.
    void resetCheckout() {
        submit.reset();
        bill.reset();
        confirm.reset();
        request = std::make_unique<OrderConfirmReqRp>();
        confirm = std::make_unique<OrderConfirmRp>(*request, services);
        bill = std::make_unique<ComputedOdrPriceRp>(clock);
        submit = std::make_unique<OrderSubmitRp>(*request, *confirm, *bill, services, dialogs, clock);
        backend.clearRules();
        backend.clearRequests();
        dialogs.scan.reset();
        dialogs.scanOpen.reset();
        dialogs.resultBack = nullptr;
        dialogs.qr.reset();
        dialogs.results.clear();
        dialogs.notes.clear();
        routes.routes.clear();
        routes.toasts.clear();
        displayed.clear();
        notices.clear();
        reports.clear();
        warnings.clear();
        cleared.clear();
        saleRouteBacks = 0;
        drawerKicks = 0;
        clock.advance(10000);  // guards of the last checkout run out
    }
    void TearDown() override {
        submit.reset();
        bill.reset();
        confirm.reset();
        Global::setNavigator(nullptr);
        ApiTest::TearDown();
    }

    static std::string written(const Json& j) { return Json::write(j).toStdString(); }
    static Json ok(Json data) { return Json::object({{"code", 0}, {"msg", "ok"}, {"data", std::move(data)}}); }
    void answer(const char* path, Json body, int times = -1) {
        backend.addRule({.path = QString::fromLatin1(path), .body = std::move(body), .times = times});
    }
    void rule(fixture::FixtureRule r) { backend.addRule(std::move(r)); }
    int sent(const char* path) const { return int(backend.requestsTo(QString::fromLatin1(path)).size()); }

    // Runs the event loop and the manual clock until the future has its value.
    template <typename T>
    std::optional<T> settle(const Future<T>& f, int maxSteps = 600) {
        std::optional<T> value;
        f.then(&receiver, [&](const T& v) { value = v; });
        for (int i = 0; i < maxSteps && !value; ++i) {
            if (submit->poller().checking()) {
                waitFor([&] { return !submit->poller().checking(); });
                continue;
            }
            waitFor([&] { return value.has_value(); }, std::chrono::milliseconds(20));
            if (!value) {
                clock.advance(500);
                QCoreApplication::processEvents();
            }
        }
        return value;
    }
    // Lets the clock run (timers and the answers they cause).
    void runFor(qint64 ms) {
        for (qint64 t = 0; t < ms; t += 500) {
            waitFor([&] { return !submit->poller().checking(); });
            test::spin(std::chrono::milliseconds(5));
            clock.advance(500);
            QCoreApplication::processEvents();
        }
        test::spin(std::chrono::milliseconds(20));
    }

    // A priced sale with online payments offered.
    void confirmed(double pay = 47) {
        OrderConfirmInterface a;
        a.data = OrderConfirmModel{};
        a.data->price.goodsPrice = 100;
        a.data->price.packPrice = 2;
        a.data->price.payPrice = pay;
        a.data->payments = {2, 1};
        std::sort(a.data->payments.begin(), a.data->payments.end());
        confirm->setState(a);
        bill->recompute(request->state(), confirm->answer());
    }

    ManualTimerSource clock;
    RouteNavigator routes;
    CheckoutServices services;
    CheckoutSale sale;
    CheckoutSideState side;
    CashSettings settings;
    FakePayDialogs dialogs;
    std::unique_ptr<OrderConfirmReqRp> request;
    std::unique_ptr<OrderConfirmRp> confirm;
    std::unique_ptr<ComputedOdrPriceRp> bill;
    std::unique_ptr<OrderSubmitRp> submit;
    QStringList displayed;
    QStringList notices;
    QStringList reports;
    QStringList warnings;
    QList<bool> cleared;
    int saleRouteBacks = 0;
    int drawerKicks = 0;
};

}  // namespace kelo::test
