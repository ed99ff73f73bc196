#pragma once
// Golden answers of the models (tests/fixtures/<Model>.json, one full example
// each, keys in writer order) and the tools the model tests share: edits of
// a fixture at a key path, the round trip and a table of edge cases.
#include "utils/json/json.h"
#include "utils/result.h"

#include <QString>

#include <functional>
#include <initializer_list>
#include <optional>

namespace kelo::test {

// The fixture file <name>.json, parsed; a test failure when it is missing or broken.
Json loadFixture(const char* name);
Json parseJson(const char* text);
std::string written(const Json& json);

// Paths are keys and list indexes joined by "/": "storePerm/modifyStoreGoods", "tags/1/id".
const Json* at(const Json& root, const QString& path);
// A copy of root with the value at path replaced (or added), or removed when value is empty.
Json edited(Json root, const QString& path, const std::optional<Json>& value);

// Reads a JSON value into a model and writes it back.
using ReadWrite = Result<Json> (*)(const Json&);
template <typename T>
Result<Json> readWrite(const Json& json) {
    Result<T> model = T::fromJson(json);
    if (!model) return model.error();
    return model->toJson();
}

// Reading the fixture and writing the model gives the fixture back, and so
// does reading that again.
void expectRoundTrip(const char* fixture, ReadWrite codec);

// One edit of a fixture and what reading it gives.
struct EdgeCase {
    const char* path;
    const char* value;    // JSON text put at path; kRemove removes the key
    const char* error;    // the read's type error, or nullptr when it reads
    const char* written;  // when it reads: the written value at path (JSON text, or kAbsent); nullptr: unchecked
};
inline constexpr const char* kRemove = nullptr;
inline constexpr const char* kAbsent = "<absent>";

void expectEdgeCases(const char* fixture, ReadWrite codec, std::initializer_list<EdgeCase> cases);

// Reads a JSON value into a model: the read's error, or an empty text when it reads.
using ModelRead = QString (*)(const Json&);
template <typename T>
QString readError(const Json& json) {
    Result<T> model = T::fromJson(json);
    return model ? QString() : model.error().message;
}

// Puts a value of another kind at every path of `golden`, at any depth, in
// turn (a number for a text, a text for anything else; null, whose kind the
// record does not show, is left alone) and expects each read to fail.
// `takesAnyValue` names the paths a reader takes in any kind.
void expectWrongKindsRefused(const char* fixture, ModelRead read, const Json& golden,
                             const std::function<bool(const QString& path)>& takesAnyValue = {});
// The same over the fixture file, which must read as it stands.
void expectWrongKindsRefusedEverywhere(const char* fixture, ModelRead read,
                                       const std::function<bool(const QString& path)>& takesAnyValue = {});

}  // namespace kelo::test
