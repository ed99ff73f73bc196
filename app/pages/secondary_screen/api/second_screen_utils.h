#pragma once
// The main screen's side of the customer display: whether a display is there
// and switched on, and the messages sent to it.
//
// The display plugin's channel is a link of two functions (its status and a
// message sender), set by whoever owns the channel; without a link there is
// no display. initialize() starts following the display with the cash
// settings' switch; when a display is found, the availability listener (the
// global state) hears of it.
//
//   auto* display = scope->read(secondScreenUtils);
//   display->sendDataToSecondScreen(u"runtimeSettingsChanged"_s, {{u"currencySymbol"_s, symbol}});
#include "i18n/app_locale_service.h"
#include "provider/provider_scope.h"
#include "utils/future.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace kelo {

class SecondScreenUtils : public QObject {
    Q_OBJECT
public:
    using StatusQuery = AppLocaleService::StatusQuery;
    using MessageSender = AppLocaleService::MessageSender;

    explicit SecondScreenUtils(QObject* parent = nullptr);

    void setLink(StatusQuery status, MessageSender send);
    // Called with true when a display was found after initialize().
    void setAvailabilityListener(std::function<void(bool available)> listener);
    // Whether the settings ask to hide the pay code ("settlementPaying",
    // "depositPaying") when a message gives no hiding flag of its own.
    void setPayCodeHiddenByDefault(std::function<bool()> hidden);

    // Follows the display with the cash settings' switch `enabled`.
    void initialize(bool enabled);
    bool enabled() const { return enabled_; }

    // Sends {"key": key, "value": value} when the switch is on and the display
    // is available, enabled and ready. The pay-code messages are held back
    // while the pay code is hidden. Gives true when sent; the display's
    // "not ready" and "closed" answers are expected and not logged.
    Future<bool> sendDataToSecondScreen(const QString& key, const QVariantMap& value = {},
                                        std::optional<bool> hiddenCode = std::nullopt);

private:
    StatusQuery status_;
    MessageSender send_;
    std::function<void(bool)> availability_;
    std::function<bool()> payCodeHidden_;
    bool enabled_ = false;
};

// Lives with the display, not with a signed-in account.
inline const Provider<SecondScreenUtils> secondScreenUtils{
    "secondScreenUtils", [](ProviderScope&) { return std::make_shared<SecondScreenUtils>(); }, ProviderLife::process};

}  // namespace kelo
