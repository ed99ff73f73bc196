#include "utils/freed_memory.h"

#include <QString>

#include <gtest/gtest.h>

namespace kelo {
namespace {

// The copy's bytes are toUtf8's, whether it is small or lies in pages of its
// own; a large one leaves no block of the heap behind once it is gone.
TEST(Utf8Copy, holds_the_texts_utf8_small_and_large) {
    const qsizetype large = kReturnFreedMemoryFrom;
    const QString texts[] = {
        QString(),
        QStringLiteral("珍珠奶茶 x1"),
        QString(large, QLatin1Char('y')),
        QString(large / 3, QChar(u'茶')) + QStringLiteral("\"}") + QChar(0xD800),  // a lone surrogate at the end
        QString(64 * 1024 - 1, QLatin1Char('a')) + QString::fromUcs4(U"\U0001F600") + QChar(0xDC00) +
            QString(large, QLatin1Char('b')),  // a pair across the copy's slices, a lone low surrogate after it
    };
    for (const QString& text : texts) {
        const Utf8Copy copy(text);
        EXPECT_EQ(copy.view(), QByteArrayView(text.toUtf8())) << text.size();
    }
}

}  // namespace
}  // namespace kelo
