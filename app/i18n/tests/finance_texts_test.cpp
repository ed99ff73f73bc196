// The Chinese texts that the finance reports' key tables fix (finance_texts.tsv:
// key, text) against the text tree and the data file: each one exactly, and
// none of them flagged as a text of our own wording.
#include "i18n/translations.h"

#include <QFile>
#include <QHash>

#include <gtest/gtest.h>

namespace kelo {
namespace {

QList<QStringList> readRows(const QString& path) {
    QList<QStringList> rows;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << path.toStdString();
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).chopped(1);
        if (!line.isEmpty()) rows << line.split(u'\t');
    }
    return rows;
}

TEST(FinanceTexts, every_text_the_key_tables_give_is_the_chinese_text_of_its_key) {
    QHash<QString, QStringList> data;
    for (const QStringList& row : readRows(QStringLiteral(KELO_I18N_TESTS_DIR "/../data/zh.tsv")))
        data.insert(row.value(0), row);
    const Translations zh;
    const QList<QStringList> expected = readRows(QStringLiteral(KELO_I18N_TESTS_DIR "/finance_texts.tsv"));
    ASSERT_EQ(expected.size(), 171);
    for (const QStringList& row : expected) {
        ASSERT_EQ(row.size(), 2) << row.join(u'|').toStdString();
        const QString& key = row[0];
        const auto v = zh[key];
        ASSERT_TRUE(v) << key.toStdString();
        ASSERT_TRUE(v->isText()) << key.toStdString();
        EXPECT_EQ(v->text(), row[1]) << key.toStdString();
        EXPECT_EQ(data.value(key).size(), 2) << key.toStdString() << " is flagged: " << data.value(key).join(u'|').toStdString();
    }
}

}  // namespace
}  // namespace kelo
