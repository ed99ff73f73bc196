/*
 * Turns a set of plain conditions into the ordered list of menu entries, and reads those
 * conditions from the provider scope. Keeping the two steps apart makes the list depend only on
 * its argument and the current language. The order of the append calls is the display order.
 */
#include "widgets/business/feature_entries.h"

#include "i18n/translations.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/app_wide/settle_cart_type.h"
#include "provider/provider_scope.h"

namespace kelo {

namespace {

// Matches a part of the key, so one permission of a group is enough: "CheckstandFinance.view"
// satisfies "CheckstandFinance". An empty list gives false.
bool anyKeyContains(const QList<QString>& keys, QStringView part) {
    return std::any_of(keys.begin(), keys.end(), [part](const QString& k) { return k.contains(part); });
}

}  // namespace

QList<FeatureEntry> featureEntries(const FeatureConditions& c) {
    const auto& items = t().widgets.menu.items;
    // Compares the whole key, unlike anyKeyContains().
    const auto has = [&c](const char* key) { return c.permissions.contains(QLatin1StringView(key)); };
    QList<FeatureEntry> out;
    // The title is the same in both modes; only the route differs.
    out.append({KeloIcon::cash, items.pos, c.deskMode ? kDeskPanelRoute : kCheckstandRoute});
    if (has("CheckstandOrder.view") || has("CheckstandOrderMall.view"))
        out.append({KeloIcon::order, items.orders, kOrderListRoute});
    if (has("CheckstandOrderBooking.view")) out.append({KeloIcon::goodsBooking, items.preorder, kOrderBookingRoute});
    if (c.deskMode) out.append({KeloIcon::reserveTable, items.reserveDesk, QStringLiteral("reserve/desk-list")});
    out.append({KeloIcon::odrWithCode, items.calling, QStringLiteral("/order/order-calling")});
    out.append({KeloIcon::verify, items.activityVerify, QStringLiteral("/verify-list")});
    out.append({KeloIcon::goods, items.goods, QStringLiteral("/goods/manage")});
    out.append({KeloIcon::qiahuguanli, items.customers, QStringLiteral("/customer/manage")});
    if (anyKeyContains(c.permissions, u"CheckstandOnAccount"))
        out.append({KeloIcon::guazhang, items.onAccount, QStringLiteral("/on_account")});
    if (has("CheckstandDepositTurnover.view") || has("CheckstandDepositBill.view"))
        out.append({KeloIcon::dingjin, t().deposit.common.depositManagement, QStringLiteral("/deposit")});
    // The permission alone is not enough: any switch value other than 1 hides the entry.
    if (has("CheckstandSaveLiquor.view") && c.saveLiquorSwitch == 1)
        out.append({KeloIcon::cunjiu, items.saveLiquor, QStringLiteral("save_liquor/order-list")});
    if (has("CheckstandGoodsExpiryLabel.view"))
        out.append({KeloIcon::label, items.expiryLabel, QStringLiteral("/expiry-label")});
    if (anyKeyContains(c.permissions, u"CheckstandFinance"))
        out.append({KeloIcon::finance, items.finance, QStringLiteral("/finance2")});
    out.append({KeloIcon::printer, items.printer, QStringLiteral("/printer/manage")});
    out.append({KeloIcon::setting, items.settings, kSettingsRoute});
    return out;
}

FeatureConditions featureConditions(ProviderScope* scope) {
    // The defaults hold no permissions, no desk mode and a switch of 0, which leaves the seven
    // entries that are appended without a condition.
    if (!scope) return {};
    return {.permissions = scope->read(accountPermRpProvider)->state(),
            .deskMode = scope->read(settleCartTypeProvider)->state() == SettleCartType::kDesk,
            .saveLiquorSwitch = int(scope->read(saveLiquorSwitchRpProvider)->state())};
}

}  // namespace kelo
