#pragma once
// The store's floors, areas and desk numbers as the desk-number screens keep
// them, the desks' order and an area's menu; the printer routing reads the
// same three lists. Each call answers taken, refused (the client toasts it
// unless said otherwise) or unknown; a change's lost answer is the caller's
// to settle as its declaration beside the method says.
//
//   DeskNoManageApi().deskFloorListGet(storeId).then(this, [](const auto& r) { ... });
#include "request/api_outcome.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"
#include "utils/json/model.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelo {

struct AreaFloorListItem {
    qint64 areaNum = 0;
    qint64 deskNum = 0;
    qint64 id = 0;  // negative: added locally, not saved yet
    std::optional<qint64> name;  // the floor number
    std::optional<bool> edit;    // local mark of a row being added or edited
    KELO_JSON_MODEL(AreaFloorListItem)
};

struct DeskFloorList {
    QList<AreaFloorListItem> list;
    KELO_JSON_MODEL(DeskFloorList)
};

// id below 0: all desks of the store; 0: the desks without an area.
struct AreaDeskListItem {
    qint64 deskNum = 0;
    qint64 floorId = 0;
    qint64 floorName = 0;  // the floor number
    qint64 id = 0;
    QString name;
    std::optional<bool> edit;
    KELO_JSON_MODEL(AreaDeskListItem)
};

struct DeskAreaList {
    qint64 allNum = 0;
    QList<AreaDeskListItem> areaDeskList;
    qint64 notNum = 0;
    KELO_JSON_MODEL(DeskAreaList)
};

struct BrandStoreDeskListItem {
    qint64 areaId = 0;
    QString areaText;
    QString createTime;
    qint64 floorId = 0;
    qint64 floorText = 0;  // the floor number
    qint64 holdNum = 0;    // 0: no capacity set
    qint64 id = 0;
    QString remark;
    qint64 status = 1;  // 1 enabled, 0 disabled
    QString statusText;
    QString title;
    KELO_JSON_MODEL(BrandStoreDeskListItem)
};

struct BrandStoreDeskList {
    qint64 count = 0;
    QList<BrandStoreDeskListItem> list;
    QString storeAddress;
    QString storeName;
    KELO_JSON_MODEL(BrandStoreDeskList)
};

// Sent as query parameters; the printer's desk picker sends no store id.
struct DeskListReq {
    qint64 areaId = -1;
    qint64 page = 1;
    qint64 pageSize = 9999;
    std::optional<qint64> storeId;
    KELO_JSON_MODEL(DeskListReq)
};

struct DeskNoSaveReq {
    qint64 areaId = -1;  // -1: none chosen
    std::optional<QString> areaName;
    std::optional<qint64> holdNum;
    qint64 id = 0;  // 0 creates
    QString remark;
    qint64 status = 1;
    std::optional<qint64> storeId;
    QString title;
    KELO_JSON_MODEL(DeskNoSaveReq)
};

struct DeskNoBatchAddReq {
    QList<DeskNoSaveReq> list;
    KELO_JSON_MODEL(DeskNoBatchAddReq)
};

struct AreaEditReq {
    qint64 floorId = 0;
    qint64 id = -1;  // -1 creates
    QString name;
    qint64 storeId = 0;
    std::optional<bool> top;  // given when creating
    KELO_JSON_MODEL(AreaEditReq)
};

// goodsType: 0 all goods, 1 the chosen categories, 2 only the chosen goods,
// 3 all but the chosen goods. Both id lists travel whatever the type.
struct AreaGetMenuResp {
    qint64 areaId = 0;
    QList<qint64> categoryId;
    QList<qint64> goodsId;
    qint64 goodsType = 0;
    std::optional<qint64> storeId;
    KELO_JSON_MODEL(AreaGetMenuResp)
};

class DeskNoManageApi {
public:
    template <typename T>
    using Reply = Future<ApiOutcome<BaseApiModelEx<T>>>;
    using Envelope = Future<ApiOutcome<BaseApiModel>>;

    Reply<DeskFloorList> deskFloorListGet(qint64 storeId) const;
    // The floor manager reports these two failures itself.
    Envelope deskFloorAdd(qint64 storeId, qint64 floor) const;
    Envelope deskFloorEdit(qint64 storeId, qint64 floor, qint64 id) const;
    Envelope deskFloorDelete(qint64 storeId, qint64 id) const;

    Reply<DeskAreaList> deskAreaListGet(qint64 storeId) const;
    Envelope deskAreaAdd(const AreaEditReq& req) const;
    Envelope deskAreaEdit(const AreaEditReq& req) const;
    Envelope deskAreaTop(qint64 areaId, qint64 storeId) const;
    Envelope deskAreaDelete(qint64 areaId, qint64 storeId) const;

    Reply<BrandStoreDeskList> deskListGet(const DeskListReq& req) const;
    Envelope deskNoSave(const DeskNoSaveReq& req) const;
    // Deletes one desk, whatever the endpoint's name says.
    Envelope deskNoBatchDelete(qint64 id) const;
    Envelope deskNoBatchAdd(const DeskNoBatchAddReq& req) const;
    Envelope deskNoSortSave(const QList<qint64>& deskIds) const;

    Reply<AreaGetMenuResp> areaMenuGet(qint64 storeId, qint64 areaId) const;
    Envelope areaMenuSet(const AreaGetMenuResp& setting) const;
};

}  // namespace kelo
