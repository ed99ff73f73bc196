// The redemption flow's rules without a screen: where a scanned code goes
// (code × coupon type × scene × trace × bindings → kind, code sent and
// refusal), and which tabs the code input dialog offers and opens on.
#include "pages/checkstand/third_party_coupon/redemption_route.h"

#include <gtest/gtest.h>

namespace kelo {
namespace {

using K = RedemptionKind;
using T = ThirdPartyCouponType;

// Gives EXPECT_STREQ a plain C string, so a failed check prints the kind's name. It does not call
// redemptionKindName, which keeps the table tests independent of that function.
const char* kindName(K k) {
    switch (k) {
    case K::meituan: return "meituan";
    case K::tiktok: return "tiktok";
    case K::creditShop: return "creditShop";
    case K::couponVerify: return "couponVerify";
    }
    return "?";
}

// Runs a table of inputs through routeScannedCode and compares all three result fields. A new rule
// or prefix needs a row here, and its place among the existing tests in the function matters as
// much as its condition.
TEST(RedemptionRoute, a_scanned_code_goes_by_its_prefix_the_flow_and_the_store) {
    const RedemptionStoreState both{.douyinBound = true, .meituanBound = true, .scene = 0};
    // With both bindings off, a row can show that a platform code is refused while JF and HX codes
    // still pass.
    const RedemptionStoreState none{.douyinBound = false, .meituanBound = false, .scene = 0};
    const RedemptionStoreState atCheckout{.douyinBound = true, .meituanBound = true, .scene = 1};
    const ThirdPartyCouponFlow menu{};
    // The coupon type does not steer routing here: tiktokAll is not a Meituan-only type, so a
    // plain code in this flow still goes to Meituan.
    const ThirdPartyCouponFlow checkout{.couponType = T::tiktokAll, .trace = QStringLiteral("settlement")};
    const ThirdPartyCouponFlow meituanOnly{.couponType = T::meituan};
    const ThirdPartyCouponFlow voucherOnly{.couponType = T::meituanVoucher};
    const ThirdPartyCouponFlow discountPanel{.couponType = T::tiktok};
    // A trace that is set but is not "settlement": checkoutTrace() is false, yet the menu refusal
    // does not apply, because that looks only at whether a trace exists.
    const ThirdPartyCouponFlow otherTrace{.trace = QStringLiteral("elsewhere")};
    struct Case {
        const char* what;
        QString code;
        ThirdPartyCouponFlow flow;
        RedemptionStoreState store;
        K kind;
        // The code expected in the result: shortened by two characters for JF and HX, otherwise
        // equal to the input.
        QString sent;
        bool refused;
    };
    const QString link = QStringLiteral("https://v.douyin.com/abc/");
    // Some rows rest on detail. At the menu in scene 1 the link skips the Douyin test, falls
    // through to Meituan and is refused although Meituan is bound. "http;//" passes because only
    // the first four letters are compared. A leading \x02 means the text does not start with "HX",
    // so the whole string goes to Meituan. "JF" alone gives mid(2) at the end of the string, an
    // empty code that compares equal to QString().
    const Case cases[] = {
        {"a Douyin short link while adding goods", link, menu, both, K::tiktok, link, false},
        {"a Douyin link from the discount panel", link, discountPanel, both, K::tiktok, link, false},
        {"a Douyin link, Douyin not bound", link, menu, none, K::tiktok, link, true},
        {"a Douyin link at the menu in the checkout scene takes the Meituan road, refused", link, menu, atCheckout,
         K::meituan, link, true},
        {"the same link from the checkout page", link, checkout, atCheckout, K::tiktok, link, false},
        {"a trace other than checkout counts as a trace for the refusal", QStringLiteral("123456789"), otherTrace,
         atCheckout, K::meituan, QStringLiteral("123456789"), false},
        {"a points-mall code loses its prefix", QStringLiteral("JF0012345678"), menu, none, K::creditShop,
         QStringLiteral("0012345678"), false},
        {"a member coupon code loses its prefix", QStringLiteral("HX88990011"), menu, none, K::couponVerify,
         QStringLiteral("88990011"), false},
        {"points mall and member coupons in the checkout scene too", QStringLiteral("HX1"), menu, atCheckout,
         K::couponVerify, QStringLiteral("1"), false},
        {"lower-case jf is Meituan", QStringLiteral("jf0012345678"), menu, both, K::meituan,
         QStringLiteral("jf0012345678"), false},
        {"lower-case hx is Meituan", QStringLiteral("hx0012"), menu, both, K::meituan, QStringLiteral("hx0012"), false},
        {"a plain code is Meituan", QStringLiteral("123456789012"), menu, both, K::meituan,
         QStringLiteral("123456789012"), false},
        {"Meituan not bound", QStringLiteral("123456789012"), menu, none, K::meituan, QStringLiteral("123456789012"), true},
        {"Meituan at the menu in the checkout scene", QStringLiteral("123456789012"), menu, atCheckout, K::meituan,
         QStringLiteral("123456789012"), true},
        {"Meituan from the checkout page in the checkout scene", QStringLiteral("123456789012"), checkout, atCheckout,
         K::meituan, QStringLiteral("123456789012"), false},
        {"a Meituan-only flow sends JF unchanged", QStringLiteral("JF0012345678"), meituanOnly, both, K::meituan,
         QStringLiteral("JF0012345678"), false},
        {"a Meituan-only flow sends HX unchanged", QStringLiteral("HX0012"), voucherOnly, both, K::meituan,
         QStringLiteral("HX0012"), false},
        {"a Meituan-only flow sends a link unchanged", link, meituanOnly, both, K::meituan, link, false},
        {"an unrepaired http;// link is still Douyin", QStringLiteral("http;//v.douyin.com/x"), menu, both, K::tiktok,
         QStringLiteral("http;//v.douyin.com/x"), false},
        {"Chinese characters are Meituan", QStringLiteral("券码一二三四五六七八"), menu, both, K::meituan,
         QStringLiteral("券码一二三四五六七八"), false},
        {"a code longer than 15 goes as it is", QStringLiteral("1234567890123456789"), menu, both, K::meituan,
         QStringLiteral("1234567890123456789"), false},
        {"control characters of a misconfigured scanner hide no prefix", QStringLiteral("\x02HX0012\x03"), menu, both,
         K::meituan, QStringLiteral("\x02HX0012\x03"), false},
        {"JF alone leaves an empty points-mall code", QStringLiteral("JF"), menu, both, K::creditShop, QString(), false},
    };
    for (const Case& c : cases) {
        // EXPECT checks do not stop the loop, so one run reports every failing row, each named by
        // its `what` text.
        const ScannedCodeRoute r = routeScannedCode(c.code, c.flow, c.store);
        EXPECT_STREQ(kindName(r.kind), kindName(c.kind)) << c.what;
        EXPECT_EQ(r.code, c.sent) << c.what;
        EXPECT_EQ(r.refused, c.refused) << c.what;
    }
}

// Checks the tab list and the start tab separately, since the dialog has a start tab even when its
// tab row is hidden.
TEST(RedemptionRoute, the_code_input_dialog_offers_the_kinds_the_store_takes) {
    const RedemptionStoreState both{.douyinBound = true, .meituanBound = true, .scene = 0};
    const RedemptionStoreState douyin{.douyinBound = true, .meituanBound = false, .scene = 0};
    // Relies on the struct's defaults: nothing bound, scene 0.
    const RedemptionStoreState none{};
    const RedemptionStoreState atCheckout{.douyinBound = true, .meituanBound = true, .scene = 1};
    // In scene 1 the settlement trace is what keeps the Douyin start: without it the last
    // correction in codeInputTabs would move the start to creditShop.
    const ThirdPartyCouponFlow settlementTiktok{.couponType = T::tiktokAll, .trace = QStringLiteral("settlement")};
    // No step forces Meituan for meituanAll; the start comes from the binding, as Meituan is tried
    // before Douyin.
    const ThirdPartyCouponFlow settlementMeituan{.couponType = T::meituanAll, .trace = QStringLiteral("settlement")};
    struct Case {
        const char* what;
        ThirdPartyCouponFlow flow;
        RedemptionStoreState store;
        QList<K> shown;
        K start;
    };
    // The discount panel row starts on Meituan although its type is tiktok: only tiktokAll
    // overrides the start, and with both platforms bound Meituan wins. The last two rows differ
    // only in scene: tiktokAll opens on Douyin in scene 0 and on creditShop in scene 1, with an
    // empty tab list both times.
    const Case cases[] = {
        {"both platforms while adding goods", {}, both, {K::meituan, K::tiktok, K::creditShop, K::couponVerify}, K::meituan},
        {"Douyin only", {}, douyin, {K::tiktok, K::creditShop, K::couponVerify}, K::tiktok},
        {"no platform bound", {}, none, {K::creditShop, K::couponVerify}, K::creditShop},
        {"the checkout scene at the menu", {}, atCheckout, {K::creditShop, K::couponVerify}, K::creditShop},
        {"the checkout's TikTok tile: no tabs, Douyin", settlementTiktok, atCheckout, {}, K::tiktok},
        {"the checkout's Meituan tile: no tabs, Meituan", settlementMeituan, both, {}, K::meituan},
        {"the discount panel's Douyin button", {.couponType = T::tiktok}, both,
         {K::meituan, K::tiktok, K::creditShop, K::couponVerify}, K::meituan},
        {"every kind from the menu with TikTok-all", {.couponType = T::tiktokAll}, both, {}, K::tiktok},
        {"TikTok-all at the menu in the checkout scene", {.couponType = T::tiktokAll}, atCheckout, {}, K::creditShop},
    };
    for (const Case& c : cases) {
        const CodeInputTabs tabs = codeInputTabs(c.flow, c.store);
        // QList equality covers length and order, so a tab out of place fails as a missing one
        // does.
        EXPECT_EQ(tabs.shown, c.shown) << c.what;
        EXPECT_STREQ(kindName(tabs.start), kindName(c.start)) << c.what;
    }
}

// Pins the two text forms: the coupon type carries its "ThirdPartyCouponType." prefix, the
// redemption kind is the bare name.
TEST(RedemptionRoute, texts_of_the_kinds) {
    EXPECT_EQ(thirdPartyCouponTypeText(T::meituanVoucher), QStringLiteral("ThirdPartyCouponType.meituanVoucher"));
    EXPECT_EQ(thirdPartyCouponTypeText(T::tiktokAll), QStringLiteral("ThirdPartyCouponType.tiktokAll"));
    EXPECT_EQ(redemptionKindName(K::creditShop), QStringLiteral("creditShop"));
}

}  // namespace
}  // namespace kelo
