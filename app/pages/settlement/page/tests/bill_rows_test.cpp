// The bill's rows as the confirm answer, the request and the computed amounts decide them.
#include "pages/settlement/page/bill/settlement_bill_rows.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"

#include <gtest/gtest.h>

using namespace kelo;

namespace {

// A flat copy of what a bill row shows, so that a whole list can be compared with one EXPECT_EQ.
// The defaulted comparison checks amounts as exact doubles, with no tolerance, so an expected
// amount must be precisely the value the row yields. `close` tells only that a close action
// exists; what it asks is checked through Recorder.
struct Shown {
    QString key;
    QString title;
    double amount;
    bool close;
    bool operator==(const Shown&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Shown. Without it a failed comparison would print the raw bytes of the struct. A closable row
// prints as: drop '抹零' 0.34 x
void PrintTo(const Shown& s, std::ostream* os) {
    *os << s.key.toStdString() << " '" << s.title.toStdString() << "' " << s.amount << (s.close ? " x" : "");
}

// Keeps the order of the rows, so comparing the result also checks the order. The subtitle,
// showWhenZero and the folded sub-rows are dropped here; tests that care about those look at the
// BillRow itself.
QList<Shown> shown(const QList<BillRow>& rows) {
    QList<Shown> out;
    for (const BillRow& r : rows) out << Shown{r.key, r.title(), r.amount(), r.hasClose()};
    return out;
}

// Close actions that only record what they were asked.
struct Recorder {
    // One entry per action asked, in call order. It is never cleared, so a test that wants a fresh
    // list needs a new Recorder.
    QStringList calls;
    // The lambdas capture `this`, so the recorder has to outlive the rows built from these actions
    // and must not be moved or copied in between.
    BillRowActions actions() {
        BillRowActions a;
        a.tiktokCouponDel = [this] { calls << "tiktokCouponDel"; };
        a.meituanCouponDel = [this] { calls << "meituanCouponDel"; };
        // An absent way is written as "all" and an absent type as "-". The sku comes last, so an
        // empty one leaves a trailing space: dropping cash is recorded as "cancel PaymentWay.cash
        // - ", and the expected strings below need that space too.
        a.paymentWayCancel = [this](std::optional<PaymentWay> w, std::optional<qint64> type, const QString& sku) {
            calls << QStringLiteral("cancel %1 %2 %3").arg(w ? enumName(*w) : QStringLiteral("all"),
                                                          type ? QString::number(*type) : QStringLiteral("-"), sku);
        };
        a.dropOrChangeCancel = [this](PriceDropOrChange w) { calls << (w == PriceDropOrChange::drop ? "drop" : "change"); };
        a.orderCashierDiscountRemove = [this] { calls << "orderCashier"; };
        a.goodsCashierDiscountRemove = [this](const AssistantOrderCashierDiscountGoods& g) { calls << u"goodsCashier " + g.name; };
        a.equityRemove = [this](EquityType k) { calls << QStringLiteral("equity %1").arg(int(k)); };
        a.balanceRemove = [this] { calls << "balance"; };
        a.depositRefund = [this] { calls << "deposit"; };
        return a;
    }
};

// The title is the same for all vouchers, so grouped rows differ only in their count and value.
// isOld, number and goodsIds are left at their defaults, which lets the reverse checkout test see
// that the row builder filled them in.
AssistantSaleDouyinVerifyReqSelectedCouponInfo voucher(const char* sku, const char* order, const char* token, qint64 cert,
                                                       double price) {
    AssistantSaleDouyinVerifyReqSelectedCouponInfo v;
    v.skuId = QString::fromUtf8(sku);
    v.orderId = QString::fromUtf8(order);
    v.verifyToken = QString::fromUtf8(token);
    v.certificateId = cert;
    v.discountPrice = price;
    v.title = QStringLiteral("咖啡券");
    return v;
}

// GoogleTest makes a new fixture object for each test, so `request` and `rec` start fresh every
// time, even though some tests change the request and row building itself may write to it.
class BillRowsTest : public ::testing::Test {
protected:
    // The locale lives in a singleton that outlasts the fixture, and one test switches it to
    // English. Setting it before each test keeps the Chinese titles expected here independent of
    // the order the tests run in.
    void SetUp() override { LocaleSettings::instance().setLocale(AppLocale::zh); }
    // The input holds pointers to `m` and to the fixture's request, so both must stay alive during
    // the call. The request is passed for writing as well: in a reverse checkout, building the
    // rows changes it.
    QList<Shown> rights(const OrderConfirmModel& m, bool member = false, qint64 scene = 1, bool reverse = false) {
        BillRowsInput in{.answer = &m, .request = &request, .hasMember = member, .verifyScene = scene, .reverseMode = reverse};
        return shown(memberRightsRows(in, rec.actions()));
    }
    OrderConfirmReq request = OrderConfirmReq::initial();
    Recorder rec;
};

}  // namespace

// With no answer set, the builder must still give the fixed skeleton of the bill, without discount
// or payment rows.
TEST_F(BillRowsTest, without_an_answer_the_bill_shows_its_always_rows_at_zero) {
    BillRowsInput in{.request = &request};
    const QList<Shown> rows = shown(billRows(in, rec.actions()));
    const QList<Shown> expected = {
        {"goodsTotal", "商品总价", 0, false},
        {"packFee", "包装费", 0, false},
        {"serviceFeeTotal", "服务费总价", 0, false},
        {"orderSaleAmount", "订单售价金额", 0, false},
        {"orderDiscountAmount", "订单优惠金额", 0, false},
        {"dueLine", "", 0, false},
        {"needPay", "订单应收", 0, false},
    };
    EXPECT_EQ(rows, expected);
    // Pack fee, service total and total discount are zero rows that take no space.
    const QList<BillRow> built = billRows(in, rec.actions());
    // Being in the list and taking space are separate matters: the rows with showWhenZero false
    // are still built and appear in the list above. The goods total, the sale amount and the
    // amount due must keep the flag true, so they stay visible at 0.
    for (const BillRow& r : built) {
        // The line is a separator with no figure of its own, so its flag is not checked.
        if (r.key == u"dueLine") continue;
        const bool hiddenAtZero = r.key == u"packFee" || r.key == u"serviceFeeTotal" || r.key == u"orderDiscountAmount";
        EXPECT_EQ(r.item.showWhenZero, !hiddenAtZero) << r.key.toStdString();
    }
}

TEST_F(BillRowsTest, discount_rows_follow_their_conditions_in_order) {
    struct Case {
        const char* name;
        // Fills in a default answer; whatever a case does not set stays at the model's default and
        // must add no row.
        std::function<void(OrderConfirmModel&)> answer;
        bool member;
        QList<Shown> rows;
    };
    const Case cases[] = {
        {"wipe-zero wins over the override",
         [](OrderConfirmModel& m) {
             // Both are joined with an amount, yet only the 0.34 row is expected: the two are
             // alternatives, never shown together.
             m.priceSmall = {.discountPrice = 0.34, .join = true};
             m.priceChange = {.discountPrice = 5, .join = true};
         },
         false, {{"drop", "抹零", 0.34, true}}},
        {"a wipe-zero of 0 leaves the override",
         [](OrderConfirmModel& m) {
             // Being joined is not enough for wipe-zero to win; its amount has to be other than 0.
             // Here the 0 gives way and the override shows its 5.
             m.priceSmall = {.discountPrice = 0, .join = true};
             m.priceChange = {.discountPrice = 5, .join = true};
         },
         false, {{"change", "改价", 5, true}}},
        {"a cashier order discount with id 0 shows",
         [](OrderConfirmModel& m) { m.cashierDiscountOrder = AssistantOrderCashierDiscountOrder{.discountPrice = 3, .id = 0, .name = "店长折扣"}; },
         false, {{"orderCashierDiscount", "店长折扣", 3, true}}},
        {"one with a negative id does not",
         [](OrderConfirmModel& m) { m.cashierDiscountOrder = AssistantOrderCashierDiscountOrder{.discountPrice = 3, .id = -1}; },
         false, {}},
        {"goods cashier discounts, one row each, limited-time offer last",
         [](OrderConfirmModel& m) {
             // Both rows carry the same key, so a key does not identify a single row in the bill.
             m.cashierDiscountGoods = {{.discountPrice = 1, .id = 4, .name = "单品八折"}, {.discountPrice = 2, .id = 5, .name = "单品立减"}};
             m.limitedTimeDiscountInfo = LimitedTimeDiscountInfo{.discountPrice = 1.5, .join = true};
         },
         false, {{"goodsCashierDiscount", "单品八折", 1, true}, {"goodsCashierDiscount", "单品立减", 2, true},
                 {"limitedTime", "限时特价", 1.5, false}}},
        {"member rows stay out without a member",
         [](OrderConfirmModel& m) {
             // Both discounts have amounts, 4 and 6, so only the missing member can keep them out.
             m.memberGoodsPriceInfo = {.discountPrice = 4, .joinDiscount = true};
             m.couponDiscount.discountPrice = 6;
         },
         false, {}},
        {"and show with one, in their order",
         [](OrderConfirmModel& m) {
             // The coupon is filled in first but expected last: the order comes from the row
             // builder, not from the answer.
             m.couponDiscount.discountPrice = 6;
             m.memberGoodsPriceInfo = {.discountPrice = 4, .joinDiscount = true};
             m.memberEquityDiscount.join = true;
             m.memberEquityDiscount.discountPrice = 2;
             m.memberEquityDiscount.name = "金卡";
             m.memberCardEquityDiscount.join = true;
             m.memberCardEquityDiscount.discountPrice = 0;  // joined but nothing off: hidden
         },
         true, {{"memberPrice", "会员价优惠", 4, false}, {"memberBenefit", "会员特权", 2, true}, {"coupon", "优惠券", 6, true}}},
        {"deal titles by kind; unknown kinds keep their amount without a title",
         [](OrderConfirmModel& m) {
             // Each of the two deal cases pairs one known kind with one unknown kind, so between
             // them both deals are checked with and without a title. An unknown kind must not hide
             // the row, because its amount is still part of the discounts: 2 here for kind 9.
             m.saleNdiscountInfo = {.activityType = 9, .discountPrice = 2, .join = true};
             m.pluginFullreduceInfo = {.fullReduceType = 3, .reduce = 5};
         },
         true, {{"nDiscount", "", 2, false}, {"fullReduce", "满件立减", 5, false}}},
        {"second item half price and an unknown full-reduce kind",
         [](OrderConfirmModel& m) {
             m.saleNdiscountInfo = {.activityType = 2, .discountPrice = 2, .join = true};
             m.pluginFullreduceInfo = {.fullReduceType = 7, .reduce = 5};
         },
         true, {{"nDiscount", "第二件半价", 2, false}, {"fullReduce", "", 5, false}}},
    };
    // A new model per case keeps the fields of one case out of the next. The request is shared
    // between the cases, which works because none of them is a reverse checkout that would write
    // to it.
    for (const Case& c : cases) {
        OrderConfirmModel m;
        c.answer(m);
        EXPECT_EQ(rights(m, c.member), c.rows) << c.name;
    }
}

TEST_F(BillRowsTest, member_sub_titles_name_the_card_the_tier_and_the_points) {
    OrderConfirmModel m;
    m.memberCardEquityDiscount.join = true;
    m.memberCardEquityDiscount.discountPrice = 3;
    m.memberCardEquityDiscount.name = QStringLiteral("月卡");
    m.memberEquityDiscount.join = true;
    m.memberEquityDiscount.discountPrice = 2;
    // The subtitle sets points used against points held, 100 of 500, while the row's amount would
    // be the money they take off, 1.
    m.creditData = {.credit = 500, .creditOpen = true, .usedCreditDiscountPrice = 1, .usedCreditVal = 100};
    request.usedCredit = true;
    const QList<BillRow> rows = memberRightsRows({.answer = &m, .request = &request, .hasMember = true}, rec.actions());
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].item.subTitle, QStringLiteral("月卡"));
    EXPECT_EQ(rows[1].item.subTitle, QStringLiteral("会员")) << "an absent tier name counts as empty";
    EXPECT_EQ(rows[2].item.subTitle, QStringLiteral("100/500"));
    // The rows are built again after the switch, since the subtitle is worked out while a row is
    // being built. SetUp puts the locale back for the next test.
    LocaleSettings::instance().setLocale(AppLocale::en);
    m.memberEquityDiscount.name = QStringLiteral("Gold");
    const QList<BillRow> en = memberRightsRows({.answer = &m, .request = &request, .hasMember = true}, rec.actions());
    EXPECT_EQ(en[1].item.subTitle, QStringLiteral("Gold Member"));
    // The answer still carries its points data, so the drop from three rows to two comes from the
    // request's switch alone.
    request.usedCredit = false;
    EXPECT_EQ(memberRightsRows({.answer = &m, .request = &request, .hasMember = true}, rec.actions()).size(), 2)
        << "points show only while the request uses them";
}

TEST_F(BillRowsTest, tiktok_vouchers_of_one_sku_are_grouped_and_only_those_with_a_token_can_be_taken_off) {
    OrderConfirmModel m;
    m.saleDouyinVoucherVerifyInfo.discountPrice = 40;
    // The four prices add up to the 40 of the discount. The sku1 pair becomes one sub-row of 10 +
    // 10.5 = 20.5, while the sku2 pair stays as two sub-rows, giving three in all. The certificate
    // ids differ within both pairs, so they are not what keeps vouchers apart.
    m.saleDouyinVoucherVerifyInfo.selectedCouponInfo = QList{
        voucher("sku1", "o1", "tok", 1, 10), voucher("sku1", "o1", "tok", 2, 10.5),
        voucher("sku2", "o2", "", 3, 9), voucher("sku2", "o2", "", 4, 10.5)};
    const QList<BillRow> rows = memberRightsRows({.answer = &m, .request = &request, .verifyScene = 1}, rec.actions());
    ASSERT_EQ(rows.size(), 1);
    ASSERT_TRUE(rows[0].folding);
    EXPECT_FALSE(bool(rows[0].folding->onDelete)) << "no close icon on the main row";
    const auto& subs = rows[0].folding->subItems;
    // Stops the test here if the grouping is off, since the indexes below would otherwise run past
    // the end of the list.
    ASSERT_EQ(subs.size(), 3);
    EXPECT_EQ(subs[0].title, QStringLiteral("咖啡券 x2"));
    EXPECT_EQ(subs[0].value, 20.5);
    ASSERT_TRUE(bool(subs[0].onDelete));
    // One call is made for the whole group and it names the sku but no type, so taking off this
    // sub-row asks for both sku1 vouchers at once.
    subs[0].onDelete();
    EXPECT_EQ(rec.calls, QStringList{"cancel PaymentWay.tiktok - sku1"});
    for (int i : {1, 2}) {
        EXPECT_EQ(subs[i].title, QStringLiteral("咖啡券 x1"));
        EXPECT_FALSE(bool(subs[i].onDelete));
    }
    EXPECT_EQ(subs[2].value, 10.5);
    // Passes both for a list that was never set and for one that is set but empty.
    EXPECT_TRUE(request.saleDouyinVerifySelectedVoucherCoupon.value_or(QList<AssistantSaleDouyinVerifyReqSelectedCouponInfo>{}).isEmpty())
        << "outside a reverse checkout the request is left alone";
}

TEST_F(BillRowsTest, in_a_reverse_checkout_the_paid_vouchers_go_back_as_already_redeemed) {
    OrderConfirmModel m;
    m.saleDouyinVoucherVerifyInfo.discountPrice = 20;
    m.saleDouyinVoucherVerifyInfo.selectedCouponInfo = QList{voucher("sku1", "o1", "tok", 1, 10), voucher("sku1", "o1", "tok", 2, 10)};
    // A reverse checkout order id is enough to have the vouchers written back; the reverse flag on
    // the request and reverseMode on the input stay unset.
    request.reverseCheckoutOrderId = 88;
    // The returned rows are ignored on purpose: what matters here is the side effect on the
    // request, which gets the answer's vouchers.
    memberRightsRows({.answer = &m, .request = &request, .verifyScene = 1}, rec.actions());
    ASSERT_TRUE(request.saleDouyinVerifySelectedVoucherCoupon);
    ASSERT_EQ(request.saleDouyinVerifySelectedVoucherCoupon->size(), 2);
    for (const auto& v : *request.saleDouyinVerifySelectedVoucherCoupon) {
        EXPECT_EQ(v.isOld, 1);
        EXPECT_EQ(v.number, 1);
        // The goods list has to be present and empty; an absent one fails. The first half of the
        // condition also guards the dereference in the second.
        EXPECT_TRUE(v.goodsIds && v.goodsIds->isEmpty());
    }
    // Once the refund is confirmed, a reverse order flag alone no longer rewrites them.
    OrderConfirmReq other = OrderConfirmReq::initial();
    // A separate request is needed, because the fixture's one already holds the two vouchers and
    // could not show that nothing was written.
    other.reverseCheckoutOrder = true;
    memberRightsRows({.answer = &m, .request = &other, .reverseRefundConfirmed = true}, rec.actions());
    EXPECT_TRUE(other.saleDouyinVerifySelectedVoucherCoupon.value_or(QList<AssistantSaleDouyinVerifyReqSelectedCouponInfo>{}).isEmpty());
}

TEST_F(BillRowsTest, coupon_rows_can_be_taken_off_only_when_verified_at_checkout_outside_a_reverse_checkout) {
    OrderConfirmModel m;
    // These are the coupon fields, distinct from the voucher fields used above: they give plain
    // rows with a close action of their own instead of a folding row.
    m.saleDouyinVerifyInfo.discountPrice = 8;
    m.saleMeituanVerifyInfo.discountPrice = 9;
    struct Case {
        const char* name;
        qint64 scene;
        bool reverse;
        bool close;
    };
    // Starting from the closable case, each further case changes one condition: the scene goes
    // from 1 to 0, or reverse turns true. Either change alone removes the close icon, while the
    // rows and their amounts of 8 and 9 stay.
    for (const Case& c : {Case{"verified at checkout", 1, false, true}, Case{"verified while adding goods", 0, false, false},
                          Case{"reverse checkout", 1, true, false}}) {
        const QList<Shown> rows = rights(m, false, c.scene, c.reverse);
        ASSERT_EQ(rows.size(), 2) << c.name;
        EXPECT_EQ(rows[0], (Shown{"tiktokCoupon", "抖音团购券", 8, c.close})) << c.name;
        EXPECT_EQ(rows[1], (Shown{"meituanCoupon", "美团团购券", 9, c.close})) << c.name;
    }
}

TEST_F(BillRowsTest, meituan_vouchers_list_their_coupons_and_the_one_click_pay_balance) {
    OrderConfirmModel m;
    // The total is the coupon line plus the one-click pay balance: 20 + 6 = 26. The 20 therefore
    // covers both coupons of the line together, not each of them. The balance becomes a sub-row of
    // its own after the coupons.
    m.saleMeituanVerifyVoucherCoupon.totalDiscountPrice = 26;
    m.saleMeituanVerifyVoucherCoupon.maitonPayPrice = 6;
    m.saleMeituanVerifyVoucherCoupon.couponInfo = {{.code = "c1", .discountPrice = 20, .num = 2, .title = "代金券"}};
    const QList<BillRow> rows = memberRightsRows({.answer = &m, .request = &request}, rec.actions());
    ASSERT_EQ(rows.size(), 1);
    ASSERT_TRUE(rows[0].folding);
    const auto& subs = rows[0].folding->subItems;
    ASSERT_EQ(subs.size(), 2);
    EXPECT_EQ(subs[0].title, QStringLiteral("代金券 x2"));
    EXPECT_EQ(subs[1].title, QStringLiteral("一键买单尾款"));
    EXPECT_EQ(subs[1].value, 6);
    // Unlike the TikTok vouchers, these are closed on the main row. The request names neither a
    // type nor a sku, so it covers the whole Meituan payment.
    rows[0].folding->onDelete();
    EXPECT_EQ(rec.calls, QStringList{"cancel PaymentWay.meituan - "});
}

TEST_F(BillRowsTest, payment_rows_show_what_was_applied_with_their_close_actions) {
    struct Case {
        const char* name;
        std::function<void(OrderConfirmModel&, OrderConfirmReq&)> set;
        QList<Shown> payments;
        QStringList closes;  // what each close icon asks, in row order
    };
    // The store's methods are matched by payType, not by id: a payment of type 7 finds this name,
    // although the id is 1.
    const QList<CustomPayment> methods = {{.id = 1, .name = "转账", .payType = 7}};
    const Case cases[] = {
        {"cash of 100 with 20 change shows 80",
         [](OrderConfirmModel&, OrderConfirmReq& r) {
             // The row shows what stays in the till: 100 handed over less 20 change is 80. Cash is
             // read from the request alone; the answer is left untouched.
             r.cash = true;
             r.cashPrice = 100;
             r.giveChangePrice = 20;
         },
         {{"cash", "现金", 80, true}}, {"cancel PaymentWay.cash - "}},
        {"two custom lines, each removed alone; an unnamed one takes the store's name",
         [](OrderConfirmModel& m, OrderConfirmReq&) {
             // Type 7 carries no name and takes the store's 转账. Type 9 is not among the store's
             // methods but brings its own name, which is used. Each close action passes its own
             // type, so removing one line leaves the other alone.
             m.customPayData = {{.customPayType = 7, .customPayPrice = 10}, {.customPayType = 9, .customPayPrice = 5, .customPayName = "支票"}};
         },
         {{"custom", "转账", 10, true}, {"custom", "支票", 5, true}},
         {"cancel PaymentWay.custom 7 ", "cancel PaymentWay.custom 9 "}},
        {"a custom line of an unknown method has no title",
         [](OrderConfirmModel& m, OrderConfirmReq&) { m.customPayData = {{.customPayType = 3, .customPayPrice = 10}}; },
         {{"custom", "", 10, true}}, {"cancel PaymentWay.custom 3 "}},
        {"one custom payment recorded only in the request drops every custom payment",
         [](OrderConfirmModel& m, OrderConfirmReq& r) {
             // With no customPayData lines, the type comes from the request and the amount and
             // name from the answer. The close action then passes no type, hence the "-" in the
             // expected call.
             r.customPayType = 7;
             m.customPayPrice = 12;
             m.customPayTypeText = "转账";
         },
         {{"custom", "转账", 12, true}}, {"cancel PaymentWay.custom - "}},
        {"balance needs the request's switch",
         [](OrderConfirmModel& m, OrderConfirmReq&) { m.balanceData.usedBalanceVal = 30; }, {}, {}},
        {"balance, on account and prepaid card",
         [](OrderConfirmModel& m, OrderConfirmReq& r) {
             // The row shows the 30 actually used, not the 50 that may be used or the 100 held. On
             // account differs: its row takes canDiscountPrice, 15, as the amount.
             m.balanceData.usedBalanceVal = 30;
             m.balanceData.canDiscountPrice = 50;
             m.balanceData.price = 100;
             r.balanceDiscount = true;
             m.onAccountData.canDiscountPrice = 15;
             m.iccardData = AssistantIcCardData{.usedDenom = 5};
             r.iccardId = 3;
         },
         {{"balance", "余额", 30, true}, {"onAccount", "挂账支付", 15, true}, {"icCard", "预付卡", 5, true}},
         {"balance", "cancel PaymentWay.onaccount - ", "cancel PaymentWay.iccard - "}},
        {"a deposit shows outside a reverse checkout",
         [](OrderConfirmModel& m, OrderConfirmReq&) { m.reserveDeskDepositInfo = {.discountPrice = 50, .join = true}; },
         {{"deposit", "订金", 50, true}}, {"deposit"}},
        {"and not during one",
         [](OrderConfirmModel& m, OrderConfirmReq& r) {
             // The same deposit as in the case before; only the reverse checkout order id is new,
             // so that alone hides the row.
             m.reserveDeskDepositInfo = {.discountPrice = 50, .join = true};
             r.reverseCheckoutOrderId = 5;
         },
         {}, {}},
    };
    for (const Case& c : cases) {
        OrderConfirmModel m;
        OrderConfirmReq r = OrderConfirmReq::initial();
        c.set(m, r);
        // Hides the fixture's recorder on purpose, so each case starts with an empty call list and
        // compares only its own close actions.
        Recorder rec;
        const QList<BillRow> rows = billRows({.answer = &m, .request = &r, .customPayments = methods}, rec.actions());
        QList<Shown> payments;
        bool afterDue = false;
        // Payments are the rows after the amount due. The flag is raised at the end of the loop
        // body, so the needPay row itself is not collected.
        for (const BillRow& row : rows) {
            if (afterDue) {
                payments << Shown{row.key, row.title(), row.amount(), row.hasClose()};
                // Called without a check, so this relies on every payment row having a close
                // action in its item. Running them in row order is what lets `closes` be compared
                // as a list.
                row.item.onDelete();
            }
            afterDue = afterDue || row.key == u"needPay";
        }
        EXPECT_EQ(payments, c.payments) << c.name;
        EXPECT_EQ(rec.calls, c.closes) << c.name;
    }
}

TEST_F(BillRowsTest, the_balance_row_shows_what_may_be_used_of_the_balance_in_plain_decimals) {
    OrderConfirmModel m;
    // The subtitle is canDiscountPrice over price, 50 of 100, each written with one decimal. The
    // answer's own text replaces the default title 余额 seen in the payment cases.
    m.balanceData = {.canDiscountPrice = 50, .price = 100, .text = "储值余额", .usedBalanceVal = 30};
    request.balanceDiscount = true;
    const QList<BillRow> rows = billRows({.answer = &m, .request = &request}, rec.actions());
    // Looked up by key, because the position depends on which other rows the bill has. The check
    // against end() has to come before the iterator is used.
    const auto it = std::find_if(rows.begin(), rows.end(), [](const BillRow& r) { return r.key == u"balance"; });
    ASSERT_NE(it, rows.end());
    EXPECT_EQ(it->item.title, QStringLiteral("储值余额"));
    EXPECT_EQ(it->item.subTitle, QStringLiteral("50.0/100.0"));
}

TEST_F(BillRowsTest, the_discount_caption_stands_only_over_discount_rows) {
    OrderConfirmModel m;
    // Captures by reference and builds the bill anew on each call, so the second call sees the
    // discount added to `m` in between.
    auto keys = [&] {
        QStringList out;
        for (const BillRow& r : billRows({.answer = &m, .request = &request}, rec.actions())) out << r.key;
        return out;
    };
    EXPECT_FALSE(keys().contains("discountCaption"));
    // A few cents are enough: 0.04 is not treated as zero, so the row and its caption both appear.
    m.priceSmall = {.discountPrice = 0.04, .join = true};
    const QStringList k = keys();
    // Must hold before the indexes are compared: indexOf gives -1 for a missing key, and -1 + 1 =
    // 0 would match a wipe-zero row standing first.
    ASSERT_TRUE(k.contains("discountCaption"));
    EXPECT_EQ(k.indexOf("discountCaption") + 1, k.indexOf("drop"));
    EXPECT_LT(k.indexOf("drop"), k.indexOf("dueLine"));
}

TEST_F(BillRowsTest, the_remaining_figure_is_the_deposit_surplus_or_what_is_left_with_its_sign) {
    struct Case {
        double remain, surplus, figure;
    };
    // A deposit surplus takes precedence and is shown negated: with 20 left and a surplus of 10
    // the figure is -10, not 20 or 10. Without a surplus the remaining amount passes through
    // unchanged, so -5 stays -5 and is not cut off at 0.
    for (const Case& c : {Case{30, 0, 30}, Case{0, 0, 0}, Case{-5, 0, -5}, Case{0, 10, -10}, Case{20, 10, -10}})
        EXPECT_EQ(remainingFigure({.remainPayPrice = c.remain, .depositSurplusPrice = c.surplus}), c.figure)
            << c.remain << ' ' << c.surplus;
}
