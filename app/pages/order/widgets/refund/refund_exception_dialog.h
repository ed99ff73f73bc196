#pragma once
// The failed refund of an order, to run again (retry) or to record as paid
// back outside the system (complete, only once the cashier ticks that the
// money went back offline). The request, its guards and the reload of the
// order are the caller's `onConfirm`; the dialog only asks and waits.
//
//   showRefundExceptionDialog(this, {.complete = true, .failReason = reason, .refundWay = tender,
//                                    .amount = 12.5, .onConfirm = [=] { return rp->submitRefundException(order, true); }});
#include "utils/future.h"
#include "utils/result.h"
#include "widgets/common/kelo_dialog.h"

#include <QString>

#include <functional>

class QLabel;

namespace kelo {

class KeloCheckBox2;
class KeloTapArea;

struct RefundExceptionSpec {
    bool complete = false;  // false: retry mode
    QString failReason;
    QString refundWay;
    double amount = 0;
    // Sends the request; true closes the dialog. An error counts as a refusal.
    std::function<Future<Result<bool>>()> onConfirm;
};

class RefundExceptionDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    static constexpr int kWidth = 420;
    static constexpr int kHeight = 270;

    explicit RefundExceptionDialog(RefundExceptionSpec spec, QWidget* parent = nullptr);

    void confirm();
    bool submitting() const { return submitting_; }
    bool offlineConfirmed() const { return offlineConfirmed_; }

    KeloDialogHeader* header() const { return header_; }
    KeloDialogFooter* footer() const { return footer_; }
    // The tick box and its text row (complete mode only).
    KeloCheckBox2* offlineBox() const { return box_; }
    KeloTapArea* offlineRow() const { return row_; }
    QString failReasonText() const;
    QString tipText() const;
    QString refundWayText() const;
    QString amountText() const;
    QLabel* amountLabel() const { return amount_; }

private:
    void setSubmitting(bool on);
    void setOffline(bool on);

    RefundExceptionSpec spec_;
    bool offlineConfirmed_ = false;
    bool submitting_ = false;
    KeloDialogHeader* header_;
    KeloDialogFooter* footer_;
    KeloCheckBox2* box_ = nullptr;
    KeloTapArea* row_ = nullptr;
    QLabel* reason_;
    QLabel* tip_;
    QLabel* way_;
    QLabel* amount_;
};

// Opens the dialog over the stack that shows `context`; a tap outside does not close it.
void showRefundExceptionDialog(const QWidget* context, RefundExceptionSpec spec);

}  // namespace kelo
