#pragma once
// One request of an area's API class, its answer read by a model's reader,
// as one of three outcomes (request/api_outcome.h): taken, refused by the
// back-end, or unknown. A read goes through apiCall; a request that changes
// the store goes through apiChange with the StoreChange that declares it
// (request/store_change.h), which says how its unknown outcome is settled.
// An unknown outcome of a change is told by its caller, which knows what it
// asked; the client keeps its "[411]:: ..." toast for it (Unknown::told).
// A body the reader rejects is logged by path and reader error (never the
// body: it may hold a token).
//
//   Future<ApiOutcome<OrderListInterface>> OrderApi::orderListGet(const Json::Object& query) const {
//       return apiCall<OrderListInterface>(u"api/order/v1/order/list"_s, KeloHttpMethod::get, {}, query, false);
//   }
//   const StoreChange kMemberAdd{KeloHttpMethod::post, u"api/store/v1/assistant/member/assistantMemberAdd"_s,
//                                Settle::byRecordRead, u"the member read by the mobile sent"_s};
//   Future<ApiOutcome<BaseApiModel>> CustomerApi::memberAdd(const AssistantMemberAddReq& req) const {
//       return apiChange<BaseApiModel>(kMemberAdd, req.toJson());
//   }
#include "request/api_outcome.h"
#include "request/kelo_http_manager.h"
#include "request/store_change.h"
#include "utils/future.h"
#include "utils/json/json.h"
#include "utils/result.h"

#include <QString>

#include <optional>

namespace kelo {

void logUnreadableAnswer(const QString& path, const Error& error);

// The answer of path read with T's reader. Runs on the worker that parsed a
// large answer: T's reader uses nothing but the answer.
template <typename T>
Result<T> readAnswerBody(const QString& path, const std::optional<Json>& body) {
    Result<T> read = body ? T::fromJson(*body) : Result<T>(Error::type(QStringLiteral("no answer from ") + path));
    if (!read) logUnreadableAnswer(path, read.error());
    return read;
}

// Reads the answer of a request already sent (an upload, say) with T's reader.
template <typename T>
Future<Result<T>> readApiAnswer(const QString& path, const Future<std::optional<Json>>& answer) {
    return answer.map([path](const std::optional<Json>& body) { return readAnswerBody<T>(path, body); });
}

namespace api_detail {

// What the worker that parsed an answer made of it with T's reader, and the
// envelope's code and message whatever T's reader made of the rest.
template <typename T>
struct EnvelopeRead {
    Result<T> read = Error::type(QStringLiteral("no answer"));
    bool hasCode = false;  // the body is an object and its "code" is an integer, or absent (0)
    qint64 code = 0;
    std::optional<QString> msg;
};

// The body's "code" (absent: 0) and "msg", as the client reads them.
void readEnvelopeHead(const std::optional<Json>& body, bool& hasCode, qint64& code, std::optional<QString>& msg);

template <typename T>
EnvelopeRead<T> readEnvelope(const std::optional<Json>& body) {
    EnvelopeRead<T> out;
    out.read = body ? T::fromJson(*body) : Result<T>(Error::type(QStringLiteral("no answer")));
    readEnvelopeHead(body, out.hasCode, out.code, out.msg);
    return out;
}

// The refusal's words as the client shows them: the back-end's message, the
// network error text when it sent none, the sign-in lapse's own text.
QString refusalMessage(qint64 code, const std::optional<QString>& msg);
// What the cashier is told of an unknown outcome; with `lostTold` byClient
// the client (or here, for an answer that does not read) has shown it.
QString unknownTold(const QString& path, const HttpOutcome& outcome, bool unread, const std::optional<Error>& readError,
                    bool showMsg, LostAnswerTold lostTold);

template <typename T>
ApiOutcome<T> outcomeOf(const QString& path, const HttpOutcome& outcome, EnvelopeRead<T> read, bool showMsg,
                        LostAnswerTold lostTold) {
    if (outcome.answered && read.hasCode && read.code != 0) {
        std::optional<T> answer;
        if (read.read) answer = std::move(read.read).value();
        return ApiOutcome<T>::refused({read.code, refusalMessage(read.code, read.msg)}, std::move(answer));
    }
    if (outcome.answered && read.hasCode && read.read) return ApiOutcome<T>::taken(std::move(read.read).value());
    std::optional<Error> readError;
    if (!read.read) readError = read.read.error();
    return ApiOutcome<T>::unknown({.told = unknownTold(path, outcome, outcome.answered, readError, showMsg, lostTold),
                                   .answerUnread = outcome.answered});
}

template <typename T>
Future<ApiOutcome<T>> outcomeCall(const QString& path, KeloHttpMethod method, const Json& data,
                                  const Json::Object& query, bool showMsg, LostAnswerTold lostTold) {
    return KeloHttpManager::instance()
        .requestReadOutcome<EnvelopeRead<T>>(path, method, data, query, showMsg, lostTold,
                                             [](const std::optional<Json>& body) { return readEnvelope<T>(body); })
        .map([path, showMsg, lostTold](const std::pair<HttpOutcome, EnvelopeRead<T>>& r) {
            return outcomeOf<T>(path, r.first, r.second, showMsg, lostTold);
        });
}

}  // namespace api_detail

// A request that reads (a GET, or a POST that only asks), its answer read
// with T's reader; a large answer is parsed and read off the UI thread. A
// lost answer is told by the client (showMsg) and comes back unknown.
template <typename T>
Future<ApiOutcome<T>> apiCall(const QString& path, KeloHttpMethod method, const Json& data = {},
                              const Json::Object& query = {}, bool showMsg = true) {
    return api_detail::outcomeCall<T>(path, method, data, query, showMsg, LostAnswerTold::byClient);
}

// A request that changes the store, as `change` declares it. The back-end's
// refusal is shown by the client (showMsg); an unknown outcome is the
// caller's to tell and to settle as the declaration says.
template <typename T>
Future<ApiOutcome<T>> apiChange(const StoreChange& change, const Json& data = {}, const Json::Object& query = {},
                                bool showMsg = true) {
    return api_detail::outcomeCall<T>(change.path(), change.method(), data, query, showMsg, LostAnswerTold::byCaller);
}

}  // namespace kelo
