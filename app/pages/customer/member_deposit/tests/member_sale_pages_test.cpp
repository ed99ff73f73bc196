// The member-sale pages against the fixture back-end: the tiles and their
// switches, the coupon texts, the top-up page's sections (what rebuilds on
// which change), the amount dialogs' rules, the grey Confirm Top-Up, the
// window held while a page lives, the card page; screenshots of every page
// and dialog in both languages with the layout check.
#include "pages/checkstand/components/tests/bag_test_support.h"
#include "pages/customer/apis/customer_360_models.h"
#include "pages/customer/apis/customer_list_models.h"
#include "pages/customer/member_card/member_card_page.h"
#include "pages/customer/member_deposit/member_deposit_page.h"
#include "pages/customer/member_deposit/member_deposit_rewards.h"
#include "pages/customer/member_deposit/tests/member_sale_tiles_check.h"
#include "pages/settings/payment/api/payment_api.h"
#include "pages/settlement/page/components/settlement_operator_btn.h"
#include "provider/app_wide/app_state_providers.h"
#include "widgets/business/state/kelo_window_service.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_lines.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_radio_group.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/tests/widget_test_util.h"
#include "support/cashier.h"

#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

// Wraps a payload the way the fixture rules serve it: code 0, an empty msg and the payload under
// data. The builders below fill the application's own response models and serialise them with
// toJson. tiers, coupons, cardList, cardDetail and everyPerkDetail return an already wrapped
// answer, so it goes into a rule as it is; a bare model has to pass through here first.
Json envelope(const Json& data) { return Json::object({{"code", 0}, {"msg", ""}, {"data", data}}); }

// The starting point for both rewards of a tier: the coupon part is given an explicit empty list,
// and tiers then switches on just the parts a tier should give. Filling in one part therefore
// leaves the others as this function set them.
AssistantBalanceStoredReward emptyReward() {
    AssistantBalanceStoredReward r;
    r.couponReward.value = QList<AssistantCouponRewardItem>{};
    return r;
}

// Builds one coupon of a tier's reward. Money is counted in hundredths, as the display tests show:
// a price of 1000 with type 1 reads ￥10, while 850 with type 2 reads as a discount of 8.5. The
// threshold of 5000 with threshold type 1 is an order amount of ￥50.
AssistantCouponRewardItem rewardCoupon(qint64 id, const QString& name, qint64 type, qint64 price, qint64 total) {
    AssistantCouponRewardItem c;
    c.id = id;
    c.name = name;
    c.couponType = type;
    c.couponPrice = price;
    c.total = total;
    // Time type 1 is the validity relative to the claim, so the coupon reads as valid for 0 to 30
    // days. A fixed end date would need type 2 and effectiveTimeEnd, which these reward coupons
    // leave alone.
    c.effectiveTimeType = 1;
    c.effectiveDayEnd = 30;
    c.thresholdType = 1;
    c.thresholdPrice = 5000;
    return c;
}

// Builds the top-up offer: tiers with ids from 100 and prices 100, 200, 300 and so on, plus the
// rule for a custom amount. The notifier lists one entry more than the answer holds, so tests wait
// for 4 entries after tiers(3) and for 5 after tiers(4). Changing this numbering breaks the test
// that looks up "tier:102".
Json tiers(int count) {
    MemberDepositInfoResp info;
    info.balanceOpen = 1;
    for (int i = 0; i < count; ++i) {
        AssistantBalanceStoredItem tier;
        tier.id = 100 + i;
        tier.price = 100.0 * (i + 1);
        // The first tier differs from the rest by its name, its joinFirst flag and its frozen part
        // of 20. The page opens on it: the cash dialog proposes 100 without a tier being tapped.
        // The frozen-tip test expects two tips there, one for this frozen part and one for the
        // frozen bonus of 5 set below.
        tier.name = i == 0 ? u"充100送20"_s : QString();
        tier.joinFirst = i == 0;
        tier.frozenPrice = i == 0 ? 20 : 0;
        tier.reward = emptyReward();
        tier.reward.balanceReward = {.open = true, .value = 10.0 * (i + 1)};
        tier.firstReward = emptyReward();
        tier.firstReward.balanceReward = {.open = true, .value = 20};
        tier.firstReward.frozenBalanceReward = AssistantBalanceReward{.open = true, .value = 5};
        tier.firstReward.creditReward = {.open = true, .value = 200};
        // One coupon of each look, so that the reward list shows an amount and a discount: 1000
        // with type 1 is ￥10 off, 850 with type 2 is the 8.5 discount. Both have the ￥50 threshold
        // from rewardCoupon.
        tier.firstReward.couponReward = {.open = true,
                                         .value = QList<AssistantCouponRewardItem>{
                                             rewardCoupon(501, u"储值满减券"_s, 1, 1000, 2),
                                             rewardCoupon(502, u"饮品八五折券"_s, 2, 850, 1)}};
        info.list << tier;
    }
    // The amount dialog's test depends on these bounds, which belong to the allowed range: 10 and
    // 5000 are accepted, 9.99 and 5000.01 are refused. The three reward types go with the three
    // entries (balance, credit, coupon) that the own-reward panel is expected to show.
    info.balanceCustomRule = {.open = 1, .rechargeSection = 1, .minPrice = 10, .maxPrice = 5000, .isMatchRule = 1,
                              .rewardType = {1, 2, 3}};
    return envelope(info.toJson());
}

// Builds the coupon list for the bonus picker, with ids from 900 and a total equal to the list's
// length. Tests name coupons 901, 903 and 905 directly, so they need at least six. A longer list
// keeps the earlier ids: coupons(7) repeats 900 to 905 and adds 906.
Json coupons(int count) {
    CouponInfoResp list;
    for (int i = 0; i < count; ++i) {
        AssistantCouponListItem c;
        c.id = 900 + i;
        c.name = u"优惠券"_s + QString::number(i + 1);
        // The types run 1, 2, 3, 1, 2, 3 for the first six coupons. The price follows the type,
        // because 850 is meant to be read as a discount of 8.5 where the type is 2, while the
        // other two types carry 500, which is ￥5.
        c.couponType = i % 3 == 1 ? 2 : i % 3 == 2 ? 3 : 1;
        c.couponPrice = i % 3 == 1 ? 850 : 500;
        c.freightType = 1;
        // Validity and threshold alternate together. An even index gives a coupon valid for 30
        // days after the claim with no threshold; an odd index gives one valid until the fixed
        // date with a ￥30 minimum. Both date fields are filled on each coupon, and the time type
        // decides which of them is shown.
        c.effectiveTimeType = i % 2 ? 2 : 1;
        c.effectiveDayEnd = 30;
        c.effectiveTimeEnd = u"2026-12-31"_s;
        c.thresholdType = i % 2 ? 1 : 3;
        c.thresholdPrice = 3000;
        list.list << c;
    }
    list.count = count;
    return envelope(list.toJson());
}

// Two cards for the card page. Gold stands first and is the one openCard expects to be chosen
// without a tap; silver gives the tests a second card to switch to. Keep at least these two, and
// keep id 31 in front.
Json cardList() {
    AssistantMemberCardListItem gold;
    gold.id = 31;
    gold.title = u"黄金权益卡"_s;
    gold.desc = u"全场九折，每月送券"_s;
    gold.price = 199;
    gold.effectiveDays = 365;
    // Silver begins as a copy of gold, so a field set on gold above carries over unless it is
    // overwritten here. It differs in id, title, price and in ending on a fixed date.
    AssistantMemberCardListItem silver = gold;
    silver.id = 32;
    silver.title = u"白银权益卡"_s;
    silver.price = 99;
    silver.effectiveType = 1;
    silver.effectiveDate = u"2026-12-31"_s;
    MemberCardInfoResp r;
    r.list = {gold, silver};
    return envelope(r.toJson());
}

// The detail shared by the card tests, with as many monthly rules as asked for. The rule that
// serves it does not look at the card requested, so choosing card 32 is also answered with a body
// that says 31. The test for that choice waits on the detail's state and not on anything in this
// body.
AssistantMemberCardDetailResp cardDetailModel(int monthRules) {
    AssistantMemberCardDetailResp d;
    d.id = 31;
    d.title = u"黄金权益卡"_s;
    d.price = 199;
    d.goodsDiscountState = 1;
    d.discountName = u"商品折扣"_s;
    d.discountDesc = u"全场商品享受折扣"_s;
    // Shown with one decimal: the discount perk's test looks for a value label that reads exactly
    // "9.0", with the unit in a label beside it. Another number here means changing that lookup.
    d.minGoodsDiscount = 9;
    d.giveBalanceState = 1;
    d.giveBalanceName = u"赠送余额"_s;
    d.giveBalanceValue = 20;
    d.giveCreditState = 1;
    d.giveCreditName = u"赠送积分"_s;
    d.giveCreditValue = 100;
    d.giveCouponMonthCoupon = 1;
    d.giveCouponMonthCouponName = u"每月领券"_s;
    QList<GiveCouponMonthCouponRules> rules;
    // One rule per month from 1 up to monthRules, each with a single coupon. For 0 the loop does
    // not run and the detail gets an empty list, although the monthly perk itself stays switched
    // on above.
    for (int m = 1; m <= monthRules; ++m) rules << GiveCouponMonthCouponRules{.couponId = 5, .month = m, .num = 1, .open = 1};
    d.giveCouponMonthCouponRules = rules;
    return d;
}

// The default of 4 is the smallest count that folds: the bill shows three rules and puts the rest
// behind the arrow. Tests that need the unfolded bill to overflow pass 12.
Json cardDetail(int monthRules = 4) { return envelope(cardDetailModel(monthRules).toJson()); }

// A card that gives every perk there is, one coupon gift and one recurring
// coupon, and no monthly rules.
Json everyPerkDetail() {
    // Starts from the common card, which already has the discount, the gift balance, the gift
    // credit and the monthly coupon on, and switches on the other five. That makes the nine rows
    // the picture test lists.
    AssistantMemberCardDetailResp d = cardDetailModel(0);
    d.minGoodsDiscount = 8.5;
    d.goodsSpecialState = 1;
    d.specialName = u"会员特价"_s;
    d.minGoodsSpecial = 9.9;
    d.exclusiveGoodsState = 1;
    d.exclusiveGoodsName = u"专享商品"_s;
    d.exclusiveGoodsDesc = u"会员可购专享商品"_s;
    d.freeShippingState = 1;
    d.freeShippingName = u"免配送费"_s;
    d.giveCouponState = 1;
    // The two coupon lists carry their text in different fields: a gift coupon in name, the
    // recurring coupon below in couponName. Copying one entry to the other list without moving the
    // text would change what the field holds.
    d.giveCoupons = {AssistantMemberCardCoupons{.couponId = 7, .name = u"满50减10券"_s, .num = 2}};
    d.cycleCouponState = 1;
    d.cycleCouponName = u"周期送券"_s;
    d.cycleCoupons = {AssistantMemberCardCoupons{.couponId = 8, .couponName = u"饮品立减券"_s, .num = 1}};
    // There are no monthly rules here, yet the monthly perk is still on from the common card. This
    // total gives it a figure of its own, and the picture test expects its row to stand last in
    // the bill.
    d.giveCouponMonthCouponTotal = 3;
    return envelope(d.toJson());
}

// The fixture for the page tests. The base class brings the navigator, the sale and the back-end;
// SetUp puts a member and a full set of answers in place, and the open helpers push a page and
// wait until it has read them. A test that needs a different answer adds a rule for the same path,
// and the newer rule is the one served from then on.
class MemberSalePagesTest : public bag_test::BagScreenTest {
protected:
    // The base SetUp runs first because the navigator, sale and backend used below come from it.
    // The screen size is set before the window is shown so that pages are scaled for 1024 x 768
    // when they are built. The rules come before any page, since a page starts reading as soon as
    // it opens.
    void SetUp() override {
        BagScreenTest::SetUp();
        KeloScale::setScreenSize({1024, 768});
        test::showWindow(navigator.get(), {1024, 768});
        // The sale's member and the id handed to the pages must agree, so both are 77. The balance
        // of 128.5 is also the base for the lost-answer test, which raises it by the two top-ups
        // it books.
        MemberSearchModel m = pureMemberInfo();
        m.id = 77;
        m.name = u"王小明"_s;
        m.mobile = u"13800001111"_s;
        m.balance = 128.5;
        sale->selectedMemberInfo = m;
        backend.addRule({.path = u"api/store/v1/assistant/member/assistantMemberBalance"_s, .body = tiers(3)});
        // By the tile tests, way 1 is cash, 2 is the QR code and 3 is scanning. With the two
        // custom methods below, the column comes to five tiles, which is the number openCard waits
        // for and the order in which tests pick tiles by index.
        backend.addRule({.path = u"api/store/v1/assistant/member/assistantPayBalancePayment"_s,
                         .body = envelope(SupportPaymentMethod{.payments = {2}, .paymentWay = {1, 2, 3}}.toJson())});
        CustomPaymentModel custom;
        custom.list = {CustomPayment{.id = 1, .name = u"代金券"_s, .payType = 101, .state = 1},
                       CustomPayment{.id = 2, .name = u"美团团购"_s, .payType = 102, .state = 1}};
        backend.addRule({.path = u"api/store/v1/assistant/payment/storeCustomPaymentAvailable"_s, .body = envelope(custom.toJson())});
        backend.addRule({.path = u"api/member/v1/coupon/list"_s, .body = coupons(6)});
        backend.addRule({.path = u"api/store/v1/assistant/member/assistantMemberCardList"_s, .body = cardList()});
        backend.addRule({.path = u"api/store/v1/assistant/member/assistantMemberCardDetail"_s, .body = cardDetail()});
        backend.addRule({.path = u"api/member/v1/coupon/list-by-id"_s, .body = envelope(BrandCouponListByIdsResp{}.toJson())});
    }
    // Opens the top-up page and returns it once its data is in. The navigator holds the page, so
    // the pointer is good until the page is popped and the deferred deletes have run. The check is
    // an EXPECT because a fatal assertion cannot be used in a function that returns a value; after
    // a timeout the caller still gets the page.
    MemberDeposit* openDeposit() {
        auto* page = new MemberDeposit(77, u"/checkstand/menu"_s);
        navigator->pushPage(page, memberDepositRoute());
        // Four entries stand for tiers(3) plus the one the notifier adds, so a test that serves
        // another number of tiers before opening cannot use this helper. For the tiles it is
        // enough that one exists; a test that taps a particular tile waits for the full set
        // itself.
        EXPECT_TRUE(test::waitFor([&] { return page->deposit() && page->deposit()->memberDepositLs().size() == 4 &&
                                               !page->checkout()->tiles()->tiles().isEmpty(); }));
        return page;
    }
    // The bonus-coupon picker of a custom top-up, its six coupons listed.
    GiftCouponDialog* openCouponPicker(MemberDeposit* page) {
        // The order leads to the picker: a custom amount first, then reward mode 1, in which the
        // cashier puts together the rewards, and then the dialog that lists the coupons.
        MemberDepositNotifier* deposit = page->deposit();
        deposit->handleDepositCustomPrice(88);
        deposit->handleRewardModeUpdate(1);
        auto* dialog = new GiftCouponDialog(deposit);
        KeloNavigator::showDialog(page, dialog);
        // Both conditions matter. The cards show that the list arrived, and the cleared loading
        // flag shows that no read is still running that could touch the list while a test toggles
        // coupons.
        EXPECT_TRUE(test::waitFor([&] { return dialog->cards().size() == 6 && !deposit->customCouponLoading(); }));
        return dialog;
    }
    // Opens the card page and waits until card 31, the first of the list, is the chosen one and
    // its five tiles are there. The null checks let the wait begin before the page has made its
    // detail and tiles. A test with an empty card list has to open the page by hand, because no
    // card would ever be chosen.
    MemberCardPage* openCard() {
        auto* page = new MemberCardPage(77, u"/checkstand/menu"_s);
        navigator->pushPage(page, memberCardRoute());
        EXPECT_TRUE(test::waitFor([&] { return page->detail() && page->detail()->state() == 31 && page->tiles() &&
                                               page->tiles()->tiles().size() == 5; }));
        return page;
    }
    void shot(const QString& name) { saveShotAs(name); }
    // Saves the window as a picture and then runs the layout check on it. The picture is written
    // first so that it is there to look at when the check fails. If saving fails, the assertion
    // leaves this function alone: the layout check is skipped, but the calling test carries on.
    void saveShotAs(const QString& name) {
        const QString dir = test::screenshotDir(QStringLiteral(KELO_BAG_SCREENSHOTS));
        // Gives pending layout and painting 200 ms to finish, so that the picture and the layout
        // check see the page at rest.
        test::spin(std::chrono::milliseconds(200));
        ASSERT_TRUE(navigator->grab().save(dir + u'/' + name + u".png"));
        test::expectLayoutClean(navigator.get(), name);
    }
    // Runs open and takes a picture once in Chinese and once in English, with the language set
    // before open so that the widgets are built in it. Whatever open pushed, and whatever was on
    // the navigator before, is popped afterwards. The language stays English at the end, and a
    // fatal assertion inside open only leaves open, so the picture is still taken.
    template <typename F>
    void both(const QString& name, F&& open) {
        for (auto [locale, suffix] : {std::pair{AppLocale::zh, "zh"}, std::pair{AppLocale::en, "en"}}) {
            LocaleSettings::instance().setLocale(locale);
            open();
            shot(name + u'_' + QLatin1StringView(suffix));
            while (navigator->canPop()) navigator->pop();
            // Popped pages are destroyed by deferred deletion. Running it here keeps the first
            // language's page from still being alive, and from being found among the navigator's
            // children, when the second one opens.
            test::flushDeletes();
        }
    }
};

}  // namespace

// Shows that the tiles have an order of their own: the ways 2, 3, 1 and 1, 2, 3 both give cash
// before scan before QR, with the custom methods last. A switch can take a tile away but not add
// one: with no ways, both switches on still give no scan or QR tile.
TEST(MemberSaleTiles, follow_the_ways_and_the_terminal_switches_in_their_order) {
    const QList<CustomPayment> two{CustomPayment{.name = u"a"_s, .payType = 1}, CustomPayment{.name = u"b"_s, .payType = 2}};
    using T = MemberSaleTile;
    // The second row turns scanning off, so way 3 yields nothing and cash and QR remain. The third
    // does the same to QR and way 2. The last has way 3 alone and no custom methods, which leaves
    // the single scan tile.
    struct Case {
        QList<qint64> ways;
        bool scanOn, qrOn;
        QList<CustomPayment> custom;
        QList<T> tiles;
    } cases[] = {
        {{2, 3, 1}, true, true, two, {T::cash, T::scan, T::qr, T::custom, T::custom}},
        {{1, 2, 3}, false, true, {}, {T::cash, T::qr}},
        {{1, 2, 3}, true, false, {}, {T::cash, T::scan}},
        {{}, true, true, two, {T::custom, T::custom}},
        {{3}, true, true, {}, {T::scan}},
    };
    for (const Case& c : cases) {
        MemberSalePayOffer offer{.paymentWay = c.ways, .customPayments = c.custom};
        offer.paySettings.isScanPayEnabled = c.scanOn;
        offer.paySettings.isPaymentCodeEnabled = c.qrOn;
        EXPECT_EQ(memberSaleTiles(offer), c.tiles);
    }
}

// Checks the four texts of a coupon row by row. Amounts are divided by 100, so 850 reads 8.5 and a
// threshold of 3000 reads ￥30, while threshold type 2 counts goods and its 3 stays 3. A threshold
// of type 1 with price 0 reads as no threshold, and a delivery coupon with price 0 reads as free
// delivery.
TEST(CouponDisplayTexts, follow_the_coupon_rules_in_both_languages) {
    struct Case {
        AppLocale locale;
        qint64 price, type, freight, timeType, thresholdType, thresholdPrice;
        const char *value, *unit, *validity, *threshold;
    } cases[] = {
        {AppLocale::zh, 850, 2, 1, 1, 3, 0, "8.5", "折", "领取后0~30天后有效", "无门槛"},
        {AppLocale::zh, 0, 3, 1, 2, 1, 0, "免运费", "", "有效期至2026-12-31", "无门槛"},
        {AppLocale::zh, 500, 1, 1, 1, 1, 3000, "￥5", "", "领取后0~30天后有效", "订单金额满￥30可用"},
        {AppLocale::zh, 700, 3, 2, 1, 2, 3, "￥7", "运费", "领取后0~30天后有效", "订单商品满3件可用"},
        {AppLocale::en, 850, 2, 1, 1, 3, 0, "8.5", "/10 Pri", "Valid 0-30 days after claim", "No min spend"},
    };
    for (const Case& c : cases) {
        LocaleSettings::instance().setLocale(c.locale);
        // The arguments are mostly plain integers, so a swapped pair still compiles. The days go
        // in as 30 and then 0 and come out as "0~30", so the end stands before the start. In the
        // same way the threshold's price comes before its type.
        const CouponDisplayText d = CouponDisplayText::of(nullptr, c.price, c.type, 30, 0, u"2026-12-31"_s, c.timeType,
                                                          c.freight, c.thresholdPrice, c.thresholdType);
        EXPECT_EQ(d.value, QString::fromUtf8(c.value));
        EXPECT_EQ(d.unit, QString::fromUtf8(c.unit));
        EXPECT_EQ(d.validity, QString::fromUtf8(c.validity));
        EXPECT_EQ(d.threshold, QString::fromUtf8(c.threshold));
    }
    // A reward without its coupon fields: type 1, relative 0 to 0 days, no threshold.
    LocaleSettings::instance().setLocale(AppLocale::zh);
    DepositRewardInfo bare{.name = u"x"_s, .type = depositReward::coupon, .value = 300};
    const CouponDisplayText d = CouponDisplayText::fromDepositReward(nullptr, bare);
    EXPECT_EQ(d.validity, u"领取后0~0天后有效"_s);
    EXPECT_EQ(d.threshold, u"无门槛"_s);
}

// A reward coupon's validity and threshold share one line of the row: each
// takes the width it needs while both fit, so a short threshold leaves the
// validity whole; two that cannot fit share the line, each cut with "…".
TEST(RewardItemViews, the_validity_and_threshold_line_shows_both_whole_when_they_fit_in_both_languages) {
    // The first case has no threshold, a short text that leaves room for the validity in both
    // languages. The second asks for a ￥10 order, which fits beside the validity in Chinese but is
    // too long for the line in English.
    struct Case {
        qint64 thresholdType, thresholdPrice;
        bool wholeInEnglish;
    } cases[] = {{3, 0, true}, {1, 1000, false}};
    for (auto [locale, lang] : {std::pair{AppLocale::zh, "zh"}, std::pair{AppLocale::en, "en"}}) {
        LocaleSettings::instance().setLocale(locale);
        QWidget sheet;
        auto* column = new QVBoxLayout(&sheet);
        column->setContentsMargins(12, 12, 12, 12);
        column->setSpacing(10);
        // Each row is kept with the answer expected for it, so that the checks can run after the
        // whole sheet has been laid out. The rows are children of the sheet and go away with it at
        // the end of each language's round.
        QList<std::pair<RewardItemView*, bool>> rows;
        for (const Case& c : cases) {
            const DepositRewardInfo reward{.name = u"饮品八五折券"_s, .type = depositReward::coupon, .value = 850,
                                           .count = 1, .couponType = 2, .effectiveTimeType = 1,
                                           .effectiveDayStart = 0, .effectiveDayEnd = 30,
                                           .thresholdType = c.thresholdType, .thresholdPrice = c.thresholdPrice};
            // The row as wide as on the 1024-wide screen: 1024 - 360 - 360 - 24.
            auto* row = new RewardItemView(nullptr, 280, reward, &sheet);
            // The two full texts are stored on the row as properties, in the language it was built
            // in. The checks below use them to pick the two labels out of the others in the row.
            row->setProperty("threshold", CouponDisplayText::fromDepositReward(nullptr, reward).threshold);
            row->setProperty("validity", CouponDisplayText::fromDepositReward(nullptr, reward).validity);
            column->addWidget(row);
            rows.append({row, locale == AppLocale::zh || c.wholeInEnglish});
        }
        // 304 is the 280 of a row plus the column's margins of 12 on each side. With a narrower
        // sheet the rows would be squeezed, and the test would measure another width than the page
        // gives them.
        sheet.resize(304, 260);
        sheet.show();
        // Runs the pending show and layout events, since label positions and the cut texts are
        // read straight afterwards.
        QCoreApplication::processEvents();
        const QString dir = test::screenshotDir(QStringLiteral(KELO_BAG_SCREENSHOTS));
        ASSERT_TRUE(sheet.grab().save(dir + u"/member_deposit_reward_rows_"_s + QLatin1StringView(lang) + u".png"_s));
        test::expectLayoutClean(&sheet, u"reward rows "_s + QLatin1StringView(lang));
        for (auto [row, whole] : rows) {
            const QString validity = row->property("validity").toString();
            const QString threshold = row->property("threshold").toString();
            const std::string what = lang + std::string(" ") + threshold.toStdString();
            QStringList shown;
            for (auto* label : row->findChildren<KeloElidedLabel*>()) {
                // text() holds the full string even when the label paints a cut one, so a
                // shortened label is still recognised here; shownText() is what the checks then
                // look at.
                if (label->text() != validity && label->text() != threshold) continue;
                shown << label->shownText();
                // The line has to end 20 pixels before the row's edge. For a row 280 wide the
                // label's last column may be 260 at most, which would fail if a label simply ran
                // on past its share.
                EXPECT_LE(label->geometry().right(), row->width() - 20) << what;
                if (whole) {
                    EXPECT_EQ(label->shownText(), label->text()) << what;
                } else {
                    // 0x2026 is the ellipsis character. Asking for more than 8 characters as well
                    // makes sure the line is really shared: one text pushed down to a stub next to
                    // a nearly whole neighbour would not pass.
                    EXPECT_TRUE(label->shownText().endsWith(QChar(0x2026)) && label->shownText().size() > 8)
                        << what << ": " << label->shownText().toStdString();
                }
            }
            // Guards the loop above, whose checks run only for labels that match. If the row
            // stopped using these labels or texts, nothing would be compared and the test would
            // pass without having looked at anything.
            EXPECT_EQ(shown.size(), 2) << what;
        }
    }
    // The language is kept in one shared instance, so it is put back for whichever test runs next.
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

TEST_F(MemberSalePagesTest, the_top_up_page_rebuilds_each_section_only_for_its_own_change) {
    MemberDeposit* page = openDeposit();
    MemberDepositNotifier* deposit = page->deposit();
    EXPECT_FALSE(KeloWindowService::isResizable(page));
    // The count is taken after openDeposit has waited for the data, so the builds that belong to
    // opening the page do not enter the comparison. Two later changes must leave it as it is, and
    // the third must raise it by exactly one.
    const int tierBuilds = page->tiers()->builds();
    test::tap(page->footer()->printBox());
    // The print choice starts switched on, so a single tap turns it off. This also proves that the
    // tap arrived, without which the unchanged tier count below would say nothing about printing.
    EXPECT_FALSE(deposit->printDeposit());
    deposit->handleRewardModeUpdate(1);
    EXPECT_EQ(page->tiers()->builds(), tierBuilds);  // print and reward mode leave the tiers alone
    deposit->handleDepositSelect(deposit->memberDepositLs()[2]);
    EXPECT_EQ(page->tiers()->builds(), tierBuilds + 1);
    // The grey Confirm Top-Up is shown disabled and starts nothing.
    EXPECT_TRUE(page->footer()->confirmButton()->spec().disabled);
    // Tiles: cash, scan, QR, then the two custom methods.
    EXPECT_EQ(page->checkout()->tiles()->kinds(),
              (QList<MemberSaleTile>{MemberSaleTile::cash, MemberSaleTile::scan, MemberSaleTile::qr, MemberSaleTile::custom,
                                     MemberSaleTile::custom}));
    navigator->pop();
    // The window is held for as long as the page lives, and popping only schedules the page's
    // deletion. The deferred deletes must therefore run before the window can be expected to be
    // resizable again.
    test::flushDeletes();
    EXPECT_TRUE(KeloWindowService::isResizable(navigator.get()));
}

TEST_F(MemberSalePagesTest, leaving_the_top_up_page_stops_its_poll_and_gives_the_window_back) {
    // These two answers carry the sale as far as the poll: the submit returns order 501, and the
    // pay call returns a code to show along with needQuery, which says that the result has to be
    // asked for.
    backend.addRule({.path = u"api/store/v1/assistant/member/assistantMemberSubmitBalance"_s,
                     .body = envelope(Json::object({{"orderId", 501}}))});
    backend.addRule({.path = u"api/store/v1/assistant/member/assistantBalanceOrderPay"_s,
                     .body = envelope(OrderPayModel{.codeUrl = u"weixin://demo"_s, .needQuery = true}.toJson())});
    MemberDeposit* page = openDeposit();
    // A guarded pointer, because the notifier is read again after the page has been destroyed, and
    // a plain one could not tell whether it is still there.
    QPointer<MemberDepositNotifier> deposit = page->deposit();
    // The QR tile shows once the sale's ways have come after the page opened.
    ASSERT_TRUE(test::waitFor([&] { return page->checkout()->tiles()->kinds().size() == 5; }));
    // The QR tile: the order, its pay call, the QR dialog, which starts the poll.
    test::tap(page->checkout()->tiles()->tiles()[2]);
    ASSERT_TRUE(test::waitFor([&] { return deposit->polling(); })) << toast().toStdString();
    while (navigator->canPop()) navigator->pop();
    test::flushDeletes();
    // The notifier outlives its page. So the poll does not end by being destroyed with the page;
    // leaving has to stop it, and that is what the next check is about. If the notifier were gone,
    // that check would dereference null, hence the fatal assertion.
    ASSERT_TRUE(deposit);
    EXPECT_FALSE(deposit->polling());
    EXPECT_TRUE(KeloWindowService::isResizable(navigator.get()));
}

TEST_F(MemberSalePagesTest, the_own_reward_entries_share_the_width_and_the_stepper_stays_within_1_to_999) {
    MemberDeposit* page = openDeposit();
    // The panel is built on the stack with a width of 300 and is not placed in the page, so the
    // arithmetic below does not depend on the page's own layout. It does need the page's notifier,
    // which has to stay alive meanwhile.
    RewardCustomPanel panel(page->deposit(), 300);
    ASSERT_EQ(panel.entries().size(), 3);
    QStringList labels;
    for (KeloButton* b : panel.entries()) {
        // Three entries with two gaps of 10 share 300: 280 divided by 3 is 93 in whole numbers.
        // The entries and gaps then take 299, so rounding down keeps the row from growing wider
        // than the panel.
        EXPECT_EQ(b->spec().size.width(), (300 - 2 * 10) / 3);
        labels << b->text();
    }
    EXPECT_EQ(labels, (QStringList{u"赠送余额"_s, u"赠送积分"_s, u"赠送优惠券"_s}));
    // One case on each side of each limit. Minus at 2 reports 1 and plus at 998 reports 999, while
    // minus at 1 and plus at 999 report nothing at all, as opposed to reporting the same value
    // again.
    struct Case {
        qint64 value;
        bool minus;  // tapped minus, else plus
        std::optional<qint64> reported;
    } cases[] = {{1, true, std::nullopt}, {2, true, 1}, {998, false, 999}, {999, false, std::nullopt}};
    for (const Case& c : cases) {
        std::optional<qint64> got;
        // The callback writes into got, which is declared first and so outlives the stepper. It
        // starts empty for each case, which is how a tap that reports nothing can be told from one
        // that reports a number.
        RewardQuantityStepper stepper(c.value, [&](qint64 v) { got = v; });
        stepper.show();
        test::tap(c.minus ? static_cast<QWidget*>(stepper.minusButton()) : stepper.plusButton());
        EXPECT_EQ(got, c.reported) << c.value;
    }
}

TEST_F(MemberSalePagesTest, the_custom_amount_dialog_takes_the_bounds_and_refuses_what_lies_outside) {
    MemberDeposit* page = openDeposit();
    MemberDepositNotifier* deposit = page->deposit();
    // The bounds themselves are allowed, so 10 and 5000 close the dialog. An amount of 0 gets the
    // request to fill in an amount and not the message about the minimum, although it is below 10
    // too; the checks therefore have an order.
    struct Case {
        const char* keys;
        bool closes;
        const char* toast;
    } cases[] = {
        {"0", false, "请填写充值金额"}, {"9.99", false, "充值金额不可小于￥10"}, {"5000.01", false, "充值金额不可大于￥5000"},
        {"10", true, ""},            {"5000", true, ""},
    };
    for (const Case& c : cases) {
        // Goes back to an ordinary entry before each case. Otherwise the custom amount accepted in
        // the case of 10 would still be selected for 5000, and the check for -1 at the end would
        // pass without the dialog having done anything.
        deposit->handleDepositSelect(deposit->memberDepositLs()[1]);
        auto* dialog = new CustomPriceDialog(deposit);
        KeloNavigator::showDialog(page, dialog);
        dialog->priceChangeInsert(u"del"_s, KeloKeyboardKeyType::delete_);
        for (QChar k : QString::fromLatin1(c.keys)) dialog->priceChangeInsert(QString(k), KeloKeyboardKeyType::singleNum);
        // Turns null once the dialog is destroyed, which is how the test sees that Confirm closed
        // it. The destruction is deferred, so flushDeletes has to come between the tap and the
        // check.
        QPointer<CustomPriceDialog> alive(dialog);
        test::tap(dialog->confirmButton());
        test::flushDeletes();
        EXPECT_EQ(!alive, c.closes) << c.keys;
        if (!c.closes) {
            EXPECT_EQ(toast(), QString::fromUtf8(c.toast)) << c.keys;
            // A refused amount leaves the dialog open for another try, so the test closes it
            // itself; else the next case would stack its dialog on this one.
            navigator->pop();
            test::flushDeletes();
        } else {
            // -1 is the id under which the custom amount is selected. An accepted amount thus
            // replaces the tier chosen at the start of the case.
            EXPECT_EQ(deposit->selectedDepositId(), -1) << c.keys;
        }
    }
}

TEST_F(MemberSalePagesTest, the_cash_dialog_proposes_the_amount_and_counts_the_change) {
    MemberDeposit* page = openDeposit();
    auto* dialog = new DepositCashPayDialog(page->deposit());
    KeloNavigator::showDialog(page, dialog);
    // The first tier costs 100 and is selected when the page opens, and the dialog starts from
    // that amount. The sums further down are counted against the same 100.
    EXPECT_EQ(dialog->amount(), 100);
    EXPECT_EQ(dialog->confirmButton()->text(), u"结算"_s);
    test::tap(dialog->quickButtons()[0]);  // 10 replaces the text
    EXPECT_EQ(dialog->amount(), 10);
    // 10 does not cover the 100 due, and the change reads 0 instead of -90. The button's caption
    // changes with it, and pressing it brings the message below and leaves the dialog open for the
    // next input.
    EXPECT_EQ(dialog->changeText(), u"0"_s);
    EXPECT_EQ(dialog->confirmButton()->text(), u"确定"_s);
    test::tap(dialog->confirmButton());
    EXPECT_EQ(toast(), u"现金支付金额不可小于订单金额"_s);
    // A whole number replaces what is in the field. Added to the 10 it would read 101050; as it
    // is, the change is 1050 - 100 = 950, and the caption returns to the one for settling.
    dialog->priceChangeInsert(u"1050"_s, KeloKeyboardKeyType::wholeNum);
    EXPECT_EQ(dialog->changeText(), u"950"_s);
    EXPECT_EQ(dialog->confirmButton()->text(), u"结算"_s);
    // A second point and a third decimal are refused.
    auto* fresh = new DepositCashPayDialog(page->deposit());
    KeloNavigator::showDialog(page, fresh);
    // The field takes the focus with its whole text selected: the first key replaces the amount.
    ASSERT_TRUE(test::waitFor([&] {
        // A selection may run in either direction, so base can be its start or its end. Taking the
        // smaller and the larger of the two accepts both, as long as they reach from 0 to the end
        // of the text.
        const KeloTextSelection s = fresh->amountField()->controller()->selection();
        return fresh->amountField()->field()->editor()->hasFocus() && qMin(s.base, s.extent) == 0 &&
               qMax(s.base, s.extent) == fresh->amountField()->text().size();
    }));
    // The keys build 1, then "1.", then 1.5. The second point is dropped, the next 5 gives 1.55,
    // and the last 5 would be a third decimal and is dropped as well. A refused key leaves the
    // text as it was.
    for (const char* key : {"1", ".", "5", ".", "5", "5"})
        fresh->priceChangeInsert(QString::fromLatin1(key), KeloKeyboardKeyType::singleNum);
    EXPECT_EQ(fresh->amountField()->text(), u"1.55"_s);
}

// The top-up page keeps its parts where the cashier is: the own rewards
// scrolled down stay there while a count step answers, a press on a tier
// lands across the tiers read again with one more, and the coupon picker
// keeps its scroll place while its list is read again.
TEST_F(MemberSalePagesTest, the_top_up_page_keeps_its_scrolls_and_a_press_across_its_answers) {
    MemberDeposit* page = openDeposit();
    MemberDepositNotifier* deposit = page->deposit();
    // The own-reward panel comes with a custom amount in reward mode 1, so both are set before the
    // panel is looked up.
    deposit->handleDepositCustomPrice(88);
    deposit->handleRewardModeUpdate(1);
    bool listed = false;
    deposit->handleCustomCouponLsGet().then(page, [&](bool) { listed = true; });
    ASSERT_TRUE(test::waitFor([&] { return listed; }));
    // Picks each of the six coupons once, so that the panel holds six cards and grows taller than
    // its scroll area. The scroll test needs more than 100 pixels of travel.
    QList<QPair<qint64, qint64>> all;
    for (const AssistantCouponListItem& c : deposit->customCouponLs()) all << QPair<qint64, qint64>{c.id, 1};
    deposit->handleCustomCouponsUpdate(all);
    test::settleInput();
    auto* panel = page->findChild<RewardCustomPanel*>();
    ASSERT_TRUE(panel);
    QScrollArea* own = nullptr;
    // Walks up from the panel to the scroll area that holds it. Searching the page for a scroll
    // area from the top could return another one, and the scroll check would then watch the wrong
    // part.
    for (QWidget* w = panel; w && !own; w = w->parentWidget()) own = qobject_cast<QScrollArea*>(w);
    ASSERT_TRUE(own);
    QScrollBar* bar = own->verticalScrollBar();
    ASSERT_TRUE(test::waitFor([&] { return bar->maximum() > 100; })) << "six coupon cards overflow the panel";
    // The version before the step is the mark to compare with: the reload counts as done once the
    // notifier's version has passed it. Reading it after the step would leave the condition unmet.
    const int step = deposit->rewardVersion();
    // 905 is the last of the coupons 900 to 905. Its count goes from 1 to 3 while the panel is
    // scrolled down by 100, and the position before and after must be the same.
    const auto scrolled = test::scrollThenReload(bar, 100, [&] { deposit->handleCustomCouponTotalUpdate(905, 3); },
                                                 [&] { return deposit->rewardVersion() > step; });
    EXPECT_EQ(scrolled.after, scrolled.before) << "a count step keeps the own rewards where they were";
    EXPECT_EQ(page->findChild<RewardCustomPanel*>(), panel);

    // One tier more read while a tier is pressed: the press lands on it.
    backend.addRule({.path = u"api/store/v1/assistant/member/assistantMemberBalance"_s, .body = tiers(4)});
    // Tier cards carry their id in the object name; 102 is the third one, which reads the same in
    // tiles of three and of four tiers. The guarded pointer would turn null if the answer replaced
    // the card.
    QPointer<KeloTapArea> tier = page->findChild<KeloTapArea*>(u"tier:102"_s);
    ASSERT_TRUE(tier);
    // The tiers are read again while the press is held, and the new list counts as arrived at five
    // entries: four tiers and the notifier's own. The custom amount was selected until now, so
    // finding 102 selected afterwards can only come from this press.
    const auto pressed = test::pressAcross(tier.data(), [&] { deposit->handleMemberDepositLsGet(); },
                                           [&] { return deposit->memberDepositLs().size() == 5; });
    EXPECT_TRUE(pressed.kept) << "a tier that reads the same keeps its card";
    EXPECT_EQ(pressed.taps, 1);
    EXPECT_EQ(deposit->selectedDepositId(), 102);

    // The coupon picker read again keeps its cards and its scroll place.
    auto* dialog = new GiftCouponDialog(deposit);
    KeloNavigator::showDialog(page, dialog);
    ASSERT_TRUE(test::waitFor([&] { return dialog->cards().size() == 6 && !deposit->customCouponLoading(); }));
    test::settleInput();
    QScrollArea* picker = dialog->findChild<QScrollArea*>();
    ASSERT_TRUE(picker);
    QScrollBar* down = picker->verticalScrollBar();
    ASSERT_TRUE(test::waitFor([&] { return down->maximum() > 100; }));
    // Seven coupons now: the six known ids and a new one at the end. The seventh card tells the
    // wait that the new list is shown, while the first six have to be matched to the cards already
    // there.
    backend.addRule({.path = u"api/member/v1/coupon/list"_s, .body = coupons(7)});
    // Guarded, so a first card that was destroyed and built again gives null here and the
    // comparison below fails, even if the new card happened to get the old address.
    QPointer<CouponOptionCard> first = dialog->cards().first();
    const auto moved = test::scrollThenReload(down, 100, [&] { deposit->handleCustomCouponLsGet(); },
                                              [&] { return dialog->cards().size() == 7; });
    EXPECT_EQ(moved.after, moved.before);
    EXPECT_EQ(dialog->cards().first(), first.data()) << "a coupon listed again keeps its card";
}

TEST_F(MemberSalePagesTest, the_bonus_coupon_dialog_keeps_its_picks_until_confirmed) {
    MemberDeposit* page = openDeposit();
    MemberDepositNotifier* deposit = page->deposit();
    GiftCouponDialog* dialog = openCouponPicker(page);
    ASSERT_EQ(dialog->cards().size(), 6);
    // toggle switches a coupon on and, called again, off. 901 is picked and dropped, 903 is picked
    // and set to 4, so the selection ends as 903 with 4 and nothing remains of 901.
    dialog->toggle(901);
    dialog->toggle(903);
    dialog->setCount(903, 4);
    dialog->toggle(901);
    EXPECT_TRUE(deposit->customRewardLs().isEmpty());  // nothing before Confirm
    EXPECT_EQ(dialog->selection(), (QList<QPair<qint64, qint64>>{{903, 4}}));
    // Confirm is what carries the selection over to the notifier. Before this tap the reward list
    // was empty; after it, it holds the one coupon with the count chosen in the dialog.
    test::tap(dialog->findChild<KeloButton*>(u"giftCouponConfirm"_s));
    ASSERT_EQ(deposit->customRewardLs().size(), 1);
    EXPECT_EQ(deposit->customRewardLs()[0].count, 4);
}

TEST_F(MemberSalePagesTest, a_press_on_a_coupon_count_lands_across_a_count_step) {
    GiftCouponDialog* dialog = openCouponPicker(openDeposit());
    ASSERT_EQ(dialog->cards().size(), 6);
    dialog->toggle(901);
    CouponOptionCard* card = nullptr;
    // The cards are searched by the coupon id they keep as a property and not by position, so the
    // test does not depend on the order of the list.
    for (CouponOptionCard* c : dialog->cards())
        if (c->property("couponId").toLongLong() == 901) card = c;
    ASSERT_TRUE(card);
    QPointer<RewardQuantityStepper> stepper = card->findChild<RewardQuantityStepper*>();
    ASSERT_TRUE(stepper);
    // The stepper exists on the card before it can be seen: picking the coupon shows it. A press
    // sent before that would not reach it.
    ASSERT_TRUE(test::waitFor([&] { return stepper->isVisible(); }));
    // The first tap's step lands while the second press on plus is held.
    const auto pressed = test::pressAcross(stepper->plusButton(), [&] { dialog->setCount(901, 2); });
    EXPECT_TRUE(pressed.kept) << "a count step keeps the card's stepper";
    ASSERT_TRUE(stepper);
    EXPECT_EQ(pressed.taps, 1);
    EXPECT_EQ(dialog->selection(), (QList<QPair<qint64, qint64>>{{901, 3}}));
    EXPECT_EQ(stepper->value(), 3);

    // Picking another coupon while the picked one's minus is held.
    QPointer<KeloTapArea> minus = stepper->minusButton();
    // The count goes from 3 to 2 although the selection changed under the finger. The new coupon
    // joins after the first with a count of 1, so the selection keeps the order of picking.
    const auto across = test::pressAcross(minus.data(), [&] { dialog->toggle(903); });
    ASSERT_TRUE(across.kept);
    EXPECT_EQ(across.taps, 1);
    EXPECT_EQ(dialog->selection(), (QList<QPair<qint64, qint64>>{{901, 2}, {903, 1}}));
    // Dropping the pick hides its count, picking it again shows it at 1.
    dialog->toggle(901);
    // Dropping a coupon hides the stepper and does not destroy it, which is why the same pointer
    // can be asked again below. The earlier count of 2 is not remembered.
    EXPECT_TRUE(test::waitFor([&] { return !stepper->isVisible(); }));
    dialog->toggle(901);
    EXPECT_TRUE(test::waitFor([&] { return stepper->isVisible() && stepper->value() == 1; }));
}

// The frozen part's tip shows its whole text in both languages: under the
// amount in the 80-high amount box (also beside the custom amount's edit
// icon) and under a reward. A wrapped label cut at its bottom paints no line
// it has no room for, so its height is checked.
TEST_F(MemberSalePagesTest, the_frozen_tips_show_their_whole_text) {
    // The answer for a custom amount of 88, with 30 of it frozen. Serving it gives the custom
    // amount a tip of its own, which the second half of the test checks.
    AssistantBalanceStoredItem customAnswer;
    customAnswer.price = 88;
    customAnswer.frozenPrice = 30;
    backend.addRule({.path = u"api/store/v1/assistant/member/assistantMemberCustomBalanceReward"_s,
                     .body = envelope(customAnswer.toJson())});
    // Counts the visible tips and checks each one. The count is needed because a tip that is
    // missing or hidden is skipped by the loop and would otherwise go unnoticed; the flag makes
    // sure that one of those counted is in the amount box.
    const auto checkTips = [&](MemberDeposit* page, int count, const std::string& what) {
        test::settleInput();
        int tips = 0;
        bool inAmountBox = false;
        for (QWidget* tip : page->findChildren<QWidget*>(u"frozenPriceTip"_s)) {
            auto* text = tip->findChild<QLabel*>();
            if (!tip->isVisible() || !text) continue;
            ++tips;
            const std::string shown = what + ": " + text->text().toStdString();
            // heightForWidth gives the height the wrapped text needs at the label's present width.
            // If the label is lower than that, the last line is missing from the screen although
            // text() still holds it.
            EXPECT_LE(text->heightForWidth(text->width()), text->height()) << "cut at its bottom: " << shown;
            // Within what holds it: the amount box or the reward.
            QWidget* holder = tip->parentWidget();
            inAmountBox |= holder->objectName() == u"depositAmountBox"_s;
            // The text's rectangle is moved into the coordinates of the tip's parent, so that it
            // can be compared with that parent's own rectangle. A text that is tall enough but
            // sticks out of its box fails here.
            const QRect r(text->mapTo(holder, QPoint()), text->size());
            EXPECT_TRUE(holder->rect().contains(r)) << shown;
        }
        EXPECT_EQ(tips, count) << what;
        EXPECT_TRUE(inAmountBox) << what;
        test::expectLayoutClean(navigator.get(), QString::fromStdString(what));
    };
    for (AppLocale locale : {AppLocale::zh, AppLocale::en}) {
        LocaleSettings::instance().setLocale(locale);
        MemberDeposit* page = openDeposit();
        checkTips(page, 2, "the tier's frozen part and the bonus balance's");
        MemberDepositNotifier* d = page->deposit();
        d->handleDepositCustomPrice(88);
        // The frozen part of a custom amount comes with the back-end's answer and not with the
        // call above. The tip is checked once the notifier has the 30; from then on one tip is
        // expected where the tier had two.
        ASSERT_TRUE(test::waitFor([&] { return d->depositFrozenPrice() == 30; }));
        checkTips(page, 1, "the custom amount's frozen part");
        while (navigator->canPop()) navigator->pop();
        test::flushDeletes();
    }
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

TEST_F(MemberSalePagesTest, screenshots_of_the_top_up_page_and_its_dialogs) {
    both(u"member_deposit_page"_s, [&] { openDeposit(); });
    both(u"member_deposit_custom_rewards"_s, [&] {
        MemberDeposit* page = openDeposit();
        MemberDepositNotifier* d = page->deposit();
        d->handleDepositCustomPrice(88);
        ASSERT_TRUE(test::waitFor([&] { return !backend.requestsTo(u"api/store/v1/assistant/member/assistantMemberCustomBalanceReward"_s).isEmpty(); }));
        d->handleRewardModeUpdate(1);
        d->handleCustomBalanceUpdate(12.5);
        d->handleCustomCreditUpdate(200);
        test::spin(std::chrono::milliseconds(50));
    });
    both(u"member_deposit_cash_dialog"_s, [&] {
        MemberDeposit* page = openDeposit();
        KeloNavigator::showDialog(page, new DepositCashPayDialog(page->deposit()));
    });
    both(u"member_deposit_custom_price_dialog"_s, [&] {
        MemberDeposit* page = openDeposit();
        KeloNavigator::showDialog(page, new CustomPriceDialog(page->deposit()));
    });
    both(u"member_deposit_custom_pay_dialog"_s, [&] {
        MemberDeposit* page = openDeposit();
        KeloNavigator::showDialog(page, new DepositCustomPayDialog(page->deposit(), CustomPayment{.name = u"代金券"_s, .payType = 101}));
    });
    both(u"member_deposit_gift_balance_dialog"_s, [&] {
        MemberDeposit* page = openDeposit();
        KeloNavigator::showDialog(page, new GiftBalanceDialog(page->deposit()));
    });
    both(u"member_deposit_gift_credit_dialog"_s, [&] {
        MemberDeposit* page = openDeposit();
        KeloNavigator::showDialog(page, new GiftCreditDialog(page->deposit()));
    });
    both(u"member_deposit_gift_coupon_dialog"_s, [&] {
        MemberDeposit* page = openDeposit();
        auto* dialog = new GiftCouponDialog(page->deposit());
        KeloNavigator::showDialog(page, dialog);
        // Coupons can be picked once they are listed, so the dialog waits for its cards. One
        // coupon is then picked with a count of 3, so that the picture shows a picked card with
        // its stepper next to the unpicked ones.
        ASSERT_TRUE(test::waitFor([&] { return dialog->cards().size() == 6; }));
        dialog->toggle(900);
        dialog->setCount(900, 3);
    });
}

// A cash top-up whose answer is lost while the member's orders show two
// new ones of its amount: the cashier is told, with both; the next tap asks
// before it collects again. Both alerts in both languages.
TEST_F(MemberSalePagesTest, screenshots_of_a_top_up_left_unknown) {
    const QString kList = u"api/member/v1/balance/order"_s;
    const QString kSubmit = u"api/store/v1/assistant/member/assistantMemberSubmitBalance"_s;
    // Makes an order of 100, the price of the tier the page opens on, so that it matches the sale
    // whose answer was lost. The last digit of the id becomes the second of the payment time:
    // order 11 is paid at 10:00:01 and order 12 at 10:00:02.
    const auto order = [](qint64 id) {
        StoredOrderListItem o;
        o.id = id;
        o.orderNo = u"CZ2026030100"_s + QString::number(id);
        o.payPrice = 100;
        o.payTypeText = u"现金"_s;
        o.payTime = u"2026-03-01 10:00:0"_s + QString::number(id % 10);
        return o;
    };
    // The member as the store has it, read again after the lost answer.
    MemberSearchModel member = sale->selectedMemberInfo;
    // 328.5 is the earlier 128.5 plus two top-ups of 100, in line with the two orders the store
    // will list. The copy is changed and served by the back-end, while the sale keeps the old
    // balance until it reads again.
    member.balance = 328.5;
    backend.addRule({.path = u"api/store/v1/assistant/member/assistantMember"_s, .body = envelope(member.toJson())});
    CustomerOperationDetail analysis;
    analysis.operationReady = false;
    backend.addRule({.path = u"api/member/v1/operation/customerOperationDetail"_s, .body = envelope(analysis.toJson())});
    // One list shared by two rules: the submit adds orders to it and the order list shows them.
    // The rules capture the shared pointer by value, so the list stays alive for as long as a rule
    // can still be asked.
    auto listed = std::make_shared<QList<StoredOrderListItem>>();
    backend.addRule({.path = kList, .respond = [listed](const fixture::RecordedRequest&) {
                         StoredOrderListModel page;
                         page.count = listed->size();
                         page.list = *listed;
                         return fixture::FixtureReply{.body = envelope(page.toJson())};
                     }});
    auto submits = std::make_shared<int>(0);
    backend.addRule({.path = kSubmit, .respond = [listed, order, submits](const fixture::RecordedRequest&) {
                         // This one and another terminal's, each answer lost.
                         const int n = 10 * ++*submits;
                         listed->prepend(order(n + 1));
                         listed->prepend(order(n + 2));
                         // The orders are already in the list when the connection is dropped. That
                         // is the situation under test: the store has taken the top-up, and the
                         // client gets no answer that says so.
                         return fixture::FixtureReply{.action = fixture::FixtureAction::Drop};
                     }});
    // The test's navigator records the alerts (and answers each with 1); the
    // screen shows the one asked for as the application's does.
    const auto told = [this](MemberDeposit* page, qsizetype index) {
        EXPECT_TRUE(test::waitFor([&] { return !page->deposit()->isSubmitting() && navigator->alerts.size() > index; }));
        // The client's toast of the lost answer has gone by.
        EXPECT_TRUE(test::waitFor([&] { return !navigator->overlay()->isToastVisible(); }, std::chrono::seconds(10)));
        if (navigator->alerts.size() > index) showKeloAlert(page, navigator->alerts.at(index));
    };
    // Brings the page to the point where a sale is unknown. The orders and the alerts are cleared
    // first because this runs once per language, and both the expected number of orders and the
    // alert indexes count from an empty start. It ends when the submit is over and the notice has
    // been raised.
    const auto lost = [&] {
        listed->clear();
        navigator->alerts.clear();
        MemberDeposit* page = openDeposit();
        page->deposit()->handleDepositSubmit(page, u"cash"_s);
        EXPECT_TRUE(test::waitFor([&] { return !page->deposit()->isSubmitting() && !navigator->alerts.isEmpty(); }));
        return page;
    };
    both(u"member_deposit_sale_unknown"_s, [&] { told(lost(), 0); });
    both(u"member_deposit_sale_collect_again"_s, [&] {
        MemberDeposit* page = lost();
        // The same sale submitted a second time. The page still knows that the first one is open,
        // so it asks before going on; the alert at index 1 has a confirm text, as a question
        // needs.
        page->deposit()->handleDepositSubmit(page, u"cash"_s);
        told(page, 1);
        EXPECT_FALSE(navigator->alerts.at(1).confirmText.isEmpty()) << "the question to collect again";
    });
}

namespace {

// The text a title widget shows at its width: a plain label all of it, an
// eliding one what is left of it.
QString shownTitle(const QWidget* w) {
    // The eliding label is tried first, since its text() would return the full string, including
    // the part that is not on screen. A widget that is neither kind of label gives an empty
    // string, which the caller's check for a shown title catches.
    if (const auto* elided = qobject_cast<const KeloElidedLabel*>(w)) return elided->shownText();
    if (const auto* label = qobject_cast<const QLabel*>(w)) return label->text();
    return {};
}

// Finds the label by its full text, so a title that is cut on screen is still found. It returns
// the first match among the card's descendants, or null, which callers use to tell whether a card
// is the one they want.
QWidget* titleNamed(QWidget* card, const QString& text) {
    for (QWidget* w : card->findChildren<QWidget*>()) {
        const auto* elided = qobject_cast<const KeloElidedLabel*>(w);
        const auto* label = qobject_cast<const QLabel*>(w);
        if ((elided && elided->text() == text) || (label && label->text() == text)) return w;
    }
    return nullptr;
}

// The widget's rectangle in the coordinates of an ancestor, so that two widgets with different
// parents can be compared. The second argument must really be an ancestor of the first, as mapTo
// requires it.
QRect rectIn(const QWidget* w, const QWidget* ancestor) { return {w->mapTo(ancestor, QPoint()), w->size()}; }

}  // namespace

// The bonus card's title and amount stand apart, whatever the language and
// however long the amount: the title gives way (one line, "…") and shows no
// more than its own width.
TEST_F(MemberSalePagesTest, a_custom_bonus_card_keeps_its_title_apart_from_its_amount) {
    for (AppLocale locale : {AppLocale::zh, AppLocale::en}) {
        // A short and a long amount in each language. 99999.99 takes so much of the card that the
        // title has to give way, while 12.5 covers the ordinary case.
        for (double amount : {12.5, 99999.99}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(locale == AppLocale::zh ? u"zh"_s : u"en"_s, QString::number(amount)).toStdString());
            LocaleSettings::instance().setLocale(locale);
            MemberDepositNotifier* d = openDeposit()->deposit();
            d->handleDepositCustomPrice(88);
            d->handleRewardModeUpdate(1);
            d->handleCustomBalanceUpdate(amount);
            d->handleCustomCreditUpdate(200);
            // The texts are read after the language has been set, so the titles looked for are
            // those of the page just opened.
            const auto& tr = t().customer.memberDepositPage.reward;
            for (const QString& kind : {tr.giftBalance, tr.giftCredit}) {
                SCOPED_TRACE(kind.toStdString());
                RewardCustomCard* card = nullptr;
                // The card appears after the updates above have been worked off, so it is searched
                // for until a visible one with this title is found. Hidden cards are passed over
                // because their positions say nothing about the screen.
                ASSERT_TRUE(test::waitFor([&] {
                    for (RewardCustomCard* c : navigator->findChildren<RewardCustomCard*>())
                        if (c->isVisible() && titleNamed(c, kind)) card = c;
                    return card != nullptr;
                }));
                test::spin(std::chrono::milliseconds(50));
                QWidget* title = titleNamed(card, kind);
                auto* value = card->findChild<QLabel*>(u"rewardValue"_s);
                ASSERT_TRUE(title && value);
                const QRect titleRect = rectIn(title, card);
                const QRect valueRect = rectIn(value, card);
                EXPECT_FALSE(titleRect.intersects(valueRect)) << "title " << titleRect.x() << "+" << titleRect.width()
                                                              << ", amount " << valueRect.x() << "+" << valueRect.width();
                const QString shown = shownTitle(title);
                EXPECT_FALSE(shown.isEmpty());
                // Within the fraction of a pixel the font engine rounds an elided text by.
                EXPECT_LE(QFontMetricsF(title->font()).horizontalAdvance(shown), title->width() + 0.5) << shown.toStdString();
                // The amount gets the opposite treatment from the title: it must fit whole,
                // because a cut number would read as a different sum.
                EXPECT_LE(keloTextWidth(value->font(), value->text()), value->width()) << value->text().toStdString();
                EXPECT_TRUE(card->rect().contains(titleRect) && card->rect().contains(valueRect));
            }
            while (navigator->canPop()) navigator->pop();
            test::flushDeletes();
        }
    }
}

TEST_F(MemberSalePagesTest, screenshots_of_the_pages_without_tiers_or_cards) {
    MemberDepositInfoResp none;
    // No tiers, no custom amount and no reward types. The page then has nothing to top up with,
    // while its payment tiles come from other answers and are still shown.
    none.balanceCustomRule = {.open = 0, .rechargeSection = 0, .minPrice = 1, .maxPrice = 1, .isMatchRule = 1, .rewardType = {}};
    backend.addRule({.path = u"api/store/v1/assistant/member/assistantMemberBalance"_s, .body = envelope(none.toJson())});
    backend.addRule({.path = u"api/store/v1/assistant/member/assistantMemberCardList"_s, .body = envelope(MemberCardInfoResp{}.toJson())});
    both(u"member_deposit_no_tiers"_s, [&] {
        // Opened by hand because openDeposit waits for four entries, which this answer does not
        // give. The tiles are waited for instead, and the tier section must have no cards by then.
        auto* page = new MemberDeposit(77, u"/checkstand/menu"_s);
        navigator->pushPage(page, memberDepositRoute());
        ASSERT_TRUE(test::waitFor([&] { return page->checkout() && !page->checkout()->tiles()->tiles().isEmpty(); }));
        EXPECT_TRUE(page->tiers()->cards().isEmpty());
    });
    both(u"member_card_no_cards"_s, [&] {
        auto* page = new MemberCardPage(77, u"/checkstand/menu"_s);
        navigator->pushPage(page, memberCardRoute());
        ASSERT_TRUE(test::waitFor([&] { return !backend.requestsTo(u"api/store/v1/assistant/member/assistantMemberCardList"_s).isEmpty(); }));
        // The placeholder for an empty list is the sign that the empty answer has been handled.
        // Checking the card list earlier would pass simply because nothing had been read yet.
        ASSERT_TRUE(test::waitFor([&] { return page->findChild<KeloNoData*>() != nullptr; }));
        EXPECT_TRUE(page->cardItems().isEmpty());
    });
}

// Choosing a card keeps the list: every card stays the same widget (a press
// on one goes on), only the chosen one's look moves.
TEST_F(MemberSalePagesTest, choosing_a_card_keeps_every_card_of_the_list) {
    MemberCardPage* page = openCard();
    const QList<QWidget*> before = page->cardItems();
    ASSERT_GE(before.size(), 2);
    // Comparing the lists alone would not be enough: a new widget can be given the address of a
    // deleted one. The guarded pointers show that the old widgets are still alive, and the
    // comparison shows that they are the ones listed, in the same order.
    QList<QPointer<QWidget>> kept;
    for (QWidget* w : before) kept << w;
    const qint64 second = page->cards()->state().at(1).id;
    test::tap(before.at(1));
    ASSERT_TRUE(test::waitFor([&] { return page->detail()->state() == second; }));
    test::flushDeletes();
    for (int i = 0; i < kept.size(); ++i) EXPECT_TRUE(kept[i]) << "card " << i << " stays";
    EXPECT_EQ(page->cardItems(), before);
    bool read = false;
    // Reads the same two cards again for member 77. The flag is set when that read is over, so the
    // comparison looks at the list after the answer and not before it.
    page->cards()->fetch(77).then(page, [&read](bool) { read = true; });
    ASSERT_TRUE(test::waitFor([&] { return read; }));
    test::flushDeletes();
    EXPECT_EQ(page->cardItems(), before) << "the list read again with the same cards keeps them";
}

// The bill of the chosen card is made once: the card read again keeps its
// rows, the bill's scroll place and a press on the fold arrow, and a
// language switch sets the bill's texts in place.
TEST_F(MemberSalePagesTest, the_card_bill_keeps_its_rows_a_scroll_and_a_press_across_the_card_read_again) {
    // A year of monthly rules: unfolded, they overflow the bill.
    backend.addRule({.path = u"api/store/v1/assistant/member/assistantMemberCardDetail"_s, .body = cardDetail(12)});
    MemberCardPage* page = openCard();
    test::tap(page->expandArrow());
    ASSERT_TRUE(page->isExpand());
    QPointer<QWidget> arrow = page->expandArrow();
    ASSERT_TRUE(arrow);
    QScrollArea* bill = nullptr;
    // Climbs from the arrow to the scroll area around it, which is the bill's own. Its parent,
    // used further down, also holds the texts that stand outside the scrolled part.
    for (QWidget* w = arrow; w && !bill; w = w->parentWidget()) bill = qobject_cast<QScrollArea*>(w);
    ASSERT_TRUE(bill);
    test::settleInput();
    QScrollBar* bar = bill->verticalScrollBar();
    ASSERT_TRUE(test::waitFor([&] { return bar->maximum() > 20; }));
    int reads = 0;
    // Reads card 31 again and counts the finished reads. The counter is used by both parts of the
    // test: the scroll waits for the first read and the press for the second, so neither can take
    // the other's answer for its own.
    const auto readAgain = [&] { page->detail()->fetch(31).then(page, [&](bool) { ++reads; }); };
    const auto scrolled = test::scrollThenReload(bar, 20, readAgain, [&] { return reads == 1; });
    EXPECT_EQ(scrolled.after, scrolled.before) << "the bill keeps its place";
    // The bill is moved to its end and left to settle before the arrow is pressed, so the press
    // does not meet a bill that is still scrolling.
    bar->setValue(bar->maximum());
    test::settleInput();
    // The arrow is asked for again as a tap area, the type pressAcross works with. If the page
    // offered another kind of widget, the cast would give null and the test would stop here.
    auto* fold = qobject_cast<KeloTapArea*>(page->expandArrow());
    ASSERT_TRUE(fold);
    const auto pressed = test::pressAcross(fold, readAgain, [&] { return reads == 2; });
    EXPECT_TRUE(pressed.kept) << "the arrow outlives the answer";
    EXPECT_EQ(pressed.taps, 1);
    EXPECT_FALSE(page->isExpand()) << "the press folded the rules";

    LocaleSettings::instance().setLocale(AppLocale::en);
    test::settleInput();
    QWidget* column = bill->parentWidget();
    // These words are written out and not taken from the translations, so the test also notices
    // when the English texts themselves are wrong. The Chinese ones must be gone from the same
    // column, which shows that they were replaced and not joined by new labels.
    for (const QString& english : {u"Bill"_s, u"Amount Due"_s, u"Remaining"_s})
        EXPECT_TRUE(test::showsText(column, english)) << english.toStdString();
    for (const QString& chinese : {u"账单信息"_s, u"订单应收"_s, u"还差"_s})
        EXPECT_FALSE(test::showsText(column, chinese)) << chinese.toStdString();
}

// The card's discount reads as a value with its unit: "9.0" and then, after a
// space, "折" / "/10 Pri" as a smaller text of its own (the English unit is
// short by design and must not look like a cut "Price").
TEST_F(MemberSalePagesTest, the_discount_perk_shows_its_unit_smaller_after_the_value) {
    for (AppLocale locale : {AppLocale::zh, AppLocale::en}) {
        LocaleSettings::instance().setLocale(locale);
        MemberCardPage* page = openCard();
        test::settleInput();
        QLabel* value = nullptr;
        QLabel* unit = nullptr;
        // The rows are searched for the one whose value reads "9.0", the discount of 9 from the
        // common card. The unit is then taken from that same row, as other rows may have a unit of
        // their own.
        for (QWidget* row : page->findChildren<QWidget*>(u"perkRow"_s)) {
            auto* v = row->findChild<QLabel*>(u"perkValue"_s);
            if (v && v->text() == u"9.0"_s) {
                value = v;
                unit = row->findChild<QLabel*>(u"perkUnit"_s);
            }
        }
        ASSERT_TRUE(value) << "the discount's value alone";
        ASSERT_TRUE(unit) << "the unit as a text of its own";
        // The space between value and unit is part of the unit's own text. With it, the two labels
        // can stand edge to edge, as checked below, and the gap still shows on screen.
        EXPECT_EQ(unit->text(), u' ' + t().customer.memberCardPage.discountUnit);
        // QFontInfo gives the size that is really used. A QFont asked directly returns -1 as its
        // pixel size when it was set in points, and the comparison would mean nothing.
        EXPECT_LT(QFontInfo(unit->font()).pixelSize(), QFontInfo(value->font()).pixelSize()) << "the unit is smaller";
        const QRect v(value->mapTo(page, QPoint()), value->size());
        const QRect u(unit->mapTo(page, QPoint()), unit->size());
        // QRect::right() is the last column inside the rectangle, left + width - 1. A neighbour
        // that touches without overlapping therefore starts at right() + 1.
        EXPECT_EQ(u.left(), v.right() + 1) << "the unit follows the value";
        EXPECT_EQ(u.bottom(), v.bottom()) << "on the value's line";
        EXPECT_TRUE(test::showsText(unit, t().customer.memberCardPage.discountUnit));
        test::expectLayoutClean(navigator.get());
        while (navigator->canPop()) navigator->pop();
        test::flushDeletes();
    }
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

// Each perk kind has a picture of its own, bundled with the page as a round
// 36 x 36 picture stored at twice the density.
TEST(MemberCardPerks, each_kind_maps_to_its_own_bundled_picture) {
    const std::pair<MemberCardPerk, QString> cases[] = {
        {MemberCardPerk::discount, u"assets/images/member_card/discount.png"_s},
        {MemberCardPerk::special, u"assets/images/member_card/special.png"_s},
        {MemberCardPerk::exclusive, u"assets/images/member_card/exclusive.png"_s},
        {MemberCardPerk::balance, u"assets/images/member_card/balance.png"_s},
        {MemberCardPerk::integral, u"assets/images/member_card/integral.png"_s},
        {MemberCardPerk::package, u"assets/images/member_card/package.png"_s},
        {MemberCardPerk::coupon, u"assets/images/member_card/coupon.png"_s},
        {MemberCardPerk::cycleCoupon, u"assets/images/member_card/cycle_coupon.png"_s},
        {MemberCardPerk::monthCoupon, u"assets/images/member_card/verify_coupon.png"_s},
    };
    for (const auto& [perk, path] : cases) {
        EXPECT_EQ(memberCardPerkPicture(perk), path);
        // The prefix ":/" makes Qt look in the compiled-in resources, so a picture that lies on
        // disk but was left out of the bundle comes back null.
        const QImage picture(u":/"_s + path);
        ASSERT_FALSE(picture.isNull()) << path.toStdString() << " is not bundled";
        // 72 is 36 at twice the density. The shape is tested by two pixels: the corner (0, 0) must
        // be transparent, and (36, 4) must be opaque. The latter is 32 pixels above the centre,
        // inside a disc with a radius of 36.
        EXPECT_EQ(picture.size(), QSize(72, 72)) << path.toStdString();
        EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0) << path.toStdString() << " is round";
        EXPECT_EQ(qAlpha(picture.pixel(36, 4)), 255) << path.toStdString() << " is a filled disc";
    }
}

// A card with every perk lists them in the bill's order, each row with its
// own picture shown (not the fallback), in both languages.
TEST_F(MemberSalePagesTest, the_card_bill_shows_each_perk_with_its_picture) {
    backend.addRule({.path = u"api/store/v1/assistant/member/assistantMemberCardDetail"_s, .body = everyPerkDetail()});
    // File names in the order the bill lists the perks. They are not the perks' own names
    // throughout: the monthly coupon, the last one, uses verify_coupon.
    const QStringList order{u"discount"_s, u"special"_s,  u"exclusive"_s,    u"balance"_s,      u"integral"_s,
                            u"package"_s,  u"coupon"_s,   u"cycle_coupon"_s, u"verify_coupon"_s};
    both(u"member_card_page_perks"_s, [&] {
        MemberCardPage* page = openCard();
        QList<KeloImage*> pictures;
        ASSERT_TRUE(test::waitFor([&] {
            // The wait runs this many times, so the list is emptied at the start of each try;
            // otherwise pictures from earlier tries would add up and the size would not match. A
            // row without a picture adds null, which the check below turns down before it is used.
            pictures.clear();
            for (QWidget* row : page->findChildren<QWidget*>(u"perkRow"_s))
                pictures << row->findChild<KeloImage*>(u"perkPicture"_s);
            return pictures.size() == order.size() &&
                   std::ranges::all_of(pictures, [](KeloImage* p) { return p && p->state() != KeloImage::State::loading; });
        }));
        // The rows in the order of the bill (a layout's order, not the children's).
        std::ranges::sort(pictures, {}, [page](KeloImage* p) { return p->mapTo(page, QPoint()).y(); });
        QStringList shown;
        for (KeloImage* p : pictures) {
            // The wait ends as soon as no picture is loading, which is also true for one that
            // failed. This check tells the two apart and names the file.
            EXPECT_EQ(p->state(), KeloImage::State::shown) << p->resolvedPath().toStdString();
            EXPECT_EQ(p->size(), QSize(36, 36));
            shown << p->resolvedPath();
        }
        QStringList expected;
        for (const QString& name : order) expected << u"assets/images/member_card/"_s + name + u".png"_s;
        EXPECT_EQ(shown, expected);
    });
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

// A language switch sets the texts of the widgets the card page made once:
// its header, Back, the cashier column's header, tiles, print choice and
// Confirm; none of them is made anew.
TEST_F(MemberSalePagesTest, the_card_page_follows_a_language_switch_in_place) {
    MemberCardPage* page = openCard();
    const auto& zh = t().customer.memberCardPage;
    // The strings are copied before the switch, so that they can be searched for afterwards, when
    // the page should no longer paint them.
    const QStringList chinese{zh.title, t().common.back, zh.cashier, zh.cashPay,
                              zh.scanPay, zh.showPayCode, zh.printTicket, zh.settle};
    for (const QString& text : chinese) ASSERT_TRUE(test::showsText(page, text)) << text.toStdString();
    // Guarded pointers to what was made in Chinese. After the switch, the page's accessors must
    // return the same objects. The tiles are also held one by one, since the column could stay
    // while its buttons are replaced.
    QPointer<KeloButton> back = page->findChild<KeloButton*>(u"memberCardBack"_s);
    QPointer<KeloButton> settle = page->settleButton();
    QPointer<MemberSalePayTiles> tiles = page->tiles();
    QList<QPointer<SettlementOperatorBtn>> tileButtons;
    for (SettlementOperatorBtn* b : tiles->tiles()) tileButtons << b;
    ASSERT_TRUE(back && settle && tiles);

    LocaleSettings::instance().setLocale(AppLocale::en);
    test::settleInput();
    EXPECT_EQ(page->findChild<KeloButton*>(u"memberCardBack"_s), back.data());
    EXPECT_EQ(page->settleButton(), settle.data());
    EXPECT_EQ(page->tiles(), tiles.data());
    for (const auto& b : tileButtons) EXPECT_TRUE(b) << "a tile was made anew";
    const auto& en = t().customer.memberCardPage;
    for (const QString& text : {en.title, t().common.back, en.cashier, en.cashPay, en.scanPay,
                                en.showPayCode, en.printTicket, en.settle})
        EXPECT_TRUE(test::showsText(page, text)) << text.toStdString();
    // Each of them paints its text alone (a card's own title may hold "权益卡").
    const QStringList shown = test::paintedTexts(page);
    for (const QString& text : chinese) EXPECT_FALSE(shown.contains(text)) << text.toStdString();
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

// The cashier column of both sale pages switched to English while a finger
// holds the cash tile: the dashed "choose payment" line shows its caption
// whole in each language on the line there is, the header, tiles and footer
// take the new texts, and the press ends as the cash tile's tap.
TEST_F(MemberSalePagesTest, the_pay_column_of_both_pages_takes_a_language_switch_under_a_held_tile) {
    // What differs between the two pages is put into functions, so one body tests both. texts is a
    // function and not a list because it is called before and after the switch and must give the
    // language of the moment.
    struct Case {
        const char* name;
        const char* shot;  // the page switched to English
        std::function<QWidget*()> open;
        std::function<MemberSalePayTiles*(QWidget*)> tiles;
        std::function<QStringList()> texts;  // the column's and footer's, in the language of now
        std::function<bool()> cashDialogShown;
    };
    const QList<Case> cases{
        {"card", "member_card_page_switched_en", [&]() -> QWidget* { return openCard(); },
         [](QWidget* p) { return static_cast<MemberCardPage*>(p)->tiles(); },
         [] {
             const auto& tr = t().customer.memberCardPage;
             return QStringList{tr.cashier, tr.choosePayment, tr.cashPay, tr.scanPay, tr.showPayCode, tr.printTicket,
                                tr.settle};
         },
         [&] { return dialog<CardCashPayDialog>() != nullptr; }},
        {"top-up", "member_deposit_page_switched_en", [&]() -> QWidget* { return openDeposit(); },
         [](QWidget* p) { return static_cast<MemberDeposit*>(p)->checkout()->tiles(); },
         [] {
             const auto& tr = t().customer.memberDepositPage;
             return QStringList{tr.title, tr.cashier, tr.choosePayment, tr.cashPay, tr.scanPay, tr.showPayCode,
                                tr.printTicket, tr.confirmDeposit};
         },
         [&] { return dialog<DepositCashPayDialog>() != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocaleSettings::instance().setLocale(AppLocale::zh);
        QWidget* page = c.open();
        ASSERT_TRUE(page);
        test::settleInput();
        const QStringList chinese = c.texts();
        for (const QString& text : chinese) EXPECT_TRUE(test::showsText(page, text)) << text.toStdString();
        // The dashed line is found by its caption. The card page's translation is used for the
        // top-up page as well, so the two pages must share this caption in both languages for the
        // line to be found and compared.
        QPointer<KeloCutLine> line;
        for (KeloCutLine* l : page->findChildren<KeloCutLine*>())
            if (l->text() == t().customer.memberCardPage.choosePayment) line = l;
        ASSERT_TRUE(line);
        EXPECT_TRUE(line->rect().contains(line->captionRect())) << "the caption lies inside its line";
        QPointer<MemberSalePayTiles> tiles = c.tiles(page);
        ASSERT_TRUE(tiles && !tiles->tiles().isEmpty());
        // The cash tile has to be the one that is held: the test later waits for the cash dialog
        // as proof of the tap, and another tile would open something else or nothing.
        ASSERT_EQ(tiles->kinds().first(), MemberSaleTile::cash);
        QList<QPointer<SettlementOperatorBtn>> kept;
        for (SettlementOperatorBtn* b : tiles->tiles()) kept << b;

        // The language changes between press and release. Had the column rebuilt its tiles, the
        // press would have lost its widget, and the release would open no dialog.
        const auto pressed = test::pressAcross(tiles->tiles().first(), [] {
            LocaleSettings::instance().setLocale(AppLocale::en);
        });
        EXPECT_TRUE(pressed.kept) << "the held tile outlived the switch";
        EXPECT_EQ(pressed.taps, 1);
        EXPECT_TRUE(test::waitFor(c.cashDialogShown)) << "the press opened the cash dialog";
        while (navigator->topRoute() != page && navigator->canPop()) navigator->pop();
        test::flushDeletes();
        test::settleInput();
        // The pointer was taken in Chinese, so it is null here if the line was replaced. The
        // assertion is fatal because the next lines read from it.
        ASSERT_TRUE(line) << "the dashed line was made anew";
        EXPECT_EQ(line->text(), t().customer.memberCardPage.choosePayment);
        EXPECT_TRUE(line->rect().contains(line->captionRect()));
        EXPECT_EQ(c.tiles(page), tiles.data());
        for (const auto& b : kept) EXPECT_TRUE(b) << "a tile was made anew";
        for (const QString& text : c.texts()) EXPECT_TRUE(test::showsText(page, text)) << text.toStdString();
        const QStringList shown = test::paintedTexts(page);
        for (const QString& text : chinese) EXPECT_FALSE(shown.contains(text)) << text.toStdString();
        shot(QString::fromLatin1(c.shot));
        while (navigator->canPop()) navigator->pop();
        test::flushDeletes();
    }
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

// The store's ways come while a finger holds a tile of either sale page:
// the tiles are keyed by what they pay with, so the held tile keeps its
// widget; where it stays in its place the release is its one tap, and a
// method it chose stays chosen across the next answers. A tile that a way
// gone before it moved from under the finger takes no tap, nor does the one
// now under the finger. Only a way that came makes a tile and only one that
// went drops its own.
TEST_F(MemberSalePagesTest, a_tile_held_across_the_store_ways_answer_keeps_its_widget_and_lands) {
    const CustomPayment voucher{.id = 1, .name = u"代金券"_s, .payType = 101, .state = 1};
    const CustomPayment groupBuy{.id = 2, .name = u"美团团购"_s, .payType = 102, .state = 1};
    const CustomPayment cheque{.id = 3, .name = u"支票"_s, .payType = 103, .state = 1};
    // Sets the store's custom methods for the reads that follow, by putting a newer rule in front
    // of the one from SetUp. waysAre does the same for the sale's own ways. Neither changes a page
    // that is open until something reads again.
    const auto methodsAre = [&](const QList<CustomPayment>& list) {
        CustomPaymentModel custom;
        custom.list = list;
        backend.addRule({.path = u"api/store/v1/assistant/payment/storeCustomPaymentAvailable"_s,
                         .body = envelope(custom.toJson())});
    };
    const auto waysAre = [&](const QList<qint64>& ways) {
        backend.addRule({.path = u"api/store/v1/assistant/member/assistantPayBalancePayment"_s,
                         .body = envelope(SupportPaymentMethod{.payments = {2}, .paymentWay = ways}.toJson())});
    };
    // The steps that differ between the card page and the top-up page, as functions over the open
    // page, so that each case below runs on both. The custom dialog is returned as a plain widget,
    // null while none is shown.
    struct Page {
        const char* name;
        std::function<QWidget*()> open;
        std::function<MemberSalePayTiles*(QWidget*)> tiles;
        std::function<Future<bool>(QWidget*)> readWaysAgain;  // the payments the sale may use
        std::function<qint64(QWidget*)> chosenPayType;
        std::function<bool()> cashDialogShown;
        std::function<QWidget*()> customDialog;  // the custom method's, once shown
    };
    // The methods are read through the provider scope the tiles live in, so the answer reaches the
    // very tiles the finger is on.
    const auto readMethodsAgain = [](MemberSalePayTiles* tiles) {
        return ProviderScope::of(tiles)->read(customPaymentListRpProvider)->fetch();
    };
    const QList<Page> pages{
        {"card", [&]() -> QWidget* { return openCard(); },
         [](QWidget* p) { return static_cast<MemberCardPage*>(p)->tiles(); },
         [](QWidget* p) { return ProviderScope::of(static_cast<MemberCardPage*>(p)->tiles())->read(supportPaymentRpProvider)->fetch(); },
         [](QWidget* p) { return static_cast<MemberCardPage*>(p)->cards()->selectedCustomPayType; },
         [&] { return dialog<CardCashPayDialog>() != nullptr; },
         [&]() -> QWidget* { return dialog<CardCustomPayDialog>(); }},
        {"top-up", [&]() -> QWidget* { return openDeposit(); },
         [](QWidget* p) { return static_cast<MemberDeposit*>(p)->checkout()->tiles(); },
         [](QWidget* p) { return static_cast<MemberDeposit*>(p)->deposit()->handleSupportPaymentMethodGet(); },
         [](QWidget* p) { return static_cast<MemberDeposit*>(p)->deposit()->selectedCustomPayType(); },
         [&] { return dialog<DepositCashPayDialog>() != nullptr; },
         [&]() -> QWidget* { return dialog<DepositCustomPayDialog>(); }},
    };
    struct Case {
        const char* name;
        QString held;                  // the caption of the tile the finger holds
        QList<CustomPayment> methods;  // the store's methods of the answer
        QList<qint64> ways;            // the sale's ways of the answer
        bool waysAnswer;               // the ways' answer, else the methods'
        QStringList after;             // the captions once it came
        bool lands;                    // the held tile stays under the finger
    };
    // The captions are taken from the top-up page's texts and compared on both pages, so the two
    // must name their payment tiles alike. The language must be Chinese when this is read.
    const auto& zh = t().customer.memberDepositPage;
    // In the first case way 3 goes, which removes scan behind the held cash tile. In the second
    // the cheque is added at the end, so group buying stays at index 4. In the third the voucher
    // before it goes, and group buying moves from index 4 to 3, away from the finger.
    const QList<Case> cases{
        {"cash held while the ways drop scan", zh.cashPay, {voucher, groupBuy}, {1, 2}, true,
         {zh.cashPay, zh.showPayCode, voucher.name, groupBuy.name}, true},
        {"a method held while a third comes", groupBuy.name, {voucher, groupBuy, cheque}, {1, 2, 3}, false,
         {zh.cashPay, zh.scanPay, zh.showPayCode, voucher.name, groupBuy.name, cheque.name}, true},
        {"a method held while the one before it goes", groupBuy.name, {groupBuy, cheque}, {1, 2, 3}, false,
         {zh.cashPay, zh.scanPay, zh.showPayCode, groupBuy.name, cheque.name}, false},
    };
    for (const Page& page : pages) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(page.name) + ": " + c.name);
            // Rules stay in place between cases, so each one starts by putting back two methods
            // and three ways. Without this, a case would open its page with the answers of the one
            // before.
            methodsAre({voucher, groupBuy});
            waysAre({1, 2, 3});
            QWidget* p = page.open();
            ASSERT_TRUE(p);
            QPointer<MemberSalePayTiles> tiles = page.tiles(p);
            ASSERT_TRUE(tiles);
            const auto captions = [&] { return test::tileCaptions(*tiles); };
            // The page's own reads of the ways have come (not what an earlier case left).
            ASSERT_TRUE(test::waitFor([&] {
                return captions() == QStringList{zh.cashPay, zh.scanPay, zh.showPayCode, voucher.name, groupBuy.name};
            }));
            // The new answers are set once the page has read the old ones; set any earlier, they
            // could be taken by the page's own first read, and nothing would change during the
            // press.
            methodsAre(c.methods);
            waysAre(c.ways);
            // One read is made while the tile is held: the ways or the methods, as the case says.
            // The captions in after tell when its answer has reached the tiles.
            const test::HeldTile held = test::holdTileAcross(
                *tiles, c.held, [&] { c.waysAnswer ? page.readWaysAgain(p) : readMethodsAgain(tiles); }, c.after);
            ASSERT_TRUE(held.tile);
            EXPECT_EQ(held.stayed, c.lands) << "the tile stays where the finger is";
            const test::Pressed& pressed = held.pressed;
            if (!c.lands) {
                EXPECT_EQ(pressed.taps, 0) << "a tile moved from under the finger takes no tap";
                test::settleInput();
                EXPECT_EQ(navigator->topRoute(), p) << "nor does the tile now under the finger";
                // 0 is the value while no custom method is chosen. Together with the unchanged top
                // route it shows that neither the moved tile nor its replacement reacted.
                EXPECT_EQ(page.chosenPayType(p), 0);
            } else if (c.held == zh.cashPay) {
                EXPECT_EQ(pressed.taps, 1);
                EXPECT_TRUE(test::waitFor(page.cashDialogShown)) << "the press opened the cash dialog";
            } else {
                EXPECT_EQ(pressed.taps, 1);
                ASSERT_TRUE(test::waitFor([&] { return page.customDialog() != nullptr; })) << "the press opened a method's dialog";
                EXPECT_TRUE(test::showsText(page.customDialog(), c.held)) << "the held method's";
                EXPECT_EQ(page.chosenPayType(p), groupBuy.payType);
                // The next answers leave the chosen method and its tile alone.
                bool methodsRead = false, waysRead = false;
                // Both sources are read again with the dialog open, and the flags make sure that
                // both answers are in. Waiting for one alone would leave the other's effect on the
                // chosen method untested.
                readMethodsAgain(tiles).then(p, [&methodsRead](bool) { methodsRead = true; });
                page.readWaysAgain(p).then(p, [&waysRead](bool) { waysRead = true; });
                ASSERT_TRUE(test::waitFor([&] { return methodsRead && waysRead; }));
                test::flushDeletes();
                EXPECT_EQ(page.chosenPayType(p), groupBuy.payType) << "the chosen method stays chosen";
                // The held tile is looked up by the place its caption has in the expected order,
                // index 4 in the second case. value() returns null for a missing index, so a lost
                // tile fails the comparison instead of reading past the list.
                EXPECT_EQ(tiles->tiles().value(int(c.after.indexOf(c.held))), held.tile.data());
                EXPECT_TRUE(page.customDialog() && test::showsText(page.customDialog(), c.held));
            }
            while (navigator->canPop()) navigator->pop();
            test::flushDeletes();
        }
    }
}

TEST_F(MemberSalePagesTest, the_card_page_folds_the_monthly_rules_and_shows_its_dialogs) {
    MemberCardPage* page = openCard();
    EXPECT_FALSE(page->isExpand());
    ASSERT_NE(page->expandArrow(), nullptr);  // 4 rules: 3 shown and the arrow
    // With a card chosen but no payment method, there is nothing to settle with yet, and the
    // button is shown disabled. The window is held by this page as it is by the top-up page.
    EXPECT_TRUE(page->settleButton()->spec().disabled);
    EXPECT_FALSE(KeloWindowService::isResizable(page));
    // The page opened above is still on the navigator and is popped together with the first one
    // opened here. The pointer to it must not be used from this line on.
    both(u"member_card_page"_s, [&] { openCard(); });
    both(u"member_card_cash_dialog"_s, [&] {
        MemberCardPage* p = openCard();
        KeloNavigator::showDialog(p, new CardCashPayDialog(p->cards(), p->detail()));
    });
    both(u"member_card_custom_pay_dialog"_s, [&] {
        MemberCardPage* p = openCard();
        KeloNavigator::showDialog(p, new CardCustomPayDialog(p->cards(), p->detail(), CustomPayment{.name = u"代金券"_s, .payType = 101}));
    });
}
