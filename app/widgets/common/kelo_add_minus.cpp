/*
 * A stepper with a plus button and, on request, a minus button and a value that is either a label
 * or an edit box. count_ is the working count, changed by the buttons and by typing, and each
 * change is reported through changed(). spec_.value is the parent's value and moves only in
 * setValue(), so a label shows a new number only after the parent has passed it back. refresh()
 * follows every change to bring buttons and label up to date.
 */
#include "widgets/common/kelo_add_minus.h"

#include "widgets/common/kelo_input_rules.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"

#include <QLabel>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <climits>

namespace kelo {

// A 32 × 32 tap area with a 22-pixel circle and an 18-pixel plus or minus.
class KeloStepButton : public KeloTapArea {
public:
    KeloStepButton(bool plus, QWidget* parent) : KeloTapArea(parent), plus_(plus) {
        setFixedSize(32, 32);
        setCursor(Qt::PointingHandCursor);
        // It stands 5 beyond the strip's end on purpose (see below).
        setProperty("keloOverhangs", true);
    }
    // Separate from QWidget::setEnabled(): the widget stays enabled for Qt, and only its colours
    // and acceptsTap() change.
    void setEnabledLook(bool enabled) {
        enabled_ = enabled;
        update();
    }
    bool enabledLook() const { return enabled_; }

protected:
    bool acceptsTap() const override { return enabled_; }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill, border, icon;
        if (plus_) {
            fill = border = enabled_ ? KeloColor::accent : KeloColor::placeholder;
            icon = KeloColor::onPrimary;
        } else {
            fill = enabled_ ? KeloColor::white : KeloColor::disabledFill;
            border = icon = enabled_ ? KeloColor::accent : KeloColor::placeholder;
        }
        const QRectF circle(5, 5, 22, 22);
        p.setPen(QPen(border, 1));
        p.setBrush(fill);
        // The pen is 1 wide and centred on the path, so the half-pixel inset keeps the outline
        // within the 22 pixels.
        p.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
        // Material's add / remove on the 24-unit grid, drawn 18 across.
        const qreal u = 18.0 / 24, x0 = 16 - 9, y0 = 16 - 9;
        p.setPen(Qt::NoPen);
        p.setBrush(icon);
        // One unit is 0.75 pixels, so the bar starts at 7 + 3.75 = 10.75 and is 10.5 wide, which
        // centres it on 16. The plus adds the same bar upright.
        p.drawRect(QRectF(x0 + 5 * u, y0 + 11 * u, 14 * u, 2 * u));
        if (plus_) p.drawRect(QRectF(x0 + 11 * u, y0 + 5 * u, 2 * u, 14 * u));
    }

private:
    bool plus_;
    bool enabled_ = true;
};

KeloAddAndMinus::KeloAddAndMinus(const KeloAddAndMinusSpec& spec, QWidget* parent)
    : QWidget(parent), spec_(spec), count_(spec.value) {
    // stripSize is made for the default field width; that part is swapped for the requested one,
    // so a field 10 wider makes the strip 10 wider.
    const QSize strip(stripSize.width() - KeloAddAndMinusSpec{}.fieldWidth + spec_.fieldWidth, stripSize.height());
    setFixedSize(strip);
    // The buttons' tap areas stand 5 beyond the strip's ends; their circles
    // stay inside it.
    plus_ = new KeloStepButton(true, this);
    // The tap area has a margin of 5 around its circle, so moving it out by 5 puts the circle's
    // edge exactly at the strip's end.
    plus_->move(strip.width() - 32 + 5, 0);
    connect(plus_, &KeloTapArea::tapped, this, &KeloAddAndMinus::add);
    // Without a shown value there is only the plus button; the null checks in add() and refresh()
    // cover the parts that were not made.
    if (spec_.showValue) {
        minus_ = new KeloStepButton(false, this);
        minus_->move(-5, 0);
        connect(minus_, &KeloTapArea::tapped, this, &KeloAddAndMinus::minus);
        const QRect middle((strip.width() - spec_.fieldWidth) / 2, 0, spec_.fieldWidth, 32);
        if (spec_.editable) {
            controller_ = new KeloTextController(QString::number(count_), this);
            field_ = new KeloTextField({.controller = controller_,
                                        .keypadField = true,
                                        .fontSize = 14,
                                        .fontWeight = 600,
                                        .textAlign = Qt::AlignHCenter,
                                        .autofocus = true,
                                        // A count takes digits only: letters typed on a keyboard
                                        // never show in it (they would read as 1).
                                        .formatters = {keloAllowFormatter(QRegularExpression(QStringLiteral("[0-9]")))}},
                                       this);
            field_->setGeometry(middle);
            // The first digit typed replaces the old count. The text is set before textChanged is
            // connected, so building the widget reports no change.
            controller_->selectAll();
            blurDelay_ = new QTimer(this);
            blurDelay_->setSingleShot(true);
            blurDelay_->setInterval(200);
            // The loss of focus is reported 200 ms late. If the focus returns within that time,
            // the timer stops and the parent never hears of the loss.
            connect(blurDelay_, &QTimer::timeout, this, [this] { emit focusChanged(false); });
            connect(field_, &KeloTextField::focusChanged, this, [this](bool has) {
                if (has) {
                    blurDelay_->stop();
                    controller_->selectAll();
                    emit focusChanged(true);
                } else {
                    blurDelay_->start();
                }
            });
            connect(controller_, &KeloTextController::textChanged, this, [this](const QString& text) {
                // Runs for typed text and also for text set by add() and minus(). An empty box
                // counts as 1, "007" as 7, and 99999999999 stops at 2147483647.
                bool ok = false;
                const qint64 typed = text.trimmed().toLongLong(&ok);
                // Typed counts are not limited: the buttons show the limits. A
                // count beyond what the stepper can hold stops at its end.
                count_ = ok ? int(std::clamp<qint64>(typed, INT_MIN, INT_MAX)) : 1;
                refresh();
                emit changed(QStringLiteral("change"), count_);
            });
        } else {
            label_ = new QLabel(this);
            label_->setFont(KeloTheme::font(14, 600));
            label_->setStyleSheet(QStringLiteral("color: %1;").arg(KeloColor::text.name()));
            label_->setAlignment(Qt::AlignCenter);
            label_->setGeometry(middle);
        }
    }
    refresh();
}

// The strict comparison also keeps ++count_ from overflowing, since the count is below another
// int. canMinus() does the same for the lower end.
bool KeloAddAndMinus::canAdd() const { return count_ < spec_.max; }
bool KeloAddAndMinus::canMinus() const { return spec_.min < count_; }

QWidget* KeloAddAndMinus::plusButton() const { return plus_; }
QWidget* KeloAddAndMinus::minusButton() const { return minus_; }

// Empty when the value stands in an edit box or is not shown at all.
QString KeloAddAndMinus::shownValue() const { return label_ ? label_->text() : QString(); }

void KeloAddAndMinus::add() {
    if (!canAdd()) return;
    ++count_;
    // With an edit box, one tap sends two signals: from 2, first "add" with 3, then "change" with
    // 3 once the text is set. The text is made after this signal, so it includes a count that a
    // listener has set meanwhile.
    emit changed(QStringLiteral("add"), count_);
    if (controller_) {
        const QString text = QString::number(count_);
        controller_->setValue({text, KeloTextSelection::collapsed(int(text.size()))});  // reports "change" too
    }
    refresh();
}

void KeloAddAndMinus::minus() {
    // At the minimum nothing happens and no signal goes out.
    if (!canMinus()) return;
    --count_;
    emit changed(QStringLiteral("minus"), count_);
    if (controller_) {
        const QString text = QString::number(count_);
        controller_->setValue({text, KeloTextSelection::collapsed(int(text.size()))});
    }
    refresh();
}

void KeloAddAndMinus::setValue(int value) {
    // Compared with the parent's last value, not with the working count: after a tap from 2 to 3,
    // setValue(2) changes nothing, while setValue(3) takes the new count over. No signal is sent,
    // and the text of an edit box is not touched.
    if (value == spec_.value) return;
    spec_.value = value;
    count_ = value;
    refresh();
}

void KeloAddAndMinus::setMax(int max) {
    if (max == spec_.max) return;
    // The count is not cut down to a new limit: 5 with a maximum of 3 stays 5, with the plus
    // greyed and the minus still working.
    spec_.max = max;
    refresh();
}

void KeloAddAndMinus::refresh() {
    plus_->setEnabledLook(canAdd());
    if (minus_) minus_->setEnabledLook(canMinus());
    // Without the box the parent's value shows, not the working count.
    if (label_) label_->setText(QString::number(spec_.value));
}

}  // namespace kelo

#include "moc_kelo_add_minus.cpp"
