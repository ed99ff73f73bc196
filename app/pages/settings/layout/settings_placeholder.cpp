/*
 * Builds a plain settings page with a headline on top and a no-data notice below it. Both public
 * functions go through one helper and differ only in title and object name. The returned widget
 * has no parent, so the caller takes ownership.
 */
#include "pages/settings/layout/settings_placeholder.h"

#include "i18n/translations.h"
#include "pages/settings/widgets/settings_cards.h"
#include "utils/seam.h"
#include "widgets/common/kelo_listview.h"

#include <QVBoxLayout>

namespace kelo {

namespace {

const seam::StandIn aboutUsStandIn{"standin::AboutUs", "pages/settings", "printer settings"};
const seam::StandIn devLogsStandIn{"standin::DevLogsLayout", "pages/settings", "printer settings"};

QWidget* placeholder(const QString& title, const char* name) {
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new SettingsCardHeadline(title, nullptr, page));
    // This stretch and the equal one after the notice centre it in the height left under the
    // headline.
    column->addStretch(1);
    column->addWidget(new KeloNoData({}, page), 0, Qt::AlignCenter);
    column->addStretch(1);
    return page;
}

}  // namespace

QWidget* settingsAboutUsPage() { return placeholder(t().settings.layout.tabs.aboutUs, "SettingsAboutUsPlaceholder"); }
QWidget* settingsDevLogsPage() { return placeholder(t().settings.layout.tabs.logs, "SettingsDevLogsPlaceholder"); }

}  // namespace kelo
