/*
 * Builds a date-time picker from five scrolling wheels: year, month, day, hour and minute. Each
 * wheel keeps a chosen index apart from the drawn position, which may lie between rows while it is
 * dragged or glides. When a wheel's index changes it signals the picker, which refits the days if
 * year or month moved and then passes the combined value to the caller's change callback. The
 * bounds only decide which years are listed, so judging a moment outside them is left to the
 * caller. A flag mutes the wheel signals while the picker sets several wheels itself.
 */
#include "pages/desk/widgets/wheel_date_time_picker.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "utils/clock.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <cmath>

namespace kelo {

namespace {

// Pixels a press may wander and still be a tap: 7 is a tap, 8 starts a drag.
constexpr int kWheelDragSlop = 8;
const QColor kWheelText(0x27, 0x2E, 0x3B);
const QColor kWheelFaded(0x86, 0x90, 0x9C);
const QColor kWheelBand(0xF2, 0xF3, 0xF5);

QString twoDigits(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

}  // namespace

// The animation moves only offset_, the row index at the centre of the wheel as a fraction.
// selected_ already holds the target when a glide starts, so readers never see a value in between.
DateWheel::DateWheel(QWidget* parent) : QWidget(parent), snap_(new QVariantAnimation(this)) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    snap_->setDuration(150);
    snap_->setEasingCurve(QEasingCurve::OutCubic);
    connect(snap_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        offset_ = v.toDouble();
        update();
    });
}

QSize DateWheel::sizeHint() const { return {90, kRowHeight * kVisibleRows}; }

// Replaces the rows without emitting selectedChanged, even if the index had to be clamped, so the
// caller reports the change itself. An empty list leaves index 0.
void DateWheel::setItems(const QStringList& items, int selected) {
    items_ = items;
    selected_ = items_.isEmpty() ? 0 : std::clamp(selected, 0, int(items_.size()) - 1);
    snap_->stop();
    offset_ = selected_;
    update();
}

// Jumps without a glide and clamps the index. The signal comes last and only on a real change, so
// a listener that reads the wheel finds the new index.
void DateWheel::select(int index) {
    if (items_.isEmpty()) return;
    index = std::clamp(index, 0, int(items_.size()) - 1);
    snap_->stop();
    offset_ = index;
    update();
    const bool moved = index != selected_;
    selected_ = index;
    if (moved) emit selectedChanged(index);
}

// Rounds to the nearest row and glides there from the present offset_, not from the argument. A
// tap one row below row 5 passes 6, and the wheel glides from 5 to 6. The signal goes out at once,
// not when the glide ends.
void DateWheel::settle(double offset) {
    if (items_.isEmpty()) return;
    const int target = std::clamp(int(std::lround(offset)), 0, int(items_.size()) - 1);
    const bool moved = target != selected_;
    selected_ = target;
    snap_->stop();
    snap_->setStartValue(offset_);
    snap_->setEndValue(double(target));
    snap_->start();
    if (moved) emit selectedChanged(target);
}

void DateWheel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double centre = height() / 2.0;
    const QRectF band(0, centre - kRowHeight / 2.0, width(), kRowHeight);
    p.fillRect(band, kWheelBand);
    for (int i = 0; i < items_.size(); ++i) {
        // Row i lies as many row heights from the centre as it is away from offset_, so a growing
        // offset_ moves the rows up.
        const double y = centre + (i - offset_) * kRowHeight;
        // Only whole rows are drawn: a wheel shows no half-cut texts.
        if (y - kRowHeight / 2.0 < -0.5 || y + kRowHeight / 2.0 > height() + 0.5) continue;
        const double distance = std::abs(i - offset_);
        // At offset 3.4 row 3 is 0.4 away and drawn as chosen, while row 4 at 0.6 stays faded. The
        // highlight thus changes during a drag, before anything is selected.
        const bool chosen = distance < 0.5;
        p.setFont(KeloTheme::font(chosen ? 18 : 16, chosen ? 600 : 400));
        p.setPen(chosen ? kWheelText : kWheelFaded);
        p.drawText(QRectF(0, y - kRowHeight / 2.0, width(), kRowHeight), Qt::AlignCenter, items_[i]);
    }
}

void DateWheel::mousePressEvent(QMouseEvent* event) {
    // A press while the wheel still glides counts from where it is going.
    if (snap_->state() == QAbstractAnimation::Running) offset_ = selected_;
    snap_->stop();
    pressed_ = true;
    dragged_ = false;
    pressY_ = int(event->position().y());
    // The drag is measured from this fixed start, not from the last move, so rounding errors do
    // not add up.
    pressOffset_ = offset_;
    event->accept();
}

void DateWheel::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_) return;
    const int dy = int(event->position().y()) - pressY_;
    if (!dragged_ && std::abs(dy) < kWheelDragSlop) return;
    dragged_ = true;
    const double last = items_.isEmpty() ? 0 : items_.size() - 1;
    // Dragging up raises the index: two row heights up from 5 gives 7. The wheel can be pulled 0.4
    // of a row past either end, little enough that rounding still lands on the first or last row.
    offset_ = std::clamp(pressOffset_ - double(dy) / kRowHeight, -0.4, last + 0.4);
    update();
}

void DateWheel::mouseReleaseEvent(QMouseEvent* event) {
    if (!pressed_) return;
    pressed_ = false;
    if (dragged_) {
        settle(offset_);
        return;
    }
    // A tap on a row above or below the band brings that row into it.
    const double rows = (event->position().y() - height() / 2.0) / kRowHeight;
    // Within half a row of the centre this rounds to 0, so a tap on the band selects the same row
    // and emits nothing.
    settle(offset_ + std::round(rows));
}

void DateWheel::wheelEvent(QWheelEvent* event) {
    const int steps = event->angleDelta().y() / 120;
    // Turning the wheel up goes to an earlier row. Counting from selected_ and not from offset_
    // lets quick notches add up while a glide is still running.
    if (steps != 0) settle(selected_ - steps);
    event->accept();
}

WheelDateTimePicker::WheelDateTimePicker(WheelDateTimePickerSpec spec, QWidget* parent)
    : QWidget(parent), spec_(std::move(spec)) {
    setObjectName(QStringLiteral("wheelDateTimePicker"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#wheelDateTimePicker { background: #FFFFFF; border-top-left-radius: 8px;"
                                 " border-top-right-radius: 8px; }"));
    // Read once, so date and time come from the same moment even when midnight passes during
    // construction.
    const QDateTime now = kelo::Clock::now();
    const QDateTime current = spec_.current.isValid() ? spec_.current : now;
    // A missing bound opens ten years on its side: with 2026 as the current year and no bounds,
    // 2016 to 2036, 21 rows.
    firstYear_ = spec_.earliest.isValid() ? spec_.earliest.date().year() : current.date().year() - 10;
    int lastYear = spec_.latest.isValid() ? spec_.latest.date().year() : current.date().year() + 10;
    // The list is widened to hold the current year. With bounds in 2025 and a current value in
    // 2023 the index would otherwise be -2 and be clamped to 2025.
    firstYear_ = std::min(firstYear_, current.date().year());
    lastYear = std::max(lastYear, current.date().year());

    // Uses the language of the spec, which may differ from that of the application.
    const Translations& tr = LocaleSettings::instance().translations(spec_.language);
    const bool zh = spec_.language == AppLocale::zh;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(8);
    auto* head = new QHBoxLayout;
    auto* cancel = new KeloButton({.type = KeloButtonType::text, .text = tr.common.cancel, .size = {96, 44}}, this);
    auto* ok = new KeloButton({.type = KeloButtonType::primary, .text = tr.common.confirm, .size = {96, 44}}, this);
    cancel_ = cancel;
    confirm_ = ok;
    head->addWidget(cancel);
    head->addStretch();
    head->addWidget(ok);
    column->addLayout(head);

    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    for (int i = 0; i < 5; ++i) {
        wheels_[i] = new DateWheel(this);
        wheels_[i]->setObjectName(QStringLiteral("dateWheel%1").arg(i));
        row->addWidget(wheels_[i], i == 0 ? 3 : 2);
        // Hidden wheels are still filled, so with dateOnly value() keeps the hour and minute of
        // the starting moment.
        if (spec_.dateOnly && i >= 3) wheels_[i]->hide();
    }
    column->addLayout(row);

    QStringList years, months, hours, minutes;
    for (int y = firstYear_; y <= lastYear; ++y) years << (zh ? QStringLiteral("%1年").arg(y) : QString::number(y));
    const QLocale english(QLocale::English);
    for (int m = 1; m <= 12; ++m) months << (zh ? QStringLiteral("%1月").arg(m) : english.monthName(m, QLocale::ShortFormat));
    for (int h = 0; h < 24; ++h) hours << (zh ? twoDigits(h) + u'时' : twoDigits(h));
    for (int m = 0; m < 60; ++m) minutes << (zh ? twoDigits(m) + u'分' : twoDigits(m));
    filling_ = true;
    wheels_[0]->setItems(years, current.date().year() - firstYear_);
    wheels_[1]->setItems(months, current.date().month() - 1);
    wheels_[3]->setItems(hours, current.time().hour());
    wheels_[4]->setItems(minutes, current.time().minute());
    // Needs year and month in place, because they decide the number of days. The day wheel is
    // still empty here and starts at the 1st, so the real day is selected afterwards.
    fillDays();
    wheels_[2]->select(current.date().day() - 1);
    filling_ = false;

    for (int i = 0; i < 5; ++i)
        connect(wheels_[i], &DateWheel::selectedChanged, this, [this, i] {
            // For year and month the days are refitted before the caller hears of it, so value()
            // is an existing date. Refitting emits nothing, so one move gives one callback.
            if (filling_) return;
            if (i <= 1) {
                filling_ = true;
                fillDays();
                filling_ = false;
            }
            changed();
        });
    // Closes without a result and without calling onConfirm, though changes made so far have
    // already gone to onChanged.
    connect(cancel, &KeloTapArea::tapped, this, [this] { KeloNavigator::pop(this); });
    connect(ok, &KeloTapArea::tapped, this, [this] { confirm(); });
}

// The dialog's own result is dropped, so the caller learns of the choice through the callbacks in
// the spec.
WheelDateTimePicker* WheelDateTimePicker::show(const QWidget* context, WheelDateTimePickerSpec spec) {
    auto* picker = new WheelDateTimePicker(std::move(spec));
    picker->setFixedHeight(DateWheel::kRowHeight * DateWheel::kVisibleRows + 84);
    (void)KeloNavigator::showDialog(context, picker, {.barrierDismissible = true, .alignment = Qt::AlignBottom});
    return picker;
}

// From 31 January 2024 to February the index is min(30, 28) = 28, the 29th. The old day is not
// remembered, so going back to January stays on the 29th.
void WheelDateTimePicker::fillDays() {
    const QDate first(firstYear_ + wheels_[0]->selected(), wheels_[1]->selected() + 1, 1);
    QStringList days;
    const bool zh = spec_.language == AppLocale::zh;
    for (int d = 1; d <= first.daysInMonth(); ++d) days << (zh ? QStringLiteral("%1日").arg(d) : QString::number(d));
    // The chosen day stays, or becomes the month's last one (31 March → 30 April).
    const int keep = std::min(wheels_[2]->count() ? wheels_[2]->selected() : 0, int(days.size()) - 1);
    wheels_[2]->setItems(days, keep);
}

// Turns indices into a date: months and days count from 0 on the wheels, years from firstYear_.
// Seconds are 0.
QDateTime WheelDateTimePicker::value() const {
    const QDate date(firstYear_ + wheels_[0]->selected(), wheels_[1]->selected() + 1, wheels_[2]->selected() + 1);
    return QDateTime(date, QTime(wheels_[3]->selected(), wheels_[4]->selected()));
}

// With the signals muted, the days have to be refitted here, and before the day is selected:
// coming from February 2025, the 31st would otherwise be clamped to the 28th. A year that is not
// listed is clamped to the nearest one. The caller hears once, even if nothing moved.
void WheelDateTimePicker::setValue(const QDateTime& v) {
    filling_ = true;
    wheels_[0]->select(v.date().year() - firstYear_);
    wheels_[1]->select(v.date().month() - 1);
    fillDays();
    wheels_[2]->select(v.date().day() - 1);
    wheels_[3]->select(v.time().hour());
    wheels_[4]->select(v.time().minute());
    filling_ = false;
    changed();
}

void WheelDateTimePicker::changed() {
    if (spec_.onChanged) spec_.onChanged(value());
}

// The value is read first and the picker watched, because the callback may close and delete it. If
// it still exists it closes with 1, which sets this apart from Cancel.
void WheelDateTimePicker::confirm() {
    const QDateTime chosen = value();
    QPointer<WheelDateTimePicker> self(this);
    if (spec_.onConfirm) spec_.onConfirm(chosen);
    if (self) KeloNavigator::pop(self, 1);
}

}  // namespace kelo

#include "moc_wheel_date_time_picker.cpp"
