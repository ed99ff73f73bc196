#include "pages/checkstand/models/stored_goods_detail.h"

#include "utils/json/model.h"

namespace kelo {

StoredGoodsDetail StoredGoodsDetail::of(const GoodsDetailModel& goods) {
    StoredGoodsDetail out;
    // The fastest level: the texts are mostly keys and small numbers, which
    // compress well at any level, and a batch of fifty is compressed per load.
    out.text = qCompress(json::toText(goods), 1);
    out.text.squeeze();  // the compressor sizes its buffer for the worst case
    out.productSn = goods.productSn;
    auto note = [&out](qint64 id) {
        if (!out.partIds.contains(id)) out.partIds.append(id);
    };
    if (goods.fixedGoods)
        for (const GoodsDetailModel& part : *goods.fixedGoods) note(part.id);
    if (goods.appOptionalGoods)
        for (const GoodsCombinationStruct& group : *goods.appOptionalGoods)
            for (const GoodsDetailModel& part : group.goodsInfo) note(part.id);
    return out;
}

Result<GoodsDetailModel> StoredGoodsDetail::read() const {
    const QByteArray plain = qUncompress(text);
    if (plain.isEmpty()) return Error::type(QStringLiteral("a stored goods detail does not uncompress"));
    Result<Json> parsed = Json::parse(plain);
    if (!parsed) return parsed.error();
    return GoodsDetailModel::fromJson(*parsed);
}

}  // namespace kelo
