#include "pages/checkstand/menu/components/bag/bag_desk_slots.h"

#include "i18n/locale_settings.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "pages/desk/service_fee/desk_service_fee_env.h"
#include "pages/desk/service_fee/desk_service_fee_info_rp.h"
#include "pages/desk/widgets/desk_open_time.h"
#include "pages/desk/widgets/desk_service_fee_btn.h"
#include "provider/app_wide/settle_cart_type.h"
#include "provider/provider_scope.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

bool bagInDeskMode(QWidget* from) {
    ProviderScope* scope = ProviderScope::of(from);
    SettleCartType* type = scope ? scope->read(settleCartTypeProvider) : nullptr;
    return type && type->state() == 2;
}

// Rebuilds `fn` on each change of the cart type, the sale and the served order.
void watchBagDesk(QWidget* slot, CheckStandNotifier* sale, bool withOrder, const std::function<void()>& fn) {
    ProviderScope* scope = ProviderScope::of(slot);
    if (!scope) return;
    QObject::connect(scope->read(settleCartTypeProvider), &Notifier::changed, slot, fn);
    if (sale) QObject::connect(sale, &Notifier::changed, slot, fn);
    if (withOrder)
        if (DeskDetailRepository* order = scope->read(kelo::deskDetailRepositoryProvider))
            QObject::connect(order, &Notifier::changed, slot, fn);
}

}  // namespace

BagDeskOpenTimeSlot::BagDeskOpenTimeSlot(QWidget* parent) : QWidget(parent) {
    setObjectName(u"bagDeskOpenTime"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    if (ProviderScope* scope = ProviderScope::of(parent)) sale_ = scope->read(checkStandNotifierRiver);
    watchBagDesk(this, sale_, true, [this] { sync(); });
    sync();
    // The line works out its elapsed text when it is made, in the language of then.
    onLocaleChanged(this, [this](const Translations&) {
        key_.clear();
        sync();
    });
}

void BagDeskOpenTimeSlot::sync() {
    const bool show = sale_ && bagInDeskMode(this) && !sale_->isSettlementReverse &&
                      !sale_->deskInService.isPreOrder.value_or(false);
    QByteArray key;
    if (show) {
        ProviderScope* scope = ProviderScope::of(this);
        DeskDetailRepository* order = scope ? scope->read(kelo::deskDetailRepositoryProvider) : nullptr;
        // The line reads the opening when it is made: a new opening, a new line.
        key = QByteArray::number(sale_->deskInService.id) + '|' + (order ? order->state().createTime.toUtf8() : QByteArray());
    }
    if (key == key_ && (line_ || !show)) return;
    key_ = key;
    delete line_;
    setVisible(show);
    if (!show) return;
    line_ = new DeskOpenTime({}, this);
    layout()->addWidget(line_);
}

BagDeskFeeSlot::BagDeskFeeSlot(bool recomputeOnConfirm, QWidget* parent) : QWidget(parent), recompute_(recomputeOnConfirm) {
    setObjectName(recomputeOnConfirm ? u"bagDeskFee"_s : u"bagEmptyDeskFee"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    if (!recompute_) {
        // The white bar under the empty picture, the button at its right end.
        setFixedHeight(58);
        // 12 in from the bag's edges, as the footer's buttons are.
        const QMargins around = parent && parent->layout() ? parent->layout()->contentsMargins() : QMargins();
        row->setContentsMargins(12 - around.left(), 0, 12 - around.right(), 0);
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, KeloColor::white);
        setPalette(pal);
    }
    if (ProviderScope* scope = ProviderScope::of(parent)) sale_ = scope->read(checkStandNotifierRiver);
    watchBagDesk(this, sale_, false, [this] { sync(); });
    sync();
}

void BagDeskFeeSlot::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    sync();
}

void BagDeskFeeSlot::sync() {
    const bool show = sale_ && bagInDeskMode(this) && !sale_->isSettlementReverse;
    setVisible(show);
    // The button loads the desk's fees when it is made: only for a slot on
    // screen (the footer and the empty bar take turns), once per desk and state.
    if (!show || !isVisible()) return;
    const QByteArray key = QByteArray::number(sale_->deskInService.id) + '|' + QByteArray::number(sale_->deskInService.state);
    if (key == key_ && button_) return;
    key_ = key;
    delete button_;
    DeskServiceFeeBtnSpec spec{.situation = service_fee_situation::menu};
    if (recompute_) {
        QPointer<BagDeskFeeSlot> self(this);
        spec.onChanged = [self] {
            ProviderScope* scope = self ? ProviderScope::of(self) : nullptr;
            DeskServiceFeeEnv* env = scope ? scope->read(deskServiceFeeEnvProvider) : nullptr;
            if (!env) return;
            if (env->cartPriceInfoUpdate) env->cartPriceInfoUpdate();
            if (env->shoppingBagListGet) env->shoppingBagListGet();
        };
    }
    button_ = new DeskServiceFeeBtn(std::move(spec), this);
    static_cast<QHBoxLayout*>(layout())->addWidget(button_);
}

}  // namespace kelo

#include "moc_bag_desk_slots.cpp"
