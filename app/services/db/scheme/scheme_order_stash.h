#pragma once
// The parked-order table `db_order_stashs`: one row per parked sale, the sale
// itself as JSON text in `body`. Its row record, value set and declaration.
#include "services/db/db_query.h"
#include "utils/json/json.h"

#include <QString>

namespace kelo {

struct DbOrderStash {
    qint64 id = 0;
    QString number;
    qint64 channel = 0;
    qint64 memberId = 0;
    QString remark;
    double totalPrice = 0;
    QString body;
    qint64 storeId = 0;
    qint64 brandId = 0;
    QString createTime;  // "yyyy-MM-dd HH:mm:ss" local time, as text

    bool operator==(const DbOrderStash& o) const;
    bool operator!=(const DbOrderStash& o) const { return !(*this == o); }
    QString toString() const;
    Json toJson() const;
    static Result<DbOrderStash> fromJson(const Json& json);
};

size_t qHash(const DbOrderStash& row, size_t seed = 0);

struct DbOrderStashsCompanion {
    db::Value<qint64> id;
    db::Value<QString> number;
    db::Value<qint64> channel;
    db::Value<qint64> memberId;
    db::Value<QString> remark;
    db::Value<double> totalPrice;
    db::Value<QString> body;
    db::Value<qint64> storeId;
    db::Value<qint64> brandId;
    db::Value<QString> createTime;

    // Every column but `id` as a plain value.
    static DbOrderStashsCompanion insert(QString number, qint64 channel, qint64 memberId, QString remark,
                                         double totalPrice, QString body, qint64 storeId, qint64 brandId,
                                         QString createTime, db::Value<qint64> id = {});
    db::ValueSet values() const;
    QString toString() const;
};

struct DbOrderStashs {
    using Row = DbOrderStash;
    using Companion = DbOrderStashsCompanion;
    static const db::TableInfo& info();
    static Result<DbOrderStash> read(const db::RowReader& r);
    static void applyInsertDefaults(db::ValueSet&) {}

    static constexpr db::Column<qint64> id{"id"};
    static constexpr db::Column<qint64> storeId{"store_id"};
    static constexpr db::Column<qint64> brandId{"brand_id"};
};

}  // namespace kelo
