/*
 * Declares the fields of the plain answer models and holds the non-template checks that the
 * envelope and page readers in the header call. A check that fails fills error and returns false,
 * and the reader then returns that error and drops its half-filled output.
 */
#include "request/models/base_api_model.h"

#include "utils/json/model_def.h"

namespace kelo {

KELO_JSON_FIELDS(BaseApiModel, code, msg)

KELO_JSON_FIELDS(BasePostModel, id)

namespace envelope_detail {

namespace {

// The result is always false, so a failing reader can end with one return of this call. A message
// X becomes "BaseListModel.count: X".
bool keyFailed(Error& error, const char* model, const char* key) {
    error.message = QLatin1StringView(model) + u'.' + QLatin1StringView(key) + QLatin1StringView(": ") + error.message;
    return false;
}

bool missing(Error& error, const char* model, const char* key) {
    error = Error::type(QStringLiteral("missing"));
    return keyFailed(error, model, key);
}

}  // namespace

Error noAnswer(const char* model) {
    return Error::type(QLatin1StringView(model) + QLatin1StringView(": no answer"));
}

bool requireObject(const Json& json, const char* model, Error& error) {
    if (json.isObject()) return true;
    json::mismatch(json, "Map", error);
    error.message = QLatin1StringView(model) + QLatin1StringView(": ") + error.message;
    return false;
}

// Expects an object: BaseApiModelEx calls requireObject first. On failure at "msg", code has
// already been overwritten.
bool readCodeAndMsg(const Json& json, const char* model, qint64& code, QString& msg, Error& error) {
    const Json* c = json.find(u"code");
    if (!c) return missing(error, model, "code");
    if (!json::Codec<qint64>::read(*c, code, error)) return keyFailed(error, model, "code");
    const Json* m = json.find(u"msg");
    if (!m) return missing(error, model, "msg");
    if (!json::Codec<QString>::read(*m, msg, error)) return keyFailed(error, model, "msg");
    return true;
}

bool readCountAndList(const Json& json, const char* model, qint64& count, const Json::Array*& list, Error& error) {
    if (!requireObject(json, model, error)) return false;
    const Json* c = json.find(u"count");
    if (!c) return missing(error, model, "count");
    if (!json::Codec<qint64>::read(*c, count, error)) return keyFailed(error, model, "count");
    const Json* l = json.find(u"list");
    if (!l) return missing(error, model, "list");
    if (!l->isArray()) {
        json::mismatch(*l, "List", error);
        return keyFailed(error, model, "list");
    }
    // A pointer into json, not a copy, so json must outlive its use.
    list = &l->toArray();
    return true;
}

void atListItem(Error& error, const char* model, qsizetype index) {
    // The index goes on first, since keyFailed puts the model and key in front of whatever message
    // it finds.
    json::atIndex(error, index);
    keyFailed(error, model, "list");
}

}  // namespace envelope_detail

}  // namespace kelo
