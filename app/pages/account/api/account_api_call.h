#pragma once
// One request of the account and shift APIs, its answer read by a model's
// reader; an answer without a body fails the call. Unreadable answers are
// logged by path and reader error (never the body: it may hold a token).
#include "request/kelo_http_manager.h"
#include "utils/future.h"
#include "utils/json/json.h"
#include "utils/result.h"

#include <QString>

#include <optional>

namespace kelo::account_api_detail {

void logUnreadable(const QString& path, const Error& error);

template <typename T, typename Reader>
Future<Result<T>> call(const QString& path, KeloHttpMethod method, const Json& data, const Json::Object& query,
                       bool showMsg, Reader reader) {
    return KeloHttpManager::instance()
        .request(path, method, data, query, showMsg)
        .map([path, reader](const std::optional<Json>& body) {
            if (!body) {
                Result<T> none(Error::type(QStringLiteral("no answer from ") + path));
                logUnreadable(path, none.error());
                return none;
            }
            Result<T> r = reader(*body);
            if (!r) logUnreadable(path, r.error());
            return r;
        });
}

template <typename T>
Future<Result<T>> call(const QString& path, KeloHttpMethod method, const Json& data = {},
                       const Json::Object& query = {}, bool showMsg = true) {
    return call<T>(path, method, data, query, showMsg, [](const Json& j) { return T::fromJson(j); });
}

}  // namespace kelo::account_api_detail
