#include "pages/order/widgets/delivery/delivery_fee_ls_rp.h"

#include <QPointer>

namespace kelo {

Future<Result<bool>> DeliveryFeeLsRp::fetch(qint64 deliveryType, qint64 dispatchMode, qint64 orderId) {
    const quint64 mine = ++sequence_;
    Promise<Result<bool>> done;
    QPointer<DeliveryFeeLsRp> self(this);
    if (deliveryType == 7) {
        api_.orderCalculationDeliveryFeeGet(Json::object({{"orderId", orderId}, {"dispatchMode", dispatchMode}}))
            .then(this, [self, mine, done](const Result<BaseApiModelEx<OrderCalculationDeliveryFeeInterface>>& r) {
                if (!r) return done.resolve(r.error());
                const bool ok = r->code == 0;
                if (ok && self->sequence_ == mine) self->set(r->data.value_or(OrderCalculationDeliveryFeeInterface{}));
                done.resolve(ok);
            });
    } else {
        api_.orderCalculationRodazurededarDeliveryFeeGet(orderId).then(
            this, [self, mine, done](const Result<BaseApiModelEx<OrderCalculationRodazurededarDeliveryFeeResp>>& r) {
                if (!r) return done.resolve(r.error());
                const bool ok = r->code == 0;
                if (ok && self->sequence_ == mine) {
                    OrderCalculationDeliveryFeeInterface next;
                    if (r->data)
                        for (const auto& q : r->data->list) next.list.append(q.toDeliveryFeeItem());
                    self->set(std::move(next));
                }
                done.resolve(ok);
            });
    }
    return done.future();
}

void DeliveryFeeLsRp::set(OrderCalculationDeliveryFeeInterface state) {
    state_ = std::move(state);
    emit changed();
}

}  // namespace kelo

#include "moc_delivery_fee_ls_rp.cpp"
