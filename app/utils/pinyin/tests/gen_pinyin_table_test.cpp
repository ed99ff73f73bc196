// The pinyin table generator on small readings files: which field gives the
// reading, how tones go, and that a damaged file stops the build with a
// message naming it.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

struct GenRun {
    int exitCode = -1;
    QString errors;
    QString list;  // "U+XXXX<TAB>syllable[ syllable...]" lines
};

class GenPinyinTableTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // `extra`: an extra-readings file's text, when given.
    GenRun generate(const QByteArray& readings, const std::optional<QByteArray>& extra = std::nullopt) {
        QFile in(dir.filePath(QStringLiteral("readings.txt")));
        if (!in.open(QIODevice::WriteOnly)) return {};
        in.write(readings);
        in.close();
        QString extraPath;
        if (extra) {
            QFile e(dir.filePath(QStringLiteral("extra.txt")));
            if (!e.open(QIODevice::WriteOnly)) return {};
            e.write(*extra);
            extraPath = e.fileName();
        }
        return run(in.fileName(), extraPath);
    }

    GenRun run(const QString& readingsPath, const QString& extraPath = {}) {
        QProcess p;
        QStringList args{QStringLiteral(KELO_PINYIN_GEN), QStringLiteral("--readings"), readingsPath,
                         QStringLiteral("--out"), dir.filePath(QStringLiteral("out/table.cpp")),
                         QStringLiteral("--list"), dir.filePath(QStringLiteral("list.txt"))};
        if (!extraPath.isEmpty()) args << QStringLiteral("--extra") << extraPath;
        p.start(QStringLiteral(KELO_PYTHON), args);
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

// The project's extra readings follow Unihan's, each once; a code point
// Unihan gives none gets them alone; a damaged line stops the build.
TEST_F(GenPinyinTableTest, adds_the_extra_readings_after_unihan_s) {
    const QByteArray readings = "U+4E2C\tkMandarin\tqiáng\nU+9CDC\tkMandarin\tguì\n";
    const GenRun r = generate(readings, QByteArray("# why\n"
                                                   "U+4E2C\tpán qiáng\t爿's reading\n"
                                                   "U+9CDC\tJUÉ\n"
                                                   "U+4E2D\tzhōng\tnone in Unihan\n"));
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(r.list, QStringLiteral("U+4E2C\tqiang pan\nU+4E2D\tzhong\nU+9CDC\tgui jue\n"));
    for (const char* damaged : {"U+4E2C\n", "4E2C\tpan\n", "U+4E2C\tpan1\n"}) {
        const GenRun bad = generate(readings, QByteArray(damaged));
        EXPECT_NE(bad.exitCode, 0) << damaged;
        EXPECT_TRUE(bad.errors.contains(QStringLiteral("extra.txt:1"))) << damaged << ": " << bad.errors.toStdString();
    }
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
