#include "i18n/translations.h"

namespace kelo {

namespace detail {

const KeyTable& chineseKeyTable() {
    static const KeyTable table(chineseRows(), keySlots());
    return table;
}

const KeyTable& englishKeyTable() {
    // Both tables hold the same keys in the same order, so one index serves both.
    static const KeyTable table(englishRows(), keySlots());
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
