#pragma once
// When the customer picks the order up (takeout) or eats (dine-in): a row
// under the order-type switch of the goods list with the chosen time ("now"
// shows as ASAP), and a drop-down of days, times and, at precision 0, finer
// times offered by the confirm answer. A choice is stored in the checkout's
// side state, written into the request and the order is confirmed again.
#include "pages/settlement/page/settlement_env.h"
#include "widgets/common/kelo_tap_area.h"

#include <QPointer>

namespace kelo {

enum class BookingTimeType { selfFetch, eatIn };

// The day's label: the today text for a key that is it (or "今天"), "m月d日" /
// "m/d" for a key of year, month and day joined by "-", else the key itself
// (the value when the key is empty).
QString bookingDayLabel(const AppBookItem& day, BookingTimeType type);
// The text a choice stores: "now", or the day's value, a blank and the time's value, trimmed.
QString bookingChoiceText(const AppBookItem* day, const AppBookItem& item);
// Whether the selector shows for the bag's order type (0 takeout, 1 dine-in) and this answer.
bool bookingSelectorShown(BookingTimeType type, qint64 bagOrderType, const OrderConfirmModel* answer);

class BookingTimePicker;

class BookingTimeSelector : public KeloTapArea {
    Q_OBJECT
public:
    static constexpr int rowHeight = 44;
    BookingTimeSelector(BookingTimeType type, SettlementEnv env, QWidget* parent = nullptr);
    ~BookingTimeSelector() override;

    BookingTimeType type() const { return type_; }
    bool isOpen() const { return picker_ != nullptr; }
    BookingTimePicker* picker() const { return picker_; }
    QString shownText() const;
    int dayIndex() const { return dayIndex_; }
    int timeIndex() const { return timeIndex_; }

    void showOverlay();
    void hideOverlay();
    void refresh();
    // Row taps of the drop-down's columns.
    void dayTap(int index);
    void timeTap(int index);
    void minuteTap(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    friend class BookingTimePicker;
    const OrderConfirmStore* store() const;
    const QList<AppBookItem>& days() const;
    qint64 precision() const;
    QString stored() const;
    void selectTime(const AppBookItem* day, const AppBookItem& item);
    void rebuildPickerLater();

    BookingTimeType type_;
    SettlementEnv env_;
    int dayIndex_ = 0;
    int timeIndex_ = 0;
    QPointer<BookingTimePicker> picker_;
};

// The drop-down: a layer over the whole window (a tap on it closes) and the 336-wide panel.
class BookingTimePicker : public QWidget {
    Q_OBJECT
public:
    static constexpr int panelWidth = 336;
    static constexpr int itemHeight = 48;
    static constexpr int maxColumnHeight = 288;
    BookingTimePicker(BookingTimeSelector* selector, QWidget* window);
    QWidget* panel() const { return panel_; }
    // The columns shown: the day column only for several days or one not named today.
    bool showsDays() const;
    bool showsMinutes() const;
    // The columns (scroll areas); a column not shown gives nullptr.
    QWidget* dayColumn() const;
    QWidget* timeColumn() const { return times_; }
    QWidget* minuteColumn() const;
    void rebuildPanel();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<BookingTimeSelector> selector_;
    QWidget* panel_ = nullptr;
    QWidget* days_ = nullptr;
    QWidget* times_ = nullptr;
    QWidget* minutes_ = nullptr;
};

}  // namespace kelo
