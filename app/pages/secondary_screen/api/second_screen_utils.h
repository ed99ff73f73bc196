#pragma once
// The one controller of the customer display on the cashier's side. It
// follows the plugin's status (available, enabled, ready), switches the
// display window on and off, passes the screens' messages on only while the
// display can take them, and brings a display that just became ready up to
// date ("screenSetting", "runtimeSettingsChanged", "localeChanged").
//
// The global state provides what the controller reads of it (hooks), and
// start-up gives it the plugin client:
//
//   auto* display = scope->read(secondScreenUtils);
//   display->sendDataToSecondScreen(u"cardPrice"_s, prices);
#include "pages/secondary_screen/api/dualview_client.h"
#include "provider/provider_scope.h"
#include "utils/future.h"
#include "utils/seam.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace kelo {

// What the controller needs of the global state.
struct SecondScreenHooks {
    // Records whether a display screen is there (the cash setting isMultipleScreen).
    Seam<void(bool available), "SecondScreenHooks.availabilityChanged", "pages/secondary_screen"> availabilityChanged;
    // Loads the store's display settings and sends them (and the currency and language).
    Seam<Future<Result<void>>(), "SecondScreenHooks.loadSettings", "pages/secondary_screen"> loadSettings;
    // The cash setting secondaryScreenSwitcher, read at every send.
    Seam<bool(), "SecondScreenHooks.switchedOn", "pages/secondary_screen"> switchedOn;
    // The current settings' "busyShowPayQrcode" is 0.
    Seam<bool(), "SecondScreenHooks.payCodeHidden", "pages/secondary_screen"> payCodeHidden;
    // The value of "screenSetting": {"data": the settings record as JSON text}.
    Seam<QVariantMap(), "SecondScreenHooks.screenSetting", "pages/secondary_screen"> screenSetting;
    // Sends "runtimeSettingsChanged" with the current currency symbol.
    Seam<Future<bool>(), "SecondScreenHooks.syncRuntimeSettings", "pages/secondary_screen"> syncRuntimeSettings;
    // Sends "localeChanged" (the language service).
    Seam<Future<bool>(), "SecondScreenHooks.syncLocale", "pages/secondary_screen"> syncLocale;
};

class SecondScreenUtils : public QObject {
    Q_OBJECT
public:
    explicit SecondScreenUtils(QObject* parent = nullptr);
    ~SecondScreenUtils() override;

    void setClient(DualviewClient* client);
    void setHooks(SecondScreenHooks hooks);

    // Subscribes to the status once, applies the switch; a repeated call (a
    // second sign-in) loads the settings again when a display is there.
    Future<Result<void>> initialize(bool switchOn);
    // Shows or closes the display window; on a platform error the previous
    // state is restored and the error passed on.
    Future<Result<void>> setEnabled(bool on);
    // The gate: sent only while available, enabled and ready and switched on
    // in the cash settings; the pay-code messages not while the code is
    // hidden. Gives true when the display took the message.
    Future<bool> sendDataToSecondScreen(const QString& key, const QVariantMap& value = {},
                                        std::optional<bool> hiddenCode = std::nullopt);
    void dispose();

    // Sees every message handed to sendDataToSecondScreen, before the gate,
    // as sent (tests record what screens tell the display); empty: none.
    using Link = std::function<void(const QString& key, const QVariantMap& value)>;
    void setLink(Link link) { link_ = std::move(link); }

    bool available() const { return available_; }
    bool enabled() const { return enabled_; }
    bool ready() const { return ready_; }
    quint64 generation() const { return generation_; }

private:
    void handleStatus(const SubScreenStatus& status);
    Future<bool> syncBasicSettings(quint64 generation);

    QPointer<DualviewClient> client_;
    SecondScreenHooks hooks_;
    Link link_;
    std::shared_ptr<void> statusSubscription_;
    bool available_ = false;
    bool ready_ = false;
    bool enabled_ = false;
    bool disposed_ = false;
    quint64 generation_ = 0;
};

// Lives with the display, not with a signed-in account.
inline const Provider<SecondScreenUtils> secondScreenUtils{
    "secondScreenUtils", [](ProviderScope&) { return std::make_shared<SecondScreenUtils>(); }, ProviderLife::process};

}  // namespace kelo
