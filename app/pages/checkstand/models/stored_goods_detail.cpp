#include "pages/checkstand/models/stored_goods_detail.h"

#include "utils/json/model.h"

#include <cstring>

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

void StoredGoodsDetail::packTogether(const QList<StoredGoodsDetail*>& details) {
    qsizetype total = 0;
    for (const StoredGoodsDetail* d : details) total += d->text.isEmpty() ? 0 : d->text.size() + 1;
    if (details.size() < 2 || total == 0) return;
    QByteArray buffer(total, Qt::Uninitialized);
    QByteArray::DataPointer& whole = buffer.data_ptr();
    char* at = buffer.data();
    for (StoredGoodsDetail* d : details) {
        const qsizetype size = d->text.size();
        if (size == 0) continue;  // a failed entry's holds nothing
        std::memcpy(at, d->text.constData(), size_t(size));
        at[size] = '\0';  // a QByteArray's text ends in a zero
        // A view of its part that holds the whole buffer: copies share it,
        // a change copies the part out first (the buffer is shared), and
        // only the last text left may write in place.
        whole.d_ptr()->ref();
        d->text = QByteArray(QByteArray::DataPointer(whole.d_ptr(), at, size));
        at += size + 1;
    }
}

Result<GoodsDetailModel> StoredGoodsDetail::read() const {
    const QByteArray plain = qUncompress(text);
    if (plain.isEmpty()) return Error::type(QStringLiteral("a stored goods detail does not uncompress"));
    Result<Json> parsed = Json::parse(plain);
    if (!parsed) return parsed.error();
    return GoodsDetailModel::fromJson(*parsed);
}

}  // namespace kelo
