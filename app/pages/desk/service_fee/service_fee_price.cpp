#include "pages/desk/service_fee/service_fee_price.h"

#include "pages/desk/service_fee/service_fee_log.h"
#include "utils/decimal.h"

#include <cmath>

namespace kelo::service_fee {

namespace {

// A Decimal result, or 0 when the value has no plain fraction (NaN, the
// infinities): a fee total must never become NaN.
double money(const Result<double>& r) {
    if (!r || !std::isfinite(*r)) return 0;
    return *r;
}

double finiteOrZero(double v) { return std::isfinite(v) ? v : 0; }

}  // namespace

QList<GoodsCartStruct> suitableGoodsGet(const QList<GoodsCartStruct>& lines, const std::optional<QList<qint64>>& ids,
                                        std::optional<qint64> type) {
    const qint64 kind = type.value_or(0);
    const QList<qint64> none;
    const QList<qint64>& list = ids ? *ids : none;
    QList<GoodsCartStruct> out;
    if (kind < 0 || kind > 2) return out;
    for (const GoodsCartStruct& line : lines) {
        const bool contained = kind != 0 && list.contains(line.goodsId);
        if (kind == 0 || (kind == 1 && contained) || (kind == 2 && !contained)) {
            // A copy of the record (a value: its lists and texts are its own), so
            // nothing done to it reaches the cart. A copy through JSON would give
            // the same record at twenty times the cost on every recomputation.
            out.append(line);
        }
    }
    return out;
}

double suitableGoodsOriginalPriceGet(QList<GoodsCartStruct>& lines) {
    double sum = 0;
    for (GoodsCartStruct& line : lines) {
        if (line.selfUnitPrice) line.unitPrice = *line.selfUnitPrice;
        if (line.selfTotalPrice) line.totalPrice = *line.selfTotalPrice;
        double amount = finiteOrZero(line.totalPrice);
        if (line.goodsType == 2)
            amount = money(Decimal::toFixed(Decimal::multi(finiteOrZero(line.weightValue), finiteOrZero(line.unitPrice)), 2));
        sum = money(Decimal::toFixed(Decimal::add(amount, sum), 2));
    }
    return sum;
}

double linesTotalPrice(const QList<GoodsCartStruct>& lines) {
    double sum = 0;
    for (const GoodsCartStruct& line : lines) sum = money(Decimal::toFixed(Decimal::add(sum, finiteOrZero(line.totalPrice)), 2));
    return sum;
}

double perGuestPrice(double basePrice, qint64 guests) {
    return money(Decimal::getNum(DecimalMethod::multi, finiteOrZero(basePrice), guests));
}

double ratePrice(double original, qint64 rate, std::optional<double> limit) {
    const double keep = money(Decimal::getNum(DecimalMethod::div, qint64(100) - rate, qint64(100)));
    const double kept = money(Decimal::getNum(DecimalMethod::multi, original, keep));
    double price = money(Decimal::getNum(DecimalMethod::subt, original, kept));
    if (limit && price > *limit) price = *limit;
    return price;
}

double minChargePrice(double minimum, double original) {
    const double price = money(Decimal::getNum(DecimalMethod::subt, finiteOrZero(minimum), original));
    return price > 0 ? price : 0;
}

double configuredPrice(double value, qint64 feeId) {
    if (!std::isfinite(value)) {
        qCWarning(lcDeskServiceFee) << "service fee" << feeId << "has no usable amount; counted as 0";
        return 0;
    }
    return value;
}

}  // namespace kelo::service_fee
