/*
 * Builds and paints the stepper and keeps its two quantities apart: value_ is the running count,
 * while spec_.refundTotal decides whether the buttons work. Taps and typing meet in the text
 * controller: a tap changes value_, reports it and writes the text, and the text change then runs
 * onText, which bounds the count and reports again. The buttons are refreshed only at creation and
 * when the owner hands in its quantity.
 */
#include "pages/order/refund/refund_add_minus.h"

#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPalette>

namespace kelo {

namespace {
const QColor kStepBorder{0xE5, 0xE6, 0xEB};
const QColor kStepIcon{0x27, 0x2E, 0x3B};
const QColor kStepIconDisabled{0xC9, 0xCD, 0xD4};

// The number box's frame: the field inside draws no border of its own.
class RefundStepFrame : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(kStepBorder, 1));
        p.setBrush(KeloColor::white);
        // The widget is 64 wide, the 56 of the box and 4 on either side, so the frame runs from 4
        // to 60. The half-unit inset keeps the one-wide line inside the widget and crisp.
        const QRectF box(RefundAddMinus::kBoxMargin, 0, RefundAddMinus::kBox.width(), RefundAddMinus::kBox.height());
        p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    }
};
}  // namespace

RefundStepButton::RefundStepButton(bool plus, QWidget* parent) : KeloTapArea(parent), plus_(plus) {
    setFixedSize(RefundAddMinus::kButton);
    setCursor(Qt::PointingHandCursor);
    setObjectName(plus ? QStringLiteral("refundStepPlus") : QStringLiteral("refundStepMinus"));
}

// Separate from QWidget::setEnabled: the flag picks the colours and also decides in acceptsTap
// whether the button reacts.
void RefundStepButton::setEnabledLook(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    update();
}

void RefundStepButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kStepBorder, 1));
    p.setBrush(isPressed() && enabled_ ? KeloColor::softFill : KeloColor::white);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    // A 20-unit icon: the bar, and for plus the upright.
    const qreal s = RefundAddMinus::kIcon, x0 = (width() - s) / 2, y0 = (height() - s) / 2, bar = 2;
    p.setPen(Qt::NoPen);
    p.setBrush(enabled_ ? kStepIcon : kStepIconDisabled);
    // With a 38-wide button and a 20 icon, x0 and y0 are 9: the bar runs from 12 to 26 and is 2
    // thick, from 18 to 20. The upright uses the same numbers with the axes swapped, so they cross
    // in the middle.
    p.drawRect(QRectF(x0 + 3, y0 + (s - bar) / 2, s - 6, bar));
    if (plus_) p.drawRect(QRectF(x0 + (s - bar) / 2, y0 + 3, bar, s - 6));
}

RefundAddMinus::RefundAddMinus(const RefundAddMinusSpec& spec, QWidget* parent)
    : QWidget(parent), spec_(spec), value_(spec.refundTotal) {
    setObjectName(QStringLiteral("refundAddMinus"));
    const QString start = QString::number(spec.refundTotal);
    controller_ = new KeloTextController(start, this);
    controller_->selectAll();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    minus_ = new RefundStepButton(false, this);
    plus_ = new RefundStepButton(true, this);
    auto* box = new RefundStepFrame(this);
    box->setObjectName(QStringLiteral("refundStepBox"));
    box->setFixedSize(kBox.width() + 2 * kBoxMargin, kBox.height());
    auto* boxRow = new QHBoxLayout(box);
    // The extra 1 on each side keeps the field, 54 by 36, off the frame's line, which it would
    // otherwise cover.
    boxRow->setContentsMargins(kBoxMargin + 1, 1, kBoxMargin + 1, 1);
    field_ = new KeloTextField({.controller = controller_,
                                .decoration = {.contentPadding = QMargins(2, 0, 2, 0)},
                                .keyboardType = KeloInputType::number,
                                .textInputAction = KeloInputAction::done,
                                .fontSize = 14,
                                .textColor = KeloColor::danger,
                                .textAlign = Qt::AlignHCenter,
                                .readOnly = spec.readOnly},
                               box);
    field_->setFixedSize(kBox.width() - 2, kBox.height() - 2);
    // The whole number is selected so that typing replaces it, but the
    // selection shows only while the box is being typed in, not on every
    // stepper of the table.
    if (QWidget* editor = field_->editor()) {
        // Both palettes are captured by value, so the original colours can be restored on focus.
        // Active and Inactive are both changed, or the selection would show whenever the window is
        // in the other state.
        const QPalette typing = editor->palette();
        QPalette resting = typing;
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
            resting.setColor(g, QPalette::Highlight, Qt::transparent);
            resting.setColor(g, QPalette::HighlightedText, KeloColor::danger);
        }
        editor->setPalette(resting);
        // The editor is the connection's context, so the lambda is dropped with it and never uses
        // a deleted editor.
        connect(field_, &KeloTextField::focusChanged, editor,
                [editor, typing, resting](bool focused) { editor->setPalette(focused ? typing : resting); });
    }
    boxRow->addWidget(field_);
    row->addStretch(1);
    row->addWidget(minus_);
    row->addWidget(box);
    row->addWidget(plus_);
    row->addStretch(1);
    setMinimumWidth(2 * kButton.width() + kBox.width() + 2 * kBoxMargin);
    setFixedHeight(kButton.height());
    refreshButtons();
    connect(minus_, &RefundStepButton::tapped, this, &RefundAddMinus::minus);
    connect(plus_, &RefundStepButton::tapped, this, &RefundAddMinus::add);
    // Attached after the start text, so making the stepper reports nothing.
    connect(controller_, &KeloTextController::textChanged, this, &RefundAddMinus::onText);
    // A tap elsewhere ends the typing.
    connect(field_, &KeloTextField::tappedOutside, this, [this] { field_->clearFocus(); });
}

// Emits nothing, so an owner may call it from its changed handler without starting a loop.
void RefundAddMinus::setRefundTotal(int refundTotal) {
    spec_.refundTotal = refundTotal;
    refreshButtons();
}

void RefundAddMinus::add() {
    if (canAdd()) step(1, QStringLiteral("add"));
}

void RefundAddMinus::minus() {
    if (canMinus()) step(-1, QStringLiteral("minus"));
}

// The count is reported before the text is written, because writing it runs onText and its own
// report. From 2 with num 5, a plus tap gives add 3, then change 3. If the owner still stands at 4
// while value_ is 5, it gives add 6, and onText brings the count back to 5.
void RefundAddMinus::step(int delta, const QString& kind) {
    value_ += delta;
    emit changed(kind, value_);
    const QString text = QString::number(value_);
    controller_->setValue({text, KeloTextSelection::collapsed(int(text.size()))});
}

void RefundAddMinus::onText(const QString& text) {
    bool ok = false;
    // A number too large for an int fails to convert as well, and so counts as 1 rather than as
    // the maximum.
    const int typed = text.toInt(&ok);
    // An empty or unreadable box counts as one unit; its text stays as typed.
    value_ = ok ? typed : 1;
    // Writing the bound re-enters onText with a text that is in range, so the nesting ends after
    // one level. With num 0 even the one unit of an empty box is too much, and the box then shows
    // 0.
    if (value_ > spec_.num) {
        value_ = spec_.num;
        controller_->setText(QString::number(spec_.num));
    } else if (value_ < 0) {
        value_ = 0;
        controller_->setText(QStringLiteral("0"));
    }
    emit changed(QStringLiteral("change"), value_);
}

void RefundAddMinus::refreshButtons() {
    plus_->setEnabledLook(canAdd());
    minus_->setEnabledLook(canMinus());
}

}  // namespace kelo

#include "moc_refund_add_minus.cpp"
