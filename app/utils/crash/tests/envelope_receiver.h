#pragma once
// A receiver on 127.0.0.1 standing in for the crash-reporting service: it
// records each envelope and answers with a chosen status, over plain HTTP or
// over TLS with a certificate made for the test run.
#include "support/recording_http_server.h"
#include "utils/json/json.h"

namespace kelo::test {

class EnvelopeReceiver : public RecordingHttpServer {
public:
    bool started = false;

    explicit EnvelopeReceiver(Transport transport = Plain) {
        answer = "{}";
        started = start(transport);
    }

    // The DSN of a project on this receiver.
    QString dsn(const char* key = "0123456789abcdef0123456789abcdef", int project = 42) const {
        QString base = baseUrl();
        base.insert(base.indexOf(u"://") + 3, QLatin1StringView(key) + u'@');
        return base + u'/' + QString::number(project);
    }

    // The event inside a request's envelope (its third line).
    static Json eventOf(const Request& request) {
        const QList<QByteArray> lines = request.body.split('\n');
        if (lines.size() < 3) return {};
        Result<Json> e = Json::parse(lines[2]);
        return e ? e.value() : Json();
    }
};

}  // namespace kelo::test
