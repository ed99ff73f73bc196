#pragma once
// The small TCP server that the Wi-Fi IC-card reader connects to while a
// payment screen that takes IC cards is open. Every chunk a reader sends goes
// to `onMessage` as text and is answered with the reply text.
//
// It listens on the one address it is given (the last of the terminal's IPv4
// addresses) and a watchdog starts it again, on the same address, while it
// has no listening socket. Every peer that connects is served.
//
//   auto address = TcpServer::lanAddress();          // the terminal's last IPv4 address
//   if (!address.isEmpty()) server.startServer(address, QStringLiteral("FX07_O54_CGR"));
//   server.onMessage = [](const QString& text) -> Result<void> {
//       auto uid = icCardUidFromMessage(text);
//       if (!uid) return uid.error();                 // the chunk gets no reply
//       if (*uid) lookUp(**uid);
//       return {};
//   };
#include "utils/result.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringDecoder>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTcpServer;
class QTcpSocket;
class QTimer;

namespace kelo {

struct TcpServerSettings {
    quint16 port = 8888;
    std::chrono::milliseconds watchdogInterval = std::chrono::seconds(10);
    // Bytes buffered per client before a read; a bigger chunk is read in parts.
    qint64 maxChunkBytes = 4096;
    // Connections held at once. A new connection beyond them closes a peer
    // that has never sent anything, the one connected longest; only when
    // every peer held has sent does it close the one silent longest. Peers
    // that connect and say nothing cannot take the process's descriptors,
    // nor push out a reader that has sent its cards, and a reader that
    // connects after them is taken and served.
    int maxClients = 32;
};

class TcpServer : public QObject {
    Q_OBJECT
public:
    // An error: the handler failed, and its chunk gets no reply.
    using Handler = std::function<Result<void>(const QString&)>;

    explicit TcpServer(TcpServerSettings settings = {}, QObject* parent = nullptr);
    ~TcpServer() override;

    // Listens on `address` and starts the watchdog. A failure (the port taken,
    // an address the terminal does not hold) is reported to the crash reporter
    // and logged, and the watchdog tries again on the same address. Without
    // `backMsg` the reply is {"message":"Received your data"}; restarts keep the
    // reply text of the first start.
    void startServer(const QString& address, const std::optional<QString>& backMsg = std::nullopt);
    // Closes the readers, the listening socket and the watchdog and resets the
    // handler. The server may be started again.
    void stopServer();

    // Receives the text of every chunk a reader sends. Each connection's bytes
    // are decoded as one UTF-8 stream, so a character split between two chunks
    // comes with the second. May be replaced at any time; a handler that fails
    // (or throws) leaves its chunk without a reply.
    Handler onMessage;

    bool isListening() const;
    quint16 port() const { return settings_.port; }
    QString address() const { return address_; }
    int clientCount() const { return int(clients_.size()); }
    bool watchdogRunning() const;

    // The default acknowledgement: {"message":"Received your data"}.
    static QString defaultReply();
    // The last of the terminal's IPv4 addresses as the network state lists
    // them (every interface in the system's order, loopback and link-local
    // left out), or "" when there is none.
    static QString lanAddress();

private:
    void start();
    void startHeartbeat();
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    void dropClient(QTcpSocket* socket);
    // Closes the client to make room for a new one (there is one): the
    // longest connected of those that never sent, else the one silent longest.
    void dropToMakeRoom();

    TcpServerSettings settings_;
    QString address_;
    std::optional<QString> reply_;
    bool replyRemembered_ = false;
    QTcpServer* listener_ = nullptr;
    QTimer* watchdog_ = nullptr;
    struct Client {
        QPointer<QTcpSocket> socket;
        std::shared_ptr<QStringDecoder> decoder;  // keeps a character cut by the chunk's end
        quint64 heard = 0;                         // when it connected or last sent, in `heardCount_`
        bool sent = false;                         // it has sent bytes
    };
    std::vector<Client> clients_;
    quint64 heardCount_ = 0;
};

// The card identifier of a reader's message. A text without "uid" names no
// card (none). One with it is a JSON object whose "uid" is the identifier, a
// text as it stands, or "" when the key is absent or null; a text with "uid"
// that is no such object (not JSON, another kind of value, a "uid" of
// another type) is an error.
Result<std::optional<QString>> icCardUidFromMessage(const QString& text);

}  // namespace kelo
