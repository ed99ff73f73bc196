/*
 * Sends a member sale's submit and its payment, and reads the submit's envelope strictly for the
 * new order's id. The code is judged first and the data only after it, so that a refusal, a named
 * order and an unreadable answer stay three different results.
 */
#include "pages/customer/member_deposit/apis/submitted_order.h"

#include "request/api_call.h"
#include "utils/json/model_def.h"

namespace kelo {

Result<qint64> submittedOrderId(const std::optional<Json>& answer) {
    using namespace Qt::StringLiterals;
    if (!answer) return Error::type(u"order submit: no answer"_s);
    if (!answer->isObject()) return Error::type(u"order submit: the answer is no object"_s);
    const Json* code = answer->find(u"code");
    if (!code || !code->isNumber()) return Error::type(u"order submit: no code"_s);
    Error error;
    qint64 value = 0;
    if (!json::readInteger(*code, INT64_MIN, INT64_MAX, value, error))
        return Error::type(u"order submit: \"code\": "_s + error.message);
    // The back-end's refusal: it made no order.
    if (value != 0) return qint64(0);
    // Reached only with code 0: a refusal that still carries an orderId, say code 5 with 123, has
    // already returned 0.
    const Json* data = answer->find(u"data");
    if (!data || !data->isObject()) return Error::type(u"order submit: \"data\" is no object"_s);
    const Json* orderId = data->find(u"orderId");
    // Taken without naming the order: what it made is not known from here.
    if (!orderId || orderId->isNull()) return Error::type(u"order submit: no \"orderId\""_s);
    qint64 id = 0;
    if (!json::readInteger(*orderId, INT64_MIN, INT64_MAX, id, error))
        return Error::type(u"order submit: \"orderId\": "_s + error.message);
    // 0 already means refused, so an id of 0 under code 0 must be an error; returned as it is, it
    // would pass for a refusal.
    if (id <= 0) return Error::type(u"order submit: \"orderId\" "_s + QString::number(id));
    return id;
}

namespace {

// The submit's envelope read for its order id.
struct SubmittedOrderAnswer {
    qint64 orderId = 0;
    // The reader apiChange uses for the envelope; an error from here leaves the submit's outcome
    // unknown.
    static Result<SubmittedOrderAnswer> fromJson(const Json& answer) {
        Result<qint64> id = submittedOrderId(answer);
        if (!id) return id.error();
        return SubmittedOrderAnswer{*id};
    }
};

}  // namespace

Future<ApiOutcome<OrderPayInterface>> payMemberSaleOnce(const StoreChange& change, const Json& body) {
    return apiChange<OrderPayInterface>(change, body, {}, false);
}

Future<ApiOutcome<qint64>> submitMemberSaleOrder(const StoreChange& change, const Json& body) {
    // The outer map waits for the future, the inner one swaps the answer record for its bare id.
    return apiChange<SubmittedOrderAnswer>(change, body).map([](const ApiOutcome<SubmittedOrderAnswer>& r) {
        return r.mapAnswer([](const SubmittedOrderAnswer& a) { return a.orderId; });
    });
}

}  // namespace kelo
