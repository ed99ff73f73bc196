#include "pages/secondary_screen/display_engine.h"

#include "dualview_plugin.h"
#include "i18n/app_locale_service.h"
#include "i18n/locale_settings.h"
#include "pages/secondary_screen/api/dualview_client.h"
#include "pages/secondary_screen/secondary_screen_app.h"
#include "provider/provider_scope.h"

#include <QResizeEvent>

namespace kelo {

DisplayEngine::DisplayEngine(dualview::Messenger* messenger, QWidget* parent)
    : QWidget(parent),
      texts_(std::make_unique<LocaleSettings>()),
      locale_(new AppLocaleService(texts_.get(), this)),
      scope_(new ProviderScope(this)),
      client_(new DualviewClient(messenger, this)) {
    setObjectName(QStringLiteral("DisplayEngine"));
    // Chinese without a preference store, until the cashier's side says otherwise.
    (void)locale_->initSecondaryScreen();
    app_ = new SecondaryScreenApp({.client = client_, .texts = texts_.get(), .locale = locale_}, this);
    scope_->attachTo(app_);
}

DisplayEngine::~DisplayEngine() {
    delete app_;  // before the texts it reads
    app_ = nullptr;
}

void DisplayEngine::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (app_) app_->setGeometry(rect());
}

void buildDisplayEngine(EngineRegistry* registry) {
    dualview::Registrar* registrar = DualviewEngineRegistryGetRegistrar(registry, dualview::kPluginName);
    if (!registrar || !registrar->view) return;
    // A registrant registers every plugin of the host on the engine; the
    // plugin itself makes no second object there.
    DualviewPluginRegisterWithRegistrar(registrar);
    auto* engine = new DisplayEngine(registrar->messenger, registrar->view);
    engine->setGeometry(registrar->view->rect());
    engine->show();
}

}  // namespace kelo

#include "moc_display_engine.cpp"
