/*
 * Compares the TSC label encoder's output byte for byte for texts, barcodes, QR codes and bitmaps.
 * item() makes an open text item, which a test turns into another kind by setting isBar, isQR or
 * isIMG. tsc() encodes a list of items, and body() cuts the drawing commands out of the stream so
 * that a test can ignore the label header.
 */
#include "services/printer/gbk_encoder.h"
#include "services/printer/kelo_print_data_processor.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

PrintInfoItemFromMqtt item(const QString& value, std::optional<qint64> x = 10, std::optional<qint64> y = 20) {
    PrintInfoItemFromMqtt i;
    i.open = true;
    i.value = value;
    i.x = x;
    i.y = y;
    return i;
}

// A failed encoding is recorded and gives an empty array, so the caller's comparison fails too
// instead of reading a missing value.
QByteArray tsc(const QList<PrintInfoItemFromMqtt>& items, qint64 num = 1, qint64 paper = 10,
               const PrintPictures& pictures = {}) {
    Result<QByteArray> r = tsc_printer::printDataGet(1, num, paper, items, pictures);
    EXPECT_TRUE(r.ok());
    return r ? *r : QByteArray();
}

// The commands between CLS and PRINT of a one-copy label.
QByteArray body(const QByteArray& stream) {
    // The 4 skips "CLS\n" itself. With two copies the cut would run from the first CLS to the last
    // PRINT and include the commands between them.
    const qsizetype from = stream.indexOf("CLS\n") + 4;
    return stream.mid(from, stream.lastIndexOf("PRINT 1\n") - from);
}

TEST(TscPrinter, one_text_label_gives_six_lines) {
    EXPECT_EQ(tsc({item(u"ABC"_s)}), "DIRECTION 1\nSIZE 40mm, 30mm\nGAP 2mm\nCLS\n"
                                     "TEXT 10,20,\"TSS24.BF2\",0,1,1,\"ABC\"\nPRINT 1\n");
}

TEST(TscPrinter, paper_and_copies) {
    // Paper 11 is the 60 mm label; 0 falls back to the 30 mm one.
    EXPECT_TRUE(tsc({}, 1, 11).startsWith("DIRECTION 1\nSIZE 40mm, 60mm\nGAP 2mm\n"));
    EXPECT_TRUE(tsc({}, 1, 0).startsWith("DIRECTION 1\nSIZE 40mm, 30mm\n"));
    const QByteArray two = tsc({item(u"A"_s)}, 2);
    EXPECT_EQ(two.count("SIZE"), 1);
    // Copies repeat the whole block from CLS to PRINT 1 under a single header; zero copies leave
    // the header alone.
    EXPECT_EQ(two.count("CLS\n"), 2);
    EXPECT_EQ(two.count("PRINT 1\n"), 2);
    EXPECT_EQ(tsc({item(u"A"_s)}, 0), "DIRECTION 1\nSIZE 40mm, 30mm\nGAP 2mm\n");
}

TEST(TscPrinter, texts_wrap_at_24_counts_into_at_most_three_lines) {
    struct Case {
        const char* name;
        PrintInfoItemFromMqtt item;
        QList<tsc_printer::TextLine> lines;
    };
    const QString ascii30 = QString(30, u'a');
    auto boxed = item(ascii30);
    boxed.w = 200;
    boxed.h = 40;
    const QString chinese13 = QString(13, u'字');
    const QString ascii100 = QString(100, u'b');
    // A letter counts 1 and a Chinese character 2, so 12 of the latter fill a line. Lines lie 30
    // dots apart (20, 50, 80). Of 100 letters 72 are kept and the last 28 dropped. A box or a
    // missing x turns wrapping off. A line ends once its count reaches 24, so 23 letters and one
    // wide character, 25 in all, still share a line.
    const Case cases[] = {
        {"30 letters", item(ascii30), {{QString(24, u'a'), 10, 20}, {QString(6, u'a'), 10, 50}}},
        {"30 letters in a box", boxed, {{ascii30, 10, 20}}},
        {"no x", item(ascii100, std::nullopt, 5), {{ascii100, 0, 5}}},
        {"13 Chinese characters", item(chinese13), {{QString(12, u'字'), 10, 20}, {u"字"_s, 10, 50}}},
        {"100 letters",
         item(ascii100),
         {{QString(24, u'b'), 10, 20}, {QString(24, u'b'), 10, 50}, {QString(24, u'b'), 10, 80}}},
        {"a wide character crossing 23", item(QString(23, u'c') + u"字d"_s), {{QString(23, u'c') + u"字"_s, 10, 20}, {u"d"_s, 10, 50}}},
    };
    for (const Case& c : cases) {
        const auto lines = tsc_printer::splitString(c.item);
        // ASSERT stops here on a different count, since the loop below indexes both lists.
        ASSERT_EQ(lines.size(), c.lines.size()) << c.name;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].lineText, c.lines[i].lineText) << c.name;
            EXPECT_EQ(lines[i].x, c.lines[i].x) << c.name;
            EXPECT_EQ(lines[i].y, c.lines[i].y) << c.name;
        }
    }
    auto big = item(u"B"_s);
    big.fontSize = 1;
    // Font size 1 doubles the height multiplier and leaves the width at 1.
    EXPECT_EQ(body(tsc({big})), "TEXT 10,20,\"TSS24.BF2\",0,1,2,\"B\"\n");
}

TEST(TscPrinter, barcodes_take_bar_widths_and_height_from_their_box) {
    struct Case {
        std::optional<double> w, h;
        QString value;
        const char* expected;
    };
    // The height is 60 without a box height, is held between 24 and 240 (10 gives 24, 1000 gives
    // 240), and 80.5 rounds to 81. The bar pair is 2,4 without a width and runs from 1,2 in a tiny
    // box to 8,12 in a huge one.
    const Case cases[] = {
        {300, std::nullopt, u"123456"_s, "BARCODE 10,20,\"128\",60,0,0,2,4,\"123456\"\n"},
        {std::nullopt, 10, u"1"_s, "BARCODE 10,20,\"128\",24,0,0,2,4,\"1\"\n"},
        {10, 1000, u"1"_s, "BARCODE 10,20,\"128\",240,0,0,1,2,\"1\"\n"},
        {5000, 80.5, u"12"_s, "BARCODE 10,20,\"128\",81,0,0,8,12,\"12\"\n"},
    };
    for (const Case& c : cases) {
        auto bar = item(c.value);
        bar.isBar = true;
        bar.w = c.w;
        bar.h = c.h;
        EXPECT_EQ(body(tsc({bar})), c.expected);
    }
}

TEST(TscPrinter, qr_cell_width_comes_from_the_module_count) {
    // The nearest fit wins: 5 × 21 = 105 is 5 off the wanted 100, while 4 × 21 = 84 is 16 off.
    // Without a usable width the cell is 4, and 10 is the upper limit.
    EXPECT_EQ(tsc_printer::qrCodeCellWidth(100, u"hello"_s), 5);  // 21 modules
    EXPECT_EQ(tsc_printer::qrCodeCellWidth(std::nullopt, u"hello"_s), 4);
    EXPECT_EQ(tsc_printer::qrCodeCellWidth(0, u"hello"_s), 4);
    EXPECT_EQ(tsc_printer::qrCodeCellWidth(1000, u"hello"_s), 10);
    EXPECT_EQ(tsc_printer::qrCodeCellWidth(100, QString(5000, u'x')), 4);  // too long for any symbol
    EXPECT_EQ(tsc_printer::qrCodeCellWidth(52.5, u"hello"_s), 2);          // 42 and 63 tie: the smaller
    auto qr = item(u"hello"_s);
    qr.isQR = true;
    qr.w = 100;
    EXPECT_EQ(body(tsc({qr})), "QRCODE 10,20,L,5,A,0,\"hello\"\n");
}

TEST(TscPrinter, quotes_and_line_ends_in_values_cannot_end_the_parameter) {
    auto text = item(u"a\"b\r\nPRINT 9"_s);
    // The quote becomes \["] and the line end is dropped, so PRINT 9 stays inside the text instead
    // of becoming a command.
    EXPECT_EQ(body(tsc({text})), "TEXT 10,20,\"TSS24.BF2\",0,1,1,\"a\\[\"]bPRINT 9\"\n");
    auto chinese = item(u"奶茶"_s);
    EXPECT_EQ(body(tsc({chinese})), "TEXT 10,20,\"TSS24.BF2\",0,1,1,\"" + toGbk(u"奶茶") + "\"\n");
}

TEST(TscPrinter, bitmaps_come_first_then_the_rest_in_order) {
    QImage picture(16, 2, QImage::Format_ARGB32);
    picture.fill(Qt::black);
    auto img = item(u"https://img.example/a.png"_s, 1, 2);
    img.isIMG = true;
    const QByteArray bytes = body(tsc({item(u"T"_s), img}, 1, 10, {{img.value, picture}}));
    // 16 dots make 2 bytes per row, and 2 rows make 4 bytes; black is a zero bit, hence four zero
    // bytes. The picture is looked up by the item's value, and without it the whole label fails.
    EXPECT_EQ(bytes, QByteArray("BITMAP 1,2,2,2,0,") + QByteArray(4, '\0') + "\nTEXT 10,20,\"TSS24.BF2\",0,1,1,\"T\"\n");
    Result<QByteArray> missing = tsc_printer::printDataGet(0, 1, 10, {img}, {});
    EXPECT_FALSE(missing.ok());
}

}  // namespace
