#pragma once
// Hands what a Wi-Fi card reader sends (through the terminal's TCP server) to
// the IC-card dialog that is open, and to nobody else: a card number acts
// only while a dialog asks for one. A newer dialog replaces an older one's
// handler; a handler ends with its owner or when the owner clears it.
//
//   server.onMessage = [&relay](const QString& text) { relay.deliver(text); };
//   relay.setHandler(dialog, [dialog](const QString& text) { dialog->onReaderMessage(text); });
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace kelo {

class IcCardReaderRelay : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const QString& text)>;
    using QObject::QObject;

    void setHandler(QObject* owner, Handler handler);
    // Only the current owner's handler is cleared.
    void clearHandler(const QObject* owner);
    bool hasHandler() const { return owner_ && handler_; }
    void deliver(const QString& text) const;

private:
    QPointer<QObject> owner_;
    Handler handler_;
};

}  // namespace kelo
