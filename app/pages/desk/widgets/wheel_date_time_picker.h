#pragma once
// A wheel date-time picker for touch screens: five wheels (year, month, day,
// hour, minute) that are dragged or tapped, with Cancel and Confirm above
// them. The wheels offer every moment of the years between the earliest and
// the latest value; whether a moment is allowed is the caller's decision
// (it is told of every change and of the confirmed value), so it can say why
// a moment is refused instead of the wheels silently stopping.
//
//   WheelDateTimePicker::show(this, {.current = start, .earliest = open, .latest = now,
//                                    .language = AppLocale::zh,
//                                    .onChanged = [](const QDateTime& v) { ... },
//                                    .onConfirm = [](const QDateTime& v) { ... }});
#include "i18n/app_locale.h"

#include <QDateTime>
#include <QStringList>
#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace kelo {

struct WheelDateTimePickerSpec {
    QDateTime current;   // invalid: the present moment
    QDateTime earliest;  // first year of the year wheel (invalid: ten years back)
    QDateTime latest;    // last year of the year wheel (invalid: ten years ahead)
    AppLocale language = AppLocale::zh;
    bool dateOnly = false;  // year, month and day; the time wheels are hidden
    std::function<void(const QDateTime&)> onChanged;  // after every settled wheel move
    std::function<void(const QDateTime&)> onConfirm;  // Confirm, before the picker closes
};

// One wheel: a list of texts with the selected one in the middle band.
class DateWheel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 40;
    static constexpr int kVisibleRows = 5;

    explicit DateWheel(QWidget* parent = nullptr);
    void setItems(const QStringList& items, int selected);
    int selected() const { return selected_; }
    int count() const { return int(items_.size()); }
    const QStringList& items() const { return items_; }
    // Selects `index` (clamped) as a settled move: `selectedChanged` follows.
    void select(int index);

    QSize sizeHint() const override;

signals:
    void selectedChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void settle(double offset);

    QStringList items_;
    int selected_ = 0;
    double offset_ = 0;  // rows scrolled past row 0, a fraction while dragged
    double pressOffset_ = 0;
    int pressY_ = 0;
    bool dragged_ = false;
    bool pressed_ = false;
    QVariantAnimation* snap_;
};

class WheelDateTimePicker : public QWidget {
    Q_OBJECT
public:
    explicit WheelDateTimePicker(WheelDateTimePickerSpec spec, QWidget* parent = nullptr);

    // Opens the picker as a bottom sheet over the stack that shows `context`;
    // a tap outside closes it without confirming.
    static WheelDateTimePicker* show(const QWidget* context, WheelDateTimePickerSpec spec);

    QDateTime value() const;
    // Moves the wheels to `value` (its year clamped to the year wheel) as the
    // cashier would: the change callback runs.
    void setValue(const QDateTime& value);
    DateWheel* wheel(int index) const { return wheels_[index]; }  // 0 year ... 4 minute
    QWidget* confirmButton() const { return confirm_; }
    QWidget* cancelButton() const { return cancel_; }

private:
    void fillDays();
    void changed();
    void confirm();

    WheelDateTimePickerSpec spec_;
    int firstYear_ = 0;
    DateWheel* wheels_[5] = {};
    QWidget* confirm_ = nullptr;
    QWidget* cancel_ = nullptr;
    bool filling_ = false;
};

}  // namespace kelo
