#pragma once
// The two text locales: Chinese (the base locale) and English.
#include <QList>
#include <QLocale>
#include <QMetaType>
#include <QString>

#include <memory>
#include <optional>

namespace kelo {

class Translations;

// Used like an enumeration (AppLocale::zh, AppLocale::en, compared with ==),
// with the locale's own accessors: AppLocale::zh.translations().
class AppLocale {
public:
    static const AppLocale zh;
    static const AppLocale en;

    constexpr AppLocale() = default;  // zh

    constexpr int index() const { return index_; }
    // "zh" or "en": no script or country code.
    QString languageCode() const;
    // "AppLocale.zh", "AppLocale.en".
    QString toString() const;
    // The root of this locale as the locale settings hold it, or the Chinese
    // root while this locale has not been loaded.
    const Translations& translations() const;
    // A new root of this locale (the locale settings keep theirs; this is for
    // code that needs its own).
    std::unique_ptr<Translations> build() const;

    friend constexpr bool operator==(AppLocale, AppLocale) = default;

private:
    constexpr explicit AppLocale(int index) : index_(index) {}
    int index_ = 0;
};

inline constexpr AppLocale AppLocale::zh{0};
inline constexpr AppLocale AppLocale::en{1};

// The locale list of the application.
class AppLocaleUtils {
public:
    static const AppLocaleUtils& instance();

    AppLocale baseLocale() const { return AppLocale::zh; }
    // [zh, en], in this order.
    const QList<AppLocale>& locales() const { return locales_; }
    // The toolkit's locale values of the locale list, language only.
    QList<QLocale> supportedLocales() const;
    // The locale whose language code equals `code` exactly, if any.
    std::optional<AppLocale> fromLanguageCode(QStringView code) const;

private:
    AppLocaleUtils();
    QList<AppLocale> locales_;
};

}  // namespace kelo

Q_DECLARE_METATYPE(kelo::AppLocale)
