#include "services/scale/kelo_dh_net_scale.h"

#include "i18n/locale_settings.h"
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

NetScaleTexts NetScaleTexts::forEnglish(bool english) {
    if (english) {
        return {QStringLiteral("Push succeeded"),        QStringLiteral("Push failed: "),
                QStringLiteral("Push failed: "),         QStringLiteral("Scale connection error: "),
                QStringLiteral("Unknown error: "),       QStringLiteral("Invalid scale IP: "),
                QStringLiteral("no answer from the scale")};
    }
    return {QStringLiteral("下发成功"),       QStringLiteral("下发失败: "), QStringLiteral("下发失败："),
            QStringLiteral("条码秤连接异常: "), QStringLiteral("未知错误: "), QStringLiteral("条码秤 IP 格式错误："),
            QStringLiteral("条码秤无应答")};
}

NetScaleTexts NetScaleTexts::current() {
    return forEnglish(LocaleSettings::instance().currentLocale() == AppLocale::en);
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

    void run() {
        socket_ = new QTcpSocket(this);
        timer_ = new QTimer(this);
        timer_->setSingleShot(true);
        connect(timer_, &QTimer::timeout, this, [this] {
            if (!connected_) {
                finish(texts_.connectionError + QStringLiteral("connection timed out"));
            } else {
                finish(texts_.uploadFailedError + texts_.noAnswer);
            }
        });
        connect(socket_, &QTcpSocket::connected, this, [this] {
            connected_ = true;
            if (socket_->write(bytes_) != bytes_.size()) {
                finish(texts_.connectionError + socket_->errorString());
                return;
            }
            if (close_) QTimer::singleShot(settings_.closeDelay, this, [this] { halfClose(); });
            timer_->start(settings_.answerTimeout);
        });
        connect(socket_, &QTcpSocket::readyRead, this, [this] {
            const QString answer = QString::fromLatin1(socket_->readAll());
            qCInfo(lcScale).noquote() << "net  label Res: " + answer;
            if (!answer.startsWith(QLatin1Char('0'))) finish(texts_.uploadFailedData + answer);
            finish(texts_.uploadSuccess);  // the worker ends the connection after an answer
        });
        connect(socket_, &QTcpSocket::disconnected, this, [this] { finish(texts_.uploadSuccess); });
        connect(socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
            if (e == QAbstractSocket::RemoteHostClosedError) return;  // the end follows
            const QString why = socket_->errorString();
            finish(connected_ ? texts_.uploadFailedError + why : texts_.connectionError + why);
        });
        timer_->start(settings_.connectTimeout);
        socket_->connectToHost(address_, settings_.port);
    }

signals:
    void finished(const QString& text);

private:
    void halfClose() {
        if (done_ || socket_->state() != QAbstractSocket::ConnectedState) return;
        socket_->flush();
#ifdef Q_OS_WIN
        ::shutdown(SOCKET(socket_->socketDescriptor()), SD_SEND);
#else
        ::shutdown(int(socket_->socketDescriptor()), SHUT_WR);
#endif
    }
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
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& job : waiting) job();
}

Future<BarcodeScaleResponse> KeloDhNetScale::netUpload(bool close, const QString& address, const QByteArray& bytes) {
    const NetScaleTexts texts = NetScaleTexts::current();
    if (!ipValidator(address)) {
        return Future<BarcodeScaleResponse>::ready({BarcodeScaleResponse::connectFailed, texts.ipInvalid + address});
    }
    Promise<BarcodeScaleResponse> out;
    auto job = [this, close, address, bytes, texts, out] { runPush(close, address, bytes, texts, out); };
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
    push->moveToThread(thread);
    ++running_;
    workers_.erase(std::remove_if(workers_.begin(), workers_.end(), [](const QPointer<QThread>& t) { return !t; }),
                   workers_.end());
    workers_.emplace_back(thread);
    connect(thread, &QThread::started, push, &NetScalePush::run);
    connect(push, &NetScalePush::finished, this, [out, success = texts.uploadSuccess](const QString& text) {
        qCInfo(lcScale).noquote() << "result:::" + text;
        out.resolve({text == success ? BarcodeScaleResponse::success : BarcodeScaleResponse::failed, text});
    });
    connect(thread, &QThread::finished, push, &QObject::deleteLater);
    connect(thread, &QThread::finished, this, [this] { --running_; });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

Future<BarcodeScaleResponse> barcodeScaleNetUpload(const QString& address, const QString& text, bool close,
                                                   NetScaleSettings settings) {
    QByteArray bytes;
    bytes.reserve(text.size() + 3);
    for (const QChar c : text) bytes.append(char(c.unicode() & 0xFF));  // each code written as its low byte
    bytes.append("\r\n\x03", 3);
    auto* client = new KeloDhNetScale(settings);
    client->init();
    return client->netUpload(close, address, bytes).map([client](const BarcodeScaleResponse& r) {
        client->deleteLater();
        return r;
    });
}

}  // namespace kelo

#include "kelo_dh_net_scale.moc"
