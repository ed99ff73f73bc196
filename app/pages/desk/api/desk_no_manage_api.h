#pragma once
// The desk-number lists of the store as the printer routing reads them: its
// floors, areas and desks. (The desk-number screens add their own calls.)
//
//   DeskNoManageApi().deskFloorListGet(storeId).then(this, [](const auto& r) { ... });
#include "request/models/base_api_model.h"
#include "utils/future.h"
#include "utils/json/model.h"
#include "utils/result.h"

#include <QList>
#include <QString>

namespace kelo {

struct AreaFloorListItem {
    qint64 id = 0;
    qint64 name = 0;  // the floor number
    qint64 areaNum = 0;
    qint64 deskNum = 0;
    qint64 edit = 0;
    KELO_JSON_MODEL(AreaFloorListItem)
};

struct AreaDeskListItem {
    qint64 id = 0;
    QString name;
    qint64 floorId = 0;
    qint64 floorName = 0;  // the floor number
    qint64 deskNum = 0;
    qint64 edit = 0;
    KELO_JSON_MODEL(AreaDeskListItem)
};

struct BrandStoreDeskListItem {
    qint64 id = 0;
    QString title;
    qint64 areaId = 0;
    QString areaText;
    qint64 floorId = 0;
    qint64 floorText = 0;  // the floor number
    qint64 holdNum = 0;
    qint64 status = 0;
    QString statusText;
    QString remark;
    QString createTime;
    KELO_JSON_MODEL(BrandStoreDeskListItem)
};

// The desk list's query; the printer's desk picker sends no store id.
struct DeskListReq {
    qint64 areaId = -1;
    qint64 page = 1;
    qint64 pageSize = 9999;
    std::optional<qint64> storeId;
};

class DeskNoManageApi {
public:
    template <typename T>
    using Reply = Future<Result<BaseApiModelEx<QList<T>>>>;
    Reply<AreaFloorListItem> deskFloorListGet(qint64 storeId) const;
    Reply<AreaDeskListItem> deskAreaListGet(qint64 storeId) const;
    Reply<BrandStoreDeskListItem> deskListGet(const DeskListReq& req) const;
};

}  // namespace kelo
