#include "i18n/translations.h"

namespace kelo {

namespace detail {

const KeyTable& chineseKeyTable() {
    static const KeyTable table(chineseRows());
    return table;
}

const KeyTable& englishKeyTable() {
    static const KeyTable table(englishRows());
    return table;
}

}  // namespace detail

Translations::Translations()
    : Translations(detail::chineseNamespaces(), AppLocale::zh, &detail::chineseKeyTable, nullptr) {}

Translations::Translations(detail::TextNamespaces namespaces, AppLocale locale, TableFn own, TableFn fallback)
    : detail::TextNamespaces(namespaces), locale_(locale), own_(own), fallback_(fallback) {}

std::optional<TextValue> Translations::operator[](QStringView key) const {
    return detail::lookup(own_(), fallback_ ? &fallback_() : nullptr, key);
}

TranslationsEn::TranslationsEn()
    : Translations(detail::englishNamespaces(), AppLocale::en, &detail::englishKeyTable, &detail::chineseKeyTable) {}

}  // namespace kelo
