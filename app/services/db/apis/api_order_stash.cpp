/*
 * Parks sales as rows and reads, counts and deletes them, handing back futures that carry a value
 * or an error. Inserts write this object's brand and store, and one shared condition on that pair
 * limits the list, the count and the clear.
 */
#include "services/db/apis/api_order_stash.h"
#include "utils/clock.h"

#include <QDateTime>

namespace kelo {

QString DbOrderStashApi::nowText() {
    return kelo::Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

db::Expr DbOrderStashApi::scope() const {
    return DbOrderStashs::storeId.equals(storeId_) && DbOrderStashs::brandId.equals(brandId_);
}

Future<Result<qint64>> DbOrderStashApi::add(const DbOrderStash& s) {
    const QString created = s.createTime.isEmpty() ? nowText() : s.createTime;
    return database_->insert<DbOrderStashs>(DbOrderStashsCompanion::insert(
        s.number, s.channel, s.memberId, s.remark, s.totalPrice, s.body, storeId_, brandId_, created));
}

Future<Result<DbOrderStashResp>> DbOrderStashApi::getAll() {
    // Ids are never given out twice, so the highest id is the latest parked.
    return database_->select<DbOrderStashs>({scope(), {DbOrderStashs::id.desc()}, std::nullopt, std::nullopt})
        .map([](const Result<std::vector<DbOrderStash>>& rows) -> Result<DbOrderStashResp> {
            // A failed read is passed on here, before *rows takes the list out of a successful
            // one.
            if (!rows) return rows.error();
            return DbOrderStashResp{*rows};
        });
}

Future<Result<qint64>> DbOrderStashApi::getCount() { return database_->count<DbOrderStashs>(scope()); }

Future<Result<bool>> DbOrderStashApi::remove(qint64 id) {
    return database_->remove<DbOrderStashs>(DbOrderStashs::id.equals(id)).map([](const Result<qint64>& n) -> Result<bool> {
        if (!n) return n.error();
        // The number of deleted rows is the answer: 0 gives false, not an error, so deleting an
        // existing id twice gives true, then false.
        return *n > 0;
    });
}

Future<Result<void>> DbOrderStashApi::clear() {
    return database_->remove<DbOrderStashs>(scope()).map([](const Result<qint64>& n) -> Result<void> {
        if (!n) return n.error();
        return {};
    });
}

}  // namespace kelo
