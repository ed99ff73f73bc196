#pragma once
// The start of a reverse checkout from the order detail: a required reason
// (typed, or built by appending the order's reason tags), then the order is
// handed to the checkout's reverse state and its member put into the sale.
// The opener goes to the settlement page on a result of 1.
//
//   showOrderSettlementReverseDialog(this, {.hint = detail.reverseCheckoutRemarkDefault, .orderId = detail.id, ...})
//       .then(this, [](DialogResult r) { if (r == 1) openSettlement(); });
#include "pages/settlement/flow/settlement_reverse_order_info.h"
#include "widgets/common/kelo_dialog.h"

#include <QList>
#include <QStringList>

class QLabel;

namespace kelo {

class CheckStandNotifier;
class KeloButton;
class KeloTextField;

struct OrderSettlementReverseArgs {
    QString hint;         // empty: "请输入反结账原因"
    QStringList reasons;  // the order's reason tags
    qint64 orderId = 0;
    QString deskTitle;
    qint64 memberId = 0;  // below 1: the order has no member
    qint64 deskId = 0;
    qint64 orderType = 0;
    // Where the start data and the member go; absent: the scope's.
    SettlementReverseOrderInfoRp* reverse = nullptr;
    CheckStandNotifier* sale = nullptr;
};

class OrderSettlementReverseDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    static constexpr int kWidth = 592;
    static constexpr int kHeight = 352;
    static constexpr QSize kReasonBox{552, 90};
    static constexpr int kMaxReason = 200;

    explicit OrderSettlementReverseDialog(OrderSettlementReverseArgs args, QWidget* parent = nullptr);

    QString reason() const;
    QString hint() const { return hint_; }
    KeloTextField* field() const { return field_; }
    QList<KeloButton*> tags() const { return tags_; }
    KeloDialogFooter* footer() const { return footer_; }

    // Appends the tag at `position` (from 1), cut to the longest reason.
    void selectReason(int position);
    void confirm();

private:
    SettlementReverseOrderInfoRp* reverse() const;
    CheckStandNotifier* sale() const;

    OrderSettlementReverseArgs args_;
    QString hint_;
    KeloTextField* field_;
    QLabel* counter_;
    QList<KeloButton*> tags_;
    KeloDialogFooter* footer_;
    bool confirming_ = false;
};

Future<DialogResult> showOrderSettlementReverseDialog(const QWidget* context, OrderSettlementReverseArgs args);

}  // namespace kelo
