#pragma once
// The desk's pieces on the settlement goods column: the served desk's
// opening line under the header and, under the lines, the right-aligned
// Service Fee button. A fee is not chosen while a payment is in use: the
// cashier is offered to take the payments back first. A confirmed choice
// confirms the order again.
#include "pages/settlement/page/settlement_env.h"

#include <QWidget>

namespace kelo {

class DeskServiceFeeBtn;

// True when the fee selector may open; otherwise shows the notice whose
// confirm takes every payment back (and confirms the order again).
bool settlementServiceFeeGuard(const QWidget* context, const SettlementEnv& env);

QWidget* settlementDeskOpenTime(QWidget* parent);

class SettlementDeskFeeRow : public QWidget {
    Q_OBJECT
public:
    SettlementDeskFeeRow(const SettlementEnv& env, QWidget* parent);
    DeskServiceFeeBtn* button() const { return button_; }

private:
    DeskServiceFeeBtn* button_;
};

}  // namespace kelo
