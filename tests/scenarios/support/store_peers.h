#pragma once
// The store's other clients in a scenario: a request of another terminal of
// the store (or of the back office), sent to the demo store over HTTP as
// that client sends it: its own device, the store's headers, a JSON body.
//
//   const Json answer = postAsAnotherTerminal(store(), u"api/brand/v1/printer/store/brandPrinterTaskReprint"_s,
//                                             Json::object({{u"taskIds"_s, Json::array({taskId})}}));
#include "cashier_terminal.h"
#include "demo_seed.h"
#include "scenario_store.h"

#include "support/test_support.h"
#include "utils/json/json.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace kelo::scenario {

// The answer's envelope; null when none came.
inline Json postAsAnotherTerminal(ScenarioStore& store, const QString& path, const Json& body,
                                  const QByteArray& device = QByteArrayLiteral("demo-terminal-0002")) {
    QNetworkAccessManager net;
    QString base = store.apiBase();
    if (!base.endsWith(u'/')) base += u'/';
    QNetworkRequest request(QUrl(base + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader("x-requested-with", "XMLHttpRequest");
    request.setRawHeader("X-Client", "checkstand");
    request.setRawHeader("X-Device", device);
    request.setRawHeader("X-Lang", "zh_CN");
    request.setRawHeader("X-Brand", QByteArray::number(kBrandId));
    request.setRawHeader("X-Store", QByteArray::number(kStoreId));
    request.setRawHeader("X-Flavor", "kelo");
    std::unique_ptr<QNetworkReply> reply(net.post(request, Json::write(body)));
    if (!test::waitFor([&] { return reply->isFinished(); }, kPatience)) return Json();
    const Result<Json> answer = Json::parse(reply->readAll());
    return answer ? *answer : Json();
}

}  // namespace kelo::scenario
