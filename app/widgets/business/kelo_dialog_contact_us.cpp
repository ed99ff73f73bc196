/*
 * Shows the customer-service contact in a dialog that fills itself from the provider's state. The
 * constructor builds empty widgets and defers the provider work to the event loop; from then on a
 * change of the contact or the language runs rebuild, which writes the texts and picture anew.
 */
#include "widgets/business/kelo_dialog_contact_us.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace kelo {

namespace {

QLabel* contactUsLine(qreal size, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFont(KeloTheme::font(size));
    // The hotline comes from the back-end; plain text keeps QLabel from reading markup in it.
    label->setTextFormat(Qt::PlainText);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

KeloDialogContactUs::KeloDialogContactUs(QWidget* parent) : KeloDialogLayout(400, 370, nullptr, parent) {
    setObjectName(QStringLiteral("KeloDialogContactUs"));
    setPadding(QMargins());
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 24);
    layout->setSpacing(12);
    layout->addWidget(new KeloDialogHeader({.title = QString()}, column));
    imageBox_ = new KeloImage({.thumb = QString(), .width = 160, .height = 160, .fit = KeloBoxFit::contain, .exactSize = true},
                              column);
    layout->addWidget(imageBox_, 0, Qt::AlignHCenter);
    wechat_ = contactUsLine(16, KeloColor::text, column);
    hotline_ = contactUsLine(14, KeloColor::message, column);
    layout->addWidget(wechat_);
    layout->addWidget(hotline_);
    layout->addStretch(1);
    setChild(column);
    bindTexts(this, [this](const Translations&) { rebuild(); });
    // Deferred because showKeloDialogContactUs creates the dialog without a parent, so the scope
    // can be looked up only after it was placed. The order inside counts: connect first so no
    // change is missed, show the known state, then ask for a new one.
    QTimer::singleShot(0, this, [this] {
        ProviderScope* scope = ProviderScope::of(this);
        if (!scope) return;
        CustomerServiceInfoRp* info = scope->read(customerServiceInfoRpProvider);
        connect(info, &Notifier::changed, this, &KeloDialogContactUs::rebuild);
        rebuild();
        (void)info->getCustomerInfo();
    });
}

// Without a scope it falls back to an empty picture address and the dashes, so it can run before
// the dialog is placed.
void KeloDialogContactUs::rebuild() {
    const auto& tr = t().widgets.contactUs;
    ProviderScope* scope = ProviderScope::of(this);
    const CustomerInfoModel info = scope ? scope->read(customerServiceInfoRpProvider)->state()
                                         : CustomerInfoModel{QString(), QStringLiteral("------------")};
    // The picture is set only when its address differs, so a change of language or phone number
    // doesn't set it again.
    if (info.image != image_) {
        image_ = info.image;
        imageBox_->setThumb(image_);
    }
    wechat_->setText(tr.wechatSupport);
    hotline_->setText(tr.supportHotline(info.phone));
}

QString KeloDialogContactUs::hotlineText() const { return hotline_->text(); }

Future<DialogResult> showKeloDialogContactUs(const QWidget* context) {
    return toDialogResult(KeloNavigator::showDialog(context, new KeloDialogContactUs, {.barrierDismissible = true}));
}

}  // namespace kelo

#include "moc_kelo_dialog_contact_us.cpp"
