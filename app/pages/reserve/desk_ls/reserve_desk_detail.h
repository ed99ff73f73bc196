#pragma once
// The booking picked in the list: its information, deposit and refund, and
// its pre-ordered goods (ReserveDeskDetail), and the operator bar under it
// (ReserveDeskOperator) with Edit, Cancel Booking, Checked In and Seat &
// Serve by the booking's status.
//
// Seat & Serve opens the booked table through the desk panel's list, records
// the booking as seated, puts the table in service with the pre-order in the
// cart and opens the desk detail with the menu over it.
#include "pages/reserve/state/reserve_list_state.h"
#include "widgets/common/kelo_button.h"

#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace kelo {

class KeloButton;
class KeloKeyedChildren;
class ReserveDeskDetailRp;

class ReserveDeskDetail : public QWidget {
    Q_OBJECT
public:
    explicit ReserveDeskDetail(QWidget* parent = nullptr);
    KeloButton* preorderButton() const { return preorder_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    QString shownKey() const;
    void preorder();
    QWidget* bookingPart();
    QWidget* depositPart();
    QWidget* preorderPart();
    QWidget* goodsPart();
    QPointer<ReserveDeskDetailRp> rp_;
    QWidget* content_ = nullptr;
    QWidget* noData_ = nullptr;
    QScrollArea* leftScroll_ = nullptr;
    QScrollArea* rightScroll_ = nullptr;
    KeloKeyedChildren* leftParts_ = nullptr;   // the booking
    KeloKeyedChildren* rightParts_ = nullptr;  // the deposit, the pre-order's heading, its goods
    QString shown_;       // what the pane shows, in its language: an answer that leaves it so keeps the pane
    qint64 shownId_ = 0;  // the booking shown
    QPointer<KeloButton> preorder_;
};

class ReserveDeskOperator : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 64;
    explicit ReserveDeskOperator(QWidget* parent = nullptr);
    QList<KeloButton*> buttons() const;

    void seatAndServe();
    void checkIn();
    void cancelBooking();
    void edit();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    void seatDesk(qint64 bookingId, qint64 deskId, qint64 seats, const QString& preOrderCartId);
    QPointer<ReserveDeskDetailRp> rp_;
    QHBoxLayout* row_ = nullptr;
    KeloKeyedChildren* buttons_ = nullptr;
    bool seating_ = false;
};

}  // namespace kelo
