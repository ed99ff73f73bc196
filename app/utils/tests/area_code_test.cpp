#include "utils/area_code.h"

#include <gtest/gtest.h>

using kelo::ToAreaCode;

namespace {

TEST(ToAreaCode, gives_zone_and_position_of_each_character) {
    struct Case {
        const char16_t* character;
        const char* want;
    } cases[] = {
        {u"中", "5448"}, {u"啊", "1601"}, {u"文", "4636"}, {u"A", "0333"}, {u"1", "0317"}, {u" ", "0300"},
        {u"~", "0394"},  {u"，", "0312"}, {u"", ""},        {u"中文", ""}, // two characters
        {u"😀", ""},     // no place in GB2312
        {u"€", ""},      // one byte in GBK, no area code
        {u"\n", ""},     // a control character has no full-width form
        {u"\u4E02", ""}, // a GBK extension character (two bytes, outside the GB2312 zones)
    };
    for (const Case& c : cases) {
        const QString ch = QString::fromUtf16(c.character);
        EXPECT_EQ(ToAreaCode::getAreaCode(ch), QString::fromUtf8(c.want)) << ch.toStdString();
    }
}

TEST(ToAreaCode, joins_the_codes_of_a_text) {
    EXPECT_EQ(ToAreaCode::getAreaCodes(u"日期"), u"40533858");
    EXPECT_EQ(ToAreaCode::getAreaCodes(u"中文"), u"54484636");
    EXPECT_EQ(ToAreaCode::getAreaCodes(u"A1 中"), u"0333031703005448");
    EXPECT_EQ(ToAreaCode::getAreaCodes(u""), u"");
    EXPECT_EQ(ToAreaCode::getAreaCodes(u"中😀文"), u"54484636");  // the emoji's halves add nothing
}

}  // namespace
