#pragma once
// The reserve-order page ("/settlement-reserve-order" with
// {"reserveOrderId"}): a new table booking's deposit is taken here. The
// booking (360) at the left, its amount due (320) in the middle, and the
// member card with one tile per pay method offered for reservations at the
// right. The payment itself, its dialogs and the closing of the page after
// success belong to the reservation's pay flow; the page loads the data,
// shows it and starts that flow. Without an argument map nothing is loaded.
#include "i18n/app_locale.h"
#include "pages/settlement/apis/custom_payment.h"
#include "pages/settlement/flow/reserve_order_pay_rp.h"
#include "pages/settlement/widgets/checkout_notifiers.h"
#include "utils/seam.h"

#include <QVariant>
#include <QWidget>

#include <memory>

class QLabel;
class QVBoxLayout;

namespace kelo {

class CheckStandNotifier;
class KeloButton;
class KeloFlowLayout;
class KeloKeyedChildren;
class KeloScaffold;
class NavigatorPayDialogs;
class PaymentCustomRp;
class PreFormItem;
class ProviderScope;
class ReserveOrderSubmitRp;
class SettlementOperatorBtn;
class TimerSource;

// What the three columns read: the booking, the pay methods, the store's own
// methods, the computed amounts and the pay flow of this visit.
struct ReserveOrderEnv {
    QPointer<ReserveOrderSubmitRp> booking;
    QPointer<DeskPaymentWayRp> payWays;
    QPointer<PaymentCustomRp> customPayments;
    CheckoutNotifiers checkout;  // bill and reserve flow; no request or confirm
    QPointer<CheckStandNotifier> sale;
    Seam<PaySettings(), "ReserveOrderEnv.paySettings", "pages/settlement"> paySettings;
};

class SettlementReserveDeskInfo : public QWidget {
    Q_OBJECT
public:
    static constexpr int columnWidth = 360;
    static constexpr int blockWidth = 336;
    static constexpr int remarkWidth = 160;
    SettlementReserveDeskInfo(ReserveOrderEnv env, std::function<void()> onBack, QWidget* parent = nullptr);
    // The value of each row, top to bottom, as shown.
    QStringList values() const;
    QWidget* block() const { return block_; }
    KeloButton* backButton() const { return back_; }
    void rebuild();

private:
    ReserveOrderEnv env_;
    QWidget* block_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    KeloButton* back_ = nullptr;
    QList<PreFormItem*> items_;
    QList<QLabel*> valueLabels_;
};

class SettlementReserveDeskOrderInfo : public QWidget {
    Q_OBJECT
public:
    static constexpr int columnWidth = 320;
    static constexpr int footerHeight = 64;
    explicit SettlementReserveDeskOrderInfo(ReserveOrderEnv env, QWidget* parent = nullptr);
    QString remainingText() const;
    QWidget* footer() const { return footer_; }
    QWidget* dueRow() const { return due_; }
    void rebuild();

private:
    ReserveOrderEnv env_;
    QVBoxLayout* body_ = nullptr;
    QWidget* due_ = nullptr;
    QWidget* footer_ = nullptr;
    QLabel* remainingTitle_ = nullptr;
    QLabel* symbol_ = nullptr;
    QLabel* figure_ = nullptr;
};

// The pay tiles: scan and QR (each ignoring taps for 500 ms after one), cash,
// then the store's own methods.
class SettlementReserveOperatorPayment : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 busyMs = 500;
    SettlementReserveOperatorPayment(ReserveOrderEnv env, int width, QWidget* parent = nullptr);
    // The tiles' captions in their order.
    QStringList captions() const;
    QList<SettlementOperatorBtn*> tiles() const { return tiles_; }
    bool busy() const { return busy_; }
    void thirdPaymentPay(const QString& type);
    void rebuild();

private:
    ReserveOrderEnv env_;
    KeloFlowLayout* flow_;
    QList<SettlementOperatorBtn*> tiles_;
    KeloKeyedChildren* tileKeyed_ = nullptr;  // "scan", "qr", "cash", then "custom:<id>"
    QList<CustomPayment> methods_;
    bool busy_ = false;
};

class SettlementReserveOperator : public QWidget {
    Q_OBJECT
public:
    SettlementReserveOperator(ReserveOrderEnv env, int width, QWidget* parent = nullptr);
    SettlementReserveOperatorPayment* payment() const { return payment_; }
    QWidget* memberCard() const { return card_; }

private:
    void rebuildCard();

    ReserveOrderEnv env_;
    int width_;
    QVBoxLayout* cardSlot_ = nullptr;
    QWidget* card_ = nullptr;
    qint64 cardMember_ = -1;
    SettlementReserveOperatorPayment* payment_ = nullptr;
};

class ReserveOrderSettlement : public QWidget {
    Q_OBJECT
public:
    explicit ReserveOrderSettlement(const QVariant& arguments = {}, QWidget* parent = nullptr);
    ~ReserveOrderSettlement() override;

    const ReserveOrderEnv& env() const { return env_; }
    SettlementReserveDeskInfo* deskInfo() const { return deskInfo_; }
    SettlementReserveDeskOrderInfo* orderInfo() const { return orderInfo_; }
    SettlementReserveOperator* operatorColumn() const { return operator_; }
    KeloScaffold* scaffold() const { return scaffold_; }
    // True once the opening's loads have been started (never without an argument map).
    bool loading() const { return loading_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void open();
    void close();

    QVariant arguments_;
    std::unique_ptr<ReserveOrderSubmitRp> booking_;
    std::unique_ptr<DeskPaymentWayRp> payWays_;
    std::unique_ptr<PaymentCustomRp> customPayments_;
    std::unique_ptr<OrderConfirmReqRp> request_;
    QPointer<ProviderScope> pageScope_;  // the request and pay methods for what is inside the page
    std::unique_ptr<ComputedOdrPriceRp> bill_;
    std::unique_ptr<NavigatorPayDialogs> dialogs_;
    std::unique_ptr<ReserveOrderPayRp> pay_;
    ReserveOrderEnv env_;
    SettlementReserveDeskInfo* deskInfo_ = nullptr;
    SettlementReserveDeskOrderInfo* orderInfo_ = nullptr;
    SettlementReserveOperator* operator_ = nullptr;
    KeloScaffold* scaffold_ = nullptr;
    bool built_ = false;
    bool loading_ = false;
};

}  // namespace kelo
