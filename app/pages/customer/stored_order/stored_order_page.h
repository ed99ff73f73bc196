#pragma once
// The store's stored-value (top-up) orders, a tab of the customer page: the
// filter bar across the top, the 360-wide column of order cards (the next
// page of 20 once less than 120 px remain below) and, beside it, the chosen
// order's reward and information panels above the footer with its refund.
// The panels stay while the same order is shown: its answers (a refund) and
// a change of the cashier's rights set their rows and the refund in place.
// The page holds its own request, list and detail for every member; each
// visit starts from the last 30 days with the first order shown.
//
//   auto* page = new StoredOrder(parent);   // loads page 1 as it is first shown
#include "pages/customer/stored_order/store_order_frame.h"
#include "widgets/common/kelo_button.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace kelo {

class CustomerApi;
class StoredOrderDetailRp;
class StoredOrderListReqRp;
class StoredOrderListRp;
struct BalanceOrderDetailResp;

// True when a refund's channel is the store's own (cashier or assistant):
// by its code when the back-end sent one, else by its words.
bool storedOrderRefundInStore(qint64 refundChannel, const QString& refundChannelText);

// The filter bar's controls over the page's request: order time, status,
// channel, the payment method (the fixed six, then the store's custom
// methods of `list`), the order number, and Reset, which calls `reset`.
QList<MemberRecordControl> storedOrderFilter(StoredOrderListReqRp* req, const StoredOrderListRp* list,
                                             std::function<void()> reset);

class StoredOrder : public StoreOrderFrame {
    Q_OBJECT
public:
    explicit StoredOrder(QWidget* parent = nullptr);

    StoredOrderListReqRp* request() const { return req_; }
    StoredOrderListRp* list() const { return list_; }
    StoredOrderDetailRp* detail() const { return detail_; }
    KeloButton* refundButton() const { return footerAction(); }
    // Start-up and Reset alike: no order chosen, the filter's defaults, page 1.
    void resetAll();
    void tapRefund();

protected:
    void showEvent(QShowEvent* event) override;
    QList<MemberRecordControl> filterControls() override;
    int rowCount() const override;
    StoreOrderCardSpec cardSpec(int row) const override;
    qint64 selectedId() const override;
    void cardTapped(qint64 id) override;
    bool hasMore() const override;
    bool loading() const override;
    void fetchNext() override;
    QString endText() const override;
    QString emptyDetailText() const override;
    bool buildDetail(QHBoxLayout* columns, QWidget* body) override;
    bool updateDetail(QWidget* body) override;
    KeloButton* buildAction(QWidget* footer) override;
    bool keepAction(KeloButton* action) override;
    void cardsSynced() override;

private:
    // The panels' rows, keyed by what they show (the answers for the chosen
    // order, a refund among them, keep the rows that read the same).
    void showDetail();
    bool refundOffered() const;

    StoredOrderListReqRp* req_ = nullptr;
    StoredOrderListRp* list_ = nullptr;
    StoredOrderDetailRp* detail_ = nullptr;
    std::shared_ptr<CustomerApi> api_;
    QPointer<class KeloKeyedChildren> rewardRows_;
    QPointer<class KeloKeyedChildren> infoRows_;
    qint64 shownId_ = 0;  // the order the panels show
    int payOptions_ = -1;
    bool started_ = false;
    bool refunding_ = false;
    qint64 lostRefund_ = 0;  // the order whose refund's answer was lost
};

}  // namespace kelo
