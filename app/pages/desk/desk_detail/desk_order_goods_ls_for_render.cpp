/*
 * Folds cart lines that share a merge key into display rows, in one pass that keeps the order in
 * which the keys first appear. A hash maps each key to the index of its row: the first line of a
 * key is copied as the row, and later ones add their amounts to it. The holder stores the finished
 * rows as its state, which the screens watch.
 */
#include "pages/desk/desk_detail/desk_order_goods_ls_for_render.h"

#include "pages/checkstand/local/goods_utils.h"
#include "utils/decimal.h"
#include "utils/number_text.h"

#include <QHash>

namespace kelo {

namespace {

// A missing amount counts as 0, so two lines without a price give a row of 0, while a row of a
// single line keeps its missing price.
double mergeSum(std::optional<double> a, std::optional<double> b) {
    return cartFixed2(Decimal::add(cartFinite(a.value_or(0)), cartFinite(b.value_or(0))));
}

// The units of the loaded line that a row holds: its item discount's count, else its own.
qint64 mergeCount(const GoodsCartStruct& line) {
    return line.goodsCashDiscountInfo ? line.goodsCashDiscountInfo->goodsNum : line.number;
}

// Built from the loaded line before anything is added to it: md5 "a" with 3 units and an item
// discount on 2 gives "a__2".
QString mergeEntry(const GoodsCartStruct& line) { return line.md5 + u"__" + QString::number(mergeCount(line)); }

}  // namespace

QString DeskOrderGoodsLsForRender::mergeKey(const GoodsCartStruct& line) {
    // Returns before the discount, the parts and the id are looked at, so coupon lines of one md5
    // share a row even when these differ.
    if (line.tiktokCouponInfo || line.meituanCouponInfo) return line.md5;
    QString key = line.md5;
    if (const auto& d = line.goodsCashDiscountInfo) {
        key += u"__" + QString::number(d->cashierDiscountId);
        // Custom discounts share the id 0, so the value keeps them apart: id 0 with the values 5
        // and 8 gives two rows, while a discount with an id of its own needs no value.
        if (d->cashierDiscountId == 0) key += u"__" + numberText(d->discountValue);
    }
    for (const GoodsCartStruct& part : line.subCartItem.value_or(QList<GoodsCartStruct>{})) key += u"__" + part.md5;
    if (line.goodsType == 2) key += QString::number(line.id);
    return key;
}

QList<GoodsCartStruct> DeskOrderGoodsLsForRender::mergeByDiscount(const QList<GoodsCartStruct>& lines) {
    QList<GoodsCartStruct> rows;
    rows.reserve(lines.size());
    QHash<QString, qsizetype> rowOf;
    rowOf.reserve(lines.size());
    for (const GoodsCartStruct& line : lines) {
        const QString key = mergeKey(line);
        const auto found = rowOf.constFind(key);
        if (found == rowOf.constEnd()) {
            // The size before the append is the index the new row gets. An index stays right
            // however the list grows.
            rowOf.insert(key, rows.size());
            GoodsCartStruct row = line;
            row.md5AndNumLsForDiscountMerge = QList<QString>{mergeEntry(line)};
            rows.append(std::move(row));
            continue;
        }
        GoodsCartStruct& row = rows[*found];
        row.number += line.number;
        row.weightValue = Decimal::add(cartFinite(row.weightValue), cartFinite(line.weightValue));
        row.totalPrice = mergeSum(line.totalPrice, row.totalPrice);
        row.realPrice = mergeSum(row.realPrice, line.realPrice);
        row.selfTotalPrice = mergeSum(row.selfTotalPrice, line.selfTotalPrice);
        row.cashDiscountPrice = mergeSum(row.cashDiscountPrice, line.cashDiscountPrice);
        row.md5AndNumLsForDiscountMerge->append(mergeEntry(line));
        // A coupon line's key leaves the discount out, so one of the two may have none; the counts
        // are added only when both have one.
        if (row.goodsCashDiscountInfo && line.goodsCashDiscountInfo)
            row.goodsCashDiscountInfo->goodsNum += line.goodsCashDiscountInfo->goodsNum;
    }
    return rows;
}

void DeskOrderGoodsLsForRender::goodsLsMergeByDiscount(const CartListModel& cart) {
    QList<GoodsCartStruct> rows = mergeByDiscount(cart.list);
    // Raised before the state is set, so a reader woken by the change already finds the new
    // revision.
    ++revision_;
    setState(std::move(rows));
}

}  // namespace kelo
