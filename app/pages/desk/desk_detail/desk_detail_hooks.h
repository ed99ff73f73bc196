#pragma once
// What the desk detail holder reaches in the desk console above it (which
// itself builds on the holder): the desk status updater's own-change marks
// and the panel list's opening of a desk, plus the print engine's terminal id
// sent with a desk order, and the panel's list read again after a clear.
// Start-up installs the console's; the defaults mark nothing, open through the
// desk API, read the print engine and reload nothing.
#include "provider/provider_scope.h"
#include "utils/future.h"
#include "utils/seam.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace kelo {

class DeskDetailHooks : public QObject {
    Q_OBJECT
public:
    Seam<void(const QString& mark), "DeskDetailHooks.selfStatusChangeMark", "pages/desk"> selfStatusChangeMark;
    // True when the desk was opened.
    Seam<Future<bool>(qint64 diningNum, qint64 deskId, const QString& remark), "DeskDetailHooks.deskOpen", "pages/desk">
        deskOpen;
    Seam<QString(), "DeskDetailHooks.cashierEquipmentId", "pages/desk"> cashierEquipmentId;
    // The panel's table list read again after a table was cleared.
    Seam<void(), "DeskDetailHooks.reloadDeskPanel", "pages/desk"> reloadDeskPanel;

    static std::shared_ptr<DeskDetailHooks> defaults(ProviderScope& scope);
    void mark(const QString& kind) const {
        if (selfStatusChangeMark) selfStatusChangeMark(kind);
    }
};

inline const Provider<DeskDetailHooks> deskDetailHooksProvider{
    "deskDetailHooks", [](ProviderScope& s) { return DeskDetailHooks::defaults(s); }};

}  // namespace kelo
