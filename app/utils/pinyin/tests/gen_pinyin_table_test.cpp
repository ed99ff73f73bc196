// The pinyin table generator on small readings files: which field gives the
// reading, how tones go, and that a damaged file stops the build with a
// message naming it.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct GenRun {
    int exitCode = -1;
    QString errors;
    QString list;  // "U+XXXX<TAB>syllable[ syllable...]" lines
};

class GenPinyinTableTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    GenRun generate(const QByteArray& readings) {
        QFile in(dir.filePath(QStringLiteral("readings.txt")));
        if (!in.open(QIODevice::WriteOnly)) return {};
        in.write(readings);
        in.close();
        return run(in.fileName());
    }

    GenRun run(const QString& readingsPath) {
        QProcess p;
        p.start(QStringLiteral(KELO_PYTHON),
                {QStringLiteral(KELO_PINYIN_GEN), QStringLiteral("--readings"), readingsPath, QStringLiteral("--out"),
                 dir.filePath(QStringLiteral("out/table.cpp")), QStringLiteral("--list"),
                 dir.filePath(QStringLiteral("list.txt"))});
        if (!p.waitForFinished(60000)) return {};
        GenRun r{p.exitCode(), QString::fromUtf8(p.readAllStandardError()), {}};
        QFile list(dir.filePath(QStringLiteral("list.txt")));
        if (r.exitCode == 0 && list.open(QIODevice::ReadOnly)) r.list = QString::fromUtf8(list.readAll());
        return r;
    }

    QTemporaryDir dir;
};

// The most common reading first (the first field present, its first value),
// then every other reading of the fields, each once.
TEST_F(GenPinyinTableTest, takes_the_first_field_present_first_then_every_other_reading) {
    const GenRun r = generate(
        "# comment\n"
        "\n"
        "U+4E00\tkHanyuPinlu\tèr(5)\n"
        "U+4E00\tkMandarin\tyī yì\n"                   // kMandarin wins, whatever the line order
        "U+4E01\tkXHC1983\t0001.010:ā\n"
        "U+4E01\tkHanyuPinlu\tlǜ(3) lǘ(1)\n"            // then kHanyuPinlu, without its count
        "U+4E02\tkHanyuPinyin\t10001.010:bā\n"
        "U+4E02\tkTGHZ2013\t480.020:zhōng,zhòng 481.040:zhǒng\n"  // then kTGHZ2013
        "U+4E03\tkXHC1983\t1000.010:ā\n"
        "U+4E03\tkHanyuPinyin\t10028.100:qiū,qiú\n"   // then kHanyuPinyin
        "U+4E04\tkXHC1983\t1092.070*,1092.071:Sóng\n" // then kXHC1983, lower case
        "U+4E05\tkCantonese\tjau1\n"                  // no Mandarin field: no reading
        "U+4E06\tkDefinition\tsomething: with tabs\tinside\n"
        "U+55EF\tkMandarin\tńg\n"
        "U+20000\tkMandarin\thē\n");
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(r.list, QStringLiteral("U+4E00\tyi er\nU+4E01\tlv a\nU+4E02\tzhong ba\nU+4E03\tqiu a\nU+4E04\tsong\n"
                                     "U+55EF\tng\nU+20000\the\n"));
}

TEST_F(GenPinyinTableTest, stops_on_a_damaged_file_naming_it) {
    struct Case {
        const char* name;
        QByteArray readings;
        const char* message;
    };
    const Case cases[] = {
        {"unreadable line", "U+4E00\tkMandarin\tyī\nnonsense\n", ":2: unreadable line"},
        {"reading not letters", "U+4E00\tkMandarin\tyi1\n", "U+4E00 kMandarin"},
        {"no readings at all", "U+4E00\tkCantonese\tjat1\n", "no readings found"},
    };
    for (const Case& c : cases) {
        const GenRun r = generate(c.readings);
        EXPECT_NE(r.exitCode, 0) << c.name;
        EXPECT_TRUE(r.errors.contains(QLatin1StringView(c.message))) << c.name << ": " << r.errors.toStdString();
        EXPECT_TRUE(r.errors.contains(QStringLiteral("readings.txt"))) << c.name << ": " << r.errors.toStdString();
    }
    const GenRun missing = run(dir.filePath(QStringLiteral("absent.txt.bz2")));
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_TRUE(missing.errors.contains(QStringLiteral("absent.txt.bz2"))) << missing.errors.toStdString();
}

}  // namespace
