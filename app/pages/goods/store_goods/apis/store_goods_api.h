#pragma once
// The catalogue endpoints under api/goods/v1/: goods, categories, specs,
// attributes, add-ons and their categories, product groups, units, and the
// synchronisation of a saved goods item or add-on into the store's sales
// list. Stateless: each user makes its own instance. Every method sends its
// path as written (some with a leading slash, some without; the HTTP client
// sends both against the one base address), leaves the client's toast of a
// refusal on, and completes with the outcome: taken, refused, or unknown
// when no readable answer came. A change whose outcome is unknown is the
// caller's to tell; each one's declaration beside it says how it settles.
//
//   StoreGoodsApi().storeSpecListGet(9999, storeId, brandScope).then(this, [this](const auto& r) {
//       if (const auto* a = r.taken(); a && a->data) show(a->data->list);
//   });
//
// `isStoreAddBrand` says which catalogue an operation works on: true the
// brand's, false the signed-in store's own.
#include "pages/goods/store_goods/apis/store_goods_catalogue_models.h"
#include "pages/goods/store_goods/apis/store_goods_models.h"
#include "request/api_outcome.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"
#include "utils/json/json.h"
#include "utils/result.h"

#include <QList>
#include <optional>

namespace kelo::store_goods {

class StoreGoodsApi {
public:
    // Goods.
    Future<ApiOutcome<StoreBrandGoodsInterface>> storeBrandGoodsListGet(const Json::Object& query) const;
    Future<ApiOutcome<StorePrivateGoodsInterface>> storePrivateGoodsListGet(const Json::Object& query) const;
    Future<ApiOutcome<BaseApiModelEx<StoreGoodsDetailModel>>> storeGoodsDetailGet(qint64 id) const;
    Future<ApiOutcome<StoreGoodsCreateInterface>> storeGoodsCreate(const StoreGoodsStructReq& req) const;
    Future<ApiOutcome<StoreGoodsCreateInterface>> storeGoodsUpdate(const StoreGoodsStructReq& req) const;
    Future<ApiOutcome<BaseApiModel>> storeGoodsSync(const StoreGoodsSyncReq& req) const;
    // One goods item per call, although the body is a list.
    Future<ApiOutcome<BaseApiModel>> storePrivateGoodsDelete(qint64 goodsId, qint64 storeId) const;
    Future<ApiOutcome<BaseApiModelEx<GoodsUnitListResp>>> unitListGet() const;
    Future<ApiOutcome<BaseApiModelEx<GoodsSpecMapListResp>>> specListGet(const GetSpecListReq& query) const;

    // Categories.
    Future<ApiOutcome<StoreGoodsCategoryListInterface>> storeCategoryListGet(const Json::Object& query) const;
    // The same path as storeCategoryListGet, read by the library's record.
    Future<ApiOutcome<StoreGoodsCateInterface>> storeGoodsCate(const Json::Object& query) const;
    Future<ApiOutcome<GoodsCategorySelectorListResp>> selectorCategoryListGet(const Json::Object& query) const;
    Future<ApiOutcome<BaseApiModelEx<GoodsCateDetailModel>>> storeCateDetailGet(qint64 id) const;
    Future<ApiOutcome<GoodsCategoryCreateInterface>> storeCategoryCreate(const GoodsCategoryStruct& category,
                                                                         bool isStoreAddBrand) const;
    // The back-end finds the category by its id: the update always goes
    // with isStoreAddBrand false, whichever catalogue is being edited.
    Future<ApiOutcome<BaseApiModelEx<BasePostModel>>> storeCategoryUpdate(const GoodsCategoryStruct& category) const;
    Future<ApiOutcome<BaseApiModel>> storeCateDelete(qint64 id) const;
    Future<ApiOutcome<BaseApiModel>> batchSetDisplayOrder(const QList<qint64>& ids) const;
    Future<ApiOutcome<BaseApiModel>> updateGoodsIdsSort(qint64 categoryId, const QList<qint64>& goodsIds) const;

    // Specs. `showBrand` is always sent, null when not given.
    Future<ApiOutcome<StoreSpecsInterface>> storeSpecListGet(qint64 pageSize, qint64 storeId, bool isStoreAddBrand,
                                                             std::optional<bool> showBrand = std::nullopt) const;
    Future<ApiOutcome<StoreSpecCreateInterface>> storeSpecCreate(const GoodsSpecStruct& spec,
                                                                 bool isStoreAddBrand) const;
    Future<ApiOutcome<BaseApiModel>> storeSpecUpdate(qint64 id, const QString& name, qint64 parentId,
                                                     qint64 storeId) const;
    Future<ApiOutcome<BaseApiModel>> storeSpecDelete(qint64 id, qint64 storeId) const;
    Future<ApiOutcome<BaseApiModel>> storeGoodsSpecStickTop(qint64 id) const;

    // Attributes.
    Future<ApiOutcome<StoreGoodsAttrLsInterface>> storeAttrListGet(qint64 storeId, bool isStoreAddBrand) const;
    Future<ApiOutcome<StoreAttrCreateInterface>> storeAttrCreate(const GoodsAttributeStruct& attr,
                                                                 bool isStoreAddBrand) const;
    Future<ApiOutcome<BaseApiModel>> storeAttrUpdate(qint64 id, const QString& name, qint64 storeId) const;
    Future<ApiOutcome<BaseApiModel>> storeAttrDelete(qint64 id, qint64 storeId) const;
    Future<ApiOutcome<BaseApiModel>> storeAttrUpStick(qint64 id) const;

    // Add-ons.
    Future<ApiOutcome<BaseApiModelEx<BaseListModel<GoodsIngredientListStruct>>>> storeIngredientLsGet(
        const StoreIngredientLsReq& query) const;
    Future<ApiOutcome<BaseApiModelEx<GoodsIngredientDetailModel>>> storeIngredientDetailGet(qint64 id) const;
    Future<ApiOutcome<BaseApiModelEx<BasePostModel>>> storeIngredientCreate(const GoodsIngredientStruct& ingredient,
                                                                            bool isStoreAddBrand) const;
    Future<ApiOutcome<BaseApiModelEx<BasePostModel>>> storeIngredientUpdate(
        const GoodsIngredientStruct& ingredient) const;
    Future<ApiOutcome<BaseApiModel>> storeIngredientDelete(qint64 id) const;
    Future<ApiOutcome<BaseApiModel>> setIngredientDisplayOrder(
        const QList<GoodsIngredientSetDisplayOrderItem>& items) const;
    Future<ApiOutcome<BaseApiModel>> storeIngredientSync(qint64 id, qint64 storeId, bool isRetainStock) const;

    // Add-on categories.
    Future<ApiOutcome<BaseApiModelEx<BaseListModel<GoodsIngredientCategoryListStruct>>>> storeIngredientCateLsGet(
        const StoreIngredientsCateLsReq& query) const;
    Future<ApiOutcome<BaseApiModelEx<BasePostModel>>> storeIngredientCateCreate(const QString& name, qint64 storeId,
                                                                                bool isStoreAddBrand) const;
    // A rename goes with version 0: the terminal keeps no versions of add-on categories.
    Future<ApiOutcome<BaseApiModel>> storeIngredientCateUpdate(qint64 id, const QString& name) const;
    Future<ApiOutcome<BaseApiModel>> storeIngredientCateDelete(qint64 id) const;
    Future<ApiOutcome<BaseApiModel>> storeIngredientCateUpStick(qint64 id) const;

    // Product groups. The list query leaves out its null keys.
    Future<ApiOutcome<BaseApiModelEx<GoodsCombinationListResp>>> storeCombinationLsGet(
        const StoreCombinationLsReq& query) const;
    Future<ApiOutcome<BaseApiModelEx<GoodsCombinationDetailModel>>> storeCombinationDetailGet(qint64 id) const;
    Future<ApiOutcome<BaseApiModelEx<BasePostModel>>> storeCombinationCreate(
        const GoodsCombinationCreateReq& req) const;
    Future<ApiOutcome<BaseApiModel>> storeCombinationUpdate(const GoodsCombinationCreateReq& req) const;
    Future<ApiOutcome<BaseApiModel>> storeCombinationDelete(qint64 id) const;
    Future<ApiOutcome<BaseApiModel>> storeCombinationStatusChange(const QList<qint64>& ids, qint64 status) const;
};

}  // namespace kelo::store_goods
