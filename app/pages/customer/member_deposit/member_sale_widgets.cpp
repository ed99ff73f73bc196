#include "pages/customer/member_deposit/member_sale_widgets.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/settlement/page/components/settlement_operator_btn.h"
#include "provider/provider_scope.h"
#include "utils/decimal.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_flow_layout.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_lines.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_text_input_layout.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

const QColor kSaleAccent = QColor::fromRgba(0xFF5369F8);
const QColor kSaleGreyRing = QColor::fromRgba(0xFFD5D6DB);
const QColor kSaleGreyBar = QColor::fromRgba(0xFFC9CDD4);
const QColor kSaleTileBlue = QColor::fromRgba(0xFF4787F0);
const QColor kSaleCustomFill = QColor::fromRgba(0xFFDADEFF);
constexpr int kSaleContentWidth = KeypadDialogLayout::keypadSize.width();

QString money(ProviderScope* ref, double amount) { return CurrencyFormat::formatByRef(ref, Number(amount)); }

// An amount in hundredths as money, in decimal.
double hundredthsOf(qint64 value) {
    const auto r = Decimal::getNum(DecimalMethod::div, Number(value), Number(100));
    return r ? *r : 0;
}

// One of the stepper's round buttons: minus (a bar) or plus (a cross).
class StepButton : public KeloTapArea {
public:
    StepButton(bool plus, QWidget* parent) : KeloTapArea(parent), plus_(plus) { setFixedSize(24, 24); }
    void setEnabledLook(bool enabled) {
        enabled_ = enabled;
        update();
    }
    bool enabledLook() const { return enabled_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const QRectF bar(6, 11.2, 12, 1.6);
        if (plus_) {
            p.setPen(Qt::NoPen);
            p.setBrush(enabled_ ? kSaleAccent : kSaleGreyRing);
            p.drawEllipse(box);
            p.setBrush(Qt::white);
            p.drawRect(bar);
            p.drawRect(QRectF(11.2, 6, 1.6, 12));
            return;
        }
        p.setPen(QPen(enabled_ ? kSaleAccent : kSaleGreyRing, 1));
        p.setBrush(Qt::white);
        p.drawEllipse(box);
        p.setPen(Qt::NoPen);
        p.setBrush(enabled_ ? kSaleAccent : kSaleGreyBar);
        p.drawRect(bar);
    }

private:
    bool plus_;
    bool enabled_ = true;
};

}  // namespace

// ---- Sections -----------------------------------------------------------------

MemberSaleSection::MemberSaleSection(Qt::Edges edges, QWidget* parent) : QWidget(parent), edges_(edges) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

void MemberSaleSection::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(QColor::fromRgba(0xFFE5E6EB));
    if (edges_ & Qt::RightEdge) p.drawLine(width() - 1, 0, width() - 1, height());
    if (edges_ & Qt::LeftEdge) p.drawLine(0, 0, 0, height());
    if (edges_ & Qt::TopEdge) p.drawLine(0, 0, width(), 0);
}

QScrollArea* memberSaleScroll(QWidget* content, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    keloTouchScroll(scroll);
    return scroll;
}

KeloCutLine* memberSalePayLine(const QString& caption, QWidget* parent) {
    // The caption's box stands 10 above and below the dashes: without room
    // around it the line is no higher than its dashes and the caption is cut away.
    return new KeloCutLine({.width = MemberSalePayTiles::width, .margin = QMargins(0, 10, 0, 10), .text = caption,
                            .textFont = KeloTheme::font(14, 600)},
                           parent);
}

// ---- Coupon texts -----------------------------------------------------------

CouponDisplayText CouponDisplayText::of(ProviderScope* ref, qint64 couponPrice, qint64 couponType,
                                        qint64 effectiveDayEnd, qint64 effectiveDayStart,
                                        const std::optional<QString>& effectiveTimeEnd, qint64 effectiveTimeType,
                                        qint64 freightType, qint64 thresholdPrice, qint64 thresholdType) {
    const auto& tr = t().customer.memberDepositPage.reward;
    CouponDisplayText out;
    const double hundredths = hundredthsOf(couponPrice);
    switch (couponType) {
        case 1:
        case 5:
        case 13: out.value = money(ref, hundredths); break;
        case 2:
            out.value = Decimal::dropZero(Number(hundredths));
            out.unit = tr.discountUnit;
            break;
        case 3:
            if (freightType == 2) {
                out.value = money(ref, hundredths);
                out.unit = tr.freightSuffix;
            } else {
                out.value = tr.freeShipping;
            }
            break;
        default: out.value = QString::number(couponPrice); break;
    }
    out.validity = effectiveTimeType == 1
                       ? tr.validAfterReceive(QString::number(effectiveDayStart), QString::number(effectiveDayEnd))
                       : tr.validUntil(effectiveTimeEnd.value_or(QString()));
    if (thresholdType == 3 || thresholdPrice == 0)
        out.threshold = tr.noThreshold;
    else if (thresholdType == 1)
        out.threshold = tr.conditionOrderAmount(
            money(ref, hundredthsOf(thresholdPrice)));
    else
        out.threshold = tr.conditionGoodsCount(QString::number(thresholdPrice));
    return out;
}

CouponDisplayText CouponDisplayText::fromCouponItem(ProviderScope* ref, const AssistantCouponListItem& c) {
    return of(ref, c.couponPrice, c.couponType, c.effectiveDayEnd, c.effectiveDayStart, c.effectiveTimeEnd,
              c.effectiveTimeType, c.freightType, c.thresholdPrice, c.thresholdType);
}

CouponDisplayText CouponDisplayText::fromDepositReward(ProviderScope* ref, const DepositRewardInfo& r) {
    return of(ref, qint64(r.value), r.couponType.value_or(1), r.effectiveDayEnd.value_or(0),
              r.effectiveDayStart.value_or(0), r.effectiveTimeEnd, r.effectiveTimeType.value_or(1),
              r.freightType.value_or(1), r.thresholdPrice.value_or(0), r.thresholdType.value_or(3));
}

// ---- Selection dot and stepper ----------------------------------------------

RadioDot::RadioDot(bool selected, QWidget* parent) : QWidget(parent), selected_(selected) { setFixedSize(18, 18); }

void RadioDot::setSelected(bool selected) {
    selected_ = selected;
    update();
}

void RadioDot::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(selected_ ? kSaleAccent : kSaleGreyRing, 1));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    if (!selected_) return;
    p.setPen(Qt::NoPen);
    p.setBrush(kSaleAccent);
    p.drawEllipse(QRectF(4, 4, 10, 10));
}

RewardQuantityStepper::RewardQuantityStepper(qint64 value, std::function<void(qint64)> onChanged, QWidget* parent)
    : QWidget(parent), value_(value), onChanged_(std::move(onChanged)) {
    setObjectName(u"RewardQuantityStepper"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    auto* minus = new StepButton(false, this);
    auto* plus = new StepButton(true, this);
    minus_ = minus;
    plus_ = plus;
    shown_ = keloLabel(QString(), 14, 600, KeloColor::text, this);
    shown_->setAlignment(Qt::AlignCenter);
    shown_->setMinimumWidth(24);
    row->addWidget(minus);
    row->addWidget(shown_);
    row->addWidget(plus);
    value_ = -1;
    setValue(value);
    connect(minus, &KeloTapArea::tapped, this, [this] {
        if (value_ > minValue && onChanged_) onChanged_(value_ - 1);
    });
    connect(plus, &KeloTapArea::tapped, this, [this] {
        if (value_ < maxValue && onChanged_) onChanged_(value_ + 1);
    });
}

void RewardQuantityStepper::setValue(qint64 value) {
    if (value == value_) return;
    value_ = value;
    shown_->setText(QString::number(value_));
    static_cast<StepButton*>(minus_)->setEnabledLook(value_ > minValue);
    static_cast<StepButton*>(plus_)->setEnabledLook(value_ < maxValue);
}

// ---- Payment tiles ----------------------------------------------------------

QList<MemberSaleTile> memberSaleTiles(const MemberSalePayOffer& offer) {
    QList<MemberSaleTile> tiles;
    if (offer.paymentWay.contains(1)) tiles << MemberSaleTile::cash;
    if (offer.paymentWay.contains(3) && offer.paySettings.isScanPayEnabled) tiles << MemberSaleTile::scan;
    if (offer.paymentWay.contains(2) && offer.paySettings.isPaymentCodeEnabled) tiles << MemberSaleTile::qr;
    for (qsizetype i = 0; i < offer.customPayments.size(); ++i) tiles << MemberSaleTile::custom;
    return tiles;
}

MemberSalePayTiles::MemberSalePayTiles(MemberSalePayTilesSpec spec, QWidget* parent)
    : QWidget(parent), spec_(std::move(spec)) {
    setObjectName(u"MemberSalePayTiles"_s);
    setFixedWidth(width);
    flow_ = new KeloFlowLayout(this, tileGap, rowGap);
    flow_->setContentsMargins(0, 0, 0, 0);
    keyed_ = new KeloKeyedChildren(flow_, this);
}

void MemberSalePayTiles::setCaptions(const QString& cashText, const QString& scanText, const QString& qrText) {
    spec_.cashText = cashText;
    spec_.scanText = scanText;
    spec_.qrText = qrText;
    showTiles();
}

void MemberSalePayTiles::setOffer(const MemberSalePayOffer& offer) {
    offer_ = offer;
    showTiles();
}

void MemberSalePayTiles::showTiles() {
    QStringList keys;
    QList<SettlementOperatorBtnSpec> specs;
    const auto builtIn = [&](const QString& key, KeloGlyph icon, const QString& label, std::function<void()> onTap) {
        keys << key;
        specs << SettlementOperatorBtnSpec{.icon = icon, .iconColor = KeloColor::onPrimary, .label = label,
                                           .backgroundColor = kSaleTileBlue, .onTap = std::move(onTap)};
    };
    int custom = 0;
    for (MemberSaleTile kind : memberSaleTiles(offer_)) {
        switch (kind) {
            case MemberSaleTile::cash:
                builtIn(u"cash"_s, KeloIcon::payBalance, spec_.cashText, [this] {
                    if (spec_.onCash) spec_.onCash();
                });
                break;
            case MemberSaleTile::scan:
                builtIn(u"scan"_s, KeloIcon::scanPay, spec_.scanText, [this] {
                    if (spec_.onOnline) spec_.onOnline(memberPayWay::scanned);
                });
                break;
            case MemberSaleTile::qr:
                builtIn(u"qr"_s, KeloIcon::payQr, spec_.qrText, [this] {
                    if (spec_.onOnline) spec_.onOnline(memberPayWay::primaryScan);
                });
                break;
            case MemberSaleTile::custom: {
                // The method as this offer has it: a kept tile takes the tap of the latest offer.
                const CustomPayment payment = offer_.customPayments[custom++];
                keys << u"custom:"_s + QString::number(payment.id);
                specs << SettlementOperatorBtnSpec{.label = payment.name, .backgroundColor = kSaleCustomFill,
                                                   .onTap = [this, payment] {
                                                       if (spec_.onCustom) spec_.onCustom(payment);
                                                   }};
                break;
            }
        }
    }
    tiles_ = SettlementOperatorBtn::showTiles(*keyed_, keys, specs, this);
}

// ---- Amount dialogs ---------------------------------------------------------

MemberSaleAmountDialog::MemberSaleAmountDialog(MemberSaleAmountSpec spec, QWidget* parent)
    : KeypadDialogLayout({.title = spec.title,
                          .height = spec.height,
                          .onConfirm = [this] {
                              if (spec_.onConfirm) spec_.onConfirm(this, amount_);
                          },
                          .noDot = spec.integer},
                         parent),
      spec_(std::move(spec)) {
    setObjectName(u"MemberSaleAmountDialog"_s);
    amount_ = spec_.initial;
    auto* content = new QWidget;
    content->setFixedWidth(kSaleContentWidth);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 20);
    column->setSpacing(12);
    field_ = new KeypadAmountField({.initial = spec_.initial, .textColor = kSaleAccent, .max = spec_.max});
    if (spec_.emptyWhenZero && spec_.initial <= 0) field_->controller()->setText(QString());
    if (spec_.due) {
        auto* boxes = new QHBoxLayout;
        boxes->setSpacing(10);
        boxes->addWidget(new TextInputLayout({.label = spec_.label, .width = 238}, field_));
        changeLabel_ = keloLabel(QString(), 20, 600, KeloColor::text, nullptr);
        changeLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* changeBox = new TextInputLayout(
            {.label = t().customer.memberDepositPage.cashDialog.change, .width = 198}, changeLabel_);
        changeBox->setObjectName(u"cashChange"_s);
        boxes->addWidget(changeBox);
        column->addLayout(boxes);
        auto* quickRow = new QHBoxLayout;
        quickRow->setSpacing((kSaleContentWidth - 3 * quickButton.width()) / 2);
        for (double value : quickAmounts) {
            auto* button = new KeloButton({.type = KeloButtonType::primary, .size = quickButton, .fontSize = 14});
            const QString key = Decimal::dropZero(Number(value));
            connect(button, &KeloButton::tapped, this, [this, key] { priceChangeInsert(key, KeloKeyboardKeyType::wholeNum); });
            quick_ << button;
            quickRow->addWidget(button);
        }
        column->addLayout(quickRow);
    } else {
        column->addWidget(
            new TextInputLayout({.label = spec_.label, .width = kSaleContentWidth, .hideCurrency = spec_.noSymbol}, field_));
    }
    if (spec_.footnote) column->addWidget(spec_.footnote);
    setContent(content);
    connect(this, &KeypadDialogLayout::key, this, &MemberSaleAmountDialog::priceChangeInsert);
    keepFocusOn(field_->field()->editor());
    bindTexts(this, [this](const Translations&) { refresh(); });
}

QString MemberSaleAmountDialog::changeText() const { return changeLabel_ ? changeLabel_->text() : QString(); }

void MemberSaleAmountDialog::priceChangeInsert(const QString& keyText, KeloKeyboardKeyType keyType) {
    if (spec_.integer && keyText == KeloKeyText::point) return;
    field_->applyKey(keyText, keyType);
    amount_ = spec_.integer ? double(qint64(field_->amount())) : field_->amount();
    if (spec_.due) change_ = amount_ > *spec_.due ? Decimal::subt(Number(amount_), Number(*spec_.due), 2) : 0;
    refresh();
}

void MemberSaleAmountDialog::refresh() {
    ProviderScope* ref = ProviderScope::of(this);
    if (changeLabel_) changeLabel_->setText(Decimal::dropZero(Number(change_)));
    for (int i = 0; i < quick_.size(); ++i) quick_[i]->setText(money(ref, quickAmounts[i]));
    const QString text = spec_.confirmText ? spec_.confirmText(amount_) : QString();
    confirmButton()->setText(text.isEmpty() ? t().common.confirm : text);
}

MemberSaleAmountSpec memberSaleCashSpec(double price, QString title, QString cashLabel, QString settleText,
                                        QString shortText, std::function<void(MemberSaleAmountDialog*)> pay) {
    return {.title = std::move(title),
            .height = 560,
            .label = std::move(cashLabel),
            .initial = price,
            .due = price,
            .confirmText = [price, settleText](double cash) { return cash >= price ? settleText : QString(); },
            .onConfirm = [price, shortText, pay](MemberSaleAmountDialog* dialog, double cash) {
                if (cash >= price) {
                    if (pay) pay(dialog);
                    return;
                }
                KeloNavigator::showToast(dialog, shortText, 2000);
            }};
}

MemberSaleAmountSpec memberSaleCustomSpec(double price, QString title, QString amountLabel, QString settleText,
                                          QString shortText, std::function<void(MemberSaleAmountDialog*)> pay) {
    return {.title = std::move(title),
            .height = 500,
            .label = std::move(amountLabel),
            .initial = price,
            .max = price,
            .confirmText = [price, settleText](double amount) { return amount == price ? settleText : QString(); },
            .onConfirm = [price, shortText, pay](MemberSaleAmountDialog* dialog, double amount) {
                if (amount >= price) {
                    if (pay) pay(dialog);
                    return;
                }
                KeloNavigator::showToast(dialog, shortText, 2000);
            }};
}

namespace {

MemberSaleAmountSpec customPriceSpec(MemberDepositNotifier* deposit) {
    const auto& tr = t().customer.memberDepositPage.customPriceDialog;
    QPointer<MemberDepositNotifier> d(deposit);
    const double start = deposit && deposit->selectedDepositId() == MemberDepositNotifier::kCustomTierId
                             ? deposit->depositPrice()
                             : 0;
    return {.title = tr.title,
            .height = 500,
            .label = tr.amount,
            .initial = start,
            .onConfirm = [d](MemberSaleAmountDialog* dialog, double amount) {
                const auto& tr = t().customer.memberDepositPage.customPriceDialog;
                if (amount <= 0) {
                    KeloNavigator::showToast(dialog, tr.required);
                    return;
                }
                if (!d) return;
                const AssistantBalanceCustomRule& rule = d->customRule();
                ProviderScope* ref = ProviderScope::of(dialog);
                if (rule.rechargeSection == 1 && amount < rule.minPrice) {
                    KeloNavigator::showToast(dialog, tr.minAmount(money(ref, rule.minPrice)));
                    return;
                }
                if (rule.rechargeSection == 1 && amount > rule.maxPrice) {
                    KeloNavigator::showToast(dialog, tr.maxAmount(money(ref, rule.maxPrice)));
                    return;
                }
                d->handleDepositCustomPrice(amount);
                KeloNavigator::pop(dialog);
            }};
}

}  // namespace

CustomPriceDialog::CustomPriceDialog(MemberDepositNotifier* deposit, QWidget* parent)
    : MemberSaleAmountDialog(customPriceSpec(deposit), parent) {
    setObjectName(u"CustomPriceDialog"_s);
}

DepositCashPayDialog::DepositCashPayDialog(MemberDepositNotifier* deposit, QWidget* parent)
    : MemberSaleAmountDialog(
          [deposit] {
              const auto& tr = t().customer.memberDepositPage;
              QPointer<MemberDepositNotifier> d(deposit);
              return memberSaleCashSpec(deposit ? deposit->depositPrice() : 0, tr.cashDialog.title, tr.cashDialog.cash,
                                        tr.settle, tr.cashDialog.insufficientAmount, [d](MemberSaleAmountDialog* dialog) {
                                            if (d) d->handleDepositSubmit(dialog, memberPayWay::cash);
                                        });
          }(),
          parent) {
    setObjectName(u"DepositCashPayDialog"_s);
}

DepositCustomPayDialog::DepositCustomPayDialog(MemberDepositNotifier* deposit, const CustomPayment& payment,
                                               QWidget* parent)
    : MemberSaleAmountDialog(
          [deposit, payment] {
              const auto& tr = t().customer.memberDepositPage;
              QPointer<MemberDepositNotifier> d(deposit);
              return memberSaleCustomSpec(
                  deposit ? deposit->depositPrice() : 0, payment.name, tr.customPayDialog.amount, tr.settle,
                  tr.customPayDialog.insufficientAmount, [d, payment](MemberSaleAmountDialog* dialog) {
                      if (!d) return;
                      d->customPayType = payment.payType;
                      d->customPayPrice = dialog->amount();
                      d->handleDepositSubmit(dialog, memberPayWay::custom);
                  });
          }(),
          parent) {
    setObjectName(u"DepositCustomPayDialog"_s);
}

namespace {

// A bonus of the cashier's own: above 0 it is handed to `apply` and the dialog closes.
MemberSaleAmountSpec giftSpec(QString title, QString label, double initial, bool integer,
                              std::function<QString()> requiredText, std::function<void(double)> apply) {
    return {.title = std::move(title),
            .label = std::move(label),
            .initial = initial,
            .emptyWhenZero = true,
            .integer = integer,
            .noSymbol = integer,
            .onConfirm = [requiredText, apply](MemberSaleAmountDialog* dialog, double amount) {
                if (amount <= 0) {
                    KeloNavigator::showToast(dialog, requiredText());
                    return;
                }
                apply(amount);
                KeloNavigator::pop(dialog);
            }};
}

}  // namespace

GiftBalanceDialog::GiftBalanceDialog(MemberDepositNotifier* deposit, QWidget* parent)
    : MemberSaleAmountDialog(
          giftSpec(t().customer.memberDepositPage.reward.giftBalance, t().customer.memberDepositPage.reward.balanceLabel,
                   deposit ? deposit->customBalanceReward() : 0, false,
                   [] { return t().customer.memberDepositPage.reward.balanceRequired; },
                   [d = QPointer<MemberDepositNotifier>(deposit)](double amount) {
                       if (d) d->handleCustomBalanceUpdate(amount);
                   }),
          parent) {
    setObjectName(u"GiftBalanceDialog"_s);
}

GiftCreditDialog::GiftCreditDialog(MemberDepositNotifier* deposit, QWidget* parent)
    : MemberSaleAmountDialog(
          giftSpec(t().customer.memberDepositPage.reward.giftCredit, t().customer.memberDepositPage.reward.creditLabel,
                   deposit ? double(deposit->customCreditReward()) : 0, true,
                   [] { return t().customer.memberDepositPage.reward.creditRequired; },
                   [d = QPointer<MemberDepositNotifier>(deposit)](double points) {
                       if (d) d->handleCustomCreditUpdate(qint64(points));
                   }),
          parent) {
    setObjectName(u"GiftCreditDialog"_s);
}

}  // namespace kelo

#include "moc_member_sale_widgets.cpp"
