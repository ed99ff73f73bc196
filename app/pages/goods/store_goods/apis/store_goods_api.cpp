/*
 * Turns each catalogue operation into one HTTP request and returns the future of its outcome.
 * Reads go through storeGoodsCall with a path, GET and mostly a query; writes go through
 * storeGoodsChange with a StoreChange constant that fixes the method, the path and how a lost
 * answer is settled, so the methods themselves do little but build JSON. The small builders at the
 * top give bodies and queries their common shapes. Nothing is kept between calls; the one order
 * asked of callers is that after a create of unknown outcome the matching list is read before a
 * second create.
 */
#include "pages/goods/store_goods/apis/store_goods_api.h"

#include "request/api_call.h"

using namespace Qt::StringLiterals;

namespace kelo::store_goods {

namespace {

using Method = KeloHttpMethod;

// The query and the body form of the same one-key map: reads want a Json::Object for the query,
// changes want a Json value for the body. For id 42 both hold {"id": 42}.
Json::Object storeGoodsIdQuery(qint64 id) { return {{u"id"_s, Json(id)}}; }
Json storeGoodsIdBody(qint64 id) { return Json::object({{u"id"_s, Json(id)}}); }

// Keeps the caller's order and any duplicates, which matters because the order endpoints take the
// sequence itself as the new order. It starts from an explicit array, so an empty list is written
// as [] and not as null.
Json storeGoodsIdList(const QList<qint64>& ids) {
    Json out = Json::array();
    for (qint64 id : ids) out.append(Json(id));
    return out;
}

// The body {data: record, isStoreAddBrand}.
template <typename T>
Json storeGoodsScoped(const T& record, bool isStoreAddBrand) {
    // The flag sits beside data and not inside the record, and it is written when false as well. A
    // record {"name": "A"} with the flag true becomes {"data": {"name": "A"}, "isStoreAddBrand":
    // true}. Any type with a toJson() can be passed.
    return Json::object({{u"data"_s, record.toJson()}, {u"isStoreAddBrand"_s, Json(isStoreAddBrand)}});
}

// A record's written map as a query, null keys kept.
template <typename T>
Json::Object storeGoodsQueryOf(const T& record) {
    // The record has to write itself as an object, since its members become the query's keys.
    // storeCombinationLsGet drops the null ones afterwards; the other list reads built this way
    // send them.
    return record.toJson().toObject();
}

// T appears only in the return type, so it cannot be deduced and each caller names the answer's
// record. The body comes before the query, which is why reads that have a query pass {} in its
// place.
template <typename T>
Future<ApiOutcome<T>> storeGoodsCall(const QString& path, KeloHttpMethod method, const Json& data = {},
                                     const Json::Object& query = {}) {
    return apiCall<T>(path, method, data, query);
}

// There is no query parameter: all that a change has to say goes in the body. Method and path come
// with the constant, so a path cannot be paired with another endpoint's settling rule at the call
// site.
template <typename T>
Future<ApiOutcome<T>> storeGoodsChange(const StoreChange& change, const Json& data) {
    return apiChange<T>(change, data);
}

// A create names nothing but what the cashier typed, and another terminal
// or the back office may make the same record meanwhile: a record read back
// proves nothing, so a lost one is told unknown and the list read before a
// second one goes. An edit, a removal, a reorder or a sync sets what it
// names to what it carries: a second one leaves the store as the first did
// (a removal sent again is refused as gone, and the list read shows it).
const StoreChange kLibGoodsCreate{KeloHttpMethod::post, u"api/goods/v1/goods/create"_s, Settle::toldUnknown,
                                  u"the goods list is read before a second create"_s};
// Resending holds because the body carries whole values and not a difference. Setting a price to
// 12 twice leaves 12, while a body meaning "add 2" would count twice and would have to be
// toldUnknown instead.
const StoreChange kLibGoodsUpdate{KeloHttpMethod::post, u"api/goods/v1/goods/update"_s, Settle::safeToResend,
                                  u"sets the goods to the record it carries"_s};
// Neither storeGoodsCreate nor storeGoodsUpdate sends this one. A caller that wants the saved
// goods in the sales list calls storeGoodsSync as a step of its own.
const StoreChange kLibGoodsSync{KeloHttpMethod::post, u"api/goods/v1/store/goods/store-assistant-goods-sync"_s,
                                Settle::safeToResend, u"puts the saved goods into the sales list again"_s};
// With a resend, a refusal does not prove that the goods are still there: if the first removal was
// taken and its answer lost, the second is refused although the work is done. The same holds for
// the other delete constants below.
const StoreChange kLibGoodsDelete{KeloHttpMethod::post, u"api/goods/v1/store/goods/delete-private-goods"_s,
                                  Settle::safeToResend, u"a second removal is refused as gone"_s};
const StoreChange kLibCategoryCreate{KeloHttpMethod::post, u"api/goods/v1/category/create"_s, Settle::toldUnknown,
                                     u"the category list is read before a second create"_s};
const StoreChange kLibCategoryUpdate{KeloHttpMethod::post, u"api/goods/v1/category/update"_s, Settle::safeToResend,
                                     u"sets the category to the record it carries"_s};
const StoreChange kLibCategoryDelete{KeloHttpMethod::post, u"api/goods/v1/category/delete"_s, Settle::safeToResend,
                                     u"a second removal is refused as gone"_s};
// The body is the list of ids in its new order and not a move of one entry. A relative move, such
// as one place up, would shift the category again on each resend and could not be marked
// safeToResend.
const StoreChange kLibCategoryOrder{KeloHttpMethod::post, u"api/goods/v1/category/batchSetDisplayOrder"_s,
                                    Settle::safeToResend, u"sets the categories' order to the one it carries"_s};
const StoreChange kLibCategoryGoodsOrder{KeloHttpMethod::post, u"api/goods/v1/category/updateGoodsIdsSort"_s,
                                         Settle::safeToResend,
                                         u"sets the category's goods order to the one it carries"_s};
const StoreChange kLibSpecCreate{KeloHttpMethod::post, u"api/goods/v1/spec/create"_s, Settle::toldUnknown,
                                 u"the spec list is read before a second create"_s};
const StoreChange kLibSpecUpdate{KeloHttpMethod::post, u"api/goods/v1/spec/update"_s, Settle::safeToResend,
                                 u"sets the spec's name"_s};
const StoreChange kLibSpecDelete{KeloHttpMethod::post, u"api/goods/v1/spec/delete"_s, Settle::safeToResend,
                                 u"a second removal is refused as gone"_s};
// The body is only the id, and the target place is fixed by the endpoint as the first one, so a
// repeat finds the spec already there. The other set-stick constants rest on the same reasoning.
const StoreChange kLibSpecStick{KeloHttpMethod::post, u"api/goods/v1/spec/set-stick"_s, Settle::safeToResend,
                                u"puts the spec first, where a second one leaves it"_s};
const StoreChange kLibAttrCreate{KeloHttpMethod::post, u"api/goods/v1/attribute/create"_s, Settle::toldUnknown,
                                 u"the attribute list is read before a second create"_s};
const StoreChange kLibAttrUpdate{KeloHttpMethod::post, u"api/goods/v1/attribute/update"_s, Settle::safeToResend,
                                 u"sets the attribute's name"_s};
const StoreChange kLibAttrDelete{KeloHttpMethod::post, u"api/goods/v1/attribute/delete"_s, Settle::safeToResend,
                                 u"a second removal is refused as gone"_s};
const StoreChange kLibAttrStick{KeloHttpMethod::post, u"api/goods/v1/attribute/set-stick"_s, Settle::safeToResend,
                                u"puts the attribute first, where a second one leaves it"_s};
const StoreChange kLibIngredientCreate{KeloHttpMethod::post, u"api/goods/v1/ingredient/create"_s, Settle::toldUnknown,
                                       u"the add-on list is read before a second create"_s};
const StoreChange kLibIngredientUpdate{KeloHttpMethod::post, u"api/goods/v1/ingredient/update"_s, Settle::safeToResend,
                                       u"sets the add-on to the record it carries"_s};
const StoreChange kLibIngredientDelete{KeloHttpMethod::post, u"api/goods/v1/ingredient/delete"_s, Settle::safeToResend,
                                       u"a second removal is refused as gone"_s};
const StoreChange kLibIngredientOrder{KeloHttpMethod::post, u"api/goods/v1/ingredient/set-display-order"_s,
                                      Settle::safeToResend, u"sets the add-ons' order to the one it carries"_s};
const StoreChange kLibIngredientSync{KeloHttpMethod::post,
                                     u"api/goods/v1/store/ingredient/store-assistant-ingredient-sync"_s,
                                     Settle::safeToResend, u"puts the saved add-on into the sales list again"_s};
const StoreChange kLibIngredientCateCreate{KeloHttpMethod::post, u"api/goods/v1/ingredient-category/create"_s,
                                           Settle::toldUnknown,
                                           u"the add-on category list is read before a second create"_s};
const StoreChange kLibIngredientCateUpdate{KeloHttpMethod::post, u"api/goods/v1/ingredient-category/update"_s,
                                           Settle::safeToResend, u"sets the add-on category's name"_s};
const StoreChange kLibIngredientCateDelete{KeloHttpMethod::post, u"api/goods/v1/ingredient-category/delete"_s,
                                           Settle::safeToResend, u"a second removal is refused as gone"_s};
const StoreChange kLibIngredientCateStick{KeloHttpMethod::post, u"api/goods/v1/ingredient-category/set-stick"_s,
                                          Settle::safeToResend,
                                          u"puts the add-on category first, where a second one leaves it"_s};
const StoreChange kLibCombinationCreate{KeloHttpMethod::post, u"api/goods/v1/combination/create"_s, Settle::toldUnknown,
                                        u"the product group list is read before a second create"_s};
const StoreChange kLibCombinationUpdate{KeloHttpMethod::post, u"api/goods/v1/combination/update"_s,
                                        Settle::safeToResend, u"sets the product group to the record it carries"_s};
const StoreChange kLibCombinationDelete{KeloHttpMethod::post, u"api/goods/v1/combination/delete"_s,
                                        Settle::safeToResend, u"a second removal is refused as gone"_s};
// The body names the status to reach and does not ask for a switch to the opposite one. Two sends
// with status 1 end at 1, where a toggle would end back at the start.
const StoreChange kLibCombinationStatus{KeloHttpMethod::post, u"api/goods/v1/combination/change-status"_s,
                                        Settle::safeToResend,
                                        u"sets the product groups' status to the one it carries"_s};

}  // namespace

// ---- goods

Future<ApiOutcome<StoreBrandGoodsInterface>> StoreGoodsApi::storeBrandGoodsListGet(const Json::Object& query) const {
    // The caller's query goes out as it is. No page, page size or store id is filled in here,
    // unlike in storeSpecListGet, so whatever the list needs has to be in the map already.
    return storeGoodsCall<StoreBrandGoodsInterface>(u"api/goods/v1/goods/get-list"_s, Method::get, {}, query);
}

Future<ApiOutcome<StorePrivateGoodsInterface>> StoreGoodsApi::storePrivateGoodsListGet(
    const Json::Object& query) const {
    return storeGoodsCall<StorePrivateGoodsInterface>(u"api/goods/v1/store/goods/get-store-private-goods-list"_s,
                                                      Method::get, {}, query);
}

// The id travels in the query and the body stays empty, as in the other detail reads.
Future<ApiOutcome<BaseApiModelEx<StoreGoodsDetailModel>>> StoreGoodsApi::storeGoodsDetailGet(qint64 id) const {
    return storeGoodsCall<BaseApiModelEx<StoreGoodsDetailModel>>(u"api/goods/v1/goods/get"_s, Method::get, {},
                                                                 storeGoodsIdQuery(id));
}

// The body is the request written to text and parsed again: plain maps and
// lists only, the way the back-end's MD5 checks see it.
Future<ApiOutcome<StoreGoodsCreateInterface>> StoreGoodsApi::storeGoodsCreate(const StoreGoodsStructReq& req) const {
    // value() takes the parse as having succeeded, so this rests on json::toText writing text that
    // Json::parse accepts. Only the create and the update of goods make this round trip; the other
    // changes hand over their JSON directly.
    return storeGoodsChange<StoreGoodsCreateInterface>(kLibGoodsCreate, Json::parse(json::toText(req)).value());
}

// Takes the same request type and the same round trip as the create, so the two bodies are built
// alike. Nothing is added beside req: it has to name the goods to change by itself. The constant
// makes the difference, both in the path and in allowing a resend.
Future<ApiOutcome<StoreGoodsCreateInterface>> StoreGoodsApi::storeGoodsUpdate(const StoreGoodsStructReq& req) const {
    return storeGoodsChange<StoreGoodsCreateInterface>(kLibGoodsUpdate, Json::parse(json::toText(req)).value());
}

// The request is the whole body, with no data wrapper around it, unlike the category, spec and
// attribute changes that send a record.
Future<ApiOutcome<BaseApiModel>> StoreGoodsApi::storeGoodsSync(const StoreGoodsSyncReq& req) const {
    return storeGoodsChange<BaseApiModel>(kLibGoodsSync, req.toJson());
}

Future<ApiOutcome<BaseApiModel>> StoreGoodsApi::storePrivateGoodsDelete(qint64 goodsId, qint64 storeId) const {
    // The endpoint takes a list under data, so the one pair is wrapped in an array. For goods 7 in
    // store 3 the body is {"data": [{"goodsId": 7, "storeId": 3}]}.
    Json entry = Json::object({{u"goodsId"_s, Json(goodsId)}, {u"storeId"_s, Json(storeId)}});
    return storeGoodsChange<BaseApiModel>(kLibGoodsDelete,
                                          Json::object({{u"data"_s, Json::array({std::move(entry)})}}));
}

Future<ApiOutcome<BaseApiModelEx<GoodsUnitListResp>>> StoreGoodsApi::unitListGet() const {
    return storeGoodsCall<BaseApiModelEx<GoodsUnitListResp>>(u"api/goods/v1/goods/unit-list"_s, Method::get);
}

// Not the list that storeSpecListGet reads: this one lies under goods/, has its own answer record,
// and takes its keys from the request record instead of separate arguments.
Future<ApiOutcome<BaseApiModelEx<GoodsSpecMapListResp>>> StoreGoodsApi::specListGet(const GetSpecListReq& query) const {
    return storeGoodsCall<BaseApiModelEx<GoodsSpecMapListResp>>(u"api/goods/v1/goods/getSpecList"_s, Method::get, {},
                                                                storeGoodsQueryOf(query));
}

// ---- categories

Future<ApiOutcome<StoreGoodsCategoryListInterface>> StoreGoodsApi::storeCategoryListGet(
    const Json::Object& query) const {
    return storeGoodsCall<StoreGoodsCategoryListInterface>(u"api/goods/v1/category/get-list"_s, Method::get, {}, query);
}

// Sends the same request as storeCategoryListGet and differs only in the record that reads the
// answer. The path is written in both, so a change to it has to be made twice.
Future<ApiOutcome<StoreGoodsCateInterface>> StoreGoodsApi::storeGoodsCate(const Json::Object& query) const {
    return storeGoodsCall<StoreGoodsCateInterface>(u"api/goods/v1/category/get-list"_s, Method::get, {}, query);
}

Future<ApiOutcome<GoodsCategorySelectorListResp>> StoreGoodsApi::selectorCategoryListGet(
    const Json::Object& query) const {
    return storeGoodsCall<GoodsCategorySelectorListResp>(u"api/goods/v1/category/selector-list"_s, Method::get, {},
                                                         query);
}

Future<ApiOutcome<BaseApiModelEx<GoodsCateDetailModel>>> StoreGoodsApi::storeCateDetailGet(qint64 id) const {
    return storeGoodsCall<BaseApiModelEx<GoodsCateDetailModel>>(u"api/goods/v1/category/get"_s, Method::get, {},
                                                                storeGoodsIdQuery(id));
}

// The flag comes from the caller because a new category has to say which catalogue it joins.
Future<ApiOutcome<GoodsCategoryCreateInterface>> StoreGoodsApi::storeCategoryCreate(const GoodsCategoryStruct& category,
                                                                                    bool isStoreAddBrand) const {
    return storeGoodsChange<GoodsCategoryCreateInterface>(kLibCategoryCreate,
                                                          storeGoodsScoped(category, isStoreAddBrand));
}

// Uses the same body shape as the create, so the flag's key is present with the value false and
// not left out. The answer is read as a BasePostModel envelope and not as the create's record.
Future<ApiOutcome<BaseApiModelEx<BasePostModel>>> StoreGoodsApi::storeCategoryUpdate(
    const GoodsCategoryStruct& category) const {
    return storeGoodsChange<BaseApiModelEx<BasePostModel>>(kLibCategoryUpdate, storeGoodsScoped(category, false));
}

Future<ApiOutcome<BaseApiModel>> StoreGoodsApi::storeCateDelete(qint64 id) const {
    return storeGoodsChange<BaseApiModel>(kLibCategoryDelete, storeGoodsIdBody(id));
}

// Position in the list is the only order information sent: ids 5, 2, 9 go out as {"ids": [5, 2,
// 9]}. The caller therefore passes the whole arrangement it wants, not just the category that was
// moved.
Future<ApiOutcome<BaseApiModel>> StoreGoodsApi::batchSetDisplayOrder(const QList<qint64>& ids) const {
    return storeGoodsChange<BaseApiModel>(kLibCategoryOrder, Json::object({{u"ids"_s, storeGoodsIdList(ids)}}));
}

Future<ApiOutcome<BaseApiModel>> StoreGoodsApi::updateGoodsIdsSort(qint64 categoryId,
                                                                   const QList<qint64>& goodsIds) const {
    // The category's id goes under the plain key id, and the goods under goodsIds in their new
    // order. For category 4 with goods 8 then 6 the body is {"id": 4, "goodsIds": [8, 6]}.
    return storeGoodsChange<BaseApiModel>(
        kLibCategoryGoodsOrder,
        Json::object({{u"id"_s, Json(categoryId)}, {u"goodsIds"_s, storeGoodsIdList(goodsIds)}}));
}

// ---- specs

Future<ApiOutcome<StoreSpecsInterface>> StoreGoodsApi::storeSpecListGet(qint64 pageSize, qint64 storeId,
                                                                        bool isStoreAddBrand,
                                                                        std::optional<bool> showBrand) const {
    // One page is asked for, and page is fixed at 1, so a caller that needs every spec passes a
    // pageSize above the number it expects. showBrand has three states on the wire: true, false,
    // and null when the caller gave none. Testing the optional before reading it keeps a given
    // false apart from no value.
    const Json::Object query{{u"page"_s, Json(1)},
                             {u"pageSize"_s, Json(pageSize)},
                             {u"storeId"_s, Json(storeId)},
                             {u"isStoreAddBrand"_s, Json(isStoreAddBrand)},
                             {u"showBrand"_s, showBrand ? Json(*showBrand) : Json()}};
    return storeGoodsCall<StoreSpecsInterface>(u"api/goods/v1/spec/get-list"_s, Method::get, {}, query);
}

// The answer is read into its own create record and not the plain BaseApiModel that the other spec
// changes use.
Future<ApiOutcome<StoreSpecCreateInterface>> StoreGoodsApi::storeSpecCreate(const GoodsSpecStruct& spec,
                                                                            bool isStoreAddBrand) const {
    return storeGoodsChange<StoreSpecCreateInterface>(kLibSpecCreate, storeGoodsScoped(spec, isStoreAddBrand));
}

Future<ApiOutcome<BaseApiModel>> StoreGoodsApi::storeSpecUpdate(qint64 id, const QString& name, qint64 parentId,
                                                                qint64 storeId) const {
    // The four fields go out on each rename, and none can be left out. A caller changing just the
    // name still has to supply the parentId and storeId to be sent with it. No isStoreAddBrand
    // goes along, unlike in the create.
    Json data = Json::object({{u"id"_s, Json(id)},
                              {u"storeId"_s, Json(storeId)},
                              {u"name"_s, Json(name)},
                              {u"parentId"_s, Json(parentId)}});
    return storeGoodsChange<BaseApiModel>(kLibSpecUpdate, Json::object({{u"data"_s, std::move(data)}}));
}

// Here id and storeId stand at the top level of the body. The update nests them under data, so the
// two shapes are not interchangeable.
Future<ApiOutcome<BaseApiModel>> StoreGoodsApi::storeSpecDelete(qint64 id, qint64 storeId) const {
    return storeGoodsChange<BaseApiModel>(kLibSpecDelete,
                                          Json::object({{u"id"_s, Json(id)}, {u"storeId"_s, Json(storeId)}}));
}

Future<ApiOutcome<BaseApiModel>> StoreGoodsApi::storeGoodsSpecStickTop(qint64 id) const {
    return storeGoodsChange<BaseApiModel>(kLibSpecStick, storeGoodsIdBody(id));
}

// ---- attributes

Future<ApiOutcome<StoreGoodsAttrLsInterface>> StoreGoodsApi::storeAttrListGet(qint64 storeId,
                                                                              bool isStoreAddBrand) const {
    // There is no page size to choose here, unlike for specs: one request for up to 9999
    // attributes stands for the whole list, and no second page is fetched.
    const Json::Object query{{u"page"_s, Json(1)},
                             {u"pageSize"_s, Json(9999)},
                             {u"storeId"_s, Json(storeId)},
                             {u"isStoreAddBrand"_s, Json(isStoreAddBrand)}};
    return storeGoodsCall<StoreGoodsAttrLsInterface>(u"api/goods/v1/attribute/get-list"_s, Method::get, {}, query);
}

Future<ApiOutcome<StoreAttrCreateInterface>> StoreGoodsApi::storeAttrCreate(const GoodsAttributeStruct& attr,
                                                                            bool isStoreAddBrand) const {
    return storeGoodsChange<StoreAttrCreateInterface>(kLibAttrCreate, storeGoodsScoped(attr, isStoreAddBrand));
}

Future<ApiOutcome<BaseApiModel>> StoreGoodsApi::storeAttrUpdate(qint64 id, const QString& name, qint64 storeId) const {
    // The shape of the spec rename without a parentId: {"data": {"id": 3, "storeId": 1, "name":
    // "Spicy"}} renames attribute 3 of store 1.
    Json data = Json::object({{u"id"_s, Json(id)}, {u"storeId"_s, Json(storeId)}, {u"name"_s, Json(name)}});
    return storeGoodsChange<BaseApiModel>(kLibAttrUpdate, Json::object({{u"data"_s, std::move(data)}}));
}

// Flat like the spec removal, with the store's id beside the attribute's. Category, add-on, add-on
// category and product group removals send the id alone.
Future<ApiOutcome<BaseApiModel>> StoreGoodsApi::storeAttrDelete(qint64 id, qint64 storeId) const {
    return storeGoodsChange<BaseApiModel>(kLibAttrDelete,
                                          Json::object({{u"id"_s, Json(id)}, {u"storeId"_s, Json(storeId)}}));
}

Future<ApiOutcome<BaseApiModel>> StoreGoodsApi::storeAttrUpStick(qint64 id) const {
    return storeGoodsChange<BaseApiModel>(kLibAttrStick, storeGoodsIdBody(id));
}

// ---- add-ons

Future<ApiOutcome<BaseApiModelEx<BaseListModel<GoodsIngredientListStruct>>>> StoreGoodsApi::storeIngredientLsGet(
    const StoreIngredientLsReq& query) const {
    // Fields that are null in the request record stay in the query as null keys, since
    // storeGoodsQueryOf filters nothing.
    return storeGoodsCall<BaseApiModelEx<BaseListModel<GoodsIngredientListStruct>>>(
        u"/api/goods/v1/ingredient/get-list"_s, Method::get, {}, storeGoodsQueryOf(query));
}

Future<ApiOutcome<BaseApiModelEx<GoodsIngredientDetailModel>>> StoreGoodsApi::storeIngredientDetailGet(
    qint64 id) const {
    return storeGoodsCall<BaseApiModelEx<GoodsIngredientDetailModel>>(u"/api/goods/v1/ingredient/get"_s, Method::get, {},
                                                                      storeGoodsIdQuery(id));
}

Future<ApiOutcome<BaseApiModelEx<BasePostModel>>> StoreGoodsApi::storeIngredientCreate(
    const GoodsIngredientStruct& ingredient, bool isStoreAddBrand) const {
    // The flag goes beside the record, as for categories, specs and attributes. The update below
    // sends data alone, so it does not go through storeGoodsScoped.
    return storeGoodsChange<BaseApiModelEx<BasePostModel>>(kLibIngredientCreate,
                                                           storeGoodsScoped(ingredient, isStoreAddBrand));
}

Future<ApiOutcome<BaseApiModelEx<BasePostModel>>> StoreGoodsApi::storeIngredientUpdate(
    const GoodsIngredientStruct& ingredient) const {
    return storeGoodsChange<BaseApiModelEx<BasePostModel>>(kLibIngredientUpdate,
                                                           Json::object({{u"data"_s, ingredient.toJson()}}));
}

Future<ApiOutcome<BaseApiModel>> StoreGoodsApi::storeIngredientDelete(qint64 id) const {
    return storeGoodsChange<BaseApiModel>(kLibIngredientDelete, storeGoodsIdBody(id));
}

Future<ApiOutcome<BaseApiModel>> StoreGoodsApi::setIngredientDisplayOrder(
    const QList<GoodsIngredientSetDisplayOrderItem>& items) const {
    // Each item writes its own entry, so this body is a list of objects under data, where
    // batchSetDisplayOrder sends bare ids under ids. Starting from an explicit array keeps data a
    // list when there are no items.
    Json list = Json::array();
    for (const GoodsIngredientSetDisplayOrderItem& item : items) list.append(item.toJson());
    return storeGoodsChange<BaseApiModel>(kLibIngredientOrder, Json::object({{u"data"_s, std::move(list)}}));
}

Future<ApiOutcome<BaseApiModel>> StoreGoodsApi::storeIngredientSync(qint64 id, qint64 storeId,
                                                                    bool isRetainStock) const {
    // The three values are top-level keys with no data wrapper, and isRetainStock is written
    // whether true or false, so the choice is stated in each request and not left to a default.
    return storeGoodsChange<BaseApiModel>(
        kLibIngredientSync,
        Json::object({{u"id"_s, Json(id)}, {u"storeId"_s, Json(storeId)}, {u"isRetainStock"_s, Json(isRetainStock)}}));
}

// ---- add-on categories

Future<ApiOutcome<BaseApiModelEx<BaseListModel<GoodsIngredientCategoryListStruct>>>>
StoreGoodsApi::storeIngredientCateLsGet(const StoreIngredientsCateLsReq& query) const {
    return storeGoodsCall<BaseApiModelEx<BaseListModel<GoodsIngredientCategoryListStruct>>>(
        u"api/goods/v1/ingredient-category/get-list"_s, Method::get, {}, storeGoodsQueryOf(query));
}

Future<ApiOutcome<BaseApiModelEx<BasePostModel>>> StoreGoodsApi::storeIngredientCateCreate(const QString& name,
                                                                                           qint64 storeId,
                                                                                           bool isStoreAddBrand) const {
    // Name and store id arrive as separate arguments and not as a record with toJson(), so the
    // body that storeGoodsScoped would give is put together by hand. A change to that common shape
    // has to be repeated here.
    Json data = Json::object({{u"name"_s, Json(name)}, {u"storeId"_s, Json(storeId)}});
    return storeGoodsChange<BaseApiModelEx<BasePostModel>>(
        kLibIngredientCateCreate,
        Json::object({{u"data"_s, std::move(data)}, {u"isStoreAddBrand"_s, Json(isStoreAddBrand)}}));
}

Future<ApiOutcome<BaseApiModel>> StoreGoodsApi::storeIngredientCateUpdate(qint64 id, const QString& name) const {
    // Unlike the spec and attribute renames, this one carries no storeId: the id alone names the
    // category. Version is a constant, so callers have no means of passing another.
    Json data = Json::object({{u"id"_s, Json(id)}, {u"version"_s, Json(0)}, {u"name"_s, Json(name)}});
    return storeGoodsChange<BaseApiModel>(kLibIngredientCateUpdate, Json::object({{u"data"_s, std::move(data)}}));
}

Future<ApiOutcome<BaseApiModel>> StoreGoodsApi::storeIngredientCateDelete(qint64 id) const {
    return storeGoodsChange<BaseApiModel>(kLibIngredientCateDelete, storeGoodsIdBody(id));
}

Future<ApiOutcome<BaseApiModel>> StoreGoodsApi::storeIngredientCateUpStick(qint64 id) const {
    return storeGoodsChange<BaseApiModel>(kLibIngredientCateStick, storeGoodsIdBody(id));
}

// ---- product groups

Future<ApiOutcome<BaseApiModelEx<GoodsCombinationListResp>>> StoreGoodsApi::storeCombinationLsGet(
    const StoreCombinationLsReq& query) const {
    // A copy of the record's map that can be trimmed; the caller's request stays as it was.
    Json::Object written = storeGoodsQueryOf(query);
    // Only null members go. A false, a zero or an empty text is a value and stays: {"name": null,
    // "status": 0} is sent as {"status": 0}. This has to run before the call, which takes the
    // query as it then stands.
    std::erase_if(written, [](const Json::Member& m) { return m.second.isNull(); });
    return storeGoodsCall<BaseApiModelEx<GoodsCombinationListResp>>(u"/api/goods/v1/combination/get-list"_s, Method::get,
                                                                    {}, written);
}

Future<ApiOutcome<BaseApiModelEx<GoodsCombinationDetailModel>>> StoreGoodsApi::storeCombinationDetailGet(
    qint64 id) const {
    return storeGoodsCall<BaseApiModelEx<GoodsCombinationDetailModel>>(u"/api/goods/v1/combination/get"_s, Method::get,
                                                                       {}, storeGoodsIdQuery(id));
}

// The request already is the whole body, so neither data nor isStoreAddBrand is added here.
// Whatever the endpoint needs at the top level has to come from the request's own toJson().
Future<ApiOutcome<BaseApiModelEx<BasePostModel>>> StoreGoodsApi::storeCombinationCreate(
    const GoodsCombinationCreateReq& req) const {
    return storeGoodsChange<BaseApiModelEx<BasePostModel>>(kLibCombinationCreate, req.toJson());
}

// Shares the create's request type, and no id is passed separately, so the request has to carry
// what tells the group to change. The answer is read as a plain BaseApiModel, where the create
// reads a BasePostModel.
Future<ApiOutcome<BaseApiModel>> StoreGoodsApi::storeCombinationUpdate(const GoodsCombinationCreateReq& req) const {
    return storeGoodsChange<BaseApiModel>(kLibCombinationUpdate, req.toJson());
}

Future<ApiOutcome<BaseApiModel>> StoreGoodsApi::storeCombinationDelete(qint64 id) const {
    return storeGoodsChange<BaseApiModel>(kLibCombinationDelete, storeGoodsIdBody(id));
}

Future<ApiOutcome<BaseApiModel>> StoreGoodsApi::storeCombinationStatusChange(const QList<qint64>& ids,
                                                                             qint64 status) const {
    // One status applies to all the groups listed: ids 4 and 9 with status 1 give {"ids": [4, 9],
    // "status": 1}. Groups that need different statuses take separate calls. An empty list is
    // still sent, as [].
    return storeGoodsChange<BaseApiModel>(
        kLibCombinationStatus, Json::object({{u"ids"_s, storeGoodsIdList(ids)}, {u"status"_s, Json(status)}}));
}

}  // namespace kelo::store_goods
