// The text-tree generator, run on small tables: every fault of the data stops
// it with a message that names the key; sound tables give the tree.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The exit code stays -1 until a process has finished, so a run that never started or ran out of
// time matches neither the 0 nor the 1 that the tests expect.
struct GenRun {
    int exitCode = -1;
    QString errors;
};

// Each test gets a temporary folder of its own. start() writes the tables and launches the
// generator, finish() waits for it, generate() does both, and generated() reads what came out.
class GenTextsTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test writes into a folder that
    // was not created.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Starts the generator on two tables in a folder of their own.
    std::unique_ptr<QProcess> start(const QString& folder, const QByteArray& zh, const QByteArray& en,
                                    const QStringList& extra = {}) {
        QDir(dir.path()).mkpath(folder);
        const QString base = dir.filePath(folder) + u'/';
        for (const auto& [name, content] : {std::pair{"zh.tsv", zh}, std::pair{"en.tsv", en}}) {
            // The file object ends with each pass of the loop, which closes it and flushes its
            // bytes before the generator is started on it.
            QFile f(base + QLatin1StringView(name));
            // Opened without the Text flag, so the bytes arrive unchanged: the "\r\n" and "\xff"
            // cases depend on that. A null result tells finish() that there is no run.
            if (!f.open(QIODevice::WriteOnly)) return nullptr;
            f.write(content);
        }
        auto p = std::make_unique<QProcess>();
        // Returns without waiting for the generator, which lets several run side by side. The
        // caller must keep the returned process alive until finish() has read it.
        p->start(QStringLiteral(KELO_PYTHON),
                 QStringList{QStringLiteral(KELO_TEXTS_GEN), QStringLiteral("--zh"), base + u"zh.tsv",
                             QStringLiteral("--en"), base + u"en.tsv", QStringLiteral("--out"), base + u"out"} +
                     extra);
        return p;
    }

    static GenRun finish(QProcess* p) {
        // A null process, a failed start and a run longer than 60 seconds all give the default
        // GenRun with its exit code of -1.
        if (!p || !p->waitForFinished(60000)) return {};
        return {p->exitCode(), QString::fromUtf8(p->readAllStandardError())};
    }

    // The folder is always "one", so a second call in the same test overwrites the tables and
    // meets the output of the first. The temporary process lives to the end of the full
    // expression, long enough for finish() to use the raw pointer.
    GenRun generate(const QByteArray& zh, const QByteArray& en, const QStringList& extra = {}) {
        return finish(start(QStringLiteral("one"), zh, en, extra).get());
    }

    // Holds the output of the last generate() call. A file that cannot be opened gives an empty
    // string, so a check for a text in it fails.
    QString generated(const QString& name) {
        QFile f(dir.filePath(QStringLiteral("one/out/") + name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir dir;
};

// Sound input covering a fixed text, a parameter, a key that ends in a C++ keyword, the "written"
// flag and escapes. The doubled backslashes matter: "\\n" puts a backslash and an n into the
// table, while the closing "\n" ends the row.
const QByteArray kGoodZh =
    "common.confirm\t确定\n"
    "common.resendIn\t{seconds}s 后重新发送\n"
    "account.register.title\t注册\twritten\n"
    "account.register.hint\t第一行\\n第二行\\t\\\\\n";
// The same keys in the same order as the Chinese table, without the flag. The last row keeps its
// tab, so it still has two fields, the second one empty.
const QByteArray kGoodEn =
    "common.confirm\tConfirm\n"
    "common.resendIn\tResend in {seconds}s\n"
    "account.register.title\tRegister\n"
    "account.register.hint\t\n";

TEST_F(GenTextsTest, rejects_faulty_tables_naming_the_key) {
    // Both mentions must appear in the error output: first the place, as a quoted key or as file
    // and line, then words that tell this fault from the others.
    struct Case {
        const char* what;
        QByteArray zh;
        QByteArray en;
        const char* mentions[2];
    };
    // In the first case the Chinese table has a.b and a.c but the English one only a.b, so the
    // message must hold "a.c" in quotes and "missing in en.tsv". Faults of a whole line are placed
    // by file and line, counted from 1: the blank second line is zh.tsv:2.
    const Case cases[] = {
        {"missing in en", "a.b\t甲\na.c\t乙\n", "a.b\tA\n", {"\"a.c\"", "missing in en.tsv"}},
        {"missing in zh", "a.b\t甲\n", "a.b\tA\na.c\tC\n", {"\"a.c\"", "missing in zh.tsv"}},
        {"parameters differ", "a.b\t{count}个\n", "a.b\t{num} items\n", {"\"a.b\"", "parameters differ"}},
        {"parameter only on one side", "a.b\t{count}个\n", "a.b\titems\n", {"\"a.b\"", "parameters differ"}},
        {"parent path", "a.b\t甲\na.b.c\t乙\n", "a.b\tA\na.b.c\tC\n", {"\"a.b\"", "parent path"}},
        {"brace in fixed text", "a.b\t甲{\n", "a.b\tA\n", {"\"a.b\"", "brace"}},
        {"closing brace", "a.b\t甲\n", "a.b\tA}\n", {"\"a.b\"", "brace"}},
        {"stray brace beside a mark", "a.b\t{x}{\n", "a.b\t{x}\n", {"\"a.b\"", "brace"}},
        {"malformed mark", "a.b\t{ x }\n", "a.b\tA\n", {"\"a.b\"", "brace"}},
        {"duplicate", "a.b\t甲\na.b\t乙\n", "a.b\tA\n", {"\"a.b\"", "duplicated"}},
        {"case twin", "a.bc\t甲\na.bC\t乙\n", "a.bc\tA\na.bC\tB\n", {"a.bC", "letter case"}},
        {"one field", "a.b\t甲\na.c\n", "a.b\tA\na.c\tC\n", {"zh.tsv:2", "malformed"}},
        {"four fields", "a.b\t甲\twritten\tx\n", "a.b\tA\n", {"zh.tsv:1", "malformed"}},
        {"blank line", "a.b\t甲\n\na.c\t乙\n", "a.b\tA\na.c\tC\n", {"zh.tsv:2", "malformed"}},
        {"bad key", "a\t甲\n", "a\tA\n", {"\"a\"", "not a key"}},
        {"key with a space", "a.b c\t甲\n", "a.b c\tA\n", {"\"a.b c\"", "not a key"}},
        {"carriage return", "a.b\t甲\r\n", "a.b\tA\n", {"zh.tsv:1", "carriage return"}},
        {"unknown escape", "a.b\t甲\\q\n", "a.b\tA\n", {"\"a.b\"", "escape"}},
        {"unknown flag", "a.b\t甲\tguessed\n", "a.b\tA\n", {"\"a.b\"", "flag"}},
        {"flag in english", "a.b\t甲\n", "a.b\tA\twritten\n", {"\"a.b\"", "Chinese file only"}},
        {"order differs", "a.b\t甲\na.c\t乙\n", "a.c\tC\na.b\tA\n", {"\"a.c\"", "same order"}},
        {"not utf-8", "a.b\t\xff\n", "a.b\tA\n", {"zh.tsv:1", "UTF-8"}},
    };
    // All at once: each run is a process start of its own.
    std::vector<std::unique_ptr<QProcess>> runs;
    // The size before the push names the folder: "0", "1" and so on. Runs going at the same time
    // must not share a folder, or they would overwrite each other's tables.
    for (const Case& c : cases) runs.push_back(start(QString::number(runs.size()), c.zh, c.en));
    // Runs were pushed in the order of the cases, so one index fits both. Waiting for one run does
    // not hold up the others.
    for (size_t i = 0; i < runs.size(); ++i) {
        const Case& c = cases[i];
        const GenRun run = finish(runs[i].get());
        EXPECT_EQ(run.exitCode, 1) << c.what;
        for (const char* m : c.mentions)
            EXPECT_TRUE(run.errors.contains(QString::fromUtf8(m))) << c.what << ": " << run.errors.toStdString();
    }
}

TEST_F(GenTextsTest, builds_the_tree_from_sound_tables) {
    const GenRun run = generate(kGoodZh, kGoodEn);
    // The checks below read the output files, which mean something only after a successful run.
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QString header = generated(QStringLiteral("texts.h"));
    EXPECT_TRUE(header.contains(u"struct TranslationsAccountRegisterZh {"));
    EXPECT_TRUE(header.contains(u"TranslationsAccountRegisterZh register_;"));  // a keyword gets an underscore
    EXPECT_TRUE(header.contains(u"QString resendIn(const TextArg& seconds) const;"));
    EXPECT_TRUE(header.contains(u"const TranslationsCommonZh& common;"));
    QString shards;
    // Joins texts_0.cpp to texts_7.cpp, so the checks do not depend on which of them a row lands
    // in.
    for (int i = 0; i < 8; ++i) shards += generated(QStringLiteral("texts_%1.cpp").arg(i));
    // Texts keep their escapes as C++ escapes; the key stays as written.
    EXPECT_TRUE(shards.contains(u"{u\"account.register.hint\"sv, u\"第一行\\n第二行\\t\\\\\"sv, nullptr}"));
    EXPECT_TRUE(shards.contains(u"{u\"account.register.hint\"sv, u\"\"sv, nullptr}"));  // empty English text
    // "{seconds}s 后重新发送" splits into two pieces: parameter 0 with no text of its own, then the
    // fixed rest marked -1.
    EXPECT_TRUE(shards.contains(u"{{}, 0}, {u\"s 后重新发送\"sv, -1}"));
}

TEST_F(GenTextsTest, rewrites_only_the_files_whose_content_changed) {
    ASSERT_EQ(generate(kGoodZh, kGoodEn).exitCode, 0);
    const QString header = dir.filePath(QStringLiteral("one/out/texts.h"));
    QFile::setPermissions(header, QFile::ReadOwner);  // a rewrite would fail or replace the file
    const QDateTime before = QFileInfo(header).lastModified();
    QByteArray reworded = kGoodEn;
    // Only the wording of one English text changes. Keys and parameters stay, so the declarations
    // in texts.h come out the same.
    reworded.replace("Confirm", "OK");
    ASSERT_EQ(generate(kGoodZh, reworded).exitCode, 0);
    EXPECT_EQ(QFileInfo(header).lastModified(), before);
    // The missing write permission is a second sign that the file was left alone, should two
    // writes fall within one tick of the file system's clock.
    EXPECT_EQ(QFileInfo(header).permissions() & QFile::WriteOwner, 0);
}

TEST_F(GenTextsTest, leaves_out_a_namespace_that_one_table_lacks_only_when_allowed) {
    const QByteArray zh = "common.confirm\t确定\n";
    const QByteArray en = "common.confirm\tConfirm\ngoods.title\tGoods\n";
    EXPECT_EQ(generate(zh, en).exitCode, 1);
    const GenRun partial = generate(zh, en, {QStringLiteral("--allow-partial")});
    ASSERT_EQ(partial.exitCode, 0) << partial.errors.toStdString();
    // Leaving out a namespace is still reported on the error stream, although the exit code is 0.
    EXPECT_TRUE(partial.errors.contains(u"namespace \"goods\" is in en.tsv only"));
    EXPECT_FALSE(generated(QStringLiteral("texts.h")).contains(u"TranslationsGoodsZh"));
    // A key missing inside a namespace that both hold is still an error.
    EXPECT_EQ(generate(zh, en + "common.cancel\tCancel\n", {QStringLiteral("--allow-partial")}).exitCode, 1);
}

}  // namespace
