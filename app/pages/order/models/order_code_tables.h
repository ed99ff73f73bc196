#pragma once
// The texts of the order codes the back-end sends with every order: order
// state (by order type), order type, take type, full-reduction kind,
// after-sale state, delivery platform and the list tag of an order type.
//
// Every text map is built at each call from the current language, so a
// change of language shows at the next lookup. Unknown codes give "".
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace kelo {

// A code-to-text table in its fixed order.
using OrderCodeTexts = QList<QPair<qint64, QString>>;

// The state texts for one order type: 0, 10, 20, 30 (its text depends on the
// type), 35 ("to receive" on mall orders, else "out for delivery"), 40, -10.
OrderCodeTexts getOrderStateMap(qint64 orderType);
// The state-30 texts of the types that have their own: 5, 4, 1.
OrderCodeTexts orderTypeText30Map();
QString orderStateText(qint64 orderType, qint64 state);

OrderCodeTexts orderTypeMap();  // 0 to 6; 5 and 6 read as 1 and 0
QString orderTypeText(qint64 orderType);

OrderCodeTexts takeTypeMap();  // 0 ASAP, 1 scheduled
QString orderTakeTypeText(qint64 takeType);

OrderCodeTexts fullTypeMap();  // 1 to 4
QString orderFullTypeText(qint64 kind);

OrderCodeTexts refundStateMap();  // 1 in progress, 2 completed, 3 closed

// Platform source to its short name: -1 self, 9 Meituan, 10 Taobao Instant
// Commerce, 31 JD.
OrderCodeTexts vazovevTakeoutTextMap();
// The platform name, "self" for any source but 9, 10 and 31.
QString orderTakeoutPlatformText(qint64 source);
// The badge colour (ARGB) of the three platforms; nothing for any other source.
std::optional<quint32> vazovevTakeoutTheme(qint64 source);

// The one-letter list tag of an order type; "" for types without one.
QString orderTypeTagText(qint64 orderType);

// The text of a table's entry, "" when the code is not in it.
QString orderCodeText(const OrderCodeTexts& table, qint64 code);

}  // namespace kelo
