/*
 * Grabs the widget into an image without showing it and judges the picture: a decoder must read
 * the text back, module edges must fall on exact pixels, and unusable data must leave plain white.
 * Every view is fixed at 200 × 200, which the pixel numbers below rely on.
 */
#include "widgets/common/kelo_qr_code_view.h"

#include "widgets/common/tests/qr_decode_util.h"
#include "widgets/common/tests/widget_test_util.h"

#include <gtest/gtest.h>

namespace kelo {
namespace {

TEST(KeloQrCodeView, draws_a_code_a_scanner_reads_back) {
    const QString texts[] = {
        QStringLiteral("weixin://wxpay/bizpayurl?pr=Ab12Cd3"),
        QStringLiteral("https://qr.alipay.com/bax03431ljhokirwl38f00a7"),
        QStringLiteral("https://qr.95516.com/00010000/01116734958612345678901234567890123456789012345678901234"),
    };
    for (const QString& text : texts) {
        KeloQrCodeView view;
        view.setFixedSize(200, 200);
        view.setData(text.toUtf8());
        const QImage shot = view.grab().toImage();
        EXPECT_EQ(shot.size(), QSize(200, 200));
        EXPECT_EQ(test::decodeQrCodes(shot), QStringList{text});
    }
}

TEST(KeloQrCodeView, code_is_centred_in_whole_pixels_per_module) {
    KeloQrCodeView view;
    view.setFixedSize(200, 200);
    view.setData(QByteArrayLiteral("abc"));  // version 1: 21 modules, 9 px each
    ASSERT_EQ(view.matrix().size(), 21);
    // 200 / 21 gives 9 whole pixels per module, so the code is 21 × 9 = 189 wide; the 11 pixels
    // left over, halved and rounded down, put it 5 from the left and top.
    EXPECT_EQ(view.codeRect(), QRect(5, 5, 189, 189));
    const QImage shot = view.grab().toImage();
    EXPECT_EQ(shot.pixelColor(5, 5), QColor(Qt::black));  // the finder's corner
    EXPECT_EQ(shot.pixelColor(4, 4), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(5 + 9, 5 + 9), QColor(Qt::white));  // the finder's light ring
}

TEST(KeloQrCodeView, without_data_or_with_data_too_long_it_is_a_white_box) {
    // The largest QR version holds fewer than 3000 bytes, so 4000 cannot be encoded.
    for (const QByteArray& data : {QByteArray(), QByteArray(4000, 'x')}) {
        KeloQrCodeView view;
        view.setFixedSize(200, 200);
        // A drawable code goes in first, so the checks also prove that the second call clears the
        // old matrix.
        view.setData(QByteArrayLiteral("first"));
        view.setData(data);
        EXPECT_TRUE(view.matrix().isEmpty());
        EXPECT_TRUE(view.codeRect().isEmpty());
        const QImage shot = view.grab().toImage();
        EXPECT_EQ(shot.size(), QSize(200, 200));
        bool allWhite = true;
        for (int y = 0; y < shot.height() && allWhite; y += 7)
            for (int x = 0; x < shot.width() && allWhite; x += 7) allWhite = shot.pixelColor(x, y) == QColor(Qt::white);
        EXPECT_TRUE(allWhite);
    }
}

}  // namespace
}  // namespace kelo
