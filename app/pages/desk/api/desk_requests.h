#pragma once
// Bodies and small answers of the desk operations: dishes added to a desk
// order and its discounts saved, deposits and their payment, dishes moved to
// another desk or returned, dishes on hold and serving them, and the preset
// remark texts. Requests are only written (the terminal never reads them
// back); answers are read; a few records go both ways.
#include "pages/checkstand/models/cashier_discount_models.h"
#include "pages/checkstand/models/goods_cart_struct.h"
#include "pages/checkstand/models/group_buy_coupon_models.h"
#include "pages/settlement/apis/order_confirm_req.h"
#include "pages/settlement/apis/order_submit_models.h"
#include "utils/json/model.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelo {

// The remark of one cart line of a batch, naming the line by its uuid.
using AssistantAddDeskOrderGoodsRemark = OrderGoodsRemarkModel;

// The body of adding a batch of dishes and of saving the order's discounts.
// The discount save fills the desk, remark "" and the discount and coupon
// lists; the line remarks, equipment id and printers stay null.
struct DeskOrderAddReq {
    std::optional<QList<AssistantCashierDiscountJoinGoods>> cashierDiscountJoinGoods;
    std::optional<AssistantCashierDiscountJoinOrder> cashierDiscountJoinOrder;
    qint64 deskId = 0;
    std::optional<QList<AssistantAddDeskOrderGoodsRemark>> orderGoodsRemark;  // null, never []
    QString remark;
    std::optional<QList<TiktokVerifySelectedCoupon>> saleDouyinVerifySelectedCoupon;
    std::optional<QList<AssistantSaleMeituanVerifyReqSelectedCouponInfo>> saleMeituanVerifySelectedCoupon;
    std::optional<QString> cashierEquipmentId;
    std::optional<QList<AssistantSubmitOrderGoodsPrinter>> goodsPrinter;
    KELO_JSON_MODEL(DeskOrderAddReq)
};

struct DeskDepositSubmitReq {
    bool cash = false;  // paid in cash at the counter
    QString contact;
    QString contactMobile;
    std::optional<qint64> customPayType;
    qint64 deskOrderId = 0;
    bool needPrint = true;
    double price = 0;
    QString remark;
    qint64 sex = 0;  // 1 "Ms.", 0 "Mr."
    KELO_JSON_MODEL(DeskDepositSubmitReq)
};

struct DeskDepositSubmitResp {
    std::optional<qint64> orderId;  // none or 0: no deposit order was made
    KELO_JSON_MODEL(DeskDepositSubmitResp)
};

// The latest deposit payment answer, kept in memory only.
struct DeskDepositPaymentResp {
    QString codeUrl;
    bool needQuery = false;
    bool payFinish = false;
};

struct DeskDepositPaymentQueryReq {
    qint64 orderId = 0;
    std::optional<bool> isQuery;  // false while the QR code is shown, true after a scan
    KELO_JSON_MODEL(DeskDepositPaymentQueryReq)
};

struct DeskDepositPaymentQueryResp {
    std::optional<bool> payFinish;
    KELO_JSON_MODEL(DeskDepositPaymentQueryResp)
};

// Moves dishes of one batch to another desk.
struct DeskOrderDishTransformReq {
    qint64 deskId = 0;       // the desk receiving the dishes
    qint64 deskOrderId = 0;  // the order they leave
    qint64 dishId = 0;       // the batch
    QList<qint64> ids;       // the dish lines; never returned ones
    KELO_JSON_MODEL(DeskOrderDishTransformReq)
};

// Returns a quantity of one dish line.
struct DeskGoodsRefundReq {
    qint64 id = 0;
    bool print = true;
    QString refundRemark;
    qint64 refundTotal = 0;
    qint64 refundType = 0;  // 0 written off, 1 restocked
    std::optional<bool> refundGoodsDiscount;
    std::optional<bool> refundGoodsDouyinCoupon;
    std::optional<bool> refundGoodsMeituanCoupon;
    KELO_JSON_MODEL(DeskGoodsRefundReq)
};

// One dish on hold; set-meal parts in `subCartItem` (the key is required).
struct AssistantDeskOrderWaitCallGoods {
    QList<GoodsCartExtra> attrStruct;
    qint64 goodsId = 0;
    QString goodsMd5;
    QString goodsName;
    qint64 goodsNum = 0;
    qint64 goodsType = 0;
    QList<GoodsCartExtra> ingredientStruct;
    qint64 specId = 0;
    QString specName;
    QList<AssistantDeskOrderWaitCallGoods> subCartItem;
    double totalPrice = 0;
    KELO_JSON_MODEL(AssistantDeskOrderWaitCallGoods)
};

struct DeskOrderHoldOnDishes {
    QList<AssistantDeskOrderWaitCallGoods> waitCallGoods;
    KELO_JSON_MODEL(DeskOrderHoldOnDishes)
};

struct AssistantDeskOrderStartCook {
    qint64 goodsId = 0;
    qint64 specId = 0;
    QString goodsMd5;
    static AssistantDeskOrderStartCook of(const AssistantDeskOrderWaitCallGoods& held) {
        return {held.goodsId, held.specId, held.goodsMd5};
    }
    KELO_JSON_MODEL(AssistantDeskOrderStartCook)
};

// Releases held dishes to the kitchen.
struct DeskOrderDishesServeReq {
    qint64 deskOrderId = 0;
    QList<AssistantDeskOrderStartCook> goods;
    KELO_JSON_MODEL(DeskOrderDishesServeReq)
};

// The store's preset remarks of opening, clearing and dish returns.
struct DeskRemarkConfig {
    QList<QString> openDeskRemark;
    QList<QString> deskClearRemark;
    QList<QString> refundGoodsRemark;
    KELO_JSON_MODEL(DeskRemarkConfig)
};

}  // namespace kelo
