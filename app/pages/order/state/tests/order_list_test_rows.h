#pragma once
// Order list rows and pages for the order list's tests, written by the
// records' own writers so that every key the strict readers ask for is there.
#include "pages/order/models/order_list_models.h"
#include "fixture_backend/fixture_backend.h"
#include "utils/json/json.h"

#include <QFile>
#include <QString>

namespace order_list_test {

inline kelo::OrderListGoodsItem goodsLine(const QString& md5, qint64 total, double subtotal, double packPrice) {
    kelo::OrderListGoodsItem g;
    g.goodsName = QStringLiteral("奶茶");
    g.md5 = md5;
    g.total = total;
    g.subtotal = subtotal;
    g.unitPrice = 10;
    g.packPrice = packPrice;
    return g;
}

inline kelo::OrderListItem orderRow(qint64 id) {
    kelo::OrderListItem r;
    r.id = id;
    r.orderNo = QStringLiteral("2026121700%1").arg(id, 4, 10, QLatin1Char('0'));
    r.code = QStringLiteral("A%1").arg(id % 1000, 3, 10, QLatin1Char('0'));
    r.createTime = QStringLiteral("2026-12-17 10:%1:00").arg(id % 60, 2, 10, QLatin1Char('0'));
    r.payTime = r.createTime;
    r.orderType = 0;
    r.state = 20;
    r.shouldPrice = 18.5;
    r.orderChannel = 3;
    r.vazovevSource = 0;
    r.canNullify = 1;
    r.goodsList = {goodsLine(QStringLiteral("m%1").arg(id), 1, 18.5, 0)};
    return r;
}

// A list reply: code, msg and the page (count, rows, the filter options).
inline kelo::Json listReply(const QList<kelo::OrderListItem>& rows, qint64 count, qint64 code = 0,
                            kelo::Json payList = kelo::Json::array({}), kelo::Json deliverList = kelo::Json::array({})) {
    kelo::Json::Array list;
    for (const auto& r : rows) list.push_back(r.toJson());
    return kelo::Json::object({{"code", code},
                               {"msg", "ok"},
                               {"data", kelo::Json::object({{"count", count},
                                                            {"list", kelo::Json(std::move(list))},
                                                            {"payList", std::move(payList)},
                                                            {"deliverList", std::move(deliverList)}})}});
}

// The order detail endpoint answers the golden detail record with the id asked.
inline kelo::fixture::FixtureRule detailRule(const kelo::Json::Object& overrides = {}) {
    QFile file(QStringLiteral(KELO_ORDER_MODEL_FIXTURES "/OrderDetailInterface.json"));
    (void)file.open(QIODevice::ReadOnly);
    const kelo::Json golden = kelo::Json::parse(file.readAll()).value();
    return {.method = "GET",
            .path = QStringLiteral("api/order/v1/order/detail"),
            .respond = [golden, overrides](const kelo::fixture::RecordedRequest& r) {
                kelo::Json body = golden;
                if (kelo::Json* data = body.find(u"data")) {
                    data->set(QStringLiteral("id"), kelo::Json(r.queryValue(u"id").value_or(QString()).toLongLong()));
                    for (const auto& [key, value] : overrides) data->set(key, value);
                }
                return kelo::fixture::FixtureReply{.body = body};
            }};
}

}  // namespace order_list_test
