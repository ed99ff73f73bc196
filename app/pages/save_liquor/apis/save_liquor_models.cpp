/*
 * Ties the saved-liquor structs to their JSON fields and gives the two text helpers used for
 * showing dates and for telling goods lines apart.
 */
#include "pages/save_liquor/apis/save_liquor_models.h"

#include "utils/json/model_def.h"

namespace kelo {

// Each list names its struct's members exactly, so a member renamed or added in the header needs
// the same change here.
KELO_JSON_FIELDS(SaveLiquorOrderListReq, memberInfo, orderNo, page, pageSize)
KELO_JSON_FIELDS(SaveLiquorOrderListItem, createTime, id, memberId, memberMobile, memberName, orderNo)
KELO_JSON_FIELDS(SaveLiquorOrderListResp, count, list)
KELO_JSON_FIELDS(SaveLiquorOrderGoods, canSell, expireDate, goodsId, goodsImage, goodsName, num, optionId, optionName,
                 surplusNum, isExpired)
KELO_JSON_FIELDS(SaveLiquorOrderDetailResp, cabinetName, createTime, deskId, deskName, id, memberId, memberMobile,
                 memberName, orderGoods, orderNo, remark, relatedOrderNo)
KELO_JSON_FIELDS(SaveLiquorRecordGoods, expireDate, goodsId, goodsName, num, optionId, optionName, postponeDate,
                 surplusNum, goodsImage)
KELO_JSON_FIELDS(SaveLiquorRecord, createTime, deskName, goodsInfo, id, recordType, remark, uid, userMobile, userName)
KELO_JSON_FIELDS(SaveLiquorOrderRecordResp, list, memberId, memberMobile, memberName, orderId, orderNo)
KELO_JSON_FIELDS(SaveLiquorOrderCreateReq, cabinetId, cabinetNumberId, deskId, goodsData, memberId, orderId, remark)
KELO_JSON_FIELDS(SaveLiquorCabinetListItem, id, name)
KELO_JSON_FIELDS(SaveLiquorCabinetListResp, list)
KELO_JSON_FIELDS(SaveLiquorCabinetNumberListItem, cabinetName, createTime, id, name, state)
KELO_JSON_FIELDS(SaveLiquorCabinetNumberListResp, list)
KELO_JSON_FIELDS(SaveLiquorGetSettingResp, defaultSell, openVerify)
KELO_JSON_FIELDS(SaveLiquorGetLiquorReq, deskId, goodsData, orderId, remark, code)
KELO_JSON_FIELDS(SaveLiquorPostponeReq, goodsData, orderId)

QString saveLiquorDateText(const QString& date) {
    // Only the exact text "0000-00-00" becomes "-"; an empty text stays empty and "2027-01-17"
    // comes back as it is.
    return date == QLatin1StringView("0000-00-00") ? QStringLiteral("-") : date;
}

// The underscore keeps pairs apart: goods 1 with option 23 gives "1_23" and goods 12 with option 3
// gives "12_3", where bare digits would both read "123". A goods without spec keeps its option, as
// in "8000_0".
QString saveLiquorLineKey(qint64 goodsId, qint64 optionId) {
    return QString::number(goodsId) + u'_' + QString::number(optionId);
}

}  // namespace kelo
