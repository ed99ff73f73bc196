#pragma once
// A request of another party of the store (a second terminal, the back
// office) to the demo store, as a terminal's HTTP client sends it: its own
// device, signed in as the demo cashier, for the seeded brand and store.
//
//   const Json answer = fromAnotherTerminal(store(), "POST", path, body, "second-till-0002");
//   // from inside a store's answer, where nothing may wait: sent, answered later
//   QNetworkReply* reply = net.post(anotherTerminalRequest(store(), path, "back-office"), Json::write(body));
#include "cashier_terminal.h"
#include "demo_seed.h"
#include "scenario_store.h"
#include "scenario_test.h"
#include "support/test_support.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <memory>

namespace kelo::scenario {

// The device of the second terminal that scenarios of a shared table or
// order have act in the window of this terminal's request.
inline constexpr char kAnotherTerminalDevice[] = "demo-terminal-0002";

inline QNetworkRequest anotherTerminalRequest(const ScenarioStore& store, const QString& path, const QByteArray& device,
                                              const QString& query = {}) {
    QUrl url(store.apiBase() + QStringLiteral("/") + path);
    if (!query.isEmpty()) url.setQuery(query);
    QNetworkRequest request(url);
    request.setRawHeader("x-requested-with", "XMLHttpRequest");
    request.setRawHeader("X-Client", "checkstand");
    request.setRawHeader("X-Device", device);
    request.setRawHeader("X-Lang", "zh-CN");
    request.setRawHeader("Authorization", "demo-token-0001");
    request.setRawHeader("X-Brand", QByteArray::number(kBrandId));
    request.setRawHeader("X-Store", QByteArray::number(kStoreId));
    request.setRawHeader("X-Flavor", "kelo");
    return request;
}

// Sends it (a POST with `body` as JSON, or a GET) and waits for the store's
// answer: its envelope, or null when none came or it does not read.
inline Json fromAnotherTerminal(const ScenarioStore& store, const QByteArray& method, const QString& path, const Json& body,
                                const QByteArray& device, const QString& query = {}) {
    QNetworkAccessManager net;
    QNetworkRequest request = anotherTerminalRequest(store, path, device, query);
    std::unique_ptr<QNetworkReply> reply;
    if (method == "POST") {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        reply.reset(net.post(request, Json::write(body)));
    } else {
        reply.reset(net.get(request));
    }
    const bool done = test::waitFor([&] { return reply->isFinished(); }, kPatience);
    EXPECT_TRUE(done) << "no answer to another terminal's " << path.toStdString();
    if (!done) return Json();
    const Result<Json> answer = Json::parse(reply->readAll());
    return answer ? *answer : Json();
}

// Whether `request` came from the second terminal.
inline bool fromTheOtherTerminal(const fixture::RecordedRequest& request) {
    return request.header("X-Device") == QByteArray(kAnotherTerminalDevice);
}

}  // namespace kelo::scenario
