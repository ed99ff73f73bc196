/*
 * Paints one month as a grid of seven columns and six rows under a header and a weekday row,
 * without child widgets. Painting and hit testing share firstCell() and cellRect(), so a tap finds
 * the day drawn at that point. year_ and month_ hold the month shown, start_ and end_ the
 * selection; paging changes only the first pair. A mouse release is read as a swipe, an arrow or a
 * day, and a day goes to tapDay(), which emits selectionChanged(), while the setters only repaint.
 */
#include "widgets/common/kelo_calendar.h"

#include "i18n/locale_settings.h"
#include "utils/clock.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_theme.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace kelo {

namespace {

constexpr int kHeader = 44;
constexpr int kWeekdays = 32;
// A drag has to be longer than this many pixels, so one of exactly 50 is not a swipe.
constexpr int kSwipe = 50;

bool chinese() { return LocaleSettings::instance().currentLocale() == AppLocale::zh; }

}  // namespace

KeloMonthCalendar::KeloMonthCalendar(const KeloMonthCalendarSpec& spec, QWidget* parent) : QWidget(parent), spec_(spec) {
    const QDate today = kelo::Clock::today();
    year_ = today.year();
    month_ = today.month();
    // At this size a cell is 40 × 34: 280 / 7 wide and (280 - 44 - 32) / 6 high.
    setMinimumSize(280, 280);
    // Title and weekday names are chosen while painting, so a repaint is enough to change the
    // language.
    connect(&LocaleSettings::instance(), &LocaleSettings::localeChanged, this, [this] { update(); });
}

// An existing selection and the month shown stay as they are, even outside the new limits.
void KeloMonthCalendar::setLimits(std::optional<QDate> minDate, std::optional<QDate> maxDate) {
    spec_.minDate = minDate;
    spec_.maxDate = maxDate;
    update();
}

// Both limits are themselves selectable. An invalid date is refused, which is how a tap beside the
// days comes to nothing in tapDay().
bool KeloMonthCalendar::isSelectable(QDate day) const {
    if (!day.isValid()) return false;
    if (spec_.minDate && day < *spec_.minDate) return false;
    if (spec_.maxDate && day > *spec_.maxDate) return false;
    return true;
}

// Sets both ends, so in range mode the next tap starts a new range. An invalid day clears the
// selection and leaves the month shown.
void KeloMonthCalendar::setSelectedDay(QDate day) {
    start_ = day;
    end_ = day;
    if (day.isValid()) showMonth(day.year(), day.month());
    update();
}

// Ends in the wrong order are swapped. A valid start with an invalid end is an open range, which
// the next tap closes.
void KeloMonthCalendar::setSelectedRange(QDate start, QDate end) {
    if (end.isValid() && start.isValid() && end < start) std::swap(start, end);
    start_ = start;
    end_ = end;
    if (start.isValid()) showMonth(start.year(), start.month());
    update();
}

void KeloMonthCalendar::showMonth(int year, int month) {
    year_ = year;
    month_ = month;
    update();
}

void KeloMonthCalendar::nextMonth() {
    // Counting from day 1 avoids any shortening at a month's end, and December passes into January
    // of the next year. The date limits do not stop the paging.
    const QDate d = QDate(year_, month_, 1, calendar_).addMonths(1);
    showMonth(d.year(), d.month());
}

void KeloMonthCalendar::previousMonth() {
    const QDate d = QDate(year_, month_, 1, calendar_).addMonths(-1);
    showMonth(d.year(), d.month());
}

QString KeloMonthCalendar::title() const {
    if (chinese()) return QStringLiteral("%1年%2月").arg(year_).arg(month_);
    return QLocale(QLocale::English).monthName(month_) + QLatin1Char(' ') + QString::number(year_);
}

// In range mode the first tap opens a range and the second closes it, in either order: 10 then 15
// reports (10, 10) and (10, 15), while 10 then 5 ends with (5, 10). The first report names the day
// twice although end_ is still invalid; that invalid end_ is what marks the range as open.
void KeloMonthCalendar::tapDay(QDate day) {
    if (!isSelectable(day)) return;
    if (spec_.mode == KeloCalendarMode::single) {
        start_ = end_ = day;
        update();
        emit selectionChanged(day, day);
        return;
    }
    if (!start_.isValid() || end_.isValid()) {
        // A new range, open at its end.
        start_ = day;
        end_ = QDate();
        update();
        emit selectionChanged(day, day);
        return;
    }
    if (day < start_) {
        end_ = start_;
        start_ = day;
    } else {
        end_ = day;
    }
    update();
    emit selectionChanged(start_, end_);
}

QRect KeloMonthCalendar::gridRect() const { return rect().adjusted(0, kHeader + kWeekdays, 0, 0); }

// dayOfWeek() counts Monday as 1 to Sunday as 7; the remainder makes Sunday 0 and so the first
// column. A month that begins on a Wednesday starts in cell 3.
int KeloMonthCalendar::firstCell() const { return QDate(year_, month_, 1, calendar_).dayOfWeek(calendar_) % 7; }

// Index 10 is column 3 of row 1. Six rows are enough for any month: at most 6 empty cells and 31
// days make 37 of the 42.
QRectF KeloMonthCalendar::cellRect(int index) const {
    const QRect g = gridRect();
    const qreal w = g.width() / 7.0;
    const qreal h = g.height() / 6.0;
    return QRectF(g.left() + (index % 7) * w, g.top() + (index / 7) * h, w, h);
}

QRect KeloMonthCalendar::dayRect(QDate day) const {
    if (!day.isValid() || day.year() != year_ || day.month() != month_) return {};
    return cellRect(firstCell() + day.day() - 1).toAlignedRect();
}

// Goes through the days of the month only, so the empty cells, header and weekday row give an
// invalid date. On an edge shared by two cells the earlier day wins.
QDate KeloMonthCalendar::dayAt(QPoint pos) const {
    const int days = calendar_.daysInMonth(month_, year_);
    for (int d = 1; d <= days; ++d) {
        const QDate day(year_, month_, d, calendar_);
        if (cellRect(firstCell() + d - 1).contains(pos)) return day;
    }
    return {};
}

QRect KeloMonthCalendar::arrowRect(bool next) const {
    return next ? QRect(width() - 36, (kHeader - 28) / 2, 28, 28) : QRect(width() - 76, (kHeader - 28) / 2, 28, 28);
}

void KeloMonthCalendar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    pressed_ = true;
    pressPos_ = event->position().toPoint();
}

void KeloMonthCalendar::mouseReleaseEvent(QMouseEvent* event) {
    // A release without a left press on this widget before it is ignored.
    if (!pressed_ || event->button() != Qt::LeftButton) return;
    pressed_ = false;
    const QPoint pos = event->position().toPoint();
    const QPoint d = pos - pressPos_;
    // The movement must also be more sideways than upright: (-60, 20) turns the page, while (-60,
    // 70) goes on to the checks below with the point of release.
    if (std::abs(d.x()) > kSwipe && std::abs(d.x()) > std::abs(d.y())) {
        // Swiping left shows the next month, right the previous.
        d.x() < 0 ? nextMonth() : previousMonth();
        return;
    }
    if (arrowRect(true).contains(pos)) return nextMonth();
    if (arrowRect(false).contains(pos)) return previousMonth();
    tapDay(dayAt(pos));
}

void KeloMonthCalendar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), KeloColor::white);

    // Header: the month on the left, the arrows on the right.
    p.setFont(KeloTheme::font(16, 600));
    p.setPen(KeloColor::text);
    p.drawText(QRect(8, 0, width() - 96, kHeader), Qt::AlignLeft | Qt::AlignVCenter, title());
    paintKeloGlyph(p, QRectF(arrowRect(false)), KeloIcon::chevronLeft, KeloColor::secondaryText);
    paintKeloGlyph(p, QRectF(arrowRect(true)), KeloIcon::chevronRight, KeloColor::secondaryText);

    // Weekdays, Sunday first.
    static const char16_t* zh[] = {u"日", u"一", u"二", u"三", u"四", u"五", u"六"};
    static const char* en[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    p.setFont(KeloTheme::font(12));
    p.setPen(KeloColor::secondaryText);
    // The same width as in cellRect(), so the names stand above their columns.
    const qreal cw = width() / 7.0;
    for (int i = 0; i < 7; ++i)
        p.drawText(QRectF(i * cw, kHeader, cw, kWeekdays), Qt::AlignCenter,
                   chinese() ? QString::fromUtf16(zh[i]) : QString::fromLatin1(en[i]));

    const QDate today = kelo::Clock::today();
    const int days = calendar_.daysInMonth(month_, year_);
    // An open range, or one whose ends are the same day, has no band and shows as a single circle.
    const bool range = spec_.mode == KeloCalendarMode::range && start_.isValid() && end_.isValid() && start_ != end_;
    p.setFont(KeloTheme::font(14));
    for (int d = 1; d <= days; ++d) {
        const QDate day(year_, month_, d, calendar_);
        const QRectF cell = cellRect(firstCell() + d - 1);
        const qreal diameter = std::min(cell.width(), cell.height()) - 6;
        const QRectF circle(cell.center().x() - diameter / 2, cell.center().y() - diameter / 2, diameter, diameter);
        const bool isStart = day == start_;
        // Without a band end_ is not looked at, and the one circle is that of start_.
        const bool isEnd = range ? day == end_ : isStart;
        const bool inside = range && day > start_ && day < end_;
        if (range && (inside || isStart || isEnd)) {
            // The band of the range; its ends are half cells under the circles.
            QRectF band(cell.left(), circle.top(), cell.width(), circle.height());
            if (isStart) band.setLeft(cell.center().x());
            if (isEnd) band.setRight(cell.center().x());
            // The band comes before circle and number, which would otherwise be covered.
            p.fillRect(band, KeloColor::accentLight);
        }
        QColor text = isSelectable(day) ? KeloColor::text : KeloColor::placeholder;
        // The selection goes before the mark for today, and both replace the pale text of a day
        // outside the limits.
        if (isStart || isEnd) {
            p.setPen(Qt::NoPen);
            p.setBrush(KeloColor::accent);
            p.drawEllipse(circle);
            text = KeloColor::white;
        } else if (day == today) {
            p.setPen(QPen(KeloColor::accent, 1));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
            text = KeloColor::accent;
        }
        p.setPen(text);
        p.drawText(cell, Qt::AlignCenter, QString::number(d));
    }
}

}  // namespace kelo

#include "moc_kelo_calendar.cpp"
