// The update client against a second fixture back-end on loopback acting as
// the update service: the check and its version pairs, the streamed download
// into the private folder, and the check of the installer's Windows code
// signature (Authenticode) on small program files that the test makes and
// signs with osslsigncode, with certificates it makes with openssl: signed
// by the publisher, unsigned, altered after signing, cut short, signed by
// another signer or under a root that is not trusted. The updater dialog on
// the real client: what it refuses to run, and an installer started as a
// process of its own that outlives the dialog, the window and the process
// that started it.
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
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSslCertificate>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

using namespace kelo;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

const QString kCheckPath = QStringLiteral("api/win-update-json");

QByteArray runTool(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    EXPECT_TRUE(p.waitForFinished(60000)) << tool.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << tool.toStdString() << ": " << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

void put32(QByteArray& b, qsizetype at, quint32 v) {
    for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xFF);
}
void put16(QByteArray& b, qsizetype at, quint16 v) {
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}

// A small Windows program file (PE32+, one section of `body`, padded to the
// file alignment), as a linker lays it out: what an installer is.
QByteArray windowsProgram(const QByteArray& body) {
    const quint32 raw = quint32((body.size() + 0x1FF) / 0x200 * 0x200);
    QByteArray pe(0x200 + qsizetype(raw), '\0');
    pe[0] = 'M';
    pe[1] = 'Z';
    put32(pe, 0x3C, 0x40);
    pe.replace(0x40, 4, QByteArray("PE\0\0", 4));
    const qsizetype coff = 0x44;
    put16(pe, coff, 0x8664);       // x64
    put16(pe, coff + 2, 1);        // one section
    put16(pe, coff + 16, 240);     // optional header size
    put16(pe, coff + 18, 0x0022);  // executable, large address aware
    const qsizetype opt = coff + 20;
    put16(pe, opt, 0x20B);  // PE32+
    put32(pe, opt + 4, raw);
    put32(pe, opt + 16, 0x1000);  // entry point
    put32(pe, opt + 20, 0x1000);
    put32(pe, opt + 24, 0x40000000);  // image base (low half)
    put32(pe, opt + 32, 0x1000);      // section alignment
    put32(pe, opt + 36, 0x200);       // file alignment
    put16(pe, opt + 40, 6);
    put16(pe, opt + 48, 6);
    put32(pe, opt + 56, 0x1000 + (raw + 0xFFF) / 0x1000 * 0x1000);  // image size
    put32(pe, opt + 60, 0x200);                                     // header size
    put16(pe, opt + 68, 3);                                         // console
    put16(pe, opt + 70, 0x8160);
    put32(pe, opt + 72, 0x100000);
    put32(pe, opt + 80, 0x1000);
    put32(pe, opt + 88, 0x100000);
    put32(pe, opt + 96, 0x1000);
    put32(pe, opt + 108, 16);  // data directories
    const qsizetype section = opt + 240;
    pe.replace(section, 5, QByteArray(".text"));
    put32(pe, section + 8, quint32(body.size()));
    put32(pe, section + 12, 0x1000);
    put32(pe, section + 16, raw);
    put32(pe, section + 20, 0x200);
    put32(pe, section + 36, 0x60000020);  // code, execute, read
    pe.replace(0x200, body.size(), body);
    return pe;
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
    // A Windows installer cannot run here: a script that this system runs
    // stands for it, taken as verified when its bytes are those served.
    void takeAsVerified(const QByteArray& script) {
        const QByteArray expected = QCryptographicHash::hash(script, QCryptographicHash::Sha256);
        scope.read(appUpdateCheckProvider)->setVerifier([expected](const QString& path) {
            QFile f(path);
            const bool same = f.open(QIODevice::ReadOnly) &&
                              QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) == expected;
            return Future<Result<void>>::ready(same ? Result<void>() : Result<void>(Error::argument(u"not the script"_s)));
        });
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
    static constexpr const char* kPublisher = "Kelo Test Publisher";

    void SetUp() override {
        ASSERT_TRUE(keys.isValid());
        ASSERT_TRUE(service.listen().ok());
        makeRoot(QStringLiteral("root"));
        makeRoot(QStringLiteral("stranger-root"));
        makeSigner(QStringLiteral("publisher"), QString::fromLatin1(kPublisher), QStringLiteral("root"));
        makeSigner(QStringLiteral("other"), QStringLiteral("Someone Else"), QStringLiteral("root"));
        // The publisher's name, under a root the terminal does not trust.
        makeSigner(QStringLiteral("impostor"), QString::fromLatin1(kPublisher), QStringLiteral("stranger-root"));
        makeSigner(QStringLiteral("no-code-signing"), QString::fromLatin1(kPublisher), QStringLiteral("root"),
                   QStringLiteral("serverAuth"));
        const QList<QSslCertificate> roots = QSslCertificate::fromPath(keys.filePath(QStringLiteral("root.crt")));
        ASSERT_EQ(roots.size(), 1);
        client = std::make_unique<KeloUpdateClient>(KeloUpdateConfig{.baseUrl = QUrl(service.baseUrl() + u'/'),
                                                                     .publisher = QString::fromLatin1(kPublisher),
                                                                     .trustedRoots = roots,
                                                                     .timeout = 3s});
        running.currentVersion = QStringLiteral("1.8.2");
    }
    void makeRoot(const QString& name) {
        runTool(QStringLiteral("openssl"),
                {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                 QStringLiteral("-nodes"), QStringLiteral("-keyout"), keys.filePath(name + u".key"), QStringLiteral("-out"),
                 keys.filePath(name + u".crt"), QStringLiteral("-days"), QStringLiteral("3650"), QStringLiteral("-subj"),
                 u"/CN=Kelo Test "_s + name, QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE"),
                 QStringLiteral("-addext"), QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")});
    }
    void makeSigner(const QString& name, const QString& commonName, const QString& root,
                    const QString& usage = QStringLiteral("codeSigning")) {
        const QString ext = keys.filePath(name + u".ext");
        QFile e(ext);
        ASSERT_TRUE(e.open(QIODevice::WriteOnly));
        e.write("basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=" + usage.toLatin1() + "\n");
        e.close();
        runTool(QStringLiteral("openssl"),
                {QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"), QStringLiteral("-nodes"),
                 QStringLiteral("-keyout"), keys.filePath(name + u".key"), QStringLiteral("-out"), keys.filePath(name + u".csr"),
                 QStringLiteral("-subj"), u"/O=Kelo/CN="_s + commonName});
        runTool(QStringLiteral("openssl"),
                {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), keys.filePath(name + u".csr"),
                 QStringLiteral("-CA"), keys.filePath(root + u".crt"), QStringLiteral("-CAkey"), keys.filePath(root + u".key"),
                 QStringLiteral("-CAcreateserial"), QStringLiteral("-days"), QStringLiteral("3650"), QStringLiteral("-extfile"), ext,
                 QStringLiteral("-out"), keys.filePath(name + u".crt")});
    }
    // The program signed as the publisher's build signs it (SHA-256), by `signer`.
    QByteArray sign(const QByteArray& program, const QString& signer = QStringLiteral("publisher")) {
        const QString in = keys.filePath(QStringLiteral("unsigned.exe"));
        const QString out = keys.filePath(QStringLiteral("signed.exe"));
        QFile f(in);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(program);
        f.close();
        QFile::remove(out);
        runTool(QStringLiteral("osslsigncode"),
                {QStringLiteral("sign"), QStringLiteral("-certs"), keys.filePath(signer + u".crt"), QStringLiteral("-key"),
                 keys.filePath(signer + u".key"), QStringLiteral("-h"), QStringLiteral("sha256"), QStringLiteral("-n"),
                 QStringLiteral("KELO POS"), QStringLiteral("-in"), in, QStringLiteral("-out"), out});
        QFile signedFile(out);
        EXPECT_TRUE(signedFile.open(QIODevice::ReadOnly));
        return signedFile.readAll();
    }
    // The update service serves the installer at `path` and nothing beside it.
    void servePackage(const QString& path, const QByteArray& package,
                      fixture::FixtureAction action = fixture::FixtureAction::Respond, int status = 200) {
        service.addRule({.path = path, .status = status, .rawBody = package, .contentType = "application/octet-stream", .action = action});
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

// The update service offers the installer by its address alone (no
// signature file beside it): the installer carries its own signature.
TEST_F(UpdateClientTest, a_signed_installer_downloads_with_progress_and_verifies) {
    const QByteArray program = sign(windowsProgram(QByteArray(3 * 1024 * 1024, 'k')));
    servePackage(QStringLiteral("/files/Setup_1.9.0.exe"), program);
    QList<double> progress;
    auto download = client->download(service.baseUrl() + u"/files/Setup_1.9.0.exe", [&](double p) { progress << p; });
    Result<QString> path = await(download->finished());
    ASSERT_TRUE(path) << path.error().message.toStdString();
    EXPECT_EQ(QFileInfo(*path).fileName(), "Setup_1.9.0.exe");
    EXPECT_EQ(QFileInfo(*path).absolutePath(), QFileInfo(client->downloadFolder()).absoluteFilePath());
    EXPECT_EQ(QFileInfo(client->downloadFolder()).permissions() & (QFile::ReadOther | QFile::WriteOther), 0);
    EXPECT_EQ(QFileInfo(*path).size(), program.size());
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last(), 1.0);
    const Result<void> verified = await(client->verify(*path));
    EXPECT_TRUE(verified) << verified.error().message.toStdString();
    EXPECT_EQ(service.requests().size(), 1) << "the installer alone is asked for";
}

TEST_F(UpdateClientTest, unsigned_altered_and_foreign_installers_are_refused_with_their_reason) {
    const QByteArray program = windowsProgram(QByteArray(64 * 1024, 'p'));
    const QByteArray signedProgram = sign(program);
    QByteArray altered = signedProgram;
    altered[0x200 + 10] = 'X';  // a byte of the program after signing
    QByteArray checksumOnly = signedProgram;
    checksumOnly[0x44 + 20 + 64] = char(0x5A);  // the checksum is no part of the signed image
    struct Case {
        const char* name;
        QByteArray served;
        QString reason;  // "" when trusted
    };
    const auto& tr = t().widgets.updater;
    const Case cases[] = {
        {"signed", signedProgram, QString()},
        {"its checksum set", checksumOnly, QString()},
        {"unsigned", program, tr.signatureMissing},
        {"no program at all", QByteArray("#!/bin/sh\necho hello\n"), tr.signatureMissing},
        {"altered after signing", altered, tr.signatureInvalid},
        {"something appended", signedProgram + QByteArray("tail"), tr.signatureInvalid},
        // Served short, with a length that matches: only the signature shows it.
        {"cut short", signedProgram.left(signedProgram.size() - 100), tr.signatureInvalid},
        {"another signer", sign(program, QStringLiteral("other")), tr.signerNotPublisher},
        {"the publisher's name under an untrusted root", sign(program, QStringLiteral("impostor")), tr.signatureUntrusted},
        {"a certificate not for code signing", sign(program, QStringLiteral("no-code-signing")), tr.signatureUntrusted},
    };
    for (const Case& c : cases) {
        servePackage(QStringLiteral("/p/Setup.exe"), c.served);
        Result<QString> path = await(client->download(service.baseUrl() + u"/p/Setup.exe", {})->finished());
        ASSERT_TRUE(path) << c.name;
        Result<void> ok = await(client->verify(*path));
        if (c.reason.isEmpty()) {
            EXPECT_TRUE(ok) << c.name << ": " << ok.error().message.toStdString();
            continue;
        }
        ASSERT_FALSE(ok) << c.name;
        EXPECT_EQ(ok.error().message, c.reason) << c.name;
    }
    Result<void> missing = await(client->verify(client->downloadFolder() + u"/none.exe"));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message, tr.packageMissing);
    // A build that names no publisher trusts no installer.
    KeloUpdateClient nobody({.baseUrl = QUrl(service.baseUrl() + u'/'),
                             .trustedRoots = QSslCertificate::fromPath(keys.filePath(QStringLiteral("root.crt"))),
                             .timeout = 3s});
    servePackage(QStringLiteral("/p/Setup.exe"), signedProgram);
    Result<QString> path = await(client->download(service.baseUrl() + u"/p/Setup.exe", {})->finished());
    ASSERT_TRUE(path);
    Result<void> ok = await(nobody.verify(*path));
    ASSERT_FALSE(ok);
    EXPECT_EQ(ok.error().message, tr.signerNotPublisher);
}

// An offered link over plain http is fetched like an https one: the code
// signature is what guards the file. The link's host is reached through an
// http proxy on loopback, which serves the package and tells what it was
// asked for; a link of another kind is refused and asks nothing.
TEST_F(UpdateClientTest, a_plain_http_link_is_fetched_and_still_verified) {
    const QByteArray signedProgram = sign(windowsProgram(QByteArray(96 * 1024, 'h')));
    QTcpServer proxy;
    ASSERT_TRUE(proxy.listen(QHostAddress::LocalHost));
    QStringList asked;
    QByteArray served = signedProgram;
    QObject::connect(&proxy, &QTcpServer::newConnection, &proxy, [&] {
        while (QTcpSocket* peer = proxy.nextPendingConnection()) {
            auto request = std::make_shared<QByteArray>();
            QObject::connect(peer, &QTcpSocket::readyRead, peer, [&, peer, request] {
                request->append(peer->readAll());
                if (!request->contains("\r\n\r\n")) return;
                asked << QString::fromLatin1(request->left(request->indexOf("\r\n")));
                peer->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n"
                            "Content-Length: " + QByteArray::number(served.size()) + "\r\n\r\n" + served);
                peer->disconnectFromHost();
            });
            QObject::connect(peer, &QTcpSocket::disconnected, peer, &QObject::deleteLater);
        }
    });
    const QNetworkProxy before = QNetworkProxy::applicationProxy();
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, u"127.0.0.1"_s, proxy.serverPort()));
    struct Restore {
        QNetworkProxy p;
        ~Restore() { QNetworkProxy::setApplicationProxy(p); }
    } restore{before};

    const QString link = u"http://updates.kelo.example/pkg/Setup_2.0.0.exe"_s;
    Result<QString> path = await(client->download(link, {})->finished());
    ASSERT_TRUE(path) << path.error().message.toStdString();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first(), u"GET "_s + link + u" HTTP/1.1"_s);
    EXPECT_EQ(QFileInfo(*path).fileName(), "Setup_2.0.0.exe");
    const Result<void> verified = await(client->verify(*path));
    EXPECT_TRUE(verified) << verified.error().message.toStdString();

    // What came over plain http is run only when signed by the publisher.
    served = windowsProgram(QByteArray(96 * 1024, 'u'));
    path = await(client->download(link, {})->finished());
    ASSERT_TRUE(path);
    const Result<void> unsigned_ = await(client->verify(*path));
    ASSERT_FALSE(unsigned_);
    EXPECT_EQ(unsigned_.error().message, t().widgets.updater.signatureMissing);

    asked.clear();
    for (const QString& refused : {u"ftp://updates.kelo.example/Setup.exe"_s, u"file:///etc/passwd"_s, u"Setup.exe"_s})
        EXPECT_FALSE(await(client->download(refused, {})->finished())) << refused.toStdString();
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(UpdateClientTest, failed_and_cancelled_downloads_give_no_file) {
    const QByteArray package(256 * 1024, 'q');
    servePackage(QStringLiteral("/missing.exe"), package, fixture::FixtureAction::Respond, 404);
    EXPECT_FALSE(await(client->download(service.baseUrl() + u"/missing.exe", {})->finished()));
    servePackage(QStringLiteral("/half.exe"), package, fixture::FixtureAction::Truncate);
    EXPECT_FALSE(await(client->download(service.baseUrl() + u"/half.exe", {})->finished()));
    servePackage(QStringLiteral("/slow.exe"), package, fixture::FixtureAction::Stall);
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
// an installer that is not the publisher's is never started, prevention
// stays on and the reason is shown.
TEST_F(UpdateClientTest, the_updater_refuses_unsigned_altered_and_foreign_installers) {
    UpdaterWindow app(client.get());
    const QByteArray program = windowsProgram(QByteArray("\xC3 the rest of the installer"));
    QByteArray altered = sign(program);
    altered[0x200 + 2] = 'X';
    const auto& tr = t().widgets.updater;
    struct Case {
        const char* name;
        QByteArray served;
        QString reason;
    };
    const Case cases[] = {
        {"unsigned", program, tr.signatureMissing},
        {"altered", altered, tr.signatureInvalid},
        {"cut short", sign(program).left(program.size()), tr.signatureInvalid},
        {"another signer", sign(program, QStringLiteral("other")), tr.signerNotPublisher},
    };
    for (const Case& c : cases) {
        service.clearRules();
        servePackage(QStringLiteral("/pkg/KeloPOS-9.0.0.exe"), c.served);
        KeloAppUpdater* updater = app.downloaded(service.baseUrl() + u"/pkg/KeloPOS-9.0.0.exe");
        ASSERT_EQ(updater->stage(), KeloAppUpdater::Stage::downloaded) << c.name;
        updater->install();
        ASSERT_EQ(updater->stage(), KeloAppUpdater::Stage::installing) << c.name;
        ASSERT_TRUE(test::waitFor([&] { return updater->stage() == KeloAppUpdater::Stage::downloaded; }, 15s)) << c.name;
        EXPECT_EQ(app.stack->overlay()->toastText(), tr.installerLaunchFailed(c.reason)) << c.name;
        EXPECT_FALSE(QFileInfo(updater->installerPath()).isExecutable()) << c.name << ": nothing was started";
        EXPECT_TRUE(app.window->isPreventClose()) << c.name;
        EXPECT_TRUE(updater->actionButton()->isVisible() && updater->cancelButton()->isVisible()) << c.name;
        EXPECT_TRUE(updater->showsCloseIcon()) << c.name;
        KeloNavigator::pop(updater);
        test::flushDeletes();
    }
}

// An update offered as the update service offers it (its version and the
// installer's address) and signed by the publisher passes the check and is
// started: prevention goes off for it. A Windows program does not start on
// this system, so here the start fails with the system's reason, which the
// dialog shows; prevention is back on and Install Now offered again.
TEST_F(UpdateClientTest, an_offered_update_signed_by_the_publisher_passes_the_check_and_is_started) {
    service.addRule({.path = kCheckPath,
                     .body = Json::object({{u"version"_s, u"9.0.0"_s},
                                           {u"downloadUrl"_s, QString(service.baseUrl() + u"/pkg/KeloPOS-9.0.0.exe")},
                                           {u"forceUpdate"_s, false}, {u"filesize"_s, u"1 KB"_s}, {u"updateReminder"_s, true}})});
    servePackage(QStringLiteral("/pkg/KeloPOS-9.0.0.exe"), sign(windowsProgram(QByteArray("\xC3"))));
    Result<CheckNewVersionModel> offer = await(client->checkNewVersion(1001, running));
    ASSERT_TRUE(offer && hasNewVersion(*offer));
    UpdaterWindow app(client.get());
    KeloAppUpdater* updater = app.downloaded(offer->downloadUrl);
    ASSERT_EQ(updater->stage(), KeloAppUpdater::Stage::downloaded);
    updater->install();
    ASSERT_TRUE(test::waitFor([&] { return !app.stack->overlay()->toastText().isEmpty(); }, 15s));
    const QString toast = app.stack->overlay()->toastText();
    const auto& tr = t().widgets.updater;
    EXPECT_TRUE(toast.startsWith(tr.installerLaunchFailed(QString()))) << toast.toStdString();
    for (const QString& refusal : {tr.packageMissing, tr.signatureMissing, tr.signatureInvalid, tr.signatureUntrusted,
                                   tr.signerNotPublisher})
        EXPECT_FALSE(toast.contains(refusal)) << toast.toStdString();
    EXPECT_TRUE(QFileInfo(updater->installerPath()).isExecutable()) << "the verified installer was made to start";
    EXPECT_EQ(updater->stage(), KeloAppUpdater::Stage::downloaded);
    EXPECT_TRUE(app.window->isPreventClose()) << "prevention is back on";
    EXPECT_EQ(updater->actionButton()->text(), tr.installNow);
    EXPECT_TRUE(updater->cancelButton()->isVisible());
    EXPECT_TRUE(updater->showsCloseIcon());
    EXPECT_TRUE(service.requestsTo(u"/pkg/KeloPOS-9.0.0.exe.sig"_s).isEmpty());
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
        servePackage(path, installer);
        UpdaterWindow app(client.get());
        app.takeAsVerified(installer);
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
    app.takeAsVerified(installer);
    servePackage(QStringLiteral("/pkg/KeloPOS-9.0.0.sh"), installer);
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

TEST(UpdateClientConfig, the_service_address_is_a_setting_and_the_publisher_stays_the_builds) {
    const QByteArray saved = qgetenv("KELO_UPDATE_BASE");
    const KeloUpdateConfig built = KeloUpdateConfig::fromBuild();
    qputenv("KELO_UPDATE_BASE", "http://127.0.0.1:4321/updates");
    const KeloUpdateConfig set = KeloUpdateConfig::fromBuild();
    if (saved.isEmpty()) qunsetenv("KELO_UPDATE_BASE");
    else qputenv("KELO_UPDATE_BASE", saved);
    // A base without its closing slash would lose its last segment when the
    // check's path is resolved against it.
    EXPECT_EQ(set.baseUrl.toString(), QStringLiteral("http://127.0.0.1:4321/updates/"));
    EXPECT_EQ(set.publisher, built.publisher);
    EXPECT_FALSE(set.trustedRoots.has_value()) << "the system's roots";
}
