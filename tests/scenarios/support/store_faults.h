#pragma once
// Faults between the terminal and the demo store, made where a broken
// network, gateway or back-end makes them: in the store's HTTP layer, for the
// next requests to one path. The terminal is not touched; it meets the fault
// as it would meet it in a shop.
//
//   // The store records the paid order, then its answer is lost.
//   injectFault(store(), "POST", u"api/store/v1/assistant/order/submit"_s, StoreFault::dropped,
//               {.storeActs = true});
//   // The next three confirms answer a gateway's error page.
//   injectFault(store(), "POST", u"api/store/v1/assistant/order/confirm"_s, StoreFault::http500, {.times = 3});
//   // The read after the next one meets it (the next one is answered).
//   injectFault(store(), "GET", u"api/order/v1/refund/detail-new"_s, StoreFault::http500, {.after = 1});
#include "scenario_store.h"

#include "demo_store/demo_contract.h"

#include <QUrlQuery>

#include <QByteArray>
#include <QString>

#include <chrono>
#include <memory>

namespace kelo::scenario {

enum class StoreFault {
    refusal,     // the back-end's own refusal: an envelope with a non-zero code
    http404,     // status 404 with a text body
    http500,     // status 500 with a gateway's HTML page
    html,        // status 200 with an HTML page
    truncated,   // the store's answer announced whole and cut half way
    emptyBody,   // status 200 without a body
    wrongTypes,  // status 200, an envelope whose values have the wrong types
    wrongRecord, // status 200, the store's own answer with the last record of its list ("data"."list") given its id as a text
    tooLarge,    // a body announced far above what a terminal reads
    dropped,     // the connection closed without an answer
    stalled,     // the request read and never answered
    malformed,   // the request reaches the store without its first required key: the store refuses it as malformed
};

struct FaultPlan {
    int times = 1;           // how many requests meet the fault (-1: every one until cleared)
    bool storeActs = false;  // the store does the request's work first: only its answer is lost
    int after = 0;           // requests to the path that reach the store untouched first
    // How long the faulty answer is on its way (the store, when it acts,
    // acts at once): another terminal's request comes meanwhile.
    std::chrono::milliseconds delay{0};
};

inline const char* faultName(StoreFault fault) {
    switch (fault) {
    case StoreFault::refusal: return "refusal";
    case StoreFault::http404: return "http404";
    case StoreFault::http500: return "http500";
    case StoreFault::html: return "html";
    case StoreFault::truncated: return "truncated";
    case StoreFault::emptyBody: return "emptyBody";
    case StoreFault::wrongTypes: return "wrongTypes";
    case StoreFault::wrongRecord: return "wrongRecord";
    case StoreFault::tooLarge: return "tooLarge";
    case StoreFault::dropped: return "dropped";
    case StoreFault::stalled: return "stalled";
    case StoreFault::malformed: return "malformed";
    }
    return "?";
}

// The code and text of the refusal fault: a busy back-end's.
inline constexpr qint64 kFaultRefusalCode = 500100;

// The request as a broken proxy or an old client would send it: the first
// key its endpoint requires is gone (from the query of a GET, else the body).
inline fixture::RecordedRequest withoutFirstRequiredKey(fixture::RecordedRequest request) {
    const demo::RequestContract* contract = demo::contractFor(request.method, request.path);
    if (!contract) return request;
    for (const demo::WireKey& key : contract->keys) {
        if (!key.required) continue;
        if (request.method == "GET") {
            QUrlQuery query(request.query);
            query.removeAllQueryItems(key.name);
            request.query = query.toString(QUrl::FullyEncoded);
        } else {
            Json body = demo::DemoStore::body(request);
            body.remove(key.name);
            request.body = Json::write(body);
        }
        break;
    }
    return request;
}

// The answer `reply` with the id of the last record of its "data"."list"
// written as a text, as a back-end that sends one record's id quoted would.
inline fixture::FixtureReply withRecordIdAsText(fixture::FixtureReply reply) {
    using namespace Qt::StringLiterals;
    Json answer = reply.body;
    if (reply.rawBody) {
        Result<Json> parsed = Json::parse(*reply.rawBody);
        answer = parsed ? *parsed : Json();
    }
    Json* data = answer.find(u"data");
    Json* list = data ? data->find(u"list") : nullptr;
    if (!list || !list->isArray() || list->toArray().empty() || !list->toArray().back().isObject()) return reply;
    Json& record = list->toArray().back();
    record.set(u"id"_s, QString::number(record[u"id"].toInt()));
    reply.body = std::move(answer);
    reply.rawBody.reset();
    return reply;
}

// Tells the store's resend rule that the answer `taken` of a request it did
// was lost on its way to the terminal (only an answer of code 0: a refusal
// did nothing). Every fault that loses an answer after the store acted
// tells it; so must a test's own rule that does the same.
inline void answerLostAfterTaken(demo::DemoStore& demo, const fixture::RecordedRequest& request,
                                 const fixture::FixtureReply& taken) {
    Json answer = taken.body;
    if (taken.rawBody) {
        Result<Json> parsed = Json::parse(*taken.rawBody);
        answer = parsed ? *parsed : Json();
    }
    const Json* code = answer.isObject() ? answer.find(u"code") : nullptr;
    if (code && code->isNumber() && code->toInt() == 0) demo.resendRule().answerLost(request);
}

inline void injectFault(ScenarioStore& store, const QByteArray& method, const QString& path, StoreFault fault,
                        FaultPlan plan = {}) {
    using namespace Qt::StringLiterals;
    demo::DemoStore* demo = &store.demo();
    const bool acts = plan.storeActs;
    fixture::FixtureRule rule{.method = method, .path = path, .times = plan.times < 0 ? -1 : plan.times + plan.after};
    auto passing = std::make_shared<int>(plan.after);
    rule.respond = [demo, acts, fault, passing, delay = plan.delay](const fixture::RecordedRequest& r) {
        fixture::FixtureReply reply;
        if (*passing > 0) {
            --*passing;
            if (auto answered = demo->respond(r)) reply = *answered;
            return reply;
        }
        if (acts) {
            if (auto done = demo->respond(r)) reply = *done;
            if (fault != StoreFault::refusal && fault != StoreFault::malformed) answerLostAfterTaken(*demo, r, reply);
        }
        const QByteArray real = reply.rawBody ? *reply.rawBody : Json::write(reply.body);
        switch (fault) {
        case StoreFault::refusal:
            if (!acts) reply = demo::DemoStore::refuse(kFaultRefusalCode, u"服务繁忙，请稍后再试"_s);
            break;
        case StoreFault::http404:
            reply = {.rawBody = QByteArray("Not Found"), .status = 404};
            break;
        case StoreFault::http500:
            reply = {.rawBody = QByteArray("<html><body><h1>500 Internal Server Error</h1></body></html>"), .status = 500};
            break;
        case StoreFault::html:
            reply = {.rawBody = QByteArray("<!DOCTYPE html><html><body>maintenance</body></html>"), .status = 200};
            break;
        case StoreFault::truncated:
            reply = {.rawBody = real.isEmpty() || real == "null" ? QByteArray(R"({"code":0,"msg":"","data":{"orderId":)") : real,
                     .action = fixture::FixtureAction::Truncate};
            break;
        case StoreFault::emptyBody:
            reply = {.rawBody = QByteArray(), .status = 200};
            break;
        case StoreFault::wrongTypes:
            reply = {.rawBody = QByteArray(R"({"code":"0","msg":7,"data":[true,"x"]})"), .status = 200};
            break;
        case StoreFault::wrongRecord:
            if (!acts)
                if (auto answered = demo->respond(r)) reply = *answered;
            reply = withRecordIdAsText(std::move(reply));
            break;
        case StoreFault::tooLarge:
            reply = {.rawBody = QByteArray(R"({"code":0,"msg":"","data":")"), .action = fixture::FixtureAction::Oversize};
            break;
        case StoreFault::dropped:
            reply.action = fixture::FixtureAction::Drop;
            break;
        case StoreFault::stalled:
            reply.action = fixture::FixtureAction::Stall;
            break;
        case StoreFault::malformed:
            if (auto refused = demo->respond(withoutFirstRequiredKey(r))) reply = *refused;
            break;
        }
        if (delay.count() > 0) reply.delay = delay;
        return reply;
    };
    store.backend().addRule(std::move(rule));
}

}  // namespace kelo::scenario
