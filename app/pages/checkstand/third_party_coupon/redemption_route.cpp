/*
 * Sorts a scanned code into a redemption kind, picks the tabs of the code input dialog, and turns
 * the enum values into text. The functions share no state and may be called in any order; results
 * depend on the arguments alone. Inside the two deciding functions order matters: routeScannedCode
 * returns at its first match, while codeInputTabs lets later steps overwrite the start tab.
 */
#include "pages/checkstand/third_party_coupon/redemption_route.h"

namespace kelo {

QString thirdPartyCouponTypeText(ThirdPartyCouponType type) {
    const char* name = "tiktok";
    switch (type) {
    case ThirdPartyCouponType::tiktok: name = "tiktok"; break;
    case ThirdPartyCouponType::tiktokAll: name = "tiktokAll"; break;
    case ThirdPartyCouponType::tiktokVoucher: name = "tiktokVoucher"; break;
    case ThirdPartyCouponType::meituan: name = "meituan"; break;
    case ThirdPartyCouponType::meituanAll: name = "meituanAll"; break;
    case ThirdPartyCouponType::meituanVoucher: name = "meituanVoucher"; break;
    }
    return QStringLiteral("ThirdPartyCouponType.") + QLatin1String(name);
}

QString redemptionKindName(RedemptionKind kind) {
    switch (kind) {
    case RedemptionKind::meituan: return QStringLiteral("meituan");
    case RedemptionKind::tiktok: return QStringLiteral("tiktok");
    case RedemptionKind::creditShop: return QStringLiteral("creditShop");
    case RedemptionKind::couponVerify: return QStringLiteral("couponVerify");
    }
    // Reached only by a value outside the enumerators, which yields a null string.
    return {};
}

ScannedCodeRoute routeScannedCode(const QString& code, const ThirdPartyCouponFlow& flow,
                                  const RedemptionStoreState& store) {
    const bool anyKind = !flow.meituanOnly();
    // A platform code at the menu while coupons are redeemed only at checkout.
    const bool menuOfCheckoutScene = !flow.trace && store.scene == 1;
    // A link that fails the scene test is not dropped: it matches neither prefix below and ends at
    // the Meituan return.
    if (anyKind && code.startsWith(QStringLiteral("http")) && (store.scene == 0 || flow.checkoutTrace()))
        return {.kind = RedemptionKind::tiktok, .code = code, .refused = !store.douyinBound || menuOfCheckoutScene};
    // JF and HX codes leave `refused` at its default, so neither bindings nor scene can refuse
    // them.
    if (anyKind && code.startsWith(QStringLiteral("JF"))) return {.kind = RedemptionKind::creditShop, .code = code.mid(2)};
    if (anyKind && code.startsWith(QStringLiteral("HX")))
        return {.kind = RedemptionKind::couponVerify, .code = code.mid(2)};
    return {.kind = RedemptionKind::meituan, .code = code, .refused = !store.meituanBound || menuOfCheckoutScene};
}

CodeInputTabs codeInputTabs(const ThirdPartyCouponFlow& flow, const RedemptionStoreState& store) {
    CodeInputTabs tabs;
    const bool platformsNow = store.scene == 0 || flow.checkoutTrace();
    if (store.meituanBound && platformsNow) tabs.start = RedemptionKind::meituan;
    else if (store.douyinBound && platformsNow) tabs.start = RedemptionKind::tiktok;
    else tabs.start = RedemptionKind::creditShop;
    // An unset coupon type differs from both values, so the tabs show.
    const bool showTabs =
        flow.couponType != ThirdPartyCouponType::tiktokAll && flow.couponType != ThirdPartyCouponType::meituanAll;
    if (flow.couponType == ThirdPartyCouponType::tiktokAll) tabs.start = RedemptionKind::tiktok;
    // Must follow the tiktokAll step, whose choice it may undo: with tiktokAll, scene 1 and no
    // trace, start goes creditShop, tiktok, creditShop.
    if (store.scene != 0 && (tabs.start == RedemptionKind::meituan || tabs.start == RedemptionKind::tiktok) &&
        !flow.checkoutTrace())
        tabs.start = RedemptionKind::creditShop;
    if (!showTabs) return tabs;
    if (store.meituanBound && store.scene == 0) tabs.shown << RedemptionKind::meituan;
    if (store.douyinBound && store.scene == 0) tabs.shown << RedemptionKind::tiktok;
    tabs.shown << RedemptionKind::creditShop << RedemptionKind::couponVerify;
    return tabs;
}

}  // namespace kelo
