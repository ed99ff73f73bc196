#include "pages/customer/member_deposit/apis/submitted_order.h"

#include "request/api_call.h"
#include "request/kelo_http_manager.h"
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
    const Json* data = answer->find(u"data");
    if (!data || !data->isObject()) return Error::type(u"order submit: \"data\" is no object"_s);
    const Json* orderId = data->find(u"orderId");
    // Taken without naming the order: what it made is not known from here.
    if (!orderId || orderId->isNull()) return Error::type(u"order submit: no \"orderId\""_s);
    qint64 id = 0;
    if (!json::readInteger(*orderId, INT64_MIN, INT64_MAX, id, error))
        return Error::type(u"order submit: \"orderId\": "_s + error.message);
    if (id <= 0) return Error::type(u"order submit: \"orderId\" "_s + QString::number(id));
    return id;
}

Future<Result<OrderPayInterface>> payMemberSaleOnce(const QString& path, const Json& body) {
    using namespace Qt::StringLiterals;
    return KeloHttpManager::instance()
        .requestOutcome(path, KeloHttpMethod::post, body, {}, false)
        .map([path](const HttpOutcome& outcome) -> Result<OrderPayInterface> {
            if (!outcome.answered) {
                const Json* msg = outcome.body ? outcome.body->find(u"msg") : nullptr;
                return Error::io(msg && msg->isString() ? msg->toString() : u"pay call: no answer"_s);
            }
            return readAnswerBody<OrderPayInterface>(path, outcome.body);
        });
}

Future<Result<qint64>> submitMemberSaleOrder(const QString& path, const Json& body) {
    using namespace Qt::StringLiterals;
    return KeloHttpManager::instance()
        .requestOutcome(path, KeloHttpMethod::post, body, {}, true)
        .map([path](const HttpOutcome& outcome) -> Result<qint64> {
            // The client's map of a failure is no answer of the back-end's.
            if (!outcome.answered) return Error::type(u"order submit: no answer"_s);
            Result<qint64> id = submittedOrderId(outcome.body);
            if (!id) logUnreadableAnswer(path, id.error());
            return id;
        });
}

}  // namespace kelo
