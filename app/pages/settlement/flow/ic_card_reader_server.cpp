/*
 * Runs the reader's TCP server between init and stop, handing each text to the relay and its
 * result back to the server.
 */
#include "pages/settlement/flow/ic_card_reader_server.h"


namespace kelo {

IcCardReaderServer::IcCardReaderServer(IcCardReaderRelay& relay, TcpServerSettings settings,
                                       std::function<QString()> address, QObject* parent)
    : QObject(parent), relay_(relay), settings_(std::move(settings)), address_(std::move(address)) {}

// The server's callback uses this object and its relay, so the server is stopped before either
// member goes; the relay itself has to outlive this object.
IcCardReaderServer::~IcCardReaderServer() { stop(); }

bool IcCardReaderServer::init(const IcCardReaderSettings& settings) {
    // A running server is kept whatever the new settings say; a change takes effect only after
    // stop.
    if (server_) return true;
    if (settings.connType != IccardConnType::wifi) return false;
    const QString address = address_ ? address_() : QString();
    if (address.isEmpty()) return false;  // no LAN yet: a later opening tries again
    server_ = std::make_unique<TcpServer>(settings_);
    // Set before the start, so the first message already finds its receiver.
    server_->onMessage = [this](const QString& text) { return relay_.deliver(text); };
    server_->startServer(address, QString::fromLatin1(kReply));
    return true;
}

void IcCardReaderServer::stop() {
    if (!server_) return;
    server_->stopServer();
    server_.reset();
}

}  // namespace kelo

#include "moc_ic_card_reader_server.cpp"
