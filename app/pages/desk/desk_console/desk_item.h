#pragma once
// One tile of the desk grid: the desk's number, its state as the tile's
// colour, the amount and goods counts of an open desk, the booking mark of an
// empty one, the guests and the merge label. A tap runs the open flow
// (desk_open_flow.h). The desk and booking records are shared with the
// panel's lists; the flow changes them in place.
#include "pages/desk/desk_console/state/desk_panel_state.h"
#include "pages/reserve/state/reserve_desk_state.h"
#include "widgets/common/kelo_tap_area.h"

#include <QColor>

namespace kelo {

class DeskItem : public KeloTapArea {
    Q_OBJECT
public:
    static constexpr int kHeight = 158;

    DeskItem(DeskRecord desk, double width, DeskBooking booking, QWidget* parent = nullptr);

    // The tile colour of a desk state (white for an empty desk).
    static QColor deskColor(qint64 state);
    // The dot colour of a status filter code (-1 all ... 4).
    static QColor statusColor(qint64 state);

    // The grid keeps the tile of a table across a reload (an open flow
    // running from it goes on) and hands it the table's new records.
    void setRecords(DeskRecord desk, double width, DeskBooking booking);

    const DeskRecord& desk() const { return desk_; }
    const DeskBooking& booking() const { return booking_; }
    // "3 / 6", "6" or "-".
    QString guestsText() const;
    // "Merged with A2", or empty.
    QString mergeText() const;
    // The booked line, or empty when it is not shown.
    QString bookedText() const;
    QString amountText() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void onTap() override;

private:
    DeskRecord desk_;
    double width_;
    DeskBooking booking_;
};

}  // namespace kelo
