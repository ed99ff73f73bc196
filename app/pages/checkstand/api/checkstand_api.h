#pragma once
// The client of the back-end's checkstand endpoints: goods and categories,
// goods details, the server cart, the required-items plan, the open-item
// setting, member-coupon and points-mall redemption, and the preparation of
// Douyin and Meituan group-buy coupons.
//
// Stateless; make instances freely. Each method maps to one endpoint, sends
// through KeloHttpManager and completes with one of three outcomes
// (request/api_outcome.h): taken (the answer of code 0, read by its model's
// reader), refused (the back-end's code and words) or unknown (no readable
// answer; an answer that does not read names the failing key path in the log).
//
//   CheckstandApi().cartListPost(body).then(this, [this](const ApiOutcome<CartListInterface>& r) {
//       const CartListInterface* a = r.taken();
//       if (!a || !a->data) return;  // keep the bag as it was
//       ...
//   });
//
// Messages: the client shows its toast for a refusal except where a method
// says otherwise, and for a lost answer of a read; a lost answer of a change
// (the server cart's add, count change, removal and emptying, the two
// redemption confirms) is its caller's to tell and to settle. The sign-in
// codes are handled by the client for every method.
#include "pages/checkstand/models/checkstand_interfaces.h"
#include "pages/checkstand/models/must_plan_models.h"
#include "pages/checkstand/models/redemption_models.h"
#include "pages/checkstand/models/stored_goods_detail.h"
#include "request/api_outcome.h"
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
    Future<ApiOutcome<GoodsAndCateInterface>> goodsAndCateListGet(
        const Json::Object& query, bool showToast = true,
        std::function<void(QList<GoodsListStruct>&)> prepareList = {}) const;
    // GET goods/get-one; messages as showMsg, on when absent.
    Future<ApiOutcome<GoodsDetailInterface>> goodsDetailGet(const Json::Object& query,
                                                        std::optional<bool> showMsg = std::nullopt) const;
    // POST goods/get-batch-one {"channel", "goodsList": [{"id"}...]}. An entry
    // that does not read fails the read (logged); entries come as answered.
    Future<ApiOutcome<GoodsDetailBatchInterface>> goodsDetailBatchGet(const Json::Object& body) const;
    // The same call, its details stored as the menu cache keeps them. A
    // detail whose name is the same text as its goods' name in `listNames`
    // (by goods id) holds that text, shared, not a copy of its own; so does
    // one whose name, bar codes or categories equal its tile's in `tiles`.
    Future<ApiOutcome<StoredGoodsDetailBatch>> goodsDetailBatchGetStored(
        const Json::Object& body, std::shared_ptr<const QHash<qint64, QString>> listNames = nullptr,
        TileShares tiles = {}) const;
    // POST cart/get-list-post.
    Future<ApiOutcome<CartListInterface>> cartListPost(const Json::Object& body, bool showMsg = true) const;
    // POST cart/add; the answer's "data" is never read (always none).
    Future<ApiOutcome<BaseApiModelEx<Json>>> goodsAddToCart(const Json::Object& body) const;
    // POST cart/batch-add {"goodsList": [...]}.
    Future<ApiOutcome<BaseApiModel>> goodsBatchAddToCart(const Json::Object& body) const;
    // POST cart/cartAddSub; messages off.
    Future<ApiOutcome<BaseApiModel>> goodsAddMinusFromCart(const Json::Object& body) const;
    // POST cart/remove.
    Future<ApiOutcome<BaseApiModel>> cartGoodsRemove(const Json::Object& body) const;
    // POST cart/empty-cart {"channel": 0}, with "deskId" and "cartType"
    // (cartType, 0 when none) when a desk is given.
    Future<ApiOutcome<BaseApiModel>> cartGoodsEmpty(std::optional<qint64> cartType = std::nullopt,
                                                std::optional<qint64> deskId = std::nullopt) const;
    // GET cart/check-goods {"channel": 0}.
    Future<ApiOutcome<CartGoodsCheckInterface>> cartGoodsCheck() const;
    // GET cart/get-store-must-plan {"deskId", "orderType"}.
    Future<ApiOutcome<BaseApiModelEx<GetStoreMustPlanResp>>> storeMustPlanGet(const Json::Object& query) const;
    // GET setting/noGoodsSetting.
    Future<ApiOutcome<BaseApiModelEx<UnNumberedGoodsConfig>>> unNumberedGoodsConfig() const;
    // GET the member coupon of a redemption code {"verifyCode"}.
    Future<ApiOutcome<BaseApiModelEx<AssistantMemberCouponVerifyDetailResp>>> couponVerifyDetailGet(
        const QString& verifyCode, bool showMsg = true) const;
    // POST the redemption of a member coupon {"id"}.
    Future<ApiOutcome<BaseApiModel>> couponConfirmVerify(const Json::Object& body) const;
    // GET the points-mall order of a redemption code {"verifyCode"}.
    Future<ApiOutcome<BaseApiModelEx<CreditShopVerifyDetailResp>>> verifyDetailGet(const QString& verifyCode,
                                                                               bool showMsg = true) const;
    // POST the redemption of a points-mall order {"creditShopOrderId", "goods"}.
    Future<ApiOutcome<BaseApiModel>> confirmMallVerify(const Json::Object& body) const;
    // GET the Douyin coupon prepare {"code" or "shortUrl", "couponType"}.
    Future<ApiOutcome<TiktokVerifyGoodsLsInterface>> tiktokVerifyGoodsLiSearch(const Json::Object& query) const;
    // POST the Meituan coupon prepare {"code"}.
    Future<ApiOutcome<BaseApiModelEx<MeituanVerifyPrepareResp>>> meituanVerifyGoodsLsSearch(const QString& code) const;
};

}  // namespace kelo
