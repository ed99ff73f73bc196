// The desk code texts in both languages, the codes outside the tables, the
// functions that follow a screen's root against those that read the current
// language, and a kept text staying in the language it was made in.
#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/desk/texts/desk_i18n.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace desk_i18n_test {

// Sets the process-wide locale for one scope. The destructor always puts zh back rather than the
// locale found at construction, so a test that leaves this scope ends in Chinese whatever it set
// in between.
struct DeskLocaleGuard {
    explicit DeskLocaleGuard(AppLocale locale) { LocaleSettings::instance().setLocale(locale); }
    ~DeskLocaleGuard() { LocaleSettings::instance().setLocale(AppLocale::zh); }
};

// Only the member names matter here: the template overload of the ladder text reads `unitTime` and
// `unitPrice` and copies them into plain pairs, so any step type with these two fields will do.
struct Step {
    qint64 unitTime = 0;
    double unitPrice = 0;
};

// A fixed format with two decimals, so the expected ladder texts do not depend on a store's
// currency: 5.5 becomes "$5.50".
QString plainMoney(double v) { return u'$' + QString::number(v, 'f', 2); }

// Runs one table of calls in both languages. Besides the ordinary codes it holds values on both
// sides of the tables, such as desk states -1 and 9, which must give an empty text, and charging
// state 7, which must read like an absent one.
TEST(DeskI18n, code_texts_in_both_languages) {
    // `text` is a callable and not a finished string, because the table is built once before the
    // loop sets a language. A string made here would be in one language for both passes.
    struct Case {
        const char* what;
        std::function<QString()> text;
        const char* zh;
        const char* en;
    };
    // Calls t() anew at each use, so a case gets the root of the language its pass has set. A
    // reference taken once at this point could stay with the language current before the loop.
    const auto tr = []() -> const Translations& { return t(); };
    // Two steps are the least that show both wordings: the first gives "First 30 min $10.00", the
    // second "Next 15 min $5.50", joined by a line break with none at the end.
    const QList<Step> ladder{{30, 10}, {15, 5.5}};
    // Some rows fix which argument wins: area -5 is "All" and area 0 "Unassigned" even though a
    // floor and a name are passed. Others fix the number formats: 1500 minutes is "25h 0m", so
    // hours do not wrap into days, and 18:30:59 is shown as 18:30, with the seconds cut and not
    // rounded. In dates the month and day lose their leading zero while the time keeps it, as in
    // "3/7 09:05".
    const Case cases[] = {
        {"area all", [] { return deskAreaNameValueText(-1, 0, {}); }, "全部", "All"},
        {"area -5", [] { return deskAreaNameValueText(-5, 3, u"x"_s); }, "全部", "All"},
        {"area 0", [] { return deskAreaNameValueText(0, 7, u"Hall"_s); }, "未分区域", "Unassigned"},
        {"area 12", [] { return deskAreaNameValueText(12, 2, u"Hall"_s); }, "2楼｜Hall", "F2 | Hall"},
        {"full name floor 0", [&] { return deskDetailFullNameText(tr(), u"Hall"_s, u"A1"_s, 0); }, "A1", "A1"},
        {"full name floor 3", [&] { return deskDetailFullNameText(tr(), u"Hall"_s, u"A1"_s, 3); },
         "3楼｜Hall｜A1", "F3 | Hall | A1"},
        {"status 0", [&] { return deskDetailStatusText(tr(), 0); }, "空桌台", "Empty"},
        {"status 1", [&] { return deskDetailStatusText(tr(), 1); }, "待下单", "Open"},
        {"status 2", [&] { return deskDetailStatusText(tr(), 2); }, "待结账", "To Pay"},
        {"status 3", [&] { return deskDetailStatusText(tr(), 3); }, "已预结", "Pre-billed"},
        {"status 4", [&] { return deskDetailStatusText(tr(), 4); }, "待清台", "To Clear"},
        {"status 9", [&] { return deskDetailStatusText(tr(), 9); }, "", ""},
        {"status -1", [&] { return deskDetailStatusText(tr(), -1); }, "", ""},
        {"clear 1", [] { return deskClearReasonText(1); }, "空桌台清台", "Clear empty table"},
        {"clear 0", [] { return deskClearReasonText(0); }, "结账后清台", "Clear after checkout"},
        {"clear 2", [] { return deskClearReasonText(2); }, "结账后清台", "Clear after checkout"},
        {"operator 0", [&] { return deskOrderOperatorText(tr(), 0); }, "收银员", "Cashier"},
        {"operator 1", [&] { return deskOrderOperatorText(tr(), 1); }, "顾客", "Customer"},
        {"operator -2", [&] { return deskOrderOperatorText(tr(), -2); }, "顾客", "Customer"},
        {"duration 0", [] { return deskDurationText(0); }, "0分钟", "0 min"},
        {"duration 59", [] { return deskDurationText(59); }, "59分钟", "59 min"},
        {"duration 60", [] { return deskDurationText(60); }, "1小时0分钟", "1h 0m"},
        {"duration 125", [] { return deskDurationText(125); }, "2小时5分钟", "2h 5m"},
        {"duration 1500", [] { return deskDurationText(1500); }, "25小时0分钟", "25h 0m"},
        {"duration -1", [] { return deskDurationText(-1); }, "59分钟", "59 min"},
        {"charging absent", [] { return deskServiceFeeChargingStateText(std::nullopt); }, "待计时", "Not Started"},
        {"charging 0", [] { return deskServiceFeeChargingStateText(0); }, "待计时", "Not Started"},
        {"charging 1", [] { return deskServiceFeeChargingStateText(1); }, "计时中", "Running"},
        {"charging 2", [] { return deskServiceFeeChargingStateText(2); }, "暂停计时", "Paused"},
        {"charging 3", [] { return deskServiceFeeChargingStateText(3); }, "停止计时", "Stopped"},
        {"charging 7", [] { return deskServiceFeeChargingStateText(7); }, "待计时", "Not Started"},
        {"time rule 0", [] { return deskServiceFeeTimeRuleText(15, 0); }, "开台即开始计时", "Start on table open"},
        {"time rule 1", [] { return deskServiceFeeTimeRuleText(15, 1); }, "开台后15分钟开始计时",
         "Start 15 min after opening"},
        {"time rule 2", [] { return deskServiceFeeTimeRuleText(15, 2); }, "手动开始计时", "Manual start"},
        {"time rule 3", [] { return deskServiceFeeTimeRuleText(15, 3); }, "", ""},
        {"ladder empty", [] { return deskServiceFeeLadderRuleText(QList<Step>{}, plainMoney); }, "", ""},
        {"ladder one", [] { return deskServiceFeeLadderRuleText(QList<Step>{{60, 20}}, plainMoney); },
         "开始60分钟$20.00", "First 60 min $20.00"},
        {"ladder two", [&] { return deskServiceFeeLadderRuleText(ladder, plainMoney); },
         "开始30分钟$10.00\n随后15分钟$5.50", "First 30 min $10.00\nNext 15 min $5.50"},
        {"full absent", [] { return deskDiscountFullTypeText(std::nullopt); }, "", ""},
        {"full 0", [] { return deskDiscountFullTypeText(0); }, "", ""},
        {"full 1", [] { return deskDiscountFullTypeText(1); }, "满额立减", "Spend to Save"},
        {"full 2", [] { return deskDiscountFullTypeText(2); }, "满额折扣", "Spend & Discount"},
        {"full 3", [] { return deskDiscountFullTypeText(3); }, "满件立减", "Buy More Save More"},
        {"full 4", [] { return deskDiscountFullTypeText(4); }, "满件折扣", "Quantity Discount"},
        {"gender 1", [&] { return deskConflictGenderText(tr(), 1); }, "先生", "Mr."},
        {"gender 0", [&] { return deskConflictGenderText(tr(), 0); }, "女生", "Ms."},
        {"gender 2", [&] { return deskConflictGenderText(tr(), 2); }, "女生", "Ms."},
        {"guests 4", [&] { return deskConflictGuestCountText(tr(), 4); }, "4人", "4"},
        {"booked 3/7", [&] { return deskReserveBookedText(tr(), u"2025-03-07 09:05:00"_s); },
         "3月7日 09:05已预订", "Booked: 3/7 09:05"},
        {"booked 12/25", [&] { return deskReserveBookedText(tr(), u"2025-12-25 18:30:59"_s); },
         "12月25日 18:30已预订", "Booked: 12/25 18:30"},
        {"booked unreadable", [&] { return deskReserveBookedText(tr(), u"tomorrow"_s); }, "", ""},
        {"booked empty", [&] { return deskReserveBookedText(tr(), {}); }, "", ""},
        {"selector title", [&] { return deskSelectorTitleText(tr()); }, "选择转菜桌台", "Move Items to Table"},
        {"selector confirm", [&] { return deskSelectorConfirmText(tr()); }, "确定转菜", "Move Items"},
        {"selector cancel", [&] { return deskSelectorCancelText(tr()); }, "上一步", "Back"},
    };
    for (AppLocale locale : {AppLocale::zh, AppLocale::en}) {
        // Lives for one pass, so its destructor runs before the next pass sets its own language.
        DeskLocaleGuard guard(locale);
        // The texts are made here, under the guard. EXPECT_EQ lets the loop go on after a
        // mismatch, so one run reports each wrong row, told apart by `what` and the language.
        for (const Case& c : cases)
            EXPECT_EQ(c.text(), QString::fromUtf8(locale == AppLocale::zh ? c.zh : c.en))
                << c.what << (locale == AppLocale::zh ? " zh" : " en");
    }
}

// Covers the types inside the range that have no notice (1, 9 and 11) as well as those outside it
// (0, -3 and 99); both must give an empty text. Types 2 and 3 share one notice.
TEST(DeskI18n, push_notice_texts_by_type) {
    // Holds the bare type instead of a callable, since each row goes through the same function.
    struct Case {
        qint64 type;
        const char* zh;
        const char* en;
    };
    const Case cases[] = {
        {1, "", ""},
        {2, "当前桌台已添加新订单，请查看", "New order added to this table."},
        {3, "当前桌台已添加新订单，请查看", "New order added to this table."},
        {4, "当前桌台已预结，请查看", "This table has been pre-billed."},
        {5, "当前桌台待清台，请查看", "This table is ready to clear."},
        {6, "当前桌台已完成清台", "Table cleared."},
        {7, "当前桌台已撤销结账，请查看", "Checkout undone for this table."},
        {8, "当前桌台已撤销买单，请查看", "Bill request undone."},
        {9, "", ""},
        {10, "当前桌台收银优惠已变更, 请查看", "Order discounts changed."},
        {11, "", ""},
        {12, "当前桌台已转台", "Table changed."},
        {13, "当前桌台发生转菜，请查看", "Items transferred to/from this table."},
        {14, "当前桌台发生退菜，请查看", "Items returned on this table."},
        {15, "当前桌台关联会员已变更，请查看", "Member changed for this table."},
        {0, "", ""},
        {-3, "", ""},
        {99, "", ""},
    };
    for (AppLocale locale : {AppLocale::zh, AppLocale::en}) {
        // deskStatusUpdaterTipText takes no root, so this locale alone decides the language of its
        // answer.
        DeskLocaleGuard guard(locale);
        for (const Case& c : cases)
            EXPECT_EQ(deskStatusUpdaterTipText(c.type), QString::fromUtf8(locale == AppLocale::zh ? c.zh : c.en))
                << "type " << c.type;
    }
}

// The order of steps is the test: a text is made in Chinese, the process switches to English, and
// only then are the three kinds of text compared.
TEST(DeskI18n, screen_functions_follow_the_given_root_and_kept_texts_keep_their_language) {
    // Its destructor also undoes the direct switch to English further down.
    DeskLocaleGuard guard(AppLocale::zh);
    // Must be made before the switch; the last check compares this very string.
    const QString keptArea = deskAreaNameValueText(-1, 0, {});
    LocaleSettings::instance().setLocale(AppLocale::en);
    // Asked for by locale, because t() would follow the process, which is in English by now.
    const Translations& zhRoot = LocaleSettings::instance().translations(AppLocale::zh);
    // The screen still bound to Chinese reads Chinese while the process is in English.
    EXPECT_EQ(deskDetailStatusText(zhRoot, 2), u"待结账"_s);
    EXPECT_EQ(deskReserveBookedText(zhRoot, u"2025-03-07 09:05:00"_s), u"3月7日 09:05已预订"_s);
    // Functions without a screen take the language of the call.
    EXPECT_EQ(deskAreaNameValueText(-1, 0, {}), u"All"_s);
    // The same call has just given "All", so this shows that the string already made was left
    // alone.
    EXPECT_EQ(keptArea, u"全部"_s);
}

}  // namespace desk_i18n_test
