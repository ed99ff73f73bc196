#include "pages/desk/deskno/state/deskno_area_manage.h"

#include "pages/desk/deskno/state/deskno_floor_ls.h"
#include "pages/desk/deskno/state/deskno_reload.h"

using namespace Qt::StringLiterals;

namespace kelo {

QVariantMap DeskAreaManageItem::toJson() const {
    return {{u"name"_s, name}, {u"deskNum"_s, deskNum}, {u"id"_s, id}};
}

DeskAreaManageRepository::DeskAreaManageRepository(ProviderScope& scope) : scope_(scope) {}

QList<DeskAreaManager> DeskAreaManageRepository::areaManageDataGet() const { return {}; }

DeskAreaManager* DeskAreaManageRepository::managerOf(qint64 floorId) {
    for (DeskAreaManager& m : data_)
        if (m.id == floorId) return &m;
    return nullptr;
}

void DeskAreaManageRepository::publish(qint64 floorId, QList<DeskAreaManageItem> rows) {
    if (DeskAreaManager* m = managerOf(floorId)) m->items = rows;
    setState(std::move(rows));
}

void DeskAreaManageRepository::add(qint64) {}
void DeskAreaManageRepository::set(qint64) {}
void DeskAreaManageRepository::edit(qint64, qint64, const QString&) {}
Future<bool> DeskAreaManageRepository::deleteRow(qint64, qint64) { return Future<bool>::ready(false); }
Future<bool> DeskAreaManageRepository::setTop(qint64, qint64, int) { return Future<bool>::ready(false); }
Future<bool> DeskAreaManageRepository::editConfirm() { return Future<bool>::ready(true); }

}  // namespace kelo
