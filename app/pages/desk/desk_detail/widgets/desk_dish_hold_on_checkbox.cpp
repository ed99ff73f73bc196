/*
 * Builds a tick box with a translated label that reports taps but leaves its own value alone. A
 * tap sends the wanted value through the signal and then the callback; the tick moves when the
 * owner answers with setValue(). Separately, the settle cart type decides whether the widget is
 * visible.
 */
#include "pages/desk/desk_detail/widgets/desk_dish_hold_on_checkbox.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "provider/app_wide/settle_cart_type.h"
#include "provider/provider_scope.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>

namespace kelo {

DeskDishHoldOnCheckbox::DeskDishHoldOnCheckbox(qint64 value, QWidget* parent, std::function<void(qint64)> onChanged)
    : KeloTapArea(parent), value_(value), onChanged_(std::move(onChanged)) {
    setObjectName(QStringLiteral("holdDish"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    box_ = new KeloCheckBox2({.checked = value_ == 1, .size = {18, 18}, .radius = 4, .readOnly = true}, this);
    row->addWidget(box_);
    QLabel* label = keloLabel(QString(), 15, 400, KeloColor::text, this);
    // Lets a press on the text reach the tap area beneath it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(label);
    bindTexts(this, [label](const Translations& tr) { label->setText(tr.desk.holdOn.checkbox); });
    if (ProviderScope* scope = ProviderScope::of(parent ? parent : this))
        connect(scope->read(settleCartTypeProvider), &Notifier::changed, this, &DeskDishHoldOnCheckbox::syncMode);
    syncMode();
}

bool DeskDishHoldOnCheckbox::isTicked() const { return box_->isChecked(); }

void DeskDishHoldOnCheckbox::syncMode() {
    ProviderScope* scope = ProviderScope::of(parentWidget() ? parentWidget() : this);
    const bool desk = scope && scope->read(settleCartTypeProvider)->state() == SettleCartType::kDesk;
    // No scope counts as not desk mode. Without a parent, show() would open the box as a window of
    // its own, so it is left to the caller.
    if (!desk) hide();
    else if (parentWidget()) show();
}

void DeskDishHoldOnCheckbox::setValue(qint64 value) {
    value_ = value;
    box_->setChecked(value_ == 1);
}

void DeskDishHoldOnCheckbox::toggle() {
    // Worked out from value_, which stays as it is here: two taps without a setValue() between
    // them ask for the same value twice.
    const qint64 next = value_ == 1 ? 0 : 1;
    emit changed(next);
    if (onChanged_) onChanged_(next);
}

}  // namespace kelo

#include "moc_desk_dish_hold_on_checkbox.cpp"
