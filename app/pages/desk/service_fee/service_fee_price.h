#pragma once
// The arithmetic of a desk's service fees, on the goods of the screen at
// hand: which lines a rate or minimum-charge fee applies to, their original
// price, and the amounts of the per-guest, rate and minimum-charge fees.
// Every sum goes through Decimal (two fraction digits, the last one rounded
// up), so the terminal's totals are the back-end's to the cent.
//
// A configured amount counts as the store set it, a negative one too (the
// store's checkout prices the fee the same way, so the terminal's totals
// stay its own); only a value that is no number counts as 0.
#include "pages/checkstand/models/goods_cart_struct.h"

#include <QList>

#include <optional>

namespace kelo::service_fee {

// Independent copies of the lines a fee applies to, in order: type 0 all
// lines, 1 the lines whose goods id is in `ids`, 2 those whose id is not;
// any other type none. A null id list counts as empty, a null type as 0.
QList<GoodsCartStruct> suitableGoodsGet(const QList<GoodsCartStruct>& lines, const std::optional<QList<qint64>>& ids,
                                        std::optional<qint64> type);

// The original price of the lines: each line's own price set on the copy
// (selfUnitPrice, selfTotalPrice) replaces its price; a weighed line counts
// weight × unit price. The lines are changed in place.
double suitableGoodsOriginalPriceGet(QList<GoodsCartStruct>& lines);

// The lines' totalPrice summed one by one to the cent (the applicable-goods
// dialog's "Original").
double linesTotalPrice(const QList<GoodsCartStruct>& lines);

// basePrice × guests.
double perGuestPrice(double basePrice, qint64 guests);
// rate % of `original`, the part the customer keeps rounded up to the cent,
// capped at `limit` when given.
double ratePrice(double original, qint64 rate, std::optional<double> limit);
// What tops `original` up to `minimum`; never below 0.
double minChargePrice(double minimum, double original);

// A configured amount as it stands; 0 (with a warning naming the fee) when
// it has no usable value (NaN, the infinities).
double configuredPrice(double value, qint64 feeId);

}  // namespace kelo::service_fee
