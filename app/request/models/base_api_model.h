#pragma once
// The response envelope of every back-end answer: {code, msg} with code 0
// for success, the typed payload under "data", the paged list {count, list}
// and the create result {id}.
//
// An API call reads the client's answer in one line; an absent answer (no
// body) fails before any reader runs:
//
//   std::optional<kelo::Json> answer = ...;  // what KeloHttpManager::request gave
//   auto page = BaseApiModelEx<BaseListModel<Goods>>::fromJson(answer);
//   auto store = BaseApiModelEx<StoreInfoModel>::fromJson(answer, &StoreInfoModel::fromJson);
//   auto saved = BaseApiModel::fromJson(answer);
//
// Readers fail with a type error when "code" or "msg" of an envelope, or
// "count" or "list" of a page, is missing or of the wrong type; the
// payload reader's own failures pass through unchanged. Nothing is defaulted.
//
// Areas declare envelopes with one fixed payload (…Interface) as declared
// models deriving from BaseApiModel:
//
//   struct StoreInfoInterface : BaseApiModel {
//       std::optional<StoreInfoModel> data;
//       KELO_JSON_MODEL(StoreInfoInterface)
//   };
//   KELO_JSON_DEFINE(StoreInfoInterface) {  // writes code, msg, data; reads data first
//       KELO_BASE(BaseApiModel);
//       KELO_FIELDS(data);
//       KELO_READ_FIRST(data);
//   }
#include "utils/json/model.h"

#include <QList>

#include <concepts>
#include <optional>
#include <type_traits>
#include <utility>

namespace kelo {

namespace envelope_detail {
// "<model>: no answer" when the client gave nothing.
Error noAnswer(const char* model);
// Fails unless json is an object.
bool requireObject(const Json& json, const char* model, Error& error);
// Reads "code" (any number, cut toward zero) and "msg" (text).
bool readCodeAndMsg(const Json& json, const char* model, qint64& code, QString& msg, Error& error);
// Reads "count" (any number, cut toward zero) and checks that "list" is an array.
bool readCountAndList(const Json& json, const char* model, qint64& count, const Json::Array*& list, Error& error);
// Prefixes a list element's failure with its model, key and index.
void atListItem(Error& error, const char* model, qsizetype index);
}  // namespace envelope_detail

// A reader of one payload: Result<T>(const Json&), for example &StoreInfoModel::fromJson.
template <typename F, typename T>
concept PayloadReader = requires(F f, const Json& j) {
    { f(j) } -> std::same_as<Result<T>>;
};

template <typename T>
concept SelfReading = requires(const Json& j) {
    { T::fromJson(j) } -> std::same_as<Result<T>>;
};

// Nothing for a null value, fromJsonT(value) otherwise.
template <typename T, PayloadReader<T> F>
Result<std::optional<T>> nullableGenericFromJson(const Json& value, F&& fromJsonT) {
    if (value.isNull()) return std::optional<T>();
    Result<T> r = fromJsonT(value);
    if (!r) return r.error();
    return std::optional<T>(std::move(r).value());
}

struct BaseApiModel {
    qint64 code = 0;
    QString msg;

    static Result<BaseApiModel> fromJson(const std::optional<Json>& answer) {
        if (!answer) return envelope_detail::noAnswer("BaseApiModel");
        return fromJson(*answer);
    }
    KELO_JSON_MODEL(BaseApiModel)
};

template <typename T>
struct BaseApiModelEx {
    qint64 code = 0;
    QString msg;
    std::optional<T> data;  // absent when "data" is absent or null

    // Reads "data" through fromJsonT (absent or null give no payload), then
    // "code", then "msg".
    template <PayloadReader<T> F>
    static Result<BaseApiModelEx> fromJson(const Json& json, F&& fromJsonT) {
        static constexpr const char* kName = "BaseApiModelEx";
        Error error;
        if (!envelope_detail::requireObject(json, kName, error)) return error;
        BaseApiModelEx out;
        if (const Json* data = json.find(u"data")) {
            auto payload = nullableGenericFromJson<T>(*data, fromJsonT);
            if (!payload) return payload.error();
            out.data = std::move(payload).value();
        }
        if (!envelope_detail::readCodeAndMsg(json, kName, out.code, out.msg, error)) return error;
        return out;
    }
    template <PayloadReader<T> F>
    static Result<BaseApiModelEx> fromJson(const std::optional<Json>& answer, F&& fromJsonT) {
        if (!answer) return envelope_detail::noAnswer("BaseApiModelEx");
        return fromJson(*answer, std::forward<F>(fromJsonT));
    }
    // With the payload's own reader T::fromJson.
    static Result<BaseApiModelEx> fromJson(const Json& json)
        requires SelfReading<T>
    {
        return fromJson(json, ownReader());
    }
    static Result<BaseApiModelEx> fromJson(const std::optional<Json>& answer)
        requires SelfReading<T>
    {
        return fromJson(answer, ownReader());
    }

private:
    static auto ownReader() {
        return [](const Json& j) { return T::fromJson(j); };
    }
};

template <typename T>
struct BaseListModel {
    qint64 count = 0;  // items on the server, not the length of list
    QList<T> list;     // this page

    // Reads "count", then every element of "list" through fromJsonT, in order.
    template <PayloadReader<T> F>
    static Result<BaseListModel> fromJson(const Json& json, F&& fromJsonT) {
        return read(json, [&](const Json& item, T& slot, Error& error) {
            Result<T> r = fromJsonT(item);
            if (!r) {
                error = r.error();
                return false;
            }
            slot = std::move(r).value();
            return true;
        });
    }
    static Result<BaseListModel> fromJson(const Json& json)
        requires SelfReading<T>
    {
        if constexpr (json::DeclaredModel<T>) {
            // Declared models read in place, without a copy per item.
            return read(json, [](const Json& item, T& slot, Error& error) {
                return json::readInto(T::jsonModel(), item, &slot, error);
            });
        } else {
            return fromJson(json, [](const Json& j) { return T::fromJson(j); });
        }
    }

private:
    template <typename ReadItem>
    static Result<BaseListModel> read(const Json& json, ReadItem&& readItem) {
        static constexpr const char* kName = "BaseListModel";
        Error error;
        const Json::Array* items = nullptr;
        BaseListModel out;
        if (!envelope_detail::readCountAndList(json, kName, out.count, items, error)) return error;
        out.list.reserve(qsizetype(items->size()));
        for (const Json& item : *items) {
            if (!readItem(item, out.list.emplace_back(), error)) {
                envelope_detail::atListItem(error, kName, out.list.size() - 1);
                return error;
            }
        }
        return out;
    }
};

struct BasePostModel {
    std::optional<qint64> id;  // the new record's id; absent or null give none

    static Result<BasePostModel> fromJson(const std::optional<Json>& answer) {
        if (!answer) return envelope_detail::noAnswer("BasePostModel");
        return fromJson(*answer);
    }
    KELO_JSON_MODEL(BasePostModel)
};

}  // namespace kelo
