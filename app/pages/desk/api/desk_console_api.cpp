#include "pages/desk/api/desk_console_api.h"

#include "request/api_call.h"
#include "request/kelo_http_manager.h"

namespace kelo {

namespace {

using namespace Qt::StringLiterals;

const QString kDeskBase = u"api/store/v1/assistant/desk/"_s;

QString deskPath(const char16_t* tail) { return kDeskBase + QString::fromUtf16(tail); }

Json nullable(std::optional<qint64> v) { return v ? Json(*v) : Json(); }
Json nullable(std::optional<bool> v) { return v ? Json(*v) : Json(); }

Json::Object objectOf(Json json) { return json.isObject() ? std::move(json).toObject() : Json::Object{}; }

DeskConsoleApi::Command post(const QString& path, Json body) {
    return legacyApiCall<BaseApiModel>(path, KeloHttpMethod::post, body);
}

template <typename T>
DeskConsoleApi::Reply<T> get(const QString& path, const Json::Object& query = {}, bool showMsg = true) {
    return legacyApiCall<BaseApiModelEx<T>>(path, KeloHttpMethod::get, {}, query, showMsg);
}

}  // namespace

DeskConsoleApi::Reply<DeskAreaForConsole> DeskConsoleApi::deskAreaForConsole() const {
    return get<DeskAreaForConsole>(deskPath(u"desk-area"));
}

DeskConsoleApi::Reply<DeskListForConsole> DeskConsoleApi::deskListForConsole(const DeskListForConsoleReq& req) const {
    return get<DeskListForConsole>(deskPath(u"desk-list"), objectOf(req.toJson()));
}

DeskConsoleApi::Reply<DeskOrderDetail> DeskConsoleApi::deskOrderDetail(qint64 deskId) const {
    return get<DeskOrderDetail>(deskPath(u"desk-order"), {{u"deskId"_s, Json(deskId)}});
}

DeskConsoleApi::Command DeskConsoleApi::deskOpen(qint64 deskId, qint64 diningNum, qint64 memberId,
                                                 const QString& remark, qint64 reserveDeskOrderId) const {
    return post(deskPath(u"order-open"), Json::object({{u"deskId"_s, deskId},
                                                       {u"diningNum"_s, diningNum},
                                                       {u"remark"_s, remark},
                                                       {u"reserveDeskOrderId"_s, reserveDeskOrderId},
                                                       {u"memberId"_s, memberId}}));
}

DeskConsoleApi::Command DeskConsoleApi::deskOrderAdd(const DeskOrderAddReq& req) const {
    // The only desk operation under the order resource. A lost answer may
    // stand for dishes the store sent to the kitchen: it is an error of the
    // call here, never a local code the caller would read as a refusal.
    const QString path = u"api/store/v1/assistant/order/add-desk-order"_s;
    return KeloHttpManager::instance()
        .requestOutcome(path, KeloHttpMethod::post, req.toJson(), {}, true)
        .map([path](const HttpOutcome& outcome) -> Result<BaseApiModel> {
            if (!outcome.answered || !outcome.body) return Error::io(u"no answer from "_s + path);
            return readAnswerBody<BaseApiModel>(path, outcome.body);
        });
}

DeskConsoleApi::Command DeskConsoleApi::deskDiscountSave(const DeskOrderAddReq& req) const {
    return post(deskPath(u"order-discount-save"), req.toJson());
}

DeskConsoleApi::Command DeskConsoleApi::openDeskRemarkEdit(qint64 deskId, const QString& remark) const {
    return post(deskPath(u"desk-order-set-remark"), Json::object({{u"deskId"_s, deskId}, {u"remark"_s, remark}}));
}

DeskConsoleApi::Command DeskConsoleApi::deskDiningNumEdit(qint64 deskId, qint64 diningNum) const {
    return post(deskPath(u"edit-dining-num"), Json::object({{u"deskId"_s, deskId}, {u"diningNum"_s, diningNum}}));
}

DeskConsoleApi::Command DeskConsoleApi::deskLinkMember(qint64 deskId, qint64 memberId) const {
    return post(deskPath(u"desk-link-member"), Json::object({{u"deskId"_s, deskId}, {u"memberId"_s, memberId}}));
}

DeskConsoleApi::Command DeskConsoleApi::deskClose(qint64 deskId, const QString& remark, std::optional<bool> print,
                                                  std::optional<qint64> refundType) const {
    return post(deskPath(u"order-clear"), Json::object({{u"deskId"_s, deskId},
                                                        {u"remark"_s, remark},
                                                        {u"print"_s, nullable(print)},
                                                        {u"refundType"_s, nullable(refundType)}}));
}

DeskConsoleApi::Command DeskConsoleApi::deskTransform(qint64 deskId, qint64 deskOrderId, bool print) const {
    return post(deskPath(u"order-transfer"),
                Json::object({{u"deskOrderId"_s, deskOrderId}, {u"deskId"_s, deskId}, {u"print"_s, print}}));
}

DeskConsoleApi::Command DeskConsoleApi::deskMerge(qint64 aimDeskId, qint64 fromDeskId) const {
    return post(deskPath(u"merge-desk"), Json::object({{u"aimDeskId"_s, aimDeskId}, {u"fromDeskId"_s, fromDeskId}}));
}

DeskConsoleApi::Command DeskConsoleApi::deskOrderDishTransform(const DeskOrderDishTransformReq& req) const {
    return post(deskPath(u"orderTransferOfFood"), req.toJson());
}

DeskConsoleApi::Command DeskConsoleApi::deskGoodsRefund(const DeskGoodsRefundReq& req) const {
    return post(deskPath(u"refund-goods"), req.toJson());
}

DeskConsoleApi::Reply<DeskOrderHoldOnDishes> DeskConsoleApi::deskOrderHoldOnDishes(qint64 deskOrderId) const {
    return get<DeskOrderHoldOnDishes>(deskPath(u"getCallingGoods"), {{u"deskOrderId"_s, Json(deskOrderId)}});
}

DeskConsoleApi::Command DeskConsoleApi::deskOrderDishesServe(const DeskOrderDishesServeReq& req) const {
    return post(deskPath(u"startCook"), req.toJson());
}

DeskConsoleApi::Command DeskConsoleApi::deskOrderPrint(const QString& cashierEquipmentId, qint64 deskOrderId,
                                                       qint64 kitchenAllPrint, qint64 kitchenPrint) const {
    return post(deskPath(u"order-print"), Json::object({{u"kitchenAllPrint"_s, kitchenAllPrint},
                                                        {u"kitchenPrint"_s, kitchenPrint},
                                                        {u"deskOrderId"_s, deskOrderId},
                                                        {u"cashierEquipmentId"_s, cashierEquipmentId}}));
}

DeskConsoleApi::Command DeskConsoleApi::orderEatInCustomerOrderPrint(const QString& cashierEquipmentId,
                                                                     qint64 deskOrderId, qint64 goodsOrderId) const {
    return post(deskPath(u"order-eat-in-customer-order-print"),
                Json::object({{u"deskOrderId"_s, deskOrderId},
                              {u"goodsOrderId"_s, goodsOrderId},
                              {u"cashierEquipmentId"_s, cashierEquipmentId}}));
}

DeskConsoleApi::Command DeskConsoleApi::deskOrderWillCheckPrint(const QString& cashierEquipmentId,
                                                                qint64 deskOrderId) const {
    return post(deskPath(u"order-pre-print"),
                Json::object({{u"deskOrderId"_s, deskOrderId}, {u"cashierEquipmentId"_s, cashierEquipmentId}}));
}

DeskConsoleApi::Command DeskConsoleApi::deskWillCheckout(qint64 deskOrderId) const {
    return post(deskPath(u"order-set-willCheckout"), Json::object({{u"deskOrderId"_s, deskOrderId}}));
}

DeskConsoleApi::Command DeskConsoleApi::deskOrderPayCancel(qint64 deskOrderId) const {
    return post(deskPath(u"order-cancel-pay"), Json::object({{u"deskOrderId"_s, deskOrderId}}));
}

DeskConsoleApi::Command DeskConsoleApi::deskOrderPayingNotice(qint64 deskId) const {
    return post(deskPath(u"orderPaying"), Json::object({{u"deskId"_s, deskId}}));
}

DeskConsoleApi::Command DeskConsoleApi::deskOrderPayStatusCancel(qint64 deskId) const {
    return post(deskPath(u"order-pay-fail"), Json::object({{u"deskId"_s, deskId}}));
}

DeskConsoleApi::Command DeskConsoleApi::deskOrderRollback(qint64 deskOrderId) const {
    return post(deskPath(u"order-revoke-order"), Json::object({{u"deskOrderId"_s, deskOrderId}}));
}

DeskConsoleApi::Reply<DeskDepositSubmitResp> DeskConsoleApi::deskDepositSubmit(const DeskDepositSubmitReq& req) const {
    // A lost answer may stand for a deposit the store took: it is an error of
    // the call here, never a local code the caller would read as a refusal,
    // and told by the caller once it knows the deposit was not taken.
    return legacyAnsweredCall<BaseApiModelEx<DeskDepositSubmitResp>>(u"api/store/v1/deposit/submit"_s, KeloHttpMethod::post,
                                                               req.toJson(), {}, true, LostAnswerTold::byCaller);
}

Future<Result<OrderPayInterface>> DeskConsoleApi::deskDepositPayment(const Json::Object& params) const {
    // A scanned code's lost answer may stand for a payment under way: the
    // caller tells it as what the payment's status shows.
    return legacyAnsweredCall<OrderPayInterface>(u"api/store/v1/deposit/pay"_s, KeloHttpMethod::post, Json(params), {}, true,
                                           LostAnswerTold::byCaller);
}

DeskConsoleApi::Reply<DeskDepositPaymentQueryResp> DeskConsoleApi::deskDepositPaymentQuery(
    const DeskDepositPaymentQueryReq& req, bool showMsg) const {
    return get<DeskDepositPaymentQueryResp>(u"api/store/v1/deposit/pay/finish"_s, objectOf(req.toJson()), showMsg);
}

DeskConsoleApi::Reply<DeskRemarkConfig> DeskConsoleApi::deskRemarkConfGet() const {
    return get<DeskRemarkConfig>(deskPath(u"getSettings"));
}

DeskConsoleApi::Reply<DeskServiceFeeResp> DeskConsoleApi::deskServiceFeeGet(std::optional<qint64> afterOrderId,
                                                                            std::optional<qint64> deskId) const {
    return get<DeskServiceFeeResp>(deskPath(u"getServiceFee"),
                                   {{u"deskId"_s, nullable(deskId)}, {u"afterOrderId"_s, nullable(afterOrderId)}});
}

DeskConsoleApi::Command DeskConsoleApi::deskServiceFeeSave(const DeskServiceFeeSaveReq& req) const {
    return post(deskPath(u"saveServiceFee"), req.toJson());
}

DeskConsoleApi::Reply<DeskServiceFeeTimerInfo> DeskConsoleApi::deskServiceFeeTimerInfoGet(
    std::optional<qint64> afterOrderId, std::optional<qint64> deskId) const {
    return get<DeskServiceFeeTimerInfo>(deskPath(u"getTimerInfo"),
                                        {{u"deskId"_s, nullable(deskId)}, {u"afterOrderId"_s, nullable(afterOrderId)}});
}

DeskConsoleApi::Command DeskConsoleApi::deskServiceFeeTimerStart(qint64 deskId) const {
    return post(deskPath(u"startTimer"), Json::object({{u"deskId"_s, deskId}}));
}

DeskConsoleApi::Command DeskConsoleApi::deskServiceFeeTimerModify(qint64 deskId, const QString& time) const {
    return post(deskPath(u"modifyTimer"), Json::object({{u"deskId"_s, deskId}, {u"time"_s, time}}));
}

}  // namespace kelo
