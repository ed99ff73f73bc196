/*
 * Checks the functions that turn order codes, book times and payment times into the texts and
 * colours of the board. The tables are run in a loop, with a trace that names the case at fault.
 * Texts depend on the global locale, so they are computed only after the loop has set it, and the
 * class puts Chinese back afterwards.
 */
#include "pages/order_calling/state/order_calling_texts.h"

#include "i18n/locale_settings.h"

#include <gtest/gtest.h>

namespace kelo {
namespace {

using namespace Qt::StringLiterals;

class OrderCallingTextsTest : public ::testing::Test {
protected:
    // LocaleSettings is one instance for the whole process, and the text test ends in English;
    // without this the next test would start in English.
    void TearDown() override { LocaleSettings::instance().setLocale(AppLocale::zh); }
};

TEST_F(OrderCallingTextsTest, codes_give_their_texts_in_both_languages) {
    struct Case {
        const char* what;
        // A function and not a string, because the text has to be produced under the locale of the
        // current round.
        std::function<QString()> text;
        QString zh;
        QString en;
    };
    // Mind the arguments: the primary action takes the order type and then the status, the
    // secondary action the status alone. At status 30 order type 1 gets no primary text, but type
    // 2 does. A book time loses its year, "2024-05-01 18:30" giving "05-01 18:30", and one without
    // a date stays as it is.
    const Case cases[] = {
        {"status 10", [] { return orderCallingStatusText(10); }, u"待接单"_s, u"New"_s},
        {"status 30", [] { return orderCallingStatusText(30); }, u"待取餐"_s, u"Ready for Pickup"_s},
        {"status 35", [] { return orderCallingStatusText(35); }, u"配送中"_s, u"Out for Delivery"_s},
        {"status 40", [] { return orderCallingStatusText(40); }, u"已完成"_s, u"Completed"_s},
        {"status 0", [] { return orderCallingStatusText(0); }, u""_s, u""_s},
        {"type 5 long", [] { return orderCallingOrderTypeText(5); }, u"外卖"_s, u"Delivery"_s},
        {"type 6 long", [] { return orderCallingOrderTypeText(6); }, u"自提"_s, u"Pickup"_s},
        {"type 10 long", [] { return orderCallingOrderTypeText(10); }, u"预约"_s, u"Booking"_s},
        {"type 3 long", [] { return orderCallingOrderTypeText(3); }, u""_s, u""_s},
        {"type 2 letter", [] { return orderCallingOrderTypeShortText(2); }, u"堂"_s, u"I"_s},
        {"type 10 letter", [] { return orderCallingOrderTypeShortText(10); }, u""_s, u""_s},
        {"type -2 letter", [] { return orderCallingOrderTypeShortText(-2); }, u""_s, u""_s},
        {"pickup now", [] { return orderCallingTakeTypeText(u"2024-05-01 18:30"_s, 0); }, u"即时取餐"_s, u"Pickup Now"_s},
        {"booked", [] { return orderCallingTakeTypeText(u"2024-05-01 18:30"_s, 1); }, u"预约：05-01 18:30"_s,
         u"Book: 05-01 18:30"_s},
        {"short book time", [] { return orderCallingTakeTypeText(u"18:30"_s, 1); }, u"预约：18:30"_s, u"Book: 18:30"_s},
        {"start", [] { return orderCallingPrimaryActionText(1, 10); }, u"开始制作"_s, u"Start"_s},
        {"notify", [] { return orderCallingPrimaryActionText(0, 20); }, u"通知取餐"_s, u"Notify"_s},
        {"picked up", [] { return orderCallingPrimaryActionText(2, 30); }, u"取餐完成"_s, u"Picked Up"_s},
        {"delivery has no pickup", [] { return orderCallingPrimaryActionText(1, 30); }, u""_s, u""_s},
        {"nothing after 30", [] { return orderCallingPrimaryActionText(0, 35); }, u""_s, u""_s},
        {"again at 30", [] { return orderCallingSecondaryActionText(30); }, u"再次通知"_s, u"Notify Again"_s},
        {"no again at 20", [] { return orderCallingSecondaryActionText(20); }, u""_s, u""_s},
    };
    for (AppLocale locale : {AppLocale::zh, AppLocale::en}) {
        LocaleSettings::instance().setLocale(locale);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(c.text(), locale == AppLocale::zh ? c.zh : c.en);
        }
    }
}

TEST_F(OrderCallingTextsTest, tag_colours_by_order_type) {
    EXPECT_EQ(orderCallingTypeLetterColor(0), QColor(0x00A870));
    for (qint64 type : {1, 5, 6}) EXPECT_EQ(orderCallingTypeLetterColor(type), QColor(0xED7B2F)) << type;
    EXPECT_EQ(orderCallingTypeLetterColor(2), QColor(0x5369F8));
    // No colour is an invalid QColor. The two functions differ in which types they cover: type 10
    // has a tag colour but no letter colour, types 5 and 6 the reverse.
    for (qint64 type : {3, 4, 10, -2}) EXPECT_FALSE(orderCallingTypeLetterColor(type).isValid()) << type;
    EXPECT_EQ(orderCallingTypeTagColor(2), QColor(0x4787F0));
    EXPECT_EQ(orderCallingTypeTagColor(10), QColor(0xFEF3E6));
    for (qint64 type : {5, 6, 3}) EXPECT_FALSE(orderCallingTypeTagColor(type).isValid()) << type;
}

TEST_F(OrderCallingTextsTest, waiting_minutes_round_up_and_odd_payment_times_show_nothing) {
    const qint64 paid = 1772672400;  // seconds
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(paid * 1000);
    struct Case {
        QString payTimestamp;
        qint64 afterMs;
        // Empty means there is nothing to show, which is different from the 0 minutes of an order
        // paid just now.
        std::optional<qint64> minutes;
    };
    // The minutes are the elapsed milliseconds divided by 60'000 and rounded up: 60'001 gives 2,
    // and 25 and a half minutes give 26. The last five texts are empty, not a number, fractional,
    // negative and too large for 64 bits.
    const Case cases[] = {
        {QString::number(paid), 0, 0},
        {QString::number(paid), 1000, 1},          // one second is a started minute
        {QString::number(paid), 60'000, 1},
        {QString::number(paid), 60'001, 2},
        {QString::number(paid), 25 * 60'000 + 30'000, 26},
        {u""_s, 0, std::nullopt},
        {u"abc"_s, 0, std::nullopt},
        {u"1772672400.5"_s, 0, std::nullopt},
        {u"-5"_s, 0, std::nullopt},
        {u"99999999999999999999"_s, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payTimestamp.toStdString());
        EXPECT_EQ(orderCallingWaitMinutes(c.payTimestamp, at.addMSecs(c.afterMs)), c.minutes);
    }
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(paid * 1000);
    // The expected text is made from the same instant in local time, so the check holds in any
    // time zone.
    EXPECT_EQ(orderCallingPlacedTime(QString::number(paid)), local.toString(u"MM-dd HH:mm"_s));
    EXPECT_EQ(orderCallingPlacedTime(u""_s), u""_s);
}

}  // namespace
}  // namespace kelo
