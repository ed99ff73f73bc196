#pragma once
// The desk panel's grid on its own, for the benchmarks: a scope whose desk
// list asks nothing of a back-end (the grid keeps the desks it is given), the
// panel's watchers, and the grid shown at a size with those desks.
#include "pages/desk/desk_console/desk_panel.h"
#include "pages/desk/desk_console/state/desk_panel_state.h"
#include "provider/provider_scope.h"
#include "widgets/common/kelo_theme.h"

#include <QCoreApplication>
#include <QObject>
#include <QSize>

#include <memory>

namespace kelo::bench {

struct DeskGridFixture {
    ProviderScope scope;
    QObject watcher;
    std::unique_ptr<DeskGrid> grid;
    DeskGridFixture(QSize size, const DeskRecords& desks) {
        KeloScale::setScreenSize({1024, 700});
        scope.overrideWith(deskPanelBackendProvider, std::make_shared<DeskPanelBackend>(DeskPanelBackend{
            .deskList = [](const DeskListForConsoleReq&) {
                return DeskConsoleApi::Reply<DeskListForConsole>::ready(ApiOutcome<BaseApiModelEx<DeskListForConsole>>::taken({}));
            },
            .areaList = [] { return DeskConsoleApi::Reply<DeskAreaForConsole>::ready(ApiOutcome<BaseApiModelEx<DeskAreaForConsole>>::taken({})); },
            .deskOpen = {}}));
        watchDeskPanel(scope, &watcher);
        grid = std::make_unique<DeskGrid>(scope);
        grid->resize(size);
        grid->show();
        // Its first load (the empty answer) runs before the desks are set.
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        scope.read(deskPanelDeskLsProvider)->setState(desks);
        grid->rebuild();
        QCoreApplication::processEvents();
    }
};

}  // namespace kelo::bench
