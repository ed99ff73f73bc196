/*
 * Shows the bill of a reverse checkout, the refund of the paid amount and the panel for returning
 * a single line. The refund state decides what is seen: when its panel flag changes, rebuild()
 * takes or drops a working copy of the return entry and slides the panel over the bill. The
 * stepper, the type buttons and the note change only that copy or their own text, and
 * confirmReturn() hands it to the state in one go. The refund of the order goes another way:
 * tapRefund() checks the vouchers, then the dialog submits it.
 */
#include "pages/settlement/page/reverse/settlement_reverse_order_info.h"

#include "pages/order/refund/order_remark_input.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/settlement/page/bill/settlement_order_info.h"
#include "pages/settlement/page/components/settlement_info_item.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "utils/decimal.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSet>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <algorithm>

namespace kelo {

namespace {

using namespace Qt::StringLiterals;

constexpr int kPanelInner = 296;
const QColor kStepperBorder{0xE5, 0xE6, 0xEB};
const QColor kStepDisabled{0xC9, 0xCD, 0xD4};

// A 38 × 38 square with a minus or a plus, grey while it may not be used.
class RefundStepButton : public KeloTapArea {
public:
    RefundStepButton(bool plus, QWidget* parent) : KeloTapArea(parent), plus_(plus) { setFixedSize(38, 38); }
    void setEnabledStep(bool on) {
        on_ = on;
        update();
    }
    bool enabledStep() const { return on_; }

protected:
    // A greyed button refuses the tap here, and this is what keeps the count in range: step() does
    // no check of its own.
    bool acceptsTap() const override { return on_; }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (isPressed() && on_) p.fillRect(rect(), KeloColor::accentLight);
        QPen pen(on_ ? KeloColor::text : kStepDisabled, 2);
        p.setPen(pen);
        // In the 38 square the centre is (19, 19), so each stroke runs from 12 to 26; the plus is
        // the minus with an upright stroke added.
        const QPointF c = QRectF(rect()).center();
        p.drawLine(QPointF(c.x() - 7, c.y()), QPointF(c.x() + 7, c.y()));
        if (plus_) p.drawLine(QPointF(c.x(), c.y() - 7), QPointF(c.x(), c.y() + 7));
    }

private:
    bool plus_;
    bool on_ = true;
};

QLabel* sectionTitle(const QString& text, QWidget* parent) {
    auto* l = keloLabel(text, 14, 400, KeloColor::text, parent);
    // Plain text, so a translation with markup characters is shown as written and not read as
    // HTML.
    l->setTextFormat(Qt::PlainText);
    return l;
}

}  // namespace

// --- Stepper ---------------------------------------------------------------------

SettlementRefundAddMinus::SettlementRefundAddMinus(int value, int max, QWidget* parent)
    : QWidget(parent), value_(value), max_(max) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(0);
    minus_ = new RefundStepButton(false, this);
    plus_ = new RefundStepButton(true, this);
    controller_ = new KeloTextController(QString::number(value), this);
    field_ = new KeloTextField({.controller = controller_,
                                .keyboardType = KeloInputType::number,
                                .textAlign = Qt::AlignHCenter},
                               this);
    field_->setFixedSize(216, 38);
    row->addWidget(minus_);
    row->addWidget(field_);
    row->addWidget(plus_);
    // The starting number is selected, so that the first digit typed replaces it instead of being
    // added to it.
    controller_->selectAll();
    connect(minus_, &KeloTapArea::tapped, this, [this] { step(-1); });
    connect(plus_, &KeloTapArea::tapped, this, [this] { step(1); });
    // Connected after the controller got its first text, so building the stepper does not count as
    // typing.
    connect(controller_, &KeloTextController::textChanged, this, &SettlementRefundAddMinus::typed);
    refresh();
}

// Turns typed text into a count from 0 to max, and anything that is not a whole number into 1.
// With max 5, "9" gives 5, "-2" gives 0, " 3 " gives 3, and "" or "abc" gives 1. A number too long
// for 64 bits fails to parse and also gives 1. The range is checked in 64 bits before the result
// is narrowed to int.
int SettlementRefundAddMinus::parsed(const QString& text, int max) {
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    if (!ok) return 1;
    if (n > max) return max;
    if (n < 0) return 0;
    return int(n);
}

void SettlementRefundAddMinus::setValue(int value, int max) {
    value_ = value;
    max_ = max;
    refresh();
}

// Moves the count by one for a tap on either button. No bound is checked, since refresh() has
// greyed the button that would leave the range, for example minus at 0.
void SettlementRefundAddMinus::step(int by) {
    value_ += by;
    // Setting the text fires textChanged, which leads to typed(). The flag makes typed() return at
    // once, so one tap sends one "add" or "minus" and no extra "change".
    settingText_ = true;
    controller_->setText(QString::number(value_));
    settingText_ = false;
    refresh();
    emit changed(by > 0 ? u"add"_s : u"minus"_s, value_);
}

void SettlementRefundAddMinus::typed(const QString& text) {
    if (settingText_) return;
    const int n = parsed(text, max_);
    // Parsed a second time because parsed() hides the reason for its result: a 1 may have been
    // typed or may stand for unreadable text, and only a real number out of range may be
    // rewritten.
    bool ok = false;
    const qint64 typedValue = text.trimmed().toLongLong(&ok);
    // A value out of range shows the bound; an empty or odd text stays as typed.
    if (ok && (typedValue > max_ || typedValue < 0)) {
        // With max 3, typing "7" puts "3" in the field and reports 3. An emptied field stays empty
        // while the value counts as 1, so the cashier can clear it and type anew.
        settingText_ = true;
        controller_->setText(QString::number(n));
        settingText_ = false;
    }
    value_ = n;
    refresh();
    emit changed(u"change"_s, n);
}

void SettlementRefundAddMinus::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kStepperBorder, 1));
    p.setBrush(Qt::NoBrush);
    // The half-pixel inset centres the 1-pixel border on the outermost pixels; the layout's margin
    // of 1 keeps the buttons and the field from covering it.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    p.drawLine(QPointF(minus_->geometry().right() + 1, 1), QPointF(minus_->geometry().right() + 1, height() - 1));
    p.drawLine(QPointF(plus_->geometry().left(), 1), QPointF(plus_->geometry().left(), height() - 1));
}

// Has to follow each change of the value or the bound, because the buttons' state is the only
// limit on step(). Minus works down to 0; a return of 0 is refused later, in confirmReturn(). The
// casts hold because the constructor makes both buttons as RefundStepButton.
void SettlementRefundAddMinus::refresh() {
    static_cast<RefundStepButton*>(plus_)->setEnabledStep(value_ < max_);
    static_cast<RefundStepButton*>(minus_)->setEnabledStep(value_ >= 1);
    update();
}

// --- Refund dialog -----------------------------------------------------------------

SettlementReverseRefundDialog::SettlementReverseRefundDialog(SettlementReverseContext context, QWidget* parent)
    : QWidget(parent), context_(std::move(context)) {
    const auto& tr = t().settlement.reverse.refundDialog;
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new KeloDialogHeader({.title = tr.title}, body));
    auto* text = new QWidget(body);
    auto* tc = new QVBoxLayout(text);
    tc->setContentsMargins(20, 0, 20, 0);
    tc->setSpacing(8);
    auto* done = keloLabel(tr.confirmDone, 14, 400, KeloColor::danger, text);
    done->setWordWrap(true);
    auto* warning = keloLabel(tr.warning, 14, 400, KeloColor::secondaryText, text);
    warning->setWordWrap(true);
    tc->addWidget(done);
    tc->addWidget(warning);
    auto* printRow = new KeloTapArea(text);
    auto* pr = new QHBoxLayout(printRow);
    pr->setContentsMargins(0, 0, 0, 0);
    pr->setSpacing(0);
    // The box is read-only because the row around it takes the tap, text included; the handler
    // below flips print_ and copies it to the box.
    printBox_ = new KeloCheckBox2({.checked = true, .readOnly = true}, printRow);
    pr->addWidget(printBox_);
    pr->addWidget(keloLabel(u" "_s + tr.printKitchenTicket, 14, 400, KeloColor::text, printRow));
    pr->addStretch(1);
    connect(printRow, &KeloTapArea::tapped, this, [this] {
        print_ = !print_;
        printBox_->setChecked(print_);
    });
    tc->addWidget(printRow);
    tc->addStretch(1);
    column->addWidget(text, 1);
    footer_ = new KeloDialogFooter({.onConfirm = [this] { confirm(); }}, body);
    column->addWidget(footer_);
    // 412 × 236 (the texts 332 wide inside the frame and body margins); a language
    // whose texts need more lines makes it taller, never clips them.
    auto wrapped = [](const QLabel* l) {
        return l->fontMetrics().boundingRect(QRect(0, 0, 412 - 80, 10000), Qt::TextWordWrap, l->text()).height();
    };
    // Room for both wrapped texts, the print row and the three gaps between them. With texts of 20
    // each this is 20 + 20 + 24 + 24 = 88, the sum below is 210 and the dialog stays at 236; with
    // texts of 60 each it is 168, and the dialog grows to 290.
    const int textHeight = wrapped(done) + wrapped(warning) + 24 + 3 * tc->spacing();
    const int height = std::max(236, 64 + 58 + textHeight);
    auto* frame = new KeloDialogLayout(412, height, body, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    setFixedSize(412, height);
}

KeloButton* SettlementReverseRefundDialog::confirmButton() const { return footer_->confirmButton(); }

// Submits the refund of the paid order with the reason from the start record, the attached member
// and the choice about the kitchen ticket.
void SettlementReverseRefundDialog::confirm() {
    SettlementReverseCheckout* state = context_.state;
    // Without a return entry the refund still goes: the paid amount comes
    // back and the order is paid anew as it stands.
    if (!state || state->refundBusy()) return;
    const SettlementReverseInfo start = context_.start();
    // Without the hook the member is 0, the same as a sale with no member attached.
    const qint64 member = context_.memberId ? context_.memberId() : 0;
    QPointer<SettlementReverseRefundDialog> self(this);
    // A tap while the refund runs is ignored above; a refused one leaves the
    // dialog open for another try.
    state->refundSubmit(start.orderId, member, print_, start.reason).then(this, [self](bool done) {
        // The dialog may have been closed before the answer came, so it is held weakly. It closes
        // itself only when the refund went through.
        if (self && done) KeloNavigator::pop(self, 1);
    });
}

// --- Bill column -------------------------------------------------------------------

SettlementReverseOrderInfo::SettlementReverseOrderInfo(const SettlementEnv& env, SettlementReverseContext context,
                                                       QWidget* parent)
    : QWidget(parent), env_(env), context_(std::move(context)) {
    setFixedWidth(columnWidth);
    const auto& tr = t().settlement.reverse;

    // The refund block under the bill's rows.
    refundBlock_ = new QWidget;
    auto* rb = new QVBoxLayout(refundBlock_);
    rb->setContentsMargins(12, 10, 12, 10);
    rb->setSpacing(8);
    refundRows_ = new QWidget(refundBlock_);
    new QVBoxLayout(refundRows_);
    refundRows_->layout()->setContentsMargins(0, 0, 0, 0);
    refundRows_->layout()->setSpacing(0);
    rb->addWidget(refundRows_);
    refundButton_ = new KeloButton({.type = KeloButtonType::outline, .text = tr.refund, .size = QSize(294, 38), .fontSize = 14},
                                   refundBlock_);
    rb->addWidget(refundButton_, 0, Qt::AlignHCenter);
    auto* warn = keloLabel(tr.refundEditWarning, 12, 400, KeloColor::danger, refundBlock_);
    warn->setWordWrap(true);
    rb->addWidget(warn);
    connect(refundButton_, &KeloButton::tapped, this, &SettlementReverseOrderInfo::tapRefund);

    // Takes the refund block as part of the bill, so the block has to be built before this line.
    // The block starts without a parent for that reason.
    bill_ = new SettlementOrderInfo(env_, refundBlock_, this);

    // The return panel.
    panel_ = new QWidget(this);
    panel_->setAutoFillBackground(true);
    QPalette pal = panel_->palette();
    pal.setColor(QPalette::Window, Qt::white);
    panel_->setPalette(pal);
    auto* pc = new QVBoxLayout(panel_);
    pc->setContentsMargins(0, 0, 0, 12);
    pc->setSpacing(0);
    pc->addWidget(new KeloDialogHeader({.title = tr.dishTitle, .onClose = [this] { closePanel(); }}, panel_));
    auto* inner = new QWidget(panel_);
    auto* ic = new QVBoxLayout(inner);
    ic->setContentsMargins(12, 0, 12, 0);
    ic->setSpacing(10);
    goodsName_ = keloLabel(QString(), 16, 700, KeloColor::text, inner);
    goodsName_->setTextFormat(Qt::PlainText);
    goodsName_->setWordWrap(true);
    ic->addWidget(goodsName_);
    countSection_ = new QWidget(inner);
    auto* cs = new QVBoxLayout(countSection_);
    cs->setContentsMargins(0, 0, 0, 0);
    cs->setSpacing(10);
    cs->addWidget(sectionTitle(tr.dishCount, countSection_));
    // Placeholder numbers; rebuildPanel() sets the real count and bound from the working copy.
    stepper_ = new SettlementRefundAddMinus(1, 1, countSection_);
    cs->addWidget(stepper_);
    cs->addWidget(sectionTitle(tr.dishType, countSection_));
    typeGroup_ = new KeloButtonGroup({.value = {1},
                                      .options = {{tr.dishTypeDamage, 1, {}}, {tr.dishTypeRestock, 2, {}}},
                                      .size = QSize(136, 38),
                                      .fontSize = 11},
                                     countSection_);
    cs->addWidget(typeGroup_);
    ic->addWidget(countSection_);
    ic->addWidget(sectionTitle(tr.dishRemark, inner));
    // The refund pages' reason box, narrowed to the panel; its own hint is the refund note's.
    note_ = new OrderRemarkInput({.width = kPanelInner}, inner);
    ic->addWidget(note_);
    ic->addStretch(1);
    pc->addWidget(inner, 1);
    panelConfirm_ = new KeloButton({.type = KeloButtonType::primary, .text = t().common.confirm, .size = QSize(294, 38), .fontSize = 14},
                                   panel_);
    pc->addWidget(panelConfirm_, 0, Qt::AlignHCenter);
    connect(panelConfirm_, &KeloButton::tapped, this, &SettlementReverseOrderInfo::confirmReturn);
    // The count goes into the working copy only. The checkout hears of it when the return is
    // confirmed, so closing the panel drops what was changed.
    connect(stepper_, &SettlementRefundAddMinus::changed, this, [this](const QString&, int value) { working_.refundNum = value; });
    connect(typeGroup_, &KeloButtonGroup::changed, this, [this](const QList<int>& value) {
        // An empty choice is ignored, so tapping the chosen type again cannot leave the return
        // without a type.
        if (value.isEmpty()) return;
        working_.refundType = value.front();
        typeGroup_->setValue(value);
    });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(bill_);
    row->addWidget(panel_);
    // The panel starts closed, matching panelShown_, so the first rebuild() slides only if the
    // state already wants it open.
    panel_->setFixedWidth(0);
    panel_->hide();

    slide_ = new QVariantAnimation(this);
    slide_->setDuration(slideMs);
    connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        const int w = v.toInt();
        panel_->setFixedWidth(w);
        // The two widths add up to columnWidth at every step, so the column itself never changes
        // size: at 100 the panel has 100 and the bill the rest. The side that reaches 0 is hidden.
        bill_->setFixedWidth(columnWidth - w);
        panel_->setVisible(w > 0);
        bill_->setVisible(w < columnWidth);
    });

    if (context_.state) {
        connect(&context_.state->refund, &Notifier::changed, this, &SettlementReverseOrderInfo::rebuild);
        // The old cart feeds only the paid rows, so a change there leaves the open panel and its
        // unconfirmed input alone.
        connect(&context_.state->oldCart, &Notifier::changed, this, &SettlementReverseOrderInfo::rebuildRefundBlock);
    }
    if (ProviderScope* scope = ProviderScope::of(parent))
        if (KeyboardShow* keyboard = scope->read(keyboardShowProvider))
            connect(keyboard, &Notifier::changed, this, [this, keyboard] {
                // The note's keyboard takes the room of the count and the type.
                countSection_->setVisible(!keyboard->state());
            });
    rebuild();
}

// Compares the state's panel flag with what was last shown and acts on the difference. The entry
// is copied only on opening; while the panel is open, further refund changes redraw it from the
// working copy and do not overwrite the cashier's input.
void SettlementReverseOrderInfo::rebuild() {
    const bool shown = context_.state && context_.state->refund.refundPanelShow;
    if (shown != panelShown_) {
        if (shown) {
            working_ = context_.state->refund.currentRefundInfo;
            // The count as it stood on opening is kept apart, because the stepper changes
            // refundNum while rebuildPanel() needs the earlier figure for its bound.
            confirmedCount_ = working_.refundNum;
            returnedBefore_ = working_.hasRefund.value_or(false);
            note_->setText(working_.remark);
        } else {
            working_ = SettlementReverseRefundInfo{};
            // With num at 0, rebuildPanel() hides the stepper of the emptied entry.
            working_.num = 0;
        }
        slide(shown);
    }
    panelShown_ = shown;
    rebuildPanel();
    rebuildRefundBlock();
}

void SettlementReverseOrderInfo::slide(bool panelShown) {
    slide_->stop();
    // Starts from the present width, so a panel told to close halfway turns back from there: at
    // 120 it runs from 120 to 0 and does not jump to full width first.
    slide_->setStartValue(panel_->width());
    slide_->setEndValue(panelShown ? columnWidth : 0);
    if (!isVisible()) {
        // Nothing to watch: the end at once.
        panel_->setFixedWidth(panelShown ? columnWidth : 0);
        bill_->setFixedWidth(panelShown ? 0 : columnWidth);
        panel_->setVisible(panelShown);
        bill_->setVisible(!panelShown);
        return;
    }
    slide_->start();
}

void SettlementReverseOrderInfo::rebuildPanel() {
    goodsName_->setText(working_.goodsName);
    // Goods already returned by this entry may be chosen again when it is reopened. With num 3 and
    // 2 returned before, the bound is 3 + 2 = 5; with no earlier return it is 3.
    const qint64 max = working_.num + (returnedBefore_ ? confirmedCount_ : 0);
    stepper_->setVisible(working_.num >= 1);
    stepper_->setValue(int(working_.refundNum), int(max));
    typeGroup_->setValue({int(working_.refundType)});
}

// The refund can be taken once, so the block disappears when it is done. The rows are then left as
// they are, since nobody sees them.
void SettlementReverseOrderInfo::rebuildRefundBlock() {
    const bool refunded = context_.refunded();
    refundBlock_->setVisible(!refunded);
    if (refunded) return;
    const QList<AssistantConfirmOrderReverseCheckoutOrderPayInfo> pays =
        context_.state ? context_.state->oldCart.payInfoLs : QList<AssistantConfirmOrderReverseCheckoutOrderPayInfo>{};
    const double paid = context_.state ? context_.state->oldCart.paidTotal() : 0;
    // The paid total, then each payment; rows of the same shape take the new figures in place.
    QList<SettlementInfoItemSpec> specs{{.title = t().settlement.reverse.paidAmount, .value = paid}};
    // An order of 50 paid as 30 and 20 gives three rows: the total of 50, then 30 and 20 under the
    // names of their payment types.
    for (const auto& p : pays) specs << SettlementInfoItemSpec{.title = p.payTypeText, .value = p.payPrice};
    QStringList keys;
    // The keys hold the row's kind and shape, not the amount, so a changed figure alone reaches
    // the existing row through show().
    for (qsizetype i = 0; i < specs.size(); ++i)
        keys << (i == 0 ? QStringLiteral("paid|") : QStringLiteral("pay|")) + SettlementInfoItem::shapeOf(specs[i]);
    // Made on the first pass that has rows to show and kept from then on, since it remembers which
    // row belongs to which key.
    if (!refundKeyed_) refundKeyed_ = new KeloKeyedChildren(refundRows_->layout(), this);
    refundKeyed_->update(
        keys, [&, this](int i) -> QWidget* { return new SettlementInfoItem(specs[i], refundRows_); },
        [&](QWidget* w, int i) { static_cast<SettlementInfoItem*>(w)->show(specs[i]); });
}

void SettlementReverseOrderInfo::confirmReturn() {
    if (!context_.state) return;
    // The note is not followed while it is typed, so its text has to be fetched here, before the
    // entry is handed over.
    working_.remark = note_->text();
    if (working_.refundNum < 1) {
        // A return of nothing would be stored and sent as a return of 0.
        return KeloNavigator::showToast(this, t().settlement.reverse.refundCountZero);
    }
    // The panel is not closed here; rebuild() does that once the refund state reports its panel
    // flag as off.
    context_.state->refund.currentRefundInfoConfirm(working_);
}

void SettlementReverseOrderInfo::closePanel() {
    if (!context_.state) return;
    // The count goes back to 1 before the panel is hidden, so it is already in place when the
    // hiding notifies the listeners.
    context_.state->refund.currentRefundInfo.refundNum = 1;
    context_.state->refund.hideRefundPanel();
}

// Opens the refund dialog unless vouchers stand in the way. Once the selected vouchers name any
// goods, every line still being paid for must be among them. With vouchers for goods 11 and 12, a
// cart of 11, 12 and 15 is stopped by 15; when 15 is returned first, the dialog opens.
void SettlementReverseOrderInfo::tapRefund() {
    if (!context_.state) return;
    QSet<qint64> voucherGoods;
    // Without a request holder, or with no voucher selected, the set stays empty and the check is
    // passed over. Ids of 0 or less name no goods and are left out.
    if (env_.checkout.request)
        for (const auto& v : env_.checkout.request->state().saleDouyinVerifySelectedVoucherCoupon.value_or(
                 QList<AssistantSaleDouyinVerifyReqSelectedCouponInfo>{}))
            for (qint64 id : v.goodsIds.value_or(QList<qint64>{}))
                if (id > 0) voucherGoods.insert(id);
    if (!voucherGoods.isEmpty())
        for (const GoodsCartStruct& l : context_.state->finalCart.state()) {
            // Returned and voided lines are no longer paid for, so they need no voucher.
            if (l.isOldReverseGoodsRefund.value_or(0) == 1 || l.isInvalidReverseGoods.value_or(0) == 1) continue;
            if (!voucherGoods.contains(l.goodsId))
                return KeloNavigator::showToast(this, t().settlement.reverse.tiktokVoucherUnavailable);
        }
    openRefundDialog();
}

void SettlementReverseOrderInfo::openRefundDialog() {
    // The dialog gets its own copy of the context. The checkout and the start record in it are
    // weak pointers, so the copy does not keep them alive.
    KeloNavigator::showDialog(this, new SettlementReverseRefundDialog(context_));
}

}  // namespace kelo

#include "moc_settlement_reverse_order_info.cpp"
