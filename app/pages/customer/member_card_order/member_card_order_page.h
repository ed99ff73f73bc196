#pragma once
// The store's member-card orders, a tab of the customer page: the filter bar
// (card opening time, channel, state, purchase type, pay method with the
// store's custom methods, keyword search, Reset), the column of order cards
// and the chosen order's overview and information panels above the footer
// with the one refund-type action its purchase type allows. Each visit
// starts from the last 30 days of every member with the first order shown.
// The panels stay while the same order is shown: its answers and a language
// switch set their rows and the action in place.
//
//   auto* page = new MemberCardOrder(parent);   // loads page 1 as it is first shown
#include "pages/customer/apis/customer_list_models.h"
#include "pages/customer/lists/member_record_lists.h"
#include "pages/customer/stored_order/store_card_order_page.h"
#include "widgets/common/kelo_dialog.h"

#include <QPointer>

#include <memory>

namespace kelo {

class KeloFormInput;
class MemberCardOrderDetailRp;
class MemberCardOrderListRp;

// The footer's action for a purchase type: "" for 6 and 7 (none).
QString memberCardOrderActionText(qint64 getType);
// Whether the refund dialog asks for an amount (purchase and renewal).
bool memberCardRefundTakesAmount(qint64 getType);
// What the refund sends for `typed` (as the field reads), or nothing when
// the amount is refused: 0.01 up to the paid amount for 0 and 1, else always
// the paid amount.
std::optional<double> memberCardRefundPrice(qint64 getType, double payPrice, double typed);

// Refund, return or cancel of one member-card order: with an amount field
// (600 wide) for purchases and renewals, a plain question otherwise. Confirm
// sends once however often it is tapped; a refusal toasts the back-end's
// message and keeps the dialog; success reloads the order, then the list,
// then closes with "Done". A lost answer reloads the order and closes with
// kOutcomeUnknown: the page tells the cashier what the store shows, and its
// next tap on the order reads it before a refund can go again.
class MemberCardRefundDialog : public KeloAlertCustom {
    Q_OBJECT
public:
    static constexpr int kOutcomeUnknown = 2;

    MemberCardRefundDialog(const MemberCardOrderDetailModel& detail, MemberCardOrderDetailRp* detailRp,
                           MemberCardOrderListRp* list, QWidget* parent = nullptr);
    KeloFormInput* amountInput() const { return amount_; }
    double refundAmount() const { return refundPrice_; }
    bool busy() const { return busy_; }
    void submit();

private:
    MemberCardOrderDetailModel detail_;
    QPointer<MemberCardOrderDetailRp> detailRp_;
    QPointer<MemberCardOrderListRp> list_;
    KeloFormInput* amount_ = nullptr;
    double refundPrice_ = 0;
    bool busy_ = false;
};

class MemberCardOrder : public StoreCardOrderPage<MemberCardOrderLists> {
    Q_OBJECT
public:
    explicit MemberCardOrder(QWidget* parent = nullptr);
    KeloButton* actionButton() const { return footerAction(); }
    void tapAction();

protected:
    QList<MemberRecordControl> filterControls() override;
    QList<MemberRecordOption> payOptions() const override;
    StoreOrderCardSpec cardSpec(int row) const override;
    QString endText() const override;
    QString emptyDetailText() const override;
    KeloButton* buildAction(QWidget* footer) override;
    bool keepAction(KeloButton* action) override;

private:
    void showDetail() override;
    // The footer's action text for the chosen order; empty: none offered.
    QString offeredAction() const;
    qint64 lostRefund_ = 0;  // the order whose refund's answer was lost

};

}  // namespace kelo
