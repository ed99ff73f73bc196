#pragma once
// JSON models: plain records that declare their fields once and get a reader
// and a writer from that declaration. This header is what a model's header
// includes; the declaration itself lives in the model's .cpp with
// utils/json/model_def.h, so the machinery stays out of widely included
// headers.
//
//   // goods_tag.h
//   #include "utils/json/model.h"
//   struct GoodsTag {
//       qint64 id = 0;                  // integer: any JSON number, cut toward zero
//       QString name;                   // required text
//       double price = 0;               // real: any JSON number; written 5.0, never 5
//       std::optional<QString> remark;  // optional: absent or null give nothing
//       QList<GoodsTag> children;       // nested models and lists of them
//       int sort = 0;                   // with a default (declared below)
//       qint64 number = 0;              // keyed "num"
//       KELO_JSON_MODEL(GoodsTag)
//   };
//
//   // goods_tag.cpp
//   #include "goods_tag.h"
//   #include "utils/json/model_def.h"
//   KELO_JSON_DEFINE(GoodsTag) {
//       KELO_FIELDS(id, name, price, remark, children);
//       KELO_DEFAULTS(sort);            // absent or null keep the initial value
//       KELO_FIELD_KEY(number, "num");
//   }
//   // When every field is plain and named as its key:
//   //   KELO_JSON_FIELDS(GoodsTag, id, name, price, remark, children)
//
//   kelo::Result<GoodsTag> tag = GoodsTag::fromJson(json);
//   kelo::Json back = tag->toJson();
//   QByteArray text = kelo::json::toText(*tag);       // == Json::write(tag->toJson())
//   kelo::Result<GoodsTag> other = kelo::json::copy(*tag);  // written and read back
//
// Reading: a required key that is missing, null or of the wrong type fails
// with a type error naming the model and the key; integers take any JSON
// number and are cut toward zero (12.7 gives 12); texts and booleans are
// never converted; std::optional fields give nothing when absent or null;
// fields with a default keep their initial value when absent or null, or
// take the value their read default gives (KELO_READ_DEFAULT); unknown keys
// are ignored; any error fails the whole read. Writing: every field in
// declaration order (a base model's fields first), nulls included, reals
// with a fraction part, integers as integers.
//
// Field types: bool, any integer type, double, QString, kelo::Number (keeps
// integer or real), kelo::Json (any value, kept raw), Json::Object (a JSON
// object kept raw), enums (as integers), std::optional<T>, QList<T> and
// std::vector<T> of any of these, kelo::JsonMap<T> (a JSON object whose
// values are all T, in key order), declared models, and any type with a
// kelo::json::Codec specialisation (see model_def.h).
//
// A block that the back-end sends in several shapes (absent, null, a list, a
// text where a map belongs) can be read leniently: its model declares
//     static GoodsTag fromAnyJson(const kelo::Json& value);  // never fails
// and every field of that type is read through it, whatever the key holds,
// absent and null included. fromJson stays the strict reader of an object.
#include "utils/json/json.h"
#include "utils/result.h"

#include <QString>

#include <concepts>
#include <utility>
#include <vector>

namespace kelo::json {

class ModelInfo;
class TextReader;
template <typename T>
class Builder;

// The type-erased reader and writers behind every declared model.
bool readInto(const ModelInfo& info, const Json& json, void* model, Error& error);
// Reads the object at the reader's cursor into a model just made, straight
// from the text (utils/json/text_reader.h). False: it could not (bad text,
// a key it does not take, a repeated key), and the model is left half read;
// the tree read of the same text then gives the value or the error.
// `previous`: the record this reader read just before, into a model made
// alike and kept as read (the item before in a list read item by item): a
// member written as it was written there takes that record's value of it,
// unread (the records of a list repeat most of their members), shared where
// the value is shared on copy.
bool readTextInto(const ModelInfo& info, TextReader& in, void* model, const void* previous = nullptr);
// The same for a whole text holding the one object.
bool readTextInto(const ModelInfo& info, QByteArrayView text, void* model);
Json writeFrom(const ModelInfo& info, const void* model);
void writeTextFrom(const ModelInfo& info, const void* model, QByteArray& out);
// Whether two records of one model are written as the same text, told field
// by field without writing them (reals compared bit for bit).
bool sameFields(const ModelInfo& info, const void* a, const void* b);

template <typename T>
concept DeclaredModel = requires {
    { T::jsonModel() } -> std::same_as<const ModelInfo&>;
};

// While one lives on a thread, the texts that thread reads into models are
// copies of their own instead of sharing the parsed tree's: records kept
// long after a large answer's tree is freed would otherwise keep the tree's
// memory in use, their texts strewn between its freed nodes.
class OwnTexts {
public:
    OwnTexts();
    ~OwnTexts();
    OwnTexts(const OwnTexts&) = delete;
    OwnTexts& operator=(const OwnTexts&) = delete;
    static bool active();
};

// A declared model with a reader that takes any value (see above).
template <typename T>
concept LenientModel = DeclaredModel<T> && requires(const Json& j) {
    { T::fromAnyJson(j) } -> std::same_as<T>;
};

// A model read from its JSON text: T::fromJson(Json::parse(text)), its
// value or its error, without the tree where the text reads straight.
template <DeclaredModel T>
Result<T> readModel(QByteArrayView text) {
    {
        T out{};
        if (readTextInto(T::jsonModel(), text, &out)) return out;
    }
    Result<Json> tree = Json::parse(text);
    if (!tree) return tree.error();
    return T::fromJson(*tree);
}

// The JSON text of a model: the bytes Json::write(model.toJson()) gives,
// written straight from the fields.
template <DeclaredModel T>
QByteArray toText(const T& model) {
    QByteArray out;
    out.reserve(4096);
    writeTextFrom(T::jsonModel(), &model, out);
    return out;
}

// Whether toText(a) == toText(b), told without writing either: a long list
// of records (a bag's lines) writes again only the ones that changed.
template <DeclaredModel T>
bool sameText(const T& a, const T& b) {
    return sameFields(T::jsonModel(), &a, &b);
}

// The model written as JSON text and read back into `to` (a new model);
// the items of its lists of models each on their own (see copy).
bool copyInto(const ModelInfo& info, const void* from, void* to, Error& error);

// An independent copy made the way records are copied: the model written as
// JSON text and read back (so a lenient block is normalised again). Fails
// only for a model that does not read its own writing. The items of a list
// of models (a cart's lines) are written and read one by one, which reads
// the same as the whole text: each item's text and tree stay in the caches,
// where a 2,000-line cart's 10 MB of text and its tree did not, and the
// copy's cost grew faster than the lines.
template <DeclaredModel T>
Result<T> copy(const T& model) {
    T out{};
    Error error;
    if (!copyInto(T::jsonModel(), &model, &out, error)) return error;
    return out;
}

}  // namespace kelo::json

namespace kelo {
// A JSON object whose values all have one type, in the object's key order:
// the same layout as Json::Object, which is JsonMap<Json>.
template <typename T>
using JsonMap = std::vector<std::pair<QString, T>>;
}  // namespace kelo

// Declares the reader, the writer and the field table of a model; the
// definition is KELO_JSON_DEFINE (model_def.h). Leaves the members after it
// public.
#define KELO_JSON_MODEL(Type)                                                         \
public:                                                                               \
    [[maybe_unused]] static ::kelo::Result<Type> fromJson(const ::kelo::Json& json);  \
    [[maybe_unused]] ::kelo::Json toJson() const;                                     \
    static const ::kelo::json::ModelInfo& jsonModel();                                \
    static void describeJson(::kelo::json::Builder<Type>& kelo_json_b);
