#include "pages/checkstand/models/stored_goods_detail.h"

#include "utils/json/model.h"

#include <QHashFunctions>

#include <bit>

namespace kelo {

namespace {
// A 64-bit mix (splitmix64's finaliser): every input bit moves every output bit.
quint64 mixedBits(quint64 x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

quint64 folded(quint64 h, quint64 v) { return mixedBits(h ^ (v + 0x9e3779b97f4a7c15ULL)); }

quint64 foldedText(quint64 h, const QString& text) {
    h = folded(h, quint64(text.size()));
    return folded(h, quint64(qHashBits(text.constData(), size_t(text.size()) * sizeof(QChar), size_t(h))));
}

// Walks the value without writing it: types, keys in order, numbers by
// their bits (1 and 1.0 differ, as they do on the wire), texts by their code
// units. Equal JSON gives equal fingerprints, so equal records.
quint64 fingerprintOf(const Json& v, quint64 h) {
    h = folded(h, quint64(v.type()));
    switch (v.type()) {
    case Json::Type::Null: return h;
    case Json::Type::Bool: return folded(h, v.toBool() ? 1 : 0);
    case Json::Type::Int: return folded(h, quint64(v.toInt()));
    case Json::Type::Real: return folded(h, std::bit_cast<quint64>(v.toReal()));
    case Json::Type::String: return foldedText(h, v.toString());
    case Json::Type::Array:
        h = folded(h, quint64(v.size()));
        for (const Json& item : v.toArray()) h = fingerprintOf(item, h);
        return h;
    case Json::Type::Object:
        h = folded(h, quint64(v.size()));
        for (const Json::Member& m : v.toObject()) h = fingerprintOf(m.second, foldedText(h, m.first));
        return h;
    }
    return h;
}
}  // namespace

StoredGoodsDetail StoredGoodsDetail::read(GoodsDetailModel goods, const Json& json) {
    StoredGoodsDetail out;
    out.productSn = goods.productSn;
    out.goods = std::make_shared<const GoodsDetailModel>(std::move(goods));
    out.fingerprint = fingerprintOf(json, 0);
    return out;
}

StoredGoodsDetail StoredGoodsDetail::of(const GoodsDetailModel& goods) {
    // Written and read back once: a record made in code may hold what its
    // reader would give otherwise (a none that reads as its default).
    Result<Json> tree = Json::parse(json::toText(goods));
    if (!tree) return {};
    Result<GoodsDetailModel> back = GoodsDetailModel::fromJson(*tree);
    if (!back) return {};
    return read(std::move(*back), *tree);
}

QList<qint64> StoredGoodsDetail::partIds() const {
    QList<qint64> ids;
    if (!goods) return ids;
    auto note = [&ids](qint64 id) {
        if (!ids.contains(id)) ids.append(id);
    };
    if (goods->fixedGoods)
        for (const GoodsDetailModel& part : *goods->fixedGoods) note(part.id);
    if (goods->appOptionalGoods)
        for (const GoodsCombinationStruct& group : *goods->appOptionalGoods)
            for (const GoodsDetailModel& part : group.goodsInfo) note(part.id);
    return ids;
}

}  // namespace kelo
