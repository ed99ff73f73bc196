#pragma once
// The expiry-label back-end calls and records: the store's goods and add-ons
// with their shelf-life settings, the two category trees, the brand's label
// template and the two print requests, whose answers carry the rendered jobs.
//
// Row and list readers take an absent or null key as 0, empty text or an
// empty list; a value of the wrong kind fails the read. The template is read
// leniently (expiryLabelAsInt and friends): it never fails on a value.
// Every call comes back taken, refused or unknown (request/api_outcome.h).
#include "request/api_outcome.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"
#include "utils/json/json.h"
#include "utils/json/model.h"
#include "utils/result.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace kelo {

// The query of a goods or an add-on list (both alike); keyword and
// categoryId are left out when absent.
struct ExpiryLabelGoodsListReq {
    qint64 page = 1;
    qint64 pageSize = 20;
    qint64 storeId = 0;
    std::optional<QString> keyword;
    std::optional<qint64> categoryId;
    Json::Object toQuery() const;
};
using ExpiryLabelIngredientListReq = ExpiryLabelGoodsListReq;

// The query of the goods categories.
struct ExpiryLabelCategoryListReq {
    qint64 storeId = 0;
    Json::Object toQuery() const;
};

// The query of the add-on categories: all of them in one page.
struct ExpiryLabelIngredientCategoryListReq {
    qint64 page = 1;
    qint64 pageSize = 9999;
    qint64 storeId = 0;
    qint64 getAll = 1;
    Json::Object toQuery() const;
};

struct ExpiryLabelGoodsItem {
    qint64 storeId = 0;
    qint64 goodsId = 0;
    QString name;
    QString thumb;
    qint64 type = 0;     // 1 set meal, 2 weighed, else ordinary
    qint64 hasSpec = 0;  // 1 several specs
    QList<QString> category;
    qint64 shelfLifeValue = 0;       // below 1: none set
    qint64 shelfLifeUnit = 0;        // 1 hour, 2 day, 3 month, 4 year
    qint64 expiryReminderValue = 0;  // below 1: none set
    qint64 expiryReminderUnit = 0;   // 1 minute, 2 hour, 3 day
    QString saveType;
    KELO_JSON_MODEL(ExpiryLabelGoodsItem)
};

struct ExpiryLabelIngredientItem {
    qint64 storeId = 0;
    qint64 ingredientId = 0;
    QString name;
    QString thumb;
    qint64 categoryId = 0;
    qint64 shelfLifeValue = 0;
    qint64 shelfLifeUnit = 0;
    qint64 expiryReminderValue = 0;
    qint64 expiryReminderUnit = 0;
    QString saveType;
    KELO_JSON_MODEL(ExpiryLabelIngredientItem)
};

struct ExpiryLabelGoodsListResp {
    qint64 count = 0;
    QList<ExpiryLabelGoodsItem> list;
    KELO_JSON_MODEL(ExpiryLabelGoodsListResp)
};

struct ExpiryLabelIngredientListResp {
    qint64 count = 0;
    QList<ExpiryLabelIngredientItem> list;
    KELO_JSON_MODEL(ExpiryLabelIngredientListResp)
};

struct ExpiryLabelCategoryItem {
    qint64 id = 0;
    QString name;
    qint64 storeId = 0;  // above 0: the store's own
    QList<ExpiryLabelCategoryItem> children;
    KELO_JSON_MODEL(ExpiryLabelCategoryItem)
};

struct ExpiryLabelCategoryListResp {
    qint64 count = 0;
    QList<ExpiryLabelCategoryItem> list;
    KELO_JSON_MODEL(ExpiryLabelCategoryListResp)
};

// The lenient readers of the template.
QString expiryLabelAsString(const Json* v);
qint64 expiryLabelAsInt(const Json* v, qint64 fallback = 0);
double expiryLabelAsDouble(const Json* v, double fallback = 0.0);
bool expiryLabelAsBool(const Json* v);

// One element of a label template, in label dots (320 wide; 240 high at
// 40*30, 480 at 40*60).
struct ExpiryLabelTemplateStyle {
    QString key;
    bool open = false;
    QString value;
    QString fallbackValue;  // "_value"
    QString name;
    QString label;
    qint64 fontSize = 0;
    qint64 bold = 0;
    qint64 center = 0;
    QString align;
    qint64 hideLabel = 0;
    qint64 wrap = 0;
    qint64 timeFormat = 0;
    double x = 0;
    double y = 0;
    double w = 320;
    double h = 30;
    qint64 zIndex = 1;

    static ExpiryLabelTemplateStyle read(const QString& key, const Json& object);
    QString imageUrl() const { return value.isEmpty() ? fallbackValue : value; }
    // What a text element shows in the preview: its content (the value, the
    // fallback value or the key's sample, after the first ":" when there is
    // one) behind its label or name; a date-time's sample behind its label.
    QString displayText() const;
    QString contentText() const;
};

// The preview's sample content of an element key in the current language;
// empty for a key without one.
QString expiryLabelDefaultPreviewText(const QString& key);
// The sample date-time of a time format: 0 "2025-08-05 10:28", 2
// "2025-08-05", 3 "08-05", any other "08-05 10:28".
QString expiryLabelTimeFormatText(qint64 format);

// The query of the label template: type 31 is the expiry label.
struct ExpiryLabelTemplateReq {
    qint64 type = 31;
    qint64 paperType = 10;
    Json::Object toQuery() const;
};

struct ExpiryLabelTemplateResp {
    qint64 id = 0;
    QString name;
    std::vector<std::pair<QString, ExpiryLabelTemplateStyle>> printLabelInfo;  // in the reply's order

    // Fails only when the value is not an object.
    static Result<ExpiryLabelTemplateResp> fromJson(const Json& json);
    const ExpiryLabelTemplateStyle* element(const QString& key) const;
    // The value of "printSet", else of "printerSet", the first that is not
    // empty, else "1"; "2" prints the label turned half a turn.
    QString printDirection() const;
};

struct ExpiryLabelPrintReq {
    QList<qint64> ids;  // [] for a test print
    qint64 printerId = 0;
    qint64 paperType = 10;
    qint64 number = 1;
    bool isTest = false;
    KELO_JSON_MODEL(ExpiryLabelPrintReq)
};

// The rendered jobs, kept raw: the print engine's reader reads each.
struct ExpiryLabelPrintResp {
    QList<Json> printData;
    KELO_JSON_MODEL(ExpiryLabelPrintResp)
};

class ExpiryLabelApi {
public:
    Future<ApiOutcome<BaseApiModelEx<ExpiryLabelGoodsListResp>>> storeGoodsListAllGet(const ExpiryLabelGoodsListReq& req) const;
    Future<ApiOutcome<BaseApiModelEx<ExpiryLabelIngredientListResp>>> storeIngredientListAllGet(
        const ExpiryLabelIngredientListReq& req) const;
    Future<ApiOutcome<BaseApiModelEx<ExpiryLabelCategoryListResp>>> storeGoodsCategoryListAllGet(
        const ExpiryLabelCategoryListReq& req) const;
    Future<ApiOutcome<BaseApiModelEx<ExpiryLabelCategoryListResp>>> ingredientCategoryListGet(
        const ExpiryLabelIngredientCategoryListReq& req) const;
    Future<ApiOutcome<BaseApiModelEx<ExpiryLabelTemplateResp>>> labelPrintTplInfoGet(const ExpiryLabelTemplateReq& req) const;
    Future<ApiOutcome<BaseApiModelEx<ExpiryLabelPrintResp>>> goodsExpiryLabelPrint(const ExpiryLabelPrintReq& req) const;
    Future<ApiOutcome<BaseApiModelEx<ExpiryLabelPrintResp>>> ingredientExpiryLabelPrint(const ExpiryLabelPrintReq& req) const;
};

}  // namespace kelo
