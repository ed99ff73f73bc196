// Outside text cut and masked before it reaches a log line or a crash report.
#include "utils/crash/log_redaction.h"

#include <gtest/gtest.h>

namespace kelo {
namespace {

TEST(LogRedaction, masks_phones_addresses_and_secrets_and_keeps_the_rest) {
    struct Case {
        QString in;
        QString out;
    };
    const Case cases[] = {
        {R"({"orderNo":"N1","mobile":"13812345678","num":3})", R"({"orderNo":"N1","mobile":"138****5678","num":3})"},
        {R"({"receiverPhone": 13812345678})", R"({"receiverPhone": "138****5678"})"},
        {R"({"tel":"0571-8888123","hotel":"湖景","title":"t"})", R"({"tel":"057*****8123","hotel":"湖景","title":"t"})"},
        {R"({"receiverTel":"12345"})", R"({"receiverTel":"***"})"},
        {R"({"address":"杭州市西湖区文三路 1 号","userAddr":"x路"})", R"({"address":"***","userAddr":"***"})"},
        {R"({"accessToken":"tok-secret","password":"pw","appSecret":"s"})",
         R"({"accessToken":"***","password":"***","appSecret":"***"})"},
        // LAN addresses of devices are no one's details.
        {R"({"ipAddress":"10.0.0.5","macAddress":"aa:bb"})", R"({"ipAddress":"10.0.0.5","macAddress":"aa:bb"})"},
        // A job whose content is JSON inside a text.
        {R"({"content":"{\"phone\":\"13812345678\",\"address\":\"文三路\"}"})",
         R"({"content":"{\"phone\":\"138****5678\",\"address\":\"***\"}"})"},
        // Mobile numbers in free text; longer digit runs (order numbers) stay.
        {QStringLiteral("顾客 13812345678 备注"), QStringLiteral("顾客 138****5678 备注")},
        {QStringLiteral("order 2024013812345678901"), QStringLiteral("order 2024013812345678901")},
        {QStringLiteral("not json at all"), QStringLiteral("not json at all")},
    };
    for (const Case& c : cases) EXPECT_EQ(redactForLog(c.in), c.out) << c.in.toStdString();
}

TEST(LogRedaction, cuts_long_text_to_the_bound_and_says_how_much_was_left_out) {
    EXPECT_EQ(redactForLog(QString(512, u'a')), QString(512, u'a'));
    const QString cut = redactForLog(QString(1000, u'a'));
    EXPECT_EQ(cut, QString(512, u'a') + QStringLiteral("…(+488)"));
    EXPECT_EQ(redactForLog(QStringLiteral("abcdef"), 3), QStringLiteral("abc…(+3)"));
    // A secret near the end of a long text is masked before the cut.
    const QString job = QString(500, u'x') + QStringLiteral(R"({"address":"文三路 1 号 2 单元 301 室"})");
    EXPECT_FALSE(redactForLog(job).contains(u"文三路"));
    // A character of two UTF-16 units is never split.
    const QString emoji = QString(511, u'a') + QStringLiteral("😀b");
    EXPECT_EQ(redactForLog(emoji), QString(511, u'a') + QStringLiteral("…(+3)"));
    // The excerpt is a string of its own size: a log or report that keeps
    // it does not keep the megabyte it came from.
    const QString excerpt = redactForLog(QString(1 << 20, u'z'));
    EXPECT_EQ(excerpt.size(), 512 + QStringLiteral("…(+%1)").arg((1 << 20) - 512).size());
    EXPECT_LT(excerpt.capacity(), 4096);
}

}  // namespace
}  // namespace kelo
