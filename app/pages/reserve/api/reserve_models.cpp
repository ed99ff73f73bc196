/*
 * Ties the reservation requests and answers to JSON by listing their fields, and strips the
 * salutation from a contact's name. The names listed serve as the JSON keys, so renaming a member
 * here changes what is sent or read. ReserveApi builds its bodies from the request models' toJson
 * and then removes or rewrites some keys, so those bodies can differ from the lists here.
 */
#include "pages/reserve/api/reserve_models.h"

#include "utils/json/date_time_codec.h"
#include "utils/json/model_def.h"

namespace kelo {

KELO_JSON_DEFINE(ReserveDeskOrderListReq) {
    // timeSpan is listed although ReserveApi::listBody drops it: the model's own JSON carries it,
    // the request sent does not.
    KELO_FIELDS(endTime, page, pageSize, startTime, status, storeId, mobile, timeSpan, timeText, week);
}

KELO_JSON_FIELDS(ReserveDeskOrderListItem, area, clientTypeText, contact, createTime, id, memberId, memberMobile,
                 memberNickname, mobile, reserveTime, seats, status, storeName, deskName, existGoods)

KELO_JSON_FIELDS(ReserveDeskOrderListResp, count, deskCount, list)

KELO_JSON_FIELDS(ReserveDeskOrderListDate, date, endTime, orderNum, startTime, week)

KELO_JSON_FIELDS(ReserveDeskOrderListDateResp, date)

// Every key of a booking is required: a booking without one is no booking.
KELO_JSON_FIELDS(ReserveDeskOrderDetailRp, area, areaId, closeTime, closeUserMobile, closeUserName, contact, createTime,
                 defaultRemark, deposit, deskId, deskName, finishTime, id, isRefund, memberMobile, memberNickname,
                 mobile, orderClient, payType, payTypeText, preOrderCartId, refundPrice, refundTime, remark,
                 reserveTime, seats, sex, status, storeName, goodsOrderNo, orderNo, depositDeductPrice,
                 surplusDeposit, goodsOrderCreateTime)

KELO_JSON_FIELDS(ReserveNamedCount, id, name, num)

KELO_JSON_FIELDS(ReserveDeskOrderListDateRespNewItem, attrStruct, goodsId, goodsName, goodsThumb, goodsType, id,
                 ingredientPrice, ingredientStruct, num, weightValue, originalPrice, specId, specName, subCartItem,
                 totalPrice, unitPrice, uuid, unit)

KELO_JSON_FIELDS(ReserveDeskOrderListDateRespNew, goods)

KELO_JSON_FIELDS(ReserveDeskOrderConfirmArea, deskNum, id, image, maxSeats, minSeats, name)

KELO_JSON_FIELDS(ReserveDeskStoreReserveTimeSegment, date, time, week)

KELO_JSON_FIELDS(ReserveDeskOrderConfirmRp, areaList, backgroundImage, defaultRemark, distance, notice,
                 reserveTimeSegment, reserveTimeType, id, checkstandReserve)

KELO_JSON_FIELDS(ReserveDeskOrderCreateReq, areaId, areaName, contact, defaultRemark, id, orderId, mobile, remark,
                 reserveTime, seats, sex, deskId, deskName, timeSpan, time, deposit)

KELO_JSON_FIELDS(ReserveDeskOrderCreateResp, orderId)

KELO_JSON_DEFINE(ReserveDeskStoreDeskListItem) {
    KELO_FIELDS(contact, deskId, id, isAboutToExpire, reserveTime, seats, sex, status, mobile, preOrderCartId);
}

KELO_JSON_FIELDS(ReserveDeskStoreDeskListResp, list)

QString reserveContactWithoutSalutation(const QString& contact) {
    // The size check keeps a contact that is nothing but a salutation: "先生" has size 2, not more
    // than 2, and comes back whole instead of empty, while "王先生" has size 3 and gives "王". The
    // first match returns, so at most one salutation is removed, and only from the end.
    for (const QStringView s : {QStringView(u"先生"), QStringView(u"女士")})
        if (contact.endsWith(s) && contact.size() > s.size()) return contact.chopped(s.size());
    // Reached when neither ending matches or nothing would remain; an empty contact comes back
    // empty.
    return contact;
}

}  // namespace kelo
