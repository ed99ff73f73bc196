/*
 * Makes the shared, constant goods records of the menu cache. Both ways in end in read(), which
 * takes the fingerprint; shareInto() works on a detail that can still be changed, so it has to run
 * before the record is stored.
 */
#include "pages/checkstand/models/stored_goods_detail.h"

#include "pages/checkstand/models/menu_fingerprint.h"
#include "utils/json/model.h"

namespace kelo {

StoredGoodsDetail StoredGoodsDetail::read(GoodsDetailModel goods, const Json& json) {
    StoredGoodsDetail out;
    // Taken before the move below, which leaves `goods` without its contents.
    out.productSn = goods.productSn;
    out.goods = std::make_shared<const GoodsDetailModel>(std::move(goods));
    out.fingerprint = jsonFingerprint(json);
    return out;
}

StoredGoodsDetail StoredGoodsDetail::of(const GoodsDetailModel& goods) {
    // Written and read back once: a record made in code may hold what its
    // reader would give otherwise (a none that reads as its default).
    Result<Json> tree = Json::parse(json::toText(goods));
    // A failure here or in the reading back gives the empty record, which tests false.
    if (!tree) return {};
    Result<GoodsDetailModel> back = GoodsDetailModel::fromJson(*tree);
    if (!back) return {};
    return read(std::move(*back), *tree);
}

void TileShares::shareInto(GoodsDetailModel& goods) const {
    if (!tiles) return;
    const qsizetype at = ids.indexOf(goods.id);
    // The batch's n-th id is tile firstPlace + n: with firstPlace 200, the id at index 3 looks at
    // tile 203.
    if (at < 0 || firstPlace + quint64(at) >= tiles->size()) return;
    const TileShare& tile = (*tiles)[size_t(firstPlace + quint64(at))];
    if (tile.id != goods.id) return;
    // The values are equal, so only the buffer changes: the goods drops its own and shares the
    // tile's.
    if (goods.name == tile.name) goods.name = tile.name;
    if (goods.productSn == tile.productSn) goods.productSn = tile.productSn;
    if (goods.categoryIds == tile.categoryIds) goods.categoryIds = tile.categoryIds;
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
