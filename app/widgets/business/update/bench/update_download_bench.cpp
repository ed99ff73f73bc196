// The installer's download and signature check: a 200 MB package streamed
// from a loopback server to disk and its Ed25519 signature checked, against
// two budgets (the fastest of five runs):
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
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <unistd.h>

#include <algorithm>
#include <memory>

namespace {

using namespace kelo;

constexpr qint64 kPackageBytes = 200LL * 1024 * 1024;
constexpr qint64 kChunk = 256 * 1024;

// The package: the same 256 KB block over and over.
const QByteArray& block() {
    static const QByteArray b = [] {
        QByteArray out(kChunk, Qt::Uninitialized);
        for (qint64 i = 0; i < kChunk; ++i) out[i] = char((i * 131 + 7) & 0xFF);
        return out;
    }();
    return b;
}

struct Publisher {
    QByteArray publicKeyPem;
    QByteArray signature;  // over the package's SHA-256
};

Publisher signPackage() {
    Publisher out;
    EVP_PKEY* key = nullptr;
    EVP_PKEY_CTX* kctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    if (!kctx || EVP_PKEY_keygen_init(kctx) != 1 || EVP_PKEY_keygen(kctx, &key) != 1) return out;
    EVP_PKEY_CTX_free(kctx);
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PUBKEY(bio, key);
    char* pem = nullptr;
    const long len = BIO_get_mem_data(bio, &pem);
    out.publicKeyPem = QByteArray(pem, int(len));
    BIO_free(bio);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (qint64 sent = 0; sent < kPackageBytes; sent += kChunk) hash.addData(block());
    const QByteArray digest = hash.result();
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    size_t sigLen = 64;
    out.signature.resize(64);
    if (EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key) != 1 ||
        EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(out.signature.data()), &sigLen,
                       reinterpret_cast<const unsigned char*>(digest.constData()), size_t(digest.size())) != 1)
        out.signature.clear();
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(key);
    return out;
}

// Serves "/pkg.exe" (streamed as the socket drains) and "/pkg.exe.sig".
class PackageServer : public QTcpServer {
public:
    explicit PackageServer(QByteArray signature) : signature_(std::move(signature)) {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = nextPendingConnection()) serve(s);
        });
    }

private:
    void serve(QTcpSocket* s) {
        auto request = std::make_shared<QByteArray>();
        connect(s, &QTcpSocket::readyRead, s, [this, s, request] {
            request->append(s->readAll());
            if (!request->contains("\r\n\r\n")) return;
            const QByteArray path = request->split(' ').value(1);
            if (path.endsWith(".sig")) {
                s->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(signature_.size()) +
                         "\r\nConnection: close\r\n\r\n" + signature_);
                s->disconnectFromHost();
                return;
            }
            s->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                     QByteArray::number(kPackageBytes) + "\r\nConnection: close\r\n\r\n");
            auto sent = std::make_shared<qint64>(0);
            auto pump = [s, sent] {
                while (*sent < kPackageBytes && s->bytesToWrite() < 4 * kChunk) {
                    s->write(block());
                    *sent += kChunk;
                }
                if (*sent >= kPackageBytes && s->bytesToWrite() == 0) s->disconnectFromHost();
            };
            connect(s, &QTcpSocket::bytesWritten, s, pump);
            pump();
        });
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    }
    QByteArray signature_;
};

qint64 residentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

void BM_Download200MbMaxUiStall(benchmark::State& state) {
    static const Publisher publisher = signPackage();
    PackageServer server(publisher.signature);
    if (!server.listen(QHostAddress::LocalHost, 0)) return state.SkipWithError("no loopback port");
    const QString url = QStringLiteral("http://127.0.0.1:%1/pkg.exe").arg(server.serverPort());
    for (auto _ : state) {
        KeloUpdateClient client({.publicKeyPem = publisher.publicKeyPem});
        const qint64 before = residentBytes();
        qint64 peak = before;
        qint64 longestGap = 0;
        QElapsedTimer sinceTick;
        QTimer ticker;
        ticker.setInterval(2);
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
        if (!path.isEmpty()) {
            QFile::remove(path);
            QFile::remove(path + QStringLiteral(".sig"));
        }
        const double extraMb = double(peak - before) / (1024.0 * 1024.0);
        state.counters["extraMB"] = extraMb;
        state.SetIterationTime(double(longestGap) / 1e9);
        if (path.isEmpty()) state.SkipWithError("the download failed");
        else if (!trusted) state.SkipWithError("the signature was refused");
        else if (extraMb > 20) state.SkipWithError("more than 20 MB of extra memory");
    }
}
BENCHMARK(BM_Download200MbMaxUiStall)->Apply(bench::withMin)->Iterations(1)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return bench::runWithBudgets(argc, argv, {{"BM_Download200MbMaxUiStall", 16}});
}
