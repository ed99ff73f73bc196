/*
 * Turns each back-office desk operation into a GET or POST under api/store/v1/desk. Reads go
 * through getOf, which wraps the wanted record in the reply envelope; changes go through postOf,
 * which takes method and path from one of the constants below rather than from the calling method.
 * The field lists name the JSON keys of the records, so a method mostly picks a constant and hands
 * over a record or a small object. Nothing is kept between calls: a caller that wants to see the
 * effect of a change reads the list again.
 */
#include "pages/desk/api/desk_no_manage_api.h"

#include "request/api_call.h"
#include "request/store_change.h"
#include "utils/json/model_def.h"

using namespace Qt::StringLiterals;

namespace kelo {

KELO_JSON_DEFINE(AreaFloorListItem) { KELO_FIELDS(areaNum, deskNum, id, name, edit); }
KELO_JSON_DEFINE(DeskFloorList) { KELO_FIELDS(list); }
KELO_JSON_DEFINE(AreaDeskListItem) { KELO_FIELDS(deskNum, floorId, floorName, id, name, edit); }
KELO_JSON_DEFINE(DeskAreaList) { KELO_FIELDS(allNum, areaDeskList, notNum); }
KELO_JSON_DEFINE(BrandStoreDeskListItem) {
    KELO_FIELDS(areaId, areaText, createTime, floorId, floorText, holdNum, id, remark, status, statusText, title);
}
KELO_JSON_DEFINE(BrandStoreDeskList) { KELO_FIELDS(count, list, storeAddress, storeName); }
// deskListGet builds its query by hand and does not use this list, so a field added here has to be
// added there as well to reach the request.
KELO_JSON_DEFINE(DeskListReq) { KELO_FIELDS(areaId, page, pageSize, storeId); }
// Serves the single save and, through the list of DeskNoBatchAddReq, each entry of a batch; a key
// changed here changes both bodies.
KELO_JSON_DEFINE(DeskNoSaveReq) { KELO_FIELDS(areaId, areaName, holdNum, id, remark, status, storeId, title); }
KELO_JSON_DEFINE(DeskNoBatchAddReq) { KELO_FIELDS(list); }
KELO_JSON_DEFINE(AreaEditReq) { KELO_FIELDS(floorId, id, name, storeId, top); }
// Read by areaMenuGet and written by areaMenuSet, so a key renamed here moves the answer and the
// request together.
KELO_JSON_DEFINE(AreaGetMenuResp) { KELO_FIELDS(areaId, categoryId, goodsId, goodsType, storeId); }

namespace {

// T stands only in the return type and cannot be deduced, so each caller names the record it
// expects in the envelope's data.
template <typename T>
DeskNoManageApi::Reply<T> getOf(const QString& path, const Json::Object& query) {
    return apiCall<BaseApiModelEx<T>>(path, KeloHttpMethod::get, {}, query);
}

// The body is what a method adds to its change. showMsg is handed on to the client; the floor add
// and edit pass false because their screen reports the failure, and a true there would tell the
// cashier twice.
DeskNoManageApi::Envelope postOf(const StoreChange& change, const Json& body, bool showMsg = true) {
    return apiChange<BaseApiModel>(change, body, {}, showMsg);
}

// The store's floors, areas and desk numbers are the back office's records,
// shared by every terminal of the store. A floor number and a desk title are
// the store's once: a second create is refused by name, and a lost one is
// read back in the list. An area takes any name twice, so a lost create is
// told unknown with the list read again before the next save.
const StoreChange kFloorAddChange{KeloHttpMethod::post, u"api/store/v1/desk/floor-add"_s, Settle::safeToResend,
                                  u"a floor number is the store's once: a second is refused; the floors are read again"_s};
const StoreChange kFloorEditChange{KeloHttpMethod::post, u"api/store/v1/desk/floor-edit"_s, Settle::safeToResend,
                                   u"sets the floor's number; the floors are read again"_s};
const StoreChange kFloorDeleteChange{KeloHttpMethod::post, u"api/store/v1/desk/floor-delete"_s, Settle::safeToResend,
                                     u"a floor gone is refused a second delete; the floors are read again"_s};
// The one change here that is not resent: sending "Hall" again after a lost answer could leave two
// areas named "Hall", and nothing would refuse the second.
const StoreChange kAreaAddChange{KeloHttpMethod::post, u"api/store/v1/desk/area-add"_s, Settle::toldUnknown,
                                 u"an area may take a name twice and any terminal may add it: the areas are read "
                                 u"again and the cashier told before the next save"_s};
const StoreChange kAreaEditChange{KeloHttpMethod::post, u"api/store/v1/desk/area-edit"_s, Settle::safeToResend,
                                  u"sets the area's name and floor; the areas are read again"_s};
const StoreChange kAreaTopChange{KeloHttpMethod::post, u"api/store/v1/desk/area-top"_s, Settle::safeToResend,
                                 u"puts the area first, again the same; the areas are read again"_s};
const StoreChange kAreaDeleteChange{KeloHttpMethod::post, u"api/store/v1/desk/area-delete"_s, Settle::safeToResend,
                                    u"an area gone is refused a second delete; the areas are read again"_s};
// Covers create and edit alike, since both use this endpoint and the record's id tells them apart
// (0 creates). The resend rule therefore has to hold for both.
const StoreChange kDeskNoSaveChange{KeloHttpMethod::post, u"api/store/v1/desk/store-desk-save"_s, Settle::safeToResend,
                                    u"a desk title is the store's once, so a second create is refused, and an edit "
                                    u"sets the desk's fields; the desks are read again"_s};
const StoreChange kDeskNoDeleteChange{KeloHttpMethod::post, u"api/store/v1/desk/store-desk-delete"_s,
                                      Settle::safeToResend,
                                      u"a desk gone is refused a second delete; the desks are read again"_s};
const StoreChange kDeskNoBatchChange{KeloHttpMethod::post, u"api/store/v1/desk/store-Batch-Save"_s,
                                     Settle::safeToResend,
                                     u"desk titles are the store's once, so a second batch is refused; the desks are "
                                     u"read again"_s};
// The body carries the resulting order and not a move, so sending 7, 3, 5 twice still ends in 7,
// 3, 5.
const StoreChange kDeskNoSortChange{KeloHttpMethod::post, u"api/store/v1/desk/storeDeskBatchSort"_s,
                                    Settle::safeToResend, u"sets the desks' order to the one sent"_s};
const StoreChange kAreaMenuSetChange{KeloHttpMethod::post, u"api/store/v1/desk/area-set-menu"_s, Settle::safeToResend,
                                     u"sets the area's menu to the one sent"_s};

}  // namespace

DeskNoManageApi::Reply<DeskFloorList> DeskNoManageApi::deskFloorListGet(qint64 storeId) const {
    return getOf<DeskFloorList>(u"api/store/v1/desk/floor-list"_s, {{u"storeId"_s, Json(storeId)}});
}
// The floor number travels as a JSON number under the key "name", the same key AreaFloorListItem
// reads it back from.
DeskNoManageApi::Envelope DeskNoManageApi::deskFloorAdd(qint64 storeId, qint64 floor) const {
    return postOf(kFloorAddChange, Json::object({{u"storeId"_s, storeId}, {u"name"_s, floor}}), false);
}
// The number comes before the id, and both are qint64: swapped arguments compile and would
// renumber another floor.
DeskNoManageApi::Envelope DeskNoManageApi::deskFloorEdit(qint64 storeId, qint64 floor, qint64 id) const {
    return postOf(kFloorEditChange, Json::object({{u"storeId"_s, storeId}, {u"name"_s, floor}, {u"id"_s, id}}), false);
}
DeskNoManageApi::Envelope DeskNoManageApi::deskFloorDelete(qint64 storeId, qint64 id) const {
    return postOf(kFloorDeleteChange, Json::object({{u"storeId"_s, storeId}, {u"id"_s, id}}));
}

DeskNoManageApi::Reply<DeskAreaList> DeskNoManageApi::deskAreaListGet(qint64 storeId) const {
    return getOf<DeskAreaList>(u"api/store/v1/desk/area-desk"_s, {{u"storeId"_s, Json(storeId)}});
}
// Add and edit send the same record, so the endpoint chosen here decides which one happens, along
// with the id the caller left at -1 or filled in.
DeskNoManageApi::Envelope DeskNoManageApi::deskAreaAdd(const AreaEditReq& req) const {
    return postOf(kAreaAddChange, req.toJson());
}
DeskNoManageApi::Envelope DeskNoManageApi::deskAreaEdit(const AreaEditReq& req) const {
    return postOf(kAreaEditChange, req.toJson());
}
// Takes the area first and the store second, the reverse of deskFloorDelete and areaMenuGet; the
// compiler cannot catch a swap.
DeskNoManageApi::Envelope DeskNoManageApi::deskAreaTop(qint64 areaId, qint64 storeId) const {
    return postOf(kAreaTopChange, Json::object({{u"storeId"_s, storeId}, {u"id"_s, areaId}}));
}
DeskNoManageApi::Envelope DeskNoManageApi::deskAreaDelete(qint64 areaId, qint64 storeId) const {
    return postOf(kAreaDeleteChange, Json::object({{u"storeId"_s, storeId}, {u"id"_s, areaId}}));
}

DeskNoManageApi::Reply<BrandStoreDeskList> DeskNoManageApi::deskListGet(const DeskListReq& req) const {
    // A null store id is left out of the query.
    Json::Object query{{u"areaId"_s, Json(req.areaId)}, {u"page"_s, Json(req.page)}, {u"pageSize"_s, Json(req.pageSize)}};
    // Tests whether an id is present, not its value, so a store id of 0 would still be sent. With
    // the defaults and store 8 the query holds areaId -1, page 1, pageSize 9999 and storeId 8.
    if (req.storeId) query.emplace_back(u"storeId"_s, Json(*req.storeId));
    return getOf<BrandStoreDeskList>(u"api/store/v1/desk/store-desk-list"_s, query);
}
DeskNoManageApi::Envelope DeskNoManageApi::deskNoSave(const DeskNoSaveReq& req) const {
    return postOf(kDeskNoSaveChange, req.toJson());
}
// The desk id alone goes out; unlike the floor and area deletes there is no store id in the body.
DeskNoManageApi::Envelope DeskNoManageApi::deskNoBatchDelete(qint64 id) const {
    return postOf(kDeskNoDeleteChange, Json::object({{u"id"_s, id}}));
}
DeskNoManageApi::Envelope DeskNoManageApi::deskNoBatchAdd(const DeskNoBatchAddReq& req) const {
    return postOf(kDeskNoBatchChange, req.toJson());
}
DeskNoManageApi::Envelope DeskNoManageApi::deskNoSortSave(const QList<qint64>& deskIds) const {
    // Starts as an array so that an empty list is sent as [] and not as null. The ids keep the
    // order of deskIds, which is the order being saved.
    Json ids = Json::array();
    for (qint64 id : deskIds) ids.append(id);
    return postOf(kDeskNoSortChange, Json::object({{u"deskId"_s, ids}}));
}

DeskNoManageApi::Reply<AreaGetMenuResp> DeskNoManageApi::areaMenuGet(qint64 storeId, qint64 areaId) const {
    return getOf<AreaGetMenuResp>(u"/api/store/v1/desk/area-get-menu"_s,
                                  {{u"areaId"_s, Json(areaId)}, {u"storeId"_s, Json(storeId)}});
}
// The area is named inside the record, so a setting read for one area and saved for another needs
// its areaId changed first.
DeskNoManageApi::Envelope DeskNoManageApi::areaMenuSet(const AreaGetMenuResp& setting) const {
    return postOf(kAreaMenuSetChange, setting.toJson());
}

}  // namespace kelo
