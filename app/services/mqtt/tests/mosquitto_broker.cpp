/*
 * Runs a mosquitto process for the tests and drives it from outside with signals, its log file and
 * the command-line clients. The constructor writes the password file and the configuration into a
 * temporary folder, `start` launches the broker on them and polls the port until it accepts a
 * connection, and `stop` or `kill` end it. Port and folder are settled once for each object, so a
 * later `start` finds the same address and files. `publish` and `subscribe` sign in with the
 * credentials that `auth` puts together.
 */
#include "mosquitto_broker.h"

#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>
#include <QThread>

#include <csignal>

namespace kelo::test {

MosquittoBroker::MosquittoBroker() : port_(freeLoopbackPort()) {
    const QString passwd = dir_.filePath(QStringLiteral("passwd"));
    // `-c` creates the file afresh and `-b` takes the password from the command line instead of
    // asking for it.
    QProcess::execute(QStringLiteral("mosquitto_passwd"),
                      {QStringLiteral("-b"), QStringLiteral("-c"), passwd, QLatin1String(user), QLatin1String(password)});
    // The configuration scripts/run starts the demo's broker with, so that
    // what the tests prove of the broker holds for it too.
    QFile conf(dir_.filePath(QStringLiteral("mosquitto.conf")));
    // The path is resolved from this source file's folder, four levels up, so it does not depend
    // on the working directory.
    QFile shared(QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("../../../../scripts/mosquitto.conf.in")));
    if (shared.open(QIODevice::ReadOnly) && conf.open(QIODevice::WriteOnly)) {
        QString text = QString::fromUtf8(shared.readAll());
        text.replace(QStringLiteral("@PORT@"), QString::number(port_)).replace(QStringLiteral("@DIR@"), dir_.path());
        // `user root` keeps a broker started as root from switching to another user, who could not
        // enter the private temporary folder.
        text += QStringLiteral("log_type all\n"
                               "connection_messages true\n"
                               "user root\n");
        conf.write(text.toUtf8());
    } else {
        qWarning("the broker configuration %s cannot be read", qPrintable(shared.fileName()));
    }
}

// The wait lets the process end before the members go: `process_` is declared after `dir_`, so it
// is destroyed first and the folder is removed last.
MosquittoBroker::~MosquittoBroker() {
    if (process_ && process_->state() != QProcess::NotRunning) {
        thaw();
        process_->kill();
        process_->waitForFinished(5000);
    }
}

void MosquittoBroker::addAccount(const QString& name) {
    // Without `-c`, which would overwrite the file and lose the accounts already in it.
    QProcess::execute(QStringLiteral("mosquitto_passwd"),
                      {QStringLiteral("-b"), dir_.filePath(QStringLiteral("passwd")), name, QLatin1String(password)});
}

bool MosquittoBroker::start() {
    process_ = std::make_unique<QProcess>();
    process_->setProcessChannelMode(QProcess::MergedChannels);
    process_->start(QStringLiteral("mosquitto"), {QStringLiteral("-c"), dir_.filePath(QStringLiteral("mosquitto.conf"))});
    if (!process_->waitForStarted(5000)) return false;
    // Ready once it accepts connections.
    return waitFor(
        [&] {
            // An exited broker ends the wait early; the state check after the wait then turns that
            // into false, without using up the ten seconds.
            if (process_->state() == QProcess::NotRunning) return true;
            QTcpSocket probe;
            probe.connectToHost(QStringLiteral("127.0.0.1"), port_);
            return probe.waitForConnected(50);
        },
        std::chrono::seconds(10)) &&
           process_->state() == QProcess::Running;
}

void MosquittoBroker::stop() {
    if (!process_) return;
    // SIGTERM stays pending while a process is frozen, so call `thaw` before `stop` if the broker
    // is to save and end in order.
    process_->terminate();
    if (!process_->waitForFinished(10000)) process_->kill();
    process_->waitForFinished(2000);
}

void MosquittoBroker::kill() {
    if (!process_) return;
    thaw();
    process_->kill();
    process_->waitForFinished(5000);
}

bool MosquittoBroker::running() const { return process_ && process_->state() == QProcess::Running; }

void MosquittoBroker::freeze() {
    // The leading `::` picks the system call; a plain `kill` would find the member function.
    if (running()) ::kill(pid_t(process_->processId()), SIGSTOP);
}

void MosquittoBroker::thaw() {
    if (running()) ::kill(pid_t(process_->processId()), SIGCONT);
}

QString MosquittoBroker::log() const {
    QFile f(dir_.filePath(QStringLiteral("mosquitto.log")));
    // A log that does not exist yet reads as empty, so `countInLog` gives 0.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

int MosquittoBroker::countInLog(const QString& needle) const { return int(log().count(needle)); }

QStringList MosquittoBroker::auth() const {
    return {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(port_),
            QStringLiteral("-u"), QLatin1String(user), QStringLiteral("-P"), QLatin1String(password)};
}

bool MosquittoBroker::publish(const QString& topic, const QByteArray& payload, int qos, bool retain) const {
    QStringList args = auth();
    args << QStringLiteral("-t") << topic << QStringLiteral("-q") << QString::number(qos);
    // A large payload (a print job of thousands of lines) does not fit on a
    // command line: it goes through a file.
    if (payload.size() > 64 * 1024) {
        QFile file(dir_.filePath(QStringLiteral("payload.bin")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(payload) != payload.size()) return false;
        // Closing flushes the buffered bytes before the client opens the file.
        file.close();
        args << QStringLiteral("-f") << file.fileName();
    } else {
        // Payloads up to and including 65536 bytes go this way, as text: they must be valid UTF-8
        // to arrive unchanged.
        args << QStringLiteral("-m") << QString::fromUtf8(payload);
    }
    if (retain) args << QStringLiteral("-r");
    QProcess p;
    p.start(QStringLiteral("mosquitto_pub"), args);
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

std::unique_ptr<QProcess> MosquittoBroker::subscribe(const QString& topic, int count, int timeoutSeconds) const {
    auto p = std::make_unique<QProcess>();
    QStringList args = auth();
    args << QStringLiteral("-t") << topic << QStringLiteral("-v") << QStringLiteral("-C") << QString::number(count)
         << QStringLiteral("-W") << QString::number(timeoutSeconds) << QStringLiteral("-q") << QStringLiteral("1");
    p->start(QStringLiteral("mosquitto_sub"), args);
    // This waits for the process, not for its subscription: a message published right after the
    // return can come before the broker knows the subscriber.
    p->waitForStarted(5000);
    return p;
}

}  // namespace kelo::test
