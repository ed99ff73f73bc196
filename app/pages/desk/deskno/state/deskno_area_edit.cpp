#include "pages/desk/deskno/state/deskno_area_edit.h"

#include "i18n/translations.h"
#include "pages/desk/deskno/state/deskno_area_manage.h"
#include "pages/desk/deskno/state/deskno_floor_ls.h"
#include "pages/desk/deskno/state/deskno_page_state.h"
#include "pages/desk/deskno/state/deskno_reload.h"

#include <QPointer>

namespace kelo {

Future<bool> deskNoCurrentAreaEdit(ProviderScope& scope, qint64 floorId, const QString& name) {
    QPointer<CurrentDeskNoArea> current = scope.read(currentDeskNoAreaProvider);
    QPointer<ProviderScope> scopeRef(&scope);
    const AreaEditReq req{.floorId = floorId, .id = current->state().id, .name = name.left(kDeskAreaNameMax),
                          .storeId = deskNoStoreId(scope)};
    Promise<bool> done;
    DeskNoManageApi().deskAreaEdit(req).then(current, [current, scopeRef, done, req](const ApiOutcome<BaseApiModel>& r) {
        if (r.unknown() && scopeRef) {
            // The name may stand: the areas are shown as the store holds
            // them, and saving again sets the same.
            deskNoToast(t().desk.deskno.feedback.outcomeUnknown);
            deskNoReload(*scopeRef, DeskNoList::pageAreas | DeskNoList::panelDesks | DeskNoList::panelAreas);
        }
        if (!deskNoSucceeded(r) || !scopeRef) {
            done.resolve(false);
            return;
        }
        deskNoToast(t().desk.deskno.feedback.editSuccess);
        // The panel's tiles and tabs show the area's name and floor too.
        deskNoReload(*scopeRef, DeskNoList::pageAreas | DeskNoList::panelDesks | DeskNoList::panelAreas);
        AreaDeskListItem area = current->state();
        // Another area chosen while the call ran stays as it is.
        if (area.id == req.id) {
            area.name = req.name;
            area.floorId = req.floorId;
            for (const AreaFloorListItem& f : scopeRef->read(deskNoFloorLsProvider)->state())
                if (f.id == req.floorId && f.name) area.floorName = *f.name;
            current->replace(area);
        }
        done.resolve(true);
    });
    return done.future();
}

}  // namespace kelo
