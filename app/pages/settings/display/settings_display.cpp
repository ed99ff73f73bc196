#include "pages/settings/display/settings_display.h"

#include "i18n/app_locale_service.h"
#include "i18n/translations.h"
#include "pages/settings/widgets/settings_cards.h"

#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

SettingsDisplay::SettingsDisplay(QWidget* parent) : QWidget(parent) {
    setObjectName(u"SettingsDisplay"_s);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    connect(&AppLocaleService::instance(), &AppLocaleService::changed, this, &SettingsDisplay::rebuild);
    rebuild();
}

void SettingsDisplay::rebuild() {
    while (QLayoutItem* item = column_->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
    const auto& tr = t();
    const SettingsPicker::Options options{{AppLocaleMode::system.index(), tr.common.followSystem},
                                          {AppLocaleMode::zh.index(), tr.common.chinese},
                                          {AppLocaleMode::en.index(), tr.common.english}};
    const int current = AppLocaleService::instance().mode().index();
    QString label;
    for (const auto& [value, text] : options)
        if (value.toInt() == current) label = text;
    picker_ = new SettingsPicker(current, label, options, [](const QVariant& chosen) {
        const int i = chosen.toInt();
        AppLocaleService::instance().setMode(i == 0 ? AppLocaleMode::system : i == 2 ? AppLocaleMode::en : AppLocaleMode::zh);
    });
    column_->addWidget(new SettingsCardHeadline(tr.settings.display.headline, nullptr, this));
    column_->addWidget(new SettingsCardItem({.label = tr.settings.display.languageLabel, .trailing = picker_}, this));
    column_->addStretch(1);
}

}  // namespace kelo
