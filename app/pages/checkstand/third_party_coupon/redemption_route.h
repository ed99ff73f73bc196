#pragma once
// The rules of the redemption flow that need no screen: which kind a scanned
// code is redeemed as, and which tabs the code input dialog offers and starts
// on. Both read only the flow's parameters and the store's state, so a table
// of cases covers them.
//
//   const RedemptionStoreState store{.douyinBound = true, .meituanBound = true, .scene = 0};
//   const ScannedCodeRoute r = routeScannedCode(u"JF0012345678"_s, {}, store);
//   // r.kind == RedemptionKind::creditShop, r.code == "0012345678", !r.refused
#include "pages/checkstand/local/third_party_coupon_type.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace kelo {

// "ThirdPartyCouponType." and the member's name.
QString thirdPartyCouponTypeText(ThirdPartyCouponType type);

// What an opener of the flow passes on to every dialog and page of it.
struct ThirdPartyCouponFlow {
    std::optional<ThirdPartyCouponType> couponType;
    std::optional<QString> trace;     // "settlement" from the checkout page
    std::function<void()> callback;   // after a Douyin or Meituan code was prepared

    bool checkoutTrace() const { return trace && *trace == QStringLiteral("settlement"); }
    // Every code goes to Meituan unchanged.
    bool meituanOnly() const {
        return couponType == ThirdPartyCouponType::meituan || couponType == ThirdPartyCouponType::meituanVoucher;
    }
};

// What the store allows: its platform bindings and when group-buy coupons
// are redeemed (0 while adding goods, 1 only at checkout).
struct RedemptionStoreState {
    bool douyinBound = false;
    bool meituanBound = false;
    qint64 scene = 0;
};

// The four kinds a code is redeemed as; also the tabs of the code input dialog.
enum class RedemptionKind { meituan, tiktok, creditShop, couponVerify };

// The tab's value as the dialog names it ("meituan", "tiktok", "creditShop", "couponVerify").
QString redemptionKindName(RedemptionKind kind);

struct ScannedCodeRoute {
    RedemptionKind kind = RedemptionKind::meituan;
    QString code;          // what is sent: the points-mall and member codes lose their prefix
    bool refused = false;  // the store cannot take it: "Invalid QR code"
};

// A scanned code's kind. Prefixes are case-sensitive: "http" Douyin (while
// adding goods, or at checkout), "JF" points mall, "HX" member coupon,
// anything else Meituan; a Meituan-only flow sends everything to Meituan.
ScannedCodeRoute routeScannedCode(const QString& code, const ThirdPartyCouponFlow& flow,
                                  const RedemptionStoreState& store);

// The code input dialog's tabs, in their order, and the one it opens on.
struct CodeInputTabs {
    QList<RedemptionKind> shown;  // empty when the tab row is hidden
    RedemptionKind start = RedemptionKind::creditShop;
};
CodeInputTabs codeInputTabs(const ThirdPartyCouponFlow& flow, const RedemptionStoreState& store);

}  // namespace kelo
