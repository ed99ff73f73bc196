/*
 * Collects the reason for reversing an order's settlement and prepares the shared state before
 * closing with 1. The text field holds the reason, whether typed or appended by tapping a preset
 * tag, and the counter follows it. On confirm the reason and the order data go to the object from
 * reverse(), then the one from sale() has its member cleared or looked up. That lookup is the only
 * step the dialog waits for.
 */
#include "pages/order/dialogs/order_settlement_reverse_dialog.h"

#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "provider/provider_scope.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelo {

namespace {

// The light rounded box around the reason field and its counter.
class ReverseReasonBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(KeloColor::fieldBorder);
        p.setBrush(Qt::white);
        // A one-pixel pen is centred on its path, so the half-pixel inset keeps the whole border
        // inside. On a box 100 wide the path runs from 0.5 to 99.5.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
};

// A chip's width: the tag text at 13 pixels plus its padding.
int reverseTagWidth(const QString& text) {
    // Must match the fontSize given to the tag buttons, or the width no longer fits their text. A
    // text measured at 50 gives a chip of 74.
    QFont f;
    f.setPixelSize(13);
    return keloTextWidth(f, text) + 24;
}

}  // namespace

OrderSettlementReverseDialog::OrderSettlementReverseDialog(OrderSettlementReverseArgs args, QWidget* parent)
    : KeloDialogLayout(kWidth, kHeight, nullptr, parent), args_(std::move(args)) {
    const auto& tr = t().order.reverseDialog;
    // Without a hint from the caller, the field shows the same sentence that the toast uses for an
    // empty reason.
    hint_ = args_.hint.isEmpty() ? tr.emptyReason : args_.hint;
    auto* column = new QWidget;
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(new KeloDialogHeader({.title = tr.title, .padding = QMargins()}, column));

    QFont descFont;
    descFont.setPixelSize(13);
    v->addWidget(new KeloParagraph(tr.description, descFont, KeloColor::secondaryText, 18, column));
    v->addSpacing(8);

    auto* label = new QWidget(column);
    auto* lh = new QHBoxLayout(label);
    lh->setContentsMargins(0, 0, 0, 0);
    lh->setSpacing(0);
    lh->addWidget(keloLabel(QStringLiteral("* "), 14, 400, KeloColor::danger, label));
    lh->addWidget(keloLabel(tr.reason, 14, 400, KeloColor::text, label));
    lh->addStretch(1);
    v->addWidget(label);
    v->addSpacing(6);

    auto* box = new ReverseReasonBox(column);
    box->setFixedSize(kReasonBox);
    auto* b = new QVBoxLayout(box);
    b->setContentsMargins(10, 6, 10, 4);
    b->setSpacing(0);
    field_ = new KeloTextField({.decoration = {.hintText = hint_}, .keyboardType = KeloInputType::multiline,
                                .textInputAction = KeloInputAction::done, .maxLines = 3, .maxLength = kMaxReason},
                               box);
    b->addWidget(field_, 1);
    counter_ = keloLabel(QString(), 12, 400, KeloColor::secondaryText, box);
    counter_->setAlignment(Qt::AlignRight);
    b->addWidget(counter_);
    // Counts the untrimmed text in QString units, so spaces count here although confirm() strips
    // them at the ends.
    auto updateCounter = [this] { counter_->setText(QStringLiteral("%1/%2").arg(reason().size()).arg(kMaxReason)); };
    // Listening to the controller covers typed text as well as text set by a tag. The direct call
    // after it is needed for the first display, as nothing has changed yet.
    connect(field_->controller(), &KeloTextController::textChanged, this, updateCounter);
    updateCounter();
    v->addWidget(box);
    v->addSpacing(8);

    auto* scroll = new QScrollArea(column);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFixedSize(kReasonBox.width(), 28);
    keloTouchScroll(scroll);
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    for (int i = 0; i < args_.reasons.size(); ++i) {
        const QString& text = args_.reasons[i];
        auto* tag = new KeloButton({.text = text, .size = QSize(reverseTagWidth(text), 28), .fontSize = 13}, row);
        // The position is one-based, so the first tag passes 1. It is captured by value because i
        // moves on before any tap.
        connect(tag, &KeloButton::tapped, this, [this, position = i + 1] { selectReason(position); });
        h->addWidget(tag);
        tags_ << tag;
    }
    h->addStretch(1);
    // The row gets its layout and tags before this call, as QScrollArea expects the layout to be
    // in place when it takes the widget.
    scroll->setWidget(row);
    v->addWidget(scroll);
    v->addStretch(1);

    footer_ = new KeloDialogFooter({.onConfirm = [this] { confirm(); }, .onCancel = [this] { KeloNavigator::pop(this); }},
                                   column);
    v->addWidget(footer_);
    setChild(column);
}

QString OrderSettlementReverseDialog::reason() const { return field_->controller()->text(); }

// Appends the preset reason to what is already in the field instead of replacing it, with no
// separator: "late" plus the tag "cold" gives "latecold". Tapping a tag twice adds it twice.
void OrderSettlementReverseDialog::selectReason(int position) {
    // Positions run from 1 to the number of reasons; others are ignored, which keeps the index
    // below valid.
    if (position < 1 || position > args_.reasons.size()) return;
    // Cuts the joined text at the limit. If only three characters are free, just the first three
    // of the tag are added.
    const QString joined = QString(reason() + args_.reasons[position - 1]).left(kMaxReason);
    field_->controller()->setText(joined);
    // Puts the caret behind the new text, so further typing continues there.
    field_->controller()->setSelection(KeloTextSelection::collapsed(int(joined.size())));
}

// An object given in the arguments wins over the provider. The result is null when neither it nor
// a scope is there, so callers must check.
SettlementReverseOrderInfoRp* OrderSettlementReverseDialog::reverse() const {
    if (args_.reverse) return args_.reverse;
    auto* scope = ProviderScope::of(this);
    return scope ? scope->read(settlementReverseOrderInfoRpProvider) : nullptr;
}

// Resolved like reverse(). Null is an accepted result: confirm() then closes without any member
// step.
CheckStandNotifier* OrderSettlementReverseDialog::sale() const {
    if (args_.sale) return args_.sale;
    auto* scope = ProviderScope::of(this);
    return scope ? scope->read(checkStandNotifierRiver) : nullptr;
}

void OrderSettlementReverseDialog::confirm() {
    if (confirming_) return;  // the member lookup of the first confirm still runs
    // A reason of blanks only counts as empty and keeps the dialog open. The trimmed text is also
    // what gets stored.
    const QString text = reason().trimmed();
    if (text.isEmpty()) {
        KeloNavigator::showToast(this, t().order.reverseDialog.emptyReason);
        return;
    }
    // Stored before any of the pops below, so whoever receives the result 1 finds the reason and
    // order data already set.
    if (auto* r = reverse())
        r->reverseInfoSet({.reason = text, .orderId = args_.orderId, .deskTitle = args_.deskTitle,
                           .memberId = args_.memberId, .deskId = args_.deskId, .orderType = args_.orderType});
    CheckStandNotifier* s = sale();
    if (!s) {
        KeloNavigator::pop(this, 1);
        return;
    }
    // Ids below 1 stand for an order without a member: 0 clears the sale's selected member, while
    // 42 starts a search for that id.
    if (args_.memberId < 1) {
        s->handleSelectedMemberInfoClear(true);
        KeloNavigator::pop(this, 1);
        return;
    }
    // A lookup that fails or finds nobody leaves the sale's member; the reverse checkout goes on.
    confirming_ = true;
    // The only path that closes later, which is why confirming_ is set just for it. The pop waits
    // for the lookup to finish, so the sale is not resumed while it still runs.
    s->memberSearch(std::nullopt, std::nullopt, args_.memberId).then(this, [this](const ApiOutcome<BaseApiModelEx<MemberSearchModel>>&) {
        KeloNavigator::pop(this, 1);
    });
}

// No scope is passed in: reverse() and sale() search for it from the dialog itself, and only at
// confirm, when it is already shown.
Future<DialogResult> showOrderSettlementReverseDialog(const QWidget* context, OrderSettlementReverseArgs args) {
    return toDialogResult(KeloNavigator::showDialog(context, new OrderSettlementReverseDialog(std::move(args))));
}

}  // namespace kelo

#include "moc_order_settlement_reverse_dialog.cpp"
