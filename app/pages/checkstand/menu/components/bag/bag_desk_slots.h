#pragma once
// The desk console's pieces the bag places in desk mode: the served desk's
// opening line under the header (not in a reverse checkout, not at a
// booking's pre-order) and the Service Fee button of the bag (not in a
// reverse checkout), in the footer and on the bar under the empty picture.
// Each slot takes no room outside its mode and makes its piece anew when the
// mode or the served desk changes, so the piece loads for the desk it shows.
#include "pages/desk/widgets/desk_open_time.h"
#include "pages/desk/widgets/desk_service_fee_btn.h"

#include <QByteArray>
#include <QPointer>
#include <QWidget>

namespace kelo {

class CheckStandNotifier;

class BagDeskOpenTimeSlot : public QWidget {
    Q_OBJECT
public:
    explicit BagDeskOpenTimeSlot(QWidget* parent);
    DeskOpenTime* line() const { return line_; }

private:
    void sync();

    QPointer<CheckStandNotifier> sale_;
    QPointer<DeskOpenTime> line_;
    QByteArray key_;
};

class BagDeskFeeSlot : public QWidget {
    Q_OBJECT
public:
    // `recomputeOnConfirm`: a confirmed choice reprices the cart and reloads
    // the bag (the footer's button); the empty bag's button has no follow-up.
    BagDeskFeeSlot(bool recomputeOnConfirm, QWidget* parent);
    DeskServiceFeeBtn* button() const { return button_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void sync();

    bool recompute_;
    QPointer<CheckStandNotifier> sale_;
    QPointer<DeskServiceFeeBtn> button_;
    QByteArray key_;
};

}  // namespace kelo
