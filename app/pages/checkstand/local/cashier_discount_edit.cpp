// The cashier discount of the goods being configured, and whether an order
// discount fits the bag.
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"

#include "i18n/translations.h"
#include "utils/decimal.h"

#include <QSet>

#include <cmath>

namespace kelo {

// Turns a discount typed by the cashier into a fixed amount off the goods being configured, and
// tests an order discount against the bag. handleGoodsReduceChange checks the text and stores the
// item built by goodsReduceDiscountConfGet in goodsDetail.selectedDiscount, the selection that
// goodsCashDiscountPriceCalc applies to a price. checkOrderDiscount answers true when the discount
// does not fit; dropUnmetOrderDiscount clears the discount on that answer, while
// orderDiscountVerify only warns.
void CheckStandNotifier::goodsCashDiscountPriceCalc(GoodsCalcPrice& price) const {
    if (!goodsDetail.selectedDiscount) return;
    const StoreCashierDiscountItem& d = *goodsDetail.selectedDiscount;
    const double before = price.price;
    if (d.discountType == 0) {
        price.price = cartNum(DecimalMethod::multi, before, cartNum(DecimalMethod::div, d.discountValue, 10));
    } else if (d.discountType == 1) {
        double after = cartNum(DecimalMethod::subt, before, d.discountValue);
        if (after < 0) after = 0;
        price.price = after;
        // Id 0 is a hand-entered discount, so its amount and rate are reported too: 3 off 8 leaves
        // 5, 5 / 8 = 0.625 is cut to 0.62, and the rate is 6.2.
        if (d.id == 0) {
            price.discountAmount = cartNum(DecimalMethod::subt, before, after);
            // The equivalent rate of a price that was 0 is no discount at all.
            price.discountRate =
                before > 0 ? Decimal::truncate(Decimal::truncate(after / before, 2).toReal() * 10, 1).toReal() : 10.0;
        }
    } else if (d.discountType == 2) {
        price.price = 0;
    }
    price.isDiscounted = true;
}

StoreCashierDiscountItem CheckStandNotifier::goodsReduceDiscountConfGet(const QString& kind, double value) const {
    double amount = value;
    if (kind != u"reduce") {
        // A rate is turned into an amount here, from the original price: 8 on a price of 50 gives
        // 1 - 0.8 = 0.2 off, so 10.
        const double off = cartNum(DecimalMethod::subt, 1, Decimal::shiftDecimalLeft(value).toReal());
        const auto r = Decimal::getNum(DecimalMethod::multi, cartFinite(goodsPrice.originPrice), off, 6);
        amount = Decimal::truncate(r ? *r : 0.0, 2).toReal();
    }
    StoreCashierDiscountItem item;
    item.color = QStringLiteral("5369F8");
    item.discountRange = 1;
    item.discountType = 1;
    item.discountValue = amount;
    // Id 0 with type 1 leads goodsCashDiscountPriceCalc to fill in discountAmount and
    // discountRate, whichever way the discount was typed.
    item.id = 0;
    item.name = QString();
    item.reasonOpen = 0;
    item.saleTime = 0;
    return item;
}

QString CheckStandNotifier::handleGoodsReduceChange(const QString& kind, const QString& text) {
    const bool reduce = kind == u"reduce";
    // Clearing the field must not drop a discount with a positive id, which was not typed here.
    if (text.isEmpty() && goodsDetail.selectedDiscount && goodsDetail.selectedDiscount->id > 0) return QString();
    // A typo must not make the goods free: what does not read as an amount
    // or as a rate from 0 to 10 is refused instead of counting as 0. A rate
    // of 0 typed as such gives the goods away, as the cashier asked.
    std::optional<double> value;
    if (!text.isEmpty()) {
        bool ok = false;
        const double v = text.trimmed().toDouble(&ok);
        const bool usable = ok && std::isfinite(v) && (reduce ? v >= 0 : (v >= 0 && v <= 10));
        if (!usable) {
            const QString message = reduce ? t().checkstand.cashDiscount.invalidReduce : t().checkstand.cashDiscount.invalidDiscount;
            saleToast(message);
            // Refused text removes an earlier hand-entered discount, but a selected one with
            // another id stays.
            if (goodsDetail.selectedDiscount && goodsDetail.selectedDiscount->id == 0) {
                goodsDetail.selectedDiscount.reset();
                goodsPrice.discountAmount = 0;
                goodsPrice.discountRate = 0;
                handleSelectedPricesCalc(true);
            }
            return message;
        }
        value = v;
    }
    goodsDetail.selectedDiscount.reset();
    bool changed = false;
    if (!value && (goodsPrice.discountAmount != 0 || goodsPrice.discountRate != 0)) {
        goodsPrice.discountAmount = 0;
        goodsPrice.discountRate = 0;
        changed = true;
    }
    // Prices are worked out with no selection before goodsReduceDiscountConfGet reads originPrice,
    // then once more with the new item in place.
    handleSelectedPricesCalc();
    if (value) {
        goodsDetail.selectedDiscount = goodsReduceDiscountConfGet(kind, *value);
        handleSelectedPricesCalc();
        notifyListenersDebounced();
    } else if (changed) {
        notifyListenersDebounced();
    }
    return QString();
}

bool CheckStandNotifier::checkOrderDiscount(const QList<qint64>& goodsIds, qint64 goodsType,
                                            const std::optional<QList<qint64>>& cardGoodsIds) const {
    // Types other than 2 and 3, or an empty list, set no condition on goods, so nothing can fail.
    if ((goodsType != 2 && goodsType != 3) || goodsIds.isEmpty()) return false;
    QList<qint64> inBag;
    if (cardGoodsIds) {
        inBag = *cardGoodsIds;
    } else {
        for (const GoodsCartStruct& line : shoppingBagList) inBag.append(line.goodsId);
    }
    const QSet<qint64> listed(goodsIds.cbegin(), goodsIds.cend());
    // Type 2 needs a listed item in the bag, type 3 an unlisted one. With 1 and 2 listed, a bag of
    // 1 and 2 fails type 3 only. An empty bag fails both.
    if (goodsType == 2) return std::none_of(inBag.cbegin(), inBag.cend(), [&](qint64 id) { return listed.contains(id); });
    return std::all_of(inBag.cbegin(), inBag.cend(), [&](qint64 id) { return listed.contains(id); });
}

Future<bool> CheckStandNotifier::dropUnmetOrderDiscount() {
    if (!menuDatabase) return Future<bool>::ready(false);
    const AssistantCashierDiscountJoinOrder& order = menuDatabase->cashierDiscountJoinOrder;
    if (order.cashierDiscountId < 0 ||
        !checkOrderDiscount(order.goodsIds.value_or(QList<qint64>{}), order.goodsType.value_or(1)))
        return Future<bool>::ready(false);
    // From here on the reference above reads the cleared discount, so it must not be used for the
    // old one. Clearing comes first so that the two calls below work without it.
    menuDatabase->cashierDiscountJoinOrder = AssistantCashierDiscountJoinOrder::none();
    menuDatabase->cartPriceInfoUpdate();
    return shoppingBagListGet().map([](bool) { return true; });
}

bool CheckStandNotifier::orderDiscountVerify(const QList<qint64>& goodsIds, qint64 goodsType,
                                             const std::optional<QList<qint64>>& cardGoodsIds) const {
    QList<qint64> inBag;
    if (cardGoodsIds) {
        inBag = *cardGoodsIds;
    } else {
        for (const GoodsCartStruct& line : shoppingBagList) inBag.append(line.goodsId);
    }
    // An empty bag would count as not fitting, so it is excluded here and raises no warning. True
    // means the discount was turned down.
    if (checkOrderDiscount(goodsIds, goodsType, inBag) && !inBag.isEmpty()) {
        saleToast(t().checkstand.feedback.noApplicableDiscount);
        return true;
    }
    return false;
}

}  // namespace kelo
