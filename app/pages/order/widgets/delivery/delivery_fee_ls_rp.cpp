/*
 * Fetches a delivery quote through one of two requests, picked by delivery type, brings both
 * answers into one list form and keeps it as the state, announced by changed(). The state belongs
 * to the latest fetch, while a call's future reports on its own answer: true for a quote, false or
 * an error otherwise.
 */
#include "pages/order/widgets/delivery/delivery_fee_ls_rp.h"

#include <QPointer>

namespace kelo {

namespace {

// A quote that came back: false for a refusal or a lost answer (the client
// has shown either), an error for an answer that did not read.
template <typename T>
std::optional<Result<bool>> notQuoted(const ApiOutcome<T>& r) {
    if (r.taken()) return std::nullopt;
    if (const Unknown* u = r.unknown(); u && u->answerUnread) return Result<bool>(Error::type(u->told));
    return Result<bool>(false);
}

}  // namespace

Future<Result<bool>> DeliveryFeeLsRp::fetch(qint64 deliveryType, qint64 dispatchMode, qint64 orderId) {
    // Answers may overtake each other. If fetch 1 answers after fetch 2 has begun, mine is 1 and
    // sequence_ is 2, so the state stays untouched, yet the future still gives true.
    const quint64 mine = ++sequence_;
    Promise<Result<bool>> done;
    QPointer<DeliveryFeeLsRp> self(this);
    if (deliveryType == 7) {
        api_.orderCalculationDeliveryFeeGet(Json::object({{"orderId", orderId}, {"dispatchMode", dispatchMode}}))
            .then(this, [self, mine, done](const ApiOutcome<BaseApiModelEx<OrderCalculationDeliveryFeeInterface>>& outcome) {
                if (auto no = notQuoted(outcome)) return done.resolve(*no);
                const auto* r = outcome.taken();
                if (self->sequence_ == mine) self->set(r->data.value_or(OrderCalculationDeliveryFeeInterface{}));
                done.resolve(true);
            });
    } else {
        api_.orderCalculationRodazurededarDeliveryFeeGet(orderId).then(
            this, [self, mine, done](const ApiOutcome<BaseApiModelEx<OrderCalculationRodazurededarDeliveryFeeResp>>& outcome) {
                if (auto no = notQuoted(outcome)) return done.resolve(*no);
                const auto* r = outcome.taken();
                if (self->sequence_ == mine) {
                    OrderCalculationDeliveryFeeInterface next;
                    // An answer without data leaves next empty, and set() then replaces the
                    // earlier quotes with none.
                    if (r->data)
                        for (const auto& q : r->data->list) next.list.append(q.toDeliveryFeeItem());
                    self->set(std::move(next));
                }
                done.resolve(true);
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
