#include "pages/order/widgets/reason/order_cancel_dialog.h"

#include "i18n/translations.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>

namespace kelo {

OrderCancelDialog::OrderCancelDialog(std::function<void(bool)> onConfirm, QWidget* parent)
    : KeloAlertCustom({.height = kHeight,
                       .width = kWidth,
                       .titleKey = {QStringLiteral("order.operator.confirmDialogs.cancelTitle")},
                       .contentKey = {QStringLiteral("order.operator.confirmDialogs.cancelContent")}},
                      {.onConfirm = [this] { confirm(); }}, parent),
      onConfirm_(std::move(onConfirm)) {
    setObjectName(QStringLiteral("orderCancelDialog"));
    auto* leading = new QWidget;
    auto* row = new QHBoxLayout(leading);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    box_ = new KeloCheckBox2({.checked = print_, .size = QSize(20, 20)}, leading);
    row->addWidget(box_);
    label_ = new KeloTapArea(leading);
    auto* lh = new QHBoxLayout(label_);
    lh->setContentsMargins(0, 0, 0, 0);
    // A longer (English) text takes a second line rather than run into the
    // footer's buttons.
    auto* text = keloLabel(t().order.rejectDialog.printKitchenRefundTicket, 14, 400, KeloColor::text, label_);
    text->setObjectName(QStringLiteral("cancelPrintLabel"));
    text->setWordWrap(true);
    lh->addWidget(text);
    row->addSpacing(8);
    row->addWidget(label_, 1);
    row->addSpacing(12);
    // The box says what it wants to become; the text row only toggles.
    connect(box_, &KeloCheckBox2::changed, this, [this](bool on) {
        print_ = on;
        box_->setChecked(on);
    });
    connect(label_, &KeloTapArea::tapped, this, [this] {
        print_ = !print_;
        box_->setChecked(print_);
    });
    setFooterLeading(leading);
}

void OrderCancelDialog::confirm() {
    if (onConfirm_) onConfirm_(print_);
    KeloNavigator::pop(this, 1);
}

Future<DialogResult> showOrderCancelDialog(const QWidget* context, std::function<void(bool)> onConfirm) {
    return toDialogResult(KeloNavigator::showDialog(context, new OrderCancelDialog(std::move(onConfirm))));
}

}  // namespace kelo

#include "moc_order_cancel_dialog.cpp"
