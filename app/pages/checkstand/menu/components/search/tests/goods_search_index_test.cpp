// The goods search index: what a search text finds on a small menu, and that
// narrowing from the last matches finds exactly what matching every goods
// one by one finds, over random menus and typed, deleted and pasted texts.
#include "pages/checkstand/menu/components/search/goods_search_index.h"
#include "utils/pinyin/pinyin.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {

using namespace kelo;
using namespace Qt::StringLiterals;

GoodsListStruct goods(qint64 id, const QString& name, std::optional<QList<QString>> sns = std::nullopt,
                      std::optional<QList<QString>> codes = std::nullopt) {
    GoodsListStruct g;
    g.id = id;
    g.name = name;
    g.productSns = std::move(sns);
    g.goodsCodes = std::move(codes);
    return g;
}

QList<GoodsListStruct> smallMenu() {
    return {
        goods(1, u"奶茶"_s, QList<QString>{u"6901234567890"_s}, QList<QString>{u"NC01"_s}),
        goods(2, u"绿茶"_s, std::nullopt, QList<QString>{QString()}),
        goods(3, u"Coca可乐"_s),
        goods(4, u"长城饼干"_s),
        goods(5, QString(), QList<QString>{QString()}, QList<QString>{}),
        goods(6, u"🍵抹茶 Latte"_s),
        goods(7, u"a.b*c(1)"_s, QList<QString>{u"[x]"_s}),
        goods(8, u"Tea"_s, std::nullopt, QList<QString>{u"6901234"_s}),
    };
}

std::vector<qint64> ids(const GoodsSearchIndex& index, const std::vector<int>& at) {
    std::vector<qint64> out;
    for (int p : at) out.push_back(index.goodsId(p));
    return out;
}

struct FindCase {
    const char* why;
    QString text;
    std::vector<qint64> found;
};

TEST(GoodsSearchIndexTest, finds_by_pinyin_name_and_codes) {
    GoodsSearchIndex index;
    index.build(smallMenu());
    const FindCase cases[] = {
        {"initials", u"nc"_s, {1}},
        {"initials in capitals, and a goods code as typed", u"NC"_s, {1}},
        {"full pinyin", u"cha"_s, {1, 2, 4, 6}},
        {"u-umlaut typed as v", u"lvcha"_s, {2}},
        {"Chinese name", u"茶"_s, {1, 2, 6}},
        {"Latin name in any case through the pinyin keys", u"LATTE"_s, {6}},
        {"mixed name", u"cocak"_s, {3}},
        {"the most common reading", u"zhangcheng"_s, {4}},
        {"another reading", u"changcheng"_s, {4}},
        {"full barcode", u"6901234567890"_s, {1}},
        {"part of a product number and a goods code", u"6901234"_s, {1, 8}},
        {"goods code is case-sensitive", u"nc01"_s, {}},
        {"name is case-sensitive, pinyin is not", u"TEA"_s, {8}},
        {"regular-expression characters are plain", u".b*c("_s, {7}},
        {"brackets", u"[x]"_s, {7}},
        {"a lone star", u"*"_s, {7}},
        {"emoji", u"🍵"_s, {6}},
        {"half of a surrogate pair", QString(QChar(0xD83C)), {6}},
        {"nothing holds it", u"zzz"_s, {}},
        {"a thousand characters", QString(1000, u'a'), {}},
        {"U+0000 matches nothing", QString(QChar(0)), {}},
        {"empty text: every goods", QString(), {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const FindCase& c : cases) {
        GoodsSearchIndex fresh;
        fresh.build(smallMenu());
        EXPECT_EQ(ids(fresh, fresh.search(c.text)), c.found) << c.why;
        // The same after any other search (the index keeps the last matches).
        (void)index.search(u"c"_s);
        EXPECT_EQ(ids(index, index.search(c.text)), c.found) << c.why << " (after another search)";
    }
}

TEST(GoodsSearchIndexTest, rebuild_forgets_the_last_search) {
    // Forty goods of which one holds "C": the next text "Ca" would only
    // re-check that one, which a rebuilt index must not do.
    const auto menuWithCakeAt = [](int at) {
        QList<GoodsListStruct> menu;
        for (int i = 0; i < 40; ++i) menu.append(goods(100 + i, i == at ? u"Cake"_s : u"面包"_s));
        return menu;
    };
    GoodsSearchIndex index;
    index.build(menuWithCakeAt(0));
    EXPECT_EQ(ids(index, index.search(u"C"_s)), std::vector<qint64>{100});
    index.build(menuWithCakeAt(5));
    EXPECT_EQ(ids(index, index.search(u"Ca"_s)), std::vector<qint64>{105});
    EXPECT_EQ(index.size(), 40);
    index.clear();
    EXPECT_TRUE(index.search(QString()).empty());
    EXPECT_TRUE(index.search(u"Ca"_s).empty());
}

TEST(GoodsSearchIndexTest, keys_of_a_goods) {
    const GoodsSearchKeys k =
        goodsSearchKeys(goods(9, u"Coca可乐"_s, QList<QString>{QString(), u"123"_s}, QList<QString>{u"C1"_s, QString()}));
    EXPECT_EQ(k.goodsId, 9);
    // 可 and 乐 have two readings each: four combinations, the most common first.
    EXPECT_TRUE(k.initials.startsWith(u"cocakl"_s + QChar(0))) << k.initials.toStdString();
    EXPECT_TRUE(k.fullPinyin.startsWith(u"cocakele"_s + QChar(0))) << k.fullPinyin.toStdString();
    EXPECT_EQ(k.fullPinyin.count(QChar(0)), 3);
    // Every combination of readings, the most common first, apart by U+0000.
    const GoodsSearchKeys tea = goodsSearchKeys(goods(10, u"长城"_s));
    EXPECT_EQ(tea.initials, u"zc"_s + QChar(0) + u"cc"_s);
    EXPECT_EQ(tea.fullPinyin, u"zhangcheng"_s + QChar(0) + u"changcheng"_s);
    EXPECT_EQ(k.name, u"Coca可乐"_s);
    EXPECT_EQ(k.productNumbers, QStringList{u"123"_s});
    EXPECT_EQ(k.goodsCodes, QStringList{u"C1"_s});
}

// Goods found by a reading that is not their characters' most common one.
TEST(GoodsSearchIndexTest, finds_goods_by_any_reading_of_their_characters) {
    const QList<GoodsListStruct> menu = {goods(1, u"重庆小面"_s), goods(2, u"长沙米粉"_s), goods(3, u"银行卡充值"_s),
                                         goods(4, u"特调咖啡"_s), goods(5, u"薄荷柠檬水"_s), goods(6, u"刀削面"_s),
                                         goods(7, u"奶茶"_s)};
    GoodsSearchIndex index;
    index.build(menu);
    const std::pair<QString, std::vector<qint64>> cases[] = {
        {u"cq"_s, {1}},        {u"CQ"_s, {1}},          {u"chongqing"_s, {1}}, {u"zhongqing"_s, {1}},
        {u"cs"_s, {2}},        {u"zs"_s, {2}},          {u"yh"_s, {3}},        {u"yinhang"_s, {3}},
        {u"tt"_s, {4}},        {u"bh"_s, {5}},          {u"bohe"_s, {5}},      {u"dxm"_s, {6}},
        {u"daoxue"_s, {6}},    {u"nc"_s, {7}},          {u"mc"_s, {}},  // "zqxm" then "cqxm": no match across two combinations
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(ids(index, index.search(text)), expected) << text.toStdString();
        std::vector<qint64> matched;
        for (const GoodsListStruct& g : menu)
            if (goodsMatch(text, goodsSearchKeys(g))) matched.push_back(g.id);
        EXPECT_EQ(matched, expected) << text.toStdString();
    }
}

// Readings the common pinyin tables give for characters of GB2312 that
// Unihan's Mandarin fields lack: a name is found by them as by the others.
TEST(GoodsSearchIndexTest, finds_names_by_the_readings_unihan_lacks) {
    struct Case {
        QString name;
        QString full;
        QString initials;
    };
    const Case cases[] = {{u"沲江"_s, u"duojiang"_s, u"dj"_s},  {u"呒糖茶"_s, u"futangcha"_s, u"ftc"_s},
                          {u"艹本茶"_s, u"aobencha"_s, u"abc"_s},    {u"鳜鱼"_s, u"jueyu"_s, u"jy"_s},
                          {u"丬字饼"_s, u"panzibing"_s, u"pzb"_s}};
    QList<GoodsListStruct> menu;
    for (const Case& c : cases) menu << goods(menu.size() + 1, c.name);
    GoodsSearchIndex index;
    index.build(menu);
    for (qsizetype i = 0; i < menu.size(); ++i)
        for (const QString& text : {cases[i].full, cases[i].initials})
            EXPECT_EQ(ids(index, index.search(text)), std::vector<qint64>{menu[i].id}) << text.toStdString();
}

// Names with more reading combinations than the keys hold: each reading
// finds them all the same, typed on letter by letter (a one-letter search,
// then narrowing from the last matches) or pasted whole.
TEST(GoodsSearchIndexTest, finds_a_name_by_a_reading_beyond_the_bounded_combinations) {
    // 行 has three readings, so three of them leave 重 (zhong, chong) with
    // its most common one in the combinations; 长 (zhang, chang) twice five.
    const QList<GoodsListStruct> menu = {goods(1, u"行行行重庆小面"_s), goods(2, u"长长长长长沙米粉"_s),
                                         goods(3, u"奶茶"_s)};
    GoodsSearchIndex index;
    index.build(menu);
    const std::pair<QString, std::vector<qint64>> cases[] = {
        {u"c"_s, {1, 2, 3}},  {u"cq"_s, {1}},          {u"hhhcq"_s, {1}},   {u"chongqing"_s, {1}},
        {u"xingchong"_s, {1}}, {u"hangchongq"_s, {1}}, {u"zhongqing"_s, {1}}, {u"czczcs"_s, {2}},
        {u"changzhangchangsha"_s, {2}}, {u"cqm"_s, {}}, {u"chongqingm"_s, {}},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(ids(index, index.search(text)), expected) << "pasted " << text.toStdString();
        std::vector<qint64> matched;
        for (const GoodsListStruct& g : menu)
            if (goodsMatch(text, goodsSearchKeys(g))) matched.push_back(g.id);
        EXPECT_EQ(matched, expected) << text.toStdString();
    }
    // Typed on, each text narrows the last matches: the same as each pasted alone.
    for (const QString& typed : {u"chongqingxiaomian"_s, u"xxxcqxm"_s}) {
        index.search(QString());
        for (qsizetype n = 1; n <= typed.size(); ++n) {
            GoodsSearchIndex pasted;
            pasted.build(menu);
            const std::vector<int> expected = pasted.search(typed.left(n));
            EXPECT_EQ(index.search(typed.left(n)), expected) << typed.left(n).toStdString();
        }
        EXPECT_EQ(ids(index, index.search(typed)), std::vector<qint64>{1}) << typed.toStdString();
    }
}

// A menu-like name: menu words (rich in characters of several readings, as
// 重庆 and 长沙 are), any Chinese character of several readings, any other,
// Latin letters, digits and a space, 2 to 16 characters.
QString menuLikeName(QRandomGenerator& rng, const std::vector<char32_t>& severalReadings,
                     const std::vector<char32_t>& oneReading) {
    static const QStringList words = {
        u"台式"_s, u"重庆"_s, u"小面"_s, u"长沙"_s, u"米粉"_s, u"银行"_s, u"特调"_s, u"薄荷"_s, u"奶茶"_s, u"乐园"_s,
        u"单丛"_s, u"大麦"_s, u"都市"_s, u"曾记"_s, u"朝天椒"_s, u"还魂"_s, u"红曲"_s, u"着色"_s, u"觉醒"_s, u"传奇"_s,
        u"调味"_s, u"行家"_s, u"重量"_s, u"长城"_s, u"和牛"_s, u"蛤蜊"_s, u"卤味"_s, u"便当"_s, u"藏红花"_s, u"牛肉"_s};
    const QString latin = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 "_s;
    const int length = 2 + int(rng.bounded(15));
    QString name;
    while (name.size() < length) {
        const quint32 kind = rng.bounded(10);
        if (kind < 4) name += words[qsizetype(rng.bounded(quint32(words.size())))];
        else if (kind < 7) name += QString::fromUcs4(&severalReadings[rng.bounded(quint32(severalReadings.size()))], 1);
        else if (kind < 9) name += QString::fromUcs4(&oneReading[rng.bounded(quint32(oneReading.size()))], 1);
        else name += latin[qsizetype(rng.bounded(quint32(latin.size())))];
    }
    return name;
}

// What a cashier may type for a name: the initials and the full pinyin of a
// choice of readings (one per character), ASCII in lower case.
std::pair<QString, QString> typedFor(const QString& name, const std::vector<int>& choice) {
    QString initials;
    QString full;
    std::size_t k = 0;
    for (qsizetype i = 0; i < name.size(); ++k) {
        qsizetype len = 1;
        const pinyin::Readings r = pinyin::detail::readingsOf(pinyin::detail::codePointAt(name, i, len));
        if (r.isEmpty()) {
            const QString units = name.sliced(i, len).toLower();
            initials += units;
            full += units;
        } else {
            const QLatin1StringView reading = r[choice[k]];
            initials += reading.front();
            full += reading;
        }
        i += len;
    }
    return {initials, full};
}

// Whether every way of reading a name that a cashier or a pinyin library may
// give finds it: the most common readings, each character's every other
// reading with the rest at their most common, and random combinations.
TEST(GoodsSearchIndexTest, every_reading_finds_the_names_of_large_menus) {
    std::vector<char32_t> severalReadings;
    std::vector<char32_t> oneReading;
    for (char32_t cp = 0x4E00; cp <= 0x9FFF; ++cp) {
        const int readings = pinyin::readings(cp).size();
        if (readings > 1) severalReadings.push_back(cp);
        else if (readings == 1) oneReading.push_back(cp);
    }
    ASSERT_GT(severalReadings.size(), 1000u);
    for (const int menuSize : {5'000, 50'000}) {
        QRandomGenerator rng{quint32(menuSize)};
        QList<GoodsListStruct> menu;
        for (int i = 0; i < menuSize; ++i) menu.append(goods(i, menuLikeName(rng, severalReadings, oneReading)));
        // Searched a stretch of the menu at a time: the same index, at a
        // fraction of the time of the whole menu's scans.
        constexpr int kStretch = 100;
        int found = 0;
        int texts = 0;
        std::vector<QString> missed;
        for (int from = 0; from < menuSize; from += kStretch) {
            GoodsSearchIndex index;
            index.build(menu.mid(from, kStretch));
            for (int at = 0; at < index.size(); ++at) {
                const QString& name = menu[from + at].name;
                std::vector<int> counts;
                for (qsizetype i = 0; i < name.size();) {
                    qsizetype len = 1;
                    counts.push_back(
                        std::max(1, pinyin::detail::readingsOf(pinyin::detail::codePointAt(name, i, len)).size()));
                    i += len;
                }
                std::vector<std::vector<int>> choices{std::vector<int>(counts.size(), 0)};
                for (std::size_t k = 0; k < counts.size(); ++k)
                    for (int r = 1; r < counts[k]; ++r) {
                        choices.push_back(std::vector<int>(counts.size(), 0));
                        choices.back()[k] = r;
                    }
                for (int n = 0; n < 4; ++n) {
                    choices.emplace_back();
                    for (int c : counts) choices.back().push_back(int(rng.bounded(quint32(c))));
                }
                bool all = true;
                for (const std::vector<int>& choice : choices) {
                    const auto [initials, full] = typedFor(name, choice);
                    for (const QString& text : {initials, full}) {
                        ++texts;
                        const std::vector<int>& matches = index.search(text);
                        if (!std::binary_search(matches.begin(), matches.end(), at)) {
                            all = false;
                            if (missed.size() < 10) missed.push_back(name + u" by "_s + text);
                        }
                    }
                }
                found += all ? 1 : 0;
            }
        }
        const double share = 100.0 * found / menuSize;
        std::printf("%d names, %d texts: %d found by every reading (%.3f %%)\n", menuSize, texts, found, share);
        // 99.9 % at least; every name of up to 64 characters is walked by
        // each reading, so today none is missed.
        EXPECT_GE(share, 99.9) << menuSize << " names";
        EXPECT_EQ(found, menuSize) << missed.size() << " missed, such as "
                                   << (missed.empty() ? std::string() : missed.front().toStdString());
    }
}

// Names longer than the walked ones keep the start of their combinations'
// common part once past the first: every text of any combination, short or
// longer than what is kept, typed on or pasted, finds what goodsMatch says.
TEST(GoodsSearchIndexTest, long_names_find_every_bounded_combination) {
    QString tail;
    while (tail.size() < 600) tail += u"芝士奶盖 cheese foam 鲜榨柠檬 50% 少冰; "_s;
    // 长 twice four times: sixteen combinations, then the same tail.
    const QList<GoodsListStruct> menu = {goods(1, u"长长长长"_s + tail), goods(2, u"奶茶"_s),
                                         goods(3, u"Tea 长沙"_s + tail), goods(4, tail + u"长长长长"_s)};
    GoodsSearchIndex index;
    index.build(menu);
    std::vector<GoodsSearchKeys> keys;
    for (const GoodsListStruct& g : menu) keys.push_back(goodsSearchKeys(g));
    const auto expected = [&](const QString& text) {
        std::vector<int> out;
        for (int g = 0; g < int(keys.size()); ++g)
            if (goodsMatch(text, keys[std::size_t(g)])) out.push_back(g);
        return out;
    };
    QRandomGenerator rng(5);
    int foundLong = 0;
    for (const GoodsListStruct& g : menu) {
        for (const pinyin::PinyinKeys& combination : pinyin::allKeys(g.name)) {
            for (const QString& key : {combination.initials, combination.full}) {
                for (const int length : {3, 40, 257, 258, 300, 700}) {
                    const qsizetype from = qsizetype(rng.bounded(quint32(std::min<qsizetype>(12, key.size()))));
                    const QString text = key.mid(from, length);
                    for (const QString& t : {text, QString(text.left(text.size() - 1) + u'#')}) {
                        const std::vector<int> want = expected(t);
                        EXPECT_EQ(index.search(t), want) << g.id << " " << t.left(40).toStdString() << " of " << t.size();
                        foundLong += std::count(want.begin(), want.end(), 0);
                    }
                }
            }
        }
    }
    EXPECT_GT(foundLong, 100);
    // Typed on past what is kept: each text narrows the last matches.
    const QString typed = pinyin::allKeys(menu[0].name).last().full.left(400);
    index.search(QString());
    for (qsizetype n = 1; n <= typed.size(); n += 7) EXPECT_EQ(index.search(typed.left(n)), expected(typed.left(n))) << n;
    EXPECT_EQ(ids(index, index.search(typed)), std::vector<qint64>{1});
}

// Random menus of names from a small alphabet (so that texts often match),
// searched with texts typed on, deleted back and pasted: the index answers
// what goodsMatch says of each goods.
TEST(GoodsSearchIndexTest, agrees_with_matching_each_goods) {
    const QString alphabet = u"奶茶绿长城可乐aAbBzZ019 🍵.*"_s;
    QRandomGenerator rng(17);
    const auto randomText = [&](int maxLen) {
        QString s;
        const int len = int(rng.bounded(maxLen + 1));
        for (int i = 0; i < len; ++i) {
            const int at = int(rng.bounded(alphabet.size()));
            // Keep surrogate pairs whole most of the time.
            if (alphabet[at].isLowSurrogate()) s.append(alphabet[at - 1]);
            s.append(alphabet[at]);
            if (alphabet[at].isHighSurrogate() && rng.bounded(4) != 0) s.append(alphabet[at + 1]);
        }
        return s;
    };
    for (int round = 0; round < 20; ++round) {
        QList<GoodsListStruct> menu;
        std::vector<GoodsSearchKeys> keys;
        for (int i = 0; i < 300; ++i) {
            std::optional<QList<QString>> sns;
            if (rng.bounded(2)) sns = QList<QString>{randomText(5), QString()};
            menu.append(goods(i, randomText(8), sns, QList<QString>{randomText(4)}));
            keys.push_back(goodsSearchKeys(menu.back()));
        }
        GoodsSearchIndex index;
        index.build(menu);
        QString text;
        for (int step = 0; step < 60; ++step) {
            const quint32 move = rng.bounded(10);
            if (move < 6) text += randomText(1);       // typed on
            else if (move < 8) text.chop(1);           // deleted back
            else text = randomText(3);                 // pasted
            std::vector<int> expected;
            for (int g = 0; g < int(keys.size()); ++g)
                if (goodsMatch(text, keys[std::size_t(g)])) expected.push_back(g);
            ASSERT_EQ(index.search(text), expected) << "round " << round << " step " << step << " text "
                                                    << text.toStdString();
        }
    }
}

}  // namespace
