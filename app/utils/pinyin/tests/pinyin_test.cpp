// Pinyin keys over the table generated from the system's Unihan readings.
#include "utils/pinyin/pinyin.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

using kelo::pinyin::full;
using kelo::pinyin::initials;
using kelo::pinyin::keys;
using kelo::pinyin::reading;

struct KeysCase {
    const char16_t* text;
    const char16_t* initials;
    const char16_t* full;
};

// Named in the test list by its full pinyin, the same from run to run.
void PrintTo(const KeysCase& c, std::ostream* os) { *os << QString::fromUtf16(c.full).toStdString(); }

class PinyinTest : public ::testing::TestWithParam<KeysCase> {};

TEST_P(PinyinTest, gives_initials_and_full_pinyin) {
    const KeysCase& c = GetParam();
    const QString text = QString::fromUtf16(c.text);
    const auto k = keys(text);
    EXPECT_EQ(k.initials, QString::fromUtf16(c.initials)) << text.toStdString();
    EXPECT_EQ(k.full, QString::fromUtf16(c.full)) << text.toStdString();
    // The one-key functions agree with the pair.
    EXPECT_EQ(initials(text), k.initials);
    EXPECT_EQ(full(text), k.full);
}

INSTANTIATE_TEST_SUITE_P(
    Names, PinyinTest,
    ::testing::Values(
        KeysCase{u"奶茶", u"nc", u"naicha"},
        KeysCase{u"绿茶", u"lc", u"lvcha"},              // ü is written v
        KeysCase{u"中华", u"zh", u"zhonghua"},           // zh gives z
        KeysCase{u"长", u"z", u"zhang"},                 // several readings: the first one
        KeysCase{u"嗯", u"n", u"n"},                     // a reading without vowel
        KeysCase{u"Coca可乐", u"cocakl", u"cocakele"},   // ASCII letters lower-cased
        KeysCase{u"\U00020000茶", u"hc", u"hecha"},      // extension B: one character
        KeysCase{u"\U000228F5", u"c", u"chu"},           // read only in the Hanyu dictionary
        KeysCase{u"12号", u"12h", u"12hao"},
        KeysCase{u"奶 茶", u"n c", u"nai cha"},
        KeysCase{u"\t", u"\t", u"\t"},
        KeysCase{u"🍵奶茶", u"🍵nc", u"🍵naicha"},        // emoji pass through whole
        KeysCase{u"Éclair Ｃ", u"Éclair Ｃ", u"Éclair Ｃ"}, // only ASCII letters change case
        KeysCase{u"（大）", u"（d）", u"（da）"},
        KeysCase{u"", u"", u""}));

TEST(PinyinReading, answers_one_syllable_or_nothing) {
    EXPECT_EQ(reading(U'中'), QLatin1StringView("zhong"));
    EXPECT_EQ(reading(0x20000), QLatin1StringView("he"));
    for (char32_t none : {char32_t(0), char32_t('a'), char32_t(0x3000), char32_t(0xD83D), char32_t(0x1F375),
                          char32_t(0x10FFFF), char32_t(0x110000), char32_t(0xFFFFFFFF)})
        EXPECT_TRUE(reading(none).isEmpty()) << std::hex << quint32(none);
}

TEST(PinyinReading, every_common_character_reads_as_plain_letters) {
    QSet<QString> syllables;
    int unread = 0;
    for (char32_t cp = 0x4E00; cp <= 0x9FA5; ++cp) {
        const QLatin1StringView r = reading(cp);
        // A handful (old unit characters such as 兙 "decagram") have no
        // Mandarin reading in Unihan at all.
        if (r.isEmpty()) {
            ++unread;
            continue;
        }
        for (char ch : r) ASSERT_TRUE(ch >= 'a' && ch <= 'z') << std::hex << quint32(cp) << " " << r.data();
        syllables.insert(QString(r));
    }
    EXPECT_LT(unread, 20);
    EXPECT_TRUE(reading(U'兙').isEmpty());
    // Toneless Mandarin has a little over 400 syllables; far more would mean
    // tone marks or separators slipped through.
    EXPECT_GT(syllables.size(), 380);
    EXPECT_LT(syllables.size(), 440);
}

TEST(PinyinKeys, lone_surrogates_pass_through_unchanged) {
    const QString text = QString(QChar(0xD83D)) + u"茶" + QChar(0xDC00);
    EXPECT_EQ(initials(text), QString(QChar(0xD83D)) + u"c" + QChar(0xDC00));
    EXPECT_EQ(full(text), QString(QChar(0xD83D)) + u"cha" + QChar(0xDC00));
}

}  // namespace
