// The update client against a second fixture back-end on loopback acting as
// the update service: the check and its version pairs, the streamed download
// into the private folder, and the signature check with keys the test makes
// with openssl (signed, unsigned, tampered, cut short, another publisher's,
// a signature that is none). The updater dialog on the real client: what it
// refuses to run, and a real installer started as a process of its own that
// outlives the dialog, the window and the process that started it.
#include "fixture_backend/fixture_backend.h"
#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "support/layout_check.h"
#include "support/test_support.h"
#include "provider/provider_scope.h"
#include "widgets/business/kelo_app_updater.h"
#include "widgets/business/state/detached_process.h"
#include "widgets/business/state/kelo_window_service.h"
#include "widgets/business/update/kelo_update_client.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/tests/widget_test_util.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

using namespace kelo;
using namespace std::chrono_literals;

namespace {

const QString kCheckPath = QStringLiteral("api/win-update-json");

QByteArray runOpenssl(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("openssl"), args);
    p.waitForFinished(20000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

// The main window with close prevention on, a page, and the update client
// installed in the window's scope, as start-up leaves them.
struct UpdaterWindow {
    explicit UpdaterWindow(KeloUpdateClient* client) {
        scope.attachTo(stack.get());
        window = KeloWindowService::install(stack.get());
        window->setPreventClose(true);
        client->install(scope.read(appUpdateCheckProvider));
        test::showWindow(stack.get());
        stack->pushPage(new QWidget, QStringLiteral("/checkstand/menu"));
    }
    // The updater of `url`, downloaded and ready to install.
    KeloAppUpdater* downloaded(const QString& url) {
        auto* updater = new KeloAppUpdater(QStringLiteral("9.0.0"), url, false);
        KeloNavigator::showDialog(stack->currentPage(), updater);
        updater->startDownload();
        EXPECT_TRUE(test::waitFor([&] { return updater->stage() == KeloAppUpdater::Stage::downloaded; }, 15s));
        return updater;
    }

    ProviderScope scope;
    std::unique_ptr<KeloRouteStack> stack = std::make_unique<KeloRouteStack>();
    KeloWindowService* window = nullptr;
};

// An installer that writes its process id when it starts, runs until the
// test lets it go (a file "go" appears in `dir`) and then marks its end.
QByteArray waitingInstaller(const QDir& dir) {
    const QByteArray d = dir.absolutePath().toUtf8();
    return "#!/bin/sh\n"
           "echo $$ > '" + d + "/started.part' && mv '" + d + "/started.part' '" + d + "/started'\n"
           "while [ ! -e '" + d + "/go' ]; do sleep 0.05; done\n"
           "echo done > '" + d + "/finished'\n";
}

qint64 pidIn(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong() : 0;
}

void letGo(const QDir& dir) {
    QFile go(dir.filePath(QStringLiteral("go")));
    EXPECT_TRUE(go.open(QIODevice::WriteOnly));
}

bool alive(qint64 pid) { return pid > 0 && ::kill(pid_t(pid), 0) == 0; }

class UpdateClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(keys.isValid());
        ASSERT_TRUE(service.listen().ok());
        publisher = makeKey(QStringLiteral("publisher"));
        other = makeKey(QStringLiteral("other"));
        QFile pub(keys.filePath(QStringLiteral("publisher.pub")));
        ASSERT_TRUE(pub.open(QIODevice::ReadOnly));
        client = std::make_unique<KeloUpdateClient>(
            KeloUpdateConfig{.baseUrl = QUrl(service.baseUrl() + u'/'), .publicKeyPem = pub.readAll(), .timeout = 3s});
        running.currentVersion = QStringLiteral("1.8.2");
    }
    QString makeKey(const QString& name) {
        const QString key = keys.filePath(name + u".pem");
        runOpenssl({QStringLiteral("genpkey"), QStringLiteral("-algorithm"), QStringLiteral("ed25519"), QStringLiteral("-out"), key});
        runOpenssl({QStringLiteral("pkey"), QStringLiteral("-in"), key, QStringLiteral("-pubout"), QStringLiteral("-out"),
                    keys.filePath(name + u".pub")});
        return key;
    }
    // Ed25519 over the package's SHA-256, as the publisher signs it.
    QByteArray sign(const QByteArray& package, const QString& key) {
        const QString digest = keys.filePath(QStringLiteral("digest.bin"));
        QFile d(digest);
        EXPECT_TRUE(d.open(QIODevice::WriteOnly));
        d.write(QCryptographicHash::hash(package, QCryptographicHash::Sha256));
        d.close();
        return runOpenssl({QStringLiteral("pkeyutl"), QStringLiteral("-sign"), QStringLiteral("-rawin"), QStringLiteral("-inkey"),
                           key, QStringLiteral("-in"), digest});
    }
    void servePackage(const QString& path, const QByteArray& package, std::optional<QByteArray> signature,
                      fixture::FixtureAction action = fixture::FixtureAction::Respond, int status = 200) {
        service.addRule({.path = path, .status = status, .rawBody = package, .contentType = "application/octet-stream", .action = action});
        if (signature)
            service.addRule({.path = path + u".sig", .rawBody = *signature, .contentType = "application/octet-stream"});
        else
            service.addRule({.path = path + u".sig", .status = 404, .rawBody = QByteArray("none")});
    }
    template <typename T>
    T await(const Future<T>& f) {
        std::optional<T> value;
        f.then(&receiver, [&](const T& v) { value = v; });
        EXPECT_TRUE(test::waitFor([&] { return value.has_value(); }, 15s));
        if (value) return *value;
        return T(Error::io(QStringLiteral("no answer")));
    }

    QTemporaryDir keys;
    fixture::FixtureBackend service;
    QString publisher;
    QString other;
    std::unique_ptr<KeloUpdateClient> client;
    CheckNewVersionModel running;
    QObject receiver;
};

}  // namespace

TEST_F(UpdateClientTest, check_offers_only_a_newer_version) {
    struct Case {
        Json reply;
        QString version;  // "" when none is offered
    };
    const Case cases[] = {
        {Json::object({{"version", "1.8.10"}, {"downloadUrl", "https://x/a.exe"}, {"forceUpdate", true}, {"filesize", "80M"},
                       {"updateReminder", true}}),
         "1.8.10"},
        {Json::object({{"version", "1.8.2"}, {"downloadUrl", "https://x/a.exe"}}), ""},
        {Json::object({{"version", "1.8"}, {"downloadUrl", "https://x/a.exe"}}), ""},
        {Json::object({{"version", "01.08.02"}, {"downloadUrl", "https://x/a.exe"}}), ""},
        {Json::object({{"downloadUrl", "https://x/a.exe"}}), ""},
        {Json::array({}), ""},
    };
    for (const Case& c : cases) {
        service.addRule({.path = kCheckPath, .body = c.reply});
        Result<CheckNewVersionModel> r = await(client->checkNewVersion(1001, running));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->version, c.version);
        EXPECT_EQ(r->currentVersion, "1.8.2");
        EXPECT_EQ(hasNewVersion(*r), !c.version.isEmpty());
        if (c.version.isEmpty()) {
            EXPECT_EQ(r->downloadUrl, "");
            EXPECT_FALSE(r->forceUpdate);
        } else {
            EXPECT_TRUE(r->forceUpdate);
            EXPECT_TRUE(r->updateReminder);
            EXPECT_EQ(r->filesize, "80M");
        }
    }
    const fixture::RecordedRequest& sent = service.requests().last();
    EXPECT_EQ(sent.query, "brandId=1001&currentVersion=1.8.2&flavor=kelo");
    EXPECT_FALSE(sent.header("token").has_value()) << "none of the back-end's headers";
}

TEST_F(UpdateClientTest, a_failed_check_offers_nothing_and_a_bad_version_fails) {
    service.addRule({.path = kCheckPath, .status = 404, .body = Json::object({{"version", "9.0.0"}})});
    Result<CheckNewVersionModel> none = await(client->checkNewVersion(1, running));
    ASSERT_TRUE(none);
    EXPECT_FALSE(hasNewVersion(*none));
    for (const Json& bad : {Json::object({{"version", 190}}), Json::object({{"version", "1.a"}})}) {
        service.addRule({.path = kCheckPath, .body = bad});
        EXPECT_FALSE(await(client->checkNewVersion(1, running)));
    }
}

TEST_F(UpdateClientTest, a_signed_package_downloads_with_progress_and_verifies) {
    QByteArray package(3 * 1024 * 1024, 'k');
    servePackage(QStringLiteral("/files/Setup_1.9.0.exe"), package, sign(package, publisher));
    QList<double> progress;
    auto download = client->download(service.baseUrl() + u"/files/Setup_1.9.0.exe", [&](double p) { progress << p; });
    Result<QString> path = await(download->finished());
    ASSERT_TRUE(path) << path.error().message.toStdString();
    EXPECT_EQ(QFileInfo(*path).fileName(), "Setup_1.9.0.exe");
    EXPECT_EQ(QFileInfo(*path).absolutePath(), QFileInfo(client->downloadFolder()).absoluteFilePath());
    EXPECT_EQ(QFileInfo(client->downloadFolder()).permissions() & (QFile::ReadOther | QFile::WriteOther), 0);
    EXPECT_EQ(QFileInfo(*path).size(), package.size());
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last(), 1.0);
    EXPECT_TRUE(await(client->verify(*path)));
}

TEST_F(UpdateClientTest, unsigned_tampered_and_foreign_packages_are_refused) {
    const QByteArray package(64 * 1024, 'p');
    struct Case {
        const char* name;
        QByteArray served;
        std::optional<QByteArray> signature;
        QString reason;
    };
    QByteArray tampered = package;
    tampered[10] = 'X';
    const QByteArray signature = sign(package, publisher);
    const Case cases[] = {
        {"unsigned", package, std::nullopt, "安装包缺少签名"},
        {"an empty signature", package, QByteArray(), "安装包缺少签名"},
        {"tampered", package, sign(tampered, publisher), "安装包签名无效"},
        {"another publisher", package, sign(package, other), "安装包签名无效"},
        {"a signature that is none", package, QByteArray("not a signature at all"), "安装包签名无效"},
        // Served short, with a length that matches: only the signature shows it.
        {"cut short", package.left(package.size() / 2), signature, "安装包签名无效"},
        {"the signature cut short", package, signature.left(signature.size() - 1), "安装包签名无效"},
    };
    for (const Case& c : cases) {
        servePackage(QStringLiteral("/p/Setup.exe"), c.served, c.signature);
        Result<QString> path = await(client->download(service.baseUrl() + u"/p/Setup.exe", {})->finished());
        ASSERT_TRUE(path) << c.name;
        Result<void> ok = await(client->verify(*path));
        ASSERT_FALSE(ok) << c.name;
        EXPECT_EQ(ok.error().message, c.reason) << c.name;
    }
}

TEST_F(UpdateClientTest, failed_and_cancelled_downloads_give_no_file) {
    const QByteArray package(256 * 1024, 'q');
    servePackage(QStringLiteral("/missing.exe"), package, std::nullopt, fixture::FixtureAction::Respond, 404);
    EXPECT_FALSE(await(client->download(service.baseUrl() + u"/missing.exe", {})->finished()));
    servePackage(QStringLiteral("/half.exe"), package, std::nullopt, fixture::FixtureAction::Truncate);
    EXPECT_FALSE(await(client->download(service.baseUrl() + u"/half.exe", {})->finished()));
    servePackage(QStringLiteral("/slow.exe"), package, std::nullopt, fixture::FixtureAction::Stall);
    auto slow = client->download(service.baseUrl() + u"/slow.exe", {});
    test::spin(100ms);
    slow->cancel();
    EXPECT_FALSE(await(slow->finished()));
    EXPECT_FALSE(QFile::exists(client->downloadFolder() + u"/slow.exe"));
}

TEST(UpdateClientNames, only_plain_file_names_become_the_target) {
    struct Case {
        const char* url;
        const char* name;
    };
    const Case cases[] = {
        {"https://x/d/Setup_1.9.0.exe", "Setup_1.9.0.exe"}, {"https://x/d/..", "kelo-installer.bin"},
        {"https://x/d/", "kelo-installer.bin"},            {"https://x", "kelo-installer.bin"},
        {"https://x/d/a%2F..%2Fb.exe", "kelo-installer.bin"}, {"https://x/d/.", "kelo-installer.bin"},
    };
    for (const Case& c : cases) EXPECT_EQ(KeloUpdateClient::targetName(QUrl(QString::fromLatin1(c.url))), c.name) << c.url;
    EXPECT_EQ(KeloUpdateClient::progressOf(3789, 10000), 0.37);
    EXPECT_EQ(KeloUpdateClient::progressOf(5, 0), 0.0) << "no size reported";
    EXPECT_EQ(KeloUpdateClient::progressOf(10, 10), 1.0);
}

// The updater dialog on the real client and a window with close prevention:
// only a package signed by the publisher is started, after prevention is
// turned off, and the dialog closes when the installer ends.
TEST_F(UpdateClientTest, the_updater_refuses_unsigned_and_tampered_packages_and_starts_a_signed_one) {
    UpdaterWindow app(client.get());
    // The installer leaves a mark that it ran; the rest of the package follows it.
    const QString marker = keys.filePath(QStringLiteral("installer-ran"));
    const QByteArray installer = "#!/bin/sh\necho ran > '" + marker.toUtf8() + "'\n# the rest of the package\n";
    QByteArray tampered = installer;
    tampered.replace("ran >", "bad >");
    struct Case {
        const char* name;
        QByteArray served;
        std::optional<QByteArray> signature;
        bool starts;
    };
    const Case cases[] = {
        {"unsigned", installer, std::nullopt, false},
        {"tampered", installer, sign(tampered, publisher), false},
        {"cut short", installer.left(installer.size() - 8), sign(installer, publisher), false},
        {"signed", installer, sign(installer, publisher), true},
    };
    for (const Case& c : cases) {
        service.clearRules();
        servePackage(QStringLiteral("/pkg/KeloPOS-9.0.0.sh"), c.served, c.signature);
        KeloAppUpdater* updater = app.downloaded(service.baseUrl() + u"/pkg/KeloPOS-9.0.0.sh");
        ASSERT_EQ(updater->stage(), KeloAppUpdater::Stage::downloaded) << c.name;
        QPointer<KeloAppUpdater> open(updater);
        updater->install();
        if (c.starts) {
            ASSERT_TRUE(test::waitFor([&] { return !open; }, 15s)) << c.name << ": the dialog closes when the installer ends";
            EXPECT_TRUE(QFile::exists(marker)) << c.name;
            EXPECT_FALSE(app.window->isPreventClose()) << c.name << ": the installer may close the application";
            continue;
        }
        ASSERT_EQ(updater->stage(), KeloAppUpdater::Stage::installing) << c.name;
        ASSERT_TRUE(test::waitFor([&] { return updater->stage() == KeloAppUpdater::Stage::downloaded; }, 15s)) << c.name;
        EXPECT_FALSE(app.stack->overlay()->toastText().isEmpty()) << c.name << ": the refusal is shown";
        EXPECT_FALSE(QFile::exists(marker)) << c.name << ": nothing ran";
        EXPECT_FALSE(QFileInfo(updater->installerPath()).isExecutable()) << c.name;
        EXPECT_TRUE(app.window->isPreventClose()) << c.name;
        EXPECT_TRUE(updater->actionButton()->isVisible() && updater->cancelButton()->isVisible()) << c.name;
        EXPECT_TRUE(updater->showsCloseIcon()) << c.name;
        KeloNavigator::pop(updater);
        test::flushDeletes();
    }
}

// A signed installer started from the dialog is a process of its own: it
// runs on to its end when the dialog is closed from outside, or when the
// window closes as the installer asks. While it installs the dialog offers
// neither Cancel nor its close icon.
TEST_F(UpdateClientTest, a_started_installer_outlives_the_dialog_and_the_window) {
    enum class Ending { dialogClosed, windowClosed };
    struct Case {
        const char* name;
        AppLocale locale;
        Ending ending;
    };
    const Case cases[] = {{"dialog closed", AppLocale::zh, Ending::dialogClosed},
                          {"window closed", AppLocale::en, Ending::windowClosed}};
    int round = 0;
    for (const Case& c : cases) {
        LocaleSettings::instance().setLocale(c.locale);
        const QDir dir(keys.filePath(QString::number(++round)));
        ASSERT_TRUE(dir.mkpath(QStringLiteral(".")));
        const QByteArray installer = waitingInstaller(dir);
        const QString path = QStringLiteral("/pkg/%1/KeloPOS-9.0.0.sh").arg(round);
        servePackage(path, installer, sign(installer, publisher));
        UpdaterWindow app(client.get());
        KeloAppUpdater* updater = app.downloaded(service.baseUrl() + path);
        ASSERT_EQ(updater->stage(), KeloAppUpdater::Stage::downloaded) << c.name;
        QPointer<KeloAppUpdater> open(updater);
        auto* closeIcon = updater->findChild<KeloGlyphButton*>();
        ASSERT_TRUE(closeIcon && closeIcon->isVisible()) << c.name;
        ASSERT_TRUE(updater->cancelButton()->isVisible()) << c.name;

        updater->install();
        ASSERT_TRUE(test::waitFor([&] { return QFile::exists(dir.filePath(QStringLiteral("started"))); }, 15s)) << c.name;
        const qint64 pid = pidIn(dir.filePath(QStringLiteral("started")));
        ASSERT_TRUE(alive(pid)) << c.name;
        EXPECT_NE(::getsid(pid_t(pid)), ::getsid(0)) << c.name << ": a session of its own";
        EXPECT_EQ(updater->stage(), KeloAppUpdater::Stage::installing) << c.name;
        EXPECT_FALSE(updater->cancelButton()->isVisible()) << c.name << ": no Cancel while it installs";
        EXPECT_FALSE(updater->actionButton()->isVisible()) << c.name;
        EXPECT_FALSE(updater->showsCloseIcon()) << c.name;
        EXPECT_FALSE(closeIcon->isVisible()) << c.name << ": no close icon while it installs";
        EXPECT_FALSE(app.window->isPreventClose()) << c.name;
        EXPECT_EQ(updater->title(), t().widgets.updater.downloadComplete) << c.name;
        test::expectLayoutClean(app.stack.get(), QStringLiteral("updater installing"));
        const QString shots = test::screenshotDir(QStringLiteral(KELO_UPDATE_SCREENSHOTS));
        test::spin(400ms);  // the dialog's entrance settles for the picture
        EXPECT_TRUE(app.stack->grab().save(shots + (c.locale == AppLocale::zh ? u"/updater_installing_zh.png"
                                                                               : u"/updater_installing_en.png")));

        if (c.ending == Ending::dialogClosed) {
            KeloNavigator::pop(updater);
        } else {
            EXPECT_TRUE(app.stack->close()) << "close prevention is off: the window closes";
            app.stack.reset();
        }
        test::flushDeletes();
        EXPECT_FALSE(open) << c.name;
        EXPECT_TRUE(alive(pid)) << c.name << ": the installer runs on";
        letGo(dir);
        EXPECT_TRUE(test::waitFor([&] { return QFile::exists(dir.filePath(QStringLiteral("finished"))); }, 15s))
            << c.name << ": the installer ran to its end";
    }
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

// The application that started the installer exits at once (the child
// process stands for it): the installer runs on to its end.
TEST_F(UpdateClientTest, the_installer_outlives_the_process_that_started_it) {
    const QDir dir(keys.filePath(QStringLiteral("caller")));
    ASSERT_TRUE(dir.mkpath(QStringLiteral(".")));
    QFile script(dir.filePath(QStringLiteral("KeloPOS-9.0.0.sh")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(waitingInstaller(dir));
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcess caller;
    caller.start(QStringLiteral(KELO_INSTALLER_CHILD), {script.fileName()});
    ASSERT_TRUE(caller.waitForFinished(30000));
    ASSERT_EQ(caller.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(caller.exitCode(), 0) << caller.readAllStandardError().toStdString();
    const qint64 pid = caller.readAllStandardOutput().trimmed().toLongLong();
    ASSERT_TRUE(test::waitFor([&] { return QFile::exists(dir.filePath(QStringLiteral("started"))); }, 15s));
    EXPECT_EQ(pidIn(dir.filePath(QStringLiteral("started"))), pid);
    EXPECT_TRUE(alive(pid)) << "its caller has gone; the installer runs on";
    letGo(dir);
    EXPECT_TRUE(test::waitFor([&] { return QFile::exists(dir.filePath(QStringLiteral("finished"))); }, 15s));

    // A program that cannot be started is a result with the system's reason.
    Result<DetachedProcess*> none = DetachedProcess::start(dir.filePath(QStringLiteral("missing.sh")), {}, &receiver);
    ASSERT_FALSE(none);
    EXPECT_FALSE(none.error().message.isEmpty());
}

// A verified installer that cannot be started (here: its interpreter does
// not exist): the reason is shown, close prevention is back on and the
// dialog offers Install Now, Cancel and its close icon again.
TEST_F(UpdateClientTest, a_failed_start_turns_close_prevention_back_on) {
    UpdaterWindow app(client.get());
    const QByteArray installer = "#!/nonexistent/kelo-interpreter\n";
    servePackage(QStringLiteral("/pkg/KeloPOS-9.0.0.sh"), installer, sign(installer, publisher));
    KeloAppUpdater* updater = app.downloaded(service.baseUrl() + u"/pkg/KeloPOS-9.0.0.sh");
    ASSERT_EQ(updater->stage(), KeloAppUpdater::Stage::downloaded);
    updater->install();
    ASSERT_TRUE(test::waitFor([&] { return !app.stack->overlay()->toastText().isEmpty(); }, 15s));
    EXPECT_TRUE(app.stack->overlay()->toastText().startsWith(t().widgets.updater.installerLaunchFailed(QString())))
        << app.stack->overlay()->toastText().toStdString();
    EXPECT_EQ(updater->stage(), KeloAppUpdater::Stage::downloaded);
    EXPECT_TRUE(app.window->isPreventClose()) << "prevention is back on";
    EXPECT_TRUE(updater->actionButton()->isVisible());
    EXPECT_EQ(updater->actionButton()->text(), t().widgets.updater.installNow);
    EXPECT_TRUE(updater->cancelButton()->isVisible());
    EXPECT_TRUE(updater->showsCloseIcon());
}

TEST(UpdateClientConfig, the_service_address_is_a_setting_and_the_signing_key_stays_the_builds) {
    const QByteArray saved = qgetenv("KELO_UPDATE_BASE");
    const KeloUpdateConfig built = KeloUpdateConfig::fromBuild();
    qputenv("KELO_UPDATE_BASE", "http://127.0.0.1:4321/updates");
    const KeloUpdateConfig set = KeloUpdateConfig::fromBuild();
    if (saved.isEmpty()) qunsetenv("KELO_UPDATE_BASE");
    else qputenv("KELO_UPDATE_BASE", saved);
    // A base without its closing slash would lose its last segment when the
    // check's path is resolved against it.
    EXPECT_EQ(set.baseUrl.toString(), QStringLiteral("http://127.0.0.1:4321/updates/"));
    EXPECT_EQ(set.publicKeyPem, built.publicKeyPem);
}
