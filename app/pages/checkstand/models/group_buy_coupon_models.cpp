#include "pages/checkstand/models/group_buy_coupon_models.h"

#include "utils/json/model_def.h"

namespace kelo {

KELO_JSON_FIELDS(TiktokVerifySelectedCoupon, md5, skuId, title, verifyToken, encryptedCode, couponNo, certificateId,
                 tempCertificateId, discountPrice, isOld, numForCheckout, certificateIdList, encryptedCodeList)

KELO_JSON_FIELDS(AssistantSaleMeituanVerifyReqSelectedCouponInfo, code, md5, meituanCouponId, title, goodsNum,
                 discountPrice, isOld, numForCheckout)

KELO_JSON_FIELDS(SaleDouyinVerifyCertificatePrepareItem, encryptedCode, goodsId, skuId, certificateId)

KELO_JSON_DEFINE(TiktokVerifyGoodsLsModel) {
    KELO_FIELDS(couponNum, usedCouponNum, couponNo, goodsMap, title, verifyToken, encryptedCode, certificateId);
    KELO_DEFAULTS(originalAmount, payAmount, productId, orderId);
    KELO_FIELDS(goodsIds);
    KELO_DEFAULTS(couponType);
}

KELO_JSON_DEFINE(MeituanVerifyPrepareResp) {
    KELO_FIELDS(couponNum, couponType);
    KELO_DEFAULTS(goodsId);
    KELO_FIELDS(isAllGoods, meituanCouponId, nominalValue, price, title, couponCode);
    KELO_READ_DEFAULT(usedCouponNum, 0);
    KELO_DEFAULTS(code);
}

}  // namespace kelo
