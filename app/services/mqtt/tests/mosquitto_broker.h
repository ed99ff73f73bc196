#pragma once
// A real mosquitto broker for the tests, on a free loopback port, with a
// password file, no anonymous access and persistence in its own temporary
// folder; plus the command-line clients as independent peers.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

namespace kelo::test {

class MosquittoBroker {
public:
    static constexpr const char* user = "kelo-12-34";
    static constexpr const char* password = "s3cret-token";

    MosquittoBroker();
    ~MosquittoBroker();

    bool start();
    // Another account with the same password (before `start`), for a client
    // that signs in under a name of its own.
    void addAccount(const QString& name);
    // SIGTERM: the broker saves its persistence file and ends.
    void stop();
    // SIGKILL: the broker ends at once, keeping only what it saved before.
    // `start` again brings it back on the same port, folder and store.
    void kill();
    bool running() const;
    // SIGSTOP / SIGCONT: a broker that keeps its sockets but answers nothing.
    void freeze();
    void thaw();

    quint16 port() const { return port_; }
    QString dir() const { return dir_.path(); }
    // The broker's log so far.
    QString log() const;
    int countInLog(const QString& needle) const;

    // mosquitto_pub; true when it exited with 0. Not from two threads at once
    // with payloads over 64 KB (they pass through one file).
    bool publish(const QString& topic, const QByteArray& payload, int qos = 1, bool retain = false) const;
    // Starts mosquitto_sub printing "topic payload" lines; the caller waits on it.
    std::unique_ptr<QProcess> subscribe(const QString& topic, int count, int timeoutSeconds) const;

private:
    QStringList auth() const;
    QTemporaryDir dir_;
    quint16 port_ = 0;
    std::unique_ptr<QProcess> process_;
};

}  // namespace kelo::test
