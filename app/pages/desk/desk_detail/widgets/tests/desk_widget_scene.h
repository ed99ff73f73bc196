#pragma once
// What the desk detail's control tests share: the menu page as the one page
// of a recording navigator attached to the test's scope, shown at
// 1024 × 700, and the closing of whatever dialogs a test left open.
#include "provider/provider_scope.h"
#include "widgets/common/tests/recording_navigator.h"
#include "widgets/common/tests/widget_test_util.h"

#include <QVBoxLayout>

#include <memory>

namespace kelo::test {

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
