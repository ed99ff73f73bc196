/*
 * Owns the text roots and switches between them. setLocale() builds a missing root, moves current_
 * and, for the process's settings, the pointer behind t(), and then signals. The bind functions
 * hang on that signal, so a bound function finds the new root already in place.
 */
#include "i18n/locale_settings.h"

#include "i18n/translations.h"
#include "utils/future.h"

#include "i18n/i18n_log.h"

Q_LOGGING_CATEGORY(lcI18n, "kelo.i18n")

namespace kelo {

namespace detail {
// Null until LocaleSettings::instance() first runs; until then t() goes through firstRoot(), which
// creates the settings and so fills it.
const Translations* currentRoot = nullptr;

const Translations& firstRoot() {
    return LocaleSettings::instance().currentTranslations();
}
}  // namespace detail

LocaleSettings& LocaleSettings::instance() {
    // Never destroyed: roots are read until the very end of the process.
    static LocaleSettings* settings = [] {
        auto* s = new LocaleSettings;
        s->global_ = true;
        detail::currentRoot = &s->currentTranslations();
        return s;
    }();
    return *settings;
}

LocaleSettings::LocaleSettings(QObject* parent) : QObject(parent) {
    // translations() falls back on this root without a check, so it has to exist from construction
    // on.
    roots_[AppLocale::zh.index()] = AppLocale::zh.build();
}

LocaleSettings::~LocaleSettings() = default;

const Translations& LocaleSettings::currentTranslations() const {
    return translations(current_);
}

const Translations& LocaleSettings::translations(AppLocale locale) const {
    const auto& root = roots_[locale.index()];
    return root ? *root : *roots_[AppLocale::zh.index()];
}

bool LocaleSettings::isLoaded(AppLocale locale) const {
    return roots_[locale.index()] != nullptr;
}

AppLocale LocaleSettings::setLocale(AppLocale locale) {
    auto& root = roots_[locale.index()];
    if (!root) {
        root = locale.build();
        qCDebug(lcI18n) << "built the text root of" << locale.toString();
    }
    if (current_ == locale) return locale;
    current_ = locale;
    // Moved before the signal, because functions bound to the process's settings are handed t().
    if (global_) detail::currentRoot = root.get();
    emit localeChanged(locale);
    return locale;
}

QMetaObject::Connection onLocaleChanged(QObject* receiver, std::function<void(const Translations&)> fn) {
    return QObject::connect(&LocaleSettings::instance(), &LocaleSettings::localeChanged, receiver,
                            [fn = std::move(fn)](AppLocale) {
                                detail::runGuarded("retranslate", [&] { fn(t()); });
                            });
}

QMetaObject::Connection bindTexts(QObject* receiver, std::function<void(const Translations&)> fn) {
    // Runs before the connection is made: an exception here reaches the caller and leaves nothing
    // bound.
    fn(t());
    return onLocaleChanged(receiver, std::move(fn));
}

QMetaObject::Connection bindTexts(const LocaleSettings& settings, QObject* receiver,
                                  std::function<void(const Translations&)> fn) {
    fn(settings.currentTranslations());
    // Later calls read from the sender instead of t(), so settings with a language of their own
    // deliver their own texts.
    const LocaleSettings* source = &settings;
    return QObject::connect(source, &LocaleSettings::localeChanged, receiver,
                            [source, fn = std::move(fn)](AppLocale) {
                                detail::runGuarded("retranslate", [&] { fn(source->currentTranslations()); });
                            });
}

}  // namespace kelo

#include "moc_locale_settings.cpp"
