/*
 * Table-driven GoogleTest cases that pin down the edges of the validators: each table pairs an
 * input with the result wanted, and a loop feeds the rows through one function. The inputs are
 * UTF-8 literals turned into QString, so full-width and Arabic-Indic digits reach the functions as
 * real characters. The raw literal is streamed into the failure message, because a loop gives no
 * other hint of which row failed. The tests share no fixture, and their order does not matter.
 */
#include "utils/validators.h"

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

using Channel = std::optional<PaymentCodeChannel>;

// Rows sit on both sides of each length limit and prefix range. Eighteen digits is a valid length
// for WeChat and for Alipay, so "241234567890123456" fails on its prefix alone, while
// "621234567890123456" has a known prefix but is one digit short.
TEST(PaymentCodeValidator, names_the_wallet_of_scanned_codes) {
    struct Case {
        const char* code;
        Channel want;
    } cases[] = {
        {" 134567890123456789 ", PaymentCodeChannel::wechat},
        {"104567890123456789", PaymentCodeChannel::wechat},
        {"164567890123456789", PaymentCodeChannel::wechat},
        {"134567890123456789\r\n", PaymentCodeChannel::wechat},  // the scanner's Enter
        {"281234567890123456", PaymentCodeChannel::alipay},     // "28" and 16 digits
        {"2512345678901234", PaymentCodeChannel::alipay},       // 16 digits, the shortest
        {"301234567890123456789012", PaymentCodeChannel::alipay},  // 24 digits, the longest
        {"6212345678901234567", PaymentCodeChannel::unionpay},
        // Malformed: wrong length, wrong prefix, letters, separators, other digit forms.
        {"1712345678901234567", std::nullopt},     // "17" is no wallet, and 19 digits
        {"174567890123456789", std::nullopt},
        {"13456789012345678", std::nullopt},       // 17 digits
        {"1345678901234567890", std::nullopt},     // 19 digits
        {"251234567890123", std::nullopt},         // 15 digits
        {"3012345678901234567890123", std::nullopt},  // 25 digits
        {"241234567890123456", std::nullopt},
        {"311234567890123456", std::nullopt},
        {"621234567890123456", std::nullopt},      // 18 digits
        {"62123456789012345678", std::nullopt},    // 20 digits
        {"13456789012345678A", std::nullopt},
        {"1345 6789 0123 4567 89", std::nullopt},
        {"13456789012345678-9", std::nullopt},
        {"１３４５６７８９０１２３４５６７８９", std::nullopt},  // full-width digits
        {"١٣٤٥٦٧٨٩٠١٢٣٤٥٦٧٨٩", std::nullopt},                    // Arabic-Indic digits
        {"", std::nullopt},
        {"   ", std::nullopt},
    };
    for (const Case& c : cases) {
        // Both sides are optionals, so a refused code must give nullopt, and an accepted one must
        // also name the right wallet.
        EXPECT_EQ(PaymentCodeValidator::channelOf(QString::fromUtf8(c.code)), c.want) << c.code;
    }
    EXPECT_EQ(toString(PaymentCodeChannel::wechat), u"PaymentCodeChannel.wechat");
    EXPECT_EQ(toString(PaymentCodeChannel::unionpay), u"PaymentCodeChannel.unionpay");
}

TEST(IpValidator, accepts_dotted_ipv4_with_decimal_groups_of_up_to_three_digits) {
    struct Case {
        const char* text;
        bool want;
    } cases[] = {
        {"192.168.1.10", true},
        {"0.0.0.0", true},
        {"255.255.255.255", true},
        {"10.0.100.199", true},
        {"256.1.1.1", false},
        {"1.1.1", false},
        {"1.1.1.1.1", false},
        {"010.1.1.1", true},  // ten, as typed
        {"192.168.01.1", true},
        {"00.1.1.1", true},
        {"0010.1.1.1", false},
        {"192.168.1.", false},
        {".192.168.1.1", false},
        {"192..168.1", false},
        {" 192.168.1.1", false},
        {"192.168.1.1 ", false},
        {"192.168.1.1\n", false},
        {"192.168.1.1:9100", false},
        {"192.168.1.1/24", false},
        {"１９２.168.1.1", false},
        {"a.b.c.d", false},
        {"1000.1.1.1", false},
        {"-1.1.1.1", false},
        {"::1", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(ipValidator(QString::fromUtf8(c.text)), c.want) << c.text;
    // What the socket layer is given: every group in plain decimal.
    EXPECT_EQ(ipDecimalForm(u"010.001.0.00"), u"10.1.0.0"_s);
    // An address that is already plain comes back unchanged.
    EXPECT_EQ(ipDecimalForm(u"192.168.1.10"), u"192.168.1.10"_s);
    // Three groups give nullopt, not a partly converted address.
    EXPECT_EQ(ipDecimalForm(u"1.2.3"), std::nullopt);
}

// The wanted ids are in lower case because the function lowers the whole text before it searches.
// A missing parameter and one with an empty value give equal results, so a caller cannot tell them
// apart.
TEST(OrderIdFromUrl, takes_the_order_id_parameter_in_any_case) {
    struct Case {
        const char* url;
        const char* want;
    } cases[] = {
        {"ticket?OrderId=AB12&s=1", "ab12"},
        {"https://x.example/t?a=1&orderid=9876", "9876"},
        {"https://x.example/t?ORDERID=X&orderId=Y", "x"},  // the first one
        {"https://x.example/t?orderId=&s=1", ""},
        {"https://x.example/t?s=1", ""},
        {"", ""},
        {"orderid=", ""},
    };
    // QString treats a null and an empty string as equal, so the rows without the parameter match
    // even though the function returns a default-made string there.
    for (const Case& c : cases) EXPECT_EQ(getOrderIdFromUrl(QString::fromUtf8(c.url)), QString::fromUtf8(c.want)) << c.url;
}

TEST(CompareVersions, compares_parts_as_whole_numbers) {
    struct Case {
        const char* a;
        const char* b;
        // Exactly -1, 0 or 1; the check is for equality, not just for the sign.
        int want;
    } cases[] = {
        {"1.10.0", "1.9", 1},
        {"2.0", "10.0", -1},
        {"1.02", "1.2", 0},
        {"1.2", "1.2.0", 0},
        {"1.2.0.1", "1.2", 1},
        {"1.2", "1.2.0.1", -1},
        {"0.0.1", "0", 1},
        {"", "0", 0},
        {"1..2", "1.0.2", 0},
        {"3.0.0", "3.0.0", 0},
        // Longer than any 64-bit integer: still compared by value.
        {"1.123456789012345678901234567890", "1.123456789012345678901234567889", 1},
        {"1.000000000000000000000000000009", "1.9", 0},
    };
    for (const Case& c : cases) {
        const Result<int> r = compareVersions(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
        // Stops the test at the first refused row, since the next line reads the value, which
        // exists only on success.
        ASSERT_TRUE(r) << c.a << " vs " << c.b;
        EXPECT_EQ(*r, c.want) << c.a << " vs " << c.b;
    }
}

// None of these texts may be quietly read as a number: the signs in "1.+2" and "1.-2", the
// trailing space in "1.2 " and the full-width digit all count as errors.
TEST(CompareVersions, refuses_parts_that_are_not_numbers) {
    for (const char* bad : {"1.2-beta", "v1.2", "1.2 ", "1.-2", "1.+2", "1.2a", "１.2", "1,2"}) {
        const Result<int> r = compareVersions(QString::fromUtf8(bad), u"1.2");
        ASSERT_FALSE(r) << bad;
        EXPECT_EQ(r.error().kind, Error::Kind::Argument) << bad;
        // The same text as the second argument, as both versions have to be checked.
        EXPECT_FALSE(compareVersions(u"1.2", QString::fromUtf8(bad))) << bad;
    }
}

}  // namespace
