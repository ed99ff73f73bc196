#include "pages/order/detail/order_detail_rp.h"

#include "i18n/translations.h"
#include "pages/order/models/order_code_tables.h"
#include "router/navigator.h"
#include "utils/format/date_format.h"

#include <QLoggingCategory>
#include <QTimer>

#include <memory>

namespace kelo {

namespace {

Q_LOGGING_CATEGORY(lcOrderDetail, "kelo.order_detail")

}  // namespace

bool isRefundViewCloseType(qint64 closeType) {
    return closeType == 2 || closeType == 5 || closeType == 6 || closeType == 7 || closeType == 11;
}

bool isAfterPayUnpaid(const OrderDetailModel& order) { return order.payMode == 1 && order.state != 40; }

PriceInfoType priceInfoTabInit(const OrderDetailModel& order, bool showNewReport) {
    const bool qualifies = order.state > 0 || order.refundState > 0 || isRefundViewCloseType(order.closeType);
    return qualifies && !isAfterPayUnpaid(order) && showNewReport ? PriceInfoType::businessIncome
                                                                   : PriceInfoType::payInfo;
}

OrderDetailRp::OrderDetailRp(QObject* parent) : Notifier(parent) {
    delay_ = [this](std::chrono::milliseconds wait, std::function<void()> run) {
        QTimer::singleShot(wait, this, std::move(run));
    };
}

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
        .then(this, [this, orderId, options, done](const ApiOutcome<OrderDetailInterface>& r) {
            const OrderDetailInterface* a = r.taken();
            finishFetch(orderId, a ? std::optional<OrderDetailInterface>(*a) : std::nullopt, a != nullptr, options, done);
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
            // The order's own answer without an abnormal type has none: its
            // row then loses a mark the order no longer carries (a refund
            // exception completed), instead of keeping it until the list reloads.
            const bool same = orderDetail_ && orderDetail_->id == requested;
            rowPatch_(requested, orderDetail_ ? orderDetail_->state : 0,
                      same ? std::optional<qint64>(orderDetail_->abnormalType.value_or(0)) : std::nullopt);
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
    // Read again: what an unknown outcome left unread is known now.
    if (readBeforeNext_ == requested) readBeforeNext_ = 0;
    if (orderDetail_)
        for (OrderDetailSpliceOrderDish& dish : orderDetail_->spliceOrderDish) dish.isExpanded = false;
    const qint64 deskOrderId = orderDetail_ && orderDetail_->isAfterPay ? orderDetail_->deskOrderId : 0;
    const qint64 orderType = orderDetail_ ? orderDetail_->orderType : 0;
    api_.orderPrintCountGet(requested, deskOrderId, orderType)
        .then(this, [this, requested, end](const ApiOutcome<OrderPrintCount>& counts) {
            const OrderPrintCount* read = counts.taken();
            printCount_ = read ? *read : OrderPrintCount{};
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
        this, [this, done](const ApiOutcome<BaseApiModelEx<ThirdTakeoutStoreGetDeliveryInfoResp>>& r) {
            const auto* a = r.taken();
            const bool ok = a && a->data;
            if (ok) thirdDeliveryInfo_ = *a->data;
            done.resolve(ok);
        });
    return done.future();
}

Future<bool> OrderDetailRp::updateAddress(const OrderUpdateAddressReq& request) {
    if (!beginOperation()) return Future<bool>::ready(false);
    Promise<bool> done;
    if (readFirst(done)) return done.future();
    api_.orderUpdateAddress(request).then(this, [this, done](const ApiOutcome<BaseApiModel>& r) {
        if (const Unknown* lost = r.unknown()) return settleUnknown(*lost, UnknownOf::step, done);
        if (!r.taken()) {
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

namespace {

void toastText(const QString& text) {
    if (Navigator* nav = Global::navigator()) nav->showToast(text, 2000);
}

Json nullable(const std::optional<QString>& v) { return v ? Json(*v) : Json(nullptr); }
Json nullable(const std::optional<qint64>& v) { return v ? Json(*v) : Json(nullptr); }

// In the map, replaces or appends `key`.
void putKey(Json::Object& map, const QString& key, Json value) {
    for (Json::Member& m : map)
        if (m.first == key) {
            m.second = std::move(value);
            return;
        }
    map.emplace_back(key, std::move(value));
}

bool hasNonNull(const Json::Object& map, QStringView key) {
    for (const Json::Member& m : map)
        if (m.first == key) return !m.second.isNull();
    return false;
}

constexpr qint64 kOrderClosedState = -10;

bool inRefundException(const OrderDetailModel& order) {
    const qint64 a = order.abnormalType.value_or(0);
    return a == 2 || a == 3;
}

}  // namespace

Future<bool> OrderDetailRp::guarded(const std::function<Future<ApiOutcome<BaseApiModel>>()>& send, UnknownOf what) {
    if (!beginOperation()) return Future<bool>::ready(false);
    Promise<bool> done;
    if (readFirst(done)) return done.future();
    send().then(this, [this, done, what](const ApiOutcome<BaseApiModel>& r) {
        if (const Unknown* lost = r.unknown()) return settleUnknown(*lost, what, done);
        // Refused: the client has shown the back-end's words.
        const qint64 code = r.taken() ? 0 : r.refusal()->code;
        orderOperated(code).then(this, [done, code](bool) { done.resolve(code == 0); });
    });
    return done.future();
}

bool OrderDetailRp::readFirst(const Promise<bool>& done) {
    if (readBeforeNext_ == 0 || readBeforeNext_ != orderId_) return false;
    // The order an unknown outcome left unread is read before anything is
    // sent for it: the cashier acts on what the store holds.
    fetch(orderId_, {.updateLs = true}).then(this, [this, done](bool read) {
        endOperation();
        toastText(read ? t().order.operator_.outcomeOrderRead : t().order.operator_.outcomeOrderUnread);
        done.resolve(false);
    });
    return true;
}

void OrderDetailRp::settleUnknown(const Unknown& lost, UnknownOf what, const Promise<bool>& done) {
    // It may have gone through: never told as failed. The order is read
    // again and the cashier told what it shows; unread, the next operation
    // on it reads it first.
    qCWarning(lcOrderDetail) << "an operation on order" << orderId_ << "has an unknown outcome:" << lost.told;
    const qint64 id = orderId_;
    fetch(id, {.updateLs = true}).then(this, [this, id, what, done](bool read) {
        if (!read) readBeforeNext_ = id;
        endOperation();
        tellUnknown(what, read && orderDetail_ && orderDetail_->id == id);
        done.resolve(false);
    });
}

void OrderDetailRp::tellUnknown(UnknownOf what, bool read) {
    const auto& tx = t().order.operator_;
    QStringList lines{tx.outcomeUnknown};
    if (!read) {
        lines << tx.outcomeOrderUnread;
    } else {
        const OrderDetailModel& order = *orderDetail_;
        lines << tx.outcomeOrderNow(orderStateText(order.orderType, order.state));
        if (what == UnknownOf::cancel && order.state == kOrderClosedState) lines << t().order.refundAttempt.orderClosed;
        if (what == UnknownOf::refundException)
            lines << (inRefundException(order) ? tx.refundExceptionStill : tx.refundExceptionGone);
    }
    if (Navigator* nav = Global::navigator())
        (void)nav->showAlert({.title = tx.outcomeUnknownTitle,
                              .content = lines.join(u'\n'),
                              .height = 152 + 24 * int(lines.size() - 1),
                              .width = 480,
                              .hideCancel = true});
}

Future<bool> OrderDetailRp::orderOperated(qint64 code) {
    if (code != 0) {
        endOperation();
        return Future<bool>::ready(false);
    }
    toastText(t().order.operator_.operationSuccess);
    Promise<bool> done;
    // The flag stays set through the refetch: an operation started on the
    // order being reloaded would act on the state it had before.
    fetch(orderId_, {.updateLs = true}).then(this, [this, done](bool) {
        endOperation();
        done.resolve(true);
    });
    return done.future();
}

Future<bool> OrderDetailRp::orderCancel(qint64 closeType, qint64 orderId, bool orderPrint,
                                        std::optional<qint64> orderType, const OrderCancelExtras& extras) {
    Json body = Json::object({{"id", orderId},
                              {"closeType", closeType},
                              {"orderPrint", orderPrint},
                              {"authAccount", nullable(extras.authAccount)},
                              {"authPassword", nullable(extras.authPassword)},
                              {"refundType", nullable(extras.refundType)},
                              {"isShop", qint64(orderType.value_or(0) == 4 ? 1 : 0)}});
    return guarded([this, body] { return api_.orderCancel(body); }, UnknownOf::cancel);
}

Future<bool> OrderDetailRp::orderAccept(qint64 orderId) {
    return guarded([this, orderId] { return api_.orderAccept(Json::object({{"id", orderId}})); });
}

Future<bool> OrderDetailRp::orderRefuse(qint64 orderId) {
    // A refused order is refunded and closed, as a cancel.
    return guarded([this, orderId] { return api_.orderRefuse(Json::object({{"id", orderId}})); }, UnknownOf::cancel);
}

Future<bool> OrderDetailRp::orderFinishMake(qint64 orderId) {
    return guarded([this, orderId] { return api_.orderFinishMake(Json::object({{"id", orderId}})); });
}

Future<bool> OrderDetailRp::orderFinish(qint64 orderId) {
    const qint64 isShop = orderDetail_ && orderDetail_->orderType == 4 ? 1 : 0;
    return guarded([this, orderId, isShop] {
        return api_.orderFinish(Json::object({{"id", orderId}, {"isShop", isShop}}));
    });
}

Future<bool> OrderDetailRp::orderSelfDeliveryFinish(qint64 orderId) {
    return guarded([this, orderId] { return api_.selfDeliveryFinish(orderId); });
}

Future<bool> OrderDetailRp::orderCancelDelivery(qint64 orderId) {
    return guarded([this, orderId] { return api_.cancelDelivery(orderId); });
}

Future<bool> OrderDetailRp::orderSend(const Json::Object& send) {
    return guarded([this, body = Json(send)] { return api_.orderSend(body); });
}

Future<bool> OrderDetailRp::orderExpressSend(const OrderExpressSendReq& req) {
    return guarded([this, req] { return api_.orderExpressSend(req); });
}

Future<bool> OrderDetailRp::orderPrint(Json::Object map) {
    if (!beginOperation()) return Future<bool>::ready(false);
    putKey(map, QStringLiteral("cashierEquipmentId"), Json(equipmentId_ ? equipmentId_() : QString()));
    const Json body(map);
    auto sent = hasNonNull(map, u"deskOrderId") ? api_.orderAfterPayPrint(body) : api_.orderPrint(body);
    Promise<bool> done;
    sent.then(this, [this, done](const ApiOutcome<BaseApiModel>& r) {
        const bool ok = r.taken() != nullptr;
        // Lost on the way back, the tickets may print: told so, and the
        // counts read again show what the store printed.
        if (ok || r.unknown()) {
            toastText(ok ? t().order.operator_.printCommandSent : t().order.operator_.printCommandUnknown);
            QPointer<OrderDetailRp> self(this);
            delay_(std::chrono::seconds(1), [self] {
                if (self) self->refreshPrintCount();
            });
        }
        endOperation();
        done.resolve(ok);
    });
    return done.future();
}

Future<bool> OrderDetailRp::payCodeOrderPrint(const Json::Object& map) {
    if (!beginOperation()) return Future<bool>::ready(false);
    Promise<bool> done;
    api_.payCodeOrderPrint(Json(map)).then(this, [this, done](const ApiOutcome<BaseApiModel>& r) {
        const bool ok = r.taken() != nullptr;
        if (ok) toastText(t().order.operator_.printCommandSent);
        else if (r.unknown()) toastText(t().order.operator_.printCommandUnknown);
        endOperation();
        done.resolve(ok);
    });
    return done.future();
}

void OrderDetailRp::refreshPrintCount() {
    if (orderId_ == 0) return;
    const qint64 id = orderId_;
    const qint64 deskOrderId = orderDetail_ && orderDetail_->isAfterPay ? orderDetail_->deskOrderId : 0;
    const qint64 orderType = orderDetail_ ? orderDetail_->orderType : 0;
    api_.orderPrintCountGet(id, deskOrderId, orderType).then(this, [this, id](const ApiOutcome<OrderPrintCount>& counts) {
        // Counts of an order no longer shown would label another's button.
        if (id != orderId_) return;
        const OrderPrintCount* read = counts.taken();
        printCount_ = read ? *read : OrderPrintCount{};
        bump();
    });
}

bool OrderDetailRp::refundExceptionOpenable(qint64 logId, qint64 orderId) const {
    if (operating_ || !orderDetail_) return false;
    if (orderId != orderId_ || orderId != orderDetail_->id) return false;
    return inRefundException(*orderDetail_) && logId == orderDetail_->refundLogId && logId > 0;
}

Future<Result<bool>> OrderDetailRp::submitRefundException(const OrderDetailModel& order, bool complete) {
    if (operating_) return Future<Result<bool>>::ready(false);
    const qint64 logId = order.refundLogId;
    const qint64 orderId = order.id;
    const bool still = orderId == orderId_ && orderDetail_ && orderDetail_->id == orderId &&
                       inRefundException(*orderDetail_) && orderDetail_->refundLogId == logId && logId != 0;
    if (!still) {
        toastText(t().order.operator_.refundUnavailable);
        return Future<Result<bool>>::ready(false);
    }
    operating_ = true;
    Promise<bool> readDone;
    if (readFirst(readDone)) return readDone.future().map([](bool ok) { return Result<bool>(ok); });
    auto sent = complete ? api_.refundComplete(orderId, logId) : api_.retryRefund(orderId, logId);
    Promise<Result<bool>> done;
    sent.then(this, [this, done, orderId](const ApiOutcome<BaseApiModel>& r) {
        if (const Unknown* lost = r.unknown()) {
            // The refund may have gone through: the order read again tells
            // the cashier whether it still shows the failed refund.
            Promise<bool> settled;
            settled.future().then(this, [done](bool ok) { done.resolve(ok); });
            settleUnknown(*lost, UnknownOf::refundException, settled);
            return;
        }
        if (!r.taken()) {
            endOperation();
            done.resolve(false);
            return;
        }
        toastText(t().order.operator_.operationSuccess);
        if (orderId != orderId_) {
            endOperation();
            done.resolve(true);
            return;
        }
        fetch(orderId, {.updateLs = true}).then(this, [this, done](bool) {
            endOperation();
            done.resolve(true);
        });
    });
    return done.future();
}

void OrderDetailRp::toggleExpansion(qint64 dishId) {
    if (!orderDetail_) return;
    for (OrderDetailSpliceOrderDish& dish : orderDetail_->spliceOrderDish)
        if (dish.dishId == dishId) {
            dish.isExpanded = !dish.isExpanded.value_or(false);
            bump();
            return;
        }
}

}  // namespace kelo

#include "moc_order_detail_rp.cpp"
