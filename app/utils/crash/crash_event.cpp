#include "utils/crash/crash_event.h"

#include <QDateTime>
#include <QHostAddress>
#include <QRegularExpression>

#include <cstdlib>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#define KELO_HAS_CXXABI 1
#endif

namespace kelo::crash {

QString eventText(const Json& event) {
    if (const Json* exception = event.find(u"exception")) {
        if (const Json* values = exception->find(u"values");
            values && values->isArray() && !values->toArray().empty()) {
            const Json* value = values->toArray().front().find(u"value");
            if (value && value->isString()) return value->toString();
        }
    }
    if (const Json* message = event.find(u"message")) {
        const Json* formatted = message->find(u"formatted");
        if (formatted && formatted->isString()) return formatted->toString();
    }
    return {};
}

bool beforeSend(const Json& event) {
    static const QLatin1StringView aborts[] = {QLatin1StringView("Software caused connection abort"),
                                               QLatin1StringView("Bad file descriptor"),
                                               QLatin1StringView("Broken pipe"), QLatin1StringView("forcibly closed"),
                                               QLatin1StringView("An established connection was aborted")};
    const QString text = eventText(event);
    if (!text.contains(QLatin1StringView("SocketException"))) return true;
    for (QLatin1StringView abort : aborts)
        if (text.contains(abort)) return false;
    return true;
}

bool isSecretKey(QStringView key) {
    static const QLatin1StringView words[] = {QLatin1StringView("token"), QLatin1StringView("password"),
                                              QLatin1StringView("secret"), QLatin1StringView("authorization"),
                                              QLatin1StringView("key")};
    for (QLatin1StringView word : words)
        if (key.contains(word, Qt::CaseInsensitive)) return true;
    return false;
}

Json scrubSecrets(Json data) {
    if (data.isObject()) {
        for (auto& [key, value] : data.toObject())
            value = isSecretKey(key) ? Json(QStringLiteral("[Filtered]")) : scrubSecrets(std::move(value));
    } else if (data.isArray()) {
        for (Json& item : data.toArray()) item = scrubSecrets(std::move(item));
    }
    return data;
}

const char* levelName(SentryLevel level) {
    switch (level) {
        case SentryLevel::Debug:
            return "debug";
        case SentryLevel::Info:
            return "info";
        case SentryLevel::Warning:
            return "warning";
        case SentryLevel::Error:
            return "error";
        case SentryLevel::Fatal:
            return "fatal";
    }
    return "info";
}

QString demangledTypeName(const char* name) {
#ifdef KELO_HAS_CXXABI
    int status = 0;
    char* plain = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    if (status == 0 && plain) {
        QString out = QString::fromUtf8(plain);
        std::free(plain);
        return out;
    }
    std::free(plain);
#endif
    return QString::fromUtf8(name);
}

Json stackFrames(const QStringList& innermostFirst) {
    // binary(function+offset) [address]; function and offset may be missing.
    static const QRegularExpression line(
        QStringLiteral("^(.*?)\\((?:([^+)]*)(\\+0x[0-9a-fA-F]+)?)?\\)\\s*\\[(0x[0-9a-fA-F]+)\\]\\s*$"));
    Json frames = Json::array();
    for (auto it = innermostFirst.crbegin(); it != innermostFirst.crend(); ++it) {
        const QString text = it->trimmed();
        if (text.isEmpty()) continue;
        Json frame = Json::object();
        const QRegularExpressionMatch m = line.match(text);
        if (m.hasMatch()) {
            if (!m.captured(1).isEmpty()) frame.set(QStringLiteral("package"), m.captured(1));
            frame.set(QStringLiteral("function"), m.captured(2).isEmpty()
                                                      ? QStringLiteral("<unknown>")
                                                      : demangledTypeName(m.captured(2).toUtf8().constData()));
            frame.set(QStringLiteral("instruction_addr"), m.captured(4));
        } else {
            frame.set(QStringLiteral("function"), text);
        }
        frames.append(std::move(frame));
    }
    return frames;
}

std::optional<Dsn> parseDsn(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.userName().isEmpty() || url.host().isEmpty()) return std::nullopt;
    const QString scheme = url.scheme();
    const QHostAddress address(url.host());
    const bool loopback = url.host() == QLatin1StringView("localhost") || (!address.isNull() && address.isLoopback());
    if (scheme != QLatin1StringView("https") && !(scheme == QLatin1StringView("http") && loopback)) return std::nullopt;
    QString path = url.path();
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString project = path.mid(slash + 1);
    if (slash < 0 || project.isEmpty()) return std::nullopt;
    path.truncate(slash);
    QUrl endpoint;
    endpoint.setScheme(scheme);
    endpoint.setHost(url.host());
    endpoint.setPort(url.port());
    endpoint.setPath(path + QStringLiteral("/api/") + project + QStringLiteral("/envelope/"));
    return Dsn{endpoint, url.userName()};
}

QByteArray envelopeFor(const Json& event) {
    const QByteArray body = Json::write(event);
    Json header = Json::object();
    if (const Json* id = event.find(u"event_id")) header.set(QStringLiteral("event_id"), *id);
    header.set(QStringLiteral("sent_at"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    const Json item =
        Json::object({{QStringLiteral("type"), "event"}, {QStringLiteral("length"), qint64(body.size())}});
    return Json::write(header) + '\n' + Json::write(item) + '\n' + body + '\n';
}

}  // namespace kelo::crash
