/*
 * Builds the bill column's fixed frame once, then refreshes its contents whenever the order
 * changes. Notifiers from the confirm answer, the request, the bill and the sale lead to
 * scheduleRebuild, which gathers them into one rebuild. That pass collects the inputs, has
 * billRows choose the rows, matches them to the widgets already shown and then sets the footer.
 * The close actions run the other way: they edit the shared request state or call a function of
 * the environment, then have the order confirmed again. Removing the balance or a deposit may
 * first put a question to the cashier.
 */
#include "pages/settlement/page/bill/settlement_order_info.h"

#include "pages/settlement/page/components/settlement_bordered_column.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/settlement/flow/payment_selection_rules.h"
#include "provider/provider_scope.h"
#include "utils/decimal.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_lines.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace kelo {

namespace {

// Both the layout margins and the width sums in rebuild use this, so the room worked out for a row
// or the footer matches what the layouts really leave.
constexpr int kSideMargin = 12;
constexpr int kTopBottomMargin = 20;

// A check box with a label that a tap on either toggles.
QWidget* printChoice(const QString& text, qreal fontSize, bool checked, int maxLines, const std::function<void()>& toggle,
                     KeloCheckbox** boxOut, QLabel** labelOut) {
    auto* row = new KeloTapArea;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(6);
    auto* box = new KeloCheckbox({.checked = checked}, row);
    // The press goes through to the row, so a tap on the box runs toggle once like a tap beside
    // it. The mark itself changes only when the caller sets it.
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    h->addWidget(box, 0, Qt::AlignVCenter);
    QLabel* label = keloLabel(text, fontSize, 400, KeloColor::text, row);
    if (maxLines > 1) label->setWordWrap(true);
    label->setMaximumWidth(180);
    h->addWidget(label, 0, Qt::AlignVCenter);
    QObject::connect(row, &KeloTapArea::tapped, row, [toggle] { toggle(); });
    *boxOut = box;
    *labelOut = label;
    return row;
}

// The question before a booked deposit is refunded: what the refund does, a
// red reminder to hand back a deposit paid in cash, and whether the refund
// receipt is printed (ticked at first). Confirm answers that choice as a
// flag, Cancel 0.
Future<QVariant> askDepositRefund(QWidget* context, bool paidInCash) {
    const auto& tr = t().deposit;
    // Shared because the tap handler and the confirm callback both outlive this function and must
    // see the same choice.
    auto print = std::make_shared<bool>(true);
    // The confirm callback is handed over before the alert exists, so it reaches the alert through
    // this shared pointer, filled right after construction. It reads null once the alert is
    // destroyed.
    auto alertRef = std::make_shared<QPointer<KeloAlertCustom>>();
    auto* alert = new KeloAlertCustom(
        {.height = paidInCash ? 220 : 198, .width = 412, .titleKey = {QStringLiteral("deposit.refund.confirmTitle")}},
        {.onConfirm = [alertRef, print] {
            // The answer is popped as a bool, not a number. The caller tells a confirm without a
            // receipt (false) from a cancel (0) by that type.
            if (*alertRef) KeloNavigator::pop(*alertRef, QVariant(*print));
        }});
    alert->setObjectName(QStringLiteral("depositRefundConfirm"));
    *alertRef = alert;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QLabel* desc = keloLabel(tr.refund.desc, 14, 400, KeloColor::text, content);
    desc->setWordWrap(true);
    column->addWidget(desc);
    if (paidInCash) {
        column->addSpacing(6);
        QLabel* notice = keloLabel(tr.refund.cashNotice, 14, 700, KeloColor::danger, content);
        notice->setObjectName(QStringLiteral("depositRefundCashNotice"));
        notice->setWordWrap(true);
        column->addWidget(notice);
    }
    column->addSpacing(12);
    auto* row = new KeloTapArea(content);
    row->setObjectName(QStringLiteral("depositRefundPrint"));
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    // The box is read-only and only displays the choice; the tap on the row flips the shared flag
    // and then sets the mark from it.
    auto* box = new KeloCheckBox2({.checked = true, .size = {14, 14}, .radius = 4, .readOnly = true}, row);
    box->setObjectName(QStringLiteral("depositRefundPrintBox"));
    h->addWidget(box, 0, Qt::AlignVCenter);
    QLabel* label = keloLabel(QStringLiteral(" ") + tr.fields.printRefundTicket, 14, 400, KeloColor::text, row);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    h->addWidget(label, 0, Qt::AlignVCenter);
    h->addStretch(1);
    QObject::connect(row, &KeloTapArea::tapped, row, [print, box] {
        *print = !*print;
        box->setChecked(*print);
    });
    column->addWidget(row);
    column->addStretch(1);
    alert->setContentWidget(content);
    // The sizes fit the Chinese texts; the longer English ones wrap to more
    // lines, and the question grows by what they need instead of cutting them.
    QList<QWidget*> chain;
    // Collects the widgets from the content's parent up to and including the alert, outermost
    // first. Without this pass the content would not have its final width yet, and the height
    // measured below would be for the wrong line breaks.
    for (QWidget* w = content->parentWidget(); w; w = w == alert ? nullptr : w->parentWidget()) chain.prepend(w);
    for (QWidget* w : chain)
        if (w->layout()) w->layout()->activate();  // top down, so each lays out in its settled size
    // Compares the height the wrapped texts need at the settled width with the height they got. If
    // they need 130 and have 110, the alert grows by 20, from 198 to 218; a text that fits leaves
    // the height alone.
    const int shortfall = column->totalHeightForWidth(content->width()) - content->height();
    if (shortfall > 0) alert->setFixedHeight(alert->height() + shortfall);
    return KeloNavigator::showDialog(context, alert);
}

}  // namespace

const QColor SettlementOrderInfo::footerColor = QColor::fromRgba(0xFFEEF0FE);

SettlementOrderInfo::SettlementOrderInfo(SettlementEnv env, QWidget* refundInfo, QWidget* parent)
    : QWidget(parent), env_(std::move(env)) {
    // fill returns the layout inside the bordered frame, so its parent widget is that frame, and
    // everything below is parented to it rather than to this widget.
    QVBoxLayout* column = SettlementBorderedColumn::fill(this, columnWidth);
    QWidget* frame = column->parentWidget();
    auto* header = new SettlementHeader({}, frame);
    header->bindTitle([](const Translations& tr) { return tr.settlement.orderInfo.billTitle; });
    column->addWidget(header);
    scroll_ = new QScrollArea(frame);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    keloTouchScroll(scroll_);
    rowsHost_ = new QWidget;
    auto* rowColumn = new QVBoxLayout(rowsHost_);
    rowColumn->setContentsMargins(kSideMargin, kTopBottomMargin, kSideMargin, kTopBottomMargin);
    rowColumn->setSpacing(0);
    // Takes up the spare height when the bill is shorter than the view, so the rows are not spread
    // apart.
    rowColumn->addStretch(1);
    rowKeyed_ = new KeloKeyedChildren(rowColumn, this);
    scroll_->setWidget(rowsHost_);
    column->addWidget(scroll_, 1);
    // The optional block sits outside the scroll area, so it stays in view above the footer
    // however long the bill is. The frame becomes its parent and so its owner.
    if (refundInfo) {
        refundInfo->setParent(frame);
        column->addWidget(refundInfo);
    }
    footer_ = new QWidget(frame);
    footer_->setObjectName(QStringLiteral("settlementBillFooter"));
    footer_->setFixedHeight(footerHeight);
    footer_->setAutoFillBackground(true);
    QPalette pal = footer_->palette();
    pal.setColor(QPalette::Window, footerColor);
    footer_->setPalette(pal);
    auto* f = new QHBoxLayout(footer_);
    f->setContentsMargins(kSideMargin, 0, kSideMargin, 0);
    f->setSpacing(0);
    footerLeft_ = new QWidget(footer_);
    auto* left = new QHBoxLayout(footerLeft_);
    left->setContentsMargins(0, 0, 0, 0);
    // Each choice toggles the side state the page holds at the tap.
    // The bill's column is narrow: beside a long remaining figure the
    // receipt choice goes on to a second line rather than under the figure.
    receiptChoice_ = printChoice(QString(), 16, false, 2, [this] {
        // The side state is fetched at each tap because the page may hold another one by then, or
        // none, in which case the tap does nothing. The box is set from the flag after the change,
        // so it shows what was stored.
        if (CheckoutSideState* side = env_.side()) {
            side->isPrint->handlePrintChoose();
            receiptBox_->setChecked(side->payPrintFlag() == 1);
            env_.announce();
        }
    }, &receiptBox_, &receiptLabel_);
    depositChoice_ = printChoice(QString(), 14, false, 2, [this] {
        if (CheckoutSideState* side = env_.side()) {
            side->depositPrint->handlePrintChoose();
            depositBox_->setChecked(side->depositPrintFlag() == 1);
            env_.announce();
        }
    }, &depositBox_, &depositLabel_);
    // printChoice creates the choices without a parent. Both go into the same place on the left,
    // and rebuild decides which of them is visible.
    receiptChoice_->setParent(footerLeft_);
    depositChoice_->setParent(footerLeft_);
    left->addWidget(receiptChoice_);
    left->addWidget(depositChoice_);
    f->addWidget(footerLeft_, 0, Qt::AlignVCenter);
    f->addStretch(1);
    remainingTitle_ = keloLabel(QString(), 16, 700, KeloColor::text, footer_);
    f->addWidget(remainingTitle_, 0, Qt::AlignVCenter);
    f->addSpacing(16);
    remainingSymbol_ = keloLabel(QString(), 20, 700, SettlementInfoItem::highlightColor, footer_);
    remainingFigure_ = keloLabel(QString(), 24, 700, SettlementInfoItem::highlightColor, footer_);
    // The amount due is never cut: the choice on the left gives way to it.
    for (QLabel* l : {remainingTitle_, remainingSymbol_, remainingFigure_})
        l->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // Symbol and figure differ in size, 20 against 24, so they are aligned on their baseline
    // instead of their centres.
    f->addWidget(remainingSymbol_, 0, Qt::AlignBaseline);
    f->addWidget(remainingFigure_, 0, Qt::AlignBaseline);
    column->addWidget(footer_);

    // The cast yields null for a missing object as well as for one that is no Notifier, so an
    // environment lacking some of these sources simply has fewer triggers.
    auto watch = [this](QObject* n) {
        if (auto* notifier = qobject_cast<Notifier*>(n))
            connect(notifier, &Notifier::changed, this, &SettlementOrderInfo::scheduleRebuild);
    };
    watch(env_.checkout.confirm);
    watch(env_.checkout.request);
    watch(env_.checkout.bill);
    watch(env_.saleChanged);
    // The footer texts are set in rebuild, so a change of language needs a full pass and not only
    // new titles.
    bindTexts(this, [this](const Translations&) { rebuild(); });
}

// If the answer, the request and the bill all change in one turn, the first sets the flag and the
// others return, which gives one rebuild. A direct rebuild in between clears the flag, and the
// timer then finds nothing to do. Having this widget as context, the timer does not fire after its
// destruction.
void SettlementOrderInfo::scheduleRebuild() {
    if (pending_) return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] {
        if (pending_) rebuild();
    });
}

// Makes a fresh set of callbacks for each rebuild. They hold a copy of the environment instead of
// the bare widget pointer; where the widget itself is needed they go through a guarded pointer.
BillRowActions SettlementOrderInfo::actions() {
    QPointer<SettlementOrderInfo> self(this);
    BillRowActions a;
    auto env = env_;
    a.paymentWayCancel = [env](std::optional<PaymentWay> way, std::optional<qint64> type, const QString& sku) {
        // With no request there is nothing to edit, so the order is not confirmed again either.
        if (!env.checkout.request) return;
        paymentWayCancel(env.checkout.request->state(), way, type, sku);
        env.reconfirm();
    };
    a.dropOrChangeCancel = [env](PriceDropOrChange which) {
        if (!env.checkout.request) return;
        priceDropOrChangeCancel(env.checkout.request->state(), which);
        env.reconfirm();
    };
    // Unlike the payment and price actions, the two coupon actions confirm the order again even
    // when there is no coupon holder to clear.
    a.tiktokCouponDel = [env] {
        if (env.checkout.confirm && env.checkout.confirm->thirdPartyCoupons)
            env.checkout.confirm->thirdPartyCoupons->tiktokCouponDel();
        env.reconfirm();
    };
    a.meituanCouponDel = [env] {
        if (env.checkout.confirm && env.checkout.confirm->thirdPartyCoupons)
            env.checkout.confirm->thirdPartyCoupons->meituanCouponDel();
        env.reconfirm();
    };
    a.orderCashierDiscountRemove = [env, self] {
        if (!env.orderCashierDiscountRemove) return env.reconfirm();
        env.orderCashierDiscountRemove().then(self.data(), [env](bool saved) {
            // A table order whose save failed keeps its discount: nothing to confirm.
            if (saved) env.reconfirm();
        });
    };
    a.goodsCashierDiscountRemove = [env, self](const AssistantOrderCashierDiscountGoods& discount) {
        if (!env.goodsCashierDiscountRemove) return env.reconfirm();
        // The order is confirmed again whatever the result, whereas the order-wide discount above
        // does so only after a successful save.
        env.goodsCashierDiscountRemove(discount).then(self.data(), [env](bool) { env.reconfirm(); });
    };
    // The change is wrapped in apply so that it can run at once or after the permission answer. It
    // looks up the request only when it runs, since the answer may come later.
    a.equityRemove = [env, self](EquityType kind) {
        auto apply = [env, kind] {
            if (!env.checkout.request) return;
            OrderConfirmReq& req = env.checkout.request->state();
            switch (kind) {
                case EquityType::card:
                    req.equity.card.cardId = 0;
                    req.equity.card.discount = false;
                    break;
                case EquityType::level:
                    // This case flips the flag instead of clearing it, and selectType follows:
                    // true with 1 becomes false with 0, and a further call turns both on again.
                    req.equity.level.discount = !req.equity.level.discount;
                    req.equity.selectType = req.equity.level.discount ? 1 : 0;
                    break;
                case EquityType::coupon:
                    // The request carries the coupon both as a single id and as a list; clearing
                    // only one would leave the other naming it.
                    req.couponId = 0;
                    req.couponIds.clear();
                    break;
                case EquityType::credit:
                    req.usedCredit = false;
                    req.usedCreditVal = 0;
                    break;
                // Any other kind leaves the function here, before the reconfirm, because nothing
                // in the request was changed.
                default: return;
            }
            env.reconfirm();
        };
        // Without a permission check the removal goes ahead directly; with one, a refusal leaves
        // the request untouched.
        if (!env.canAdjustEquity) return apply();
        env.canAdjustEquity(kind).then(self.data(), [apply](bool allowed) {
            if (allowed) apply();
        });
    };
    a.balanceRemove = [self] {
        if (self) self->removeBalance();
    };
    a.depositRefund = [self] {
        if (self) self->refundDeposit();
    };
    return a;
}

// Takes the balance off the payments, at once when no promotion depends on it, otherwise only
// after an alert has listed the activities concerned.
void SettlementOrderInfo::removeBalance() {
    const OrderConfirmModel* answer = env_.answer();
    const QString symbol = CurrencyFormat::symbolByRef(ProviderScope::of(this));
    const QStringList lost = balanceLimitedActivities(
        answer, [symbol](double v) { return CurrencyFormat::format(v, {.symbol = symbol}); });
    auto env = env_;
    auto cancel = [env] {
        if (!env.checkout.request) return;
        paymentWayCancel(env.checkout.request->state(), PaymentWay::balance);
        env.reconfirm();
    };
    if (lost.isEmpty()) return cancel();
    // The alert uses the name the answer gives the balance, and the translated word when there is
    // no answer or its text is empty.
    const QString title = answer && !answer->balanceData.text.isEmpty() ? answer->balanceData.text
                                                                        : t().settlement.orderInfo.balance;
    const auto& tr = t().settlement.payment;
    showKeloAlert(this, {.content = tr.cancelBalanceContent(title, lost.join(QStringLiteral("、"))),
                         .height = 152,
                         .hideCancel = true,
                         .titleKey = {QStringLiteral("settlement.payment.cancelBalanceTitle")},
                         .confirmKey = {QStringLiteral("settlement.payment.cancelBalanceConfirm")}})
        .then(this, [cancel](DialogResult r) {
            // Only the result 1 removes the balance; an alert closed without a result keeps it.
            if (r == 1) cancel();
        });
}

// Two questions lead to one refund step: a deposit with its own order id gets the question with
// the receipt choice, any other a plain alert. Without a confirm answer nothing happens.
void SettlementOrderInfo::refundDeposit() {
    const OrderConfirmModel* answer = env_.answer();
    if (!answer) return;
    // Copied because the answer may be replaced while the question is open; the refund then still
    // uses the ids the cashier was asked about.
    const auto deposit = answer->reserveDeskDepositInfo;
    QPointer<SettlementOrderInfo> self(this);
    auto env = env_;
    auto refund = [self, env, deposit](const QVariant& r) {
        if (!self || !r.isValid() || r.isNull()) return;
        // The type must be tested before the zero check, since a false bool also converts to 0.
        // Confirming with the receipt unticked gives a bool false, which goes on with print off;
        // Cancel gives the number 0 and stops here; a plain alert's 1 goes on with print on.
        const bool flag = r.typeId() == QMetaType::Bool;
        if (!flag && r.toInt() == 0) return;
        // Only the deposit's own question chooses the receipt; otherwise it prints.
        const bool print = deposit.depositOrderId > 0 && flag ? r.toBool() : true;
        auto afterRefund = [self, env](bool ok) {
            if (!ok && self) KeloNavigator::showToast(self, t().settlement.orderInfo.depositRefundFailed);
            if (env.checkout.request) paymentWayCancel(env.checkout.request->state(), PaymentWay::reserve);
            env.reconfirm();
        };
        // With no refund function the step counts as failed, so the failure toast appears.
        if (!env.depositRefund) return afterRefund(false);
        env.depositRefund(deposit.depositOrderId, deposit.reserveDeskOrderId, print).then(self.data(), afterRefund);
    };
    // An id of 0 means there is no deposit order to ask about. Pay type 4 brings the cash
    // reminder, and a missing pay type reads as 0, so it brings none.
    if (deposit.depositOrderId > 0) {
        askDepositRefund(this, deposit.payType.value_or(0) == 4).then(this, refund);
        return;
    }
    // A result is passed on as a number, and a missing one becomes an invalid value, which the
    // refund step drops.
    showKeloAlert(this, {.height = 180,
                         .titleKey = {QStringLiteral("settlement.orderInfo.depositRefundConfirmTitle")},
                         .contentKey = {QStringLiteral("settlement.orderInfo.depositRefundConfirmContent")}})
        .then(this, [refund](DialogResult r) { refund(r ? QVariant(int(*r)) : QVariant()); });
}

QWidget* SettlementOrderInfo::rowsArea() const { return rowsHost_; }

// Searches the list made by the last rebuild, so the widgets come in bill order and an unknown key
// gives an empty list.
QList<QWidget*> SettlementOrderInfo::rowWidgets(const QString& key) const {
    QList<QWidget*> out;
    for (const auto& [k, w] : shown_)
        if (k == key) out << w;
    return out;
}

void SettlementOrderInfo::rebuild() {
    // Cleared before the work, so that a change arriving during this pass can schedule another
    // one, while a timer still waiting from before finds the flag down.
    pending_ = false;
    ++rebuilds_;
    BillRowsInput in;
    in.answer = env_.answer();
    // Points at the live request and not at a copy, because building the rows may write to it.
    in.request = env_.checkout.request ? &env_.checkout.request->state() : nullptr;
    in.price = env_.price();
    in.hasMember = env_.hasMember();
    in.verifyScene = env_.cashSettings().thirdPartyCouponVerifyScene;
    // The environment's functions may be unset, so each is tested before it is called; an unset
    // one counts as false.
    in.reverseMode = env_.reverseMode && env_.reverseMode();
    in.reverseRefundConfirmed = env_.reverseRefundConfirmed && env_.reverseRefundConfirmed();
    if (env_.customPayments) in.customPayments = env_.customPayments();
    rows_ = billRows(in, actions());

    // The rows by key and shape: a new answer, request or sale changes the
    // figures of the rows there are, so the scroll, the folds and a press stay.
    QStringList keys;
    // A row with the same key and shape keeps its widget, and a changed shape asks for a new one.
    // The caption's key includes its title because the update step below does not touch
    // separators, so a new text must lead to a new widget.
    keys.reserve(rows_.size());
    for (const BillRow& r : std::as_const(rows_)) {
        if (r.key == u"discountCaption") keys << r.key + u'|' + r.item.title;
        else if (r.key == u"dueLine") keys << r.key;
        else if (r.folding) keys << r.key + QStringLiteral("|fold|") + SettlementInfoItem::shapeOf(SettlementInfoItemWithSubItems::mainSpec(*r.folding));
        else keys << r.key + u'|' + SettlementInfoItem::shapeOf(r.item);
    }
    // 320 less 12 on each side leaves 296, the same as the separator width.
    const int inner = columnWidth - 2 * kSideMargin;
    QWidget* host = rowsHost_;
    rowKeyed_->update(
        keys,
        [&, this, host](int i) -> QWidget* {
            // Both callbacks read rows_ by index, so it has to hold the new rows before the update
            // starts and must not change during it.
            const BillRow& r = rows_[i];
            QWidget* w = nullptr;
            if (r.key == u"discountCaption") {
                w = new KeloCutLine({.width = separatorWidth, .margin = QMargins(0, 20, 0, 30), .text = r.item.title}, host);
            } else if (r.key == u"dueLine") {
                w = new KeloCutLine({.width = separatorWidth, .margin = QMargins(0, 10, 0, 20)}, host);
            } else if (r.folding) {
                w = new SettlementInfoItemWithSubItems(*r.folding, host);
            } else {
                w = new SettlementInfoItem(r.item, host);
            }
            w->setMaximumWidth(inner);
            return w;
        },
        [this](QWidget* w, int i) {
            const BillRow& r = rows_[i];
            // The static cast relies on the fold mark in the key: a widget kept for a folding row
            // was created as one. Separators fail the other cast and stay as they are.
            if (r.folding) static_cast<SettlementInfoItemWithSubItems*>(w)->show(*r.folding);
            else if (auto* item = qobject_cast<SettlementInfoItem*>(w)) item->show(r.item);
        });
    // Rows and widgets share their index after the update, which lets each widget be listed under
    // the plain bill key without the shape.
    shown_.clear();
    for (int i = 0; i < rowKeyed_->count(); ++i) shown_.append({rows_[i].key, rowKeyed_->at(i)});

    // The footer: the receipt choice (the deposit's at a desk with a surplus) is made once and follows the state.
    ComputedOrderPrice price = in.price;
    // Before its refund a reopened order's payments are still the store's:
    // they pay this bill as far as they go, and nothing is owed beyond it
    // (the refund gives them back and the bill is then paid anew).
    if (const double held = env_.reverseStillPaid ? env_.reverseStillPaid() : 0; held > 0)
        price.remainPayPrice = std::max(0.0, Decimal::subt(price.remainPayPrice, held, 2));
    const auto& tr = t().settlement.orderInfo;
    CheckoutSideState* side = env_.side();
    // The two choices exclude each other. In desk mode without a surplus neither is shown, and
    // printBox_ is then null.
    const bool receipt = !env_.deskMode();
    const bool deposit = env_.deskMode() && price.depositSurplusPrice > 0;
    receiptChoice_->setVisible(receipt);
    depositChoice_->setVisible(deposit);
    receiptLabel_->setText(tr.printReceipt);
    depositLabel_->setText(t().deposit.refund.printTicketWithDiff);
    // Without a side state both boxes are unticked.
    receiptBox_->setChecked(side && side->payPrintFlag() == 1);
    depositBox_->setChecked(side && side->depositPrintFlag() == 1);
    printBox_ = receipt ? receiptBox_ : deposit ? depositBox_ : nullptr;
    remainingTitle_->setText(tr.remainingPay);
    // Uses the local copy, so money still held counts here but not in the rows. With no surplus,
    // 50 remaining and 30 held shows 20, and 80 held shows 0.
    const double figure = remainingFigure(price);
    const QString symbol = CurrencyFormat::symbolByRef(ProviderScope::of(this));
    // The minus stands before the currency symbol, so the figure's own label gets the absolute
    // value: -12.5 shows as minus and symbol, then 12.5.
    remainingSymbol_->setText((figure < 0 ? QStringLiteral("-") : QString()) + symbol);
    remainingFigure_->setText(Decimal::dropZero(Number(std::fabs(figure))));
    // The receipt choice keeps one line while it fits beside the amount due
    // and takes the room that is left, on two lines, when it does not.
    const int right = remainingTitle_->sizeHint().width() + 16 + remainingSymbol_->sizeHint().width() +
                      remainingFigure_->sizeHint().width();
    // If the amount side takes 170 and the box 16, then 296 - 170 - 16 - 6 leaves 104 for the
    // text.
    const int room = columnWidth - 2 * kSideMargin - right - receiptBox_->sizeHint().width() - 6;
    // A text of 90 gets 91 and stays on one line; one of 130 is held to those 104 and wraps. The
    // inner max keeps the upper bound from falling below 0, since std::clamp requires it not to be
    // less than the lower one.
    receiptLabel_->setMinimumWidth(std::clamp(keloTextWidth(receiptLabel_->font(), tr.printReceipt) + 1, 0, std::max(room, 0)));

    // The held payments lower only the remaining amount, so the three prices sent here are the
    // computed ones.
    if (in.answer && env_.display)
        env_.display(QStringLiteral("settlementPrice"), {{QStringLiteral("goodsPrice"), price.salePrice},
                                                         {QStringLiteral("discountPrice"), price.discountPrice},
                                                         {QStringLiteral("needPayPrice"), price.needPayPrice}});
}

}  // namespace kelo

#include "moc_settlement_order_info.cpp"
