/*
 * Tests encodeQrCode and the QrMatrix it returns, from the size chosen for a payload to the fixed
 * patterns, repeatability and the errors. Each test encodes bytes and reads single modules through
 * dark(x, y), x being the column. hasFinderAt is the shared probe for the corner patterns.
 */
#include "utils/qr_code.h"

#include <gtest/gtest.h>

namespace kelo {
namespace {

// The 7 × 7 finder pattern whose top-left module is (x, y): a dark ring, a
// light ring and a dark 3 × 3 core.
bool hasFinderAt(const QrMatrix& m, int x, int y) {
    for (int dy = 0; dy < 7; ++dy) {
        for (int dx = 0; dx < 7; ++dx) {
            // Distance from the centre module, counted in square rings: 3 is the border, 2 the
            // light ring, 1 and 0 the core. For example dx = 1, dy = 3 gives max(2, 0) = 2, so
            // light.
            const int ring = std::max(std::abs(dx - 3), std::abs(dy - 3));
            const bool expectDark = ring != 2;
            if (m.dark(x + dx, y + dy) != expectDark) return false;
        }
    }
    return true;
}

// size is in modules per side, 17 + 4 × version: 21 for version 1, 25 for version 2, 177 for
// version 40.
struct SizeCase {
    int bytes;
    QrErrorLevel level;
    int size;
};

TEST(QrCode, picks_the_smallest_version_that_holds_the_data) {
    // 8-bit capacities: version 1-M 14 bytes, version 2-M 26, version 1-L 17, version 40-L 2953.
    const SizeCase cases[] = {
        {1, QrErrorLevel::Medium, 21},  {14, QrErrorLevel::Medium, 21}, {15, QrErrorLevel::Medium, 25},
        {17, QrErrorLevel::Low, 21},    {18, QrErrorLevel::Low, 25},    {2953, QrErrorLevel::Low, 177},
    };
    for (const auto& c : cases) {
        auto m = encodeQrCode(QByteArray(c.bytes, 'a'), c.level);
        ASSERT_TRUE(m) << c.bytes;
        EXPECT_EQ(m->size(), c.size) << c.bytes;
    }
}

TEST(QrCode, matrix_has_the_three_finder_patterns_and_timing_rows) {
    auto m = encodeQrCode(QByteArrayLiteral("weixin://wxpay/bizpayurl?pr=AbC123"));
    ASSERT_TRUE(m);
    const int n = m->size();
    EXPECT_TRUE(hasFinderAt(*m, 0, 0));
    EXPECT_TRUE(hasFinderAt(*m, n - 7, 0));
    EXPECT_TRUE(hasFinderAt(*m, 0, n - 7));
    EXPECT_FALSE(hasFinderAt(*m, n - 7, n - 7));
    // Row and column 6 alternate between the finders, starting dark.
    for (int i = 8; i < n - 8; ++i) {
        // Finders and their light separators cover 0 to 7 and n - 8 to n - 1, hence the loop's
        // bounds.
        EXPECT_EQ(m->dark(i, 6), i % 2 == 0) << i;
        EXPECT_EQ(m->dark(6, i), i % 2 == 0) << i;
    }
    // Coordinates outside the matrix read as light.
    EXPECT_FALSE(m->dark(-1, 0));
    EXPECT_FALSE(m->dark(0, n));
}

TEST(QrCode, different_data_give_different_matrices_and_same_data_the_same) {
    auto a = encodeQrCode(QByteArrayLiteral("https://pay.example/1"));
    auto b = encodeQrCode(QByteArrayLiteral("https://pay.example/2"));
    auto a2 = encodeQrCode(QByteArrayLiteral("https://pay.example/1"));
    ASSERT_TRUE(a && b && a2);
    int differ = 0, same = 0;
    for (int y = 0; y < a->size(); ++y) {
        for (int x = 0; x < a->size(); ++x) {
            // Both payloads have 21 bytes, so a's size also bounds b. Both counters count unequal
            // modules.
            differ += a->dark(x, y) != b->dark(x, y);
            same += a->dark(x, y) != a2->dark(x, y);
        }
    }
    EXPECT_GT(differ, 0);
    EXPECT_EQ(same, 0);
}

TEST(QrCode, binary_and_cjk_bytes_encode) {
    QByteArray bytes;
    for (int i = 0; i < 256; ++i) bytes.append(char(i));
    EXPECT_TRUE(encodeQrCode(bytes));
    EXPECT_TRUE(encodeQrCode(QStringLiteral("会员码 123").toUtf8()));
}

TEST(QrCode, empty_and_oversized_data_are_errors) {
    auto empty = encodeQrCode({});
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error().kind, Error::Kind::Argument);
    // One byte more than version 40-L holds.
    auto big = encodeQrCode(QByteArray(2954, 'a'), QrErrorLevel::Low);
    ASSERT_FALSE(big);
    EXPECT_EQ(big.error().kind, Error::Kind::Range);
    EXPECT_TRUE(QrMatrix().isEmpty());
}

}  // namespace
}  // namespace kelo
