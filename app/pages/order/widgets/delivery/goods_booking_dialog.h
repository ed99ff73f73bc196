#pragma once
// Moves a goods-booking order to another day and time slot among those the
// order itself offers: a Sunday-first month calendar in which only the
// offered days can be picked, the slots of the picked day beside it, and the
// change sent with OrderApi::updateGoodsBookingDate. Closes with 1 after a
// successful change.
//
// Confirm sends the choice as it stands (the back-end judges a missing day
// or slot) and is greyed only while a change is on its way.
#include "pages/order/models/order_detail_models.h"
#include "utils/clock.h"
#include "widgets/common/kelo_dialog.h"

#include <QDate>
#include <QList>
#include <QRect>
#include <QString>

namespace kelo {

class KeloFormSelect;
class KeloKeyedChildren;
class GoodsBookingDayGrid;

class GoodsBookingDialog : public KeloAlertCustom {
    Q_OBJECT
public:
    static constexpr int kWidth = 634;
    static constexpr int kHeight = 410;
    static constexpr QSize kDateBox{280, 258};
    static constexpr QSize kSlot{134, 38};
    static constexpr int kCell = 24;

    // One cell of the day grid. It has the name of the order's booking entry
    // but is the calendar's own value, with no JSON form.
    struct OrderDetailGoodsBookingTime {
        QString day;  // day of month, not padded
        int year = 0;
        int month = 0;
        bool isCurrentMonth = false;
        bool disabled = true;
        QString position;  // "prev", "current" or "next"
    };

    // The grid of `month` of `year`: the leading days of the previous month
    // (a full row when the month starts on a Sunday), the month's days, the
    // trailing days up to Saturday; a cell is disabled unless its date key is
    // one of `bookable`'s dates.
    static QList<OrderDetailGoodsBookingTime> paddedDays(int year, int month,
                                                         const QList<kelo::OrderDetailGoodsBookingTime>& bookable);
    // "2025-03-07": year, month and day, the last two padded to two digits.
    static QString dateKey(int year, int month, QStringView day);

    // `today` stands for the current date (tests give a fixed one).
    explicit GoodsBookingDialog(const OrderDetailModel& order, QDate today = kelo::Clock::today(),
                                QWidget* parent = nullptr);

    int shownYear() const { return shownYear_; }
    int shownMonth() const { return shownMonth_; }
    const QList<OrderDetailGoodsBookingTime>& cells() const { return cells_; }
    const QStringList& timeSlots() const { return slots_; }
    QString chosenSlot() const { return chosenSlot_; }
    QString chosenDate() const;  // what Confirm sends as the date
    GoodsBookingDayGrid* grid() const { return grid_; }
    KeloFormSelect* monthSelect() const { return monthSelect_; }
    KeloFormSelect* yearSelect() const { return yearSelect_; }
    QWidget* slotBox(int index) const;

    // How a cell is drawn.
    enum class CellLook { unavailable, chosen, today, plain, outside };
    CellLook cellLook(int index) const;

    void showMonth(int year, int month);
    void tapCell(int index);
    void tapSlot(int index);
    void confirm();

private:
    void computePaddedDays();
    void showSlots();
    void refresh();

    OrderDetailModel order_;
    QDate today_;
    int shownYear_ = 0;
    int shownMonth_ = 0;
    int chosenYear_ = 0;
    int chosenMonth_ = 0;
    QString chosenDay_;
    QString chosenSlot_;
    QStringList slots_;
    QList<OrderDetailGoodsBookingTime> cells_;
    KeloFormSelect* monthSelect_;
    KeloFormSelect* yearSelect_;
    GoodsBookingDayGrid* grid_;
    QWidget* slotHost_;
    KeloKeyedChildren* slotBoxes_ = nullptr;  // by slot text
};

// The painted day grid: seven cells to a row, 12 between cells, 8 between rows.
class GoodsBookingDayGrid : public QWidget {
    Q_OBJECT
public:
    explicit GoodsBookingDayGrid(GoodsBookingDialog* dialog, QWidget* parent = nullptr);
    QRect cellRect(int index) const;
    QSize sizeHint() const override;
    void relayout();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    GoodsBookingDialog* dialog_;
};

// Opens the dialog over `context`; true once the booking was changed.
Future<bool> showGoodsBookingDialog(const QWidget* context, const OrderDetailModel& order);

}  // namespace kelo
