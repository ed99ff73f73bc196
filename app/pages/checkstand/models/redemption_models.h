#pragma once
// Redemption by code at the checkstand: the member coupon and the points-mall
// order that a redemption code looks up, and the option values sent back when
// a points-mall order is confirmed. Every key of the detail records is
// required, except the carried-only limits of an option group.
#include "utils/json/model.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelo {

// A member coupon ready to be redeemed; the page starts with the empty record
// (texts empty, numbers 0).
struct AssistantMemberCouponVerifyDetailResp {
    QString couponName;
    qint64 couponNum = 0;  // carried; one coupon is redeemed at a time
    qint64 id = 0;         // sent back as "id" by the confirmation
    qint64 memberId = 0;
    QString memberMobile;
    QString verifyCode;
    KELO_JSON_MODEL(AssistantMemberCouponVerifyDetailResp)
};

// One option value of a points-mall goods.
struct CreditShopVerifyDetailGoodsExtraStruct {
    qint64 id = 0;
    QString name;
    double price = 0;
    qint64 recommend = 0;  // 1: shown with the recommended icon
    qint64 stock = 0;
    qint64 stockType = 0;
    QString thumb;
    KELO_JSON_MODEL(CreditShopVerifyDetailGoodsExtraStruct)
};

// One option group; the cashier picks one value in each. `defaultId` -1 or
// 0 chooses the first value.
struct CreditShopVerifyDetailGoodsExtraList {
    qint64 defaultId = 0;
    std::optional<bool> everyIngredientLimit;
    std::optional<qint64> everyIngredientMax;
    qint64 id = 0;
    std::optional<qint64> ingredientMax;
    QString name;
    std::optional<bool> noShowPrice;
    std::optional<qint64> required;
    QList<CreditShopVerifyDetailGoodsExtraStruct> values;
    KELO_JSON_MODEL(CreditShopVerifyDetailGoodsExtraList)
};

struct CreditShopVerifyDetailGoods {
    QList<CreditShopVerifyDetailGoodsExtraList> attributeList;
    qint64 id = -1;  // sent as "goodsId"
    QString name;
    qint64 specId = -1;  // sent as "specId"
    QString specName;
    qint64 stock = 0;  // below 1 the order cannot be confirmed
    QString thumb;
    KELO_JSON_MODEL(CreditShopVerifyDetailGoods)
};

// A points-mall order; the page starts with the empty record (texts empty,
// numbers 0, goods id and spec id -1).
struct CreditShopVerifyDetailResp {
    CreditShopVerifyDetailGoods goods;
    QString goodsName;
    QString goodsThumb;
    qint64 id = 0;  // sent as "creditShopOrderId"
    qint64 memberId = 0;
    QString memberMobile;
    QString memberNickname;
    QString orderNo;
    qint64 payCredit = 0;  // points paid
    QString payTime;
    QString verifyCode;
    KELO_JSON_MODEL(CreditShopVerifyDetailResp)
};

// One chosen value in the confirmation: {"id", "name", "num": 1}.
struct CreditShopConfirmVerifyGoodsExtra {
    qint64 id = 0;
    QString name;
    qint64 num = 1;

    CreditShopConfirmVerifyGoodsExtra() = default;
    explicit CreditShopConfirmVerifyGoodsExtra(const CreditShopVerifyDetailGoodsExtraStruct& value)
        : id(value.id), name(value.name) {}
    KELO_JSON_MODEL(CreditShopConfirmVerifyGoodsExtra)
};

}  // namespace kelo
