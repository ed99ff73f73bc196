#pragma once
// The text tree: every text that the application shows, in Chinese and English.
//
//   #include "i18n/translations.h"
//   const kelo::Translations& tr = kelo::t();      // the current locale's root
//   label->setText(tr.feedback.networkError);       // a fixed text (const QString&)
//   tr.feedback.certificateError(message);          // a parameterised text (QString)
//   auto v = tr[u"settings.devLogs.unlockProgress"];  // by key: std::optional<TextValue>
//
// The tree's shape and its texts come from app/i18n/data/zh.tsv and en.tsv,
// turned into C++ by the build (i18n/generated/texts.h). A member whose name is
// a C++ keyword carries a trailing underscore: t().account.register_.title.
//
// Both roots are built from static data: reading a text is reading a member,
// and building a root allocates nothing for its texts. A lookup by key is a
// hash lookup in a table built on first use.
//
// Screens follow the locale with kelo::bindTexts (locale_settings.h).
#include "i18n/app_locale.h"
#include "i18n/generated/texts.h"
#include "i18n/text_value.h"

#include <optional>

namespace kelo {

// The Chinese root. Its namespaces are the public members inherited from
// detail::TextNamespaces (account, checkstand, common, ...).
class Translations : public detail::TextNamespaces {
public:
    Translations();
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;
    virtual ~Translations() = default;

    AppLocale locale() const { return locale_; }
    // The text of a dotted key ("common.confirm"): a fixed text, a text
    // function, or nothing for a key that no table holds. Whole keys only,
    // case-sensitive.
    std::optional<TextValue> operator[](QStringView key) const;
    // For a key written as a literal (u"common.confirm"): its length is known,
    // so no terminator is searched for.
    template <size_t N>
    std::optional<TextValue> operator[](const char16_t (&key)[N]) const {
        return (*this)[QStringView(key, qsizetype(N - 1))];
    }

protected:
    using TableFn = const detail::KeyTable& (*)();
    Translations(detail::TextNamespaces namespaces, AppLocale locale, TableFn own, TableFn fallback);

private:
    AppLocale locale_;
    TableFn own_;
    TableFn fallback_;
};

// The English root: the same tree with the English texts. Its lookup by key
// asks the English table and, when that holds nothing, the Chinese one.
class TranslationsEn final : public Translations {
public:
    TranslationsEn();
};

namespace detail {
const KeyTable& chineseKeyTable();
const KeyTable& englishKeyTable();
}  // namespace detail

}  // namespace kelo

#include "i18n/locale_settings.h"
