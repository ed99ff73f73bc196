// Pinyin keys over the table generated from the system's Unihan readings.
#include "utils/pinyin/pinyin.h"

#include <QSet>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using kelo::pinyin::full;
using kelo::pinyin::initials;
using kelo::pinyin::keys;
using kelo::pinyin::reading;
using namespace Qt::StringLiterals;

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

// Names people search by a reading that is not the character's most common
// one; every combination is a key, the most common first.
TEST(PinyinAllKeys, hold_every_reading_people_type) {
    struct Case {
        const char16_t* name;
        const char16_t* initials;
        const char16_t* full;
    };
    const Case cases[] = {
        {u"重庆小面", u"cqxm", u"chongqingxiaomian"}, {u"长沙臭豆腐", u"cscdf", u"changshachoudoufu"},
        {u"银行", u"yh", u"yinhang"},                {u"特调", u"tt", u"tetiao"},
        {u"薄荷", u"bh", u"bohe"},                   {u"刀削面", u"dxm", u"daoxiaomian"},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf16(c.name);
        const QList<kelo::pinyin::PinyinKeys> all = kelo::pinyin::allKeys(name);
        ASSERT_FALSE(all.isEmpty());
        EXPECT_EQ(all.front().initials, keys(name).initials) << name.toStdString();
        EXPECT_EQ(all.front().full, keys(name).full) << name.toStdString();
        const bool found = std::any_of(all.begin(), all.end(), [&](const kelo::pinyin::PinyinKeys& k) {
            return k.initials == QString::fromUtf16(c.initials) && k.full == QString::fromUtf16(c.full);
        });
        EXPECT_TRUE(found) << name.toStdString();
    }
    // A character with one reading gives one combination.
    EXPECT_EQ(kelo::pinyin::allKeys(u"奶茶").size(), 1);
}

TEST(PinyinAllKeys, are_bounded_for_names_full_of_characters_with_several_readings) {
    // 行 has three readings: twenty of them would make 3^20 combinations.
    const QString name = QString(20, QChar(u'行'));
    const QList<kelo::pinyin::PinyinKeys> all = kelo::pinyin::allKeys(name);
    EXPECT_LE(all.size(), kelo::pinyin::kMaxVariants);
    EXPECT_EQ(all.size(), 9);  // the first two characters vary (3 × 3), the third would pass 16
    EXPECT_EQ(all.front().full, full(name));
    QSet<QString> distinct;
    for (const auto& k : all) distinct.insert(k.full);
    EXPECT_EQ(distinct.size(), all.size());
    EXPECT_EQ(kelo::pinyin::allKeys(QString(), 16).size(), 1);
}

// Every reading without the bound: what some combination's keys hold, and
// nothing else, for names whose combinations pass kMaxVariants.
TEST(PinyinAnyReading, finds_what_some_combination_holds_and_nothing_more) {
    const QString names[] = {u"行行行重庆小面"_s, u"长长长长长沙"_s, u"Coca可乐重"_s, u"薄荷银行调"_s,
                             QString(QChar(0xD83C)) + QChar(0xDF75) + u"重长Ab"_s};
    for (const QString& name : names) {
        const QList<kelo::pinyin::PinyinKeys> all = kelo::pinyin::allKeys(name, 1 << 20);
        const auto held = [&](const QString& text) {
            return std::any_of(all.begin(), all.end(), [&](const kelo::pinyin::PinyinKeys& k) {
                return k.initials.contains(text) || k.full.contains(text);
            });
        };
        QSet<QString> parts;
        for (const auto& k : all)
            for (const QString* key : {&k.initials, &k.full})
                for (qsizetype from = 0; from < key->size(); ++from)
                    for (qsizetype len = 1; len <= 7 && from + len <= key->size(); ++len) parts.insert(key->mid(from, len));
        for (const QString& part : parts) {
            EXPECT_TRUE(kelo::pinyin::anyReadingContains(name, part)) << name.toStdString() << " / " << part.toStdString();
            // The same with its last letter changed: held or not, as the combinations say.
            for (char16_t c = u'a'; c <= u'z'; c += 5) {
                QString other = part;
                other.back() = QChar(c);
                EXPECT_EQ(kelo::pinyin::anyReadingContains(name, other), held(other))
                    << name.toStdString() << " / " << other.toStdString();
            }
        }
        EXPECT_TRUE(kelo::pinyin::anyReadingContains(name, QString()));
    }
    EXPECT_FALSE(kelo::pinyin::anyReadingContains(QString(), u"a"_s));
}

// The keys are read through tables of their own, made for speed from the
// reading table: every code point, alone and between two others, must give
// what its most common reading (or the point itself) gives.
TEST(PinyinKeys, every_code_point_gives_its_most_common_reading) {
    qsizetype read = 0;
    for (char32_t cp = 0; cp < 0x110000; ++cp) {
        if (cp >= 0xD800 && cp < 0xE000) continue;
        const QString alone = QString::fromUcs4(&cp, 1);
        const QLatin1StringView r = reading(cp);
        QString other = alone;
        if (cp >= U'A' && cp <= U'Z') other = QString(QChar(char16_t(cp + 32)));
        const QString expectInitials = r.isEmpty() ? other : QString(r.front());
        const QString expectFull = r.isEmpty() ? other : QString(r);
        read += r.isEmpty() ? 0 : 1;
        const QString between = u"a" + alone + u"茶", before = alone + u"1";
        if (initials(alone) != expectInitials || full(alone) != expectFull ||
            initials(between) != u"a" + expectInitials + u"c" || full(before) != expectFull + u"1") {
            ADD_FAILURE() << "U+" << QString::number(uint(cp), 16).toStdString() << " gives "
                          << initials(alone).toStdString() << " / " << full(alone).toStdString();
            break;
        }
    }
    EXPECT_GT(read, 40000);  // the table's ideographs, the planes beyond the first among them
}

TEST(PinyinKeys, lone_surrogates_pass_through_unchanged) {
    const QString text = QString(QChar(0xD83D)) + u"茶" + QChar(0xDC00);
    EXPECT_EQ(initials(text), QString(QChar(0xD83D)) + u"c" + QChar(0xDC00));
    EXPECT_EQ(full(text), QString(QChar(0xD83D)) + u"cha" + QChar(0xDC00));
}

}  // namespace
