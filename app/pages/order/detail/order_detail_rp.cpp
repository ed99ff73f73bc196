#include "pages/order/detail/order_detail_rp.h"

#include "i18n/translations.h"
#include "router/navigator.h"
#include "utils/format/date_format.h"

#include <QLoggingCategory>

#include <memory>

namespace kelo {

namespace {

Q_LOGGING_CATEGORY(lcOrderDetail, "kelo.order_detail")

}  // namespace

bool isNewReportDataHide(const QDateTime& time, QStringView kind) {
    return time <= (kind == u"report" ? kReportDataCutOver : kOrderReportCutOver);
}

bool isRefundViewCloseType(qint64 closeType) {
    return closeType == 2 || closeType == 5 || closeType == 6 || closeType == 7 || closeType == 11;
}

bool isAfterPayUnpaid(const OrderDetailModel& order) { return order.payMode == 1 && order.state != 40; }

PriceInfoType priceInfoTabInit(const OrderDetailModel& order, bool showNewReport) {
    const bool qualifies = order.state > 0 || order.refundState > 0 || isRefundViewCloseType(order.closeType);
    return qualifies && !isAfterPayUnpaid(order) && showNewReport ? PriceInfoType::businessIncome
                                                                   : PriceInfoType::payInfo;
}

OrderDetailRp::OrderDetailRp(QObject* parent) : Notifier(parent) {}

void OrderDetailRp::bump() {
    ++changes_;
    emit changed();
}

bool OrderDetailRp::beginOperation() {
    if (operating_) return false;
    operating_ = true;
    return true;
}

Future<bool> OrderDetailRp::fetch(qint64 orderId, OrderDetailFetchOptions options) {
    if (loading_) return Future<bool>::ready(false);
    loading_ = true;
    orderId_ = orderId;
    Promise<bool> done;
    api_.orderDetailGet(orderId, options.notCheckStoreId)
        .then(this, [this, orderId, options, done](const Result<OrderDetailInterface>& r) {
            const bool ok = r && r->code == 0;
            finishFetch(orderId, r ? std::optional<OrderDetailInterface>(*r) : std::nullopt, ok, options, done);
        });
    return done.future();
}

void OrderDetailRp::finishFetch(qint64 requested, const std::optional<OrderDetailInterface>& answer, bool ok,
                                OrderDetailFetchOptions options, Promise<bool> done) {
    auto end = [this, requested, ok, options, done] {
        if (!ok) {
            // The detail on screen is still the earlier order's: keep the
            // selection on it, so the operations never act on one order with
            // another's type, state and amounts.
            orderId_ = orderDetail_ ? orderDetail_->id : 0;
        }
        loading_ = false;
        bump();
        // A failed fetch patches no row: the held detail is another order's.
        if (ok && options.updateLs && rowPatch_) {
            const bool same = orderDetail_ && orderDetail_->id == requested;
            rowPatch_(requested, orderDetail_ ? orderDetail_->state : 0,
                      same ? orderDetail_->abnormalType : std::nullopt);
        }
        done.resolve(ok);
    };
    if (!ok) {
        end();
        return;
    }
    // An answer without data leaves no detail; the counts are still asked
    // for (as an order of type 0), the rider and the report flag stay.
    orderDetail_ = answer->data;
    if (orderDetail_)
        for (OrderDetailSpliceOrderDish& dish : orderDetail_->spliceOrderDish) dish.isExpanded = false;
    const qint64 deskOrderId = orderDetail_ && orderDetail_->isAfterPay ? orderDetail_->deskOrderId : 0;
    const qint64 orderType = orderDetail_ ? orderDetail_->orderType : 0;
    api_.orderPrintCountGet(requested, deskOrderId, orderType)
        .then(this, [this, requested, end](const Result<OrderPrintCount>& counts) {
            printCount_ = counts ? *counts : OrderPrintCount{};
            auto report = [this, end] {
                if (orderDetail_) {
                    const Result<QDateTime> created = parseDateTime(orderDetail_->createTime);
                    // An unreadable creation time counts as an old order: no
                    // refunds start from a view that may not apply.
                    showNewReport_ = created && !isNewReportDataHide(*created, u"order");
                    if (!created) qCWarning(lcOrderDetail) << "order creation time unreadable";
                }
                end();
            };
            const bool platformDelivery = orderDetail_ && orderDetail_->orderType == 5 &&
                                          orderDetail_->vazovevOrder.vazovevToSelfDelivery != 1;
            if (!platformDelivery) {
                report();
                return;
            }
            thirdDeliveryFetch(requested).then(this, [report](bool) { report(); });
        });
}

Future<bool> OrderDetailRp::thirdDeliveryFetch(qint64 orderId) {
    Promise<bool> done;
    api_.thirdOrderDeliveryInfoGet(orderId).then(
        this, [this, done](const Result<BaseApiModelEx<ThirdTakeoutStoreGetDeliveryInfoResp>>& r) {
            const bool ok = r && r->code == 0 && r->data;
            if (ok) thirdDeliveryInfo_ = *r->data;
            done.resolve(ok);
        });
    return done.future();
}

Future<bool> OrderDetailRp::updateAddress(const OrderUpdateAddressReq& request) {
    if (!beginOperation()) return Future<bool>::ready(false);
    Promise<bool> done;
    api_.orderUpdateAddress(request).then(this, [this, done](const Result<BaseApiModel>& r) {
        if (!(r && r->code == 0)) {
            endOperation();
            done.resolve(false);
            return;
        }
        if (Navigator* nav = Global::navigator()) nav->showToast(t().order.addressEditor.updateSuccess, 2000);
        fetch(orderId_).then(this, [this, done](bool) {
            endOperation();
            done.resolve(true);
        });
    });
    return done.future();
}

void OrderDetailRp::clear() {
    orderId_ = 0;
    orderDetail_.reset();
    bump();
}

}  // namespace kelo
