/*
 * Binds the parked-order row and its value set to the columns of `db_order_stashs`. Two member
 * lists drive the conversions: one serves rows coming out of the database, the other value sets
 * going in. On an insert, KeloDatabase takes the companion's values, checks them against info()
 * and then sends the statement to the worker; on a select, read() turns each result row into a
 * DbOrderStash. A column change therefore has to reach both lists, the companion's insert() and
 * info() together.
 */
#include "services/db/scheme/scheme_order_stash.h"

#include "services/db/db_row.h"

namespace kelo {

namespace {

using db::field;
using db::holder;

// Entries carry no SQL name, so keep them in the column order of info(): memberId is fourth here,
// as member_id is there.
struct OrderStashFields {
    static constexpr auto fields() {
        using R = DbOrderStash;
        return std::make_tuple(field("id", &R::id), field("number", &R::number), field("channel", &R::channel),
                               field("memberId", &R::memberId), field("remark", &R::remark),
                               field("totalPrice", &R::totalPrice), field("body", &R::body),
                               field("storeId", &R::storeId), field("brandId", &R::brandId),
                               field("createTime", &R::createTime));
    }
};

struct OrderStashHolders {
    static constexpr auto fields() {
        using C = DbOrderStashsCompanion;
        // Each holder pairs the member's name with its SQL column, such as totalPrice with
        // total_price; the second string must match the spelling in info().
        return std::make_tuple(holder("id", "id", &C::id), holder("number", "number", &C::number),
                               holder("channel", "channel", &C::channel), holder("memberId", "member_id", &C::memberId),
                               holder("remark", "remark", &C::remark),
                               holder("totalPrice", "total_price", &C::totalPrice), holder("body", "body", &C::body),
                               holder("storeId", "store_id", &C::storeId), holder("brandId", "brand_id", &C::brandId),
                               holder("createTime", "create_time", &C::createTime));
    }
};

}  // namespace

KELO_DB_ROW_DEFINE(DbOrderStash, OrderStashFields, DbOrderStashsCompanion, OrderStashHolders)

DbOrderStashsCompanion DbOrderStashsCompanion::insert(QString number, qint64 channel, qint64 memberId, QString remark,
                                                      double totalPrice, QString body, qint64 storeId, qint64 brandId,
                                                      QString createTime, db::Value<qint64> id) {
    DbOrderStashsCompanion c;
    // Left out by the caller, id stays absent, which info() permits because it is not required on
    // insert.
    c.id = std::move(id);
    c.number = std::move(number);
    c.channel = channel;
    c.memberId = memberId;
    c.remark = std::move(remark);
    c.totalPrice = totalPrice;
    c.body = std::move(body);
    c.storeId = storeId;
    c.brandId = brandId;
    // No default fills this column, as applyInsertDefaults is empty for this table, so the caller
    // must supply the time text.
    c.createTime = std::move(createTime);
    return c;
}

// The table is built once, on the first call, and the reference stays valid afterwards. Both the
// calling thread (validation) and the database worker (statements) use it, so it must stay const.
const db::TableInfo& DbOrderStashs::info() {
    using db::SqlType;
    // name, type, nullable, autoincrement key, required on insert
    static const db::TableInfo table{"db_order_stashs",
                                     {
                                         {"id", SqlType::Integer, false, true, false},
                                         {"number", SqlType::Text, false, false, true},
                                         {"channel", SqlType::Integer, false, false, true},
                                         {"member_id", SqlType::Integer, false, false, true},
                                         {"remark", SqlType::Text, false, false, true},
                                         {"total_price", SqlType::Real, false, false, true},
                                         {"body", SqlType::Text, false, false, true},
                                         {"store_id", SqlType::Integer, false, false, true},
                                         {"brand_id", SqlType::Integer, false, false, true},
                                         {"create_time", SqlType::Text, false, false, true},
                                     }};
    return table;
}

// An error here ends the whole select: selectAll returns it and drops the rows already read.
Result<DbOrderStash> DbOrderStashs::read(const db::RowReader& r) { return db::rowRead<OrderStashFields, DbOrderStash>(r); }

}  // namespace kelo
