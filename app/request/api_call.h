#pragma once
// One request of an area's API class, its answer read by a model's reader.
// An answer without a body (the client gave nothing) and a body the reader
// rejects are errors of the call, logged by path and reader error (never the
// body: it may hold a token); a non-zero code is no error here, the envelope
// carries it. answeredCall tells a lost answer from the back-end's refusal.
//
//   Future<Result<OrderListInterface>> OrderApi::orderListGet(const Json::Object& query) const {
//       return apiCall<OrderListInterface>(u"api/order/v1/order/list"_s, KeloHttpMethod::get, {}, query, false);
//   }
#include "request/kelo_http_manager.h"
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

// A large answer is parsed and read off the UI thread (KeloHttpManager::requestRead).
template <typename T>
Future<Result<T>> apiCall(const QString& path, KeloHttpMethod method, const Json& data = {},
                          const Json::Object& query = {}, bool showMsg = true) {
    return KeloHttpManager::instance().requestRead<Result<T>>(
        path, method, data, query, showMsg,
        [path](const std::optional<Json>& body) { return readAnswerBody<T>(path, body); });
}

// answeredCall's error of an outcome without a readable envelope, told as
// the call asks (below).
Error answerMissingError(const QString& path, const HttpOutcome& outcome, bool showMsg, LostAnswerTold lostTold);
// answeredCall's error of an envelope T's reader refused; none when the
// read's own error stands.
std::optional<Error> answerUnreadError(const QString& path, const Error& read, bool showMsg, LostAnswerTold lostTold);

// A call whose lost answer must not read as the back-end's refusal (a pay
// call, a submit: what it asked may have been done). The client tells every
// failure of a call that asks to be told; an answer that came empty or does
// not read is told here. With `lostTold` byCaller nothing of a lost or
// unreadable answer is shown: the error's message is what the cashier is to
// be told, by the caller, once it knows the request did not go through.
//
//   return answeredCall<BaseApiModel>(path, KeloHttpMethod::post, body, {}, true, LostAnswerTold::byCaller);
template <typename T>
Future<Result<T>> answeredCall(const QString& path, KeloHttpMethod method, const Json& data, const Json::Object& query,
                               bool showMsg = false, LostAnswerTold lostTold = LostAnswerTold::byClient) {
    return KeloHttpManager::instance()
        .requestOutcome(path, method, data, query, showMsg, lostTold)
        .map([path, showMsg, lostTold](const HttpOutcome& outcome) -> Result<T> {
            if (!outcome.answered || !outcome.body) return answerMissingError(path, outcome, showMsg, lostTold);
            Result<T> r = T::fromJson(*outcome.body);
            if (!r)
                if (std::optional<Error> told = answerUnreadError(path, r.error(), showMsg, lostTold)) return *told;
            return r;
        });
}

}  // namespace kelo
