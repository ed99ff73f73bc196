// Starts the built application in a fresh home folder (offscreen) and follows
// it through its log.
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs the built binary as a child process and judges it by the text it prints. A test may first
// seed files under dataDir() or fill extraEnv_, then calls start(), since the process gets its
// environment at launch and may read its files at once. Afterwards sawOutput() gathers the output
// in log_, and the contains() checks search that same text. A check that a line is absent
// therefore covers only what has been read into log_ by then.
class AppStart : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(home_.isValid()); }
    void TearDown() override {
        // A process that was never started, or has already ended, is NotRunning and is skipped.
        // The wait after kill() lets the process end before home_ removes the folder it works in.
        for (QProcess* p : {&app_, &backend_}) {
            if (p->state() == QProcess::NotRunning) continue;
            p->kill();
            p->waitForFinished(5000);
        }
    }

    // The child inherits the system environment, with its home and XDG folders moved into home_ so
    // that a run starts without earlier state. A test that passes no apiBase gets a loopback
    // address.
    void start(const QStringList& args, const QString& apiBase = QStringLiteral("http://127.0.0.1:9")) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home_.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), home_.path() + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.path() + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home_.path() + QStringLiteral("/cache"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("kelo.*.info=true"));
        env.insert(QStringLiteral("KELO_API_BASE"), apiBase);
        env.insert(QStringLiteral("KELO_PRINTER_LAN_DISCOVERY"), QStringLiteral("0"));
        // The environment is a copy of the developer's or build machine's own, so a value set
        // there would otherwise reach the child.
        env.remove(QStringLiteral("KELO_SENTRY_DSN"));
        // Goes last because insert() replaces: a test's LANG or LC_ALL wins over the inherited
        // value, and over the settings above too.
        for (auto it = extraEnv_.cbegin(); it != extraEnv_.cend(); ++it) env.insert(it.key(), it.value());
        app_.setProcessEnvironment(env);
        // Qt's log messages normally go to standard error; merged, one readAll() returns them
        // together with standard output, in one stream.
        app_.setProcessChannelMode(QProcess::MergedChannels);
        app_.start(QStringLiteral(KELO_POS_BINARY), args);
        ASSERT_TRUE(app_.waitForStarted(5000));
    }

    // Reads the application's output until it holds `text`.
    bool sawOutput(const QString& text, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        return kelo::test::waitFor(
            [&] {
                // Blocks for up to 20 ms, which takes in the child's output and keeps the polling
                // from spinning. The search runs over the whole of log_, so a line that arrives in
                // two pieces is still found, and text read by an earlier call matches as well.
                app_.waitForReadyRead(20);
                log_ += QString::fromUtf8(app_.readAll());
                return log_.contains(text);
            },
            timeout);
    }

    // Lies below the XDG_DATA_HOME that start() sets. The two must change together, or seeded
    // files land outside the folder the child is given.
    QString dataDir() const { return home_.path() + QStringLiteral("/data/kelo/kelo-pos"); }

    // The fixture back-end program with the demo store; its base URL.
    QString startDemoBackend() {
        // Standard output stays apart from standard error, because its first line is read below as
        // the port.
        backend_.setProcessChannelMode(QProcess::SeparateChannels);
        backend_.start(QStringLiteral(KELO_FIXTURE_BACKEND_EXE),
                       {QStringLiteral("--fixtures"), QStringLiteral(KELO_DEMO_FIXTURES), QStringLiteral("--quiet")});
        // A failed start, or five seconds without output, gives an empty string, which the caller
        // has to check before passing it to start().
        if (!backend_.waitForStarted(5000) || !backend_.waitForReadyRead(5000)) return {};
        const QByteArray port = backend_.readLine().trimmed();
        return port.isEmpty() ? QString() : QStringLiteral("http://127.0.0.1:") + QString::fromLatin1(port);
    }

    // A member rather than a local of startDemoBackend(): the QProcess destructor kills its
    // process, and the back-end has to serve until the test ends.
    QProcess backend_;

    // Declared before app_, so it is destroyed after it.
    QTemporaryDir home_;
    QProcess app_;
    QString log_;
    QHash<QString, QString> extraEnv_;
};

TEST_F(AppStart, without_a_saved_sign_in_the_login_route_opens) {
    start({});
    EXPECT_TRUE(sawOutput(QStringLiteral("route /account/login"))) << log_.toStdString();
    // The menu page was the initial route and gave way to the login page.
    EXPECT_TRUE(log_.contains(QStringLiteral("route /checkstand/menu"))) << log_.toStdString();
}

TEST_F(AppStart, with_a_saved_sign_in_the_menu_route_stays_open) {
    const QString api = startDemoBackend();
    ASSERT_FALSE(api.isEmpty()) << "the fixture back-end did not start";
    QDir().mkpath(dataDir());
    QFile prefs(dataDir() + QStringLiteral("/shared_preferences.json"));
    ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
    prefs.write(R"({"KELO_USR_TOKEN": "demo-token-0001", "KELO_BRAND_ID": 1001, "KELO_STORE_ID": 2001})");
    // Closing writes out QFile's buffer; the process started next must find the complete JSON.
    prefs.close();
    start({}, api);
    EXPECT_TRUE(sawOutput(QStringLiteral("signed in to store 2001"))) << log_.toStdString();
    // The first refresh of today's orders comes 2 s after the sign-in; the menu is still there.
    kelo::test::spin(std::chrono::milliseconds(2500));
    // spin() adds nothing to log_. Without this read, the two checks for absent lines would miss
    // whatever was printed during the 2.5 seconds.
    log_ += QString::fromUtf8(app_.readAll());
    EXPECT_TRUE(log_.contains(QStringLiteral("route /checkstand/menu"))) << log_.toStdString();
    EXPECT_FALSE(log_.contains(QStringLiteral("route /account/login"))) << log_.toStdString();
    EXPECT_FALSE(log_.contains(QStringLiteral("sign-in did not finish"))) << log_.toStdString();
}

TEST_F(AppStart, the_first_route_opens_only_after_the_preference_store_and_the_saved_language) {
    QDir().mkpath(dataDir());
    QFile prefs(dataDir() + QStringLiteral("/shared_preferences.json"));
    ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
    prefs.write(R"({"KELO_LOCALE_MODE": "en"})");
    prefs.close();
    start({});
    ASSERT_TRUE(sawOutput(QStringLiteral("route /account/login"))) << log_.toStdString();
    // indexOf() gives -1 for a missing line, so the chain tests presence and order together:
    // positions 120, 180 and 260 pass, while a missing language line (-1) fails against 120.
    const qsizetype opened = log_.indexOf(QStringLiteral("preference store open"));
    const qsizetype language = log_.indexOf(QStringLiteral("language en"));
    const qsizetype firstRoute = log_.indexOf(QStringLiteral("route /checkstand/menu"));
    EXPECT_GE(opened, 0) << log_.toStdString();
    EXPECT_GT(language, opened) << log_.toStdString();
    EXPECT_GT(firstRoute, language) << log_.toStdString();
}

// Takes WithParamInterface instead of TestWithParam, which would bring in a second ::testing::Test
// base beside the one from AppStart. The parameter is the single command-line argument.
class AppStartDisplay : public AppStart, public ::testing::WithParamInterface<const char*> {};

// Started by the plugin ("--dualview") or by a host with the initial route
// "subMain", the process is the customer display alone.
TEST_P(AppStartDisplay, customer_display_engine_starts_only_the_display_in_chinese) {
    // An English system does not make the display English.
    extraEnv_ = {{QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8")},
                 {QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8")},
                 {QStringLiteral("LANGUAGE"), QStringLiteral("en_US")}};
    start({QString::fromLatin1(GetParam())});
    EXPECT_TRUE(sawOutput(QStringLiteral("customer display started"))) << log_.toStdString();
    EXPECT_TRUE(log_.contains(QStringLiteral("language zh"))) << log_.toStdString();
    EXPECT_FALSE(log_.contains(QStringLiteral("language en"))) << log_.toStdString();
    kelo::test::spin(std::chrono::milliseconds(300));
    log_ += QString::fromUtf8(app_.readAll());
    // The space after "route" matters: the argument "--route=subMain" does not match if it is
    // echoed in the log.
    EXPECT_FALSE(log_.contains(QStringLiteral("route "))) << log_.toStdString();
    // No preference store and no crash reporter in this engine.
    EXPECT_FALSE(QDir(dataDir()).exists()) << "the customer display wrote " << dataDir().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Marks, AppStartDisplay, ::testing::Values("--dualview", "--route=subMain"));

TEST_F(AppStart, a_damaged_preference_file_is_deleted_and_start_up_goes_on) {
    QDir().mkpath(dataDir());
    QFile damaged(dataDir() + QStringLiteral("/shared_preferences.json"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The text breaks off inside a string value, with quote and brace still open, so it cannot
    // parse as JSON.
    damaged.write("{\"KELO_USR_TOKEN\": \"abc");
    damaged.close();
    start({});
    EXPECT_TRUE(sawOutput(QStringLiteral("route /account/login"))) << log_.toStdString();
    // Nothing of the damaged file is kept: a copy would hold the sign-in token.
    const QStringList aside = QDir(dataDir()).entryList({QStringLiteral("shared_preferences.json.*")});
    // The filter asks for a further dot after ".json", so a freshly written
    // shared_preferences.json does not count as a leftover.
    EXPECT_TRUE(aside.isEmpty()) << aside.join(u' ').toStdString();
    // May match a message printed before the login route, as log_ keeps the earlier output.
    EXPECT_TRUE(sawOutput(QStringLiteral("the damaged preference file was deleted"))) << log_.toStdString();
}

TEST_F(AppStart, a_preference_store_that_the_repair_cannot_open_ends_start_up_with_a_clear_message) {
    // A folder where the file belongs: not ours to move aside, so the second
    // attempt fails as well.
    ASSERT_TRUE(QDir().mkpath(dataDir() + QStringLiteral("/shared_preferences.json")));
    start({});
    // The process has to end by itself within ten seconds; nothing here stops it.
    ASSERT_TRUE(app_.waitForFinished(10000));
    log_ += QString::fromUtf8(app_.readAll());
    // NormalExit rules out a crash, and the non-zero code below then shows that the program itself
    // reported failure.
    EXPECT_EQ(app_.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(app_.exitCode(), 0);
    EXPECT_TRUE(log_.contains(QStringLiteral("kelo-pos: the preference store cannot be opened: first: "))) << log_.toStdString();
    // Together with the check above, this expects one message that carries the errors of both
    // attempts, with the folder named as the cause of the first.
    EXPECT_TRUE(log_.contains(QStringLiteral("is a directory; second: "))) << log_.toStdString();
    EXPECT_FALSE(log_.contains(QStringLiteral("route /account/login"))) << log_.toStdString();
    EXPECT_TRUE(QFileInfo(dataDir() + QStringLiteral("/shared_preferences.json")).isDir());
}

}  // namespace
