#pragma once
// Cashier discounts: the store's configuration (discounts on single goods and
// on the whole order, the cashier's custom discount), the discounts applied
// to the order and to cart lines, and the open-item setting.
//
// Codes shared by the records:
// - discount type: 0 a rate in tenths (8: the customer pays 80 %), 1 an amount
//   off (never more than the price), 2 free;
// - discount id: above 0 a discount of the store, 0 the cashier's custom
//   discount, negative (-1) none applied;
// - goods scope of an order discount: 1 all goods, 2 only `goodsIds`, 3 all
//   but `goodsIds`; an empty or absent list means all goods whatever the
//   code, and an absent code with a list counts as 2.
#include "utils/json/model.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace kelo {

// One weekly rule: on the listed weekdays (1 Monday to 7 Sunday), inside one
// of the slots ["hh:mm", "hh:mm"], both ends included.
struct StoreCashierDiscountSaleTimeDetail {
    QList<QList<QString>> timeSlot;
    QList<qint64> weeks;
    KELO_JSON_MODEL(StoreCashierDiscountSaleTimeDetail)
};

// One discount of the store's configuration.
struct StoreCashierDiscountItem {
    QString color;  // RGB as six hex digits, no leading mark
    qint64 discountRange = 0;
    qint64 discountType = 0;
    double discountValue = 0;  // rate in tenths or amount; unused for type 2
    std::optional<QList<qint64>> goodsIds;
    std::optional<qint64> goodsType;
    qint64 id = 0;
    QString name;
    std::optional<QList<QString>> reason;       // preset reasons to pick from
    qint64 reasonOpen = 0;                      // 1: ask for a reason first when `reason` is not empty
    qint64 saleTime = 0;                        // 1: only inside `saleTimeArr` and the weekly rules
    std::optional<QList<QString>> saleTimeArr;  // [first, last] moment, ISO 8601 (a blank may separate date and time)
    QList<StoreCashierDiscountSaleTimeDetail> saleTimeDetail;
    std::optional<QString> writeReason;  // client: the reason the cashier chose

    // Whether the discount may be applied at `now`. An item limited in time
    // whose window is missing, incomplete or unreadable is never valid: a
    // discount whose window cannot be checked is not given.
    bool isValidAt(const QDateTime& now) const;
    KELO_JSON_MODEL(StoreCashierDiscountItem)
};

// What the cashier may enter freely.
struct StoreCashierDiscountCustom {
    bool discountOpen = false;    // a custom rate
    bool discountReason = false;  // a custom order discount asks for a reason
    bool reduceOpen = false;      // a custom amount off
    std::optional<QList<QString>> shortcutReason;
    KELO_JSON_MODEL(StoreCashierDiscountCustom)
};

struct StoreCashierReduceSetting {
    bool open = false;
    KELO_JSON_MODEL(StoreCashierReduceSetting)
};

// The store's whole cashier-discount configuration.
struct CashDiscountModel {
    StoreCashierDiscountCustom customSetting;
    QList<StoreCashierDiscountItem> goodsDiscountList;
    QList<StoreCashierDiscountItem> orderDiscountList;
    StoreCashierReduceSetting reduceSetting;
    KELO_JSON_MODEL(CashDiscountModel)
};

// The discount applied to the whole order.
struct AssistantCashierDiscountJoinOrder {
    std::optional<QString> name;
    std::optional<QString> color;
    qint64 cashierDiscountId = 0;
    qint64 discountType = 0;
    double discountValue = 0;
    QString reason;  // empty when none was asked
    std::optional<qint64> goodsType;
    std::optional<QList<qint64>> goodsIds;

    // The value meaning "no order discount": id -1, all goods.
    static AssistantCashierDiscountJoinOrder none();
    // Whether the goods scope takes in the goods with this id.
    bool coversGoods(qint64 goodsId) const;
    KELO_JSON_MODEL(AssistantCashierDiscountJoinOrder)
};

// A discount applied to one cart line.
struct AssistantCashierDiscountJoinGoods : AssistantCashierDiscountJoinOrder {
    QString md5;                                               // the line's md5
    qint64 goodsNum = 0;                                       // units of the line it covers
    std::optional<StoreCashierDiscountItem> selectedDiscount;  // the configured item, `writeReason` included

    // The value meaning "no item discount": ids, counts and value -1.
    static AssistantCashierDiscountJoinGoods none();
    KELO_JSON_MODEL(AssistantCashierDiscountJoinGoods)
};

// The open-item setting: an item sold without a goods code at a typed price.
struct UnNumberedGoodsConfig {
    QString name;            // display name of the open item and its lines
    bool open = false;       // the checkstand shows the open-item button
    bool orderUnit = false;  // prices and counts show the goods' sales unit
    KELO_JSON_MODEL(UnNumberedGoodsConfig)
};

}  // namespace kelo
