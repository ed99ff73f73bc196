// The installer's download and signature check: a 200 MB installer (a
// Windows program file signed with osslsigncode under a root the benchmark
// makes with openssl) streamed from a loopback server to disk and its code
// signature checked, against two budgets (the fastest of five runs):
//   - the longest stall of the UI thread's event loop from the first byte to
//     the verdict, the check included (it runs off the UI thread), <= 16 ms;
//   - the memory the process grows by meanwhile stays within 20 MB (a run
//     over it fails with an error).
// With --check-budgets the program fails when a budget is exceeded (run it
// so on a quiet machine; it is no CTest case).
#include "widgets/business/update/kelo_update_client.h"

#include "bench_budgets.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

using namespace kelo;

// A whole number of blocks: 200 MiB / 256 KiB = 800, so the loop that writes the package ends
// exactly at this size, which the headers also state.
constexpr qint64 kPackageBytes = 200LL * 1024 * 1024;
constexpr qint64 kChunk = 256 * 1024;

// The package: the same 256 KB block over and over.
const QByteArray& block() {
    // Built once, on the first call. 131 is odd, so every run of 256 bytes holds each value once:
    // 7, 138, 13 and so on.
    static const QByteArray b = [] {
        QByteArray out(kChunk, Qt::Uninitialized);
        for (qint64 i = 0; i < kChunk; ++i) out[i] = char((i * 131 + 7) & 0xFF);
        return out;
    }();
    return b;
}

// Little-endian, as PE fields are: 0x1000 is written as 00 10 00 00. The array must already reach
// past the field.
void put32(QByteArray& b, qsizetype at, quint32 v) {
    for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xFF);
}
void put16(QByteArray& b, qsizetype at, quint16 v) {
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}

// Blocks for up to five minutes. A tool that cannot be started also counts as a failure, because
// waitForFinished returns false for it.
bool run(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(300000) || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(tool), p.readAllStandardError().constData());
        return false;
    }
    return true;
}

// The signed installer on disk and the root it chains to.
struct Publisher {
    // Owns the folder with the keys, certificates and installer and deletes it when destroyed, so
    // the installer's path is good as long as this object lives.
    QTemporaryDir dir;
    QString installer;
    QList<QSslCertificate> roots;
    bool ok = false;
};

// A PE32+ program of one section holding the package, signed by
// "Kelo Bench Publisher".
const Publisher& publisher() {
    // Built once, on the first call. Each early return leaves ok false, and that failure is kept
    // for later calls as well.
    static Publisher out = [] {
        Publisher p;
        const QString d = p.dir.path() + u'/';
        const QString ext = d + QStringLiteral("signer.ext");
        QFile e(ext);
        if (!e.open(QIODevice::WriteOnly)) return p;
        // extendedKeyUsage=codeSigning is what checkAuthenticode looks for in the signer; without
        // it the verdict would be untrusted.
        e.write("basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n");
        e.close();
        const QString openssl = QStringLiteral("openssl");
        // Three steps that build on each other: a self-signed root, a signing request with its own
        // key, and the certificate the root issues for it. The || stops at the first that fails.
        if (!run(openssl, {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                           QStringLiteral("-nodes"), QStringLiteral("-keyout"), d + QStringLiteral("root.key"), QStringLiteral("-out"),
                           d + QStringLiteral("root.crt"), QStringLiteral("-days"), QStringLiteral("30"), QStringLiteral("-subj"),
                           QStringLiteral("/CN=Kelo Bench Root"), QStringLiteral("-addext"),
                           QStringLiteral("basicConstraints=critical,CA:TRUE")}) ||
            !run(openssl, {QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"), QStringLiteral("-nodes"),
                           QStringLiteral("-keyout"), d + QStringLiteral("signer.key"), QStringLiteral("-out"),
                           d + QStringLiteral("signer.csr"), QStringLiteral("-subj"), QStringLiteral("/CN=Kelo Bench Publisher")}) ||
            !run(openssl, {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), d + QStringLiteral("signer.csr"),
                           QStringLiteral("-CA"), d + QStringLiteral("root.crt"), QStringLiteral("-CAkey"), d + QStringLiteral("root.key"),
                           QStringLiteral("-CAcreateserial"), QStringLiteral("-days"), QStringLiteral("30"), QStringLiteral("-extfile"),
                           ext, QStringLiteral("-out"), d + QStringLiteral("signer.crt")}))
            return p;
        // The headers, then the package as the one section.
        QByteArray head(0x200, '\0');
        head[0] = 'M';
        head[1] = 'Z';
        // The PE header follows at 64, the smallest offset readLayout accepts.
        put32(head, 0x3C, 0x40);
        head.replace(0x40, 4, QByteArray("PE\0\0", 4));
        put16(head, 0x44, 0x8664);
        put16(head, 0x46, 1);
        // 240 is 112 bytes of PE32+ fields plus 16 directories of 8 bytes, matching the count of
        // 16 set below. The directories stay zero here; signing fills in the certificate entry.
        put16(head, 0x54, 240);
        put16(head, 0x56, 0x0022);
        const qsizetype opt = 0x58;
        put16(head, opt, 0x20B);
        put32(head, opt + 4, quint32(kPackageBytes));
        put32(head, opt + 16, 0x1000);
        put32(head, opt + 32, 0x1000);
        put32(head, opt + 36, 0x200);
        put32(head, opt + 56, quint32(0x1000 + kPackageBytes));
        put32(head, opt + 60, 0x200);
        put16(head, opt + 68, 3);
        put32(head, opt + 108, 16);
        // 0x58 + 240 = 328, and the 40-byte section entry ends at 368, inside the 512 bytes of
        // head.
        const qsizetype section = opt + 240;
        head.replace(section, 5, QByteArray(".text"));
        put32(head, section + 8, quint32(kPackageBytes));
        put32(head, section + 12, 0x1000);
        put32(head, section + 16, quint32(kPackageBytes));
        // The section's data begins at file offset 0x200, right where head ends and the blocks are
        // appended.
        put32(head, section + 20, 0x200);
        put32(head, section + 36, 0x60000020);
        QFile unsignedFile(d + QStringLiteral("unsigned.exe"));
        if (!unsignedFile.open(QIODevice::WriteOnly)) return p;
        unsignedFile.write(head);
        for (qint64 written = 0; written < kPackageBytes; written += kChunk) unsignedFile.write(block());
        unsignedFile.close();
        p.installer = d + QStringLiteral("signed.exe");
        if (!run(QStringLiteral("osslsigncode"),
                 {QStringLiteral("sign"), QStringLiteral("-certs"), d + QStringLiteral("signer.crt"), QStringLiteral("-key"),
                  d + QStringLiteral("signer.key"), QStringLiteral("-h"), QStringLiteral("sha256"), QStringLiteral("-in"),
                  unsignedFile.fileName(), QStringLiteral("-out"), p.installer}))
            return p;
        QFile::remove(unsignedFile.fileName());
        p.roots = QSslCertificate::fromPath(d + QStringLiteral("root.crt"));
        p.ok = !p.roots.isEmpty();
        return p;
    }();
    return out;
}

// Serves "/pkg.exe": the signed installer, read from its file as the socket drains.
class PackageServer : public QTcpServer {
public:
    // The server lives on the benchmark's own thread, so its handlers run in the measured event
    // loop and its buffers count towards the measured memory.
    explicit PackageServer(QString file) : file_(std::move(file)) {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = nextPendingConnection()) serve(s);
        });
    }

private:
    void serve(QTcpSocket* s) {
        // The request may arrive in pieces, so it is collected until the blank line that ends its
        // headers.
        auto request = std::make_shared<QByteArray>();
        connect(s, &QTcpSocket::readyRead, s, [this, s, request] {
            request->append(s->readAll());
            if (!request->contains("\r\n\r\n")) return;
            auto file = std::make_shared<QFile>(file_);
            if (!file->open(QIODevice::ReadOnly)) {
                s->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                s->disconnectFromHost();
                return;
            }
            s->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                     QByteArray::number(file->size()) + "\r\nConnection: close\r\n\r\n");
            // Tops the socket up while less than 1 MiB is waiting, so about 1.25 MiB at most is
            // queued however large the file is. Each bytesWritten signal calls it again, and the
            // direct call below gets it going. The connection is closed once the file is read and
            // the queue is empty.
            auto pump = [s, file] {
                while (!file->atEnd() && s->bytesToWrite() < 4 * kChunk) s->write(file->read(kChunk));
                if (file->atEnd() && s->bytesToWrite() == 0) s->disconnectFromHost();
            };
            connect(s, &QTcpSocket::bytesWritten, s, pump);
            pump();
        });
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    }
    QString file_;
};

// The second field counts resident pages: 5000 pages of 4096 bytes are 20480000 bytes. An
// unreadable file gives 0.
qint64 residentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

// Reports the longest gap between two timer ticks as the time of a run, not how long the download
// took. The installer is made before the timed loop and so stays out of the figures.
void BM_Download200MbMaxUiStall(benchmark::State& state) {
    const Publisher& signer = publisher();
    if (!signer.ok) return state.SkipWithError("no signed installer (openssl and osslsigncode make it)");
    PackageServer server(signer.installer);
    if (!server.listen(QHostAddress::LocalHost, 0)) return state.SkipWithError("no loopback port");
    const QString url = QStringLiteral("http://127.0.0.1:%1/pkg.exe").arg(server.serverPort());
    for (auto _ : state) {
        KeloUpdateClient client(
            {.publisher = QStringLiteral("Kelo Bench Publisher"), .trustedRoots = signer.roots});
        const qint64 before = residentBytes();
        qint64 peak = before;
        qint64 longestGap = 0;
        QElapsedTimer sinceTick;
        QTimer ticker;
        ticker.setInterval(2);
        // The gap includes the 2 ms interval itself, so a loop blocked for 10 ms shows as roughly
        // 10 to 12 ms. Memory is sampled at the same ticks, so peak is the highest sample.
        QObject::connect(&ticker, &QTimer::timeout, &ticker, [&] {
            longestGap = std::max(longestGap, sinceTick.nsecsElapsed());
            sinceTick.restart();
            peak = std::max(peak, residentBytes());
        });
        QEventLoop loop;
        QString path;
        bool trusted = false;
        std::shared_ptr<AppUpdateCheck::Download> download = client.download(url, [](double) {});
        sinceTick.start();
        ticker.start();
        // Verification starts once the download has succeeded. A failed download leaves path empty
        // and quits at once, which is how the two failures are told apart below.
        download->finished().then(&loop, [&](const Result<QString>& r) {
            if (!r) return loop.quit();
            path = *r;
            client.verify(path).then(&loop, [&](const Result<void>& v) {
                trusted = bool(v);
                loop.quit();
            });
        });
        loop.exec();
        ticker.stop();
        if (!path.isEmpty()) QFile::remove(path);
        const double extraMb = double(peak - before) / (1024.0 * 1024.0);
        state.counters["extraMB"] = extraMb;
        // Manual time is given in seconds: a gap of 8000000 ns becomes 0.008.
        state.SetIterationTime(double(longestGap) / 1e9);
        // The download is tested first, as a failed one also leaves trusted false.
        if (path.isEmpty()) state.SkipWithError("the download failed");
        else if (!trusted) state.SkipWithError("the signature was refused");
        else if (extraMb > 20) state.SkipWithError("more than 20 MB of extra memory");
    }
}
BENCHMARK(BM_Download200MbMaxUiStall)->Apply(bench::withMin)->Iterations(1)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    // Has to exist before a benchmark runs: the event loop depends on it, and verify posts its
    // result through the application object.
    QCoreApplication app(argc, argv);
    return bench::runWithBudgets(argc, argv, {{"BM_Download200MbMaxUiStall", 16}});
}
