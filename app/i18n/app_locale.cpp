/*
 * Maps a locale value to its code, its name and its text root. fromLanguageCode() compares against
 * languageCode() itself, so the two cannot drift apart.
 */
#include "i18n/app_locale.h"

#include "i18n/translations.h"

namespace kelo {

QString AppLocale::languageCode() const {
    return *this == en ? QStringLiteral("en") : QStringLiteral("zh");
}

QString AppLocale::toString() const {
    return *this == en ? QStringLiteral("AppLocale.en") : QStringLiteral("AppLocale.zh");
}

const Translations& AppLocale::translations() const {
    return LocaleSettings::instance().translations(*this);
}

std::unique_ptr<Translations> AppLocale::build() const {
    // The base class is itself the Chinese root, so zh takes the line below.
    if (*this == en) return std::make_unique<TranslationsEn>();
    return std::make_unique<Translations>();
}

AppLocaleUtils::AppLocaleUtils() : locales_{AppLocale::zh, AppLocale::en} {}

const AppLocaleUtils& AppLocaleUtils::instance() {
    static const AppLocaleUtils utils;
    return utils;
}

QList<QLocale> AppLocaleUtils::supportedLocales() const {
    QList<QLocale> out;
    for (AppLocale l : locales_) out.append(QLocale(l.languageCode()));
    return out;
}

// The comparison is case-sensitive and takes the whole code: "EN" or "zh_CN" finds nothing.
std::optional<AppLocale> AppLocaleUtils::fromLanguageCode(QStringView code) const {
    for (AppLocale l : locales_)
        if (code == l.languageCode()) return l;
    return std::nullopt;
}

}  // namespace kelo
