#include "pages/checkstand/menu/utils_bar.h"

#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/menu/components/goods_list/goods_dimens.h"
#include "pages/checkstand/menu/components/open_item/unnumbered_goods_add_dialog.h"
#include "pages/checkstand/third_party_coupon/third_party_coupon_verify.h"
#include "pages/order_calling/notice/order_calling_notice.h"
#include "i18n/locale_settings.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/global/global_notifier.h"
#include "widgets/business/account_info.h"
#include "widgets/business/inlet_entries.h"
#include "widgets/business/network_checker.h"
#include "widgets/business/new_order_notice.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>

namespace kelo {

UtilsBar::UtilsBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("UtilsBar"));
    setFixedHeight(barHeight);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(12, 0, 12, 0);
    row_->setSpacing(0);
    // The entries take their captions when made: a new language makes them again.
    bindTexts(this, [this](const Translations&) { rebuild(); });
}

void UtilsBar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    setFixedWidth(KeloScale::screenSize().width() - kBagWidth);
    // The terminal's cash settings may be read after the bar was made (a
    // saved sign-in builds the menu at once): the redemption entry follows
    // its switch.
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) scope = ProviderScope::root();
    if (watchingSettings_ || !scope) return;
    watchingSettings_ = true;
    QPointer<ProviderScope> scopeRef(scope);
    connect(scope->read(globalNotifierRiver), &Notifier::changed, this, [this, scopeRef] {
        if (scopeRef && ThirdPartyCouponVerifyWidget::shownFor(scopeRef) != redeemShown_) rebuild();
    });
    if (ThirdPartyCouponVerifyWidget::shownFor(scope) != redeemShown_) rebuild();
}

QStringList UtilsBar::entryNames() const {
    QStringList names;
    for (QWidget* w : entries_) names << w->objectName();
    return names;
}

void UtilsBar::rebuild() {
    for (QWidget* w : std::as_const(entries_)) w->deleteLater();
    entries_.clear();
    while (QLayoutItem* item = row_->takeAt(0)) delete item;

    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) scope = ProviderScope::root();
    CheckStandNotifier* sale = scope ? scope->read(checkStandNotifierRiver) : nullptr;
    const bool preOrder = sale && sale->deskInService.isPreOrder.value_or(false);
    const bool reverse = sale && sale->isSettlementReverse;
    bool finance = false;
    if (scope)
        for (const QString& perm : scope->read(accountPermRpProvider)->state())
            if (perm.contains(QStringLiteral("CheckstandFinance"))) finance = true;

    auto add = [this](QWidget* w) {
        row_->addWidget(w);
        entries_ << w;
    };
    auto gap = [this] { row_->addSpacing(8); };

    add(new GoodsSearchWidget(this));
    gap();
    if (!preOrder) {
        add(new UnNumberedGoodsAddWidget(this));
        gap();
    }
    if (!reverse) {
        add(new NewOrderNoticeWidget(true, this));
        gap();
        add(new GoodsManageWidget(this));
        if (finance) {
            gap();
            add(new FinanceWidget(this));
        }
    }
    row_->addStretch(1);
    // The redemption entry takes no room while the store's switch is off.
    const bool redeem = ThirdPartyCouponVerifyWidget::shownFor(scope);
    redeemShown_ = redeem;
    if (redeem) add(new ThirdPartyCouponVerifyWidget(this));
    if (!reverse) {
        if (redeem) gap();
        add(new OrderCallingNoticeWidget(this));
    }
    gap();
    add(new NetworkCheckerWidget(this));
    gap();
    add(new GoodsDataSyncWidget(this));
    gap();
    add(new AccountInfoWidget(this));
}

void UtilsBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), KeloColor::white);
}

}  // namespace kelo

#include "moc_utils_bar.cpp"
