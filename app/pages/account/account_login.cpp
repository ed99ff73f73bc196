#include "pages/account/account_login.h"

#include "i18n/translations.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kelo {

AccountLogin::AccountLogin(bool /*flag*/, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("AccountLogin"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(this);
    title->setObjectName(QStringLiteral("appName"));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    bindTexts(title, [title](const Translations& tr) { title->setText(tr.common.appNameKelo); });
}

}  // namespace kelo
