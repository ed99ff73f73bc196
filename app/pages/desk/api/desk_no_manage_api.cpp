#include "pages/desk/api/desk_no_manage_api.h"

#include "request/kelo_http_manager.h"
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
KELO_JSON_DEFINE(DeskListReq) { KELO_FIELDS(areaId, page, pageSize, storeId); }
KELO_JSON_DEFINE(DeskNoSaveReq) { KELO_FIELDS(areaId, areaName, holdNum, id, remark, status, storeId, title); }
KELO_JSON_DEFINE(DeskNoBatchAddReq) { KELO_FIELDS(list); }
KELO_JSON_DEFINE(AreaEditReq) { KELO_FIELDS(floorId, id, name, storeId, top); }
KELO_JSON_DEFINE(AreaGetMenuResp) { KELO_FIELDS(areaId, categoryId, goodsId, goodsType, storeId); }

namespace {

template <typename T>
DeskNoManageApi::Reply<T> getOf(const QString& path, const KeloHttpManager::QueryParameters& query) {
    return KeloHttpManager::instance().request(path, KeloHttpMethod::get, {}, query).map([](const std::optional<Json>& answer) {
        return BaseApiModelEx<T>::fromJson(answer);
    });
}

DeskNoManageApi::Envelope postOf(const QString& path, const Json& body, bool showMsg = true) {
    return KeloHttpManager::instance().request(path, KeloHttpMethod::post, body, {}, showMsg).map([](const std::optional<Json>& answer) {
        return BaseApiModel::fromJson(answer);
    });
}

}  // namespace

DeskNoManageApi::Reply<DeskFloorList> DeskNoManageApi::deskFloorListGet(qint64 storeId) const {
    return getOf<DeskFloorList>(u"api/store/v1/desk/floor-list"_s, {{u"storeId"_s, storeId}});
}
DeskNoManageApi::Envelope DeskNoManageApi::deskFloorAdd(qint64 storeId, qint64 floor) const {
    return postOf(u"api/store/v1/desk/floor-add"_s, Json::object({{u"storeId"_s, storeId}, {u"name"_s, floor}}), false);
}
DeskNoManageApi::Envelope DeskNoManageApi::deskFloorEdit(qint64 storeId, qint64 floor, qint64 id) const {
    return postOf(u"api/store/v1/desk/floor-edit"_s,
                  Json::object({{u"storeId"_s, storeId}, {u"name"_s, floor}, {u"id"_s, id}}), false);
}
DeskNoManageApi::Envelope DeskNoManageApi::deskFloorDelete(qint64 storeId, qint64 id) const {
    return postOf(u"api/store/v1/desk/floor-delete"_s, Json::object({{u"storeId"_s, storeId}, {u"id"_s, id}}));
}

DeskNoManageApi::Reply<DeskAreaList> DeskNoManageApi::deskAreaListGet(qint64 storeId) const {
    return getOf<DeskAreaList>(u"api/store/v1/desk/area-desk"_s, {{u"storeId"_s, storeId}});
}
DeskNoManageApi::Envelope DeskNoManageApi::deskAreaAdd(const AreaEditReq& req) const {
    return postOf(u"api/store/v1/desk/area-add"_s, req.toJson());
}
DeskNoManageApi::Envelope DeskNoManageApi::deskAreaEdit(const AreaEditReq& req) const {
    return postOf(u"api/store/v1/desk/area-edit"_s, req.toJson());
}
DeskNoManageApi::Envelope DeskNoManageApi::deskAreaTop(qint64 areaId, qint64 storeId) const {
    return postOf(u"api/store/v1/desk/area-top"_s, Json::object({{u"storeId"_s, storeId}, {u"id"_s, areaId}}));
}
DeskNoManageApi::Envelope DeskNoManageApi::deskAreaDelete(qint64 areaId, qint64 storeId) const {
    return postOf(u"api/store/v1/desk/area-delete"_s, Json::object({{u"storeId"_s, storeId}, {u"id"_s, areaId}}));
}

DeskNoManageApi::Reply<BrandStoreDeskList> DeskNoManageApi::deskListGet(const DeskListReq& req) const {
    // A null store id is left out of the query.
    KeloHttpManager::QueryParameters query{{u"areaId"_s, req.areaId}, {u"page"_s, req.page}, {u"pageSize"_s, req.pageSize}};
    if (req.storeId) query.push_back({u"storeId"_s, Json(*req.storeId)});
    return getOf<BrandStoreDeskList>(u"api/store/v1/desk/store-desk-list"_s, query);
}
DeskNoManageApi::Envelope DeskNoManageApi::deskNoSave(const DeskNoSaveReq& req) const {
    return postOf(u"api/store/v1/desk/store-desk-save"_s, req.toJson());
}
DeskNoManageApi::Envelope DeskNoManageApi::deskNoBatchDelete(qint64 id) const {
    return postOf(u"api/store/v1/desk/store-desk-delete"_s, Json::object({{u"id"_s, id}}));
}
DeskNoManageApi::Envelope DeskNoManageApi::deskNoBatchAdd(const DeskNoBatchAddReq& req) const {
    return postOf(u"api/store/v1/desk/store-Batch-Save"_s, req.toJson());
}
DeskNoManageApi::Envelope DeskNoManageApi::deskNoSortSave(const QList<qint64>& deskIds) const {
    Json ids = Json::array();
    for (qint64 id : deskIds) ids.append(id);
    return postOf(u"/api/store/v1/desk/storeDeskBatchSort"_s, Json::object({{u"deskId"_s, ids}}));
}

DeskNoManageApi::Reply<AreaGetMenuResp> DeskNoManageApi::areaMenuGet(qint64 storeId, qint64 areaId) const {
    return getOf<AreaGetMenuResp>(u"/api/store/v1/desk/area-get-menu"_s, {{u"areaId"_s, areaId}, {u"storeId"_s, storeId}});
}
DeskNoManageApi::Envelope DeskNoManageApi::areaMenuSet(const AreaGetMenuResp& setting) const {
    return postOf(u"/api/store/v1/desk/area-set-menu"_s, setting.toJson());
}

}  // namespace kelo
