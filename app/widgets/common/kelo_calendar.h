#pragma once
// A month calendar for one day or a range of days, on Qt's calendar model
// (QCalendar and QDate). QCalendarWidget picks single days only; the date
// filter needs ranges and moving limits.
//
//   auto* cal = new KeloMonthCalendar({.mode = KeloCalendarMode::range, .maxDate = kelo::Clock::today()}, this);
//   connect(cal, &KeloMonthCalendar::selectionChanged, this, [](QDate start, QDate end) { ... });
//
// Range mode: the first tap starts a range (its end is open, reported as the
// start), the second closes it (an earlier day becomes the start), the third
// starts a new one. Days outside the limits cannot be chosen. A horizontal
// swipe or the arrows in the header change the month.
#include <QCalendar>
#include <QDate>
#include <QWidget>

#include <optional>

namespace kelo {

enum class KeloCalendarMode { single, range };

struct KeloMonthCalendarSpec {
    KeloCalendarMode mode = KeloCalendarMode::single;
    std::optional<QDate> minDate;  // the earliest day offered
    std::optional<QDate> maxDate;  // the latest day offered
};

class KeloMonthCalendar : public QWidget {
    Q_OBJECT
public:
    explicit KeloMonthCalendar(const KeloMonthCalendarSpec& spec = {}, QWidget* parent = nullptr);

    void setLimits(std::optional<QDate> minDate, std::optional<QDate> maxDate);
    std::optional<QDate> minDate() const { return spec_.minDate; }
    std::optional<QDate> maxDate() const { return spec_.maxDate; }
    bool isSelectable(QDate day) const;

    // Selects without reporting, and shows the month of `start`.
    void setSelectedDay(QDate day);
    void setSelectedRange(QDate start, QDate end);
    QDate rangeStart() const { return start_; }
    QDate rangeEnd() const { return end_; }  // invalid while the range is open

    // The shown month.
    int year() const { return year_; }
    int month() const { return month_; }
    void showMonth(int year, int month);
    void nextMonth();
    void previousMonth();
    QString title() const;

    // Taps `day` as the user would (nothing when it cannot be chosen).
    void tapDay(QDate day);
    // Where `day` of the shown month is drawn (empty when it is not shown).
    QRect dayRect(QDate day) const;

signals:
    // Single mode: the day twice. Range mode: start and end, the end equal to
    // the start while the range is open.
    void selectionChanged(QDate start, QDate end);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRect gridRect() const;
    QRectF cellRect(int index) const;  // 0 … 41, Sunday first
    int firstCell() const;             // the cell of the 1st of the shown month
    QDate dayAt(QPoint pos) const;
    QRect arrowRect(bool next) const;

    KeloMonthCalendarSpec spec_;
    QCalendar calendar_;
    int year_;
    int month_;
    QDate start_;
    QDate end_;
    QPoint pressPos_;
    bool pressed_ = false;
};

}  // namespace kelo
