#pragma once
// The language service: the cashier's language mode (follow the system,
// Chinese, English), kept in the preference store, resolved to a text locale
// and applied to the text tree; the customer display is told the result.
//
// Main engine:        AppLocaleService::instance().init(store, true)
// Customer display:   AppLocaleService::instance().initSecondaryScreen(), then
//                     applyViceScreenLocale(locale, mode) for each
//                     "localeChanged" message from the main screen.
//
// The customer-display subsystem connects the display with setViceScreenLink();
// until it does, nothing is sent.
#include "i18n/app_locale.h"
#include "utils/future.h"
#include "utils/result.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace kelo {

class LocaleSettings;
class PreferenceStore;

// Used like an enumeration (AppLocaleMode::system, ::zh, ::en, in this order).
class AppLocaleMode {
public:
    static const AppLocaleMode system;
    static const AppLocaleMode zh;
    static const AppLocaleMode en;

    constexpr AppLocaleMode() = default;  // zh

    constexpr int index() const { return index_; }
    // The text stored under "KELO_LOCALE_MODE" and sent to the customer
    // display: "system", "zh", "en". Stable between versions.
    QString mode() const;
    // The mode whose text equals `text`; zh for any other text or none.
    static AppLocaleMode fromValue(const std::optional<QString>& text);

    friend constexpr bool operator==(AppLocaleMode, AppLocaleMode) = default;

private:
    constexpr explicit AppLocaleMode(int index) : index_(index) {}
    int index_ = 1;
};

inline constexpr AppLocaleMode AppLocaleMode::system{0};
inline constexpr AppLocaleMode AppLocaleMode::zh{1};
inline constexpr AppLocaleMode AppLocaleMode::en{2};

// What the customer display reports about itself: a screen for it exists,
// the application asked for it, and its engine has drawn its first frame.
struct SubScreenStatus {
    bool available = false;
    bool enabled = false;
    bool ready = false;

    // Each field is true only for a boolean true under its key.
    static SubScreenStatus fromMap(const QVariantMap& map);
    friend bool operator==(const SubScreenStatus&, const SubScreenStatus&) = default;
};

class AppLocaleService : public QObject {
    Q_OBJECT
public:
    static inline const QString kPrefKey = QStringLiteral("KELO_LOCALE_MODE");

    // The display's status; an Error when the plugin answers nothing.
    using StatusQuery = std::function<Future<Result<SubScreenStatus>>()>;
    // Sends {"key": ..., "value": ...} to the display engine.
    using MessageSender = std::function<Future<Result<void>>(const QVariantMap& message)>;

    // The service of this engine (process).
    static AppLocaleService& instance();
    // An independent service (tests); the application uses instance().
    explicit AppLocaleService(QObject* parent = nullptr);
    // A service that applies its language to `settings` rather than the
    // process's (the customer display's own texts). The settings outlive it.
    explicit AppLocaleService(LocaleSettings* settings, QObject* parent = nullptr);

    AppLocaleMode mode() const { return mode_; }
    // The resolved text locale; the HTTP client sends its code as "X-Lang".
    AppLocale locale() const { return locale_; }

    // Main engine start-up: reads the saved mode, resolves and applies it,
    // tells the customer display when `syncVice`, then notifies. The store
    // must outlive the service's use of it (it is held weakly).
    Future<AppLocale> init(PreferenceStore* store, bool syncVice);
    // Customer-display start-up: Chinese, no preference store, no notification.
    Future<AppLocale> initSecondaryScreen();
    // The cashier chose a mode: saves it, applies it, tells the display, notifies.
    Future<AppLocale> setMode(AppLocaleMode mode);
    // The display engine received the main screen's language: the locale of
    // `localeCode`, or the one `modeText` resolves to when the code names none.
    Future<AppLocale> applyViceScreenLocale(const std::optional<QString>& localeCode,
                                            const std::optional<QString>& modeText);
    // Sends the current mode and locale to the display when it is available,
    // enabled and ready. Gives true when sent; every failure gives false.
    Future<bool> syncToViceScreen();

    // The customer-display subsystem's link; empty functions unlink.
    void setViceScreenLink(StatusQuery status, MessageSender send);
    // The source of the system language code ("zh", "en", ...); replaced in tests.
    void setSystemLanguageSource(std::function<QString()> source);

    // zh → zh, en → en, system → zh when the lower-cased code starts with "zh", else en.
    static AppLocale resolveLocale(AppLocaleMode mode, const QString& systemLanguageCode);

signals:
    // The mode or the locale changed (after init, setMode, applyViceScreenLocale).
    void changed();

private:
    AppLocale resolve(AppLocaleMode mode) const;
    void saveMode();

    LocaleSettings* settings_;
    QPointer<PreferenceStore> store_;
    AppLocaleMode mode_ = AppLocaleMode::zh;
    AppLocale locale_ = AppLocale::zh;
    StatusQuery viceStatus_;
    MessageSender viceSend_;
    std::function<QString()> systemLanguage_;
};

}  // namespace kelo
