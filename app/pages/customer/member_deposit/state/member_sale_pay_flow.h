#pragma once
// The payment of a member sale (a top-up, a member card): submit the order,
// then either it is paid on creation (cash, a custom method) or it is paid
// online through the checkout's scan or QR dialog and polled every 3 s.
//
// The poll ends on payment, at once on a non-zero code, on the 31st check
// that finds the order unpaid, or at the 10th check that failed (no answer,
// an unreadable one); one check is in flight at a time and an answer counts
// only while the poll that sent it runs, so a late "paid" can never close
// the page twice. A poll that ran out tells the cashier that the customer
// may still pay, and an online order left unpaid is kept: a retry of the
// same sale pays that order instead of submitting another one (the back-end
// refusing it makes the retry submit anew), and a retry in cash or by a
// custom method first asks whether that order was paid meanwhile (paid:
// the sale is done; unknown: nothing is submitted, the cashier tries again).
// A counter sale that a retry follows is first compared with an online
// order still held: the same sale paid by that order late is done, another
// one is submitted on its own and the cashier is told of the late payment.
// A submit settles only by its own answer: the order id it brings back, or
// the back-end's refusal. Its answer lost, no record of the store's proves
// what became of it (a second terminal may sell the member the same at the
// same time): the member's orders, read just before the submit and again
// after it, tell the cashier what is new since and like the sale, and the
// sale is left unknown, kept for the member beyond the page for the life of
// the process (MemberSaleLostSales). Until a read settles it every tap, on
// this page or one opened again, reads them once more before anything is sent: nothing new like it, it was not taken and
// the tap goes on; only what the cashier was already shown, the tap goes on
// once the cashier confirms it after seeing them again; anything else is
// shown and nothing is sent. A scanned code whose pay answer was lost is
// polled as a customer still paying: a second pay call could charge twice.
//
//   MemberSalePayFlow flow(config, services, timers, this);
//   flow.setPayDialogs(&dialogs);             // the page's scan and QR dialogs
//   flow.start(page, {.payWay = u"cash"_s, .memberId = id, .amount = 50, .saleKey = key, .moneyKey = key,
//                     .submit = [..] { return api.submit(..); }, .listedOrders = [..] { .. }});
#include "pages/customer/apis/envelope_outcome.h"
#include "pages/customer/member_deposit/apis/member_deposit_models.h"
#include "pages/settlement/apis/order_submit_models.h"
#include "pages/settlement/flow/pay_dialogs.h"
#include "pages/settlement/flow/pay_status_poller.h"
#include "pages/settlement/flow/timer_source.h"
#include "request/api_outcome.h"
#include "request/models/base_api_model.h"
#include "provider/provider_scope.h"
#include "utils/future.h"
#include "utils/json/json.h"
#include "utils/result.h"
#include "utils/seam.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace kelo {

// The pay method keys of the member sales.
namespace memberPayWay {
inline const QString cash = QStringLiteral("cash");
inline const QString custom = QStringLiteral("custom");
inline const QString scanned = QStringLiteral("wechatScanned");    // the cashier scans the customer's code
inline const QString primaryScan = QStringLiteral("wechatPrimaryScan");  // the customer scans the QR code shown
bool isOnline(const QString& payWay);
}  // namespace memberPayWay

class MemberSaleLostSales;

// What a member sale reaches of the application beyond its endpoints.
struct MemberSaleServices {
    // A customer display message ("depositPaySuccess", "depositPayError").
    Seam<void(const QString& key), "MemberSaleServices.display", "pages/customer/member_deposit"> display;
    Seam<void(), "MemberSaleServices.openCashBox", "pages/customer/member_deposit"> openCashBox;
    Seam<void(const QString& message, const Json& hint), "MemberSaleServices.reportError",
         "pages/customer/member_deposit">
        reportError;
    // Where the lost counter sales are kept (not owned); none: the flow's own.
    MemberSaleLostSales* lostSales = nullptr;
};

// What a submit brought back: the new order's id, or 0. `refused`: the
// back-end answered with its refusal and made no order; an order-less
// answer that is not one (none came, or one without an id) is a lost one.
struct MemberSaleSubmitted {
    qint64 orderId = 0;
    bool refused = false;
    // A lost answer: what the cashier is told of the failure itself.
    QString told;
};

// One order of the member's as the store lists it: its id, whether it is
// like the sale in hand (its amount and what it sells), and the line that
// names it to the cashier (its number, amount, way and time).
struct MemberSaleListedOrder {
    qint64 id = 0;
    bool likeThisSale = false;
    QString shown;
};
using MemberSaleListedOrders = std::optional<QList<MemberSaleListedOrder>>;

// A counter sale whose answer was lost and that no read settled: the
// reader of the member's orders it was sold against, the orders listed
// before it (none: not read), and those like it and new since then that
// the cashier has been shown.
struct MemberSaleLost {
    std::function<Future<MemberSaleListedOrders>()> reader;
    std::optional<QSet<qint64>> before;
    QSet<qint64> told;
};

// The lost counter sales of every member, by the sale's kind, for the life
// of the process: a page left and opened again reads the member's orders
// before it sends, as the page that lost it does.
class MemberSaleLostSales {
public:
    MemberSaleLost* of(const QString& key) { return open_.contains(key) ? &open_[key] : nullptr; }
    void set(const QString& key, MemberSaleLost lost) { open_.insert(key, std::move(lost)); }
    void clear(const QString& key) { open_.remove(key); }
    // Every lost sale whose key starts with `kind`.
    void clearKind(const QString& kind);

private:
    QHash<QString, MemberSaleLost> open_;
};

inline const Provider<MemberSaleLostSales> memberSaleLostSalesProvider{
    "memberSaleLostSales", [](ProviderScope&) { return std::make_shared<MemberSaleLostSales>(); }, ProviderLife::process};

// The services of the running application read from `scope`: the display,
// the drawer (with its permission), the crash reporter and the lost sales.
MemberSaleServices memberSaleAppServices(ProviderScope* scope);

class MemberSalePayFlow : public QObject {
    Q_OBJECT
public:
    // A road that still answers with the envelope is read through envelopeOutcome().
    using PayCall = std::function<Future<ApiOutcome<OrderPayInterface>>(const Json::Object& params)>;
    using CheckCall =
        std::function<Future<ApiOutcome<BaseApiModelEx<DepositOrderStatusCheck>>>(const Json::Object& params)>;

    struct Config {
        PayCall pay;
        CheckCall check;
        // An online payment without pay types; the others as the sale ends.
        std::function<QString()> paymentUnsetText, paySuccessText, checkFailedText, statusExceptionText;
        QString errorTopic;        // the crash reports' "topic"
        bool toastRefusedPay = false;      // a pay call's 400000 shows its message
        bool tellDisplay = false;          // "depositPaySuccess" / "depositPayError"
        bool queryNamesMember = true;      // the status query carries "memberId"
    };

    struct Sale {
        QString payWay;
        qint64 memberId = 0;
        double amount = 0;
        QList<qint64> payments;  // the online pay types; the first pays
        // The submit body as text: an unpaid online order kept for the same
        // sale is paid again instead of submitting another one.
        QString saleKey;
        // What the sale charges for: its amount and what it pays (the tier,
        // the card, the orders repaid), whatever the way it is paid.
        QString moneyKey;
        // Runs once the sale is sure to go on, before the submit (clears a custom choice).
        std::function<void()> beforeSubmit;
        // The sale's custom pay type as the submit sends it (0: none).
        std::function<qint64()> customPayType;
        std::function<Future<MemberSaleSubmitted>()> submit;
        // The member's orders of the sale's kind, newest first, read afresh
        // (none when they cannot be read): read before a counter submit and,
        // when its answer is lost, after it and before every tap until the
        // sale is settled.
        std::function<Future<MemberSaleListedOrders>()> listedOrders;
        // Reads the member's figures again: a sale left unknown may have
        // moved them, and the screens show the store's.
        std::function<void()> memberReread;
    };

    MemberSalePayFlow(Config config, MemberSaleServices services, TimerSource& timers, QObject* parent = nullptr);

    void setPayDialogs(PayDialogs* dialogs) { dialogs_ = dialogs; }
    // Runs after a payment completed, before the page's pops are done (the
    // owner resets its sale there); `online` tells which kind.
    std::function<void(bool online)> onPaid;

    // One tap on a pay method. `context` is the screen that asked: a scan
    // payment is dropped when it has closed meanwhile.
    void start(const QWidget* context, Sale sale);
    // One pay request; the scan dialog's pay function.
    Future<PayResult> orderPay(const Json::Object& params);
    // Starts the status poll; the dialogs' checker.
    void statusCheck(const Json::Object& checkParams, PayCheckCallback checkCb);
    // Stops a running poll without a result (the page left).
    void cancelPoll();
    // Back to idle: no order, no poll, not submitting. The kept unpaid order stays.
    void reset();
    // Forgets the kept unpaid order too (a new member, a new page). A lost
    // counter sale stays: it is the member's until a read settles it.
    void forgetUnpaidOrder();
    // Forgets the lost counter sales of this kind of sale, every member's.
    void forgetLostSales();

    bool isSubmitting() const { return isSubmitting_; }
    qint64 orderId() const { return orderId_; }
    qint64 unpaidOrderId() const { return unpaidOrderId_; }
    const OrderPayModel& payModel() const { return payModel_; }
    int checkCount() const { return poller_.checkCount(); }
    int checkErrorCount() const { return poller_.failureCount(); }
    bool polling() const { return poller_.running(); }
    const PayStatusPoller& poller() const { return poller_; }

private:
    using OrderIds = std::optional<QSet<qint64>>;
    using Reader = std::function<Future<MemberSaleListedOrders>()>;
    // The tap once nothing unsettled stands before it; `baseline`: the
    // member's orders just read, when a counter submit may use them.
    void proceed(const QPointer<const QWidget>& context, Sale sale, quint64 run, const OrderIds& baseline);
    void askUnpaidFirst(const QPointer<const QWidget>& context, Sale sale, quint64 run);
    void submitNow(const QPointer<const QWidget>& context, Sale sale, quint64 run, const OrderIds& baseline);
    void submitListed(const QPointer<const QWidget>& context, Sale sale, quint64 run, const OrderIds& before);
    // The lost counter submit: the member's orders read after it, and what
    // is new since `before` and like the sale told; the sale stays unknown.
    void settleLost(Sale sale, quint64 run, const OrderIds& before);
    // A tap while a lost sale is unknown: its orders read again first.
    void readLostFirst(const QPointer<const QWidget>& context, Sale sale, quint64 run);
    // The cashier told the sale is unknown, with the orders (none: not read).
    void tellUnknown(const std::optional<QStringList>& orders) const;
    Json::Object checkParams(qint64 memberId, qint64 orderId, bool isQuery) const;
    void tellLatePaid();
    void submitted(const QPointer<const QWidget>& context, const Sale& sale, qint64 orderId);
    void payOnline(const QPointer<const QWidget>& context, const Sale& sale);
    void dialogClosed(const std::optional<PayStatus>& status);
    void pollEnded(PayPollEnd end, const std::optional<PayResult>& result, const Json::Object& checkParams,
                   const PayCheckCallback& checkCb);
    void display(const QString& key) const;
    void report(const QString& message, const QString& error, const Json::Object& checkParams) const;

    Config config_;
    MemberSaleServices services_;
    TimerSource& timers_;
    PayStatusPoller poller_;
    PayDialogs* dialogs_ = nullptr;
    bool isSubmitting_ = false;
    qint64 orderId_ = 0;
    OrderPayModel payModel_;
    qint64 unpaidOrderId_ = 0;  // an online order left unpaid, for a retry of the same sale
    QString unpaidSaleKey_;
    QString unpaidMoneyKey_;
    QString saleKey_;           // of the order being paid
    QString moneyKey_;
    // The member's lost counter sale of this kind, none when settled.
    MemberSaleLost* lostOf(qint64 memberId);
    QString lostKey(qint64 memberId) const;
    MemberSaleLostSales& lostSales();
    std::unique_ptr<MemberSaleLostSales> ownLost_;  // without the application's
    QString lateNotice_;        // told once the sale in hand ends
    quint64 sale_ = 0;          // counts the sales started and resets: late answers of an earlier one are dropped
};

}  // namespace kelo
