/*
 * Draws the final cart of a reverse checkout as tappable rows and turns taps into calls on the
 * checkout state shared through the context. Taps do not redraw anything themselves: they change
 * the selection, the refund or the added goods, and the notifiers of the final cart, the selection
 * and the refund then queue one rebuild() of rows, footer and fee button. The fee rows follow
 * their own notifier and are redrawn at once. A change of fees, or their first load, goes to the
 * server through confirmAgain(). Without a checkout state the column stays empty and taps on goods
 * do nothing.
 */
#include "pages/settlement/page/reverse/settlement_reverse_goods_ls.h"

#include "i18n/translations.h"
#include "pages/checkstand/components/cs_order_goods.h"
#include "pages/desk/service_fee/desk_service_fee_info_rp.h"
#include "pages/desk/service_fee/selected_desk_service_fee_rp.h"
#include "pages/desk/widgets/desk_service_fee_btn.h"
#include "pages/settlement/flow/order_confirm_rp.h"
#include "pages/settlement/page/bill/settlement_order_info.h"
#include "pages/settlement/page/components/settlement_info_item.h"
#include "pages/settlement/page/goods/settlement_desk_fee.h"
#include "provider/provider_scope.h"
#include "utils/clock_timer.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace kelo {

namespace {

using namespace Qt::StringLiterals;

const QString kReverseScene = u"settlementReverse"_s;

// Nothing selected and no checkout state both give nullopt, so callers need one check for the two
// cases. The line comes back as a copy and stays valid when the selection changes.
std::optional<GoodsCartStruct> selectedLine(const SettlementReverseContext& c) {
    return c.state ? c.state->preRefund.state() : std::nullopt;
}

}  // namespace

SettlementReverseGoodsLs::SettlementReverseGoodsLs(SettlementReverseContext context, QWidget* parent)
    : QWidget(parent), context_(std::move(context)) {
    setFixedWidth(columnWidth);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header_ = new SettlementHeader({.showBack = true, .onBack = [this] { leave(); }}, this);
    header_->bindTitle([](const Translations& tr) { return tr.settlement.goodsList.title; });
    column->addWidget(header_);
    deskTitle_ = keloLabel(QString(), 16, 700, KeloColor::text, this);
    deskTitle_->setTextFormat(Qt::PlainText);
    deskTitle_->setFixedHeight(40);
    deskTitle_->setContentsMargins(12, 0, 12, 0);
    column->addWidget(deskTitle_);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    keloTouchScroll(scroll_);
    // Made once: the rows of the lines, then the desk's fees, as wide as the column.
    auto* host = new QWidget;
    auto* col = new QVBoxLayout(host);
    col->setContentsMargins(0, 0, 0, 12);
    col->setSpacing(0);
    lines_ = new QWidget(host);
    auto* lineColumn = new QVBoxLayout(lines_);
    lineColumn->setContentsMargins(12, 0, 12, 0);
    lineColumn->setSpacing(0);
    rowKeyed_ = new KeloKeyedChildren(lineColumn, this);
    col->addWidget(lines_);
    fees_ = new QWidget(host);
    fees_->setObjectName(u"reverseServiceFees"_s);
    auto* feeColumn = new QVBoxLayout(fees_);
    feeColumn->setContentsMargins(0, 0, 0, 0);
    feeColumn->setSpacing(0);
    feeKeyed_ = new KeloKeyedChildren(feeColumn, this);
    fees_->hide();
    col->addWidget(fees_);
    col->addStretch(1);
    scroll_->setWidget(host);
    column->addWidget(scroll_, 1);

    feeButtonRow_ = new QWidget(this);
    feeButtonRow_->setObjectName(u"reverseServiceFeeButton"_s);
    feeButtonRow_->setFixedHeight(feeButtonRowHeight);
    auto* feeRow = new QHBoxLayout(feeButtonRow_);
    feeRow->setContentsMargins(12, 0, 12, 0);
    feeRow->addStretch(1);
    // Hidden until rebuildFeeButton() finds the order refunded and at a table; the button itself
    // is not made before then either.
    feeButtonRow_->hide();
    column->addWidget(feeButtonRow_);

    footer_ = new QWidget(this);
    footer_->setFixedHeight(footerHeight);
    footer_->setAutoFillBackground(true);
    QPalette fp = footer_->palette();
    fp.setColor(QPalette::Window, SettlementOrderInfo::footerColor);
    footer_->setPalette(fp);
    auto* f = new QHBoxLayout(footer_);
    f->setContentsMargins(12, 0, 12, 0);
    f->setSpacing(12);
    returnButton_ = new KeloButton({.type = KeloButtonType::outline, .text = t().settlement.reverse.refundDish,
                                    .size = QSize(104, 44), .fontSize = 14},
                                   footer_);
    addButton_ = new KeloButton({.type = KeloButtonType::outline, .text = t().settlement.reverse.addDish,
                                 .size = QSize(104, 44), .fontSize = 14},
                                footer_);
    total_ = keloLabel(QString(), 14, 400, KeloColor::text, footer_);
    total_->setTextFormat(Qt::RichText);  // our own figures only: the count in bold blue
    f->addWidget(returnButton_);
    f->addWidget(addButton_);
    f->addStretch(1);
    f->addWidget(total_);
    column->addWidget(footer_);
    connect(returnButton_, &KeloButton::tapped, this, &SettlementReverseGoodsLs::tapReturn);
    connect(addButton_, &KeloButton::tapped, this, &SettlementReverseGoodsLs::tapAdd);

    if (context_.state) {
        // Several changes in one turn rebuild once.
        auto later = [this] {
            if (pending_) return;
            pending_ = true;
            QTimer::singleShot(0, this, [this] {
                // Cleared before rebuild() runs, so a change that the rebuild itself sets off
                // queues another pass instead of being swallowed by the flag.
                pending_ = false;
                rebuild();
            });
        };
        connect(&context_.state->finalCart, &Notifier::changed, this, later);
        connect(&context_.state->preRefund, &Notifier::changed, this, later);
        connect(&context_.state->refund, &Notifier::changed, this, later);
    }
    // The scope may have no holder of chosen fees; the fee rows are then drawn once below and not
    // followed.
    if (Notifier* chosen = settlementChosenFees(ProviderScope::of(this)))
        connect(chosen, &Notifier::changed, this, &SettlementReverseGoodsLs::rebuildFees);
    // The notifiers report only later changes, so the first state has to be drawn here, after
    // every widget that the two calls fill exists.
    rebuild();
    rebuildFees();
}

// Brings the whole column except the fee rows in line with the state. It works on its own copy of
// the line list, so the indexes used below stay valid through the call.
void SettlementReverseGoodsLs::rebuild() {
    const QList<GoodsCartStruct> lines = context_.state ? context_.state->finalCart.state() : QList<GoodsCartStruct>{};
    const QString desk = context_.start().deskTitle;
    deskTitle_->setText(desk);
    deskTitle_->setVisible(!desk.isEmpty());

    // The rows by line: a change of the selection or the refund brings the
    // rows there are up to date, so the list stays where it was scrolled.
    QStringList keys;
    QList<CsOrderGoodsArgs> allArgs;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const qint64 index = i;
        CsOrderGoodsArgs args;
        args.from = kReverseScene;
        args.selectable = true;
        args.index = int(i);
        args.reverseStatus = SettlementReverseCheckout::tagOf(lines[i]);
        // The closure keeps the line's position, not the line. A kept row can move when lines come
        // or go, so showLine() below hands it the new arguments together with the line.
        args.onTap = [this, index] { select(index); };
        allArgs << args;
        // A row is recognised by its line's md5, or by the uuid when there is no md5. The prefix
        // keeps the two apart: md5 "a1" gives "md5:a1" and uuid "a1" gives "uuid:a1".
        keys << (lines[i].md5.isEmpty() ? u"uuid:"_s + lines[i].uuid : u"md5:"_s + lines[i].md5);
    }
    // Both lambdas refer to the local lists by reference, so they may run only during this call.
    // The first makes a row for a new key, the second refreshes a row that is kept.
    rowKeyed_->update(
        keys, [&](int i) -> QWidget* { return new CsOrderGoods(lines[i], allArgs[i], lines_); },
        [&](QWidget* w, int i) { static_cast<CsOrderGoods*>(w)->showLine(lines[i], allArgs[i]); });
    rows_ = rowKeyed_->count();
    rebuildFooter();
    rebuildFeeButton();

    // Nothing selected: the first line that can be returned is.
    if (context_.state && !lines.isEmpty() && !context_.state->preRefund.state()) {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (!SettlementReverseCheckout::selectable(lines[i])) continue;
            const GoodsCartStruct line = lines[i];
            // Loaded with busy false, since nobody tapped; select() passes true for a real tap.
            if (context_.editLine) context_.editLine(this, i, line, false);
            QPointer<SettlementReverseCheckout> state = context_.state;
            // The selection is set in the next turn because setting it notifies, and this code may
            // be running inside a rebuild. By then the cashier may have tapped a line or the
            // checkout may be gone, so both are checked again. The timer belongs to the column and
            // dies with it.
            QTimer::singleShot(0, this, [state, line] {
                if (state && !state->preRefund.state()) state->preRefund.set(line);
            });
            break;
        }
    }
}

// Takes the shown fees afresh from the scope each time; the keyed children let rows be kept
// between calls.
void SettlementReverseGoodsLs::rebuildFees() {
    settlementShowFeeRows(*feeKeyed_, fees_, settlementShownFees(ProviderScope::of(this)));
}

void SettlementReverseGoodsLs::rebuildFeeButton() {
    // The table's fees are chosen again once the paid amount went back.
    const bool show = context_.refunded() && context_.start().deskId >= 1;
    feeButtonRow_->setVisible(show);
    // The button is made once; later calls only show or hide its row. The paid order's id and the
    // number of diners are read at that moment, after the refund, and a later change of the old
    // cart does not reach the button.
    if (!show || feeButton_ || !context_.state) return;
    const SettlementReverseOldCartLs& old = context_.state->oldCart;
    feeButton_ = new DeskServiceFeeBtn({.situation = service_fee_situation::orderReverse,
                                        .onChanged = [this] { confirmAgain(); },
                                        .onLoaded = [this] { feesLoaded(); },
                                        .reverseAfterPayOrderId = old.reverseAfterOrderId,
                                        .diningNum = old.diningNum},
                                       feeButtonRow_);
    static_cast<QHBoxLayout*>(feeButtonRow_->layout())->addWidget(feeButton_, 0, Qt::AlignVCenter);
}

// The flag has to be set before the confirm goes out. When the scope, the fee info or the
// selection is not there, the flag is left as it is and the order is confirmed all the same.
void SettlementReverseGoodsLs::feesLoaded() {
    // The table's set now says whether any fee is chosen for this order.
    if (ProviderScope* scope = ProviderScope::of(this))
        if (DeskServiceFeeInfoRp* info = scope->peek(deskServiceFeeInfoRpProvider))
            if (SelectedDeskServiceFeeRp* selected = scope->peek(selectedDeskServiceFeeRpProvider))
                info->hasServiceFee = !selected->state().isEmpty();
    confirmAgain();
}

// Confirms the order with the current fees and repeats itself after kReconfirmDelayMs as long as
// the answer is code -1 with "loading". Any other answer, good or bad, ends the loop, and so does
// the end of the column.
void SettlementReverseGoodsLs::confirmAgain() {
    if (!context_.state) return;
    QPointer<SettlementReverseGoodsLs> self(this);
    context_.state->confirm().orderConfirm().then(this, [self](const OrderConfirmInterface& answer) {
        // One confirm runs at a time and one asked meanwhile is not sent: the
        // fees just chosen would never go out. Ask again once it answered.
        if (self && answer.code == -1 && answer.msg == u"loading")
            clockSingleShot(int(SettlementReverseCheckout::kReconfirmDelayMs), self, [self] {
                if (self) self->confirmAgain();
            });
    });
}

void SettlementReverseGoodsLs::rebuildFooter() {
    const auto& tr = t().settlement;
    const SettlementReverseFinalCartLs* cart = context_.state ? &context_.state->finalCart : nullptr;
    const qint64 n = cart ? cart->goodsNum : 0;
    const qint64 r = cart ? cart->refundGoodsNum : 0;
    const std::optional<GoodsCartStruct> selected = selectedLine(context_);
    // Lines bound to a coupon of either platform cannot be returned one by one, so they get no
    // Return button; select() refuses them as well.
    const bool coupon = selected && (selected->tiktokCouponInfo || selected->meituanCouponInfo);
    const bool added = selected && selected->isNewReverseGoods.value_or(0) == 1;
    const bool returned = selected && selected->isOldReverseGoodsRefund.value_or(0) == 1;
    // Returned goods count too: with 0 goods left and 2 returned the sum is 2, so the button stays
    // and the return can be undone. After the refund only a line added in this visit still shows
    // it, as the paid lines are settled by then.
    returnButton_->setVisible(n + r > 0 && !coupon && (!context_.refunded() || added));
    returnButton_->setText(returned ? tr.reverse.cancelRefundDish : tr.reverse.refundDish);
    const QString accent = KeloColor::accent.name();
    // The label reads its text as HTML, so the translated parts are escaped; a "<" or "&" in a
    // language file would otherwise break the markup.
    total_->setText(tr.goodsList.totalGoodsPrefix.toHtmlEscaped() + u" <b style=\"color:"_s + accent + u"\">"_s +
                    QString::number(n) + u"</b> "_s + tr.goodsList.totalGoodsSuffix.toHtmlEscaped());
}

void SettlementReverseGoodsLs::select(qint64 index) {
    if (!context_.state) return;
    const QList<GoodsCartStruct>& lines = context_.state->finalCart.state();
    // The index comes from a row drawn earlier. The cart may have become shorter before the queued
    // rebuild, so a tap on an old row can point past the end.
    if (index < 0 || index >= lines.size()) return;
    // Copied because `lines` refers into the state, which the calls below may change.
    const GoodsCartStruct line = lines[index];
    const auto& tr = t().settlement.reverse;
    // A voided line ignores the tap silently, while a coupon line says why it cannot be chosen.
    // Both leave the earlier selection as it was.
    if (line.isInvalidReverseGoods.value_or(0) == 1) return;
    if (line.tiktokCouponInfo) return KeloNavigator::showToast(this, tr.tiktokCouponGoodsReadonly);
    if (line.meituanCouponInfo) return KeloNavigator::showToast(this, tr.meituanCouponGoodsReadonly);
    // The refund entry is cleared before the new line is selected; the other way round, the
    // clearing would run with the new line already in place.
    context_.state->refund.currentRefundInfoClear();
    context_.state->preRefund.set(line);
    if (context_.editLine) context_.editLine(this, index, line, true);
}

// What the button does depends on the selected line: an added line is taken out of the new cart
// with its whole number, a returned line has its return cancelled, and any other paid line opens
// the refund panel. The added case is tested first, matching the label and visibility set in
// rebuildFooter().
void SettlementReverseGoodsLs::tapReturn() {
    if (!context_.state) return;
    const std::optional<GoodsCartStruct> selected = selectedLine(context_);
    if (!selected) return;
    if (selected->isNewReverseGoods.value_or(0) == 1) {
        context_.state->newCart.newCartGoodsRemove(selected->md5, selected->number);
    } else if (selected->isOldReverseGoodsRefund.value_or(0) == 1) {
        context_.state->refund.currentGoodsRefundCancel(selected->md5);
    } else {
        context_.state->refund.showRefundPanel();
    }
}

void SettlementReverseGoodsLs::tapAdd() {
    if (!context_.state || !context_.addGoods) return;
    QPointer<SettlementReverseCheckout> state = context_.state;
    // The menu can stay open for long, so the state is held weakly and checked when the answer
    // comes. Closing the menu without choosing goods leaves the new cart alone.
    context_.addGoods(state->finalCart.unnumberedGoodsNextNo).then(this, [state](bool chosen) {
        if (chosen && state) state->newCart.newCartGoodsAdd();
    });
}

void SettlementReverseGoodsLs::leave() {
    // After the refund the order must be paid again before the page may go.
    if (context_.refunded()) return KeloNavigator::showToast(this, t().settlement.reverse.refundPendingPayment);
    if (context_.leave) context_.leave();
}

}  // namespace kelo

#include "moc_settlement_reverse_goods_ls.cpp"
