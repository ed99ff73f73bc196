#pragma once
// The area manager's rows: the areas of every floor with their pending
// changes (new areas with negative ids, new names, pins of new areas), the
// floor shown, and the confirm that sends every pending row of every floor.
// Made when the area manager opens, dropped when it closes.
#include "pages/desk/api/desk_no_manage_api.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "utils/future.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QScrollBar>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace kelo {

// The current-area editor's limit of an area name.
inline constexpr int kDeskAreaNameMax = 12;

struct DeskAreaManageItem {
    qint64 id = 0;  // negative: added here, not saved yet
    QString name;
    qint64 deskNum = 0;
    std::optional<bool> edit;
    std::optional<bool> top;
    std::optional<qint64> floorId;
    // The table's row: name, desk count and id.
    QVariantMap toJson() const;
};

struct DeskAreaManager {
    qint64 id = 0;  // the floor
    QList<DeskAreaManageItem> items;
};

class DeskAreaManageRepository : public StateNotifier<QList<DeskAreaManageItem>> {
    Q_OBJECT
public:
    explicit DeskAreaManageRepository(ProviderScope& scope);

    // One manager per floor of the floor list, in its order, then one per
    // further floor id the areas name.
    QList<DeskAreaManager> areaManageDataGet() const;
    const QList<DeskAreaManager>& areaManageData() const { return data_; }

    void add(qint64 floorId);
    // Shows the rows of `floorId`, which becomes the current floor.
    void set(qint64 floorId);
    void edit(qint64 floorId, qint64 id, const QString& name);
    // A saved area is deleted at the back-end first and stays when that fails.
    Future<bool> deleteRow(qint64 floorId, qint64 id);
    // A saved area is pinned at the back-end first; a new one is only moved
    // (its add then asks for the pin).
    Future<bool> setTop(qint64 floorId, qint64 id, int index);
    // Every floor's rows checked for a name, then one call per pending row.
    Future<bool> editConfirm();

    qint64 shownFloor() const { return shown_; }
    void setScrollController(QScrollBar* bar) { scroll_ = bar; }
    bool confirming() const { return confirming_; }

private:
    DeskAreaManager* managerOf(qint64 floorId);
    QList<DeskAreaManageItem> itemsOf(qint64 floorId);
    // The rows of `floorId` become `rows`, and the shown list when it is shown.
    void publish(qint64 floorId, QList<DeskAreaManageItem> rows);
    // After a partly failed confirm the added areas that were saved read
    // their ids back from the store's area list (the add answers none), so a
    // later delete or rename in this dialog reaches them instead of adding
    // them again. An add whose answer was lost (a row of `lostAdds_`) takes
    // an area of its floor and name that no row holds, told as maybe
    // another terminal's; none there, it was not made and stays to be sent.
    // True when the list was read; unread, the lost adds stay and the next
    // confirm reads first.
    Future<bool> numberSavedAreas();
    Future<bool> sendPending();

    ProviderScope& scope_;
    DeskNoManageApi api_;
    qint64 storeId_ = 0;
    QList<DeskAreaManager> data_;
    qint64 shown_ = -1;  // the floor whose rows are the state
    QPointer<QScrollBar> scroll_;
    qint64 lastTempId_ = 0;
    bool confirming_ = false;
    QSet<qint64> lostAdds_;  // rows whose add went unanswered, not read back yet
};

inline const Provider<DeskAreaManageRepository> deskAreaManageRepositoryProvider{
    "deskAreaManageRepositoryProvider", [](ProviderScope& s) { return std::make_shared<DeskAreaManageRepository>(s); }};

}  // namespace kelo
