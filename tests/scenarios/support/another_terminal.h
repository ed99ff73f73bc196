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

#include "pages/account/api/account_api.h"
#include "pages/settlement/apis/order_confirm_req.h"
#include "pages/settlement/apis/order_submit_models.h"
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

// The token the other terminal holds: the newest sign-in's (the same
// cashier's) while it is good; once it lapsed, or before any, one of its
// own, signed in as that cashier (the demo cashier before any sign-in).
// Signed in at the store directly: it is called from inside a store's
// answer too, where nothing may wait.
inline QByteArray anotherTerminalToken(ScenarioStore& store) {
    using namespace Qt::StringLiterals;
    const Json& account = store.demo().area(u"account");
    const QString newest = account[u"lastToken"].isString() ? account[u"lastToken"].toString() : QString();
    bool lapsed = false;
    for (const Json& t : account[u"lapsedTokens"].isArray() ? account[u"lapsedTokens"].toArray() : Json::Array())
        lapsed = lapsed || (t.isString() && t.toString() == newest);
    if (!newest.isEmpty() && !lapsed) return newest.toUtf8();
    const QString mobile = account[u"user"][u"mobile"].isString() ? account[u"user"][u"mobile"].toString() : u"13800000000"_s;
    fixture::RecordedRequest signIn{.method = "POST", .path = u"api/user/v1/login-password"_s};
    signIn.headers = {{"X-Device", kAnotherTerminalDevice}};
    signIn.body = Json::write(AccountApi::passwordLoginBody(mobile, u"123456"_s, {}, {}));
    const std::optional<fixture::FixtureReply> reply = store.demo().respond(signIn);
    return reply ? reply->body[u"data"][u"accessToken"].toString().toUtf8() : QByteArray();
}

inline QNetworkRequest anotherTerminalRequest(ScenarioStore& store, const QString& path, const QByteArray& device,
                                              const QString& query = {}) {
    QUrl url(store.apiBase() + QStringLiteral("/") + path);
    if (!query.isEmpty()) url.setQuery(query);
    QNetworkRequest request(url);
    request.setRawHeader("x-requested-with", "XMLHttpRequest");
    request.setRawHeader("X-Client", "checkstand");
    request.setRawHeader("X-Device", device);
    request.setRawHeader("X-Lang", "zh-CN");
    request.setRawHeader("Authorization", anotherTerminalToken(store));
    request.setRawHeader("X-Brand", QByteArray::number(kBrandId));
    request.setRawHeader("X-Store", QByteArray::number(kStoreId));
    request.setRawHeader("X-Flavor", "kelo");
    return request;
}

// Sends it (a POST with `body` as JSON, or a GET) and waits for the store's
// answer: its envelope, or null when none came or it does not read.
inline Json fromAnotherTerminal(ScenarioStore& store, const QByteArray& method, const QString& path, const Json& body,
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

// A pearl milk tea (12.00) sold at the other terminal: put in its own cart,
// priced, submitted, and paid in cash or with a scanned pay code, whose
// status it asks until the store says paid. The order's id; 0, with a
// failure, when the store did not take it.
inline qint64 teaSoldAtAnotherTerminal(ScenarioStore& store, bool scanned) {
    using namespace Qt::StringLiterals;
    const QString cart = u"api/store/v1/assistant/cart/"_s;
    const QString order = u"api/store/v1/assistant/order/"_s;
    const Json added = fromAnotherTerminal(
        store, "POST", cart + u"add"_s,
        Json::object({{u"channel"_s, 0}, {u"goodsId"_s, 1}, {u"num"_s, 1}, {u"weightValue"_s, 0.0}, {u"specId"_s, 10},
                      {u"uuid"_s, u"0002:1:10"_s}, {u"attrStruct"_s, Json::array()}, {u"ingredientStruct"_s, Json::array()},
                      {u"type"_s, 0}, {u"md5"_s, u"other-terminal-tea"_s}, {u"price"_s, 0.0},
                      {u"uuidStrForMd5"_s, u"other-terminal-tea"_s}, {u"randomSalt"_s, u""_s}, {u"number"_s, 0},
                      {u"printerId"_s, 0}, {u"isTempGoods"_s, false}}),
        kAnotherTerminalDevice);
    EXPECT_EQ(added[u"code"].toInt(), 0) << Json::write(added).toStdString();
    const OrderConfirmReq req = OrderConfirmReq::initial();
    const Json priced = fromAnotherTerminal(store, "POST", order + u"confirm"_s, req.toJson(), kAnotherTerminalDevice);
    EXPECT_EQ(priced[u"code"].toInt(), 0) << Json::write(priced).toStdString();
    OrderSubmitRequest body = OrderSubmitRequest::fromConfirmRequest(req);
    if (scanned) {
        body.wechatScanned = true;
        body.wechatPrice = 12.0;
    } else {
        body.cash = true;
        body.cashPrice = 12.0;
        body.giveChangePrice = 0.0;
    }
    const Json submitted = fromAnotherTerminal(store, "POST", order + u"submit"_s, body.toJson(), kAnotherTerminalDevice);
    const qint64 orderId = submitted[u"data"][u"orderId"].toInt();
    EXPECT_GT(orderId, 0) << Json::write(submitted).toStdString();
    if (!scanned || orderId <= 0) return orderId;
    const Json paying = fromAnotherTerminal(
        store, "POST", order + u"orderPay"_s,
        Json::object({{u"orderId"_s, orderId}, {u"payMethod"_s, 1}, {u"payType"_s, 1}, {u"authCode"_s, u"130000000000000002"_s}}),
        kAnotherTerminalDevice);
    EXPECT_EQ(paying[u"code"].toInt(), 0) << Json::write(paying).toStdString();
    for (int i = 0; i < 10; ++i) {
        const Json status = fromAnotherTerminal(store, "GET", order + u"check-order-pay"_s, Json(), kAnotherTerminalDevice,
                                                u"memberId=0&orderId="_s + QString::number(orderId) + u"&isQuery=true"_s);
        if (status[u"data"][u"payFinish"].toBool()) return orderId;
    }
    ADD_FAILURE() << "the other terminal's scan order " << orderId << " never paid";
    return orderId;
}

// Whether `request` came from the second terminal.
inline bool fromTheOtherTerminal(const fixture::RecordedRequest& request) {
    return request.header("X-Device") == QByteArray(kAnotherTerminalDevice);
}

}  // namespace kelo::scenario
