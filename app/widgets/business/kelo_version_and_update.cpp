#include "widgets/business/kelo_version_and_update.h"

#include "i18n/translations.h"
#include "widgets/common/kelo_theme.h"

#include <QCoreApplication>

namespace kelo {

KeloVersionAndUpdate::KeloVersionAndUpdate(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("KeloVersionAndUpdate"));
    setFont(KeloTheme::font(14));
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, KeloColor::secondaryText);
    setPalette(pal);
    setAlignment(Qt::AlignCenter);
    bindTexts(this, [this](const Translations& tr) {
        setText(tr.widgets.updater.versionLine(QCoreApplication::applicationVersion()));
    });
}

}  // namespace kelo
