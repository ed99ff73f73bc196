#pragma once
// The pieces of a crash-reporter event that need no state: the before-send
// filter, the scrubbing of secrets, stack frames and the DSN.
#include "utils/crash/sentry.h"
#include "utils/json/json.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace kelo::crash {

// The text the filter looks at: the error's text when the event has one, else
// the message, else "".
QString eventText(const Json& event);
// False for the noise of connections that the other side or the system cut:
// a "SocketException" with one of the known abort texts. Every other event is
// sent unchanged.
bool beforeSend(const Json& event);

// True for map keys whose values must never leave the machine.
bool isSecretKey(QStringView key);
// `data` with the value of every secret key, at any depth, replaced by
// "[Filtered]".
Json scrubSecrets(Json data);

const char* levelName(SentryLevel level);

// Stack frames for an event, outermost first as the service wants them, from
// lines in the form of backtrace_symbols ("binary(function+0x1a) [0x4005d4]"),
// innermost first. C++ names are demangled; other lines become the function.
Json stackFrames(const QStringList& innermostFirst);

// A C++ name as the compiler mangled it, in its readable form (the name itself
// when it is not a mangled one).
QString demangledTypeName(const char* name);

struct Dsn {
    QUrl envelopeUrl;  // <scheme>://<host>[:port]/<path>/api/<project>/envelope/
    QString publicKey;
};
// Nothing for a malformed DSN or one that would send in clear text to another
// machine (only https, or http to a loopback address).
std::optional<Dsn> parseDsn(const QString& dsn);

// The envelope that carries one event to the service.
QByteArray envelopeFor(const Json& event);

}  // namespace kelo::crash
