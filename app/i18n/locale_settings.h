#pragma once
// The current locale of the process and how screens follow it.
//
// Screens: set every text in one function and bind it; it runs at once and
// again after every switch, while the receiver lives:
//
//   kelo::bindTexts(this, [this](const kelo::Translations& tr) {
//       title_->setText(tr.common.tip);
//       okButton_->setText(tr.common.confirm);
//   });
//
// kelo::onLocaleChanged(receiver, fn) does the same without the first call.
// Code without a screen (services, the HTTP client) calls kelo::t() when it
// needs a text and does not follow switches.
#include "i18n/app_locale.h"

#include <QMetaObject>
#include <QObject>

#include <array>
#include <functional>
#include <memory>

namespace kelo {

class Translations;

// Holds one root per loaded locale for the life of the process. The Chinese
// root exists from the start; the English one is built on the first switch
// to English and kept. The system language is not followed: only
// setLocale() changes the locale (the language service calls it).
class LocaleSettings : public QObject {
    Q_OBJECT
public:
    // The settings of the process, which kelo::t() reads.
    static LocaleSettings& instance();
    // Independent settings (tests); the application uses instance().
    explicit LocaleSettings(QObject* parent = nullptr);
    ~LocaleSettings() override;

    AppLocale currentLocale() const { return current_; }
    // The root of the current locale.
    const Translations& currentTranslations() const;
    // The root of `locale` if it is loaded, else the Chinese root.
    const Translations& translations(AppLocale locale) const;
    bool isLoaded(AppLocale locale) const;

    // Loads the locale's root if needed and makes the locale current;
    // localeChanged is emitted (before this returns) only when the locale
    // changed. Building a root is synchronous and cannot fail, so there is
    // nothing to wait for. Returns `locale`.
    AppLocale setLocale(AppLocale locale);

signals:
    void localeChanged(kelo::AppLocale locale);

private:
    std::array<std::unique_ptr<Translations>, 2> roots_;
    AppLocale current_;
    bool global_ = false;  // the settings that t() reads
};

namespace detail {
// The current root of the process's settings, kept beside them so that t(),
// read by every screen for every text, is a pointer read.
extern const Translations* currentRoot;
const Translations& firstRoot();
}  // namespace detail

// The root of the current locale.
inline const Translations& t() {
    const Translations* root = detail::currentRoot;
    return root ? *root : detail::firstRoot();
}

// Calls fn with the new root after every locale switch, while `receiver`
// lives; fn runs in the receiver's thread. Returns the connection.
QMetaObject::Connection onLocaleChanged(QObject* receiver, std::function<void(const Translations&)> fn);
// Calls fn with the current root now, then as onLocaleChanged does.
QMetaObject::Connection bindTexts(QObject* receiver, std::function<void(const Translations&)> fn);
// The same for the texts of `settings` rather than the process's: the
// customer display keeps a language of its own.
QMetaObject::Connection bindTexts(const LocaleSettings& settings, QObject* receiver,
                                  std::function<void(const Translations&)> fn);

}  // namespace kelo
