#pragma once
// One request of an area's API class, its answer read by a model's reader.
// An answer without a body (the client gave nothing) and a body the reader
// rejects are errors of the call; a non-zero code is no error here, the
// envelope carries it.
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

template <typename T>
Result<T> readApiAnswer(const QString& path, const std::optional<Json>& body) {
    if (!body) return Error::type(QStringLiteral("no answer from ") + path);
    Result<T> read = T::fromJson(*body);
    if (!read) return Error::type(path + QStringLiteral(": ") + read.error().message);
    return read;
}

template <typename T>
Future<Result<T>> apiCall(const QString& path, KeloHttpMethod method, const Json& data = {},
                          const Json::Object& query = {}, bool showMsg = true) {
    return KeloHttpManager::instance()
        .request(path, method, data, query, showMsg)
        .map([path](const std::optional<Json>& body) { return readApiAnswer<T>(path, body); });
}

}  // namespace kelo
