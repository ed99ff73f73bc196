#pragma once
// Which tickets a reprint asks the back-end for, and the per-scene defaults
// of that choice kept on the terminal.
//
// A choice is the body of a print request: the seven ticket flags (1 print,
// 0 not) in their fixed order, then `shopOrderPrint`, `id` and `isNew`; the
// batch print adds `orderIds`. The defaults are one preference string, a JSON
// object from scene ("brand_store_booking_kind") to the seven flags, shared
// by every brand and store of the terminal.
//
//   OrderPrintContext ctx{.orderType = 2, .isGoodsBooking = 0, .deskOrderId = 88};
//   QString scene = getOrderPrintScene(ctx, prefs);          // "12_345_0_3"
//   Json::Object defaults = getOrderPrintDefault(prefs, ctx); // {} when none are stored
#include "utils/json/json.h"
#include "utils/result.h"

#include <QString>
#include <QStringList>

namespace kelo {

class PreferenceStore;

inline const QString kOrderPrintDefaultKey = QStringLiteral("KELO_ORDER_PRINT_DEFAULT");

// The seven ticket keys in their stored and sent order.
const QStringList& orderPrintTicketKeys();

struct OrderPrintContext {
    qint64 orderType = 0;
    qint64 isGoodsBooking = 0;
    qint64 deskOrderId = 0;
};

// The choice a dialog starts from: every ticket 1, shopOrderPrint 0, id 0, isNew 1.
Json::Object initialOrderPrintChoice();

// Brand, store, booking flag and kind joined by "_"; a pay-later dine-in
// order (type 2 with a desk order) is kind 3.
QString getOrderPrintScene(const OrderPrintContext& context, const PreferenceStore* preferences);

// The stored flags of the context's scene, as integers (reals cut toward
// zero); keys whose value is no number are left out. Anything unreadable
// counts as no defaults.
Json::Object getOrderPrintDefault(const PreferenceStore* preferences, const OrderPrintContext& context);

// Stores the seven flags of `choice` (0 when missing) as the scene's
// defaults, keeping every other scene; a damaged value is replaced.
Result<void> setOrderPrintDefault(PreferenceStore* preferences, const OrderPrintContext& context,
                                  const Json::Object& choice);

// The choice's value of `key` as an integer, 0 when absent.
qint64 orderPrintFlag(const Json::Object& choice, QStringView key);
void setOrderPrintFlag(Json::Object& choice, const QString& key, Json value);

}  // namespace kelo
