#include "pages/goods/store_goods/apis/store_goods_api.h"

#include "request/api_call.h"

using namespace Qt::StringLiterals;

namespace kelo::store_goods {

namespace {

using Method = KeloHttpMethod;

Json::Object storeGoodsIdQuery(qint64 id) { return {{u"id"_s, Json(id)}}; }
Json storeGoodsIdBody(qint64 id) { return Json::object({{u"id"_s, Json(id)}}); }

Json storeGoodsIdList(const QList<qint64>& ids) {
    Json out = Json::array();
    for (qint64 id : ids) out.append(Json(id));
    return out;
}

// The body {data: record, isStoreAddBrand}.
template <typename T>
Json storeGoodsScoped(const T& record, bool isStoreAddBrand) {
    return Json::object({{u"data"_s, record.toJson()}, {u"isStoreAddBrand"_s, Json(isStoreAddBrand)}});
}

// A record's written map as a query, null keys kept.
template <typename T>
Json::Object storeGoodsQueryOf(const T& record) {
    return record.toJson().toObject();
}

template <typename T>
Future<Result<T>> storeGoodsCall(const QString& path, KeloHttpMethod method, const Json& data = {},
                                 const Json::Object& query = {}) {
    return legacyApiCall<T>(path, method, data, query);
}

}  // namespace

// ---- goods

Future<Result<StoreBrandGoodsInterface>> StoreGoodsApi::storeBrandGoodsListGet(const Json::Object& query) const {
    return storeGoodsCall<StoreBrandGoodsInterface>(u"api/goods/v1/goods/get-list"_s, Method::get, {}, query);
}

Future<Result<StorePrivateGoodsInterface>> StoreGoodsApi::storePrivateGoodsListGet(const Json::Object& query) const {
    return storeGoodsCall<StorePrivateGoodsInterface>(u"api/goods/v1/store/goods/get-store-private-goods-list"_s,
                                                      Method::get, {}, query);
}

Future<Result<BaseApiModelEx<StoreGoodsDetailModel>>> StoreGoodsApi::storeGoodsDetailGet(qint64 id) const {
    return storeGoodsCall<BaseApiModelEx<StoreGoodsDetailModel>>(u"api/goods/v1/goods/get"_s, Method::get, {},
                                                                 storeGoodsIdQuery(id));
}

// The body is the request written to text and parsed again: plain maps and
// lists only, the way the back-end's MD5 checks see it.
Future<Result<StoreGoodsCreateInterface>> StoreGoodsApi::storeGoodsCreate(const StoreGoodsStructReq& req) const {
    return storeGoodsCall<StoreGoodsCreateInterface>(u"api/goods/v1/goods/create"_s, Method::post,
                                                     Json::parse(json::toText(req)).value());
}

Future<Result<StoreGoodsCreateInterface>> StoreGoodsApi::storeGoodsUpdate(const StoreGoodsStructReq& req) const {
    return storeGoodsCall<StoreGoodsCreateInterface>(u"api/goods/v1/goods/update"_s, Method::post,
                                                     Json::parse(json::toText(req)).value());
}

Future<Result<BaseApiModel>> StoreGoodsApi::storeGoodsSync(const StoreGoodsSyncReq& req) const {
    return storeGoodsCall<BaseApiModel>(u"api/goods/v1/store/goods/store-assistant-goods-sync"_s, Method::post,
                                        req.toJson());
}

Future<Result<BaseApiModel>> StoreGoodsApi::storePrivateGoodsDelete(qint64 goodsId, qint64 storeId) const {
    Json entry = Json::object({{u"goodsId"_s, Json(goodsId)}, {u"storeId"_s, Json(storeId)}});
    return storeGoodsCall<BaseApiModel>(u"api/goods/v1/store/goods/delete-private-goods"_s, Method::post,
                                        Json::object({{u"data"_s, Json::array({std::move(entry)})}}));
}

Future<Result<BaseApiModelEx<GoodsUnitListResp>>> StoreGoodsApi::unitListGet() const {
    return storeGoodsCall<BaseApiModelEx<GoodsUnitListResp>>(u"api/goods/v1/goods/unit-list"_s, Method::get);
}

Future<Result<BaseApiModelEx<GoodsSpecMapListResp>>> StoreGoodsApi::specListGet(const GetSpecListReq& query) const {
    return storeGoodsCall<BaseApiModelEx<GoodsSpecMapListResp>>(u"api/goods/v1/goods/getSpecList"_s, Method::get, {},
                                                                storeGoodsQueryOf(query));
}

// ---- categories

Future<Result<StoreGoodsCategoryListInterface>> StoreGoodsApi::storeCategoryListGet(const Json::Object& query) const {
    return storeGoodsCall<StoreGoodsCategoryListInterface>(u"api/goods/v1/category/get-list"_s, Method::get, {}, query);
}

Future<Result<StoreGoodsCateInterface>> StoreGoodsApi::storeGoodsCate(const Json::Object& query) const {
    return storeGoodsCall<StoreGoodsCateInterface>(u"api/goods/v1/category/get-list"_s, Method::get, {}, query);
}

Future<Result<GoodsCategorySelectorListResp>> StoreGoodsApi::selectorCategoryListGet(const Json::Object& query) const {
    return storeGoodsCall<GoodsCategorySelectorListResp>(u"api/goods/v1/category/selector-list"_s, Method::get, {},
                                                         query);
}

Future<Result<BaseApiModelEx<GoodsCateDetailModel>>> StoreGoodsApi::storeCateDetailGet(qint64 id) const {
    return storeGoodsCall<BaseApiModelEx<GoodsCateDetailModel>>(u"api/goods/v1/category/get"_s, Method::get, {},
                                                                storeGoodsIdQuery(id));
}

Future<Result<GoodsCategoryCreateInterface>> StoreGoodsApi::storeCategoryCreate(const GoodsCategoryStruct& category,
                                                                                bool isStoreAddBrand) const {
    return storeGoodsCall<GoodsCategoryCreateInterface>(u"api/goods/v1/category/create"_s, Method::post,
                                                        storeGoodsScoped(category, isStoreAddBrand));
}

Future<Result<BaseApiModelEx<BasePostModel>>> StoreGoodsApi::storeCategoryUpdate(
    const GoodsCategoryStruct& category) const {
    return storeGoodsCall<BaseApiModelEx<BasePostModel>>(u"api/goods/v1/category/update"_s, Method::post,
                                                         storeGoodsScoped(category, false));
}

Future<Result<BaseApiModel>> StoreGoodsApi::storeCateDelete(qint64 id) const {
    return storeGoodsCall<BaseApiModel>(u"api/goods/v1/category/delete"_s, Method::post, storeGoodsIdBody(id));
}

Future<Result<BaseApiModel>> StoreGoodsApi::batchSetDisplayOrder(const QList<qint64>& ids) const {
    return storeGoodsCall<BaseApiModel>(u"/api/goods/v1/category/batchSetDisplayOrder"_s, Method::post,
                                        Json::object({{u"ids"_s, storeGoodsIdList(ids)}}));
}

Future<Result<BaseApiModel>> StoreGoodsApi::updateGoodsIdsSort(qint64 categoryId, const QList<qint64>& goodsIds) const {
    return storeGoodsCall<BaseApiModel>(
        u"/api/goods/v1/category/updateGoodsIdsSort"_s, Method::post,
        Json::object({{u"id"_s, Json(categoryId)}, {u"goodsIds"_s, storeGoodsIdList(goodsIds)}}));
}

// ---- specs

Future<Result<StoreSpecsInterface>> StoreGoodsApi::storeSpecListGet(qint64 pageSize, qint64 storeId,
                                                                    bool isStoreAddBrand,
                                                                    std::optional<bool> showBrand) const {
    const Json::Object query{{u"page"_s, Json(1)},
                             {u"pageSize"_s, Json(pageSize)},
                             {u"storeId"_s, Json(storeId)},
                             {u"isStoreAddBrand"_s, Json(isStoreAddBrand)},
                             {u"showBrand"_s, showBrand ? Json(*showBrand) : Json()}};
    return storeGoodsCall<StoreSpecsInterface>(u"api/goods/v1/spec/get-list"_s, Method::get, {}, query);
}

Future<Result<StoreSpecCreateInterface>> StoreGoodsApi::storeSpecCreate(const GoodsSpecStruct& spec,
                                                                        bool isStoreAddBrand) const {
    return storeGoodsCall<StoreSpecCreateInterface>(u"api/goods/v1/spec/create"_s, Method::post,
                                                    storeGoodsScoped(spec, isStoreAddBrand));
}

Future<Result<BaseApiModel>> StoreGoodsApi::storeSpecUpdate(qint64 id, const QString& name, qint64 parentId,
                                                            qint64 storeId) const {
    Json data = Json::object({{u"id"_s, Json(id)},
                              {u"storeId"_s, Json(storeId)},
                              {u"name"_s, Json(name)},
                              {u"parentId"_s, Json(parentId)}});
    return storeGoodsCall<BaseApiModel>(u"api/goods/v1/spec/update"_s, Method::post,
                                        Json::object({{u"data"_s, std::move(data)}}));
}

Future<Result<BaseApiModel>> StoreGoodsApi::storeSpecDelete(qint64 id, qint64 storeId) const {
    return storeGoodsCall<BaseApiModel>(u"api/goods/v1/spec/delete"_s, Method::post,
                                        Json::object({{u"id"_s, Json(id)}, {u"storeId"_s, Json(storeId)}}));
}

Future<Result<BaseApiModel>> StoreGoodsApi::storeGoodsSpecStickTop(qint64 id) const {
    return storeGoodsCall<BaseApiModel>(u"api/goods/v1/spec/set-stick"_s, Method::post, storeGoodsIdBody(id));
}

// ---- attributes

Future<Result<StoreGoodsAttrLsInterface>> StoreGoodsApi::storeAttrListGet(qint64 storeId, bool isStoreAddBrand) const {
    const Json::Object query{{u"page"_s, Json(1)},
                             {u"pageSize"_s, Json(9999)},
                             {u"storeId"_s, Json(storeId)},
                             {u"isStoreAddBrand"_s, Json(isStoreAddBrand)}};
    return storeGoodsCall<StoreGoodsAttrLsInterface>(u"api/goods/v1/attribute/get-list"_s, Method::get, {}, query);
}

Future<Result<StoreAttrCreateInterface>> StoreGoodsApi::storeAttrCreate(const GoodsAttributeStruct& attr,
                                                                        bool isStoreAddBrand) const {
    return storeGoodsCall<StoreAttrCreateInterface>(u"api/goods/v1/attribute/create"_s, Method::post,
                                                    storeGoodsScoped(attr, isStoreAddBrand));
}

Future<Result<BaseApiModel>> StoreGoodsApi::storeAttrUpdate(qint64 id, const QString& name, qint64 storeId) const {
    Json data = Json::object({{u"id"_s, Json(id)}, {u"storeId"_s, Json(storeId)}, {u"name"_s, Json(name)}});
    return storeGoodsCall<BaseApiModel>(u"api/goods/v1/attribute/update"_s, Method::post,
                                        Json::object({{u"data"_s, std::move(data)}}));
}

Future<Result<BaseApiModel>> StoreGoodsApi::storeAttrDelete(qint64 id, qint64 storeId) const {
    return storeGoodsCall<BaseApiModel>(u"api/goods/v1/attribute/delete"_s, Method::post,
                                        Json::object({{u"id"_s, Json(id)}, {u"storeId"_s, Json(storeId)}}));
}

Future<Result<BaseApiModel>> StoreGoodsApi::storeAttrUpStick(qint64 id) const {
    return storeGoodsCall<BaseApiModel>(u"api/goods/v1/attribute/set-stick"_s, Method::post, storeGoodsIdBody(id));
}

// ---- add-ons

Future<Result<BaseApiModelEx<BaseListModel<GoodsIngredientListStruct>>>> StoreGoodsApi::storeIngredientLsGet(
    const StoreIngredientLsReq& query) const {
    return storeGoodsCall<BaseApiModelEx<BaseListModel<GoodsIngredientListStruct>>>(
        u"/api/goods/v1/ingredient/get-list"_s, Method::get, {}, storeGoodsQueryOf(query));
}

Future<Result<BaseApiModelEx<GoodsIngredientDetailModel>>> StoreGoodsApi::storeIngredientDetailGet(qint64 id) const {
    return storeGoodsCall<BaseApiModelEx<GoodsIngredientDetailModel>>(u"/api/goods/v1/ingredient/get"_s, Method::get, {},
                                                                      storeGoodsIdQuery(id));
}

Future<Result<BaseApiModelEx<BasePostModel>>> StoreGoodsApi::storeIngredientCreate(
    const GoodsIngredientStruct& ingredient, bool isStoreAddBrand) const {
    return storeGoodsCall<BaseApiModelEx<BasePostModel>>(u"api/goods/v1/ingredient/create"_s, Method::post,
                                                         storeGoodsScoped(ingredient, isStoreAddBrand));
}

Future<Result<BaseApiModelEx<BasePostModel>>> StoreGoodsApi::storeIngredientUpdate(
    const GoodsIngredientStruct& ingredient) const {
    return storeGoodsCall<BaseApiModelEx<BasePostModel>>(u"api/goods/v1/ingredient/update"_s, Method::post,
                                                         Json::object({{u"data"_s, ingredient.toJson()}}));
}

Future<Result<BaseApiModel>> StoreGoodsApi::storeIngredientDelete(qint64 id) const {
    return storeGoodsCall<BaseApiModel>(u"/api/goods/v1/ingredient/delete"_s, Method::post, storeGoodsIdBody(id));
}

Future<Result<BaseApiModel>> StoreGoodsApi::setIngredientDisplayOrder(
    const QList<GoodsIngredientSetDisplayOrderItem>& items) const {
    Json list = Json::array();
    for (const GoodsIngredientSetDisplayOrderItem& item : items) list.append(item.toJson());
    return storeGoodsCall<BaseApiModel>(u"/api/goods/v1/ingredient/set-display-order"_s, Method::post,
                                        Json::object({{u"data"_s, std::move(list)}}));
}

Future<Result<BaseApiModel>> StoreGoodsApi::storeIngredientSync(qint64 id, qint64 storeId, bool isRetainStock) const {
    return storeGoodsCall<BaseApiModel>(
        u"api/goods/v1/store/ingredient/store-assistant-ingredient-sync"_s, Method::post,
        Json::object({{u"id"_s, Json(id)}, {u"storeId"_s, Json(storeId)}, {u"isRetainStock"_s, Json(isRetainStock)}}));
}

// ---- add-on categories

Future<Result<BaseApiModelEx<BaseListModel<GoodsIngredientCategoryListStruct>>>>
StoreGoodsApi::storeIngredientCateLsGet(const StoreIngredientsCateLsReq& query) const {
    return storeGoodsCall<BaseApiModelEx<BaseListModel<GoodsIngredientCategoryListStruct>>>(
        u"api/goods/v1/ingredient-category/get-list"_s, Method::get, {}, storeGoodsQueryOf(query));
}

Future<Result<BaseApiModelEx<BasePostModel>>> StoreGoodsApi::storeIngredientCateCreate(const QString& name,
                                                                                       qint64 storeId,
                                                                                       bool isStoreAddBrand) const {
    Json data = Json::object({{u"name"_s, Json(name)}, {u"storeId"_s, Json(storeId)}});
    return storeGoodsCall<BaseApiModelEx<BasePostModel>>(
        u"api/goods/v1/ingredient-category/create"_s, Method::post,
        Json::object({{u"data"_s, std::move(data)}, {u"isStoreAddBrand"_s, Json(isStoreAddBrand)}}));
}

Future<Result<BaseApiModel>> StoreGoodsApi::storeIngredientCateUpdate(qint64 id, const QString& name) const {
    Json data = Json::object({{u"id"_s, Json(id)}, {u"version"_s, Json(0)}, {u"name"_s, Json(name)}});
    return storeGoodsCall<BaseApiModel>(u"api/goods/v1/ingredient-category/update"_s, Method::post,
                                        Json::object({{u"data"_s, std::move(data)}}));
}

Future<Result<BaseApiModel>> StoreGoodsApi::storeIngredientCateDelete(qint64 id) const {
    return storeGoodsCall<BaseApiModel>(u"api/goods/v1/ingredient-category/delete"_s, Method::post,
                                        storeGoodsIdBody(id));
}

Future<Result<BaseApiModel>> StoreGoodsApi::storeIngredientCateUpStick(qint64 id) const {
    return storeGoodsCall<BaseApiModel>(u"api/goods/v1/ingredient-category/set-stick"_s, Method::post,
                                        storeGoodsIdBody(id));
}

// ---- product groups

Future<Result<BaseApiModelEx<GoodsCombinationListResp>>> StoreGoodsApi::storeCombinationLsGet(
    const StoreCombinationLsReq& query) const {
    Json::Object written = storeGoodsQueryOf(query);
    std::erase_if(written, [](const Json::Member& m) { return m.second.isNull(); });
    return storeGoodsCall<BaseApiModelEx<GoodsCombinationListResp>>(u"/api/goods/v1/combination/get-list"_s, Method::get,
                                                                    {}, written);
}

Future<Result<BaseApiModelEx<GoodsCombinationDetailModel>>> StoreGoodsApi::storeCombinationDetailGet(qint64 id) const {
    return storeGoodsCall<BaseApiModelEx<GoodsCombinationDetailModel>>(u"/api/goods/v1/combination/get"_s, Method::get,
                                                                       {}, storeGoodsIdQuery(id));
}

Future<Result<BaseApiModelEx<BasePostModel>>> StoreGoodsApi::storeCombinationCreate(
    const GoodsCombinationCreateReq& req) const {
    return storeGoodsCall<BaseApiModelEx<BasePostModel>>(u"/api/goods/v1/combination/create"_s, Method::post,
                                                         req.toJson());
}

Future<Result<BaseApiModel>> StoreGoodsApi::storeCombinationUpdate(const GoodsCombinationCreateReq& req) const {
    return storeGoodsCall<BaseApiModel>(u"/api/goods/v1/combination/update"_s, Method::post, req.toJson());
}

Future<Result<BaseApiModel>> StoreGoodsApi::storeCombinationDelete(qint64 id) const {
    return storeGoodsCall<BaseApiModel>(u"/api/goods/v1/combination/delete"_s, Method::post, storeGoodsIdBody(id));
}

Future<Result<BaseApiModel>> StoreGoodsApi::storeCombinationStatusChange(const QList<qint64>& ids,
                                                                         qint64 status) const {
    return storeGoodsCall<BaseApiModel>(u"/api/goods/v1/combination/change-status"_s, Method::post,
                                        Json::object({{u"ids"_s, storeGoodsIdList(ids)}, {u"status"_s, Json(status)}}));
}

}  // namespace kelo::store_goods
