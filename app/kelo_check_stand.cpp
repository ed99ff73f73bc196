#include "kelo_check_stand.h"

#include "i18n/translations.h"
#include "provider/provider_scope.h"
#include "router/routes/kelo_page_navigator.h"
#include "router/routes/kelo_routes.h"
#include "router/routes/quick_pay_checkout.h"
#include "widgets/common/kelo_theme.h"

#include <QLoggingCategory>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcRoot, "kelo.router")

namespace kelo {

namespace {

// The main text style of every page: the main text colour, regular weight,
// the application's family at the body size.
void applyMainTextStyle(QWidget* root) {
    QPalette p = root->palette();
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) p.setColor(role, KeloColor::text);
    root->setPalette(p);
    root->setFont(KeloTheme::font(14, 400));
}

}  // namespace

KeloCheckStand::KeloCheckStand(ProviderScope* scope, QWidget* parent) : QWidget(parent), scope_(scope) {
    setObjectName(QStringLiteral("KeloCheckStand"));
    scope_->attachTo(this);
    applyMainTextStyle(this);
    bindTexts(this, [this](const Translations& tr) { window()->setWindowTitle(tr.common.appNameKelo); });
    // The view fills its window from the start, and the factors follow its
    // size, so the initial page is built against the window's scale already.
    if (QWidget* host = parentWidget()) setGeometry(host->rect());
    KeloScale::track(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    navigator_ = new KeloPageNavigator([](const QString& route, const QVariant& args) { return KeloRoutes::build(route, args); },
                                       this);
    layout->addWidget(navigator_);
    navigator_->install();
    // The menu's quick pay needs the settlement code, which only this level sees.
    installQuickPayCheckout();
    // Route changes are logged so a maintainer (and the end-to-end test) can
    // follow where the cashier went.
    connect(navigator_, &KeloRouteStack::routesChanged, this, [this] {
        qCInfo(lcRoot).noquote() << "route" << navigator_->currentRoute();
    });
    navigator_->pushNamed(KeloRoutes::initialRoute);
}

KeloCheckStand::~KeloCheckStand() = default;

}  // namespace kelo

#include "moc_kelo_check_stand.cpp"
