// The tender arithmetic of the partial refund: caps, the remaining-amount
// limit over the non-balance tenders, the done action under the same limits,
// unreadable and out-of-range texts, and a repeated calc answer that keeps
// what was typed.
#include "pages/order/refund/partial/partial_refund_tenders.h"

#include <gtest/gtest.h>

namespace kelo {
namespace {

using namespace Qt::StringLiterals;

// Positional figures for one calc answer, with every other field left at the model's default.
// Tenders not named here, such as Alipay, therefore stay unset, and custom tenders exist only when
// a test passes them.
OrderRefundDataCalcModel calcOf(double refundPrice, double balance, double wechat, double cash,
                                QList<RefundCustomPayItem> custom = {}) {
    OrderRefundDataCalcModel c;
    c.refundPrice = refundPrice;
    c.refundBalance = balance;
    c.canRefundWechatPrice = wechat;
    c.canRefundCashPrice = cash;
    c.canRefundCustomPayData = std::move(custom);
    return c;
}

struct Step {
    const char* key;
    const char* text;
    bool done = false;  // the keyboard's done action instead of typing
};

// One row of the table test below. Only the keys named in `expected` are checked one by one, so an
// amount held by an unnamed tender shows up through `total`.
struct SequenceCase {
    const char* name;
    QList<Step> steps;
    QMap<QString, double> expected;  // amounts after the steps
    double total;
};

// What may be spread is the refund less the balance: 100 - 30 = 70. Cash could take 80 by itself
// but is capped at those 70, while WeChat's 50 is already below them. The list comparison at the
// end also fixes the order of the rows.
TEST(PartialRefundTenders, caps_follow_what_may_be_spread) {
    PartialRefundTenders t;
    ASSERT_TRUE(t.takeCalc(calcOf(100, 30, 50, 80)));
    EXPECT_DOUBLE_EQ(t.distributable(), 70);
    EXPECT_DOUBLE_EQ(t.cap(u"refundBalance"_s), 30);
    EXPECT_DOUBLE_EQ(t.cap(u"refundWechat"_s), 50);
    EXPECT_DOUBLE_EQ(t.cap(u"refundCash"_s), 70);
    QStringList shown;
    for (const PartialRefundTenderRow& r : t.rows()) shown << r.key;
    // Tenders that can refund nothing take no row.
    EXPECT_EQ(shown, (QStringList{u"refundBalance"_s, u"refundWechat"_s, u"refundCash"_s}));
}

TEST(PartialRefundTenders, typed_sequences_stay_within_caps_and_remaining) {
    // Each case starts from the same figures: 70 to spread, with caps of 30 for balance, 50 for
    // WeChat and 70 for cash. In the case that frees room, cash typed as 40 is first cut to 70 -
    // 50 = 20; once WeChat drops to 10, 70 - 10 = 60 fits in full.
    const SequenceCase cases[] = {
        {"wechat then cash: cash cut to what wechat leaves",
         {{"refundWechat", "50"}, {"refundCash", "40"}}, {{u"refundWechat"_s, 50}, {u"refundCash"_s, 20}}, 70},
        {"done action is held to the remaining amount too",
         {{"refundWechat", "50"}, {"refundCash", "40", true}}, {{u"refundWechat"_s, 50}, {u"refundCash"_s, 20}}, 70},
        {"done action is held to the cap", {{"refundWechat", "80", true}}, {{u"refundWechat"_s, 50}}, 50},
        {"balance is never cut by the others",
         {{"refundWechat", "50"}, {"refundCash", "20"}, {"refundBalance", "30"}},
         {{u"refundBalance"_s, 30}, {u"refundWechat"_s, 50}, {u"refundCash"_s, 20}}, 100},
        {"balance above its cap", {{"refundBalance", "31"}}, {{u"refundBalance"_s, 30}}, 30},
        {"letters count as 0", {{"refundCash", "12"}, {"refundCash", "abc"}}, {{u"refundCash"_s, 0}}, 0},
        {"empty text counts as 0", {{"refundCash", ""}}, {{u"refundCash"_s, 0}}, 0},
        {"a negative amount becomes 0", {{"refundCash", "-5"}}, {{u"refundCash"_s, 0}}, 0},
        {"leading zeros read as the number", {{"refundCash", "00012"}}, {{u"refundCash"_s, 12}}, 12},
        {"a third fraction digit does not count", {{"refundCash", "1.234"}}, {{u"refundCash"_s, 1.23}}, 1.23},
        {"a huge amount becomes the cap", {{"refundCash", "9999999999"}}, {{u"refundCash"_s, 70}}, 70},
        {"a decimal point being typed counts as the number", {{"refundCash", "12."}}, {{u"refundCash"_s, 12}}, 12},
        {"lowering one tender frees room for another",
         {{"refundWechat", "50"}, {"refundCash", "40"}, {"refundWechat", "10"}, {"refundCash", "60"}},
         {{u"refundWechat"_s, 10}, {u"refundCash"_s, 60}}, 70},
        {"cents add up exactly", {{"refundWechat", "0.1"}, {"refundCash", "0.2"}},
         {{u"refundWechat"_s, 0.1}, {u"refundCash"_s, 0.2}}, 0.3},
    };
    // A new object per case keeps amounts typed in one case from using up the room of the next.
    for (const SequenceCase& c : cases) {
        PartialRefundTenders t;
        ASSERT_TRUE(t.takeCalc(calcOf(100, 30, 50, 80)));
        for (const Step& s : c.steps) {
            // Both entry points get the same key and text, so a case can show that the done action
            // obeys the limits that typing does.
            if (s.done) t.done(QString::fromLatin1(s.key), QString::fromLatin1(s.text));
            else t.type(QString::fromLatin1(s.key), QString::fromLatin1(s.text));
        }
        for (auto it = c.expected.begin(); it != c.expected.end(); ++it)
            EXPECT_DOUBLE_EQ(t.amount(it.key()), it.value()) << c.name << ": " << it.key().toStdString();
        // Compared exactly, unlike the amounts above. Adding 0.1 and 0.2 as plain doubles gives a
        // value slightly over 0.3, so the cents case passes only if the total is free of that
        // error.
        EXPECT_EQ(t.enteredTotal(), c.total) << c.name;
        // The non-balance tenders never pass what may be spread over them.
        const PartialRefundAmounts a = t.amounts();
        // The balance is taken out first because it does not draw on the shared limit: with 30, 50
        // and 20 entered, 100 - 30 = 70 just meets it. The 1e-9 absorbs rounding in the
        // subtraction.
        EXPECT_LE(a.total - a.balance, t.distributable() + 1e-9) << c.name;
    }
}

TEST(PartialRefundTenders, custom_tenders_share_the_limit_and_report_their_rows) {
    PartialRefundTenders t;
    // With no balance the whole 50 may be spread. Type 7 could take 40 of it, and type 8 can
    // refund nothing.
    ASSERT_TRUE(t.takeCalc(calcOf(50, 0, 0, 30,
                                  {{.customPayType = 7, .payTypeText = u"美团券"_s, .canRefundPrice = 40},
                                   {.customPayType = 8, .payTypeText = u"挂账卡"_s, .canRefundPrice = 0}})));
    t.type(u"refundCash"_s, u"30"_s);
    // `type` returns the amount it kept, not the one typed: cash holds 30 of the 50, so 20 of the
    // typed 40 remain.
    EXPECT_DOUBLE_EQ(t.type(u"refundCustom_7"_s, u"40"_s), 20);
    const PartialRefundAmounts a = t.amounts();
    // A custom tender that can refund nothing has no row and is not reported.
    ASSERT_EQ(a.custom.size(), 1);
    EXPECT_EQ(a.custom[0].customPayType, 7);
    EXPECT_EQ(a.custom[0].payTypeText, u"美团券"_s);
    // The reported row passes on the 40 from the calc answer, even though only 20 of it could be
    // entered.
    EXPECT_DOUBLE_EQ(a.custom[0].canRefundPrice, 40);  // not capped
    EXPECT_DOUBLE_EQ(a.custom[0].payPrice, 0);
    EXPECT_DOUBLE_EQ(a.custom[0].refundCustomPayPrice, 20);
    EXPECT_DOUBLE_EQ(a.customTotal(), 20);
    EXPECT_DOUBLE_EQ(a.total, 50);
}

// `takeCalc` answers whether the figures were new. A repeat returns false and leaves the typed 20
// alone; changing only the refund price from 100 to 90 returns true, drops the 20 and lowers the
// cash cap to 90 - 30 = 60.
TEST(PartialRefundTenders, repeated_figures_keep_the_amounts_and_new_ones_clear_them) {
    PartialRefundTenders t;
    ASSERT_TRUE(t.takeCalc(calcOf(100, 30, 50, 80)));
    t.type(u"refundCash"_s, u"20"_s);
    EXPECT_FALSE(t.takeCalc(calcOf(100, 30, 50, 80)));
    EXPECT_DOUBLE_EQ(t.amount(u"refundCash"_s), 20);
    EXPECT_TRUE(t.takeCalc(calcOf(90, 30, 50, 80)));
    EXPECT_DOUBLE_EQ(t.amount(u"refundCash"_s), 0);
    EXPECT_DOUBLE_EQ(t.cap(u"refundCash"_s), 60);
    EXPECT_EQ(t.enteredTotal(), 0);
}

// Only WeChat has something to refund here. Text for a key without a row must return 0 and must
// not creep into the entered total.
TEST(PartialRefundTenders, unknown_rows_take_nothing) {
    PartialRefundTenders t;
    ASSERT_TRUE(t.takeCalc(calcOf(100, 0, 50, 0)));
    EXPECT_EQ(t.type(u"refundAlipay"_s, u"10"_s), 0);  // cap 0: no row, nothing held
    EXPECT_EQ(t.type(u"refundCustom_x"_s, u"10"_s), 0);
    EXPECT_EQ(t.enteredTotal(), 0);
}

}  // namespace
}  // namespace kelo
