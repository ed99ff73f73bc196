#pragma once
// A loopback LAN barcode scale: it takes one command line per connection
// (the bytes up to CR LF ETX) and answers it as a scale would, or misbehaves
// as told: refuses, never answers, or drops the connection. Every line it
// took is kept with its bytes, in order, and can be appended to a file. A
// line it does not answer ends when the sender ends its side (the close
// flag); the sink keeps which lines ended so. Lines held unanswered can be
// answered later, as a scale that comes back would.
//
//   kelo::loopback::ScaleSink sink;
//   sink.listen(0);                               // a free port on 127.0.0.1
//   sink.setBehaviour([](int line) { return line == 2 ? ScaleSink::Refuse : ScaleSink::Answer; });
//   ... sink.lines() ...
#include "utils/result.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <memory>
#include <vector>

namespace kelo::loopback {

class ScaleSink : public QObject {
    Q_OBJECT
public:
    enum Behaviour { Answer, Refuse, Hang, Drop };

    explicit ScaleSink(QObject* parent = nullptr);
    ~ScaleSink() override;

    // Listens on each address (loopback only) at `port`; 0 picks a free port
    // for the first address and uses it for the others.
    Result<void> listen(quint16 port, const QList<QHostAddress>& addresses = {QHostAddress::LocalHost});
    quint16 port() const { return port_; }

    // How the n-th line (from 1) is met; Answer for every line by default.
    void setBehaviour(std::function<Behaviour(int line)> behaviour);
    // How a line is met by its bytes (without CR LF ETX).
    void setBehaviourByText(std::function<Behaviour(const QByteArray& line)> behaviour);
    // Answers "0" on every connection whose line is held unanswered (Hang)
    // and still open; how many there were.
    int answerHeld();
    // Connections whose line is held unanswered and still open.
    int held() const;
    // Each line is appended to `path` as it arrives: the address, a tab and
    // the line's bytes in hex.
    void setLog(const QString& path) { log_ = path; }

    // The lines taken, in order: the command bytes without CR LF ETX.
    QList<QByteArray> lines() const { return lines_; }
    // The whole bytes of each line, CR LF ETX included.
    QList<QByteArray> frames() const { return frames_; }
    QList<QString> addresses() const { return addresses_; }
    // The numbers (from 1) of the unanswered (Hang) lines whose sender ended
    // its side of the connection.
    QList<int> endedBySender() const { return ended_; }
    int connections() const { return connections_; }
    int openConnections() const { return open_; }
    void clear();

signals:
    void lineReceived(const QByteArray& line);

private:
    void accept(QTcpServer* server);

    std::vector<std::unique_ptr<QTcpServer>> servers_;
    quint16 port_ = 0;
    std::function<Behaviour(int, const QByteArray&)> behaviour_;
    struct Held {
        QPointer<QTcpSocket> socket;
        std::shared_ptr<int> waiting;  // the line's number while it is unanswered
    };
    QList<Held> held_;
    QString log_;
    QList<QByteArray> lines_;
    QList<QByteArray> frames_;
    QList<QString> addresses_;
    QList<int> ended_;
    int connections_ = 0;
    int open_ = 0;
};

}  // namespace kelo::loopback
