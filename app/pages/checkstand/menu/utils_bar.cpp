/*
 * Decides which entries the bar shows and keeps that choice current. rebuild() turns the sale
 * state, the permission keys and the redemption switch into two ordered lists of names, and a
 * KeloKeyedChildren for each side brings its layout in line with them. It runs on a language
 * change, and when the settings or permissions change an entry's visibility. Pre-order and reverse
 * checkout are not watched here, so code that changes them has to call rebuild().
 */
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
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>

#include <algorithm>

namespace kelo {

UtilsBar::UtilsBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("UtilsBar"));
    setFixedHeight(barHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(0);
    // Made without a parent; addLayout() below hands both groups to the row, which belongs to the
    // bar.
    auto* left = new QHBoxLayout;
    left->setSpacing(8);
    auto* right = new QHBoxLayout;
    right->setSpacing(8);
    row->addLayout(left);
    row->addStretch(1);
    row->addLayout(right);
    // Both must exist before the binding below, whose callback runs rebuild() and uses them.
    left_ = new KeloKeyedChildren(left, this);
    right_ = new KeloKeyedChildren(right, this);
    // The entries set their own captions on a new language; the bar keeps
    // them and only reads again which of them it shows.
    bindTexts(this, [this](const Translations&) { rebuild(); });
}

// Runs each time the bar is shown: the width is worked out anew, but the signals are connected
// once.
void UtilsBar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    setFixedWidth(KeloScale::screenSize().width() - kBagWidth);
    // The terminal's cash settings may be read after the bar was made (a
    // saved sign-in builds the menu at once): the redemption entry follows
    // its switch.
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) scope = ProviderScope::root();
    // Without a scope the flag stays false, so the next show tries again. Once connected, the
    // handlers keep the entries up to date and later shows stop here.
    if (watchingSettings_ || !scope) return;
    watchingSettings_ = true;
    // The scope may go before the bar does; the handlers then find a null pointer and do nothing.
    QPointer<ProviderScope> scopeRef(scope);
    // The signal covers any change of the global state, so the comparison keeps unrelated ones
    // from rebuilding the bar.
    connect(scope->read(globalNotifierRiver), &Notifier::changed, this, [this, scopeRef] {
        if (scopeRef && ThirdPartyCouponVerifyWidget::shownFor(scopeRef) != redeemShown_) rebuild();
    });
    // So may the account's permission keys: the finance entry follows them.
    connect(scope->read(accountPermRpProvider), &Notifier::changed, this, [this, scopeRef] {
        if (scopeRef && financeAllowed(scopeRef) != financeShown_) rebuild();
    });
    // Catches what changed between the last rebuild and the connections above, for which no signal
    // reached the bar.
    if (ThirdPartyCouponVerifyWidget::shownFor(scope) != redeemShown_ || financeAllowed(scope) != financeShown_) rebuild();
}

bool UtilsBar::financeAllowed(ProviderScope* scope) {
    if (!scope) return false;
    const QList<QString>& keys = scope->read(accountPermRpProvider)->state();
    // A substring match that minds case: "CheckstandFinanceView" would count, "checkstandfinance"
    // would not.
    return std::any_of(keys.begin(), keys.end(), [](const QString& k) { return k.contains(u"CheckstandFinance"); });
}

QStringList UtilsBar::entryNames() const { return left_->keys() + right_->keys(); }

void UtilsBar::rebuild() {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) scope = ProviderScope::root();
    // With no scope at all there is no sale: the bar then shows the entries of an ordinary
    // checkout, without finance.
    CheckStandNotifier* sale = scope ? scope->read(checkStandNotifierRiver) : nullptr;
    const bool preOrder = sale && sale->deskInService.isPreOrder.value_or(false);
    const bool reverse = sale && sale->isSettlementReverse;
    const bool finance = financeAllowed(scope);
    // Remembered for the signal handlers, which rebuild only when the answer differs from this
    // one.
    financeShown_ = finance;
    // The redemption entry takes no room while the store's switch is off.
    const bool redeem = ThirdPartyCouponVerifyWidget::shownFor(scope);
    redeemShown_ = redeem;

    // Keyed by the entry's object name: an entry that stays keeps its widget,
    // so a press on it outlives the change.
    QStringList left{QStringLiteral("GoodsSearchWidget")};
    if (!preOrder) left << QStringLiteral("UnNumberedGoodsAddWidget");
    // In a reverse checkout that is no pre-order, with redemption off, five entries remain: search
    // and open item on the left; network, sync and account on the right.
    if (!reverse) {
        left << QStringLiteral("NewOrderNoticeWidget") << QStringLiteral("GoodsManageWidget");
        if (finance) left << QStringLiteral("FinanceWidget");
    }
    QStringList right;
    if (redeem) right << QStringLiteral("ThirdPartyCouponVerifyWidget");
    if (!reverse) right << QStringLiteral("OrderCallingNoticeWidget");
    right << QStringLiteral("NetworkCheckerWidget") << QStringLiteral("GoodsDataSyncWidget")
          << QStringLiteral("AccountInfoWidget");
    // Called for names that have no widget yet. The account entry is the fall-through, so a new
    // name in the lists above needs its own branch here or it would come out as a second account
    // widget.
    const auto make = [this](const QString& name) -> QWidget* {
        if (name == u"GoodsSearchWidget") return new GoodsSearchWidget(this);
        if (name == u"UnNumberedGoodsAddWidget") return new UnNumberedGoodsAddWidget(this);
        if (name == u"NewOrderNoticeWidget") return new NewOrderNoticeWidget(true, this);
        if (name == u"GoodsManageWidget") return new GoodsManageWidget(this);
        if (name == u"FinanceWidget") return new FinanceWidget(this);
        if (name == u"ThirdPartyCouponVerifyWidget") return new ThirdPartyCouponVerifyWidget(this);
        if (name == u"OrderCallingNoticeWidget") return new OrderCallingNoticeWidget(this);
        if (name == u"NetworkCheckerWidget") return new NetworkCheckerWidget(this);
        if (name == u"GoodsDataSyncWidget") return new GoodsDataSyncWidget(this);
        return new AccountInfoWidget(this);
    };
    left_->update(left, [&](int i) { return make(left[i]); });
    right_->update(right, [&](int i) { return make(right[i]); });
}

// Fills the whole bar, so the free space between the two groups is white too.
void UtilsBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), KeloColor::white);
}

}  // namespace kelo

#include "moc_utils_bar.cpp"
