// The demo store's expiry labels (the seed folder's expiry_labels.json): the
// store's goods and add-ons in nested categories with their shelf lives,
// the brand's label templates of both sizes, and the print requests, whose
// answers hold one rendered TSC job per row for a terminal's printer (at
// the printer's own identifier in the store's printer list) or a cloud job.
#include "demo_push.h"
#include "demo_store.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace kelo::demo {

namespace {

QString expiryQuery(const fixture::RecordedRequest& r, QStringView key) { return r.queryValue(key).value_or(QString()); }

bool inCategory(const Json& categories, qint64 wanted, qint64 own, bool under = false) {
    for (const Json& c : categories.toArray()) {
        const bool here = under || c[u"id"].toInt() == wanted;
        if (here && c[u"id"].toInt() == own) return true;
        if (inCategory(c[u"children"], wanted, own, here)) return true;
    }
    return false;
}

fixture::FixtureReply expiryPage(const Json& rows, const Json& categories, const fixture::RecordedRequest& r,
                                 bool withKeyword) {
    const QString keyword = expiryQuery(r, u"keyword");
    const qint64 category = expiryQuery(r, u"categoryId").toLongLong();
    const qint64 page = std::max<qint64>(1, expiryQuery(r, u"page").toLongLong());
    const qint64 size = std::max<qint64>(1, expiryQuery(r, u"pageSize").toLongLong());
    Json::Array matched;
    for (const Json& row : rows.toArray()) {
        if (withKeyword && !keyword.isEmpty() && !row[u"name"].toString().contains(keyword)) continue;
        if (category > 0 && !inCategory(categories, category, row[u"categoryId"].toInt())) continue;
        matched.push_back(row);
    }
    Json::Array out;
    for (qint64 i = (page - 1) * size; i < qint64(matched.size()) && i < page * size; ++i) out.push_back(matched[i]);
    return DemoStore::ok(Json::object({{"count", qint64(matched.size())}, {"list", Json(std::move(out))}}));
}

// The brand mark the templates print: a dark ring with a pale centre and a
// mid-grey that the label threshold turns white, on a transparent ground.
QByteArray expiryBrandMark() {
    QImage image(160, 160, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x3A, 0x2A, 0x1E));
        p.drawEllipse(QRect(8, 8, 144, 144));
        p.setBrush(QColor(0xF4, 0xE9, 0xD8));
        p.drawEllipse(QRect(32, 32, 96, 96));
        p.setBrush(QColor(0x5A, 0x40, 0x2E));
        p.drawRect(QRect(64, 44, 32, 72));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

const Json* rowOf(const Json& rows, QStringView idKey, qint64 id) {
    for (const Json& row : rows.toArray())
        if (row[idKey].toInt() == id) return &row;
    return nullptr;
}

// A date-time element's text in the template's format.
QString labelTime(const QDateTime& at, qint64 format) {
    switch (format) {
    case 0: return at.toString(u"yyyy-MM-dd HH:mm"_s);
    case 2: return at.toString(u"yyyy-MM-dd"_s);
    case 3: return at.toString(u"MM-dd"_s);
    default: return at.toString(u"MM-dd HH:mm"_s);
    }
}

// The instant a row made at `made` expires: its shelf life in hours, days,
// months or years; none without a shelf life.
std::optional<QDateTime> expiryOf(const Json& row, const QDateTime& made) {
    const qint64 value = row[u"shelfLifeValue"].toInt();
    if (value < 1) return std::nullopt;
    switch (row[u"shelfLifeUnit"].toInt()) {
    case 1: return made.addSecs(value * 3600);
    case 2: return made.addDays(value);
    case 3: return made.addMonths(int(value));
    case 4: return made.addYears(int(value));
    default: return std::nullopt;
    }
}

QString amountText(qint64 value, qint64 unit, std::initializer_list<const char16_t*> units) {
    if (value < 1 || unit < 1 || unit > qint64(units.size())) return {};
    return QString::number(value) + QString::fromUtf16(units.begin()[unit - 1]);
}

// One label as the back-end renders it from the template of its size: the
// open text elements, each placed in dots, the row's data in them and the
// times taken when the label is printed. The job goes to the printer by its
// own identifier (the LAN address, or the USB device the terminal found it
// at), as the store's printer list names it.
Json labelJob(const Json& printer, const Json& templ, const Json& row, const QDateTime& made, qint64 copies,
              qint64 paperType) {
    Json body = Json::array();
    const std::optional<QDateTime> expiry = expiryOf(row, made);
    const Json& elements = templ[u"printLabelInfo"];
    for (const auto& [key, e] : elements.toObject()) {
        if (!e.isObject() || !e[u"open"].toBool()) continue;
        const QString value = e[u"value"].isString() ? e[u"value"].toString() : QString();
        const QString label = e[u"hideLabel"].toInt() == 1 ? QString() : e[u"label"].toString();
        QString content;
        if (key == u"labelName") content = value.isEmpty() ? u"效期标签"_s : value;
        else if (key == u"goodsName") content = row[u"name"].toString();
        else if (key == u"printTime") content = labelTime(made, e[u"timeFormat"].toInt());
        else if (key == u"expireDate") content = expiry ? labelTime(*expiry, e[u"timeFormat"].toInt()) : QString();
        else if (key == u"shelfLift")
            content = amountText(row[u"shelfLifeValue"].toInt(), row[u"shelfLifeUnit"].toInt(), {u"小时", u"天", u"个月", u"年"});
        else if (key == u"expiryReminder")
            content = amountText(row[u"expiryReminderValue"].toInt(), row[u"expiryReminderUnit"].toInt(), {u"分钟", u"小时", u"天"});
        else if (key == u"saveType") content = row[u"saveType"].toString();
        else if (key == u"printSet" || key == u"printerSet" || key == u"barCode" || key == u"customImg") continue;
        else content = value;
        if (content.isEmpty()) continue;
        body.append(Json::object({{"open", true},
                                  {"value", key == u"labelName" || key == u"customText" ? content : label + content},
                                  {"x", qint64(e[u"x"].toReal())},
                                  {"y", qint64(e[u"y"].toReal())}}));
    }
    return Json::object({{"type", qint64(1)},
                         {"body", QString::fromUtf8(Json::write(body))},
                         {"num", copies},
                         {"clientId", ""},
                         {"ip", printer[u"ipAddress"].toString()},
                         {"paperType", paperType},
                         {"direction", qint64(0)},
                         {"printType", qint64(31)},
                         {"deviceLocation", printer[u"deviceLocation"].toInt()},
                         {"orderNo", ""},
                         {"orderChannel", ""},
                         {"orderDisplayNo", ""}});
}

}  // namespace

void installExpiryLabelRules(DemoStore& store) {
    const Json seed = store.seedData(u"expiry_labels.json"_s, u"demo/seed/expiry_labels");

    store.on("GET", u"api/goods/v1/store/goods/get-category-list-all"_s, [seed](const fixture::RecordedRequest&) {
        return DemoStore::ok(Json::object({{"count", qint64(seed[u"goodsCategories"].toArray().size())},
                                           {"list", seed[u"goodsCategories"]}}));
    });
    store.on("GET", u"api/goods/v1/store/goods/get-list-all"_s, [seed](const fixture::RecordedRequest& r) {
        return expiryPage(seed[u"goods"], seed[u"goodsCategories"], r, true);
    });
    store.on("GET", u"api/goods/v1/store/ingredient/get-list-all"_s, [seed](const fixture::RecordedRequest& r) {
        return expiryPage(seed[u"ingredients"], seed[u"ingredientCategories"], r, true);
    });
    store.on("GET", u"api/brand/v1/printer/template/brandPrinterLabelTemplateGet"_s, [seed](const fixture::RecordedRequest& r) {
        const qint64 paper = expiryQuery(r, u"paperType").toLongLong();
        for (const Json& t : seed[u"templates"].toArray())
            if (t[u"paperType"].toInt() == paper) return DemoStore::ok(t);
        return DemoStore::refuse(40400, u"该尺寸暂无效期贴模板"_s);
    });
    auto print = [&store, seed](QStringView rowsKey, QStringView idKey) {
        return [&store, seed, rowsKey = rowsKey.toString(), idKey = idKey.toString()](const fixture::RecordedRequest& r) {
            const Json body = DemoStore::body(r);
            // The store's printers as they are now (those the terminal added
            // or edited too), not the seed's.
            const Json printers = storePrinters(store);
            const Json* printer = nullptr;
            for (const Json& p : printers.toArray())
                if (p[u"id"].toInt() == body[u"printerId"].toInt()) printer = &p;
            if (!printer) return DemoStore::refuse(40400, u"打印机不存在"_s);
            const qint64 copies = std::clamp<qint64>(body[u"number"].toInt(), 1, 999);
            const qint64 paper = body[u"paperType"].toInt();
            Json templ;
            for (const Json& t : seed[u"templates"].toArray())
                if (t[u"paperType"].toInt() == paper) templ = t;
            if (!templ.isObject()) return DemoStore::refuse(40400, u"该尺寸暂无效期贴模板"_s);
            Json jobs = Json::array();
            const QDateTime made = store.now();
            if (body[u"isTest"].toBool()) {
                jobs.append(labelJob(*printer, templ, Json::object({{"name", u"测试打印"_s}}), made, 1, paper));
            } else {
                for (const Json& id : body[u"ids"].toArray())
                    if (const Json* row = rowOf(seed[rowsKey], idKey, id.toInt()))
                        jobs.append(labelJob(*printer, templ, *row, made, copies, paper));
            }
            return DemoStore::ok(Json::object({{"printData", jobs}}));
        };
    };
    // The templates' picture; a damaged one for the preview's failure (an
    // address the store does not know answers 404).
    store.on("GET", u"demo/images/expiry-label/brand-mark.png"_s, [](const fixture::RecordedRequest&) {
        return fixture::FixtureReply{.rawBody = expiryBrandMark()};
    });
    store.on("GET", u"demo/images/expiry-label/damaged.png"_s, [](const fixture::RecordedRequest&) {
        return fixture::FixtureReply{.rawBody = QByteArray("\x89PNG not really a picture")};
    });
    store.on("POST", u"api/goods/v1/goods/expiry-label-print"_s, print(u"goods", u"goodsId"));
    store.on("POST", u"api/goods/v1/ingredient/expiry-label-print"_s, print(u"ingredients", u"ingredientId"));
}

}  // namespace kelo::demo
