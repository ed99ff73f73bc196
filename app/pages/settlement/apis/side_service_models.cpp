/*
 * Lists, for each side-service record, the fields that its JSON form reads and writes; the structs
 * themselves only declare the model.
 */
#include "pages/settlement/apis/side_service_models.h"

#include "utils/json/model_def.h"

namespace kelo {

// Field names double as JSON keys, so renaming a member changes what is sent. An empty cartType is
// written as null, which exchangeGoodsListGet then strips from the query.
KELO_JSON_FIELDS(ExchangeGoodsListReq, cartType, deskId, scene, memberId)
KELO_JSON_FIELDS(SaleExchangeGoodsListItem, attributeList, selectedAttrs, exchangePrice, goodsId, goodsName, goodsThumb,
                 limitNum, price, specId, specName, stock, num, attrStruct)
KELO_JSON_FIELDS(SaleExchangeGoodsListModel, count, detailTitle, id, limitNum, list, popFrameState, popFrameTitle)
KELO_JSON_FIELDS(ReserveOrderPaymentResp, payments, paymentWay)
KELO_JSON_FIELDS(ReserveCheckOrderPayResp, payFinish)
KELO_JSON_FIELDS(IcCardInfo, cardId, cardNo, cardChipId, denom, availableDenom, startDate, endDate, permanent, status)
KELO_JSON_FIELDS(IcCardInfoResp, hasCard, cardData)
KELO_JSON_FIELDS(AssistantOnAccountPersonListItem, departmentType, id, identityType, mobile, name, remark,
                 surplusAmount, usedAmount, openPayPassword)
KELO_JSON_FIELDS(AssistantOnAccountPersonListResp, list)

}  // namespace kelo
