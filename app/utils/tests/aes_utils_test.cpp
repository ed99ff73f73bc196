/*
 * Checks AES-256-CBC encryption with Base64 output by comparing it with the openssl command-line
 * tool, which is given the same text, key and vector. Other tests cover keys and vectors of the
 * wrong size, whose error text must not repeat the plain text or the start of the key, and the
 * fallback to a key read from the environment when the caller passes none.
 */
#include "utils/aes_utils.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace kelo;

namespace {

// 10 digits and the letters a to v make 32 bytes, the key length of AES-256. The vector below has
// 16 ASCII characters, so it is also 16 bytes in UTF-8, one cipher block.
const QByteArray testKey = QByteArrayLiteral("0123456789abcdefghijklmnopqrstuv");
const QString testIv = QStringLiteral("0123456789abcdef");

// The same encryption done by the openssl command-line tool.
QString opensslEncrypt(const QByteArray& plain, const QByteArray& key, const QByteArray& iv) {
    QProcess p;
    // The tool takes key and vector as hex. -A keeps the Base64 on one line; without it the result
    // for the 1000-character text would contain line breaks and not match.
    p.start(
        QStringLiteral("openssl"),
        {QStringLiteral("enc"), QStringLiteral("-aes-256-cbc"), QStringLiteral("-K"), QString::fromLatin1(key.toHex()),
         QStringLiteral("-iv"), QString::fromLatin1(iv.toHex()), QStringLiteral("-base64"), QStringLiteral("-A")});
    if (!p.waitForStarted()) return QStringLiteral("<openssl did not start>");
    p.write(plain);
    // End of input lets openssl write the final padded block and exit; without it waitForFinished
    // would run into its timeout.
    p.closeWriteChannel();
    p.waitForFinished();
    return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
}

}  // namespace

TEST(AESUtils, matches_the_openssl_tool_on_the_same_key_vector_and_text) {
    if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty()) GTEST_SKIP() << "no openssl tool";
    const QString texts[] = {
        QString(),                           // padding only
        QStringLiteral("0123456789abcdef"),  // one full block, then a block of padding
        QStringLiteral("pa55word-1717171717171"),
        QStringLiteral("密码-1717171717171"),
        QString(1000, QLatin1Char('x')),
    };
    for (const QString& text : texts) {
        Result<QString> mine = AESUtils::encrypt(text, testIv, testKey);
        ASSERT_TRUE(mine) << mine.error().message.toStdString();
        EXPECT_EQ(*mine, opensslEncrypt(text.toUtf8(), testKey, testIv.toUtf8())) << text.toStdString();
    }
}

TEST(AESUtils, a_missing_or_wrong_sized_key_or_vector_is_an_error_that_names_no_secret) {
    struct Case {
        QByteArray key;
        QString iv;
    } cases[] = {
        {QByteArray(), testIv},
        {testKey.left(31), testIv},
        {testKey + 'x', testIv},
        {testKey, testIv.left(15)},
        {testKey, QStringLiteral("0123456789abcde密")},  // 16 characters, 18 bytes
    };
    for (const Case& c : cases) {
        Result<QString> r = AESUtils::encrypt(QStringLiteral("hunter2"), c.iv, c.key);
        ASSERT_FALSE(r) << c.key.constData() << " / " << c.iv.toStdString();
        EXPECT_EQ(r.error().kind, Error::Kind::Argument);
        EXPECT_FALSE(r.error().message.contains(QStringLiteral("hunter2")));
        // A QString contains the empty string, so the check would fail for the empty key.
        if (!c.key.isEmpty()) {
            EXPECT_FALSE(r.error().message.contains(QString::fromLatin1(c.key.left(8))));
        }
    }
}

TEST(AESUtils, the_configured_key_comes_from_the_environment) {
    qputenv("KELO_AES_KEY", testKey);
    Result<QString> configured = AESUtils::encrypt(QStringLiteral("x"), testIv);
    // Unset before the first assertion, because a failing ASSERT leaves the test at once and the
    // variable would stay set for later tests.
    qunsetenv("KELO_AES_KEY");
    ASSERT_TRUE(configured);
    EXPECT_EQ(*configured, *AESUtils::encrypt(QStringLiteral("x"), testIv, testKey));
    if (AESUtils::keySetting().isEmpty()) {
        EXPECT_FALSE(AESUtils::encrypt(QStringLiteral("x"), testIv));
    }
}
