#pragma once
// The state behind the selected order's detail on the order pages: the order
// as last fetched, its ticket print counts, the rider of a platform delivery
// and the flags that keep fetches and operations from overlapping.
//
// Screens watch changed() (raised once per fetch, after all of its requests
// answered, and on clear()) and read the fields.
//
//   rp->fetch(row.id, {.updateLs = true}).then(this, [](bool ok) { ... });
#include "pages/order/api/order_api.h"
#include "provider/notifier.h"
#include "utils/future.h"

#include <QDateTime>

#include <functional>
#include <optional>

namespace kelo {

// Orders created at or before this moment belong to the old report data (the
// revenue and refund views of the detail do not apply to them).
inline const QDateTime kOrderReportCutOver{QDate(2025, 9, 1), QTime(5, 10, 0)};
// The same cut-over for the reports themselves.
inline const QDateTime kReportDataCutOver{QDate(2025, 8, 31), QTime(23, 59, 59)};

// True when `time` lies at or before the cut-over of `kind`: "report" for the
// reports, any other kind for orders. Read as the terminal's local time.
bool isNewReportDataHide(const QDateTime& time, QStringView kind);

struct OrderDetailFetchOptions {
    bool notCheckStoreId = false;  // orders of other stores (the member pages)
    bool updateLs = false;         // patch the order's list row afterwards
};

class OrderDetailRp : public Notifier {
    Q_OBJECT
public:
    // The list's row patch: the row with this id takes the state and, when
    // given, the abnormal type.
    using RowPatch = std::function<void(qint64 orderId, qint64 state, std::optional<qint64> abnormalType)>;

    explicit OrderDetailRp(QObject* parent = nullptr);

    const OrderApi& api() const { return api_; }
    qint64 orderId() const { return orderId_; }
    bool loading() const { return loading_; }
    const std::optional<OrderDetailModel>& orderDetail() const { return orderDetail_; }
    const OrderPrintCount& printCount() const { return printCount_; }
    const ThirdTakeoutStoreGetDeliveryInfoResp& thirdDeliveryInfo() const { return thirdDeliveryInfo_; }
    bool showNewReport() const { return showNewReport_; }
    bool operating() const { return operating_; }
    int changeCount() const { return changes_; }

    void setRowPatch(RowPatch patch) { rowPatch_ = std::move(patch); }

    // Loads the order's detail, then its print counts and, for a platform
    // delivery the store does not deliver itself, its rider. Completes with
    // true when the detail answered with code 0. A fetch while one runs is
    // dropped and completes with false at once. A failed fetch keeps the
    // detail on screen and the selection on that order.
    Future<bool> fetch(qint64 orderId, OrderDetailFetchOptions options = {});
    // Loads the platform rider; a refusal keeps the one held.
    Future<bool> thirdDeliveryFetch(qint64 orderId);
    // Saves a new delivery address and reloads the order; false at once while
    // another operation runs.
    Future<bool> updateAddress(const OrderUpdateAddressReq& request);
    // Forgets the selection (an empty first page).
    void clear();

    // The operations of the detail use these to guard themselves.
    bool beginOperation();
    void endOperation() { operating_ = false; }

private:
    void finishFetch(qint64 requested, const std::optional<OrderDetailInterface>& answer, bool ok,
                     OrderDetailFetchOptions options, Promise<bool> done);
    void bump();

    OrderApi api_;
    qint64 orderId_ = 0;
    bool loading_ = false;
    std::optional<OrderDetailModel> orderDetail_;
    OrderPrintCount printCount_;
    ThirdTakeoutStoreGetDeliveryInfoResp thirdDeliveryInfo_;
    bool showNewReport_ = false;
    bool operating_ = false;
    int changes_ = 0;
    RowPatch rowPatch_;
};

// The tabs of the detail's price panel.
enum class PriceInfoType { businessIncome, payInfo, refundInfo };

// The close types under which an order has revenue and refund views.
bool isRefundViewCloseType(qint64 closeType);
// An unpaid pay-later order: pay mode 1 and not completed.
bool isAfterPayUnpaid(const OrderDetailModel& order);
// The tab the price panel starts on.
PriceInfoType priceInfoTabInit(const OrderDetailModel& order, bool showNewReport);

}  // namespace kelo
