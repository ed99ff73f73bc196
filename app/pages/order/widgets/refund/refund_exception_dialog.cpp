/*
 * Shows a failed refund with its reason, way and amount, and runs the caller's action on confirm.
 * The spec picks one of two modes: the plain one confirms at once, while the complete one first
 * asks for a ticked box. confirm() checks the tick, locks the controls through setSubmitting(),
 * calls onConfirm and closes with 1 only when the answer is true. submitting_ is the gate that the
 * footer, the box and its row share. box_ and row_ are created in the complete mode only, so code
 * for both modes must test them for null.
 */
#include "pages/order/widgets/refund/refund_exception_dialog.h"

#include "i18n/translations.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace kelo {

namespace {

using namespace Qt::Literals::StringLiterals;

const QColor kFailOrange{0xED, 0x7B, 0x2F};
// The smallest width of the label column; longer labels can widen it.
constexpr int kRowLabelWidth = 70;

// An empty value becomes a dash, so its row does not look as if it were still loading.
QString orDash(const QString& text) { return text.isEmpty() ? u"-"_s : text; }

}  // namespace

// The spec is moved into spec_ before the body runs, so everything below must read spec_ and not
// the parameter.
RefundExceptionDialog::RefundExceptionDialog(RefundExceptionSpec spec, QWidget* parent)
    : KeloDialogLayout(kWidth, kHeight, nullptr, parent), spec_(std::move(spec)) {
    setObjectName(u"refundExceptionDialog"_s);
    // The dialog's own padding is removed so that the header can use the full width. The body and
    // the footer row each bring back 20 at the sides.
    setPadding({});
    const auto& retry = t().order.retryRefundDialog;
    const auto& complete = t().order.completeRefundDialog;
    auto* content = new QWidget;
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    // The close icon closes in every state: a request already sent still
    // ends through the caller, which reloads the order on success.
    header_ = new KeloDialogHeader({.title = spec_.complete ? complete.title : retry.title,
                                    .onClose = [this] { KeloNavigator::pop(this); }},
                                   content);
    v->addWidget(header_);

    // Only this middle part scrolls. It takes the spare height, so a long reason cannot push the
    // header or the buttons out of the fixed dialog.
    auto* scroll = new QScrollArea(content);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    keloTouchScroll(scroll);
    auto* body = new QWidget;
    auto* b = new QVBoxLayout(body);
    b->setContentsMargins(20, 0, 20, 4);
    b->setSpacing(6);
    reason_ = keloLabel(retry.failReason + u": " + orDash(spec_.failReason), 14, 400, kFailOrange, body);
    reason_->setWordWrap(true);
    b->addWidget(reason_);
    tip_ = keloLabel(spec_.complete ? complete.tip : retry.tip, 12, 400, KeloColor::secondaryText, body);
    tip_->setWordWrap(true);
    b->addWidget(tip_);
    // The label column is 70 wide, or as wide as the longer label where that
    // needs more (English), so each label keeps one line.
    const int labelWidth = std::min(
        120, std::max({kRowLabelWidth, keloTextWidth(KeloTheme::font(14), retry.refundWay) + 2,
                       keloTextWidth(KeloTheme::font(14), retry.refundAmount) + 2}));
    // The value label arrives without a parent and is given to the line here, which then owns it.
    auto row = [&](const QString& label, QLabel* value) {
        auto* line = new QWidget(body);
        auto* h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(8);
        auto* l = keloLabel(label, 14, 400, KeloColor::secondaryText, line);
        l->setFixedWidth(labelWidth);
        l->setWordWrap(true);
        h->addWidget(l, 0, Qt::AlignTop);
        value->setParent(line);
        value->setWordWrap(true);
        h->addWidget(value, 1, Qt::AlignTop);
        b->addWidget(line);
    };
    way_ = keloLabel(orDash(spec_.refundWay), 14, 400, KeloColor::text, nullptr);
    row(retry.refundWay, way_);
    amount_ = keloLabel(CurrencyFormat::formatByRef(ProviderScope::of(parent), Number(spec_.amount)), 14, 600,
                        KeloColor::danger, nullptr);
    amount_->setObjectName(u"refundExceptionAmount"_s);
    row(retry.refundAmount, amount_);
    b->addStretch(1);
    scroll->setWidget(body);
    v->addWidget(scroll, 1);

    footer_ = new KeloDialogFooter({.onConfirm = [this] { confirm(); }, .onCancel = [this] {
                                        if (!submitting_) KeloNavigator::pop(this, 0);
                                    }},
                                   content);
    if (spec_.complete) {
        auto* leading = new QWidget;
        auto* lh = new QHBoxLayout(leading);
        lh->setContentsMargins(0, 0, 0, 0);
        lh->setSpacing(8);
        box_ = new KeloCheckBox2({.checked = false, .size = QSize(20, 20)}, leading);
        box_->setObjectName(u"offlineRefundBox"_s);
        lh->addWidget(box_);
        // The tap area holds just the text, with the box beside it and not inside. One tap
        // therefore cannot reach both and toggle twice.
        row_ = new KeloTapArea(leading);
        row_->setObjectName(u"offlineRefundRow"_s);
        auto* rh = new QHBoxLayout(row_);
        rh->setContentsMargins(0, 0, 0, 0);
        auto* text = keloLabel(complete.checkedText, 14, 400, KeloColor::text, row_);
        text->setWordWrap(true);
        rh->addWidget(text);
        lh->addWidget(row_, 1);
        // The box says what it wants to become; the row only toggles.
        connect(box_, &KeloCheckBox2::changed, this, [this](bool on) {
            if (!submitting_) setOffline(on);
        });
        connect(row_, &KeloTapArea::tapped, this, [this] {
            if (!submitting_) setOffline(!offlineConfirmed_);
        });
        footer_->setLeading(leading);
    }
    // The footer's row keeps the dialog's side margins.
    auto* bottom = new QWidget(content);
    auto* bh = new QHBoxLayout(bottom);
    bh->setContentsMargins(20, 0, 20, 0);
    bh->addWidget(footer_);
    v->addWidget(bottom);
    setChild(content);
}

// Changes the flag and the box together, so that confirm() judges what the user sees. box_ is used
// without a null test, so this may be called in the complete mode only.
void RefundExceptionDialog::setOffline(bool on) {
    offlineConfirmed_ = on;
    box_->setChecked(on);
}

// Locks or unlocks everything the user could change during a request. The close icon is left out
// on purpose.
void RefundExceptionDialog::setSubmitting(bool on) {
    submitting_ = on;
    footer_->setConfirmDisabled(on);
    footer_->setCancelDisabled(on);
    if (box_) box_->setEnabled(!on);
    if (row_) row_->setEnabled(!on);
}

void RefundExceptionDialog::confirm() {
    if (submitting_) return;
    if (spec_.complete && !offlineConfirmed_) {
        KeloNavigator::showToast(this, t().order.completeRefundDialog.uncheckedTip, 2000, KeloToastPosition::bottom);
        return;
    }
    // This must come before the lock: without an action there is no answer that would release it
    // again.
    if (!spec_.onConfirm) return;
    setSubmitting(true);
    QPointer<RefundExceptionDialog> self(this);
    // The answer may come after the dialog was closed with its icon, hence the guarded pointer,
    // which is null once the dialog is destroyed.
    spec_.onConfirm().then(this, [self](const Result<bool>& r) {
        if (!self) return;
        // Unlocked before the result is looked at, so that a failure or a false answer leaves a
        // dialog that can be confirmed again.
        self->setSubmitting(false);
        if (!r || !*r) return;
        // Another dialog pushed above this one meanwhile stays; so does this one.
        auto* stack = KeloRouteStack::of(self);
        // The top route may be this dialog, a widget inside it or one that contains it. All three
        // count as being on top.
        if (stack && stack->topRoute() && (stack->topRoute() == self || self->isAncestorOf(stack->topRoute()) ||
                                           stack->topRoute()->isAncestorOf(self)))
            KeloNavigator::pop(self, 1);
    });
}

// These return the text as shown: the reason includes its label, and an empty one ends in a dash.
QString RefundExceptionDialog::failReasonText() const { return reason_->text(); }
QString RefundExceptionDialog::tipText() const { return tip_->text(); }
QString RefundExceptionDialog::refundWayText() const { return way_->text(); }
QString RefundExceptionDialog::amountText() const { return amount_->text(); }

void showRefundExceptionDialog(const QWidget* context, RefundExceptionSpec spec) {
    // A tap outside does not close the dialog, so a running request is not dismissed by accident.
    KeloNavigator::showDialog(context, new RefundExceptionDialog(std::move(spec)), {.barrierDismissible = false});
}

}  // namespace kelo

#include "moc_refund_exception_dialog.cpp"
