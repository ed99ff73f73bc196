#pragma once
// The store's stored-value (top-up) orders, a tab of the customer page: the
// filter bar across the top, the 360-wide column of order cards (the next
// page of 20 once less than 120 px remain below) and, beside it, the chosen
// order's reward and information panels above the footer with its refund.
// The page holds its own request, list and detail for every member; each
// visit starts from the last 30 days with the first order shown.
//
//   auto* page = new StoredOrder(parent);   // loads page 1 as it is first shown
#include "widgets/common/kelo_button.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace kelo {

class CustomerApi;
class StoredOrderDetailRp;
class StoredOrderListReqRp;
class StoredOrderListRp;
struct BalanceOrderDetailResp;

// True when a refund's channel is the store's own (cashier or assistant):
// by its code when the back-end sent one, else by its words.
bool storedOrderRefundInStore(qint64 refundChannel, const QString& refundChannelText);

class StoredOrder : public QWidget {
    Q_OBJECT
public:
    static constexpr int kListWidth = 360;
    static constexpr int kCardWidth = 336;
    static constexpr int kCardHeight = 90;
    static constexpr int kLoadMoreRoom = 120;

    explicit StoredOrder(QWidget* parent = nullptr);

    StoredOrderListReqRp* request() const { return req_; }
    StoredOrderListRp* list() const { return list_; }
    StoredOrderDetailRp* detail() const { return detail_; }
    QScrollArea* listArea() const { return scroll_; }
    QWidget* filterRow() const { return filter_; }
    KeloButton* refundButton() const { return refund_; }
    int cardCount() const;
    QWidget* card(int index) const;
    // Start-up and Reset alike: no order chosen, the filter's defaults, page 1.
    void resetAll();
    void tapRefund();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuildFilter();
    void syncCards();
    void markSelected();
    void rebuildDetail();
    void maybeLoadMore();
    void refund();

    StoredOrderListReqRp* req_ = nullptr;
    StoredOrderListRp* list_ = nullptr;
    StoredOrderDetailRp* detail_ = nullptr;
    std::shared_ptr<CustomerApi> api_;
    QVBoxLayout* outer_ = nullptr;
    QPointer<QWidget> filter_;
    int filterResetCount_ = -1;
    QScrollArea* scroll_ = nullptr;
    QWidget* cards_ = nullptr;
    QVBoxLayout* cardColumn_ = nullptr;
    QLabel* endLine_ = nullptr;
    QStackedWidget* listStack_ = nullptr;
    QWidget* detailHost_ = nullptr;
    QPointer<QWidget> detailBody_;
    QPointer<KeloButton> refund_;
    QWidget* footer_ = nullptr;
    qint64 firstCardId_ = 0;
    bool started_ = false;
    bool nextPageAsked_ = false;
    bool refunding_ = false;
};

}  // namespace kelo
