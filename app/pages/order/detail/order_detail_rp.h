#pragma once
// The state behind the selected order's detail on the order pages: the order
// as last fetched, its ticket print counts, the rider of a platform delivery
// and the flags that keep fetches and operations from overlapping.
//
// Screens watch changed() (raised once per fetch, after all of its requests
// answered, on clear(), after a print-count refresh and a dish toggle) and
// read the fields.
//
//   rp->fetch(row.id, {.updateLs = true}).then(this, [](bool ok) { ... });
//
// The order operations live here too, all behind the one operation flag, so a
// second tap or a dialog's submit while a request runs sends nothing. Their
// names as the rest of the order area knows them:
//   isOperating            operating()
//   isNewDataOrder         showNewReport()
//   orderOperate           kelo::orderOperate (pages/order/widgets/operator/order_operate.h:
//                          it opens the dialogs, then calls the methods below)
//   openRefundException    kelo::openRefundException (same file)
//   _submitRefundException submitRefundException()
//   _refreshPrintCount     refreshPrintCount()
//   orderCancel, orderAccept, orderRefuse, orderFinishMake, orderFinish,
//   orderSelfDeliveryFinish, orderCancelDelivery, orderSend, orderExpressSend,
//   orderOperated, orderPrint, payCodeOrderPrint, toggleExpansion: as named.
#include "pages/finance/overall_business/state/is_new_report_data_hide.h"
#include "pages/order/api/order_api.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "utils/future.h"
#include "utils/seam.h"

#include <QDateTime>

#include <chrono>
#include <functional>
#include <optional>

namespace kelo {

// The authorising credentials and refund type of a cancel; absent values go
// as null.
struct OrderCancelExtras {
    std::optional<QString> authAccount;
    std::optional<QString> authPassword;
    std::optional<qint64> refundType;
};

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

    // Where the terminal's equipment id for print commands comes from
    // (the print engine's); absent: none is sent.
    void setCashierEquipmentId(std::function<QString()> source) { equipmentId_ = std::move(source); }
    // How the print-count refresh waits; tests run it at once.
    using Delay = std::function<void(std::chrono::milliseconds, std::function<void()>)>;
    void setDelay(Delay delay) { delay_ = std::move(delay); }

    // Operations. Each completes with true when the back-end answered code 0;
    // false at once (nothing sent, nothing shown) while another runs. On code
    // 0 they toast "Done" and refetch the order with its list row. An
    // operation whose answer is lost may have gone through: the order is
    // read again and the cashier told that its outcome is not known, with
    // the order as the store shows it; when that read fails too, the next
    // operation on the order reads it first and sends nothing.
    Future<bool> orderCancel(qint64 closeType, qint64 orderId, bool orderPrint, std::optional<qint64> orderType,
                             const OrderCancelExtras& extras = {});
    Future<bool> orderAccept(qint64 orderId);
    Future<bool> orderRefuse(qint64 orderId);
    Future<bool> orderFinishMake(qint64 orderId);
    // Mall orders (by the loaded order's type) finish on the mall path.
    Future<bool> orderFinish(qint64 orderId);
    Future<bool> orderSelfDeliveryFinish(qint64 orderId);
    Future<bool> orderCancelDelivery(qint64 orderId);
    // The delivery dialog's map, sent as it is.
    Future<bool> orderSend(const Json::Object& send);
    Future<bool> orderExpressSend(const OrderExpressSendReq& req);
    // The common end of an operation: on code 0 "Done" and the refetch with
    // the list row; the operation flag is cleared in every case.
    Future<bool> orderOperated(qint64 code);

    // Print commands: the map with the equipment id added, to the pay-later
    // print when it holds a non-null "deskOrderId". On code 0 the "sent" toast
    // and the counts reloaded a second later; the order is not refetched.
    Future<bool> orderPrint(Json::Object map);
    Future<bool> payCodeOrderPrint(const Json::Object& map);
    void refreshPrintCount();

    // Whether the refund-exception dialog may open for this log of this order.
    bool refundExceptionOpenable(qint64 logId, qint64 orderId) const;
    // Retries the failed refund of `order` (the order the dialog was opened
    // for), or in complete mode confirms it was refunded otherwise. Checked
    // against the order now loaded first: when the refund left its exception
    // meanwhile, a toast and false, nothing sent. A lost answer is settled as
    // the operations' (false, the order read again and the cashier told).
    Future<Result<bool>> submitRefundException(const OrderDetailModel& order, bool complete);

    // Flips one splice-order dish open or closed; an unknown id changes nothing.
    void toggleExpansion(qint64 dishId);

private:
    // What an operation whose outcome is unknown tells beside the order's state.
    enum class UnknownOf { step, cancel, refundException };
    Future<bool> guarded(const std::function<Future<ApiOutcome<BaseApiModel>>()>& send, UnknownOf what = UnknownOf::step);
    // The order an unknown outcome left unread is read first (true: nothing
    // is sent, `done` is resolved false once it was read).
    bool readFirst(const Promise<bool>& done);
    void settleUnknown(const Unknown& lost, UnknownOf what, const Promise<bool>& done);
    void tellUnknown(UnknownOf what, bool read);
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
    // The order whose operation's outcome is unknown and could not be read after it.
    qint64 readBeforeNext_ = 0;
    int changes_ = 0;
    Seam<void(qint64 orderId, qint64 state, std::optional<qint64> abnormalType), "OrderDetailRp.rowPatch",
         "pages/order">
        rowPatch_;
    Seam<QString(), "OrderDetailRp.cashierEquipmentId", "pages/order"> equipmentId_;
    Delay delay_;
};

// The selected order of the order page on screen. Only an order page gives it
// a value, in its own scope (OrderListHolders), so it goes with the page and
// every visit starts with no order selected.
inline const Provider<OrderDetailRp> orderDetailRpProvider{"orderDetailRpProvider", nullptr};

// The tabs of the detail's price panel.
enum class PriceInfoType { businessIncome, payInfo, refundInfo };

// The close types under which an order has revenue and refund views.
bool isRefundViewCloseType(qint64 closeType);
// An unpaid pay-later order: pay mode 1 and not completed.
bool isAfterPayUnpaid(const OrderDetailModel& order);
// The tab the price panel starts on.
PriceInfoType priceInfoTabInit(const OrderDetailModel& order, bool showNewReport);

}  // namespace kelo
