#pragma once
// Golden answers of the models (tests/fixtures/<Model>.json, one full example
// each, keys in writer order) and the tools the model tests share: edits of
// a fixture at a key path, the round trip and a table of edge cases.
#include "utils/json/json.h"
#include "utils/result.h"

#include <QString>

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

}  // namespace kelo::test
