#include "pages/desk/api/desk_no_manage_api.h"

#include "request/kelo_http_manager.h"

using namespace Qt::StringLiterals;

namespace kelo {

KELO_JSON_DEFINE(AreaFloorListItem) {
    KELO_DEFAULTS(id, name, areaNum, deskNum, edit);
}

KELO_JSON_DEFINE(AreaDeskListItem) {
    KELO_DEFAULTS(id, name, floorId, floorName, deskNum, edit);
}

KELO_JSON_DEFINE(BrandStoreDeskListItem) {
    KELO_DEFAULTS(id, title, areaId, areaText, floorId, floorText, holdNum, status, statusText, remark, createTime);
}

namespace {

// The data is the list itself, or a page holding it under "list".
template <typename T>
DeskNoManageApi::Reply<T> deskNoManageGet(const QString& path, const Json::Object& query) {
    return KeloHttpManager::instance().request(path, KeloHttpMethod::get, {}, query).map([](const std::optional<Json>& answer) {
        return BaseApiModelEx<QList<T>>::fromJson(answer, [](const Json& data) -> Result<QList<T>> {
            const Json* items = data.isArray() ? &data : data.find(u"list");
            QList<T> out;
            if (!items || items->isNull()) return out;
            if (!items->isArray()) return Error::type(u"desk list: no list"_s);
            for (const Json& item : items->toArray()) {
                Result<T> read = T::fromJson(item);
                if (!read) return read.error();
                out.append(std::move(read).value());
            }
            return out;
        });
    });
}

}  // namespace

DeskNoManageApi::Reply<AreaFloorListItem> DeskNoManageApi::deskFloorListGet(qint64 storeId) const {
    return deskNoManageGet<AreaFloorListItem>(u"api/store/v1/desk/floor-list"_s, {{u"storeId"_s, storeId}});
}

DeskNoManageApi::Reply<AreaDeskListItem> DeskNoManageApi::deskAreaListGet(qint64 storeId) const {
    return deskNoManageGet<AreaDeskListItem>(u"api/store/v1/desk/area-desk"_s, {{u"storeId"_s, storeId}});
}

DeskNoManageApi::Reply<BrandStoreDeskListItem> DeskNoManageApi::deskListGet(const DeskListReq& req) const {
    Json::Object query{{u"areaId"_s, req.areaId}, {u"page"_s, req.page}, {u"pageSize"_s, req.pageSize}};
    if (req.storeId) query.push_back({u"storeId"_s, Json(*req.storeId)});
    return deskNoManageGet<BrandStoreDeskListItem>(u"api/store/v1/desk/store-desk-list"_s, query);
}

}  // namespace kelo
