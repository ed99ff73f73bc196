#include "services/printer/gbk_encoder.h"
#include "services/printer/kelo_print_data_processor.h"
#include "utils/qr_code.h"

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

QByteArray hex(const char* text) { return QByteArray::fromHex(QByteArray(text)); }

PrintInfoItemFromMqtt textItem(const QString& value) {
    PrintInfoItemFromMqtt item;
    item.open = true;
    item.value = value;
    return item;
}

QByteArray esc(const QList<PrintInfoItemFromMqtt>& items, qint64 num = 1, qint64 paper = 1,
               std::optional<int> spacing = std::nullopt, const QString& printer = {}) {
    Result<QByteArray> r = esc_printer::printDataGet(num, paper, printer, spacing, items, {});
    EXPECT_TRUE(r.ok());
    return r ? *r : QByteArray();
}

// The bytes of one copy between the copy header and the copy end, for a
// stream with one copy and the default spacing.
QByteArray itemBytes(const QByteArray& stream) {
    const QByteArray head = hex("1b401b33201d42001b3320");
    const QByteArray tail = hex("1d21000a0a0a1d5642001b420402");
    EXPECT_TRUE(stream.startsWith(head) && stream.endsWith(tail));
    return stream.mid(head.size(), stream.size() - head.size() - tail.size());
}

TEST(EscPrinter, no_copies_give_only_the_setup) { EXPECT_EQ(esc({textItem(u"x"_s)}, 0), hex("1b401b3320")); }

TEST(EscPrinter, one_centred_text_gives_the_whole_stream) {
    PrintInfoItemFromMqtt item = textItem(u"AB"_s);
    item.center = 1;
    EXPECT_EQ(esc({item}), hex("1b401b3320"
                               "1d42001b3320"
                               "1b33201d42001b61011d21001b45004142"
                               "0a1d42001b3320"
                               "1d21000a0a0a1d5642001b420402"));
}

TEST(EscPrinter, item_settings_become_their_commands) {
    struct Case {
        const char* name;
        std::function<void(PrintInfoItemFromMqtt&)> set;
        std::optional<int> spacing;
        const char* expected;  // the item's bytes before its value "A"
    };
    const Case cases[] = {
        {"plain", [](auto&) {}, {}, "1b33201d42001b61001d21001b4500"},
        {"line space 7 as 3", [](auto& i) { i.lineSpace = 7; }, {}, "1b33381d42001b61001d21001b4500"},
        {"line space clamped at 255", [](auto& i) { i.lineSpace = 1; }, 250, "1b33ff1d42001b61001d21001b4500"},
        {"size 1", [](auto& i) { i.fontSize = 1; }, {}, "1b33201d42001b61001d21111b4500"},
        {"size 2", [](auto& i) { i.fontSize = 2; }, {}, "1b33201d42001b61001d21011b4500"},
        {"size 3", [](auto& i) { i.fontSize = 3; }, {}, "1b33201d42001b61001d21221b4500"},
        {"size 4", [](auto& i) { i.fontSize = 4; }, {}, "1b33201d42001b61001d21001b4500"},
        {"double height", [](auto& i) { i.fontSize = 1, i.hb = 1; }, {}, "1b33201d42001b61001d21011b4500"},
        {"bold", [](auto& i) { i.bold = 1; }, {}, "1b33201d42001b61001d21001b4501"},
        {"bold 2 is normal", [](auto& i) { i.bold = 2; }, {}, "1b33201d42001b61001d21001b4500"},
        {"right", [](auto& i) { i.center = 2; }, {}, "1b33201d42001b61021d21001b4500"},
        {"centre 3 is left", [](auto& i) { i.center = 3; }, {}, "1b33201d42001b61001d21001b4500"},
        {"inverted", [](auto& i) { i.invertPrint = 1; }, {}, "1b33201d42011b61001d21001b4500"},
        {"line before", [](auto& i) { i.advanceBr = true; }, {}, "1d21000a1b33201d42001b61001d21001b4500"},
        {"barcode prints as text", [](auto& i) { i.isBar = true; }, {}, "1b33201d42001b61001d21001b4500"},
    };
    for (const Case& c : cases) {
        PrintInfoItemFromMqtt item = textItem(u"A"_s);
        c.set(item);
        const int n = c.spacing.value_or(32);
        const QByteArray setup = QByteArray("\x1b\x40\x1b\x33", 4) + char(n) + QByteArray("\x1d\x42\x00\x1b\x33", 5) + char(n);
        const QByteArray end = QByteArray("\x0a\x1d\x42\x00\x1b\x33", 6) + char(n);
        EXPECT_EQ(esc({item}, 1, 1, c.spacing).mid(setup.size()).left(qsizetype(strlen(c.expected) / 2) + 1 + end.size()),
                  hex(c.expected) + "A" + end)
            << c.name;
    }
}

TEST(EscPrinter, closed_and_empty_items_add_nothing) {
    PrintInfoItemFromMqtt closed = textItem(u"x"_s);
    closed.open = false;
    PrintInfoItemFromMqtt empty = textItem({});
    empty.advanceBr = true;
    EXPECT_EQ(esc({closed, empty}), hex("1b401b3320" "1d42001b3320" "1d21000a0a0a1d5642001b420402"));
}

TEST(EscPrinter, the_built_in_printer_feeds_six_lines_before_each_cut) {
    for (const QString& name : {u"InnerPrinter"_s, u"innerprinter"_s}) {
        const QByteArray s = esc({}, 2, 1, {}, name);
        EXPECT_EQ(s.count(hex("1d21000a0a0a0a0a0a1d5642001b420402")), 2) << name.toStdString();
    }
    EXPECT_FALSE(esc({}, 1, 1, {}, u"kitchen"_s).contains(hex("0a0a0a0a")));
}

TEST(EscPrinter, text_is_gbk_without_control_characters_and_unknown_characters_become_question_marks) {
    const QByteArray bytes = itemBytes(esc({textItem(u"奶茶\x1b\x70\x00 A😀"_s)}));
    EXPECT_TRUE(bytes.contains(QByteArray(hex("c4CCb2e8") + "p A?"))) << bytes.toHex().toStdString();
    EXPECT_EQ(toGbk(u"中文abc"), hex("d6d0cec4616263"));
}

// The table the receipt lines are encoded with gives the converter's bytes
// for every character of the basic plane, one by one and within a text, and
// surrogates (a pair, a lone one) and control characters as the converter
// and the filter do.
TEST(EscPrinter, the_fast_gbk_bytes_are_the_converters_for_every_character) {
    QString all;
    for (char32_t c = 1; c < 0x10000; ++c) {
        if (c >= 0xd800 && c <= 0xdfff) continue;
        const QString one{QChar(char16_t(c))};
        QByteArray fast("x");
        appendGbk(fast, one);
        ASSERT_EQ(fast, "x" + toGbk(withoutControlCharacters(one))) << std::hex << unsigned(c);
        all += one;
    }
    QByteArray whole;
    appendGbk(whole, all);
    EXPECT_EQ(whole, toGbk(withoutControlCharacters(all)));
    const QString cases[] = {u"珍珠奶茶（大杯） x1      ￥12.50"_s, u"a\x1b\x70b\x7f中"_s, u"表情\U0001F600尾"_s,
                             u"lone"_s + QChar(char16_t(0xd83d)) + u"x中"_s, u""_s};
    for (const QString& text : cases) {
        QByteArray fast;
        appendGbk(fast, text);
        EXPECT_EQ(fast, toGbk(withoutControlCharacters(text))) << text.toStdString();
    }
}

TEST(EscPrinter, qr_codes_are_centred_squares_of_the_paper_width) {
    struct Case {
        qint64 paper;
        const char* header;
        int rowBytes, rows;
    };
    for (const Case& c : {Case{0, "1d763000170" "0b600", 23, 182}, Case{1, "1d7630001c00dc00", 28, 220}}) {
        PrintInfoItemFromMqtt item = textItem(u"https://kelo.example/p?id=1"_s);
        item.isQR = true;
        item.center = 2;
        item.fontSize = 3;
        item.bold = 1;
        const QByteArray bytes = itemBytes(esc({item}, 1, c.paper));
        ASSERT_TRUE(bytes.startsWith(QByteArray(hex("1b61011d21001b4500") + hex(c.header)))) << c.paper;
        EXPECT_EQ(bytes.size(), 9 + 8 + c.rowBytes * c.rows + 7);
        // The symbol's top-left finder pattern: the first dot is printed.
        EXPECT_EQ(quint8(bytes.at(17)) & 0x80, 0x80);
    }
    Result<QByteArray> raster = esc_printer::qrCodeData(u"A"_s, 21);  // version 1: one dot per module
    ASSERT_TRUE(raster.ok());
    Result<QrMatrix> qr = encodeQrCode("A", QrErrorLevel::Low);
    ASSERT_TRUE(qr.ok());
    EXPECT_EQ(qr->size(), 21);
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x)
            EXPECT_EQ((quint8(raster->at(8 + y * 3 + x / 8)) >> (7 - x % 8)) & 1, qr->dark(x, y) ? 1 : 0);
}

TEST(EscPrinter, the_drawer_kick_is_seven_fixed_bytes) {
    EXPECT_EQ(esc_printer::openCashDrawer(), hex("1b401b700032fa"));
}

TEST(EscPrinter, bodies_that_are_no_list_of_items_are_refused) {
    for (const char* body : {"", "null", "{}", "[1]", R"([{"value":"x"}])", "not json"})
        EXPECT_FALSE(print_data::itemsOf(QString::fromUtf8(body)).ok()) << body;
    EXPECT_TRUE(print_data::itemsOf(u"[]"_s).ok());
}

TEST(EscPrinter, a_megabyte_of_text_and_ten_thousand_items_stay_bounded) {
    const QByteArray one = esc({textItem(QString(1 << 20, u'字'))});
    EXPECT_GT(one.size(), 2 << 20);
    QList<PrintInfoItemFromMqtt> many(10000, textItem(u"line"_s));
    EXPECT_EQ(esc(many).size(), 11 + 14 + 10000 * (15 + 4 + 7));
}

}  // namespace
