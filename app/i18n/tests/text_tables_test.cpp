// The complete text tables: every namespace with its number of rows, of
// parameterised rows and of fixed texts with the currency placeholder, and
// every key that the screens name, with its kind.
#include "i18n/translations.h"

#include <QFile>
#include <QHash>

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace kelo {
namespace {

struct NamespaceCounts {
    int rows = 0;
    int parameterised = 0;
    int currency = 0;
};

QHash<QString, NamespaceCounts> countRows(std::span<const detail::TextRowSpan> parts, QStringList* order) {
    QHash<QString, NamespaceCounts> out;
    for (const detail::TextRowSpan& part : parts) {
        const QString ns = detail::view(part.ns).toString();
        order->append(ns);
        NamespaceCounts& c = out[ns];
        for (qsizetype i = 0; i < part.size; ++i) {
            const detail::TextRow& row = part.rows[i];
            ++c.rows;
            if (row.tpl)
                ++c.parameterised;
            else if (detail::view(row.text).contains(u"__CURRENCY_SYMBOL__"))
                ++c.currency;
        }
    }
    return out;
}

TEST(TextTables, hold_every_namespace_with_its_rows_in_table_order) {
    struct Expected {
        const char* ns;
        int rows;           // both tables (settings holds the added expiry row, settlement
                            // the two refusals of a return of nothing, services the
                            // print a crash interrupted, customer the authorisation
                            // nobody agreed to in time, the member sales' unsettled
                            // answers and the adjustments of unknown result, deposit and
                            // settlement the table deposit and checkout found with no
                            // proof of this terminal's, order the refunds of unknown
                            // result with what the records show and the question to send again,
                            // order and orderCalling the operations, collections, prints, notes
                            // and steps whose outcome a lost answer left unknown,
                            // widgets the installer's untrusted signer, goods the stock
                            // too long to be held, and the back office's lost
                            // answers: repayments, holders, refunds, deposits of
                            // liquor, take-outs, redemptions, closes and prints)
        int parameterised;  // both tables
        int zhCurrency;     // Chinese fixed texts with the currency placeholder
    };
    const Expected table[] = {
        {"account", 186, 20, 4},     {"vazovevPsi", 16, 1, 0},    {"checkstand", 269, 48, 1},
        {"common", 22, 2, 0},        {"customer", 838, 104, 2},    {"deposit", 111, 3, 0},
        {"desk", 440, 55, 1},        {"feedback", 21, 6, 0},      {"finance", 734, 18, 80},
        {"goods", 587, 35, 8},       {"onAccount", 202, 17, 3},   {"order", 661, 52, 12},
        {"orderCalling", 82, 7, 0},  {"reserve", 117, 7, 0},      {"saveLiquor", 121, 11, 0},
        {"secondaryScreen", 9, 0, 0}, {"services", 48, 23, 0},    {"settings", 615, 24, 1},
        {"settlement", 321, 37, 0},  {"verify", 41, 7, 0},        {"widgets", 158, 16, 1},
    };
    QStringList zhOrder, enOrder;
    const auto zh = countRows(detail::chineseRows(), &zhOrder);
    const auto en = countRows(detail::englishRows(), &enOrder);
    QStringList expectedOrder;
    int rows = 0, parameterised = 0, currency = 0, enCurrency = 0;
    for (const Expected& e : table) {
        const QString ns = QString::fromLatin1(e.ns);
        expectedOrder.append(ns);
        EXPECT_EQ(zh.value(ns).rows, e.rows) << e.ns;
        EXPECT_EQ(en.value(ns).rows, e.rows) << e.ns;
        EXPECT_EQ(zh.value(ns).parameterised, e.parameterised) << e.ns;
        EXPECT_EQ(en.value(ns).parameterised, e.parameterised) << e.ns;
        EXPECT_EQ(zh.value(ns).currency, e.zhCurrency) << e.ns;
        rows += zh.value(ns).rows;
        parameterised += zh.value(ns).parameterised;
        currency += zh.value(ns).currency;
        enCurrency += en.value(ns).currency;
    }
    EXPECT_EQ(zhOrder, expectedOrder);
    EXPECT_EQ(enOrder, expectedOrder);
    EXPECT_EQ(rows, 5599);
    EXPECT_EQ(parameterised, 493);
    EXPECT_EQ(currency, 113);
    EXPECT_EQ(enCurrency, 1);  // deposit.common.currencyUnit alone; the pickers' price header is plain "Price"
    EXPECT_EQ((*TranslationsEn()[u"deposit.common.currencyUnit"]).text(), u"__CURRENCY_SYMBOL__");
}

TEST(TextTables, hold_every_key_that_the_screens_name_with_its_kind) {
    QFile f(QStringLiteral(KELO_I18N_TESTS_DIR "/required_keys.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    const Translations zh;
    const TranslationsEn en;
    int checked = 0;
    while (!f.atEnd()) {
        const QList<QByteArray> fields = f.readLine().trimmed().split('\t');
        ASSERT_EQ(fields.size(), 2);
        const QString key = QString::fromLatin1(fields[0]);
        const int parameters = fields[1].toInt();
        for (const Translations* root : {static_cast<const Translations*>(&zh), static_cast<const Translations*>(&en)}) {
            const auto v = detail::lookup(root->locale() == AppLocale::zh ? detail::chineseKeyTable()
                                                                           : detail::englishKeyTable(),
                                          nullptr, key);  // each table on its own, no fallback
            ASSERT_TRUE(v) << key.toStdString() << " in " << root->locale().toString().toStdString();
            EXPECT_EQ(v->isFunction(), parameters > 0) << key.toStdString();
            EXPECT_EQ(v->parameterNames().size(), parameters) << key.toStdString();
        }
        ++checked;
    }
    EXPECT_EQ(checked, 5449);
}

// An English text that reads as a key's own word (one lower-case word run
// into the next, "expiryLabel") would show the cashier a key, not a text.
TEST(TextTables, show_no_key_as_an_english_text) {
    static const QRegularExpression keyLike(QStringLiteral("^[a-z]+[A-Z][A-Za-z0-9]*$"));
    QStringList keys;
    for (const detail::TextRowSpan& part : detail::englishRows())
        for (qsizetype i = 0; i < part.size; ++i)
            if (!part.rows[i].tpl && keyLike.match(detail::view(part.rows[i].text)).hasMatch())
                keys << detail::view(part.rows[i].key).toString();
    EXPECT_TRUE(keys.isEmpty()) << keys.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(TranslationsEn().widgets.menu.items.expiryLabel, u"Expiry Label");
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
