#pragma once
// The brand coupons of the member-sale screens: a page of the coupon list
// (the sending page sets `total` on each before it sends), and the coupons
// looked up by their ids.
#include "utils/json/model.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelo {

// One brand coupon of the list.
struct AssistantCouponListItem {
    double consumePrice = 0;
    QString content;
    qint64 couponLimitHas = 0;
    qint64 couponLimitPrice = 0;
    qint64 couponPrice = 0;
    qint64 couponType = 0;
    QString couponTypeText;
    QString createTime;
    double discountPrice = 0;
    qint64 discountType = 0;
    qint64 effectiveDayEnd = 0;
    qint64 effectiveDayStart = 0;
    QString effectiveTimeEnd;
    QString effectiveTimeStart;
    qint64 effectiveTimeType = 0;
    qint64 freightType = 0;
    qint64 getCount = 0;
    qint64 id = 0;
    QString name;
    QString remark;
    qint64 sendType = 0;
    QString sendTypeText;
    qint64 stock = 0;
    qint64 stockUnlimited = 0;  // 1: unlimited
    QList<qint64> storeList;
    qint64 storeNum = 0;
    qint64 storeType = 0;
    qint64 thresholdDeliveryJoin = 0;
    qint64 thresholdMaterialJoin = 0;
    qint64 thresholdPackJoin = 0;
    qint64 thresholdPrice = 0;
    qint64 thresholdType = 0;
    double unitPrice = 0;
    qint64 usedCount = 0;
    qint64 writeoffRate = 0;
    std::optional<qint64> total;  // how many to send; the sending page sets it
    KELO_JSON_MODEL(AssistantCouponListItem)
};

struct CouponInfoResp {
    QList<AssistantCouponListItem> list;
    qint64 count = 0;  // over all pages
    KELO_JSON_MODEL(CouponInfoResp)
};

// One brand coupon looked up by id: the list item's keys without `total`,
// and its store list optional.
struct CouponListItem {
    double consumePrice = 0;
    QString content;
    qint64 couponLimitHas = 0;
    qint64 couponLimitPrice = 0;
    qint64 couponPrice = 0;
    qint64 couponType = 0;
    QString couponTypeText;
    QString createTime;
    double discountPrice = 0;
    qint64 discountType = 0;
    qint64 effectiveDayEnd = 0;
    qint64 effectiveDayStart = 0;
    QString effectiveTimeEnd;
    QString effectiveTimeStart;
    qint64 effectiveTimeType = 0;
    qint64 freightType = 0;
    qint64 getCount = 0;
    qint64 id = 0;
    QString name;
    QString remark;
    qint64 sendType = 0;
    QString sendTypeText;
    qint64 stock = 0;
    qint64 stockUnlimited = 0;
    std::optional<QList<qint64>> storeList;
    qint64 storeNum = 0;
    qint64 storeType = 0;
    qint64 thresholdDeliveryJoin = 0;
    qint64 thresholdMaterialJoin = 0;
    qint64 thresholdPackJoin = 0;
    qint64 thresholdPrice = 0;
    qint64 thresholdType = 0;
    double unitPrice = 0;
    qint64 usedCount = 0;
    qint64 writeoffRate = 0;
    KELO_JSON_MODEL(CouponListItem)
};

struct BrandCouponListByIdsResp {
    QList<CouponListItem> list;
    KELO_JSON_MODEL(BrandCouponListByIdsResp)
};

}  // namespace kelo
