#include "widgets/business/kelo_dialog_contact_us.h"

#include "i18n/translations.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"

#include <QLabel>
#include <QVBoxLayout>

#ifndef KELO_SUPPORT_HOTLINE
#define KELO_SUPPORT_HOTLINE ""
#endif

namespace kelo {

namespace {

QLabel* contactUsLine(qreal size, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFont(KeloTheme::font(size));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

QString KeloDialogContactUs::supportHotline() { return QStringLiteral(KELO_SUPPORT_HOTLINE).trimmed(); }

KeloDialogContactUs::KeloDialogContactUs(QWidget* parent) : KeloDialogLayout(412, 200, nullptr, parent) {
    setObjectName(QStringLiteral("KeloDialogContactUs"));
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 20);
    layout->setSpacing(12);
    header_ = new KeloDialogHeader({.padding = QMargins()}, column);
    layout->addWidget(header_);
    wechat_ = contactUsLine(16, KeloColor::text, column);
    hotline_ = contactUsLine(14, KeloColor::message, column);
    layout->addWidget(wechat_);
    layout->addWidget(hotline_);
    layout->addStretch(1);
    setChild(column);
    bindTexts(this, [this](const Translations& tr) {
        header_->setTitle(tr.account.login.contactUs);
        wechat_->setText(tr.widgets.contactUs.wechatSupport);
        const QString phone = supportHotline();
        hotline_->setText(phone.isEmpty() ? tr.account.register_.supportHotline : tr.widgets.contactUs.supportHotline(phone));
    });
}

QString KeloDialogContactUs::hotlineText() const { return hotline_->text(); }

Future<DialogResult> showKeloDialogContactUs(const QWidget* context) {
    return toDialogResult(KeloNavigator::showDialog(context, new KeloDialogContactUs, {.barrierDismissible = true}));
}

}  // namespace kelo
