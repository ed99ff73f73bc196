#pragma once
// What the desk detail's control tests share: the menu page as the one page
// of a recording navigator attached to the test's scope, shown at
// 1024 × 700, and the closing of whatever dialogs a test left open.
#include "pages/desk/desk_detail/widgets/desk_note_input.h"
#include "provider/provider_scope.h"
#include "widgets/common/tests/recording_navigator.h"
#include "widgets/common/tests/widget_test_util.h"

#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace kelo::test {

// The store's preset notes asked for again and their answer shown on `note`
// (the presets `pick` takes from it), waited for: an answer arriving while
// the cashier types.
inline bool deskPresetsArrive(DeskNoteInput* note, const std::function<QStringList(const DeskRemarkConfig&)>& pick) {
    bool arrived = false;
    QPointer<DeskNoteInput> held(note);
    loadDeskRemarkPresets(note, [&arrived, held, pick](const DeskRemarkConfig& c) {
        if (held) held->setPresets(pick(c));
        arrived = true;
    });
    return waitFor([&] { return arrived; });
}

struct DeskWidgetScene {
    explicit DeskWidgetScene(ProviderScope& scope)
        : nav(std::make_unique<RecordingNavigator>([](const QString&, const QVariant&) { return new QWidget; })) {
        KeloScale::setScreenSize({1024, 700});
        scope.attachTo(nav.get());
        page = new QWidget;
        new QVBoxLayout(page);
        nav->pushPage(page, QStringLiteral("/checkstand/menu"));
        showWindow(nav.get(), {1024, 700});
    }
    ~DeskWidgetScene() {
        while (nav->dialogCount() > 0) nav->pop();
        flushDeletes();
    }
    std::unique_ptr<RecordingNavigator> nav;
    QWidget* page = nullptr;
};

}  // namespace kelo::test
