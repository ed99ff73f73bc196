#include "pages/order/widgets/reason/order_reject_auth_dialog.h"

#include "i18n/translations.h"
#include "utils/aes_utils.h"
#include "utils/clock.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_form_item.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelo {

namespace {

Q_LOGGING_CATEGORY(lcOrderAuth, "kelo.order_reason")

constexpr int kAuthLabelWidth = 72;

}  // namespace

QString OrderRejectAuthDialog::plainText(const QString& password, qint64 epochMs) {
    return password + u'-' + QString::number(epochMs);
}

OrderRejectAuthDialog::OrderRejectAuthDialog(OrderRejectAuthArgs args, QWidget* parent)
    : KeloAlertCustom(
          {.height = kHeight,
           .width = kWidth,
           .titleKey = {QStringLiteral("order.authDialog.title")},
           .confirmKey = {args.isWholeOrder ? QStringLiteral("order.authDialog.confirmReject")
                                            : QStringLiteral("order.authDialog.confirmRefund")}},
          {.onConfirm = [this] { confirm(); }}, parent),
      args_(std::move(args)) {
    setObjectName(QStringLiteral("orderRejectAuthDialog"));
    const auto& tr = t().order.authDialog;
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    keloTouchScroll(scroll);
    auto* body = new QWidget;
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(16);
    auto* description = new KeloParagraph(descriptionText(), contentFont(), contentColor(), contentLineHeight, body);
    description->setObjectName(QStringLiteral("orderAuthDescription"));
    v->addWidget(description);
    account_ = new KeloFormInput({.size = kInput, .placeholder = tr.enterAccount, .keyboardType = KeloInputType::text});
    password_ = new KeloFormInput(
        {.size = kInput, .placeholder = tr.enterPassword, .keyboardType = KeloInputType::password, .obscureText = true});
    const int rowWidth = kAuthLabelWidth + KeloFormItem::labelGap + kInput.width();
    v->addWidget(new KeloFormItem({.label = tr.account, .required = true, .width = rowWidth, .height = kInput.height(),
                                   .labelWidth = kAuthLabelWidth, .margin = QMargins()},
                                  account_, body));
    v->addWidget(new KeloFormItem({.label = tr.password, .required = true, .width = rowWidth, .height = kInput.height(),
                                   .labelWidth = kAuthLabelWidth, .margin = QMargins()},
                                  password_, body));
    v->addStretch(1);
    scroll->setWidget(body);
    // The alert shares its body between the content and a trailing stretch;
    // the form takes all of it.
    scroll->setMinimumHeight(kHeight - KeloMetric::dialogHeaderHeight - KeloMetric::dialogFooterHeight);
    setContentWidget(scroll);
}

QString OrderRejectAuthDialog::descriptionText() const {
    const auto& tr = t().order.authDialog;
    return tr.description(args_.isWholeOrder ? tr.actionReject : tr.actionRefund);
}

void OrderRejectAuthDialog::confirm() {
    if (submitting_) return;
    const QString account = account_->text();
    const QString password = password_->text();
    if (account.isEmpty() || password.isEmpty()) {
        KeloNavigator::showToast(this, t().order.authDialog.enterCredentials);
        return;
    }
    const qint64 now = args_.nowMs ? args_.nowMs() : kelo::Clock::now().toMSecsSinceEpoch();
    const QString key = AESUtils::keySetting();
    const Result<QString> cipher = AESUtils::encrypt(plainText(password, now), key.left(16));
    if (!cipher) {
        // Only the reason's wording goes to the log: never the key or the text.
        qCWarning(lcOrderAuth) << "authorisation not sent:" << cipher.error().message;
        KeloNavigator::showToast(this, t().order.authDialog.encryptUnavailable);
        return;
    }
    if (!args_.onConfirm) return;
    submitting_ = true;
    QPointer<OrderRejectAuthDialog> self(this);
    args_.onConfirm(account, *cipher).then(this, [self](bool ok) {
        if (!self) return;
        self->submitting_ = false;
        if (ok) KeloNavigator::pop(self, 1);
    });
}

Future<DialogResult> showOrderRejectAuthDialog(const QWidget* context, OrderRejectAuthArgs args) {
    return toDialogResult(KeloNavigator::showDialog(context, new OrderRejectAuthDialog(std::move(args))));
}

}  // namespace kelo

#include "moc_order_reject_auth_dialog.cpp"
