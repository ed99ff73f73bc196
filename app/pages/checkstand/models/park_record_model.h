#pragma once
// A parked order: what the park drawer shows and what a recall restores. It
// never goes to the back-end; its JSON text is the body of a row of the local
// parked-order table.
#include "pages/checkstand/models/cart_list_model.h"
#include "pages/checkstand/models/cashier_discount_models.h"
#include "pages/checkstand/models/goods_cart_struct.h"
#include "utils/json/model.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelo {

struct GoodsTemporaryListStruct {
    qint64 count = 0;             // units in the bag when parked
    QString createTime;           // "yyyy-MM-dd HH:mm:ss", local
    double discountRights = 0;    // the bag's member rate (1: none); not restored
    std::optional<qint64> id;     // parking time in ms; the row's id once read for the drawer
    QList<GoodsCartStruct> list;  // default []; the bag lines as shown, not restored
    qint64 memberId = 0;          // 0: none
    QString number;               // the park number
    std::optional<QString> remark;
    double packPrice = 0;
    double preferentialAmount = 0;
    double totalPrice = 0;
    std::optional<CartListModel> localizeCartInfo;       // the local cart, restored on recall
    std::optional<JsonMap<QString>> localizeRemarkInfo;  // goods remarks by line uuid
    std::optional<qint64> orderType;                     // 0 takeout, 1 dine-in
    std::optional<QString> numberPlate;                  // the sale's tag number
    std::optional<bool> isAutoPlateNumber;
    std::optional<AssistantCashierDiscountJoinOrder> selectedOrderDiscount;
    std::optional<JsonMap<AssistantCashierDiscountJoinGoods>> selectedGoodsDiscount;  // item discounts by key

    // The record of the empty selection: counts and amounts 0, texts empty,
    // rate 1, id -1.
    static GoodsTemporaryListStruct emptySelection();
    KELO_JSON_MODEL(GoodsTemporaryListStruct)
};

}  // namespace kelo
