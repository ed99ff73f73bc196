#include "pages/settlement/flow/ic_card_reader_relay.h"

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

void IcCardReaderRelay::deliver(const QString& text) const {
    if (hasHandler()) handler_(text);
}

}  // namespace kelo

#include "moc_ic_card_reader_relay.cpp"
