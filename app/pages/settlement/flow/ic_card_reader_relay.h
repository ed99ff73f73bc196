#pragma once
// Hands the card that a Wi-Fi reader sends (through the terminal's TCP
// server) to the IC-card dialog that is open, and to nobody else: a card
// number acts only while a dialog asks for one. A newer dialog replaces an
// older one's handler; a handler ends with its owner or when the owner
// clears it.
//
//   server.onMessage = [&relay](const QString& text) { return relay.deliver(text); };
//   relay.setHandler(dialog, [dialog](const QString& uid) { dialog->onReaderUid(uid); });
#include "utils/result.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace kelo {

class IcCardReaderRelay : public QObject {
    Q_OBJECT
public:
    // Takes the card identifier ("" for a message without one).
    using Handler = std::function<void(const QString& uid)>;
    using QObject::QObject;

    void setHandler(QObject* owner, Handler handler);
    // Only the current owner's handler is cleared.
    void clearHandler(const QObject* owner);
    bool hasHandler() const { return owner_ && handler_; }
    // A reader's text, read by the card rule (icCardUidFromMessage) while a
    // dialog holds the relay: a text without "uid" is left alone, a card goes
    // to the dialog, and a text with "uid" that names none fails, so the
    // reader gets no reply. Without a dialog nothing is read.
    Result<void> deliver(const QString& text) const;

private:
    QPointer<QObject> owner_;
    Handler handler_;
};

}  // namespace kelo
