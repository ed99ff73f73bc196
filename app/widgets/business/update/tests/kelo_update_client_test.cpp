// The update client against a second fixture back-end on loopback acting as
// the update service: the check and its version pairs, the streamed download
// into the private folder, and the signature check with keys the test makes
// with openssl (signed, unsigned, tampered, another publisher's).
#include "fixture_backend/fixture_backend.h"
#include "support/test_support.h"
#include "provider/provider_scope.h"
#include "widgets/business/kelo_app_updater.h"
#include "widgets/business/state/kelo_window_service.h"
#include "widgets/business/update/kelo_update_client.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/tests/widget_test_util.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
        std::optional<QByteArray> signature;
        QString reason;
    };
    QByteArray tampered = package;
    tampered[10] = 'X';
    const Case cases[] = {
        {"unsigned", std::nullopt, "安装包缺少签名"},
        {"tampered", sign(tampered, publisher), "安装包签名无效"},
        {"another publisher", sign(package, other), "安装包签名无效"},
    };
    for (const Case& c : cases) {
        servePackage(QStringLiteral("/p/Setup.exe"), package, c.signature);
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
    KeloRouteStack stack;
    ProviderScope scope;
    scope.attachTo(&stack);
    KeloWindowService* window = KeloWindowService::install(&stack);
    window->setPreventClose(true);
    client->install(scope.read(appUpdateCheckProvider));
    test::showWindow(&stack);
    stack.pushPage(new QWidget, QStringLiteral("/checkstand/menu"));

    // The installer leaves a mark that it ran.
    const QString marker = keys.filePath(QStringLiteral("installer-ran"));
    const QByteArray installer = "#!/bin/sh\necho ran > '" + marker.toUtf8() + "'\n";
    QByteArray tampered = installer;
    tampered.replace("ran >", "bad >");
    struct Case {
        const char* name;
        std::optional<QByteArray> signature;
        bool starts;
    };
    const Case cases[] = {
        {"unsigned", std::nullopt, false},
        {"tampered", sign(tampered, publisher), false},
        {"signed", sign(installer, publisher), true},
    };
    for (const Case& c : cases) {
        service.clearRules();
        servePackage(QStringLiteral("/pkg/KeloPOS-9.0.0.sh"), installer, c.signature);
        auto* updater = new KeloAppUpdater(QStringLiteral("9.0.0"), service.baseUrl() + u"/pkg/KeloPOS-9.0.0.sh", false);
        QPointer<KeloAppUpdater> open(updater);
        KeloNavigator::showDialog(stack.currentPage(), updater);
        updater->startDownload();
        ASSERT_TRUE(test::waitFor([&] { return updater->stage() == KeloAppUpdater::Stage::downloaded; }, 15s)) << c.name;
        updater->install();
        if (c.starts) {
            ASSERT_TRUE(test::waitFor([&] { return !open; }, 15s)) << c.name << ": the dialog closes when the installer ends";
            EXPECT_TRUE(QFile::exists(marker)) << c.name;
            EXPECT_FALSE(window->isPreventClose()) << c.name << ": the installer may close the application";
            continue;
        }
        ASSERT_EQ(updater->stage(), KeloAppUpdater::Stage::installing) << c.name;
        ASSERT_TRUE(test::waitFor([&] { return updater->stage() == KeloAppUpdater::Stage::downloaded; }, 15s)) << c.name;
        EXPECT_FALSE(stack.overlay()->toastText().isEmpty()) << c.name << ": the refusal is shown";
        EXPECT_FALSE(QFile::exists(marker)) << c.name << ": nothing ran";
        EXPECT_FALSE(QFileInfo(updater->installerPath()).isExecutable()) << c.name;
        EXPECT_TRUE(window->isPreventClose()) << c.name;
        KeloNavigator::pop(updater);
        test::flushDeletes();
    }
}
