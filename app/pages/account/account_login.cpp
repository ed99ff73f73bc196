#include "pages/account/account_login.h"

#include "i18n/translations.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kelo {

AccountLogin::AccountLogin(bool /*flag*/, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("AccountLogin"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(t().common.appNameKelo, this);
    title->setObjectName(QStringLiteral("appName"));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
}

}  // namespace kelo
