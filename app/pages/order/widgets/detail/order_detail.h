#pragma once
// The detail of the order selected in the order list: the left pane (headline,
// customer, item count, desk, cashier, paid amount, goods list or QR-pay
// section, note, service fees, delivery) and the right pane (order
// information and price panel) side by side, both scrolling by drag. It shows
// what the order detail state has loaded and shows it anew in its two kept
// panes whenever that state changes; it sends no request but the member lookup behind the customer's
// mobile number. The host page places the operator bar under it.
//
//   column->addWidget(new OrderDetail(holders->detail(), holders->drawerKey(), std::nullopt, body), 1);
#include "pages/order/widgets/detail/order_detail_price_info.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QScrollArea;

namespace kelo {

class OrderChildPageDrawer;
class OrderDetailRp;

class OrderDetail : public QWidget {
    Q_OBJECT
public:
    static constexpr int leftWidth = 304;
    // The right pane is `height` high, or the window's height less 174.
    OrderDetail(OrderDetailRp* detail, OrderChildPageDrawer* drawerKey, std::optional<int> height = std::nullopt,
                QWidget* parent = nullptr);

    QWidget* leftPane() const { return left_; }
    QWidget* rightPane() const { return right_; }
    QScrollArea* leftScroll() const { return leftScroll_; }
    QScrollArea* rightScroll() const { return rightScroll_; }
    class OrderDetailPriceInfo* priceInfo() const;
    // The member lookup behind the customer's mobile number.
    void openCustomerManage();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    // Brings the left pane's sections to the order as it is now, in place.
    void showLeft(bool platform);
    int rightHeight() const;

    QPointer<OrderDetailRp> rp_;
    QPointer<OrderChildPageDrawer> drawerKey_;
    std::optional<int> height_;
    OrderDetailPriceInfoState priceState_;
    QWidget* body_ = nullptr;
    QWidget* left_ = nullptr;
    QWidget* right_ = nullptr;
    QScrollArea* leftScroll_ = nullptr;
    QScrollArea* rightScroll_ = nullptr;
    class OrderDetailRight* rightContent_ = nullptr;
    class KeloKeyedChildren* leftSections_ = nullptr;
    int builtWidth_ = -1;
    bool permsWatched_ = false;
    QWidget* empty_ = nullptr;  // the picture without an order
    class KeloNoData* emptyPicture_ = nullptr;
    qint64 shownId_ = 0;
    int leftWanted_ = -1;  // where a pane goes back to as its content grows
    int rightWanted_ = -1;
};

}  // namespace kelo
