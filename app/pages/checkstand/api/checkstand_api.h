#pragma once
// The client of the back-end's checkstand endpoints: goods and categories,
// goods details, the server cart, the required-items plan, the open-item
// setting, member-coupon and points-mall redemption, and the preparation of
// Douyin and Meituan group-buy coupons.
//
// Stateless; make instances freely. Each method maps to one endpoint, sends
// through KeloHttpManager and completes with the answer read by its model's
// reader. A non-zero code is no error here: the envelope carries it (callers
// test `code`, 0 = success), and so does a transport failure, as the
// client's local code and text. The future completes with an error only when
// the client handed back no body or the answer cannot be read (the error
// names the failing key path, and the call logs it).
//
//   CheckstandApi().cartListPost(body).then(this, [this](const Result<CartListInterface>& r) {
//       if (!r || r->code != 0 || !r->data) return;  // keep the bag as it was
//       ...
//   });
//
// Messages: the client shows its toast for a non-zero code except where a
// method says otherwise; the sign-in codes are handled by the client for
// every method.
#include "pages/checkstand/models/checkstand_interfaces.h"
#include "pages/checkstand/models/must_plan_models.h"
#include "pages/checkstand/models/redemption_models.h"
#include "pages/checkstand/models/stored_goods_detail.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"
#include "utils/json/json.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace kelo {

// A batch of details in the form the menu cache keeps: each goods read,
// checked and kept (StoredGoodsDetail) where the answer was parsed, so the
// UI thread only files them.
struct StoredGoodsBatchEntry {
    qint64 code = 0;
    qint64 id = 0;
    StoredGoodsDetail detail;  // none unless code is 0
};
struct StoredGoodsDetailBatch : BaseApiModel {
    QList<StoredGoodsBatchEntry> goodsList;
};

class CheckstandApi {
public:
    // The code of an empty menu (no goods for this channel): never shown.
    static constexpr qint64 kNoGoodsCode = 314004;

    // GET goods/get-list. The client's messages are off; a non-zero code other
    // than kNoGoodsCode shows the answer's bare "msg" (when it has one) while
    // showToast is true. A goods record that does not read (a price is
    // required) fails the read (logged).
    // prepareList runs on the list where the answer was read (a worker
    // thread for a large one), so it may use nothing but the list.
    Future<Result<GoodsAndCateInterface>> goodsAndCateListGet(
        const Json::Object& query, bool showToast = true,
        std::function<void(QList<GoodsListStruct>&)> prepareList = {}) const;
    // GET goods/get-one; messages as showMsg, on when absent.
    Future<Result<GoodsDetailInterface>> goodsDetailGet(const Json::Object& query,
                                                        std::optional<bool> showMsg = std::nullopt) const;
    // POST goods/get-batch-one {"channel", "goodsList": [{"id"}...]}. An entry
    // that does not read fails the read (logged); entries come as answered.
    Future<Result<GoodsDetailBatchInterface>> goodsDetailBatchGet(const Json::Object& body) const;
    // The same call, its details stored as the menu cache keeps them. A
    // detail whose name is the same text as its goods' name in `listNames`
    // (by goods id) holds that text, shared, not a copy of its own.
    Future<Result<StoredGoodsDetailBatch>> goodsDetailBatchGetStored(
        const Json::Object& body, std::shared_ptr<const QHash<qint64, QString>> listNames = nullptr) const;
    // POST cart/get-list-post.
    Future<Result<CartListInterface>> cartListPost(const Json::Object& body) const;
    // POST cart/add; the answer's "data" is never read (always none).
    Future<Result<BaseApiModelEx<Json>>> goodsAddToCart(const Json::Object& body) const;
    // POST cart/batch-add {"goodsList": [...]}.
    Future<Result<BaseApiModel>> goodsBatchAddToCart(const Json::Object& body) const;
    // POST cart/cartAddSub; messages off.
    Future<Result<BaseApiModel>> goodsAddMinusFromCart(const Json::Object& body) const;
    // POST cart/remove.
    Future<Result<BaseApiModel>> cartGoodsRemove(const Json::Object& body) const;
    // POST cart/empty-cart {"channel": 0}, with "deskId" and "cartType"
    // (cartType, 0 when none) when a desk is given.
    Future<Result<BaseApiModel>> cartGoodsEmpty(std::optional<qint64> cartType = std::nullopt,
                                                std::optional<qint64> deskId = std::nullopt) const;
    // GET cart/check-goods {"channel": 0}.
    Future<Result<CartGoodsCheckInterface>> cartGoodsCheck() const;
    // GET cart/get-store-must-plan {"deskId", "orderType"}.
    Future<Result<BaseApiModelEx<GetStoreMustPlanResp>>> storeMustPlanGet(const Json::Object& query) const;
    // GET setting/noGoodsSetting.
    Future<Result<BaseApiModelEx<UnNumberedGoodsConfig>>> unNumberedGoodsConfig() const;
    // GET the member coupon of a redemption code {"verifyCode"}.
    Future<Result<BaseApiModelEx<AssistantMemberCouponVerifyDetailResp>>> couponVerifyDetailGet(
        const QString& verifyCode) const;
    // POST the redemption of a member coupon {"id"}.
    Future<Result<BaseApiModel>> couponConfirmVerify(const Json::Object& body) const;
    // GET the points-mall order of a redemption code {"verifyCode"}.
    Future<Result<BaseApiModelEx<CreditShopVerifyDetailResp>>> verifyDetailGet(const QString& verifyCode) const;
    // POST the redemption of a points-mall order {"creditShopOrderId", "goods"}.
    Future<Result<BaseApiModel>> confirmMallVerify(const Json::Object& body) const;
    // GET the Douyin coupon prepare {"code" or "shortUrl", "couponType"}.
    Future<Result<TiktokVerifyGoodsLsInterface>> tiktokVerifyGoodsLiSearch(const Json::Object& query) const;
    // POST the Meituan coupon prepare {"code"}.
    Future<Result<BaseApiModelEx<MeituanVerifyPrepareResp>>> meituanVerifyGoodsLsSearch(const QString& code) const;
};

}  // namespace kelo
