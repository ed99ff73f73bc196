/*
 * Builds the environment in which a test drives the collect dialog and sees what it did. A test
 * sets members such as perms, cash or reader, scripts the back-end with info() and methods(), and
 * calls open(), which passes env() to the dialog. Settings given as callbacks are read from the
 * members when they are asked for, so a later change is seen; icCardPort, realPayDialogs and
 * askPassword are read when env() runs and must be set before open(). What the dialog sends comes
 * back in messages, drawerKicks, cashNotices and reports, and its outcome in result and closed.
 */
#pragma once
// The collect dialog's tests, on the order dialogs' fixture (the fixture
// back-end, a 1024 × 700 route stack with a scope, zh/en screenshots under
// the layout check), with a manual clock for the poll and the auto-close;
// the customer display, cash notices and drawer kicks recorded, and pay
// dialogs either the checkout's real ones or a recording stand-in the test
// answers itself.
#include "order_dialogs_test_support.h"
#include "pages/customer/apis/member_search_model.h"
#include "pages/order/widgets/collect/order_collect_dialog.h"
#include "pages/settlement/flow/pay_dialogs.h"

namespace kelo::test {

using fixture::FixtureReply;
using fixture::FixtureRule;

inline const QString kCollectInfoPath = QStringLiteral("api/store/v1/assistant/order/after-pay-info");
inline const QString kCollectPath = QStringLiteral("api/store/v1/assistant/order/after-pay-collect");
inline const QString kCollectPayPath = QStringLiteral("api/store/v1/assistant/order/orderPay");
inline const QString kCollectCheckPath = QStringLiteral("api/store/v1/assistant/order/check-order-pay");
inline const QString kCollectMemberPath = QStringLiteral("api/store/v1/assistant/member/assistantMember");
inline const QString kCollectCustomPath = QStringLiteral("api/store/v1/assistant/payment/storeCustomPaymentAvailable");
inline const QString kCollectPersonPath = QStringLiteral("api/store/v1/onAccount/person-list");

// Pay dialogs that record what they were asked and close when the test says.
class RecordingPayDialogs : public PayDialogs {
public:
    Future<std::optional<PayStatus>> scanPay(ScanPayRequest request) override {
        scans.push_back(std::move(request));
        // A new promise for this call: the test closes the latest dialog by resolving scanClose,
        // and the promise of an earlier call can no longer be reached here.
        scanClose = {};
        return scanClose.future();
    }
    Future<std::optional<PayStatus>> qrPay(QrPayRequest request) override {
        qrs.push_back(std::move(request));
        qrClose = {};
        return qrClose.future();
    }
    // Answers at once with the status it was given, so a flow does not wait on the result page or
    // its timer.
    Future<std::optional<PayStatus>> payResult(double amount, PayStatus status, PaySituation) override {
        results.push_back({amount, status});
        return Future<std::optional<PayStatus>>::ready(status);
    }
    QList<ScanPayRequest> scans;
    QList<QrPayRequest> qrs;
    QList<std::pair<double, PayStatus>> results;
    Promise<std::optional<PayStatus>> scanClose;
    Promise<std::optional<PayStatus>> qrClose;
};

// The order id is fixed at 77, the default id of order(); a test that opens another id has to keep
// the two in step itself.
inline Json collectInfo(double payPrice, qint64 memberId = 0, QList<qint64> ways = {1, 2, 3},
                        QList<qint64> payments = {4, 2}, bool canCollect = true) {
    Json::Array w, p;
    for (qint64 v : ways) w.push_back(Json(v));
    for (qint64 v : payments) p.push_back(Json(v));
    return Json::object({{"orderId", 77}, {"orderNo", "A77"}, {"canCollect", canCollect}, {"payPrice", payPrice},
                         {"memberId", memberId}, {"memberName", ""}, {"memberMobile", ""},
                         {"paymentWay", Json(std::move(w))}, {"payments", Json(std::move(p))}});
}

inline Json collectBalance(double price, double canDiscountPrice, bool open = true, bool canDiscount = true,
                           const char* reason = "") {
    return Json::object({{"balanceOpen", open}, {"canDiscount", canDiscount}, {"canDiscountPrice", canDiscountPrice},
                         {"canUseBalanceAll", false}, {"memberFrozenBalance", 0.0}, {"memberFrozenStoreBalance", 0.0},
                         {"price", price}, {"priorityBalance", false}, {"reason", reason}, {"text", ""},
                         {"usedBalanceVal", 0.0}});
}

inline Json okWith(Json data) { return Json::object({{"code", 0}, {"msg", "ok"}, {"data", std::move(data)}}); }

// The JSON is written by the model's own toJson(), so its keys follow the model. The id is 5, the
// member id a test has to give collectInfo() for the two to match.
inline Json memberWith(qint64 openPayPassword) {
    MemberSearchModel m;
    m.id = 5;
    m.name = QStringLiteral("张三");
    m.openPayPassword = openPayPassword;
    return okWith(m.toJson());
}

// The store's custom methods as the back-end lists them.
inline Json customList(const QList<CustomPayment>& methods) {
    Json::Array list;
    for (const CustomPayment& m : methods) list.push_back(m.toJson());
    return okWith(Json::object({{"list", Json(std::move(list))}}));
}

class CollectTest : public OrderDialogTest {
protected:
    void SetUp() override {
        OrderDialogTest::SetUp();
        // An empty list by default, so the dialog's request for custom methods has an answer in
        // tests that do not call methods().
        backend.addRule({.method = "GET", .path = kCollectCustomPath, .body = customList({})});
    }
    // The methods the back-end lists and the dialog shows.
    void methods(const QList<CustomPayment>& list) {
        // State and answer get the same list: with just the state set, a request for the methods
        // could bring back the empty default and lose them.
        customs.setState(list);
        backend.addRule({.method = "GET", .path = kCollectCustomPath, .body = customList(list)});
    }

    OrderCollectEnv env() {
        OrderCollectEnv e;
        e.services.display = [this](const QString& key, const QVariantMap& value) { messages.push_back({key, value}); };
        e.services.cashSettings = [this] { return cash; };
        e.services.openCashBox = [this] { ++drawerKicks; };
        e.services.insertCashOkNotice = [this](const QString& price) { cashNotices << price; };
        // clock, customs and pay are passed as plain pointers into the fixture, so a dialog must
        // not outlive it.
        e.timers = &clock;
        // Null leaves the dialog on the checkout's real pay dialogs.
        e.payDialogs = realPayDialogs ? nullptr : &pay;
        e.permissions = [this] { return perms; };
        e.paySettings = [this] { return paySettings; };
        e.customPayments = &customs;
        e.reportError = [this](const QString& message, const QString&, const Json&) { reports << message; };
        e.icCardReader = [this] { return reader; };
        e.icCardServer.port = icCardPort;
        e.icCardServerAddress = [] { return QStringLiteral("127.0.0.1"); };
        e.askBalancePassword = askPassword;
        return e;
    }
    OrderDetailModel order(double shouldPrice, qint64 id = 77) {
        OrderDetailModel o;
        o.id = id;
        o.shouldPrice = shouldPrice;
        o.goodsPrice = shouldPrice;
        return o;
    }
    void info(const Json& data) {
        backend.addRule({.method = "GET", .path = kCollectInfoPath, .body = okWith(data)});
    }
    // Opens the dialog and waits for its load to end (loaded or not).
    OrderCollectDialog* open(const OrderDetailModel& o, bool waitLoaded = true) {
        // The earlier outcome is cleared so that a second open() in one test is not taken for
        // closed already.
        closed = false;
        result = QVariant();
        showOrderCollectDialog(stack.currentPage(), o, env()).then(&receiver, [this](const QVariant& r) {
            result = r;
            closed = true;
        });
        QPointer<OrderCollectDialog> d = top<OrderCollectDialog>();
        if (!d) return nullptr;
        // With waitLoaded false the wait ends as soon as the info request has been recorded, for
        // tests of a load that fails or is still under way. The other wait also ends when the
        // dialog has gone, and d is then null.
        if (waitLoaded) EXPECT_TRUE(waitFor([&] { return !d || d->loaded(); })) << "loaded";
        else EXPECT_TRUE(waitFor([&] { return !backend.requestsTo(kCollectInfoPath).isEmpty(); }));
        spin(std::chrono::milliseconds(20));
        return d;
    }
    QStringList keys() const {
        QStringList out;
        for (const auto& m : messages) out << m.first;
        return out;
    }
    QString toastText() const { return stack.overlay()->toastText(); }

    ManualTimerSource clock;
    RecordingPayDialogs pay;
    bool realPayDialogs = false;
    CustomPaymentListRp customs;
    QStringList perms;
    PaySettings paySettings;
    CashSettings cash;
    IcCardReaderSettings reader;
    quint16 icCardPort = 0;
    std::function<Future<bool>(const QWidget*, qint64)> askPassword;
    QList<std::pair<QString, QVariantMap>> messages;
    int drawerKicks = 0;
    QStringList cashNotices;
    QStringList reports;
    QVariant result;
    bool closed = false;
};

}  // namespace kelo::test
