/*
 * Keeps one handler with its owner and passes on a card identifier only while that owner lives.
 */
#include "pages/settlement/flow/ic_card_reader_relay.h"

#include "services/local_server/tcp_server.h"

namespace kelo {

void IcCardReaderRelay::setHandler(QObject* owner, Handler handler) {
    owner_ = owner;
    handler_ = std::move(handler);
}

void IcCardReaderRelay::clearHandler(const QObject* owner) {
    if (owner_ != owner) return;
    owner_ = nullptr;
    handler_ = nullptr;
}

Result<void> IcCardReaderRelay::deliver(const QString& text) const {
    // owner_ turns null by itself when the dialog is destroyed, so its leftover handler is not
    // called.
    if (!hasHandler()) return {};
    const Result<std::optional<QString>> uid = icCardUidFromMessage(text);
    if (!uid) return uid.error();
    if (*uid) handler_(**uid);
    return {};
}

}  // namespace kelo

#include "moc_ic_card_reader_relay.cpp"
