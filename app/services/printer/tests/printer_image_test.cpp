/*
 * Checks the exact bits made from small in-memory pictures for receipt and label printers.
 * Solid-colour images go through escRasterOf for receipts and tscBitmapOf for labels, where the
 * bits have opposite meanings: a set bit is a black dot on a receipt and a blank one on a label.
 * Encoded bytes go through decode, whose failure text depends on the intended use.
 */
#include "services/printer/kelo_printer_image.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

using namespace kelo;
using namespace kelo::printer_image;

namespace {

QImage filled(int w, int h, QColor colour) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The raster header holds its sizes low byte first: 575 rows are stored as 3f 02. The quint8 casts
// stop bytes above 0x7f from turning negative. The raster must hold at least the eight header
// bytes.
int rowBytes(const QByteArray& raster) { return quint8(raster[4]) | quint8(raster[5]) << 8; }
int rows(const QByteArray& raster) { return quint8(raster[6]) | quint8(raster[7]) << 8; }

TEST(PrinterImage, receipt_pictures_shrink_to_the_paper_and_never_grow) {
    struct Case {
        QSize size;
        int widthMm;
        int rowBytes, rows;
    };
    // Row bytes round up and heights round down: 300 dots need 38 bytes, and 1000 × 500 on 383
    // dots gives 191 rows, not 191.5.
    for (const Case& c : {Case{{300, 10}, 72, 38, 10}, Case{{1000, 500}, 48, 48, 191}, Case{{1000, 1000}, 72, 72, 575}}) {
        const QByteArray r = escRasterOf(filled(c.size.width(), c.size.height(), Qt::black), c.widthMm);
        EXPECT_EQ(rowBytes(r), c.rowBytes) << c.size.width();
        EXPECT_EQ(rows(r), c.rows) << c.size.width();
        EXPECT_EQ(r.size(), 8 + c.rowBytes * c.rows);
    }
    // 300 dots: the last four bits of every row stay blank.
    const QByteArray r = escRasterOf(filled(300, 1, Qt::black), 72);
    EXPECT_EQ(quint8(r.at(8 + 37)), 0xf0);
    // Both widths are eight dots per millimetre less one: 48 × 8 - 1 = 383.
    EXPECT_EQ(dotsForMillimetres(48), 383);
    EXPECT_EQ(dotsForMillimetres(72), 575);
}

TEST(PrinterImage, luminance_182_prints_and_183_does_not) {
    EXPECT_TRUE(isDark(qRgb(182, 182, 182)));
    EXPECT_FALSE(isDark(qRgb(183, 183, 183)));
    const QByteArray r = escRasterOf(filled(2, 1, QColor(182, 182, 182)), 72);
    EXPECT_EQ(quint8(r.at(8)), 0xc0);
    // Two blank pixels and six spare bits are all set, hence 0xff.
    EXPECT_EQ(tscBitmapOf(filled(2, 1, QColor(183, 183, 183)), 480, 320).bitmapData, QByteArray(1, char(0xff)));
}

TEST(PrinterImage, transparent_pixels_stay_blank_on_receipts_and_labels) {
    // The colour under the zero alpha is black, so a test of luminance alone would print these
    // pixels.
    const QImage clear = filled(8, 1, QColor(0, 0, 0, 0));
    EXPECT_EQ(quint8(escRasterOf(clear, 72).at(8)), 0x00);
    EXPECT_EQ(tscBitmapOf(clear, 480, 320).bitmapData, QByteArray(1, char(0xff)));
    const QImage preview = thresholdPreviewOf(clear, 480, 320);
    EXPECT_EQ(preview.pixel(0, 0), qRgba(255, 255, 255, 0));
    EXPECT_EQ(thresholdPreviewOf(filled(1, 1, Qt::black), 480, 320).pixel(0, 0), qRgba(0, 0, 0, 255));
}

TEST(PrinterImage, label_bitmaps_fit_their_box_with_spare_bits_set) {
    const TscBitmapData big = tscBitmapOf(filled(640, 480, Qt::black), 480, 320);
    // The picture is halved to 320 × 240, giving 40 bytes a row.
    EXPECT_EQ(big.widthBytes, 40);
    EXPECT_EQ(big.bitmapHeight, 240);
    EXPECT_EQ(big.bitmapData, QByteArray(40 * 240, '\0'));
    const TscBitmapData narrow = tscBitmapOf(filled(100, 1, Qt::black), 480, 320);
    EXPECT_EQ(narrow.widthBytes, 13);
    // 100 dots take 13 bytes; the last holds four black dots as zeros and four spare bits as ones.
    EXPECT_EQ(quint8(narrow.bitmapData.at(12)), 0x0f);
    EXPECT_EQ(labelSize({1000, 10}, 480, 320), QSize(320, 3));
}

TEST(PrinterImage, undecodable_and_oversized_pictures_fail_with_their_texts) {
    struct Case {
        QByteArray bytes;
        Use use;
        const char* text;
    };
    const QByteArray huge = png(QImage(1, 1, QImage::Format_ARGB32));
    // A PNG header that claims 50,000 × 50,000 pixels.
    QByteArray claimed = huge;
    const char dims[] = {0, 0, char(0xc3), 0x50, 0, 0, char(0xc3), 0x50};
    // Width and height sit at offset 16, after the signature, chunk length and chunk type, most
    // significant byte first; 0xc350 is 50,000.
    claimed.replace(16, 8, QByteArray(dims, 8));
    quint32 crc = 0xffffffff;  // the header chunk's checksum, so the size is read
    // The checksum covers the chunk type and its 13 data bytes, 17 from offset 12, and is stored
    // right behind them at 29.
    for (char ch : claimed.mid(12, 17)) {
        crc ^= quint8(ch);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    crc = ~crc;
    const char crcBytes[] = {char(crc >> 24), char(crc >> 16), char(crc >> 8), char(crc)};
    claimed.replace(29, 4, QByteArray(crcBytes, 4));
    // Thirty bytes keep the PNG signature but end inside the header's checksum.
    const Case cases[] = {
        {"<html>not found</html>", Use::receipt, "Unsupported or invalid printer image"},
        {"<html>not found</html>", Use::label, "Failed to decode image"},
        {huge.left(30), Use::label, "Failed to decode image"},
        {claimed, Use::receipt, "Unsupported or invalid printer image (50000 × 50000 pixels)"},
    };
    for (const Case& c : cases) {
        Result<QImage> r = decode(c.bytes, c.use);
        ASSERT_FALSE(r.ok());
        EXPECT_TRUE(r.error().message.startsWith(QString::fromUtf8(c.text))) << r.error().message.toStdString();
    }
    Result<QImage> ok = decode(png(filled(3, 2, Qt::red)), Use::receipt);
    ASSERT_TRUE(ok.ok());
    EXPECT_EQ(ok->size(), QSize(3, 2));
}

}  // namespace
