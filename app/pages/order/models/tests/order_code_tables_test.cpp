// The order code texts in both languages, the type-dependent state texts and
// the codes that have none.
#include "i18n/locale_settings.h"
#include "pages/order/models/order_code_tables.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kelo;

namespace order_code_tables_test {

// Holds a language for one scope. The locale lives in a shared instance, so without the destructor
// a test that ends in English would change the texts seen by later tests. The destructor sets zh,
// not the locale found on entry, so an inner guard would not bring back an outer guard's English.
struct LocaleGuard {
    explicit LocaleGuard(AppLocale locale) { LocaleSettings::instance().setLocale(locale); }
    ~LocaleGuard() { LocaleSettings::instance().setLocale(AppLocale::zh); }
};

// Only states 30 and 35 are tried with several order types. For state 30, types 1, 4 and 5 have
// their own wording, while 6, 2 and even the unknown 77 share "Ready for Pickup". For state 35,
// type 4 gives "To Receive" and type 1 "Out for Delivery".
TEST(OrderCodeTables, texts_by_code_in_both_languages) {
    struct Case {
        const char* what;
        // A callable rather than a finished string: the text depends on the locale at the time of
        // the call, and the table is built before the loop below picks a language.
        std::function<QString()> text;
        const char* zh;
        const char* en;
    };
    // Unknown codes end in two ways. State 15, type 7, take type 2 and full type 0 give an empty
    // text, but orderTakeoutPlatformText falls back to the "Self" text, so 0, 11 and 30 read the
    // same as -1.
    const Case cases[] = {
        {"state 1/30", [] { return orderStateText(1, 30); }, "待配送", "To Deliver"},
        {"state 4/30", [] { return orderStateText(4, 30); }, "待发货", "To Ship"},
        {"state 5/30", [] { return orderStateText(5, 30); }, "已出餐", "Ready"},
        {"state 6/30", [] { return orderStateText(6, 30); }, "待取餐", "Ready for Pickup"},
        {"state 2/30", [] { return orderStateText(2, 30); }, "待取餐", "Ready for Pickup"},
        {"state 77/30", [] { return orderStateText(77, 30); }, "待取餐", "Ready for Pickup"},
        {"state 4/35", [] { return orderStateText(4, 35); }, "待收货", "To Receive"},
        {"state 1/35", [] { return orderStateText(1, 35); }, "配送中", "Out for Delivery"},
        {"state 0/0", [] { return orderStateText(0, 0); }, "待支付", "Unpaid"},
        {"state 0/10", [] { return orderStateText(0, 10); }, "待接单", "New"},
        {"state 0/20", [] { return orderStateText(0, 20); }, "制作中", "Preparing"},
        {"state 0/40", [] { return orderStateText(0, 40); }, "已完成", "Completed"},
        {"state 0/-10", [] { return orderStateText(0, -10); }, "已关闭", "Closed"},
        {"state 0/15", [] { return orderStateText(0, 15); }, "", ""},
        {"type 5", [] { return orderTypeText(5); }, "外卖", "Delivery"},
        {"type 6", [] { return orderTypeText(6); }, "自提", "Pickup"},
        {"type 3", [] { return orderTypeText(3); }, "收款码", "QR Pay"},
        {"type 7", [] { return orderTypeText(7); }, "", ""},
        {"take 1", [] { return orderTakeTypeText(1); }, "预约订单", "Scheduled"},
        {"take 2", [] { return orderTakeTypeText(2); }, "", ""},
        {"full 3", [] { return orderFullTypeText(3); }, "满件立减", "Buy More Save More"},
        {"full 0", [] { return orderFullTypeText(0); }, "", ""},
        {"refund 2", [] { return orderCodeText(refundStateMap(), 2); }, "售后完成", "Refund Completed"},
        {"platform 9", [] { return orderTakeoutPlatformText(9); }, "美团", "Meituan"},
        {"platform 10", [] { return orderTakeoutPlatformText(10); }, "淘宝闪购", "Taobao Instant Commerce"},
        {"platform 31", [] { return orderTakeoutPlatformText(31); }, "京东", "JD"},
        {"platform -1", [] { return orderTakeoutPlatformText(-1); }, "自", "Self"},
        {"platform 0", [] { return orderTakeoutPlatformText(0); }, "自", "Self"},
        {"platform 11", [] { return orderTakeoutPlatformText(11); }, "自", "Self"},
        {"platform 30", [] { return orderTakeoutPlatformText(30); }, "自", "Self"},
        {"tag 0", [] { return orderTypeTagText(0); }, "自", "P"},
        {"tag 5", [] { return orderTypeTagText(5); }, "外", "D"},
        {"tag 2", [] { return orderTypeTagText(2); }, "堂", "I"},
        {"tag 3", [] { return orderTypeTagText(3); }, "收", "In"},
        {"tag 4", [] { return orderTypeTagText(4); }, "商", "M"},
        {"tag 99", [] { return orderTypeTagText(99); }, "拼", "S"},
        {"tag 999", [] { return orderTypeTagText(999); }, "团", "G"},
        {"tag -1", [] { return orderTypeTagText(-1); }, "桌", "T"},
    };
    for (AppLocale locale : {AppLocale::zh, AppLocale::en}) {
        // The guard is made anew for each language and ends with the pass, so zh is set again once
        // the English pass is over.
        LocaleGuard guard(locale);
        for (const Case& c : cases)
            EXPECT_EQ(c.text().toStdString(), locale == AppLocale::zh ? c.zh : c.en) << c.what;
    }
}

TEST(OrderCodeTables, codes_without_a_text) {
    // The codes lie right beside known ones: 98 and 100 around 99, 998 and 1000 around 999, -2
    // below -1. This shows that tags are matched exactly and not by range. A null QString equals
    // an empty one, so either result passes.
    for (qint64 type : {7, 98, 100, 998, 1000, -2}) EXPECT_EQ(orderTypeTagText(type), QString()) << type;
    const OrderCodeTexts platforms = vazovevTakeoutTextMap();
    // The plain table lookup has no fallback: these same codes give "Self" through
    // orderTakeoutPlatformText but an empty text here.
    for (qint64 source : {0, 11, 30}) EXPECT_EQ(orderCodeText(platforms, source), QString()) << source;
    EXPECT_EQ(platforms.size(), 4);
    EXPECT_EQ(vazovevTakeoutTheme(9), 0xFFF5C91Du);
    EXPECT_EQ(vazovevTakeoutTheme(31), 0xFFEB4A4Au);
    // Platform -1 has a text but no theme, so a caller must test the result before using it.
    EXPECT_FALSE(vazovevTakeoutTheme(-1));
    // The state table keeps its order; state 30 takes the type's own text.
    const OrderCodeTexts states = getOrderStateMap(4);
    QList<qint64> codes;
    // Codes are collected in the order the table yields them. A container sorted by key would put
    // -10 first, and the comparison below would fail.
    for (const auto& [code, text] : states) codes << code;
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas.
    // State 15 is not among the codes, which is why its text is empty.
    EXPECT_EQ(codes, (QList<qint64>{0, 10, 20, 30, 35, 40, -10}));
}

}  // namespace order_code_tables_test
