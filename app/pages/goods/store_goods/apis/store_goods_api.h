#pragma once
// The catalogue endpoints under api/goods/v1/: goods, categories, specs,
// attributes, add-ons and their categories, product groups, units, and the
// synchronisation of a saved goods item or add-on into the store's sales
// list. Stateless: each user makes its own instance. Every method sends its
// path as written (some with a leading slash, some without; the HTTP client
// sends both against the one base address), leaves the client's error toast
// on, and completes with the answer as read; callers test `code`.
//
//   StoreGoodsApi().storeSpecListGet(9999, storeId, brandScope).then(this, [this](const auto& r) {
//       if (r && r->code == 0 && r->data) show(r->data->list);
//   });
//
// `isStoreAddBrand` says which catalogue an operation works on: true the
// brand's, false the signed-in store's own.
#include "pages/goods/store_goods/apis/store_goods_catalogue_models.h"
#include "pages/goods/store_goods/apis/store_goods_models.h"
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
    Future<Result<StoreBrandGoodsInterface>> storeBrandGoodsListGet(const Json::Object& query) const;
    Future<Result<StorePrivateGoodsInterface>> storePrivateGoodsListGet(const Json::Object& query) const;
    Future<Result<BaseApiModelEx<StoreGoodsDetailModel>>> storeGoodsDetailGet(qint64 id) const;
    Future<Result<StoreGoodsCreateInterface>> storeGoodsCreate(const StoreGoodsStructReq& req) const;
    Future<Result<StoreGoodsCreateInterface>> storeGoodsUpdate(const StoreGoodsStructReq& req) const;
    Future<Result<BaseApiModel>> storeGoodsSync(const StoreGoodsSyncReq& req) const;
    // One goods item per call, although the body is a list.
    Future<Result<BaseApiModel>> storePrivateGoodsDelete(qint64 goodsId, qint64 storeId) const;
    Future<Result<BaseApiModelEx<GoodsUnitListResp>>> unitListGet() const;
    Future<Result<BaseApiModelEx<GoodsSpecMapListResp>>> specListGet(const GetSpecListReq& query) const;

    // Categories.
    Future<Result<StoreGoodsCategoryListInterface>> storeCategoryListGet(const Json::Object& query) const;
    // The same path as storeCategoryListGet, read by the library's record.
    Future<Result<StoreGoodsCateInterface>> storeGoodsCate(const Json::Object& query) const;
    Future<Result<GoodsCategorySelectorListResp>> selectorCategoryListGet(const Json::Object& query) const;
    Future<Result<BaseApiModelEx<GoodsCateDetailModel>>> storeCateDetailGet(qint64 id) const;
    Future<Result<GoodsCategoryCreateInterface>> storeCategoryCreate(const GoodsCategoryStruct& category,
                                                                     bool isStoreAddBrand) const;
    // The back-end finds the category by its id: the update always goes
    // with isStoreAddBrand false, whichever catalogue is being edited.
    Future<Result<BaseApiModelEx<BasePostModel>>> storeCategoryUpdate(const GoodsCategoryStruct& category) const;
    Future<Result<BaseApiModel>> storeCateDelete(qint64 id) const;
    Future<Result<BaseApiModel>> batchSetDisplayOrder(const QList<qint64>& ids) const;
    Future<Result<BaseApiModel>> updateGoodsIdsSort(qint64 categoryId, const QList<qint64>& goodsIds) const;

    // Specs. `showBrand` is always sent, null when not given.
    Future<Result<StoreSpecsInterface>> storeSpecListGet(qint64 pageSize, qint64 storeId, bool isStoreAddBrand,
                                                         std::optional<bool> showBrand = std::nullopt) const;
    Future<Result<StoreSpecCreateInterface>> storeSpecCreate(const GoodsSpecStruct& spec, bool isStoreAddBrand) const;
    Future<Result<BaseApiModel>> storeSpecUpdate(qint64 id, const QString& name, qint64 parentId,
                                                 qint64 storeId) const;
    Future<Result<BaseApiModel>> storeSpecDelete(qint64 id, qint64 storeId) const;
    Future<Result<BaseApiModel>> storeGoodsSpecStickTop(qint64 id) const;

    // Attributes.
    Future<Result<StoreGoodsAttrLsInterface>> storeAttrListGet(qint64 storeId, bool isStoreAddBrand) const;
    Future<Result<StoreAttrCreateInterface>> storeAttrCreate(const GoodsAttributeStruct& attr,
                                                             bool isStoreAddBrand) const;
    Future<Result<BaseApiModel>> storeAttrUpdate(qint64 id, const QString& name, qint64 storeId) const;
    Future<Result<BaseApiModel>> storeAttrDelete(qint64 id, qint64 storeId) const;
    Future<Result<BaseApiModel>> storeAttrUpStick(qint64 id) const;

    // Add-ons.
    Future<Result<BaseApiModelEx<BaseListModel<GoodsIngredientListStruct>>>> storeIngredientLsGet(
        const StoreIngredientLsReq& query) const;
    Future<Result<BaseApiModelEx<GoodsIngredientDetailModel>>> storeIngredientDetailGet(qint64 id) const;
    Future<Result<BaseApiModelEx<BasePostModel>>> storeIngredientCreate(const GoodsIngredientStruct& ingredient,
                                                                        bool isStoreAddBrand) const;
    Future<Result<BaseApiModelEx<BasePostModel>>> storeIngredientUpdate(const GoodsIngredientStruct& ingredient) const;
    Future<Result<BaseApiModel>> storeIngredientDelete(qint64 id) const;
    Future<Result<BaseApiModel>> setIngredientDisplayOrder(const QList<GoodsIngredientSetDisplayOrderItem>& items) const;
    Future<Result<BaseApiModel>> storeIngredientSync(qint64 id, qint64 storeId, bool isRetainStock) const;

    // Add-on categories.
    Future<Result<BaseApiModelEx<BaseListModel<GoodsIngredientCategoryListStruct>>>> storeIngredientCateLsGet(
        const StoreIngredientsCateLsReq& query) const;
    Future<Result<BaseApiModelEx<BasePostModel>>> storeIngredientCateCreate(const QString& name, qint64 storeId,
                                                                            bool isStoreAddBrand) const;
    // A rename goes with version 0: the terminal keeps no versions of add-on categories.
    Future<Result<BaseApiModel>> storeIngredientCateUpdate(qint64 id, const QString& name) const;
    Future<Result<BaseApiModel>> storeIngredientCateDelete(qint64 id) const;
    Future<Result<BaseApiModel>> storeIngredientCateUpStick(qint64 id) const;

    // Product groups. The list query leaves out its null keys.
    Future<Result<BaseApiModelEx<GoodsCombinationListResp>>> storeCombinationLsGet(
        const StoreCombinationLsReq& query) const;
    Future<Result<BaseApiModelEx<GoodsCombinationDetailModel>>> storeCombinationDetailGet(qint64 id) const;
    Future<Result<BaseApiModelEx<BasePostModel>>> storeCombinationCreate(const GoodsCombinationCreateReq& req) const;
    Future<Result<BaseApiModel>> storeCombinationUpdate(const GoodsCombinationCreateReq& req) const;
    Future<Result<BaseApiModel>> storeCombinationDelete(qint64 id) const;
    Future<Result<BaseApiModel>> storeCombinationStatusChange(const QList<qint64>& ids, qint64 status) const;
};

}  // namespace kelo::store_goods
