/*
 * Start-up, a chosen mode and a message from the main screen take the same path: mode_ and locale_
 * are set, settings_ switches the texts, and a future carries the resulting locale. Where the
 * customer display is to be told, that future and changed() wait for its answer, good or bad.
 * init() supplies the store that saveMode() writes to, so it has to come before setMode() if the
 * choice is to survive a restart.
 */
#include "i18n/app_locale_service.h"

#include "i18n/i18n_log.h"
#include "i18n/translations.h"
#include "utils/preference_store.h"

#include <QLocale>

namespace kelo {

QString AppLocaleMode::mode() const {
    switch (index_) {
    case 0: return QStringLiteral("system");
    case 2: return QStringLiteral("en");
    default: return QStringLiteral("zh");
    }
}

AppLocaleMode AppLocaleMode::fromValue(const std::optional<QString>& text) {
    if (text) {
        for (AppLocaleMode m : {system, zh, en})
            if (*text == m.mode()) return m;
    }
    return zh;
}

AppLocaleService& AppLocaleService::instance() {
    // Allocated once and not deleted, so no destructor runs while the process tears down its
    // statics.
    static AppLocaleService* service = new AppLocaleService;
    return *service;
}

AppLocaleService::AppLocaleService(QObject* parent) : AppLocaleService(&LocaleSettings::instance(), parent) {}

// The default source runs on each resolve in system mode, not once at construction. It gives the
// bare language code, without script or country.
AppLocaleService::AppLocaleService(LocaleSettings* settings, QObject* parent)
    : QObject(parent),
      settings_(settings),
      systemLanguage_([] { return QLocale::languageToCode(QLocale::system().language()); }) {}

SubScreenStatus SubScreenStatus::fromMap(const QVariantMap& map) {
    const auto isTrue = [&map](const char* key) {
        const QVariant v = map.value(QLatin1StringView(key));
        // The type is checked first because toBool() alone would also accept 1 or the string
        // "true".
        return v.typeId() == QMetaType::Bool && v.toBool();
    };
    return {isTrue("available"), isTrue("enabled"), isTrue("ready")};
}

AppLocale AppLocaleService::resolveLocale(AppLocaleMode mode, const QString& systemLanguageCode) {
    if (mode == AppLocaleMode::en) return AppLocale::en;
    if (mode == AppLocaleMode::zh) return AppLocale::zh;
    // The prefix test takes "ZH" and "zh_CN" alike; "fr" and an empty code both give English.
    return systemLanguageCode.toLower().startsWith(u"zh") ? AppLocale::zh : AppLocale::en;
}

AppLocale AppLocaleService::resolve(AppLocaleMode mode) const {
    return resolveLocale(mode, mode == AppLocaleMode::system ? systemLanguage_() : QString());
}

void AppLocaleService::setSystemLanguageSource(std::function<QString()> source) {
    systemLanguage_ = std::move(source);
}

void AppLocaleService::setViceScreenLink(StatusQuery status, MessageSender send) {
    viceStatus_ = std::move(status);
    viceSend_ = std::move(send);
}

void AppLocaleService::saveMode() {
    // No store is normal after initSecondaryScreen(), and the QPointer also turns null once the
    // store is destroyed; the mode is then kept in memory only.
    if (!store_) return;
    const Result<void> saved = store_->setString(kPrefKey, mode_.mode());
    // The switch goes on: the cashier sees the language chosen, only the
    // next start falls back to the previously saved one.
    if (!saved) qCWarning(lcI18n) << "could not save the language mode:" << saved.error().message;
}

Future<AppLocale> AppLocaleService::init(PreferenceStore* store, bool syncVice) {
    store_ = store;
    mode_ = AppLocaleMode::fromValue(store ? store->getString(kPrefKey) : std::nullopt);
    locale_ = resolve(mode_);
    settings_->setLocale(locale_);
    // Copied because a later setMode() may move locale_ before the display answers; this future
    // still reports what this call applied.
    const AppLocale applied = locale_;
    if (!syncVice) {
        emit changed();
        return Future<AppLocale>::ready(applied);
    }
    Promise<AppLocale> done;
    syncToViceScreen().then(this, [this, done, applied](bool) {
        emit changed();
        done.resolve(applied);
    });
    return done.future();
}

Future<AppLocale> AppLocaleService::initSecondaryScreen() {
    // Without a store, the later applyViceScreenLocale() calls cannot overwrite the mode the
    // cashier saved.
    store_ = nullptr;
    mode_ = AppLocaleMode::zh;
    locale_ = AppLocale::zh;
    settings_->setLocale(locale_);
    return Future<AppLocale>::ready(locale_);
}

Future<AppLocale> AppLocaleService::setMode(AppLocaleMode mode) {
    mode_ = mode;
    locale_ = resolve(mode);
    saveMode();
    settings_->setLocale(locale_);
    const AppLocale applied = locale_;
    Promise<AppLocale> done;
    syncToViceScreen().then(this, [this, done, applied](bool) {
        emit changed();
        done.resolve(applied);
    });
    return done.future();
}

Future<AppLocale> AppLocaleService::applyViceScreenLocale(const std::optional<QString>& localeCode,
                                                          const std::optional<QString>& modeText) {
    mode_ = AppLocaleMode::fromValue(modeText);
    const std::optional<AppLocale> named =
        localeCode ? AppLocaleUtils::instance().fromLanguageCode(*localeCode) : std::nullopt;
    // A known code wins over the mode: code "en" with mode "zh" shows English while mode_ stays
    // zh.
    locale_ = named ? *named : resolve(mode_);
    saveMode();
    settings_->setLocale(locale_);
    emit changed();
    return Future<AppLocale>::ready(locale_);
}

Future<bool> AppLocaleService::syncToViceScreen() {
    if (!viceStatus_ || !viceSend_) return Future<bool>::ready(false);
    // Built before the status query, so the message describes this call even if the mode changes
    // during the wait.
    const QVariantMap message{
        {QStringLiteral("key"), QStringLiteral("localeChanged")},
        {QStringLiteral("value"), QVariantMap{{QStringLiteral("mode"), mode_.mode()},
                                              {QStringLiteral("locale"), locale_.languageCode()}}}};
    // The switch waits for the display's answer; the display's channel
    // fails a message that is not acknowledged in time itself.
    Promise<bool> done;
    // A query that throws or returns an invalid future would leave `done` open, and setMode() with
    // it, so both cases resolve to false.
    Future<Result<SubScreenStatus>> status;
    try {
        status = viceStatus_();
    } catch (...) {
        done.resolve(false);
        return done.future();
    }
    if (!status.valid()) {
        done.resolve(false);
        return done.future();
    }
    status.then(this, [this, done, message](const Result<SubScreenStatus>& s) {
        // viceSend_ is tested again because the display may have been unlinked while its status
        // was on the way.
        if (!s || !s->available || !s->enabled || !s->ready || !viceSend_) {
            done.resolve(false);
            return;
        }
        Future<Result<void>> sent;
        try {
            sent = viceSend_(message);
        } catch (...) {
            done.resolve(false);
            return;
        }
        if (!sent.valid()) {
            done.resolve(false);
            return;
        }
        sent.then(this, [done](const Result<void>& r) { done.resolve(r.ok()); });
    });
    return done.future();
}

}  // namespace kelo

#include "moc_app_locale_service.cpp"
