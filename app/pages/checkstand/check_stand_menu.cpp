#include "pages/checkstand/check_stand_menu.h"

#include "provider/providers.h"
#include "router/navigator.h"

#include <QTimer>

namespace kelo {

CheckStandMenu::CheckStandMenu(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("CheckStandMenu")); }

void CheckStandMenu::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (checked_) return;
    checked_ = true;
    // Decided after the page is shown, so the navigator is not re-entered while
    // it is still pushing this page.
    QTimer::singleShot(0, this, [this] {
        auto* scope = ProviderScope::of(this);
        PreferenceStore* prefs = scope ? scope->read(sharedPreferencesProvider) : nullptr;
        const auto token = prefs ? prefs->getString(QStringLiteral("KELO_USR_TOKEN")) : std::nullopt;
        const bool signedIn = token && !token->isEmpty() && prefs->getInt(QStringLiteral("KELO_STORE_ID")).has_value();
        if (!signedIn) {
            if (auto* nav = Global::navigator(); nav && nav->hasState())
                nav->pushNamedAndRemoveUntil(QStringLiteral("/account/login"));
        }
    });
}

}  // namespace kelo
