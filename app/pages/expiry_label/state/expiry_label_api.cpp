/*
 * Turns expiry-label requests into query or body data and their answers into typed models. List
 * and category answers go through the JSON macros; the template answer is read by hand with the
 * lenient expiryLabelAs converters, which never fail but fall back on a missing or unreadable
 * field. Reads go through expiryGet with a query, prints through expiryPrint with a StoreChange
 * and a JSON body.
 */
#include "pages/expiry_label/state/expiry_label_api.h"

#include "request/api_call.h"
#include "utils/json/model_def.h"

#include <cmath>

namespace kelo {

using namespace Qt::StringLiterals;

KELO_JSON_DEFINE(ExpiryLabelGoodsItem) {
    KELO_DEFAULTS(storeId, goodsId, name, thumb, type, hasSpec, category, shelfLifeValue, shelfLifeUnit,
                  expiryReminderValue, expiryReminderUnit, saveType);
}
KELO_JSON_DEFINE(ExpiryLabelIngredientItem) {
    KELO_DEFAULTS(storeId, ingredientId, name, thumb, categoryId, shelfLifeValue, shelfLifeUnit, expiryReminderValue,
                  expiryReminderUnit, saveType);
}
KELO_JSON_DEFINE(ExpiryLabelGoodsListResp) { KELO_DEFAULTS(count, list); }
KELO_JSON_DEFINE(ExpiryLabelIngredientListResp) { KELO_DEFAULTS(count, list); }
KELO_JSON_DEFINE(ExpiryLabelCategoryItem) { KELO_DEFAULTS(id, name, storeId, children); }
KELO_JSON_DEFINE(ExpiryLabelCategoryListResp) { KELO_DEFAULTS(count, list); }
KELO_JSON_FIELDS(ExpiryLabelPrintReq, ids, printerId, paperType, number, isTest)
KELO_JSON_DEFINE(ExpiryLabelPrintResp) { KELO_DEFAULTS(printData); }

// Keyword and category are left out of the query when unset; a keyword that is set but empty is
// still sent.
Json::Object ExpiryLabelGoodsListReq::toQuery() const {
    Json::Object q{{u"page"_s, Json(page)}, {u"pageSize"_s, Json(pageSize)}, {u"storeId"_s, Json(storeId)}};
    if (keyword) q.push_back({u"keyword"_s, Json(*keyword)});
    if (categoryId) q.push_back({u"categoryId"_s, Json(*categoryId)});
    return q;
}

Json::Object ExpiryLabelCategoryListReq::toQuery() const { return {{u"storeId"_s, Json(storeId)}}; }

Json::Object ExpiryLabelTemplateReq::toQuery() const {
    return {{u"type"_s, Json(type)}, {u"paperType"_s, Json(paperType)}};
}

Json::Object ExpiryLabelIngredientCategoryListReq::toQuery() const {
    return {{u"page"_s, Json(page)}, {u"pageSize"_s, Json(pageSize)}, {u"storeId"_s, Json(storeId)},
            {u"getAll"_s, Json(getAll)}};
}

// Gives text for whatever type arrives: 12 becomes "12", and an object or array becomes its JSON
// text. Missing and null both give an empty string, so callers cannot tell them apart.
QString expiryLabelAsString(const Json* v) {
    if (!v || v->isNull()) return {};
    if (v->isString()) return v->toString();
    if (v->isInt()) return QString::number(v->toInt());
    if (v->isReal()) return QString::number(v->toReal());
    if (v->isBool()) return v->toBool() ? u"true"_s : u"false"_s;
    return QString::fromUtf8(Json::write(*v));
}

// A real is cut towards zero (2.9 gives 2, -2.9 gives -2), while a string must be a whole number
// once trimmed, so " 3 " gives 3 but "2.9" gives the fallback. Null, booleans, arrays and objects
// give the fallback too.
qint64 expiryLabelAsInt(const Json* v, qint64 fallback) {
    if (!v) return fallback;
    if (v->isInt()) return v->toInt();
    if (v->isReal()) {
        const double d = v->toReal();
        // qint64 ends near 9.22e18 and converting a double beyond it is undefined, so the limit
        // stays below that; NaN and infinities are turned away as well.
        return std::isfinite(d) && std::fabs(d) < 9.0e18 ? qint64(std::trunc(d)) : fallback;
    }
    if (v->isString()) {
        bool ok = false;
        const qint64 n = v->toString().trimmed().toLongLong(&ok);
        return ok ? n : fallback;
    }
    return fallback;
}

double expiryLabelAsDouble(const Json* v, double fallback) {
    if (!v) return fallback;
    if (v->isNumber()) return v->toReal();
    if (v->isString()) {
        bool ok = false;
        const double d = v->toString().trimmed().toDouble(&ok);
        return ok && std::isfinite(d) ? d : fallback;
    }
    return fallback;
}

// Strings are compared exactly, with no trimming or change of case: "1" and "true" are true,
// "True" and "2" are false, whereas the number 2 is true.
bool expiryLabelAsBool(const Json* v) {
    if (!v) return false;
    if (v->isBool()) return v->toBool();
    if (v->isNumber()) return v->toReal() != 0;
    if (v->isString()) return v->toString() == u"true"_s || v->toString() == u"1"_s;
    return false;
}

// Each field is read on its own, so one bad value costs only that field. The key is passed in
// because the element's object is stored under it in the parent.
ExpiryLabelTemplateStyle ExpiryLabelTemplateStyle::read(const QString& key, const Json& o) {
    ExpiryLabelTemplateStyle s;
    s.key = key;
    s.open = expiryLabelAsBool(o.find(u"open"));
    s.value = expiryLabelAsString(o.find(u"value"));
    s.fallbackValue = expiryLabelAsString(o.find(u"_value"));
    s.name = expiryLabelAsString(o.find(u"name"));
    s.label = expiryLabelAsString(o.find(u"label"));
    s.fontSize = expiryLabelAsInt(o.find(u"fontSize"));
    s.bold = expiryLabelAsInt(o.find(u"bold"));
    s.center = expiryLabelAsInt(o.find(u"center"));
    s.align = expiryLabelAsString(o.find(u"align"));
    s.hideLabel = expiryLabelAsInt(o.find(u"hideLabel"));
    s.wrap = expiryLabelAsInt(o.find(u"wrap"));
    s.timeFormat = expiryLabelAsInt(o.find(u"timeFormat"));
    s.x = expiryLabelAsDouble(o.find(u"x"));
    s.y = expiryLabelAsDouble(o.find(u"y"));
    s.w = expiryLabelAsDouble(o.find(u"w"), 320);
    s.h = expiryLabelAsDouble(o.find(u"h"), 30);
    s.zIndex = expiryLabelAsInt(o.find(u"zIndex"), 1);
    return s;
}

// Only an answer that is not an object is an error. A missing printLabelInfo leaves the list
// empty, and entries whose value is not an object are skipped, so the rest of the template still
// loads.
Result<ExpiryLabelTemplateResp> ExpiryLabelTemplateResp::fromJson(const Json& json) {
    if (!json.isObject()) return Error::type(u"ExpiryLabelTemplateResp: not an object"_s);
    ExpiryLabelTemplateResp out;
    out.id = expiryLabelAsInt(json.find(u"id"));
    out.name = expiryLabelAsString(json.find(u"name"));
    if (const Json* info = json.find(u"printLabelInfo"); info && info->isObject())
        for (const auto& [key, value] : info->toObject())
            if (value.isObject()) out.printLabelInfo.emplace_back(key, ExpiryLabelTemplateStyle::read(key, value));
    return out;
}

// The pointer leads into printLabelInfo, so it holds only while this response lives and the list
// is unchanged. It is null when the key is absent; the first match wins.
const ExpiryLabelTemplateStyle* ExpiryLabelTemplateResp::element(const QString& key) const {
    for (const auto& [k, style] : printLabelInfo)
        if (k == key) return &style;
    return nullptr;
}

// printSet comes before printerSet, and an empty value counts as absent: printSet "" with
// printerSet "2" gives "2". With neither set the answer is "1".
QString ExpiryLabelTemplateResp::printDirection() const {
    for (const QString& key : {u"printSet"_s, u"printerSet"_s})
        if (const ExpiryLabelTemplateStyle* set = element(key); set && !set->value.isEmpty()) return set->value;
    return u"1"_s;
}

namespace {

// The store renders the labels; those of a cloud printer it prints itself.
const StoreChange kExpiryLabelGoodsPrint{KeloHttpMethod::post, u"api/goods/v1/goods/expiry-label-print"_s,
                                         Settle::safeToResend, u"prints the labels once more"_s};
const StoreChange kExpiryLabelIngredientPrint{KeloHttpMethod::post, u"api/goods/v1/ingredient/expiry-label-print"_s,
                                              Settle::safeToResend, u"prints the labels once more"_s};

template <typename T>
Future<ApiOutcome<BaseApiModelEx<T>>> expiryGet(const QString& path, const Json::Object& query) {
    return apiCall<BaseApiModelEx<T>>(path, KeloHttpMethod::get, {}, query, false);
}

template <typename T>
Future<ApiOutcome<BaseApiModelEx<T>>> expiryPrint(const StoreChange& change, const Json& body) {
    return apiChange<BaseApiModelEx<T>>(change, body, {}, false);
}

}  // namespace

Future<ApiOutcome<BaseApiModelEx<ExpiryLabelGoodsListResp>>> ExpiryLabelApi::storeGoodsListAllGet(
    const ExpiryLabelGoodsListReq& req) const {
    return expiryGet<ExpiryLabelGoodsListResp>(u"api/goods/v1/store/goods/get-list-all"_s, req.toQuery());
}

Future<ApiOutcome<BaseApiModelEx<ExpiryLabelIngredientListResp>>> ExpiryLabelApi::storeIngredientListAllGet(
    const ExpiryLabelIngredientListReq& req) const {
    return expiryGet<ExpiryLabelIngredientListResp>(u"api/goods/v1/store/ingredient/get-list-all"_s, req.toQuery());
}

Future<ApiOutcome<BaseApiModelEx<ExpiryLabelCategoryListResp>>> ExpiryLabelApi::storeGoodsCategoryListAllGet(
    const ExpiryLabelCategoryListReq& req) const {
    return expiryGet<ExpiryLabelCategoryListResp>(u"api/goods/v1/store/goods/get-category-list-all"_s, req.toQuery());
}

Future<ApiOutcome<BaseApiModelEx<ExpiryLabelCategoryListResp>>> ExpiryLabelApi::ingredientCategoryListGet(
    const ExpiryLabelIngredientCategoryListReq& req) const {
    return expiryGet<ExpiryLabelCategoryListResp>(u"api/goods/v1/ingredient-category/get-list"_s, req.toQuery());
}

Future<ApiOutcome<BaseApiModelEx<ExpiryLabelTemplateResp>>> ExpiryLabelApi::labelPrintTplInfoGet(
    const ExpiryLabelTemplateReq& req) const {
    return expiryGet<ExpiryLabelTemplateResp>(u"api/brand/v1/printer/template/brandPrinterLabelTemplateGet"_s,
                                              req.toQuery());
}

// The request carries ids without saying whether they are goods or ingredients; the path decides,
// so goods ids belong here and ingredient ids in the method below. A test print goes the same way,
// marked by isTest.
Future<ApiOutcome<BaseApiModelEx<ExpiryLabelPrintResp>>> ExpiryLabelApi::goodsExpiryLabelPrint(
    const ExpiryLabelPrintReq& req) const {
    return expiryPrint<ExpiryLabelPrintResp>(kExpiryLabelGoodsPrint, req.toJson());
}

Future<ApiOutcome<BaseApiModelEx<ExpiryLabelPrintResp>>> ExpiryLabelApi::ingredientExpiryLabelPrint(
    const ExpiryLabelPrintReq& req) const {
    return expiryPrint<ExpiryLabelPrintResp>(kExpiryLabelIngredientPrint, req.toJson());
}

}  // namespace kelo
