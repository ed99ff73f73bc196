#pragma once
// The goods codes the goods screens show, as texts of the current language:
// shelf status, sale status, sold-out mark, goods tags, the goods type
// filter and the kind of object whose linked goods are listed. They never
// fail: a code outside a table gives an empty text (the correlation kind
// passes through unchanged).
#include <QString>

namespace kelo {

QString goodsShelfStatusText(qint64 status);        // 1 on sale, anything else off sale
QString goodsSaleStatusText(bool onSale);
QString goodsSellOffStatusText(qint64 sellOff);     // 0, 1, 2
QString goodsTagText(const QString& tag);           // "weight", "spec", "setMeal", "timePrice", "exclusive"
QString goodsTypeFilterText(qint64 type);           // -1 the filter's title, 1, 2, 100, 101
QString goodsCorrelationTypeText(const QString& type);  // "规格", "加料", "做法", "分类"

// The goods catalogue's status filter label: -1 is the filter's title,
// which differs for the brand's goods and the store's own.
QString goodsStatusFilterText(qint64 status, bool isStoreAddBrand);

}  // namespace kelo
