// Preparing Douyin and Meituan group-buy coupons on the sale state against
// the fixture back-end: what is sent, which goods the coupon panel lists,
// how bound units are counted off, the refusals of the wrong coupon kind,
// and the coupon selections the local cart keeps per line.
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "request/api/tests/api_test_support.h"

namespace kelo::test {
namespace {

using namespace std::chrono_literals;

// The Douyin prepare call is a GET with its inputs in the query, the Meituan one at the path below
// a POST with a JSON body, so the tests inspect the two requests differently.
const QString kDouyinPreparePath = QStringLiteral("api/sale/v1/douyinVerify/saleCertificatePrepare");
const QString kMeituanPreparePath = QStringLiteral("api/sale/v1/meituan/tuangou/meituanCouponPrepare");

// Leaves realPrice unset on purpose: the coupon lists fill it on their own copies of the tiles,
// and a test checks that the menu's tile still has none. Type 2 marks weighed goods, which coupon
// panels leave out.
GoodsListStruct couponMenuTile(qint64 id, double minPrice, qint64 type = 0) {
    GoodsListStruct t;
    t.id = id;
    t.name = QStringLiteral("Goods ") + QString::number(id);
    t.minPrice = minPrice;
    t.type = type;
    return t;
}

// One entry stands for one redeemable unit, so the same goods may appear several times under
// different certificates. The texts derive from the ids: douyinUnit(5, 11) carries "enc-11" and
// "sku-5".
Json douyinUnit(qint64 goodsId, qint64 certificateId) {
    return Json::object({{"encryptedCode", QStringLiteral("enc-%1").arg(certificateId)},
                         {"goodsId", goodsId},
                         {"skuId", QStringLiteral("sku-%1").arg(goodsId)},
                         {"certificateId", certificateId}});
}

// Code 0 is the success answer and any other code a refusal. Callers pass a null Json() as data
// for refusals, and once with code 0 to get a success that carries nothing.
Json couponEnvelope(qint64 code, const Json& data) {
    return Json::object({{"code", code}, {"msg", code == 0 ? "ok" : "券码无效"}, {"data", data}});
}

// The answer's own couponNo, "answer-no", differs from every text the tests type, so an assertion
// can tell whether the number kept came from the cashier or from the back-end.
Json douyinCoupon(qint64 couponNum, const Json::Array& units, qint64 couponType = 0) {
    return Json::object({{"couponNum", couponNum},
                         {"goodsMap", Json(units)},
                         {"title", "双人套餐"},
                         {"verifyToken", "vt-1"},
                         {"encryptedCode", Json(Json::Array{})},
                         {"certificateId", 0},
                         {"couponNo", "answer-no"},
                         {"couponType", couponType}});
}

// The coupon count is fixed at 4; a test that binds 3 units beforehand therefore expects 1 left.
// Only the kind, the goods and the codes vary between tests.
Json meituanCoupon(qint64 couponType, const Json::Array& goodsIds, qint64 isAllGoods = 0,
                   const Json::Array& codes = {}) {
    Json::Object o{{QStringLiteral("couponNum"), Json(qint64(4))},
                   {QStringLiteral("couponType"), Json(couponType)},
                   {QStringLiteral("goodsId"), Json(goodsIds)},
                   {QStringLiteral("isAllGoods"), Json(isAllGoods)},
                   {QStringLiteral("meituanCouponId"), Json(qint64(88))},
                   {QStringLiteral("nominalValue"), Json(50.0)},
                   {QStringLiteral("price"), Json(39.9)},
                   {QStringLiteral("title"), Json(QStringLiteral("美团套餐"))}};
    // Without codes the key is absent altogether, not an empty array. The tests that pass none
    // expect the typed text to become the coupon's code.
    if (!codes.empty()) o.emplace_back(QStringLiteral("couponCode"), Json(codes));
    return Json(std::move(o));
}

// Keeps the panel's order, so comparing the result checks the order of the tiles as well as which
// ones are there.
QList<qint64> tileIds(const QList<GoodsListStruct>& tiles) {
    QList<qint64> ids;
    for (const auto& t : tiles) ids << t.id;
    return ids;
}

class GroupBuyCouponTest : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        sale = std::make_unique<CheckStandNotifier>(&menu, CheckStandTimings{.notify = 10ms});
        // The tiles cover the cases the lists must sort out: 5 has a price with a third decimal to
        // show rounding, 9 is weighed (type 2), and 11 has type 1, which stays listed.
        sale->allGoodsList = {couponMenuTile(5, 12.345), couponMenuTile(7, 8), couponMenuTile(9, 20, 2),
                              couponMenuTile(11, 3.1, 1)};
    }
    // Unwraps the awaited answer into its envelope, so a refusal by the back-end still arrives as
    // a result whose code can be read. Scene 1 is the checkout, scene 0 verifying at the add.
    Result<TiktokVerifyGoodsLsInterface> douyin(const QString& text, ThirdPartyCouponType type, qint64 scene = 1) {
        return test::envelopeOf(await(sale->tiktokVerifyGoodsSearch(text, type, scene)));
    }
    // Returns the operation's own result: here a refused code is a failed Result, not an envelope
    // with a code as in the Douyin helper.
    Result<MeituanVerifyPrepareResp> meituan(const QString& text, ThirdPartyCouponType type, qint64 scene = 1) {
        return await(sale->meituanVerifyGoodsSearch(text, type, scene));
    }

    // Declared before sale, which holds a pointer to it: members are destroyed in reverse order,
    // so the notifier goes first and never outlives its menu.
    KeloMenuDatabase menu;
    std::unique_ptr<CheckStandNotifier> sale;
};

TEST_F(GroupBuyCouponTest, a_douyin_query_sends_the_code_or_the_scanned_address_and_the_kind) {
    // This one rule answers all three queries below; only the request and the number kept from it
    // differ between the cases.
    backend.addRule({.path = kDouyinPreparePath, .body = couponEnvelope(0, douyinCoupon(2, {douyinUnit(5, 11)}))});
    // Plain text goes out under "code", the https address under "shortUrl". An address is no
    // coupon number, so in the third case couponNo must come from the answer.
    const struct {
        QString text;
        ThirdPartyCouponType type;
        const char* key;
        const char* kind;
        QString couponNo;
    } cases[] = {
        {QStringLiteral("1234 5678"), ThirdPartyCouponType::tiktok, "code", "0", QStringLiteral("1234 5678")},
        {QStringLiteral("99&x=1"), ThirdPartyCouponType::tiktokVoucher, "code", "1", QStringLiteral("99&x=1")},
        {QStringLiteral("https://v.douyin.com/abc?x=1"), ThirdPartyCouponType::tiktokAll, "shortUrl", "-1",
         QStringLiteral("answer-no")},
    };
    for (const auto& c : cases) {
        const auto r = douyin(c.text, c.type);
        ASSERT_TRUE(r) << c.key;
        EXPECT_EQ(last().method, QByteArray("GET"));
        // The second text holds "&x=1". Put into the query unescaped it would read back as "99"
        // plus a separate parameter x, so equality here proves the escaping.
        EXPECT_EQ(last().queryValue(QString::fromLatin1(c.key)), c.text) << c.text.toStdString();
        EXPECT_EQ(last().queryValue(QStringLiteral("couponType")), QString::fromLatin1(c.kind));
        // The key not used must be missing from the query, so that a request never carries both a
        // code and an address.
        EXPECT_FALSE(last().queryValue(QLatin1StringView(c.key) == u"code" ? QStringLiteral("shortUrl")
                                                                           : QStringLiteral("code")));
        EXPECT_EQ(sale->tiktokVerifyInfo.couponNo.value_or(QString()), c.couponNo) << c.text.toStdString();
    }
}

TEST_F(GroupBuyCouponTest, a_douyin_coupon_lists_its_goods_without_weighed_ones_and_counts_bound_units_off) {
    // Two units already bound to bag lines (certificates 11 and 12 of this
    // coupon), one of another coupon (40).
    for (qint64 cert : {11, 12, 40}) {
        // Each binding gets a line key of its own, "line-11" to "line-40", so the three
        // certificates stay on separate bag lines.
        TiktokVerifySelectedCoupon bound;
        bound.md5 = QStringLiteral("line-%1").arg(cert);
        bound.certificateId = cert;
        menu.tiktokVerifyGoodsSet(bound);
    }
    backend.addRule({.path = kDouyinPreparePath,
                     .body = couponEnvelope(0, douyinCoupon(3, {douyinUnit(5, 11), douyinUnit(9, 12), douyinUnit(5, 13)}))});
    ASSERT_TRUE(douyin(QStringLiteral("7788"), ThirdPartyCouponType::tiktok));
    // The answer names goods 5, 9 and 5 again. Goods 9 is weighed and drops out, and the repeated
    // 5 gives one tile, not two.
    EXPECT_EQ(tileIds(sale->tiktokVerifyGoodsList), QList<qint64>{5});
    EXPECT_EQ(sale->tiktokVerifyInfo.goodsIds.value_or(QList<qint64>{}), QList<qint64>{5});
    // The tile's minPrice of 12.345 is rounded to whole cents, giving 12.35, and is stored as
    // realPrice on the coupon panel's copy only.
    EXPECT_DOUBLE_EQ(sale->tiktokVerifyGoodsList[0].realPrice.value_or(0), 12.35);
    EXPECT_FALSE(sale->allGoodsList[0].realPrice.has_value()) << "the menu's own tile stays as it was";
    EXPECT_EQ(sale->goodsPanelKey, QStringLiteral("tiktokVerifyList"));
    // Certificates 11 and 12 are among the coupon's units and 40 is not, so 2 count as used. Unit
    // 12 counts although its goods is weighed and not listed. Of the coupon's 3 units, 1 is left.
    EXPECT_EQ(sale->tiktokVerifyInfo.usedCouponNum, 2);
    EXPECT_EQ(sale->tiktokVerifyInfo.couponNum, 1);
}

// The steps share one notifier and build on each other's state, so their order matters. A rule
// added later for the same path takes over from the earlier one.
TEST_F(GroupBuyCouponTest, douyin_refusals_and_failures) {
    // A set coupon asked for in the all-kinds dialog while verifying at the
    // add: refused, the prepared data kept, no panel.
    backend.addRule({.path = kDouyinPreparePath, .body = couponEnvelope(0, douyinCoupon(2, {douyinUnit(5, 11)}))});
    // The call itself succeeds: this refusal is decided on the till after a good answer, and shows
    // only as a toast and an unchanged panel.
    ASSERT_TRUE(douyin(QStringLiteral("1"), ThirdPartyCouponType::tiktokAll, 0));
    // value() yields an empty string for an index out of range, so if no toast was shown the
    // comparison fails cleanly instead of reading past an empty list.
    EXPECT_EQ(nav.toasts.value(nav.toasts.size() - 1), QStringLiteral("请使用抖音团购券"));
    EXPECT_EQ(sale->tiktokVerifyInfo.verifyToken, QStringLiteral("vt-1"));
    EXPECT_EQ(sale->goodsPanelKey, QStringLiteral("goodsList"));
    EXPECT_TRUE(sale->tiktokVerifyGoodsList.isEmpty());

    // A voucher (kind 1) gets no goods panel.
    backend.addRule({.path = kDouyinPreparePath, .body = couponEnvelope(0, douyinCoupon(1, {douyinUnit(5, 11)}, 1))});
    ASSERT_TRUE(douyin(QStringLiteral("2"), ThirdPartyCouponType::tiktokVoucher));
    EXPECT_EQ(sale->goodsPanelKey, QStringLiteral("goodsList"));

    // A refused code empties the coupon and its list; the panel stays.
    sale->goodsPanelKey = QStringLiteral("tiktokVerifyList");
    // The list is filled by hand so that finding it empty after the refusal shows it was cleared,
    // not merely never filled.
    sale->tiktokVerifyGoodsList = {couponMenuTile(5, 1)};
    backend.addRule({.path = kDouyinPreparePath, .body = couponEnvelope(50001, Json())});
    const auto r = douyin(QStringLiteral("3"), ThirdPartyCouponType::tiktok);
    ASSERT_TRUE(r);
    // The back-end's refusal code reaches the caller as it was sent, which is why the result above
    // still counts as present.
    EXPECT_EQ(r->code, 50001);
    EXPECT_TRUE(sale->tiktokVerifyInfo.verifyToken.isEmpty());
    EXPECT_EQ(sale->tiktokVerifyInfo.certificateId, 0);
    // The fallback list has one element, so a missing goodsMap fails the check as well: it must be
    // present and empty.
    EXPECT_TRUE(sale->tiktokVerifyInfo.goodsMap.value_or(QList<SaleDouyinVerifyCertificatePrepareItem>{1}).isEmpty());
    EXPECT_TRUE(sale->tiktokVerifyGoodsList.isEmpty());
    EXPECT_EQ(sale->goodsPanelKey, QStringLiteral("tiktokVerifyList"));

    // A dropped connection: the client's local code, the empty coupon.
    sale->tiktokVerifyInfo.verifyToken = QStringLiteral("stale");
    backend.addRule({.path = kDouyinPreparePath, .action = fixture::FixtureAction::Drop});
    const auto dropped = douyin(QStringLiteral("4"), ThirdPartyCouponType::tiktok);
    // Either form of failure is accepted, no result or a non-zero code. What matters is the next
    // line: the token set by hand beforehand must be gone.
    EXPECT_TRUE(!dropped || dropped->code != 0);
    EXPECT_TRUE(sale->tiktokVerifyInfo.verifyToken.isEmpty());
}

TEST_F(GroupBuyCouponTest, a_meituan_coupon_takes_its_first_code_lists_its_goods_and_counts_bound_units_off) {
    // Two bindings of code A1 on the same line add up to 1 + 2 = 3 units. The 5 units of code ZZ
    // belong to another coupon and must not be counted.
    AssistantSaleMeituanVerifyReqSelectedCouponInfo bound;
    bound.code = QStringLiteral("A1");
    menu.meituanVerifyGoodsSet(1, QStringLiteral("line-a"), bound);
    menu.meituanVerifyGoodsSet(2, QStringLiteral("line-a"), bound);
    bound.code = QStringLiteral("ZZ");
    menu.meituanVerifyGoodsSet(5, QStringLiteral("line-z"), bound);

    backend.addRule({.path = kMeituanPreparePath,
                     .body = couponEnvelope(0, meituanCoupon(1, {5, 9, 42}, 0, {"C2", "A1"}))});
    const auto r = meituan(QStringLiteral("typed 码&=?#"), ThirdPartyCouponType::meituan);
    ASSERT_TRUE(r);
    EXPECT_EQ(last().method, QByteArray("POST"));
    // The typed text mixes a Chinese character with characters that are special in addresses; the
    // JSON body must carry it unchanged.
    EXPECT_EQ((*last().bodyJson())[u"code"].toString(), QStringLiteral("typed 码&=?#"));
    // The answer lists C2 ahead of A1, yet A1 is kept, so the choice does not follow the position
    // in the answer. The count of used units below depends on this code.
    EXPECT_EQ(sale->meituanVerifyInfo.code, QStringLiteral("A1"));
    // Of the goods 5, 9 and 42, the weighed 9 is left out and 42 has no tile in the menu, which
    // leaves 5.
    EXPECT_EQ(tileIds(sale->meituanVerifyGoodsList), QList<qint64>{5});
    EXPECT_DOUBLE_EQ(sale->meituanVerifyGoodsList[0].realPrice.value_or(0), 12.35);
    EXPECT_EQ(sale->goodsPanelKey, QStringLiteral("meituanVerifyList"));
    // The 3 units bound under A1 are taken off the answer's 4, leaving 1.
    EXPECT_EQ(sale->meituanVerifyInfo.usedCouponNum, 3);
    EXPECT_EQ(sale->meituanVerifyInfo.couponNum, 1);
    EXPECT_EQ(r->code, QStringLiteral("A1"));

    // Every goods of the menu but the weighed one.
    backend.addRule({.path = kMeituanPreparePath, .body = couponEnvelope(0, meituanCoupon(1, {}, 1))});
    // isAllGoods is 1 and the goods list empty, so the panel is built from the whole menu. The
    // answer has no codes either, so the typed B7 becomes the coupon's code.
    ASSERT_TRUE(meituan(QStringLiteral("B7"), ThirdPartyCouponType::meituanAll));
    EXPECT_EQ(tileIds(sale->meituanVerifyGoodsList), (QList<qint64>{5, 7, 11}));
    EXPECT_EQ(sale->meituanVerifyInfo.code, QStringLiteral("B7"));
    EXPECT_EQ(sale->meituanVerifyInfo.usedCouponNum, 0);
}

TEST_F(GroupBuyCouponTest, a_meituan_coupon_of_the_wrong_kind_is_refused_and_failures_empty_the_coupon) {
    backend.addRule({.path = kMeituanPreparePath, .body = couponEnvelope(0, meituanCoupon(1, {5}))});
    // Puts a valid coupon in place first; each refusal below must leave exactly this one standing.
    ASSERT_TRUE(meituan(QStringLiteral("FIRST"), ThirdPartyCouponType::meituan));
    // Each row pairs a dialog with an answer of the kind it does not accept, together with the
    // toast expected in both languages.
    const struct {
        qint64 kind;
        ThirdPartyCouponType dialog;
        QString zh;
        QString en;
    } refusals[] = {
        {2, ThirdPartyCouponType::meituan, QStringLiteral("请使用美团套餐券"), QStringLiteral("Use a Meituan Combo Coupon")},
        {1, ThirdPartyCouponType::meituanVoucher, QStringLiteral("请使用美团代金券"), QStringLiteral("Use a Meituan Voucher")},
    };
    for (const auto& c : refusals) {
        backend.addRule({.path = kMeituanPreparePath, .body = couponEnvelope(0, meituanCoupon(c.kind, {7}))});
        for (auto [locale, text] : {std::pair{AppLocale::zh, c.zh}, std::pair{AppLocale::en, c.en}}) {
            LocaleSettings::instance().setLocale(locale);
            // Scene 0 is what brings the kind check into play; the call after the loop passes
            // scene 1 and is accepted.
            const auto r = meituan(QStringLiteral("WRONG"), c.dialog, 0);
            ASSERT_TRUE(r);
            EXPECT_EQ(nav.toasts.value(nav.toasts.size() - 1), text);
            EXPECT_EQ(sale->meituanVerifyInfo.code, QStringLiteral("FIRST")) << "the previous coupon stays";
            // The result handed back is the coupon still in force, not the one just refused, so a
            // caller cannot take a present result as proof that the new code was accepted.
            EXPECT_EQ(r->code, QStringLiteral("FIRST"));
        }
        // The locale settings are one shared instance, so the language is put back before later
        // steps and tests read texts from it.
        LocaleSettings::instance().setLocale(AppLocale::zh);
    }
    // At checkout (scene 1) the same voucher is taken, with no goods panel.
    sale->goodsPanelKey = QStringLiteral("goodsList");
    // No rule is added here: the answer of the last refusal, kind 1 with goods 7, is served again,
    // so only the scene differs.
    ASSERT_TRUE(meituan(QStringLiteral("V1"), ThirdPartyCouponType::meituanVoucher, 1));
    EXPECT_EQ(sale->meituanVerifyInfo.code, QStringLiteral("V1"));
    EXPECT_TRUE(sale->meituanVerifyGoodsList.isEmpty());
    EXPECT_EQ(sale->goodsPanelKey, QStringLiteral("goodsList"));

    backend.addRule({.path = kMeituanPreparePath, .body = couponEnvelope(40001, Json())});
    EXPECT_FALSE(meituan(QStringLiteral("BAD"), ThirdPartyCouponType::meituan));
    // A kind of -1 marks the emptied coupon, apart from the kinds 1 and 2 that the answers carry.
    EXPECT_EQ(sale->meituanVerifyInfo.couponType, -1);
    EXPECT_TRUE(sale->meituanVerifyInfo.code.isEmpty());

    // Code 0 without data ends the operation with an error.
    backend.addRule({.path = kMeituanPreparePath, .body = couponEnvelope(0, Json())});
    EXPECT_FALSE(meituan(QStringLiteral("EMPTY"), ThirdPartyCouponType::meituan));
}

TEST_F(GroupBuyCouponTest, the_local_cart_keeps_coupon_units_per_line) {
    AssistantSaleMeituanVerifyReqSelectedCouponInfo m;
    m.code = QStringLiteral("A1");
    // Units under the same line key and code add up in one entry, 1 + 2 = 3. Taking off 2 leaves
    // 1, and taking off 5 more removes the entry instead of leaving a negative count.
    menu.meituanVerifyGoodsSet(1, QStringLiteral("md5-a"), m);
    menu.meituanVerifyGoodsSet(2, QStringLiteral("md5-a"), m);
    ASSERT_EQ(menu.meituanVerifyGoodsMap.size(), 1u);
    EXPECT_EQ(menu.meituanVerifyGoodsMap.begin()->second.goodsNum, 3);
    menu.meituanVerifyGoodsDelete(2, QStringLiteral("md5-a"));
    EXPECT_EQ(menu.meituanVerifyGoodsMap.begin()->second.goodsNum, 1);
    menu.meituanVerifyGoodsDelete(5, QStringLiteral("md5-a"));
    EXPECT_TRUE(menu.meituanVerifyGoodsMap.empty());
    // Deleting under an unknown line key must simply return; the map is already empty at this
    // point.
    menu.meituanVerifyGoodsDelete(1, QStringLiteral("md5-none"));

    TiktokVerifySelectedCoupon d;
    d.md5 = QStringLiteral("md5-d");
    d.certificateId = 11;
    menu.tiktokVerifyGoodsSet(d);
    // The line key matches but the certificate does not, so nothing is removed. A Douyin unit goes
    // only when both fit, as in the next delete.
    menu.tiktokVerifyGoodsDelete(12, QStringLiteral("md5-d"));
    EXPECT_EQ(menu.tiktokVerifyGoodsMap.size(), 1u);
    menu.tiktokVerifyGoodsDelete(11, QStringLiteral("md5-d"));
    EXPECT_TRUE(menu.tiktokVerifyGoodsMap.empty());
}

}  // namespace
}  // namespace kelo::test
