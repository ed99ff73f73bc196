#pragma once
// The Wi-Fi IC-card reader's LAN server of a checkout: started once, while
// the reader is set to Wi-Fi, on the terminal's LAN address with the reply
// the reader expects; what readers send goes to the relay, which passes it
// only to an open IC-card dialog. The settlement page starts it when it
// opens and stops it when it leaves.
//
//   IcCardReaderServer server(relay);
//   server.init(scope->read(icCardReaderSettingsRpProvider)->state());
#include "pages/settings/hardware/state/ic_card_reader_settings.h"
#include "pages/settlement/flow/ic_card_reader_relay.h"
#include "services/local_server/tcp_server.h"

#include <QObject>

#include <functional>
#include <memory>

namespace kelo {

class IcCardReaderServer : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kReply = "FX07_O54_CGR";

    IcCardReaderServer(IcCardReaderRelay& relay, TcpServerSettings settings = {},
                       std::function<QString()> address = [] { return TcpServer::lanAddress(); },
                       QObject* parent = nullptr);
    ~IcCardReaderServer() override;

    // Starts the server unless it runs or the reader is not on Wi-Fi; without
    // a LAN address nothing starts and a later call tries again. True when
    // the server runs afterwards.
    bool init(const IcCardReaderSettings& settings);
    void stop();
    TcpServer* server() const { return server_.get(); }

private:
    IcCardReaderRelay& relay_;
    TcpServerSettings settings_;
    std::function<QString()> address_;
    std::unique_ptr<TcpServer> server_;
};

}  // namespace kelo
