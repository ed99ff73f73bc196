/*
 * Sends one command to a scale over TCP and reduces whatever happens to a single
 * BarcodeScaleResponse. netUpload() checks the address and runPush() starts a thread with one
 * NetScalePush, whose timer and socket handlers all end in finish(). The text emitted there
 * returns to the client's thread as a queued signal and resolves the promise. Translations are
 * read before the worker starts and handed over as copies, and pushes issued before init() wait in
 * waiting_.
 */
#include "services/scale/kelo_dh_net_scale.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "utils/validators.h"

#include <QLoggingCategory>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <sys/socket.h>
#endif

Q_DECLARE_LOGGING_CATEGORY(lcScale)

namespace kelo {

namespace {

// Cuts a text of the tree around its argument.
template <typename F>
NetScaleText netScaleTextAround(F&& make) {
    // U+FFFF is a Unicode noncharacter that does not occur in real text, so it marks where the
    // argument lands: "Error: " + mark + "." is cut into "Error: " and ".".
    const QString mark(QChar(0xFFFF));
    const QString text = make(mark);
    const qsizetype at = text.indexOf(mark);
    // A translation that leaves its argument out gets it appended after a space.
    if (at < 0) return {text + QLatin1Char(' '), {}};
    return {text.left(at), text.mid(at + 1)};
}

// The error descriptions of the worker's own bounds, in the words of the
// socket layer's descriptions that the other errors carry.
const char* const kNetScaleConnectTimedOut = "Connection timed out";
const char* const kNetScaleNoAnswer = "Socket operation timed out";
constexpr qint64 kNetScaleAnswerLimit = 4096;

}  // namespace

NetScaleTexts NetScaleTexts::of(AppLocale locale) {
    const auto& tr = LocaleSettings::instance().translations(locale).services.scale;
    NetScaleTexts t;
    t.uploadSuccess = tr.uploadSuccess;
    t.uploadFailedData = netScaleTextAround([&](const QString& a) { return tr.uploadFailedData(a); });
    t.uploadFailedError = netScaleTextAround([&](const QString& a) { return tr.uploadFailedError(a); });
    t.connectionError = netScaleTextAround([&](const QString& a) { return tr.connectionError(a); });
    t.systemError = netScaleTextAround([&](const QString& a) { return tr.systemError(a); });
    t.unknownError = netScaleTextAround([&](const QString& a) { return tr.unknownError(a); });
    t.ipInvalid = netScaleTextAround([&](const QString& a) { return tr.ipInvalid(a); });
    return t;
}

NetScaleTexts NetScaleTexts::current() {
    return of(LocaleSettings::instance().currentLocale());
}

QString KeloDhNetScale::barcodeScaleUploadSuccessMessage() {
    return NetScaleTexts::current().uploadSuccess;
}

namespace {

// One push, living in its own worker thread. Reports exactly one text.
class NetScalePush : public QObject {
    Q_OBJECT
public:
    NetScalePush(NetScaleSettings settings, QString address, QByteArray bytes, bool close, NetScaleTexts texts)
        : settings_(settings), address_(std::move(address)), bytes_(std::move(bytes)), close_(close),
          texts_(std::move(texts)) {}

    // Runs in the worker thread. The socket and timer are created here, not in the constructor,
    // because they must belong to the thread whose event loop serves them.
    void run() {
        socket_ = new QTcpSocket(this);
        // Only the answer's first character counts: a scale that floods the
        // connection cannot make the worker hold more than this.
        socket_->setReadBufferSize(kNetScaleAnswerLimit);
        timer_ = new QTimer(this);
        timer_->setSingleShot(true);
        // One timer bounds both waits in turn; connected_ tells which of them ran out.
        connect(timer_, &QTimer::timeout, this, [this] {
            if (!connected_) {
                finish(texts_.connectionError(QLatin1String(kNetScaleConnectTimedOut)));
            } else {
                finish(texts_.uploadFailedError(QLatin1String(kNetScaleNoAnswer)));
            }
        });
        connect(socket_, &QTcpSocket::connected, this, [this] {
            connected_ = true;
            // write() only puts the bytes in the socket's buffer, so this catches a refused write
            // and not a lost delivery.
            if (socket_->write(bytes_) != bytes_.size()) {
                finish(texts_.connectionError(socket_->errorString()));
                return;
            }
            if (close_) QTimer::singleShot(settings_.closeDelay, this, [this] { halfClose(); });
            // Restarting the timer replaces the connect deadline with the answer deadline.
            timer_->start(settings_.answerTimeout);
        });
        connect(socket_, &QTcpSocket::readyRead, this, [this] {
            const QString answer = QString::fromLatin1(socket_->readAll());
            qCInfo(lcScale).noquote() << "net  label Res: " + answer;
            // The first character decides: "0" is success, while "1" reports the upload as failed
            // with that answer. The call below then has no effect, because done_ is already set.
            if (!answer.startsWith(QLatin1Char('0'))) finish(texts_.uploadFailedData(answer));
            finish(texts_.uploadSuccess);  // the worker ends the connection after an answer
        });
        // A scale that ends the connection without an answer counts as a success.
        connect(socket_, &QTcpSocket::disconnected, this, [this] { finish(texts_.uploadSuccess); });
        connect(socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
            if (e == QAbstractSocket::RemoteHostClosedError) return;  // the end follows
            const QString why = socket_->errorString();
            // Once connected, an error such as a reset is an upload failure; the branches below
            // sort errors from before that point.
            if (connected_) {
                finish(texts_.uploadFailedError(why));
            } else if (e == QAbstractSocket::SocketResourceError || e == QAbstractSocket::SocketAccessError ||
                       e == QAbstractSocket::UnsupportedSocketOperationError) {
                finish(texts_.systemError(why));  // the host refused the socket itself
            } else if (e == QAbstractSocket::UnknownSocketError) {
                finish(texts_.unknownError(why));
            } else {
                finish(texts_.connectionError(why));
            }
        });
        timer_->start(settings_.connectTimeout);
        socket_->connectToHost(address_, settings_.port);
    }

signals:
    void finished(const QString& text);

private:
    void halfClose() {
        if (done_ || socket_->state() != QAbstractSocket::ConnectedState) return;
        // Bytes still in Qt's buffer could not be sent after the shutdown, so they are flushed
        // first. The native call closes the sending direction alone and keeps the socket readable
        // for the answer.
        socket_->flush();
#ifdef Q_OS_WIN
        ::shutdown(SOCKET(socket_->socketDescriptor()), SD_SEND);
#else
        ::shutdown(int(socket_->socketDescriptor()), SHUT_WR);
#endif
    }
    // done_ is set before anything else because abort() can emit disconnected, which would come
    // back here and report a success. The text is emitted before the thread is told to quit.
    void finish(const QString& text) {
        if (done_) return;
        done_ = true;
        timer_->stop();
        emit finished(text);
        socket_->disconnect(this);
        socket_->abort();
        thread()->quit();
    }

    NetScaleSettings settings_;
    QString address_;
    QByteArray bytes_;
    bool close_;
    NetScaleTexts texts_;
    QTcpSocket* socket_ = nullptr;
    QTimer* timer_ = nullptr;
    bool connected_ = false;
    bool done_ = false;
};

}  // namespace

KeloDhNetScale::KeloDhNetScale(NetScaleSettings settings, QObject* parent) : QObject(parent), settings_(settings) {}

// The thread objects live in the client's thread and their deferred deletion runs there, so a
// pointer that is not null stays valid through its turn in the loop. wait() blocks until the
// worker has ended.
KeloDhNetScale::~KeloDhNetScale() {
    for (const QPointer<QThread>& t : workers_) {
        if (!t) continue;
        t->quit();
        t->wait();
    }
}

void KeloDhNetScale::init() {
    if (ready_) return;
    ready_ = true;
    // ready_ is already true and the list moved out, so a job that leads to another netUpload()
    // starts it directly and does not change the list being walked.
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& job : waiting) job();
}

Future<BarcodeScaleResponse> KeloDhNetScale::netUpload(bool close, const QString& address, const QByteArray& bytes) {
    const NetScaleTexts texts = NetScaleTexts::current();
    // The socket layer reads a leading zero as octal; the scale's address is meant in decimal.
    const std::optional<QString> decimal = ipDecimalForm(address);
    if (!decimal) {
        return Future<BarcodeScaleResponse>::ready({BarcodeScaleResponse::connectFailed, texts.ipInvalid(address)});
    }
    Promise<BarcodeScaleResponse> out;
    // The job holds its own copies, as it may run long after this call has returned; the texts
    // stay in the language of the moment of the call.
    auto job = [this, close, address = *decimal, bytes, texts, out] { runPush(close, address, bytes, texts, out); };
    if (ready_) {
        job();
    } else {
        waiting_.push_back(std::move(job));
    }
    return out.future();
}

void KeloDhNetScale::runPush(bool close, const QString& address, const QByteArray& bytes, const NetScaleTexts& texts,
                             const Promise<BarcodeScaleResponse>& out) {
    auto* thread = new QThread;
    auto* push = new NetScalePush(settings_, address, bytes, close, texts);
    // An object with a parent cannot be moved to another thread, so the push is created without
    // one.
    push->moveToThread(thread);
    ++running_;
    // Finished threads delete themselves and leave null pointers, which are swept out here so that
    // the list does not grow with each push.
    workers_.erase(std::remove_if(workers_.begin(), workers_.end(), [](const QPointer<QThread>& t) { return !t; }),
                   workers_.end());
    workers_.emplace_back(thread);
    connect(thread, &QThread::started, push, &NetScalePush::run);
    // With this as the context the lambda runs in the client's thread. Success is recognised by
    // comparing the text with the same copy of the success text that the worker was given.
    connect(push, &NetScalePush::finished, this, [out, success = texts.uploadSuccess](const QString& text) {
        qCInfo(lcScale).noquote() << "result:::" + text;
        out.resolve({text == success ? BarcodeScaleResponse::success : BarcodeScaleResponse::failed, text});
    });
    connect(thread, &QThread::finished, push, &QObject::deleteLater);
    // Also runs in the client's thread, so running_ needs no lock. The response can arrive while
    // the push is still counted.
    connect(thread, &QThread::finished, this, [this] { --running_; });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

quint16 NetScaleSettings::defaultPort() {
    bool ok = false;
    const uint port = qEnvironmentVariable("KELO_SCALE_PORT").toUInt(&ok);
    // An unset variable, text that is no number, 0 and anything above 65535, such as 70000, all
    // give 4001.
    return ok && port > 0 && port <= 65535 ? quint16(port) : quint16(4001);
}

Future<BarcodeScaleResponse> barcodeScaleNetUpload(const QString& address, const QString& text, bool close,
                                                   NetScaleSettings settings) {
    QByteArray bytes;
    bytes.reserve(text.size() + 3);
    for (const QChar c : text) {
        // A character beyond ASCII has no byte of its own: its low byte would
        // put another character on the label. Nothing is sent.
        if (c.unicode() > 0x7F)
            return Future<BarcodeScaleResponse>::ready(
                {BarcodeScaleResponse::failed, NetScaleTexts::current().uploadFailedData(text)});
        bytes.append(char(c.unicode()));
    }
    // The length is explicit; "AB" goes out as the bytes 41 42 0D 0A 03.
    bytes.append("\r\n\x03", 3);
    // The client has no parent and lives until its response arrives. deleteLater() is needed
    // because the response is delivered from inside one of the client's own handlers.
    auto* client = new KeloDhNetScale(settings);
    client->init();
    return client->netUpload(close, address, bytes).map([client](const BarcodeScaleResponse& r) {
        client->deleteLater();
        return r;
    });
}

}  // namespace kelo

#include "kelo_dh_net_scale.moc"

#include "moc_kelo_dh_net_scale.cpp"
