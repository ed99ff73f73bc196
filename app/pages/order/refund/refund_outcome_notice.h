#pragma once
// What the refund pages tell the cashier of a refund that brought no
// success back: that its result is not known, with what the order's refund
// records showed and what the next Confirm does; and, as a page of the order
// opens, the refunds of the order whose result is still not known.
//
//   if (outcome.fate != RefundFate::taken) tellRefundOutcome(this, outcome);
//   tellOpenRefunds(this, submission->openAttempts());
#include "pages/order/refund/refund_submission.h"

#include <QString>

class QWidget;

namespace kelo {

// The refund as the cashier chose it: its goods and units, or a partial
// refund, with the amount shown.
QString refundAskedText(const QWidget* context, const RefundAsked& asked);
// What the records read about an open attempt showed.
QString refundRecordsText(const QWidget* context, const OpenRefundAttempt& open);

// A result not known (of this refund, or of one sent earlier when nothing
// was sent now), and the failure of a lost answer once the refund is known
// not made;
// nothing for a refund taken or plainly refused (the client has shown the
// store's reason). `nextTap` says what the next tap does (empty: the
// refund pages' Confirm).
void tellRefundOutcome(const QWidget* context, const RefundOutcome& outcome, const QString& nextTap = {});
void tellRefundUnknown(const QWidget* context, const OpenRefundAttempt& open, const QString& nextTap = {});
void tellOpenRefunds(const QWidget* context, const QList<OpenRefundAttempt>& open, const QString& nextTap = {});
// The refund on screen is one sent earlier whose result is still not known:
// the records shown, the cashier says whether it goes again (true).
Future<bool> askSendRefundAgain(const QWidget* context, const OpenRefundAttempt& open);

}  // namespace kelo
