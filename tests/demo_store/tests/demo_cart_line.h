#pragma once
// A cart line of the demo menu as the checkstand's cart add sends it, and
// the reverse checkout's first step as the order page sends it.
#include "pages/settlement/apis/order_submit_models.h"
#include "utils/json/json.h"

#include <QString>

namespace kelo::demo_test {

// `num` pearl milk teas (goods 1, spec 10, 12.00 each) in one line; with
// `deskId`, into that table's cart.
inline Json::Object teaCartLine(qint64 num, qint64 deskId = 0) {
    using namespace Qt::StringLiterals;
    Json::Object line{{u"channel"_s, 0},      {u"goodsId"_s, 1},     {u"num"_s, num},
                      {u"weightValue"_s, 0.0}, {u"specId"_s, 10},    {u"uuid"_s, u"101:1:10"_s},
                      {u"attrStruct"_s, Json::array()}, {u"ingredientStruct"_s, Json::array()},
                      {u"type"_s, 0},          {u"md5"_s, u"md5-tea"_s}, {u"price"_s, 0.0},
                      {u"uuidStrForMd5"_s, u"md5-tea"_s}, {u"randomSalt"_s, u""_s}, {u"number"_s, 0},
                      {u"printerId"_s, 0},     {u"isTempGoods"_s, false}};
    if (deskId > 0) {
        line.emplace_back(u"deskId"_s, deskId);
        line.emplace_back(u"cartType"_s, 2);
    }
    return line;
}

// The refund step of a reverse checkout of `orderId` that returns no dish.
inline AssistantOrderCancelReq reverseWithoutReturns(qint64 orderId) {
    using namespace Qt::StringLiterals;
    AssistantOrderCancelReq step;
    step.closeType = 10;
    step.id = orderId;
    step.isPayment = false;
    step.orderPrint = false;
    step.reverseCheckoutOrder = true;
    step.reverseCheckoutReason = u"重新结账"_s;
    step.reverseCheckoutOrderGoods = QList<AssistantOrderCancelReverseCheckoutOrderGoods>{};
    return step;
}

}  // namespace kelo::demo_test
