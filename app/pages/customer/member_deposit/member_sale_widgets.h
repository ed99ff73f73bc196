#pragma once
// What the top-up page and the member-card purchase page share: the coupon
// texts of a reward, the selection dot and the quantity stepper of the
// coupon pickers, the payment tile set (cash, scan, QR, then the store's
// custom methods) and the keypad amount dialogs (custom amount, cash and
// custom payment, bonus balance and points).
//
//   auto* tiles = new MemberSalePayTiles({.onCash = [..] {..}, .onOnline = [..](const QString& way) {..},
//                                         .onCustom = [..](const CustomPayment& p) {..}});
//   tiles->setOffer({.paymentWay = {1, 2, 3}, .paySettings = settings, .customPayments = methods});
#include "pages/customer/member_deposit/state/member_deposit_notifier.h"
#include "pages/customer/send_coupon/apis/send_coupon_models.h"
#include "pages/settlement/apis/custom_payment.h"
#include "provider/app_wide/app_state_providers.h"
#include "widgets/business/keypad_dialog_layout.h"
#include "widgets/common/kelo_tap_area.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QScrollArea;

namespace kelo {

class KeloButton;
class KeloCutLine;
class KeloFlowLayout;
class KeloKeyedChildren;
class ProviderScope;
class SettlementOperatorBtn;

// A white section with a border line on the given edges (the pages' columns and bars).
class MemberSaleSection : public QWidget {
    Q_OBJECT
public:
    explicit MemberSaleSection(Qt::Edges edges, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Edges edges_;
};

// `content` in a vertical touch-scrolling area without scroll bars.
QScrollArea* memberSaleScroll(QWidget* content, QWidget* parent);

// The dashed line over the pay tiles with its bold caption ("选择支付方式"),
// as wide as the tiles and high enough for the caption to show whole.
KeloCutLine* memberSalePayLine(const QString& caption, QWidget* parent);

// The four texts of a coupon: its value and unit, its validity, its threshold.
struct CouponDisplayText {
    QString value;
    QString unit;
    QString validity;
    QString threshold;

    // `couponPrice` and `thresholdPrice` in hundredths.
    static CouponDisplayText of(ProviderScope* ref, qint64 couponPrice, qint64 couponType, qint64 effectiveDayEnd,
                                qint64 effectiveDayStart, const std::optional<QString>& effectiveTimeEnd,
                                qint64 effectiveTimeType, qint64 freightType, qint64 thresholdPrice, qint64 thresholdType);
    static CouponDisplayText fromCouponItem(ProviderScope* ref, const AssistantCouponListItem& coupon);
    // Absent fields: type 1, freight 1, relative validity 0 to 0 days, no threshold.
    static CouponDisplayText fromDepositReward(ProviderScope* ref, const DepositRewardInfo& reward);
};

// The coupon pickers' selection mark: an 18 × 18 ring, a 10 × 10 dot when selected.
class RadioDot : public QWidget {
    Q_OBJECT
public:
    explicit RadioDot(bool selected = false, QWidget* parent = nullptr);
    void setSelected(bool selected);
    bool selected() const { return selected_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool selected_;
};

// Minus, the count, plus: the count stays within 1 to 999.
class RewardQuantityStepper : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 minValue = 1;
    static constexpr qint64 maxValue = 999;
    RewardQuantityStepper(qint64 value, std::function<void(qint64)> onChanged, QWidget* parent = nullptr);
    qint64 value() const { return value_; }
    // The count shown, set in place (a press on minus or plus outlives it).
    void setValue(qint64 value);
    KeloTapArea* minusButton() const { return minus_; }
    KeloTapArea* plusButton() const { return plus_; }

private:
    qint64 value_;
    std::function<void(qint64)> onChanged_;
    KeloTapArea* minus_;
    KeloTapArea* plus_;
    QLabel* shown_;
};

enum class MemberSaleTile { cash, scan, qr, custom };

struct MemberSalePayOffer {
    QList<qint64> paymentWay;  // 1 cash, 2 show a QR code, 3 scan the customer's code
    PaySettings paySettings;
    QList<CustomPayment> customPayments;
};
// The tiles in their order: cash, scan (with scan pay on), QR (with the
// payment code on), then one per custom method.
QList<MemberSaleTile> memberSaleTiles(const MemberSalePayOffer& offer);

struct MemberSalePayTilesSpec {
    QString cashText, scanText, qrText;  // the captions
    std::function<void()> onCash;
    std::function<void(const QString& payWay)> onOnline;  // "wechatScanned", "wechatPrimaryScan"
    std::function<void(const CustomPayment&)> onCustom;
};

class MemberSalePayTiles : public QWidget {
    Q_OBJECT
public:
    static constexpr int width = 336;
    static constexpr int tileGap = 16;
    static constexpr int rowGap = 12;
    explicit MemberSalePayTiles(MemberSalePayTilesSpec spec, QWidget* parent = nullptr);
    // The tiles of the offer, keyed by what each pays with (a custom method
    // by its id): a tile that stays keeps its widget and takes its caption
    // and tap in place (a press on it lands across the answer), only a new
    // way makes one and only a way gone drops its own.
    void setOffer(const MemberSalePayOffer& offer);
    // New captions of the cash, scan and QR tiles (a language switch), set on the tiles there are.
    void setCaptions(const QString& cashText, const QString& scanText, const QString& qrText);
    const QList<SettlementOperatorBtn*>& tiles() const { return tiles_; }
    QList<MemberSaleTile> kinds() const { return memberSaleTiles(offer_); }

private:
    void showTiles();

    MemberSalePayTilesSpec spec_;
    MemberSalePayOffer offer_;
    KeloFlowLayout* flow_;
    KeloKeyedChildren* keyed_;
    QList<SettlementOperatorBtn*> tiles_;
};

// One keypad amount dialog: a labelled amount field (with the currency
// symbol unless told otherwise), optionally the change box and the quick
// amounts, the keypad, Cancel and Confirm. The field selects its whole text
// whenever it gains the focus, so the first key replaces the amount.
struct MemberSaleAmountSpec {
    QString title;
    int height = 500;
    QString label;
    double initial = 0;
    bool emptyWhenZero = false;  // the field starts empty for 0
    std::optional<double> max;   // a larger amount becomes the maximum
    bool integer = false;        // points: no point key
    bool noSymbol = false;
    std::optional<double> due;   // the cash dialog: the change box and the quick amounts
    QWidget* footnote = nullptr;  // under the amount (a link, a note); the dialog owns it
    // The confirm button's label for an amount; empty: "确定" / "Confirm".
    std::function<QString(double amount)> confirmText;
    std::function<void(class MemberSaleAmountDialog* dialog, double amount)> onConfirm;
};

class MemberSaleAmountDialog : public KeypadDialogLayout {
    Q_OBJECT
public:
    static constexpr double quickAmounts[] = {10, 50, 100};
    static constexpr QSize quickButton{143, 44};

    explicit MemberSaleAmountDialog(MemberSaleAmountSpec spec, QWidget* parent = nullptr);
    double amount() const { return amount_; }
    double change() const { return change_; }
    KeypadAmountField* amountField() const { return field_; }
    QString changeText() const;
    const QList<KeloButton*>& quickButtons() const { return quick_; }
    // One key (a quick amount as a whole-number key).
    void priceChangeInsert(const QString& keyText, KeloKeyboardKeyType keyType);

private:
    void refresh();

    MemberSaleAmountSpec spec_;
    KeypadAmountField* field_;
    QLabel* changeLabel_ = nullptr;
    QList<KeloButton*> quick_;
    double amount_ = 0;
    double change_ = 0;
};

// The top-up's dialogs, each over the application's one top-up state.
class CustomPriceDialog : public MemberSaleAmountDialog {
    Q_OBJECT
public:
    explicit CustomPriceDialog(MemberDepositNotifier* deposit, QWidget* parent = nullptr);
};
class DepositCashPayDialog : public MemberSaleAmountDialog {
    Q_OBJECT
public:
    explicit DepositCashPayDialog(MemberDepositNotifier* deposit, QWidget* parent = nullptr);
};
class DepositCustomPayDialog : public MemberSaleAmountDialog {
    Q_OBJECT
public:
    DepositCustomPayDialog(MemberDepositNotifier* deposit, const CustomPayment& payment, QWidget* parent = nullptr);
};
class GiftBalanceDialog : public MemberSaleAmountDialog {
    Q_OBJECT
public:
    explicit GiftBalanceDialog(MemberDepositNotifier* deposit, QWidget* parent = nullptr);
};
class GiftCreditDialog : public MemberSaleAmountDialog {
    Q_OBJECT
public:
    explicit GiftCreditDialog(MemberDepositNotifier* deposit, QWidget* parent = nullptr);
};

// The cash and custom-method dialogs of a sale of `price`: confirm calls
// `pay` once the amount covers the price (the custom amount cannot exceed it).
MemberSaleAmountSpec memberSaleCashSpec(double price, QString title, QString cashLabel, QString settleText,
                                        QString shortText, std::function<void(MemberSaleAmountDialog*)> pay);
MemberSaleAmountSpec memberSaleCustomSpec(double price, QString title, QString amountLabel, QString settleText,
                                          QString shortText, std::function<void(MemberSaleAmountDialog*)> pay);

}  // namespace kelo
