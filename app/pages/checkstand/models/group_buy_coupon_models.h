#pragma once
// Douyin and Meituan group-buy coupons: the prepared coupon as the back-end's
// prepare calls answer it, and the coupon units bound to a cart line, a goods
// or the order. The client fills some fields itself (marked "client"); a
// copy is a write and read back, so every field has its key.
#include "utils/json/model.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelo {

// A Douyin coupon unit bound to a cart line, a goods or the order.
struct TiktokVerifySelectedCoupon {
    QString md5;  // the bound line's md5
    QString skuId;
    QString title;
    QString verifyToken;
    QString encryptedCode;
    std::optional<QString> couponNo;
    std::optional<qint64> certificateId;      // this unit's certificate
    std::optional<qint64> tempCertificateId;  // the prepared coupon's certificate
    std::optional<double> discountPrice;
    std::optional<qint64> isOld;  // 0 for a coupon bound in this sale
    std::optional<qint64> numForCheckout;
    std::optional<QList<qint64>> certificateIdList;
    std::optional<QList<QString>> encryptedCodeList;
    KELO_JSON_MODEL(TiktokVerifySelectedCoupon)
};

// A Meituan coupon bound to a cart line, a goods or the order.
struct AssistantSaleMeituanVerifyReqSelectedCouponInfo {
    QString code;  // the coupon code
    QString md5;   // the bound line's md5
    qint64 meituanCouponId = 0;
    QString title;
    std::optional<qint64> goodsNum;  // units of the line the coupon covers
    std::optional<double> discountPrice;
    std::optional<qint64> isOld;
    std::optional<qint64> numForCheckout;
    KELO_JSON_MODEL(AssistantSaleMeituanVerifyReqSelectedCouponInfo)
};

// One unit of a prepared Douyin coupon.
struct SaleDouyinVerifyCertificatePrepareItem {
    QString encryptedCode;
    qint64 goodsId = 0;  // the menu goods the unit is for
    QString skuId;
    qint64 certificateId = 0;
    KELO_JSON_MODEL(SaleDouyinVerifyCertificatePrepareItem)
};

// A prepared Douyin coupon: the answer of the Douyin prepare call.
struct TiktokVerifyGoodsLsModel {
    qint64 couponNum = 0;                                                   // units still free to bind
    std::optional<qint64> usedCouponNum;                                    // client: units bound to bag lines
    std::optional<QString> couponNo;                                        // client: the typed code
    std::optional<QList<SaleDouyinVerifyCertificatePrepareItem>> goodsMap;  // one entry per free unit
    QString title;
    QString verifyToken;  // not empty while the coupon is being redeemed
    QList<QString> encryptedCode;
    qint64 certificateId = 0;
    double originalAmount = 0;              // default 0
    double payAmount = 0;                   // default 0
    QString productId;                      // default ""
    QString orderId;                        // default ""
    std::optional<QList<qint64>> goodsIds;  // client: the menu goods listed for the coupon
    qint64 couponType = 0;                  // default 0; 1: a voucher
    KELO_JSON_MODEL(TiktokVerifyGoodsLsModel)
};

// A prepared Meituan coupon: the answer of the Meituan prepare call.
struct MeituanVerifyPrepareResp {
    qint64 couponNum = 0;   // units still free to bind
    qint64 couponType = 0;  // 1 set-meal coupon, 2 voucher
    QList<qint64> goodsId;  // default []; the goods it is for unless isAllGoods is 1
    qint64 isAllGoods = 0;
    qint64 meituanCouponId = 0;
    double nominalValue = 0;
    double price = 0;
    QString title;
    std::optional<QList<QString>> couponCode;
    std::optional<qint64> usedCouponNum;  // absent or null read as 0; client: units bound to bag lines
    QString code;              // default ""; client: the code in use
    KELO_JSON_MODEL(MeituanVerifyPrepareResp)
};

}  // namespace kelo
