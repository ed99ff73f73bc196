#include "widgets/business/start_work_dialog.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/account/api/handover_open.h"
#include "pages/account/api/handover_session.h"
#include "provider/provider_scope.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_text_input_layout.h"
#include "widgets/common/kelo_theme.h"

#include <QLabel>
#include <algorithm>
#include <QVBoxLayout>

namespace kelo {

namespace {

// The shift that covers now when the store hands over by shift, else the
// cashier; nothing when the store hands over by shift and no shift covers now.
QString startWorkHeading(ProviderScope* scope) {
    if (!scope) return {};
    const PadCashStoreHandoverOpenCheckResp& open = scope->read(handoverOpenProvider)->state();
    HandoverSession* session = scope->read(handoverSessionProvider);
    if (open.handoverType.value_or(0) != 1) return t().checkstand.startWork.cashier(session->user().nickname);
    if (const auto shift = findCurrentHandoverShift(open.handoverShift, session->now()))
        return t().checkstand.startWork.shift(shift->name);
    return {};
}

}  // namespace

StartWorkDialog::StartWorkDialog(QWidget* parent)
    : KeypadDialogLayout({.title = t().checkstand.startWork.title,
                          .height = dialogHeight,
                          .onConfirm = [this] { openShift(); },
                          .cancelText = t().checkstand.startWork.cancel,
                          .confirmText = t().checkstand.startWork.confirm},
                         parent) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(10);
    heading_ = new KeloElidedLabel(QString(), KeloTheme::font(16, 600), KeloColor::text, content);
    column->addWidget(heading_);
    amount_ = new KeypadAmountField({.textColor = KeloColor::accent});
    // The field's 480 is wider than the frame's content: kept inside it, the
    // amount's last digits are not cut at its edge.
    const int width = std::min(480, keypadSize.width());
    column->addWidget(new TextInputLayout({.label = t().checkstand.startWork.pettyCash, .width = width}, amount_, content));
    auto* hint = new QLabel(t().checkstand.startWork.pettyCashHint, content);
    hint->setFont(KeloTheme::font(14));
    hint->setStyleSheet(QStringLiteral("color: %1;").arg(KeloColor::secondaryText.name()));
    column->addWidget(hint);
    content->setFixedWidth(width);
    setContent(content);
    connect(this, &KeypadDialogLayout::key, amount_, &KeypadAmountField::applyKey);
    keepFocusOn(amount_->field()->editor());
    heading_->hide();
}

// The dialog reads the check and the user when it shows; it fetches nothing.
void StartWorkDialog::showEvent(QShowEvent* event) {
    KeypadDialogLayout::showEvent(event);
    const QString text = startWorkHeading(ProviderScope::of(this));
    heading_->setText(text);
    heading_->setVisible(!text.isEmpty());
}

QString StartWorkDialog::heading() const { return heading_->isVisible() ? heading_->text() : QString(); }

void StartWorkDialog::openShift() {
    if (ProviderScope* scope = ProviderScope::of(this))
        scope->read(handoverOpenProvider)->padCashStoreHandoverOpen(amount_->amount());
    KeloNavigator::pop(this, 1);
}

Future<DialogResult> showStartWorkDialog(const QWidget* context) {
    return toDialogResult(KeloNavigator::showDialog(context, new StartWorkDialog, {.barrierDismissible = true}));
}

}  // namespace kelo

#include "moc_start_work_dialog.cpp"
