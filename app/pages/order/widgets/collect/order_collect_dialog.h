#pragma once
// Collecting payment for an order placed to be paid later. The cashier
// combines offline pay entries (cash, member balance, prepaid IC card,
// on-account credit, the store's custom methods), which go to the back-end
// together in one collect request, with an online payment (scan the
// customer's code or show a QR code) for what remains; the online payment
// sends the collect request first and then polls the pay status with one
// check 3 s after the previous one ended. The dialog closes with "success"
// once the order is paid; the opener reloads the order.
//
//   showOrderCollectDialog(this, order).then(this, [this](const QVariant& r) {
//       if (r.toString() == u"success") reload();
//   });
//
// Everything the dialog reaches beyond the order endpoints comes through
// OrderCollectEnv, so tests run the poll and the auto-close on a manual clock
// and record the customer display and the cash drawer.
#include "pages/order/models/order_detail_models.h"
#include "pages/order/models/order_operation_models.h"
#include "pages/customer/member_card/state/member_card_payments.h"
#include "pages/order/widgets/collect/order_collect_entries.h"
#include "pages/settings/models/cash_settings.h"
#include "pages/settlement/apis/order_submit_models.h"
#include "pages/settlement/flow/checkout_services.h"
#include "pages/settlement/flow/ic_card_reader_relay.h"
#include "pages/settlement/flow/ic_card_reader_server.h"
#include "pages/settlement/flow/pay_dialogs.h"
#include "pages/settlement/flow/timer_source.h"
#include "utils/seam.h"
#include "widgets/common/kelo_dialog.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace kelo {

class KeloButton;
class KeloCheckbox;
class KeloFlowLayout;
class KeloKeyedChildren;
class KeloRouteStack;
class NavigatorPayDialogs;
class ProviderScope;
class SettlementOperatorBtn;

struct OrderCollectEnv {
    // The customer display, the cash settings, the drawer and the cash-received notice.
    CheckoutServices services;
    TimerSource* timers = nullptr;     // none: the application's timers
    PayDialogs* payDialogs = nullptr;  // none: the checkout's pay dialogs over this dialog
    Seam<QStringList(), "OrderCollectEnv.permissions", "pages/order"> permissions;
    Seam<PaySettings(), "OrderCollectEnv.paySettings", "pages/order"> paySettings;
    QPointer<CustomPaymentListRp> customPayments;  // none: a list of the dialog's own
    // The crash reporter: message, error text and hint.
    Seam<void(const QString& message, const QString& error, const Json& hint), "OrderCollectEnv.reportError",
         "pages/order">
        reportError;
    // The Wi-Fi IC-card reader: its settings, the server's port and the address it listens on.
    Seam<IcCardReaderSettings(), "OrderCollectEnv.icCardReader", "pages/order"> icCardReader;
    TcpServerSettings icCardServer;
    std::function<QString()> icCardServerAddress;  // empty: the terminal's LAN address
    // The member's pay password; empty: the pay password dialog.
    std::function<Future<bool>(const QWidget* context, qint64 memberId)> askBalancePassword;
};

// The application's services of `scope`.
OrderCollectEnv orderCollectEnvOf(ProviderScope* scope);

class OrderCollectDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    static constexpr int kWidth = 780;
    static constexpr int kHeight = 449;
    static constexpr QSize kPanelSize{360, 297};
    static constexpr QSize kCancelSize{120, 44};
    static constexpr QSize kPaySize{228, 44};
    static constexpr qint64 kPollIntervalMs = 3000;
    static constexpr int kMaxPollChecks = 200;
    static constexpr int kMaxPollErrors = 10;
    static constexpr qint64 kAutoBackMs = 1500;
    static const QString kSuccess;  // "success"

    OrderCollectDialog(OrderDetailModel order, OrderCollectEnv env, QWidget* parent = nullptr);
    ~OrderCollectDialog() override;

    // --- State ---
    bool loaded() const { return loaded_; }
    bool submitting() const { return submitting_; }
    bool paymentSucceeded() const { return paymentSucceeded_; }
    bool printReceipt() const { return printReceipt_; }
    qint64 personOnAccount() const { return personOnAccount_; }
    std::optional<qint64> openPayPassword() const { return openPayPassword_; }
    qint64 memberId() const { return memberId_; }
    double payPrice() const { return entries_.payPrice(); }
    double paidPrice() const { return entries_.paidPrice(); }
    double remainingPrice() const { return entries_.remainingPrice(); }
    double giveChangePrice() const { return entries_.giveChangePrice(); }
    const CollectEntries& entries() const { return entries_; }
    int pollTicks() const { return pollTicks_; }
    int pollGeneration() const { return pollGeneration_; }
    bool polling() const { return pollTimer_ != 0 || pollChecking_; }
    int payAttempt() const { return payAttempt_; }
    bool deactivated() const { return deactivated_; }
    IcCardReaderServer* icCardReaderServer() const { return icCardServer_.get(); }
    IcCardReaderRelay* icCardReaderRelay() { return &icCardRelay_; }

    // --- Screen ---
    // "label=amount" of the left panel's rows, top to bottom.
    QStringList rowTexts() const;
    QString remainingText() const;
    QList<SettlementOperatorBtn*> tiles() const { return tiles_; }
    QStringList tileLabels() const;
    SettlementOperatorBtn* tile(const QString& label) const;
    KeloButton* cancelButton() const { return cancel_; }
    KeloButton* payButton() const { return pay_; }
    KeloCheckbox* printBox() const { return printBox_; }
    QWidget* printLabel() const;
    QWidget* leftPanel() const { return left_; }
    QWidget* rightPanel() const { return right_; }
    // The close icon of the entry row `index`.
    QWidget* entryRemoveButton(int index) const;
    bool payButtonGrey() const;

    // --- Behaviour (the tiles and buttons call these) ---
    Future<bool> fetchCollectInfo();
    bool checkZeroRemaining();
    void handleSettle();
    void upsertPayEntry(const CollectPayEntry& entry);
    void removePayEntry(const CollectPayEntry& entry);
    void cashPaymentPay();
    void icCardPaymentPay();
    bool canBalancePay() const;
    void balancePaymentPay();
    void onAccountPay();
    void customPaymentPay(const CustomPayment& method);
    void thirdPaymentPay(const QString& mode);  // "wechatScanned" or "wechatPrimaryScan"
    Future<PayResult> orderPay(const Json::Object& request);
    void payStatusCheck(const Json::Object& checkParams, PayCheckCallback checkCb);
    void stopPayStatusCheck();
    // The pay dialogs' finish hook: `context` is the pay dialog's own screen.
    bool payFinishAutoBack(QWidget* context, PayStatus payStatus);
    // The request body of the collect request as it would go now.
    Json::Object collectBody() const;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void buildScreen();
    void rebuildRows();
    void rebuildTiles();
    void refreshPayButton();
    void setSubmitting(bool submitting);
    void sendSettlementToSecondScreen();
    void display(const QString& key, const QVariantMap& value = {}) const;
    void toast(const QString& text) const;
    void showLoading();
    void hideLoading();
    void reportPaymentError(const QString& error, const QString& message = {});
    void applyCollectInfo(const OrderAfterPayInfoResp& info, std::optional<qint64> openPayPassword);
    Future<CollectOfflineResult> submitOffline();
    // After a collect whose answer was lost: the collect information read
    // again; true when the order still owes. A paid order closes the dialog
    // with "success" and the cashier is told the collect is not confirmed;
    // `notMadeTold` (the collect paid it all, so owing proves it not taken)
    // is the lost answer's failure, told when it still owes.
    Future<bool> readAfterUnknown(std::optional<QString> notMadeTold);
    void tellCollect(const QString& content);
    void closeAsPaidUnproven();
    void submitCollect();
    void onlineAttempt(const QString& mode);
    void afterPayDialog(const QString& mode, std::optional<PayStatus> status);
    void endOnline();
    void pollCheck(int generation, Json::Object checkParams, PayCheckCallback checkCb);
    void pollContinue(int generation, Json::Object checkParams, PayCheckCallback checkCb);
    void pollFinish(int generation, const PayResult& result, const PayCheckCallback& checkCb);
    void markPaymentSucceeded();
    void showCollectSuccess();
    void completeCollectSuccess();
    void deactivate();
    bool mounted() const { return !deactivated_; }
    TimerSource& timers() const;
    PayDialogs& payDialogs();
    CashSettings cashSettings() const;
    QList<CustomPayment> customMethods() const;
    QString money(double amount) const;
    Json orderHint() const;

    OrderDetailModel order_;
    OrderCollectEnv env_;
    std::unique_ptr<NavigatorPayDialogs> ownDialogs_;
    std::unique_ptr<PaymentCustomRp> ownCustomPayments_;
    IcCardReaderRelay icCardRelay_;
    std::unique_ptr<IcCardReaderServer> icCardServer_;
    QPointer<KeloRouteStack> stack_;

    bool submitting_ = false;
    bool printReceipt_ = true;
    qint64 personOnAccount_ = 0;
    std::optional<qint64> openPayPassword_;
    bool loaded_ = false;
    qint64 memberId_ = 0;
    std::optional<OrderAfterPayBalanceData> balanceData_;
    QList<qint64> paymentWay_;
    QList<qint64> payments_;
    CollectEntries entries_;
    OrderPayModel payModel_;
    TimerSource::Id pollTimer_ = 0;
    TimerSource::Id autoBackTimer_ = 0;
    int pollTicks_ = 0;
    int pollGeneration_ = 0;
    int pollErrors_ = 0;
    bool pollChecking_ = false;
    bool paymentSucceeded_ = false;
    bool orderPaying_ = false;
    // A collect's outcome is not known and the order was not read since.
    bool readFirst_ = false;
    int payAttempt_ = 0;
    bool deactivated_ = false;
    bool loadingShown_ = false;

    QWidget* left_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    KeloKeyedChildren* rowChildren_ = nullptr;
    QLabel* remaining_ = nullptr;
    QLabel* remainingLabel_ = nullptr;
    QWidget* right_ = nullptr;
    KeloFlowLayout* flow_ = nullptr;
    class KeloKeyedChildren* tilesKeyed_ = nullptr;
    QList<SettlementOperatorBtn*> tiles_;
    QStringList rowTexts_;
    QList<QWidget*> removeButtons_;
    QLabel* title_ = nullptr;
    KeloCheckbox* printBox_ = nullptr;
    QLabel* printLabel_ = nullptr;
    KeloButton* cancel_ = nullptr;
    KeloButton* pay_ = nullptr;
};

// Opens the collect dialog over `context` (a tap outside does nothing); the
// result is "success" once the order was paid, nothing otherwise.
Future<QVariant> showOrderCollectDialog(const QWidget* context, const OrderDetailModel& order,
                                        std::optional<OrderCollectEnv> env = std::nullopt);

}  // namespace kelo
