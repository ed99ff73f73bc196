#include "pages/secondary_screen/secondary_screen_app.h"

#include "i18n/translations.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kelo {

SecondaryScreenApp::SecondaryScreenApp(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SecondaryScreenApp"));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(this);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    bindTexts(title, [title](const Translations& tr) { title->setText(tr.common.appNameKelo); });
}

}  // namespace kelo
