#include "pages/checkstand/check_stand_menu.h"

#include "provider/global/global_notifier.h"
#include "services/network/kelo_network_observer.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

Q_LOGGING_CATEGORY(lcCheckStandMenu, "kelo.checkstand")

namespace kelo {

namespace {
// Each page registers under a name of its own, so closing one never takes
// another's away.
QString checkStandMenuOnlineName(const CheckStandMenu* page) {
    return QStringLiteral("checkStandMenuInit-") + QString::number(quintptr(page), 16);
}
}  // namespace

CheckStandMenu::CheckStandMenu(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("CheckStandMenu")); }

CheckStandMenu::~CheckStandMenu() {
    if (opened_) KeloNetworkObserver::instance().functionUnRegister(checkStandMenuOnlineName(this));
}

void CheckStandMenu::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (opened_) return;
    opened_ = true;
    QPointer<CheckStandMenu> self(this);
    KeloNetworkObserver::instance().functionRegister(
        [self] {
            if (self) self->initGlobal();
        },
        checkStandMenuOnlineName(this), KeloNetworkType::online);
    // After the page is shown, so the navigator is not re-entered while it is
    // still pushing this page.
    QTimer::singleShot(0, this, &CheckStandMenu::initGlobal);
}

void CheckStandMenu::initGlobal() {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    scope->read(globalNotifierRiver)->init({.from = QStringLiteral("menu")}).then(this, [](const Result<bool>& r) {
        if (!r) qCWarning(lcCheckStandMenu).noquote() << "sign-in did not finish:" << r.error().message;
    });
}

}  // namespace kelo
