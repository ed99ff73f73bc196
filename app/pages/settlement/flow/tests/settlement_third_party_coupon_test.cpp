// Group-buy goods coupons at checkout: matching, counting and attaching
// units, the dearest lines first.
#include "pages/settlement/flow/settlement_third_party_coupon.h"

#include <gtest/gtest.h>

using namespace kelo;

namespace {

// The fields not set here keep their defaults. The md5 is the key by which the expected strings
// below, such as "B:2", name a line.
GoodsCartStruct line(const char* md5, qint64 goodsId, double unitPrice, qint64 num) {
    GoodsCartStruct l;
    l.md5 = QString::fromLatin1(md5);
    l.goodsId = goodsId;
    l.goodsUnitPrice = unitPrice;
    l.number = num;
    return l;
}

// The coupon count and the certificate count are separate so that either can be the limit:
// douyin(3, 2) claims three units but lists only certificates 9000 and 9001. The ids are the same
// on every call, so two calls describe the same coupon.
TiktokVerifyGoodsLsModel douyin(qint64 couponNum, qint64 certificates, qint64 goodsId = 7) {
    TiktokVerifyGoodsLsModel c;
    c.couponNum = couponNum;
    c.certificateId = 500;
    c.title = QStringLiteral("Douyin set");
    c.verifyToken = QStringLiteral("vt");
    QList<SaleDouyinVerifyCertificatePrepareItem> map;
    for (qint64 i = 0; i < certificates; ++i)
        map.append({QStringLiteral("enc-%1").arg(i), goodsId, QStringLiteral("sku"), 9000 + i});
    c.goodsMap = map;
    return c;
}

// The code is fixed, so a second call stands for the same coupon scanned again.
MeituanVerifyPrepareResp meituan(qint64 couponNum, QList<qint64> goods, qint64 allGoods = 0) {
    MeituanVerifyPrepareResp c;
    c.couponNum = couponNum;
    c.goodsId = goods;
    c.isAllGoods = allGoods;
    c.meituanCouponId = 61;
    c.title = QStringLiteral("Meituan set");
    c.code = QStringLiteral("MT-1");
    return c;
}

// (md5, units) of the chosen entries, in order.
QStringList unitsOf(const QList<TiktokVerifySelectedCoupon>& ls) {
    QStringList out;
    for (const auto& e : ls) out << e.md5 + u':' + QString::number(e.certificateId.value_or(-1));
    return out;
}
// Here the number is a count of units, while in the Douyin overload it is a certificate id: "B:2"
// is one entry covering two units, "B:9000" one entry for one certificate.
QStringList unitsOf(const QList<AssistantSaleMeituanVerifyReqSelectedCouponInfo>& ls) {
    QStringList out;
    for (const auto& e : ls) out << e.md5 + u':' + QString::number(e.numForCheckout.value_or(0));
    return out;
}

// Each test gets a new fixture, but the cases looped over inside one test share it and have to
// reset it themselves.
class ThirdPartyCouponTest : public ::testing::Test {
protected:
    int confirms = 0;
    SettlementThirdPartyCoupon coupons{[this] { ++confirms; }};
    // A: 30 × 1, B: 50 × 2, the same goods.
    void twoLines() { coupons.goodsLsSet({line("A", 7, 30, 1), line("B", 7, 50, 2)}); }
};

}  // namespace

// A is listed first but costs 30 against 50 for B, so B's two units take the first certificates
// and A gets 9002 only when a third unit is asked for.
TEST_F(ThirdPartyCouponTest, douyin_units_go_to_the_dearest_lines_one_certificate_each) {
    const struct {
        qint64 n;
        QStringList units;
    } cases[] = {
        {2, {"B:9000", "B:9001"}},
        {3, {"B:9000", "B:9001", "A:9002"}},
        {5, {"B:9000", "B:9001", "A:9002"}},  // no more free units
        {0, {}},
    };
    for (const auto& c : cases) {
        // Clearing the coupons does not touch the fixture's own counter, so that is reset
        // separately.
        coupons.clear();
        confirms = 0;
        twoLines();
        // One unit of A plus two of B gives three, which is also the coupon's limit.
        EXPECT_EQ(coupons.checkIfTiktokCouponCanUse(douyin(3, 3)), 3) << c.n;
        EXPECT_TRUE(coupons.hasFreeGoods);
        EXPECT_EQ(coupons.matchedGoodsLs.front().md5, u"B");
        coupons.tiktokCouponVerify(douyin(3, 3), c.n);
        EXPECT_EQ(unitsOf(coupons.tiktokCouponLs), c.units) << c.n;
        // The callback runs once per verify, not once per unit, and not at all when zero units are
        // asked for.
        EXPECT_EQ(confirms, c.n > 0 ? 1 : 0) << c.n;
    }
}

TEST_F(ThirdPartyCouponTest, douyin_units_stop_when_the_certificates_run_out) {
    twoLines();
    coupons.checkIfTiktokCouponCanUse(douyin(3, 2));
    // Three units are asked for and three are free, but there are only two certificates, so A
    // stays without a coupon.
    coupons.tiktokCouponVerify(douyin(3, 2), 3);
    EXPECT_EQ(unitsOf(coupons.tiktokCouponLs), (QStringList{"B:9000", "B:9001"}));
    // One unit of this coupon is already used: at most couponNum - 1 more.
    coupons.clear();
    twoLines();
    coupons.checkIfTiktokCouponCanUse(douyin(2, 3));
    coupons.tiktokCouponVerify(douyin(2, 3), 1);
    coupons.goodsLsSet(coupons.goodsLs);
    // Two units are still free and three certificates are listed; the limit is the coupon's count
    // of 2 less the one already attached.
    EXPECT_EQ(coupons.checkIfTiktokCouponCanUse(douyin(2, 3)), 1);
    EXPECT_EQ(coupons.tiktokSameCouponNum, 1);
}

// Units on one line share an entry: three units over B and A give two entries, not three.
TEST_F(ThirdPartyCouponTest, meituan_units_are_counted_per_line) {
    const struct {
        qint64 n;
        QStringList units;
    } cases[] = {
        {2, {"B:2"}},
        {3, {"B:2", "A:1"}},
        {1, {"B:1"}},
    };
    for (const auto& c : cases) {
        coupons.clear();
        twoLines();
        EXPECT_EQ(coupons.checkIfMeituanCouponCanUse(meituan(3, {7})), 3) << c.n;
        coupons.meituanCouponVerify(meituan(3, {7}), c.n);
        EXPECT_EQ(unitsOf(coupons.meituanCouponLs), c.units) << c.n;
    }
    // The same code again tops up its entry on the line.
    coupons.clear();
    twoLines();
    coupons.checkIfMeituanCouponCanUse(meituan(3, {7}));
    coupons.meituanCouponVerify(meituan(3, {7}), 1);
    coupons.checkIfMeituanCouponCanUse(meituan(3, {7}));
    coupons.meituanCouponVerify(meituan(3, {7}), 1);
    // The first verify leaves B at 1 and the second raises it to 2; a separate entry would have
    // shown "B:1" twice.
    EXPECT_EQ(unitsOf(coupons.meituanCouponLs), (QStringList{"B:2"}));
}

TEST_F(ThirdPartyCouponTest, matching_and_counting) {
    // A line fully covered: matched and counted, but never free.
    coupons.meituanCouponLs = {{QStringLiteral("MT-0"), QStringLiteral("C"), 60, QStringLiteral("t"), {}, {}, 0, 2}};
    // The line has two units and the entry seeded above covers both, so 2 - 2 leaves none free.
    // That entry has another code, so cover counts whichever coupon gave it.
    coupons.goodsLsSet({line("C", 7, 40, 2)});
    EXPECT_EQ(coupons.checkIfMeituanCouponCanUse(meituan(3, {7})), 0);
    EXPECT_EQ(coupons.matchedGoodsNum, 2);
    EXPECT_FALSE(coupons.hasFreeGoods);
    // Units covered by a Meituan coupon are not free for a Douyin one either.
    EXPECT_EQ(coupons.checkIfTiktokCouponCanUse(douyin(3, 3)), 0);
    // Asking for two units with none free adds nothing, so only the seeded entry remains.
    coupons.meituanCouponVerify(meituan(3, {7}), 2);
    EXPECT_EQ(coupons.meituanCouponLs.size(), 1);
    // isAllGoods matches every line, whatever its goods.
    coupons.clear();
    coupons.goodsLsSet({line("D", 1, 10, 1), line("E", 2, 20, 1)});
    // The coupon would allow five units, but the two lines hold one each. Without the flag, the
    // empty goods list on the next line matches nothing.
    EXPECT_EQ(coupons.checkIfMeituanCouponCanUse(meituan(5, {}, 1)), 2);
    EXPECT_EQ(coupons.checkIfMeituanCouponCanUse(meituan(5, {})), 0);
    // A Douyin coupon without a goods map matches nothing.
    TiktokVerifyGoodsLsModel bare = douyin(3, 0);
    // With zero certificates the helper still sets an empty list; the reset makes the map absent
    // altogether.
    bare.goodsMap.reset();
    EXPECT_EQ(coupons.checkIfTiktokCouponCanUse(bare), 0);
}

TEST_F(ThirdPartyCouponTest, lines_show_their_coupons_priced_per_line) {
    twoLines();
    coupons.checkIfTiktokCouponCanUse(douyin(3, 3));
    coupons.tiktokCouponVerify(douyin(3, 3), 3);
    const auto lines = coupons.goodsLsSet(coupons.goodsLs);
    ASSERT_TRUE(lines[1].tiktokCouponInfo);
    EXPECT_EQ(lines[1].tiktokCouponInfo->numForCheckout, 2) << "units of one prepared coupon are one entry";
    // The price is that of one unit of B, not 100 for the two.
    EXPECT_EQ(lines[1].tiktokCouponInfo->discountPrice, 50.0);
    EXPECT_EQ(coupons.tiktokCouponLs.front().discountPrice, std::nullopt) << "the list's own entries are untouched";
    ASSERT_TRUE(lines[0].tiktokCouponInfo);
    EXPECT_EQ(lines[0].tiktokCouponInfo->discountPrice, 30.0);
    // After the delete no coupon is attached any more; lines keep what they carried.
    coupons.tiktokCouponDel();
    // The lines passed in already carry their coupon info, so what is seen on them afterwards
    // comes from the input and not from the emptied map.
    const auto again = coupons.goodsLsSet(lines);
    EXPECT_TRUE(again[1].tiktokCouponInfo);
    EXPECT_TRUE(coupons.tiktokCouponMap.empty());
}
