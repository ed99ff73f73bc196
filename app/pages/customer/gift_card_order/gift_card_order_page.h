#pragma once
// The store's gift-card orders, a tab of the customer page: the filter bar
// (card opening time, channel, state, card type, pay method with the
// store's custom methods, keyword search, Reset), the column of order cards
// and the chosen order's overview (card content) and information panels
// above the footer with the whole-amount refund. Each visit starts from the
// last 30 days of every member with the first order shown. The panels stay
// while the same order is shown: its answers and a language switch set
// their rows and the refund in place.
//
//   auto* page = new GiftCardOrder(parent);   // loads page 1 as it is first shown
#include "pages/customer/lists/member_record_lists.h"
#include "pages/customer/stored_order/store_card_order_page.h"

#include <QPointer>

#include <memory>

namespace kelo {


// A gift-card order's state text: 10 completed, -10 refunded, any other
// pending payment.
QString giftCardOrderStateText(qint64 state);

class GiftCardOrder : public StoreCardOrderPage<GiftCardOrderLists> {
    Q_OBJECT
public:
    explicit GiftCardOrder(QWidget* parent = nullptr);
    KeloButton* refundButton() const { return footerAction(); }
    // True while a refund is sent and its order read again.
    bool refunding() const { return refunding_; }
    void tapRefund();

protected:
    QList<MemberRecordControl> filterControls() override;
    QList<MemberRecordOption> payOptions() const override;
    StoreOrderCardSpec cardSpec(int row) const override;
    QString endText() const override;
    QString emptyDetailText() const override;
    KeloButton* buildAction(QWidget* footer) override;
    bool keepAction(KeloButton* action) override;

private:
    void refund(QWidget* alert);
    void showDetail() override;
    bool refundOffered() const;

    // The refund's busy flag, kept by the page: the footer's refund goes
    // once the refunded order is read again, and a Confirm then must not
    // refund twice.
    bool refunding_ = false;
    qint64 lostRefund_ = 0;  // the order whose refund's answer was lost
};

}  // namespace kelo
