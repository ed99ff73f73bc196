#pragma once
// A goods detail as the menu cache holds it: the record's JSON text,
// compressed, beside the little the cache reads without opening it (the bar
// codes and a set meal's parts). A detail record takes over 2 KB as a struct
// before its lists; the text of a 50,000-goods menu takes a fraction of
// that, and a lookup reads a fresh copy from it (callers change their copy,
// never the cache). Records of equal text share their bytes, so a goods the
// two channels offer alike is held once.
//
//   StoredGoodsDetail stored = StoredGoodsDetail::of(detail);  // on a worker thread for a batch
//   Result<GoodsDetailModel> copy = stored.read();
#include "pages/checkstand/models/goods_detail_model.h"
#include "utils/result.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace kelo {

struct StoredGoodsDetail {
    QByteArray text;           // the compressed JSON text of the record
    QList<QString> productSn;  // the bar codes
    QList<qint64> partIds;     // a set meal's fixed and optional parts, in order, once each

    static StoredGoodsDetail of(const GoodsDetailModel& goods);
    // Moves the texts of a batch into one buffer they share (each text still
    // its own QByteArray, kept alive by any of them): made while the batch's
    // answer is parsed, fifty small texts would stay strewn between the
    // freed nodes of its tree and keep that memory in use.
    static void packTogether(const QList<StoredGoodsDetail*>& details);
    Result<GoodsDetailModel> read() const;
    // Same record: the texts are equal (the rest is read from them).
    bool sameAs(const StoredGoodsDetail& other) const { return text == other.text; }
};

}  // namespace kelo
