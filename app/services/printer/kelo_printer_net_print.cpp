/*
 * Sends ready-made print bytes to a network printer over TCP and reports the result as a future.
 * netPrint checks the address on the caller's side, then queues the job to a worker object living
 * on its own thread, where a request object drives one non-blocking socket through Qt notifiers.
 * The outcome travels back as a queued call on the application object, which turns it into
 * translated text and resolves the promise. The thread starts on the first job if init was not
 * called earlier, and dispose stops it.
 */
#include "services/printer/kelo_printer_net_print.h"

#include "i18n/translations.h"
#include "services/printer/model/kelo_printer_model.h"
#include "utils/validators.h"

#include <QCoreApplication>
#include <QHash>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

Q_DECLARE_LOGGING_CATEGORY(lcPrinter)

using namespace Qt::StringLiterals;

namespace kelo {

namespace {

QString errnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// One job's connection on the worker thread: connect, one write of every
// byte, half-close, then wait for the printer's end. Nothing but the connect
// has a time limit: a printer that stops reading and holds the connection
// (paper out, cover open) is waited for until it goes on and closes, or the
// connection breaks.
class NetPrintRequest : public QObject {
public:
    using Done = std::function<void(NetPrintOutcome)>;

    NetPrintRequest(const NetPrintSettings& settings, QString ip, QByteArray bytes, Done done, QObject* parent)
        : QObject(parent), settings_(settings), ip_(std::move(ip)), bytes_(std::move(bytes)), done_(std::move(done)) {}

    ~NetPrintRequest() override { closeSocket(); }

    // Can end the request before it returns, for example when the address does not parse or no
    // socket is available. The reply then runs inside this call, while the object itself lives on
    // until the event loop handles deleteLater.
    void start() {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(settings_.port);
        if (inet_pton(AF_INET, ip_.toLatin1().constData(), &address.sin_addr) != 1)
            return finish({NetPrintOutcome::Kind::system, u"invalid address "_s + ip_});
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd_ < 0) return finish({NetPrintOutcome::Kind::system, errnoText(errno)});
        // On a non-blocking socket EINPROGRESS means the handshake is still running, so it is not
        // a failure. The result is read later, when the socket turns writable.
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 && errno != EINPROGRESS)
            return finish({NetPrintOutcome::Kind::connection, errnoText(errno)});
        writable_ = new QSocketNotifier(fd_, QSocketNotifier::Write, this);
        QObject::connect(writable_, &QSocketNotifier::activated, this, [this] { onWritable(); });
        // Using this as context drops the timer if the request is destroyed first. If it fires
        // after the connection is up, connected_ makes it do nothing, so a slow transfer is not
        // cut off.
        QTimer::singleShot(settings_.connectTimeout, this, [this] {
            if (!connected_)
                finish({NetPrintOutcome::Kind::connection,
                        u"connect timed out after %1 ms"_s.arg(settings_.connectTimeout.count())});
        });
    }

private:
    // Serves two phases with one notifier: the first activation settles the connect, and later
    // ones continue the transfer from sent_.
    void onWritable() {
        if (!connected_) {
            int error = 0;
            socklen_t len = sizeof error;
            ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &len);
            // Writable only says that the connect has ended, not that it worked; SO_ERROR tells
            // the two apart.
            if (error != 0) return finish({NetPrintOutcome::Kind::connection, errnoText(error)});
            connected_ = true;
            qCDebug(lcPrinter).noquote() << "Connected to:" << ip_ + u':' + QString::number(settings_.port);
            // A reset, a close or a broken connection makes the socket
            // readable: the outcome comes from there.
            readable_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
            QObject::connect(readable_, &QSocketNotifier::activated, this, [this] { onReadable(); });
        }
        // The kernel may take only part of the data. With 10000 bytes to send and 4096 accepted,
        // sent_ becomes 4096 and the next call offers the remaining 5904. When the send buffer is
        // full the method returns, and the notifier brings it back once there is room.
        while (sent_ < bytes_.size()) {
            // MSG_NOSIGNAL turns a write to a broken connection into an EPIPE error; without it
            // SIGPIPE would by default end the whole process.
            const ssize_t n = ::send(fd_, bytes_.constData() + sent_, size_t(bytes_.size() - sent_), MSG_NOSIGNAL);
            if (n < 0) {
                if (errno == EAGAIN || errno == EWOULDBLOCK) return;
                if (errno == EINTR) continue;
                return finish({NetPrintOutcome::Kind::waiting, errnoText(errno)});
            }
            sent_ += n;
        }
        // A connected socket with buffer room stays writable, so a notifier left on would keep
        // firing with nothing to send. The half-close tells the printer that the job is complete,
        // yet leaves the read side open for its answer and its close.
        writable_->setEnabled(false);
        ::shutdown(fd_, SHUT_WR);
    }

    void onReadable() {
        char buffer[4096];
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        // Whatever the printer sends is only logged and does not decide the outcome. One chunk is
        // read per activation; if more is pending, the notifier fires again.
        if (n > 0) {
            qCDebug(lcPrinter).noquote() << "net print label Res:" << QString::fromLatin1(buffer, qsizetype(n));
            return;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
        if (n < 0) return finish({NetPrintOutcome::Kind::waiting, errnoText(errno)});
        // The printer closed its side: printed when it had taken every byte.
        readable_->setEnabled(false);
        if (!allTaken())
            return finish({NetPrintOutcome::Kind::waiting,
                           u"the printer closed the connection after taking %1 of %2 bytes"_s.arg(taken()).arg(
                               bytes_.size())});
        finish({NetPrintOutcome::Kind::success, {}});
    }

    // SIOCOUTQ gives the amount in the send queue that the peer has not acknowledged yet. A
    // successful send only means the kernel holds the data, so sent_ alone cannot show what
    // reached the printer.
    qint64 unacknowledged() const {
        int queued = 0;
        if (fd_ < 0 || ::ioctl(fd_, SIOCOUTQ, &queued) != 0) return 0;
        return queued;
    }
    // If sent_ is 5000 and 1200 bytes are still queued, the printer has taken 3800.
    qint64 taken() const { return std::max<qint64>(0, sent_ - unacknowledged()); }
    bool allTaken() const { return sent_ == bytes_.size() && unacknowledged() == 0; }

    // Delivers the outcome at most once. The callback is moved out and cleared first, so a later
    // call, such as from the connect timer, returns at once. The socket is closed before the
    // callback runs, and deletion is deferred because this is usually reached from one of the
    // object's own handlers.
    void finish(NetPrintOutcome outcome) {
        if (!done_) return;
        Done done = std::move(done_);
        done_ = nullptr;
        closeSocket();
        done(std::move(outcome));
        deleteLater();
    }

    // The notifiers go before the descriptor, since they must not watch a closed or reused number.
    // Resetting the members makes a second call harmless, which happens when the destructor
    // follows finish.
    void closeSocket() {
        delete writable_;
        delete readable_;
        writable_ = readable_ = nullptr;
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    NetPrintSettings settings_;
    QString ip_;
    QByteArray bytes_;
    Done done_;
    int fd_ = -1;
    QSocketNotifier* writable_ = nullptr;
    QSocketNotifier* readable_ = nullptr;
    bool connected_ = false;
    qint64 sent_ = 0;
};

}  // namespace

// Lives on the worker thread; every request gets its own connection.
class NetPrintWorker : public QObject {
public:
    explicit NetPrintWorker(NetPrintSettings settings) : settings_(settings) {}

    // Runs on the worker thread; `reply` runs there too and posts the outcome back.
    void print(QString ip, QByteArray bytes, std::function<void(NetPrintOutcome)> reply) {
        try {
            // The worker is the parent, so requests still open when it is destroyed go with it and
            // close their sockets.
            auto* request = new NetPrintRequest(settings_, std::move(ip), std::move(bytes), std::move(reply), this);
            request->start();
        } catch (const std::exception& e) {
            reply({NetPrintOutcome::Kind::unknown, QString::fromUtf8(e.what())});
        }
    }

private:
    NetPrintSettings settings_;
};

// Accepts 1 to 65535 from the environment. An unset or empty value gives 9100 silently, while "0",
// "70000" or "abc" gives 9100 with a warning.
quint16 lanPrinterPort() {
    const QString value = qEnvironmentVariable("KELO_PRINTER_PORT");
    if (value.isEmpty()) return 9100;
    bool ok = false;
    const uint port = value.toUInt(&ok);
    if (ok && port > 0 && port <= 65535) return quint16(port);
    qCWarning(lcPrinter) << "KELO_PRINTER_PORT is no port number, printing to 9100:" << value;
    return 9100;
}

KeloPrinterNetPrint::KeloPrinterNetPrint(NetPrintSettings settings, QObject* parent)
    : QObject(parent), settings_(settings) {}

KeloPrinterNetPrint::~KeloPrinterNetPrint() { dispose(); }

void KeloPrinterNetPrint::init() {
    if (thread_) return;
    thread_ = new QThread();
    thread_->setObjectName(u"kelo-lan-print"_s);
    // Created without a parent, because Qt refuses to move an object that has one to another
    // thread. Its deletion is tied to the thread's finished signal instead.
    auto* worker = new NetPrintWorker(settings_);
    worker->moveToThread(thread_);
    QObject::connect(thread_, &QThread::finished, worker, &QObject::deleteLater);
    worker_ = worker;
    thread_->start();
}

// Blocks the caller until the worker thread has left its event loop; the thread object may only be
// deleted after that. Clearing thread_ makes repeated calls do nothing and lets init start a new
// thread.
void KeloPrinterNetPrint::dispose() {
    if (!thread_) return;
    thread_->quit();
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
}

bool KeloPrinterNetPrint::validateIPAddress(const QString& ip) { return decimalAddress(ip).has_value(); }

std::optional<QString> KeloPrinterNetPrint::decimalAddress(const QString& ip) { return ipDecimalForm(ip); }

Future<PrintResponse> KeloPrinterNetPrint::netPrint(const QString& ip, const QByteArray& bytes, qint64 printId) {
    const auto& texts = t().services.printer;
    const std::optional<QString> address = decimalAddress(ip);
    // A bad address yields an already resolved future, without starting the thread.
    if (!address) return Future<PrintResponse>::ready({QString::fromLatin1(kPrintFailed), texts.ipInvalid(ip), printId});
    if (!thread_) init();
    Promise<PrintResponse> promise;
    QPointer<KeloPrinterNetPrint> self(this);
    // A deep copy: the worker owns its bytes.
    QByteArray copy(bytes.constData(), bytes.size());
    // The promise is captured by value, so the reply does not depend on this object still existing
    // when the outcome arrives.
    auto reply = [self, promise, printId](NetPrintOutcome outcome) {
        // Runs on the worker thread: hand a copy to the UI thread.
        QMetaObject::invokeMethod(
            qApp, [self, promise, printId, outcome = std::move(outcome)] {
                const auto& p = t().services.printer;
                qCDebug(lcPrinter) << "result:::" << int(outcome.kind) << outcome.detail;
                switch (outcome.kind) {
                case NetPrintOutcome::Kind::success:
                    promise.resolve({QString::fromLatin1(kPrintSuccess), p.printSuccess, printId});
                    return;
                case NetPrintOutcome::Kind::connection:
                    promise.resolve({QString::fromLatin1(kPrintFailed), p.connectionError(outcome.detail), printId});
                    return;
                case NetPrintOutcome::Kind::waiting:
                    promise.resolve({QString::fromLatin1(kPrintFailed), p.printError(outcome.detail), printId});
                    return;
                case NetPrintOutcome::Kind::system:
                    promise.resolve({QString::fromLatin1(kPrintFailed), p.systemError(outcome.detail), printId});
                    return;
                // Leaves the switch for the shared fallback below, which reports an unknown error;
                // the other kinds return after resolving.
                case NetPrintOutcome::Kind::unknown: break;
                }
                promise.resolve({QString::fromLatin1(kPrintFailed), p.unknownError(outcome.detail), printId});
            },
            Qt::QueuedConnection);
    };
    // With the worker as context, the queued lambda runs on the worker's thread, so netPrint
    // returns without waiting for any network step.
    QMetaObject::invokeMethod(
        worker_.data(),
        [worker = worker_.data(), ip = *address, copy = std::move(copy), reply = std::move(reply)]() mutable {
            worker->print(std::move(ip), std::move(copy), std::move(reply));
        },
        Qt::QueuedConnection);
    return promise.future();
}

}  // namespace kelo

#include "moc_kelo_printer_net_print.cpp"
