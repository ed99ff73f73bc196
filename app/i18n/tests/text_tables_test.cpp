// The complete text tables: every namespace in table order, and every key of
// shown_texts.tsv (the texts the system shows, by key) in both tables, in its
// order, with its kind, its parameters and each text that is fixed of it.
#include "i18n/translations.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QVariantMap>

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace kelo {
namespace {

using namespace Qt::StringLiterals;

struct TableRow {
    int position = 0;
    const detail::TextRow* row = nullptr;
};

QHash<QString, TableRow> rowsByKey(std::span<const detail::TextRowSpan> parts, QStringList* order) {
    QHash<QString, TableRow> out;
    int position = 0;
    for (const detail::TextRowSpan& part : parts) {
        order->append(detail::view(part.ns).toString());
        for (qsizetype i = 0; i < part.size; ++i)
            out.insert(detail::view(part.rows[i].key).toString(), {position++, &part.rows[i]});
    }
    return out;
}

TEST(TextTables, hold_every_namespace_in_table_order) {
    const QStringList expected{u"account"_s,      u"vazovevPsi"_s, u"checkstand"_s,   u"common"_s,      u"customer"_s,
                               u"deposit"_s,      u"desk"_s,       u"feedback"_s,     u"finance"_s,     u"goods"_s,
                               u"onAccount"_s,    u"order"_s,      u"orderCalling"_s, u"reserve"_s,     u"saveLiquor"_s,
                               u"secondaryScreen"_s, u"services"_s, u"settings"_s,    u"settlement"_s,  u"verify"_s,
                               u"widgets"_s};
    QStringList zhOrder, enOrder;
    rowsByKey(detail::chineseRows(), &zhOrder);
    const auto en = rowsByKey(detail::englishRows(), &enOrder);
    EXPECT_EQ(zhOrder, expected);
    EXPECT_EQ(enOrder, expected);
    int enCurrency = 0;
    for (const TableRow& r : en)
        if (!r.row->tpl && detail::view(r.row->text).contains(u"__CURRENCY_SYMBOL__")) ++enCurrency;
    EXPECT_EQ(enCurrency, 1);  // deposit.common.currencyUnit alone; the pickers' price header is plain "Price"
    EXPECT_EQ((*TranslationsEn()[u"deposit.common.currencyUnit"]).text(), u"__CURRENCY_SYMBOL__");
}

// One line of shown_texts.tsv.
struct ShownText {
    int line = 0;
    QString key;
    QStringList parameters;
    QString zh, en;  // "=" and the text, "^" and its beginning, or empty: only the key is fixed
};

QString unescape(QStringView s) {
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'\\' && i + 1 < s.size()) {
            const QChar c = s[++i];
            out += c == u'n' ? QChar(u'\n') : c == u't' ? QChar(u'\t') : c;
        } else {
            out += s[i];
        }
    }
    return out;
}

QList<ShownText> readShownTexts() {
    QList<ShownText> out;
    QFile f(QStringLiteral(KELO_I18N_TESTS_DIR "/shown_texts.tsv"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    int line = 0;
    while (!f.atEnd()) {
        ++line;
        const QString text = QString::fromUtf8(f.readLine()).chopped(1);
        if (text.startsWith(u'#') || text.isEmpty()) continue;
        const QStringList fields = text.split(u'\t');
        EXPECT_EQ(fields.size(), 4) << "shown_texts.tsv:" << line;
        if (fields.size() != 4) continue;
        out.append({line, fields[0], fields[1].isEmpty() ? QStringList() : fields[1].split(u','),
                    unescape(fields[2]), unescape(fields[3])});
    }
    return out;
}

// The text a row gives, each parameter shown as its mark "{name}".
QString shownForm(const detail::TextRow& row) {
    const TextValue v = TextValue::fromRow(row);
    if (v.isText()) return v.text();
    QVariantMap marks;
    for (const QString& name : v.parameterNames()) marks.insert(name, QString(u"{" + name + u"}"));
    const Result<QString> text = v.call(marks);
    return text ? *text : u"(no text: "_s + text.error().message + u")";
}

// Texts built otherwise than fixed, each a line of docs/status.md. An entry
// whose text is back to the fixed one fails: the list only shrinks.
struct Departure {
    const char16_t* key;
    bool english;
    const char16_t* built;
};
constexpr Departure kDepartures[] = {
    {u"finance.timespan.chart.timeBucketLabel", false, u"时段"},
};

TEST(TextTables, hold_every_shown_key_in_order_with_its_kind_parameters_and_text) {
    const QList<ShownText> shown = readShownTexts();
    ASSERT_FALSE(shown.isEmpty());
    QStringList order;
    const QHash<QString, TableRow> tables[] = {rowsByKey(detail::chineseRows(), &order),
                                               rowsByKey(detail::englishRows(), &order)};
    const char* const names[] = {"Chinese", "English"};
    QHash<QString, QString> departs[2];
    for (const Departure& d : kDepartures) departs[d.english].insert(QString::fromUtf16(d.key), QString::fromUtf16(d.built));
    QSet<QString> departed[2];

    for (int t = 0; t < 2; ++t) {
        int lastPosition = -1;
        QString lastKey;
        for (const ShownText& s : shown) {
            const std::string where = s.key.toStdString() + " in the " + names[t] + " table (shown_texts.tsv:" +
                                      std::to_string(s.line) + ")";
            const auto it = tables[t].constFind(s.key);
            if (it == tables[t].cend()) {
                ADD_FAILURE() << "missing: " << where;
                continue;
            }
            EXPECT_GT(it->position, lastPosition) << where << " stands before " << lastKey.toStdString();
            lastPosition = it->position;
            lastKey = s.key;

            const TextValue v = TextValue::fromRow(*it->row);
            QStringList built = v.parameterNames(), fixed = s.parameters;
            built.sort();
            fixed.sort();
            EXPECT_EQ(built, fixed) << "parameters of " << where;

            const QString& expected = t == 0 ? s.zh : s.en;
            if (expected.isEmpty()) continue;
            const QString got = shownForm(*it->row);
            const QString text = expected.mid(1);
            const bool asFixed = expected.startsWith(u'=') ? got == text : got.startsWith(text);
            if (const auto d = departs[t].constFind(s.key); d != departs[t].cend()) {
                EXPECT_FALSE(asFixed) << where << " is as fixed again: take it off the departures";
                EXPECT_EQ(got.toStdString(), d->toStdString()) << where;
                departed[t].insert(s.key);
                continue;
            }
            EXPECT_TRUE(asFixed) << where << "\n  fixed: " << text.toStdString() << (expected.startsWith(u'^') ? " ..." : "")
                                 << "\n  built: " << got.toStdString();
        }
    }
    for (int t = 0; t < 2; ++t)
        for (auto d = departs[t].cbegin(); d != departs[t].cend(); ++d)
            EXPECT_TRUE(departed[t].contains(d.key())) << d.key().toStdString() << " departs from no fixed " << names[t] << " text";
}

// A Chinese text given whole is not one of our own wording: the data file
// does not flag it "written".
TEST(TextTables, flag_no_fixed_chinese_text_as_written) {
    QSet<QString> written;
    QFile f(QStringLiteral(KELO_I18N_TESTS_DIR "/../data/zh.tsv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    while (!f.atEnd()) {
        const QList<QByteArray> fields = f.readLine().trimmed().split('\t');
        if (fields.size() == 3 && fields[2] == "written") written.insert(QString::fromUtf8(fields[0]));
    }
    ASSERT_FALSE(written.isEmpty());
    QStringList flagged;
    for (const ShownText& s : readShownTexts())
        if (s.zh.startsWith(u'=') && written.contains(s.key) && s.key != u"finance.timespan.chart.timeBucketLabel")
            flagged << s.key;
    EXPECT_TRUE(flagged.isEmpty()) << flagged.join(u", ").toStdString();
}

// An English text that reads as a key's own word (one lower-case word run
// into the next) is a key shown to the cashier, not a text: the side menu's
// expiry-label entry alone is worded so ("expiryLabel", as its table row gives it).
TEST(TextTables, show_no_key_as_an_english_text) {
    static const QRegularExpression keyLike(QStringLiteral("^[a-z]+[A-Z][A-Za-z0-9]*$"));
    QStringList keys;
    for (const detail::TextRowSpan& part : detail::englishRows())
        for (qsizetype i = 0; i < part.size; ++i)
            if (!part.rows[i].tpl && keyLike.match(detail::view(part.rows[i].text)).hasMatch())
                keys << detail::view(part.rows[i].key).toString();
    EXPECT_EQ(keys, QStringList{QStringLiteral("widgets.menu.items.expiryLabel")});
    EXPECT_EQ(TranslationsEn().widgets.menu.items.expiryLabel, u"expiryLabel");
}

TEST(TextTables, give_the_telling_texts_of_both_ends_of_the_table) {
    const Translations zh;
    const TranslationsEn en;
    EXPECT_EQ((*zh[u"widgets.defaults.unnumberedGoods"]).text(), u"无码商品");
    EXPECT_EQ(zh.widgets.inletButtons.search, zh.settlement.icCardDialog.search);
    EXPECT_EQ((*zh[u"desk.dishTransform.amount"]).text(), u"金额(__CURRENCY_SYMBOL__)");
    EXPECT_EQ(*(*zh[u"desk.panel.status.all"])({{u"count", 3}}), u"全部 3");
    EXPECT_FALSE((*zh[u"desk.panel.status.all"])().ok());
    EXPECT_EQ(en.account.login.title, u"Account Sign In");
    EXPECT_EQ(*(*en[u"account.handover.tabs.pending"])({{u"count", 3}}), u"Pending (3)");
    // The signature follows the Chinese order of first use; English places
    // the same parameters by name.
    EXPECT_EQ(zh.checkstand.setMeal.chooseRule(5, 2), u"5选2");
    EXPECT_EQ(en.checkstand.setMeal.chooseRule(5, 2), u"Pick 2 of 5");
    EXPECT_EQ(*(*en[u"checkstand.setMeal.chooseRule"])({{u"count", 2}, {u"total", 5}}), u"Pick 2 of 5");
    // An empty English text is an answer; the Chinese one is not asked.
    const auto empty = en[u"account.handover.common.collectionSummaryCountPrefix"];
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->text().isEmpty());
    EXPECT_FALSE((*zh[u"account.handover.common.collectionSummaryCountPrefix"]).text().isEmpty());
    for (const char16_t* parent : {u"desk.panel", u"desk.panel.status", u"account", u"account.login"}) {
        EXPECT_FALSE(zh[QStringView(parent)]);
        EXPECT_FALSE(en[QStringView(parent)]);
    }
}

}  // namespace
}  // namespace kelo
