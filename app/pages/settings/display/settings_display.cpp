/*
 * Builds the display settings card with its language picker. A choice goes only to
 * AppLocaleService; refresh() then reads the mode back from there, so the picker shows what the
 * service holds.
 */
#include "pages/settings/display/settings_display.h"

#include "i18n/app_locale_service.h"
#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/settings/widgets/settings_cards.h"

#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

SettingsDisplay::SettingsDisplay(QWidget* parent) : QWidget(parent) {
    setObjectName(u"SettingsDisplay"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    picker_ = new SettingsPicker(QVariant(), QString(), {}, [](const QVariant& chosen) {
        // The number is a mode's index() as refresh() put it in the options, so 0 and 2 here must
        // agree with it. Any number but these two picks zh; a value that isn't a number converts
        // to 0, hence system.
        const int i = chosen.toInt();
        AppLocaleService::instance().setMode(i == 0 ? AppLocaleMode::system : i == 2 ? AppLocaleMode::en : AppLocaleMode::zh);
    });
    headline_ = new SettingsCardHeadline(QString(), nullptr, this);
    language_ = new SettingsCardItem({.trailing = picker_}, this);
    column->addWidget(headline_);
    column->addWidget(language_);
    column->addStretch(1);
    // A new language sets the texts; a new mode (following the system that
    // speaks the same language) only the choice.
    connect(&AppLocaleService::instance(), &AppLocaleService::changed, this, &SettingsDisplay::refresh);
    bindTexts(this, [this](const Translations&) { refresh(); });
}

// Keeps nothing between calls, so both triggers can run it in any order or twice.
void SettingsDisplay::refresh() {
    const auto& tr = t();
    const SettingsPicker::Options options{{AppLocaleMode::system.index(), tr.common.followSystem},
                                          {AppLocaleMode::zh.index(), tr.common.chinese},
                                          {AppLocaleMode::en.index(), tr.common.english}};
    const int current = AppLocaleService::instance().mode().index();
    // Stays empty if no option carries the current index; a mode added later needs its own entry
    // above.
    QString label;
    for (const auto& [value, text] : options)
        if (value.toInt() == current) label = text;
    picker_->setChoices(current, label, options);
    headline_->setTitle(tr.settings.display.headline);
    language_->setLabel(tr.settings.display.languageLabel);
}

}  // namespace kelo

#include "moc_settings_display.cpp"
