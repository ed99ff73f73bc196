#pragma once
// Data access of the parked orders: the cart engine parks a sale as one row,
// lists and counts the store's parked sales, deletes one when it is recalled
// and clears the store's parked sales. The list, the count and clear are
// scoped to the brand and store this object was made with; delete goes by id.
#include "services/db/kelo_db.h"
#include "utils/future.h"
#include "utils/result.h"

#include <vector>

namespace kelo {

struct DbOrderStashResp {
    std::vector<DbOrderStash> list;  // newest first
};

class DbOrderStashApi {
public:
    DbOrderStashApi(qint64 brandId, qint64 storeId, KeloDatabase* database)
        : brandId_(brandId), storeId_(storeId), database_(database) {}

    // Inserts the parked sale under this object's brand and store (the row's own
    // id, brand and store are ignored); an empty createTime becomes the current
    // local time. The result is the new id.
    Future<Result<qint64>> add(const DbOrderStash& newStash);
    Future<Result<DbOrderStashResp>> getAll();
    Future<Result<qint64>> getCount();
    // Deletes the row with that id, of any store; true when a row went.
    Future<Result<bool>> remove(qint64 id);
    Future<Result<void>> clear();

    qint64 brandId() const { return brandId_; }
    qint64 storeId() const { return storeId_; }

    // "yyyy-MM-dd HH:mm:ss" of the current local time.
    static QString nowText();

private:
    db::Expr scope() const;
    qint64 brandId_;
    qint64 storeId_;
    KeloDatabase* database_;
};

}  // namespace kelo
