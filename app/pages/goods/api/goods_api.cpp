/*
 * Sends the goods sale requests and hands back their outcomes as futures, keeping nothing between
 * calls. Reads go through get with a path and a query. Changes go through post with a StoreChange
 * constant, which ties the path and HTTP method to what may be done when the answer is lost.
 * Bodies and queries come ready made from the caller, from a typed request turned into JSON, or
 * from the small helpers at the top.
 */
#include "pages/goods/api/goods_api.h"

#include "request/api_call.h"

namespace kelo {

using namespace Qt::StringLiterals;
using namespace goods;

namespace {

// Prefix for the reads only; the change constants below spell out their whole path, so a move of
// the endpoints has to be made in both places.
const QString kStore = u"api/goods/v1/store/"_s;

// Shared by the stock and the price read. No key is left out, so a field the caller forgets is
// sent as 0, and channel 0 is a real channel: pickup.
Json::Object goodsQuery(const GoodsQuery& q) {
    return {{u"storeId"_s, Json(q.storeId)}, {u"goodsId"_s, Json(q.goodsId)}, {u"channel"_s, Json(q.channel)}};
}

// Spec and attribute lists come whole.
Json::Object wholeListQuery(qint64 storeId, qint64 channel) {
    // One page of 9999 stands for the whole list; nothing here asks for a second page.
    return {{u"page"_s, Json(1)}, {u"pageSize"_s, Json(9999)}, {u"storeId"_s, Json(storeId)},
            {u"channel"_s, Json(channel)}};
}

// Keeps order and duplicates. An empty list becomes an empty array, so its key still appears in
// the body.
Json idList(const QList<qint64>& ids) {
    Json::Array out;
    out.reserve(ids.size());
    for (qint64 id : ids) out.emplace_back(id);
    return Json(std::move(out));
}

// T is the reply type inside the outcome. Path and method come from the constant, where the Settle
// value sits too, so whoever adds an endpoint has to decide there whether a repeat does harm.
template <typename T>
Future<ApiOutcome<T>> post(const StoreChange& change, const Json::Object& body, bool showMsg = true) {
    return apiChange<T>(change, Json(body), {}, showMsg);
}

// A read carries its parameters in the query, where post puts them in the body.
template <typename T>
Future<ApiOutcome<T>> get(const QString& path, const Json::Object& query, bool showMsg = true) {
    return apiCall<T>(path, KeloHttpMethod::get, {}, query, showMsg);
}

// The sale control's changes. Each one sets what it names to the value it
// carries, so a second one leaves the store as the first did; the batch
// adjustment alone adds or takes away.
const StoreChange kSaleGoodsStatus{KeloHttpMethod::post, u"api/goods/v1/store/goods/set-status"_s, Settle::safeToResend,
                                   u"sets the goods' on-sale status on the channels it names"_s};
// Clearing the mark uses this same change with sellOff 0, so a resend is harmless in both
// directions.
const StoreChange kSaleGoodsSellOff{KeloHttpMethod::post, u"api/goods/v1/store/goods/setSellOffNew"_s,
                                    Settle::safeToResend, u"sets the specs' sold-out mark to the one it carries"_s};
const StoreChange kSaleGoodsStock{KeloHttpMethod::post, u"api/goods/v1/store/goods/set-stock"_s, Settle::safeToResend,
                                  u"sets each spec's stock to the figures it carries"_s};
// Adding 5 to a stock of 10 gives 15, and the same request again gives 20. An updateType of 2 sets
// a figure and could be repeated, but all three types share this constant, so it follows the
// stricter case.
const StoreChange kSaleGoodsBatchStock{
    KeloHttpMethod::post, u"api/goods/v1/store/goods/batch-set-stock"_s, Settle::toldUnknown,
    u"an addition or reduction twice is twice: the stock is read before a second one"_s};
const StoreChange kSaleGoodsPrice{KeloHttpMethod::post, u"api/goods/v1/store/goods/set-price"_s, Settle::safeToResend,
                                  u"sets the store prices to the ones it carries"_s};
const StoreChange kSaleBookingStock{KeloHttpMethod::post, u"api/goods/v1/store/goods/set-booking-initial-stock"_s,
                                    Settle::safeToResend, u"sets the booking stock to the figures it carries"_s};
const StoreChange kSaleSpecStatus{KeloHttpMethod::post, u"api/goods/v1/store/spec/set-status"_s, Settle::safeToResend,
                                  u"sets the spec value's on-sale status"_s};
const StoreChange kSaleAttrStatus{KeloHttpMethod::post, u"api/goods/v1/store/attribute/set-status"_s,
                                  Settle::safeToResend, u"sets the attribute value's on-sale status"_s};
const StoreChange kSaleIngredientStatus{KeloHttpMethod::post, u"api/goods/v1/store/ingredient/set-status"_s,
                                        Settle::safeToResend, u"sets the add-on's on-sale status"_s};
const StoreChange kSaleIngredientSellOff{KeloHttpMethod::post, u"api/goods/v1/store/ingredient/setSellOffNew"_s,
                                         Settle::safeToResend,
                                         u"sets the add-ons' sold-out mark to the one it carries"_s};
const StoreChange kSaleIngredientStock{KeloHttpMethod::post, u"api/goods/v1/store/ingredient/set-stock"_s,
                                       Settle::safeToResend, u"sets the add-on's stock to the figures it carries"_s};
const StoreChange kSaleIngredientPrice{KeloHttpMethod::post, u"api/goods/v1/store/ingredient/set-price"_s,
                                       Settle::safeToResend, u"sets the add-on's store price to the one it carries"_s};
const StoreChange kSaleDishStatusSync{
    KeloHttpMethod::post, u"api/application/v1/thirdTakeout/thirdTakeoutSyncDishStatus"_s, Settle::safeToResend,
    u"pushes the sold-out states the store holds to the platforms again"_s};

}  // namespace

Future<ApiOutcome<StoreGoodsCateInterface>> GoodsApi::storeGoodsCateGet(qint64 channel, qint64 storeId) const {
    return get<StoreGoodsCateInterface>(
        kStore + u"goods/get-category-list"_s,
        {{u"channel"_s, Json(channel)}, {u"storeId"_s, Json(storeId)}, {u"sortType"_s, Json(0)}});
}

Future<ApiOutcome<StoreGoodsListInterface>> GoodsApi::storeGoodsGet(const Json::Object& query) const {
    return get<StoreGoodsListInterface>(kStore + u"goods/get-list"_s, query, false);
}

Future<ApiOutcome<BaseApiModel>> GoodsApi::goodsStatusChange(const Json::Object& body) const {
    // With showMsg false a refusal is not toasted, so a caller that ignores the outcome leaves the
    // cashier without word of it.
    return post<BaseApiModel>(kSaleGoodsStatus, body, false);
}

Future<ApiOutcome<BaseApiModel>> GoodsApi::goodsSellOffNew(const Json::Object& body) const {
    return post<BaseApiModel>(kSaleGoodsSellOff, body);
}

Future<ApiOutcome<StoreGoodsStockInfoInterface>> GoodsApi::goodsStockInfoGet(const GoodsQuery& query) const {
    return get<StoreGoodsStockInfoInterface>(kStore + u"goods/get-stock"_s, goodsQuery(query));
}

Future<ApiOutcome<BaseApiModel>> GoodsApi::goodsStockUpdate(const Json::Object& body) const {
    // The outer "data" object is not added here: the body must already have it, as must the one
    // for goodsPriceUpdate.
    return post<BaseApiModel>(kSaleGoodsStock, body);
}

Future<ApiOutcome<BaseApiModel>> GoodsApi::goodsStockBatchUpdate(const GoodsStoreGoodsBatchSetStockReq& req) const {
    // The request's channel starts at 3, booking, and not at 0 as in the other records, so a
    // caller changing ordinary stock has to set it.
    return post<BaseApiModel>(kSaleGoodsBatchStock, req.toJson().toObject());
}

Future<ApiOutcome<GoodsPriceInfoInterface>> GoodsApi::goodsPriceInfoGet(const GoodsQuery& query) const {
    return get<GoodsPriceInfoInterface>(kStore + u"goods/get-price"_s, goodsQuery(query));
}

Future<ApiOutcome<BaseApiModel>> GoodsApi::goodsPriceUpdate(const Json::Object& body) const {
    return post<BaseApiModel>(kSaleGoodsPrice, body);
}

Future<ApiOutcome<GoodsBookingInitialStockInterface>> GoodsApi::goodsBookingInitialStockGet(
    const GoodsBookingInitialStockGetReq& req) const {
    // The typed request becomes the query here, while the update below sends its own as the body.
    return get<GoodsBookingInitialStockInterface>(kStore + u"goods/get-booking-initial-stock"_s,
                                                  req.toJson().toObject());
}

Future<ApiOutcome<BaseApiModel>> GoodsApi::goodsBookingInitialStockBatchUpdate(
    const GoodsSetBookingInitialStockReq& req) const {
    return post<BaseApiModel>(kSaleBookingStock, req.toJson().toObject());
}

// Mind bookingStockType: in this reply 2 means stock kept per booking date, while in the initial
// stock reply 0 is unlimited and 1 a custom figure.
Future<ApiOutcome<BaseApiModelEx<GoodsBookingGetSettingResp>>> GoodsApi::goodsBookingSettingGet() const {
    return get<BaseApiModelEx<GoodsBookingGetSettingResp>>(u"api/application/v1/goodsBooking/getSetting"_s, {});
}

// The list in this reply is optional and may be unset, so test it before use; the attribute reply
// has a plain list.
Future<ApiOutcome<StoreSpecInterface>> GoodsApi::goodsSpecListGet(qint64 storeId, qint64 channel) const {
    return get<StoreSpecInterface>(kStore + u"spec/get-list"_s, wholeListQuery(storeId, channel));
}

Future<ApiOutcome<BaseApiModel>> GoodsApi::goodsSpecSaleStatusChange(const Json::Object& body) const {
    return post<BaseApiModel>(kSaleSpecStatus, body);
}

Future<ApiOutcome<StoreAttrInterface>> GoodsApi::goodsAttrListGet(qint64 storeId, qint64 channel) const {
    return get<StoreAttrInterface>(kStore + u"attribute/get-list"_s, wholeListQuery(storeId, channel));
}

Future<ApiOutcome<BaseApiModel>> GoodsApi::goodsAttrSaleStatusChange(const Json::Object& body) const {
    return post<BaseApiModel>(kSaleAttrStatus, body);
}

Future<ApiOutcome<IngredientCateInterface>> GoodsApi::ingredientCateGet(qint64 storeId) const {
    // The same single page as wholeListQuery, written out because that helper would add a channel
    // key.
    return get<IngredientCateInterface>(u"api/goods/v1/ingredient-category/get-list"_s,
                                        {{u"page"_s, Json(1)},
                                         {u"pageSize"_s, Json(9999)},
                                         {u"storeId"_s, Json(storeId)},
                                         {u"getAll"_s, Json(1)}});
}

Future<ApiOutcome<IngredientListInterface>> GoodsApi::ingredientListGet(const Json::Object& query) const {
    // Unlike storeGoodsGet this leaves the message on, so a caller that toasts a refusal as well
    // would show it twice.
    return get<IngredientListInterface>(kStore + u"ingredient/get-list"_s, query);
}

Future<ApiOutcome<BaseApiModel>> GoodsApi::ingredientStatusChange(const Json::Object& body) const {
    return post<BaseApiModel>(kSaleIngredientStatus, body);
}

Future<ApiOutcome<BaseApiModel>> GoodsApi::ingredientSellOffNew(const Json::Object& body) const {
    return post<BaseApiModel>(kSaleIngredientSellOff, body);
}

// Takes the resulting figure, not a difference: to take 2 from a stock of 10 the caller sends 8.
Future<ApiOutcome<BaseApiModel>> GoodsApi::ingredientStockSet(const Json::Object& body) const {
    return post<BaseApiModel>(kSaleIngredientStock, body);
}

Future<ApiOutcome<BaseApiModel>> GoodsApi::ingredientPriceSet(const Json::Object& body) const {
    return post<BaseApiModel>(kSaleIngredientPrice, body);
}

// Despite its name this is a change sent by POST. Both keys go out each time, so a push for goods
// alone carries an empty ingredientId array.
Future<ApiOutcome<BaseApiModel>> GoodsApi::thirdTakeoutSyncDishStatusGet(const QList<qint64>& goodsIds,
                                                                         const QList<qint64>& ingredientIds) const {
    return post<BaseApiModel>(kSaleDishStatusSync,
                              {{u"goodsId"_s, idList(goodsIds)}, {u"ingredientId"_s, idList(ingredientIds)}});
}

}  // namespace kelo
