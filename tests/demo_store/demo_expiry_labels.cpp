// The demo store's expiry labels (the seed folder's expiry_labels.json): the
// store's goods and add-ons in nested categories with their shelf lives,
// the brand's label templates of both sizes, and the print requests, whose
// answers hold one rendered TSC job per row for a terminal's printer (at
// the options' loopback address for a LAN one) or a cloud job.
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

QString nameOf(const Json& rows, QStringView idKey, qint64 id) {
    for (const Json& row : rows.toArray())
        if (row[idKey].toInt() == id) return row[u"name"].toString();
    return {};
}

// One label as the back-end renders it: a few text items placed in dots.
Json labelJob(const Json& printer, const QString& name, const QString& shelfLife, qint64 copies, qint64 paperType,
              const QString& address) {
    Json body = Json::array();
    qint64 y = 10;
    for (const QString& line : QStringList{name, shelfLife, u"2026-12-19 10:30"_s}) {
        body.append(Json::object({{"open", true}, {"value", line}, {"x", qint64(10)}, {"y", y}}));
        y += 40;
    }
    return Json::object({{"type", qint64(1)},
                         {"body", QString::fromUtf8(Json::write(body))},
                         {"num", copies},
                         {"clientId", ""},
                         {"ip", printer[u"deviceLocation"].toInt() == 1 ? address : printer[u"ipAddress"].toString()},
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
    const Json printers = store.seedData(u"printers.json"_s, u"brandPrinterList")[u"list"];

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
    auto print = [&store, seed, printers](QStringView rowsKey, QStringView idKey) {
        return [&store, seed, printers, rowsKey = rowsKey.toString(), idKey = idKey.toString()](const fixture::RecordedRequest& r) {
            const Json body = DemoStore::body(r);
            const Json* printer = nullptr;
            for (const Json& p : printers.toArray())
                if (p[u"id"].toInt() == body[u"printerId"].toInt()) printer = &p;
            if (!printer) return DemoStore::refuse(40400, u"打印机不存在"_s);
            const qint64 copies = std::clamp<qint64>(body[u"number"].toInt(), 1, 999);
            const qint64 paper = body[u"paperType"].toInt();
            Json jobs = Json::array();
            const QString address = store.options().printerAddress;
            if (body[u"isTest"].toBool()) {
                jobs.append(labelJob(*printer, u"测试打印"_s, QString(), 1, paper, address));
            } else {
                for (const Json& id : body[u"ids"].toArray()) {
                    const QString name = nameOf(seed[rowsKey], idKey, id.toInt());
                    if (!name.isEmpty()) jobs.append(labelJob(*printer, name, u"保质期"_s, copies, paper, address));
                }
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
