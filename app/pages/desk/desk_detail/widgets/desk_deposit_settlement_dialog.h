#pragma once
// Collecting a table deposit: the amount, the contact, the print choice and
// the pay tiles (cash, scanning the customer's code, showing the store's QR
// code, the store's own methods). Cash and a custom method are recorded by
// the call that creates the deposit order; online, the order is created,
// then paid, then its status asked every 3 s until it is paid (the dialogs
// close with "success"), the 31st unfinished answer (timed out) or the 10th
// failed query (polling stops without a word). Every deposit order made
// reloads the table's detail first. Back and a tap outside close with nothing.
//
// A retry of an online payment makes a new deposit order; the back-end keeps
// the unpaid one of the try before.
//
// A cash or custom deposit whose answer never came is settled by the table's
// order, read at once: taken when it holds a deposit it did not hold before
// whose amount, contact, mobile, remark, form of address and cash or not are
// what was sent. When that read fails too, the outcome is unknown: the
// cashier is told, and the next tap on any pay method of that order reads
// the order first (paid when it shows that deposit, else the tap goes on).
// A scanned code whose pay answer never came may be paid: the status of
// that attempt's own deposit order is polled as for a payment under way,
// and until it is read paid or not, the next tap on any pay method asks it
// first (paid: the dialog closes as paid; not paid: the tap goes on). No
// other deposit on the table's order, however like it, settles it. The
// failure of a lost answer is told only once the attempt is known not taken.
#include "pages/desk/api/desk_requests.h"
#include "pages/settlement/apis/custom_payment.h"
#include "pages/settlement/flow/settlement_types.h"
#include "pages/settlement/flow/timer_source.h"
#include "request/api_outcome.h"
#include "utils/future.h"
#include "utils/json/json.h"
#include "widgets/common/kelo_dialog.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QLabel;

namespace kelo {

class KeloKeyedChildren;
struct DepositInfo;
struct PayDialogEnv;
class KeloSwitch;
class KeloTapArea;

// The status polling of one online deposit payment.
class DeskDepositPayPoller : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kPeriodMs = 3000;
    static constexpr int kMaxUnfinished = 30;  // the next unfinished answer times out
    static constexpr int kMaxFailures = 10;    // failed queries that end the polling

    using Query = std::function<Future<ApiOutcome<BaseApiModelEx<DeskDepositPaymentQueryResp>>>(const DeskDepositPaymentQueryReq&)>;
    explicit DeskDepositPayPoller(TimerSource& clock, Query query = {}, QObject* parent = nullptr);

    // Starts (or starts over) asking about `orderId`; `done` hears the end:
    // succeed, failed with the back-end's message, or failed on the time-out.
    void start(qint64 orderId, bool isQuery, std::function<void(const PayResult&)> done);
    void stop();
    bool running() const { return timer_ != 0; }
    int unfinished() const { return unfinished_; }
    int failures() const { return failures_; }

signals:
    void succeeded();

private:
    void tick();

    TimerSource& clock_;
    Query query_;
    TimerSource::Id timer_ = 0;
    DeskDepositPaymentQueryReq req_;
    std::function<void(const PayResult&)> done_;
    int unfinished_ = 0;
    int failures_ = 0;
    quint64 run_ = 0;
};

struct DeskDepositArgs {
    double amount = 0;
    QString contact;
    qint64 sex = 0;  // 1 "Ms.", else "Mr."
    QString mobile;
    QString remark;
    qint64 deskOrderId = 0;
};

// The store's ways of taking a deposit.
struct DeskDepositWays {
    QList<qint64> paymentWay;  // 1 cash, 2 the store's QR code, 3 scanning the customer's code
    QList<qint64> payments;    // online pay types; the first is used
    bool scanEnabled = true;
    bool qrEnabled = true;
    QList<CustomPayment> customPayments;
};

class DeskDepositSettlementDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    DeskDepositSettlementDialog(const DeskDepositArgs& args, TimerSource* clock = nullptr, QWidget* parent = nullptr);

    void setWays(const DeskDepositWays& ways);
    const DeskDepositWays& ways() const { return ways_; }
    // The tiles shown, by key: "cash", "scan", "qr", "custom:<id>" (the
    // method's id: two methods may share a pay type).
    QStringList tileKeys() const;
    KeloTapArea* tile(const QString& key) const;
    bool printChoice() const { return print_; }
    void setPrintChoice(bool on);
    KeloSwitch* printSwitch() const { return printSwitch_; }
    bool busy() const { return busy_; }
    qint64 depositOrderId() const { return depositOrderId_; }
    DeskDepositPayPoller* poller() const { return poller_; }
    QStringList rowTexts() const;

    void cashPaymentPay();
    void customPaymentPay(const CustomPayment& payment);
    QString customTileKey(qsizetype index) const;
    // "wechatScanned" (scan the customer's code) or "wechatPrimaryScan" (show a QR code).
    void thirdPaymentPay(const QString& mode);
    // One online pay call with `request`.
    Future<PayResult> depositOrderPay(const Json::Object& request);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    // The new deposit order's id; 0 none made; kOutcomeUnknown when no
    // answer came and the table's order could not be read.
    static constexpr qint64 kOutcomeUnknown = -1;
    DeskDepositSubmitReq depositRequest(bool cash, std::optional<qint64> customPayType) const;
    Future<qint64> submitDepositOrder(bool cash, std::optional<qint64> customPayType);
    // Runs `tap` at once, or, while a deposit of this order has an unknown
    // outcome, once a read of the order shows it was not taken (told with
    // the deposit the order holds when one like it is new, and the next tap
    // sends anew; told again when the read fails).
    void readUnknownFirst(std::function<void()> tap);
    // A lost cash or custom deposit whose table's order shows a new deposit
    // like it: told as unknown with that deposit, as no field of it names
    // this attempt.
    void tellHeldDeposit(const DepositInfo& held);
    // `online`: the unknown is a scanned code's payment, whose status could not be read.
    void tellOutcomeUnknown(bool online);
    // The scanned code's pay answer of deposit order `orderId` was lost.
    void holdPayUnknown(qint64 orderId);
    void onlinePay(const QString& mode);
    Future<bool> refreshDeskDetail();
    // The environment of the scan and QR pay dialogs.
    PayDialogEnv payDialogEnv();
    // The deposit order the held order of this table shows (0 without one,
    // or when the held order is another table's).
    qint64 heldDepositOrderId() const;
    void recordedPaid(qint64 id, bool openDrawer);
    void completeOnlineSuccess();
    void resetPayState();
    void buildTiles();
    void tapTile(const QString& key);
    void closeWith(const QString& result);

    DeskDepositArgs args_;
    TimerSource& clock_;
    DeskDepositWays ways_;
    bool print_ = true;
    bool busy_ = false;
    qint64 depositOrderId_ = 0;
    DeskDepositPaymentResp lastPay_;
    bool payDialogOpen_ = false;
    QPointer<QWidget> payDialog_;
    DeskDepositPayPoller* poller_;
    KeloSwitch* printSwitch_;
    QWidget* tileBox_;
    KeloKeyedChildren* tiles_;  // keyed "cash", "scan", "qr", "custom:<id>"
    QList<QLabel*> rowValues_;
};

// Opens the dialog over `context` with the store's ways (loaded for it);
// "success" once the deposit is paid, else nothing.
Future<QVariant> showDeskDepositSettlementDialog(const QWidget* context, const DeskDepositArgs& args);

}  // namespace kelo
