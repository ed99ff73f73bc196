#pragma once
// A goods detail as the menu cache holds it: the record itself, read once
// where its answer was parsed and never changed after, shared by every
// holder (the two channels, the batch that brought it). A lookup hands out a
// copy, which shares the record's texts and lists until the caller changes
// them (callers change their copy, never the cache). Beside it, a
// fingerprint of the JSON the record was read from: a goods the two channels
// offer alike is held once.
//
//   StoredGoodsDetail stored = StoredGoodsDetail::read(std::move(goods), goodsJson);  // where the answer is read
//   GoodsDetailModel copy = *stored.goods;
#include "pages/checkstand/models/goods_detail_model.h"
#include "utils/json/json.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace kelo {

// What a goods' tile read that its detail reads alike: the name, the bar
// codes and the categories. A detail read from the same values holds the
// tile's, shared, instead of copies of its own (a 50,000-goods menu held
// each twice).
struct TileShare {
    qint64 id = 0;
    QString name;
    QList<QString> productSn;
    QList<qint64> categoryIds;
};

// The tiles a batch of details may share with: `tiles` by their place in
// the menu's list, the batch's ids from `firstPlace` on.
struct TileShares {
    std::shared_ptr<const std::vector<TileShare>> tiles;
    quint64 firstPlace = 0;
    QList<qint64> ids;

    // Gives `goods` its tile's texts and lists where they are equal.
    void shareInto(GoodsDetailModel& goods) const;
};

struct StoredGoodsDetail {
    std::shared_ptr<const GoodsDetailModel> goods;  // none for a failed entry
    QList<QString> productSn;                        // the bar codes (the goods', shared): a scan looks through them all
    quint64 fingerprint = 0;                         // of the JSON the record was read from

    // The record read from `json` (the answer's goods object).
    static StoredGoodsDetail read(GoodsDetailModel goods, const Json& json);
    // A record made in code, kept as one read from its own writing would be,
    // so a lookup gives what the same record from the back-end gives.
    static StoredGoodsDetail of(const GoodsDetailModel& goods);
    explicit operator bool() const { return bool(goods); }
    // A set meal's fixed and optional parts, in order, once each.
    QList<qint64> partIds() const;
    // Same record: read from equal JSON.
    bool sameAs(const StoredGoodsDetail& other) const {
        return goods && other.goods && fingerprint == other.fingerprint;
    }
};

}  // namespace kelo
