#pragma once
// Another terminal of the store, signed in as the demo cashier on a device
// of its own: its requests reach the demo store over HTTP as that terminal
// sends them, for a scenario in which it acts on the same table or order in
// the window of this terminal's request.
#include "cashier_terminal.h"
#include "demo_seed.h"
#include "scenario_store.h"

#include "support/test_support.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <memory>

#include <gtest/gtest.h>

namespace kelo::scenario {

inline constexpr char kAnotherTerminalDevice[] = "demo-terminal-0002";

// One request of the other terminal: a POST with `body` or a GET with
// `query`. The store's answer, or null when none came.
inline Json anotherTerminalRequest(ScenarioStore& store, const QByteArray& method, const QString& path,
                                   const Json& body = {}, const QString& query = {}) {
    using namespace Qt::StringLiterals;
    QNetworkAccessManager net;
    QUrl url(store.apiBase() + u"/"_s + path);
    if (!query.isEmpty()) url.setQuery(query);
    QNetworkRequest request(url);
    request.setRawHeader("x-requested-with", "XMLHttpRequest");
    request.setRawHeader("X-Client", "checkstand");
    request.setRawHeader("X-Device", kAnotherTerminalDevice);
    request.setRawHeader("X-Lang", "zh_CN");
    request.setRawHeader("Authorization", "demo-token-0001");
    request.setRawHeader("X-Brand", QByteArray::number(kBrandId));
    request.setRawHeader("X-Store", QByteArray::number(kStoreId));
    request.setRawHeader("X-Flavor", "kelo");
    std::unique_ptr<QNetworkReply> reply;
    if (method == "POST") {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        reply.reset(net.post(request, Json::write(body)));
    } else {
        reply.reset(net.get(request));
    }
    const bool done = test::waitFor([&] { return reply->isFinished(); }, kPatience);
    EXPECT_TRUE(done) << path.toStdString();
    auto parsed = Json::parse(reply->readAll());
    return parsed ? *parsed : Json();
}

// Whether `request` came from the other terminal.
inline bool fromTheOtherTerminal(const fixture::RecordedRequest& request) {
    return request.header("X-Device") == QByteArray(kAnotherTerminalDevice);
}

}  // namespace kelo::scenario
