#pragma once
// The display engine: what the customer display runs in its window, with
// state of its own (scope, plugin client, texts and language service) so
// that nothing of the cashier's engine is shared or switched by it.
//
// Start-up hands buildDisplayEngine to the plugin as its registrant; the
// plugin calls it with the display window's registrar each time it opens the
// display.
#include <QWidget>

struct EngineRegistry;

namespace dualview {
class Messenger;
}

namespace kelo {

class AppLocaleService;
class DualviewClient;
class LocaleSettings;
class ProviderScope;
class SecondaryScreenApp;

class DisplayEngine : public QWidget {
    Q_OBJECT
public:
    // `messenger` is the display engine's (none: a display without a plugin).
    explicit DisplayEngine(dualview::Messenger* messenger, QWidget* parent = nullptr);
    ~DisplayEngine() override;

    SecondaryScreenApp* app() const { return app_; }
    DualviewClient* client() const { return client_; }
    LocaleSettings* texts() const { return texts_.get(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::unique_ptr<LocaleSettings> texts_;
    AppLocaleService* locale_;
    ProviderScope* scope_;
    DualviewClient* client_;
    SecondaryScreenApp* app_;
};

// The registrant the host gives the plugin (DualviewPluginSetRegistrantCallback).
void buildDisplayEngine(EngineRegistry* registry);

}  // namespace kelo
