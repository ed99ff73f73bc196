/*
 * Decides whether a desk gets its fee button and runs the selector behind it. The constructor
 * hides the widget and queues start(), which ties refresh() to the two fee notifiers and fetches
 * the fees. The answer sets `visible_`, and refresh() combines that flag with the fees now held to
 * show or hide both the button and this widget. A tap goes its own way through openSelector().
 */
#include "pages/desk/widgets/desk_service_fee_btn.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/desk/service_fee/desk_service_fee_env.h"
#include "pages/desk/service_fee/desk_service_fee_info_rp.h"
#include "pages/desk/service_fee/selected_desk_service_fee_rp.h"
#include "pages/desk/widgets/desk_service_fee_selector.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>

namespace kelo {

namespace {
namespace fee_sit = service_fee_situation;
}  // namespace

DeskServiceFeeBtn::DeskServiceFeeBtn(DeskServiceFeeBtnSpec spec, QWidget* parent)
    : QWidget(parent), spec_(std::move(spec)) {
    setObjectName(QStringLiteral("deskServiceFeeBtn"));
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(0, 0, 0, 0);
    button_ = new KeloButton({.type = KeloButtonType::outline, .text = t().desk.serviceFee.button, .size = {-1, 38},
                              .fontSize = 14, .padding = QMargins(12, 0, 12, 0)},
                             this);
    button_->setPrefix(new KeloIconView(KeloIcon::man, 16, KeloColor::text));
    row_->addWidget(button_);
    connect(button_, &KeloTapArea::tapped, this, &DeskServiceFeeBtn::openSelector);
    bindTexts(this, [this](const Translations& tr) { button_->setText(tr.desk.serviceFee.button); });
    // Nothing shows (and nothing takes room) until the desk's fees say so.
    button_->hide();
    hide();
    // Right after the placing screen has set it up, without waiting for a frame.
    QTimer::singleShot(0, this, &DeskServiceFeeBtn::start);
}

// If the scope or one of the three providers is absent, the button stays hidden and `onLoaded` is
// not called.
void DeskServiceFeeBtn::start() {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    watchDeskServiceFee(*scope, this);
    DeskServiceFeeInfoRp* info = scope->read(deskServiceFeeInfoRpProvider);
    SelectedDeskServiceFeeRp* selected = scope->read(selectedDeskServiceFeeRpProvider);
    DeskServiceFeeEnv* env = scope->read(deskServiceFeeEnvProvider);
    if (!info || !selected || !env) return;
    connect(info, &Notifier::changed, this, &DeskServiceFeeBtn::refresh);
    connect(selected, &Notifier::changed, this, &DeskServiceFeeBtn::refresh);
    // In the bag fees are chosen only for a desk without an order yet.
    if (spec_.situation == fee_sit::menu && env->deskInService().state != 1) {
        // The flag stays false, so later change notices still run refresh() but cannot bring the
        // button up. No fetch is made on this path, and `onLoaded` is not called.
        visible_ = false;
        refresh();
        return;
    }
    // Both notifiers may be gone by the time the answer arrives, hence the weak pointers.
    QPointer<DeskServiceFeeInfoRp> infoRef(info);
    QPointer<SelectedDeskServiceFeeRp> selectedRef(selected);
    // The answer counts only while this button still shows (the continuation is bound to it).
    info->fetch({.diningNum = spec_.diningNum, .reverseAfterPayOrderId = spec_.reverseAfterPayOrderId,
                 .situation = spec_.situation})
        .then(this, [this, infoRef, selectedRef](bool) {
            if (!infoRef) return;
            // Set before refresh() and `onLoaded`, so both work with the new answer.
            visible_ = infoRef->hasServiceFee;
            if (spec_.situation == fee_sit::orderReverse && !visible_ && selectedRef) selectedRef->add({});
            refresh();
            if (spec_.onLoaded) spec_.onLoaded();
        });
}

// Normally both the flag and a fee are needed. In "orderReverse" the flag alone decides: with
// `visible_` true and no fee the button shows there, while in "settlement" it hides.
void DeskServiceFeeBtn::refresh() {
    ProviderScope* scope = ProviderScope::of(this);
    DeskServiceFeeInfoRp* info = scope ? scope->peek(deskServiceFeeInfoRpProvider) : nullptr;
    const bool has = info && info->hasServiceFee;
    const bool show = visible_ && (has || spec_.situation == fee_sit::orderReverse);
    button_->setVisible(show);
    setVisible(show);
}

void DeskServiceFeeBtn::openSelector() {
    // An absent guard counts as consent; one that answers false stops the tap before a selector is
    // made.
    if (spec_.guard && !spec_.guard()) return;
    QPointer<ProviderScope> scope(ProviderScope::of(this));
    auto* selector = new DeskServiceFeeSelector(spec_.situation, scope);
    // The dialog may outlast the screen that opened it. If this button is gone at closing, neither
    // the pricing nor `onChanged` runs.
    QPointer<DeskServiceFeeBtn> self(this);
    toDialogResult(KeloNavigator::showDialog(this, selector)).then(this, [self, scope](DialogResult result) {
        if (!self) return;
        if (scope)
            if (SelectedDeskServiceFeeRp* selected = scope->peek(selectedDeskServiceFeeRpProvider)) selected->priceCalc();
        // Comes after the pricing call, and only for result 1; any other way of closing prices the
        // fees without telling the owner.
        if (result == 1 && self->spec_.onChanged) self->spec_.onChanged();
    });
}

}  // namespace kelo

#include "moc_desk_service_fee_btn.cpp"
