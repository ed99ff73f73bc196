#pragma once
// The order information of the detail page beside the goods list: the right
// pane (platform refund request, numbers, times, drawer links, summary line,
// booking or pickup type, desk times, mall address, delivery method, then the
// price panel), and three sections of the left pane: the payment of a QR-pay
// order, the service fees and the delivery.
#include "pages/order/api/order_api.h"
#include "pages/order/models/order_detail_models.h"
#include "pages/order/widgets/detail/order_detail_price_info.h"
#include "utils/future.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace kelo {

class OrderChildPageDrawer;
class OrderDetailRp;

struct OrderDetailRightContext {
    OrderDetailRp* rp = nullptr;
    OrderChildPageDrawer* drawerKey = nullptr;
    OrderDetailPriceInfoState* priceState = nullptr;
    bool canEditAddress = false;  // the user holds the mall address permission
    int width = 400;              // the pane's content width
};

// The right pane is made once and shows each order in the sections it has:
// a section keyed by what it shows stays while it reads the same, links that
// come and go with the order's state or the cashier's rights are shown or
// hidden in their rows, and the price panel is one kept section. A state
// change, a refund or a right taken away keeps the rows, the scroll place,
// an open tip and a press under the finger.
class OrderDetailRight : public QWidget {
    Q_OBJECT
public:
    explicit OrderDetailRight(QWidget* parent = nullptr);
    void showOrder(const std::optional<OrderDetailModel>& detail, const ThirdTakeoutStoreGetDeliveryInfoResp& rider,
                   bool platform, const OrderDetailRightContext& context);
    OrderDetailPriceInfo* priceInfo() const;
    // How many sections the last order made anew (tests).
    int lastMade() const;

private:
    void openDrawer(QStringView key);
    void copy(const QString& text);

    OrderDetailRightContext context_;
    std::optional<OrderDetailModel> detail_;  // what the booking edit acts on
    class KeloKeyedChildren* sections_ = nullptr;
};

class PayCodeOdrInfo : public QWidget {
    Q_OBJECT
public:
    explicit PayCodeOdrInfo(const OrderDetailModel* detail, QWidget* parent = nullptr);
};

class ServiceFeeInfo : public QWidget {
    Q_OBJECT
public:
    ServiceFeeInfo(const QList<OrderServiceFeeItem>& fees, const QString& symbol, QWidget* parent = nullptr);
};

class DeliveryInfo : public QWidget {
    Q_OBJECT
public:
    DeliveryInfo(const QString& method, double fee, double subsidy, bool showSubsidy, const QString& symbol,
                 QWidget* parent = nullptr);
};

}  // namespace kelo
