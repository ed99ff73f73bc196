#pragma once
// The state of one reverse checkout, for as long as the settlement page is
// open: the paid lines rebuilt from the first confirm answer (with the old
// order's discounts and coupons put back into the menu cache), the goods
// added from the menu, the return entries of the paid lines, and the final
// cart that becomes the confirm request's "orderGoods". Returns never travel
// with a confirm: they go once, as the return step, and the final cart only
// shows the returned parts. Every change that moves a price asks for a new
// confirm 100 ms later, so the rebuilt final cart goes out with it.
#include "pages/checkstand/models/goods_cart_struct.h"
#include "pages/desk/models/desk_service_fee_models.h"
#include "pages/settlement/apis/order_confirm_models.h"
#include "pages/settlement/apis/order_confirm_req.h"
#include "pages/settlement/apis/service_fee_models.h"
#include "pages/settlement/apis/settlement_api.h"
#include "pages/settlement/flow/checkout_services.h"
#include "provider/notifier.h"
#include "utils/seam.h"

#include <QPointer>

#include <functional>
#include <optional>

namespace kelo {

class KeloMenuDatabase;
class OrderConfirmReqRp;
class OrderConfirmRp;
class SettlementReverseCheckout;
class TimerSource;

// What the reverse checkout reaches beyond the checkout: the store, the
// checkstand cart the added goods come from, and the table's service fees
// (the desk console's fee holders). A hook left empty is skipped.
// What the store shows of a reopened order's refund: made (and when, as the
// store gives it) or not.
struct ReverseRefundSeen {
    bool refunded = false;
    QString time;
};

struct ReverseCheckoutServices {
    Seam<qint64(), "ReverseCheckoutServices.storeId", "pages/settlement"> storeId;
    Seam<QString(), "ReverseCheckoutServices.currencySymbol", "pages/settlement"> currencySymbol;  // empty: "￥"
    // The service-fee total of the computed bill.
    Seam<double(), "ReverseCheckoutServices.servicePrice", "pages/settlement"> servicePrice;
    // The checkstand cart's lines; emptying it (also on the server) and
    // leaving the checkstand's add-goods mode.
    Seam<QList<GoodsCartStruct>(), "ReverseCheckoutServices.checkstandCartLines", "pages/settlement">
        checkstandCartLines;
    Seam<void(), "ReverseCheckoutServices.checkstandCartEmpty", "pages/settlement"> checkstandCartEmpty;
    // The table's service fees: offered for selection from the old order's
    // set, recalculated, and the table's current set.
    Seam<void(const DeskServiceFeeResp& set, qint64 diningNum, const QString& source),
         "ReverseCheckoutServices.serviceFeeResolve", "pages/settlement">
        serviceFeeResolve;
    Seam<void(), "ReverseCheckoutServices.serviceFeePriceCalc", "pages/settlement"> serviceFeePriceCalc;
    Seam<std::optional<DeskServiceFeeResp>(), "ReverseCheckoutServices.deskServiceFee", "pages/settlement">
        deskServiceFee;
    // The reopened order read back after a refund whose answer was lost;
    // none when it cannot be read.
    Seam<Future<std::optional<ReverseRefundSeen>>(qint64 orderId), "ReverseCheckoutServices.reverseRefundSeen",
         "pages/settlement">
        reverseRefundSeen;
};

// The paid lines of the reopened order and what the old order brings along.
class SettlementReverseOldCartLs : public StateNotifier<QList<GoodsCartStruct>> {
    Q_OBJECT
public:
    explicit SettlementReverseOldCartLs(SettlementReverseCheckout& owner);

    QString bookTime;
    QList<GoodsCartStruct> invalidGoodsLs;
    QList<AppConfirmOrderAddExchangeGoods> exchangeGoodsLs;
    qint64 reverseAfterOrderId = 0;
    std::optional<qint64> diningNum;
    DeskServiceFeeResp serviceFee;
    QList<AssistantConfirmOrderReverseCheckoutOrderPayInfo> payInfoLs;

    // Rebuilds the paid side from the current confirm answer.
    void oldCartLsSet();
    // What the reopened order was paid, its payments added at two places.
    double paidTotal() const;
    // The answer's service fees as the table's set, handed on 500 ms later.
    void svcFeeUpdate();
    void singleGoodsDiscountSet(const AssistantCashierDiscountJoinGoods& discount);
    void singleGoodsDiscountRemove(qint64 discountId, const QStringList& md5s);

    // One answer line as a cart line; `invalid` marks a line the back-end no
    // longer settles. `remarks` collects line uuid → remark (normal mode only).
    static GoodsCartStruct goodsLsConverter(const AssistantConfirmOrderGoods& line, bool invalid, qint64 storeId,
                                            const QString& currencySymbol,
                                            const QList<AssistantOrderCashierDiscountGoods>& goodsDiscounts,
                                            const KeloMenuDatabase* menu, QList<OrderGoodsRemarkModel>* remarks);

private:
    SettlementReverseCheckout& owner_;
};

// One paid line being returned.
struct SettlementReverseRefundInfo {
    qint64 goodsId = 0;
    QString goodsName;
    qint64 num = 0;        // the line's count
    qint64 refundNum = 1;  // units to return
    qint64 refundType = 1;  // 1 written off, 2 back into stock
    QString remark;
    QString md5;  // the key of the entry
    qint64 orderGoodsId = 0;
    std::optional<bool> hasRefund;  // set when made current
};

class SettlementReverseRefundInfoRp : public StateNotifier<qint64> {
    Q_OBJECT
public:
    explicit SettlementReverseRefundInfoRp(SettlementReverseCheckout& owner);

    bool isRefunded = false;  // the return step was sent and accepted
    bool refundPanelShow = false;
    // Confirmed entries by md5, in the order first stored.
    QList<SettlementReverseRefundInfo> refundInfoMap;
    SettlementReverseRefundInfo currentRefundInfo;

    const SettlementReverseRefundInfo* entryFor(const QString& md5) const;
    void forceUpdate();
    void showRefundPanel();
    void hideRefundPanel();
    void currentRefundInfoSet(SettlementReverseRefundInfo info);
    void currentRefundInfoClear();
    void currentRefundInfoConfirm(const SettlementReverseRefundInfo& info);
    void currentGoodsRefundCancel(const QString& md5);
    // The return step's body: closeType 10 with every stored entry.
    AssistantOrderCancelReq refundRequest(qint64 orderId, qint64 memberId, bool print, const QString& reason) const;

private:
    SettlementReverseCheckout& owner_;
};

// The paid line selected for returning, or none.
class PreRefundCartGoodsInfoRp : public StateNotifier<std::optional<GoodsCartStruct>> {
    Q_OBJECT
public:
    explicit PreRefundCartGoodsInfoRp(SettlementReverseCheckout& owner);
    void set(const std::optional<GoodsCartStruct>& line);

private:
    SettlementReverseCheckout& owner_;
};

// The goods added in this reverse checkout.
class SettlementReverseNewCartLs : public StateNotifier<QList<GoodsCartStruct>> {
    Q_OBJECT
public:
    explicit SettlementReverseNewCartLs(SettlementReverseCheckout& owner);
    void newCartGoodsAdd();
    void newCartGoodsRemove(const QString& md5, qint64 n);
    void singleGoodsDiscountSet(const AssistantCashierDiscountJoinGoods& discount);
    void singleGoodsDiscountRemove(qint64 discountId, const QStringList& md5s);

private:
    SettlementReverseCheckout& owner_;
};

// Paid lines less their returns, each returned part after its line, the
// added goods, then the invalid lines.
class SettlementReverseFinalCartLs : public StateNotifier<QList<GoodsCartStruct>> {
    Q_OBJECT
public:
    explicit SettlementReverseFinalCartLs(SettlementReverseCheckout& owner);

    qint64 goodsNum = 0;
    qint64 refundGoodsNum = 0;
    qint64 unnumberedGoodsNextNo = 1;
    qint64 orderGoodsNum = 0;

    void build();
    // Writes "orderGoods" of the confirm request (and the menu cache's item
    // discounts) from `lines`, or from the current state.
    void cartGoodsMixInOrderConfirmReq(const std::optional<QList<GoodsCartStruct>>& lines = std::nullopt);

private:
    SettlementReverseCheckout& owner_;
};

class SettlementReverseCheckout : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kReconfirmDelayMs = 100;
    static constexpr qint64 kServiceFeeDelayMs = 500;

    SettlementReverseCheckout(OrderConfirmReqRp& request, OrderConfirmRp& confirm, KeloMenuDatabase* menu,
                              CheckoutServices checkout, ReverseCheckoutServices services, TimerSource& timers,
                              QObject* parent = nullptr);
    ~SettlementReverseCheckout() override;

    SettlementReverseOldCartLs oldCart;
    SettlementReverseRefundInfoRp refund;
    PreRefundCartGoodsInfoRp preRefund;
    SettlementReverseNewCartLs newCart;
    SettlementReverseFinalCartLs finalCart;

    // A new confirm after 100 ms.
    void reconfirm();
    // The return step: every stored return in one order cancel (closeType
    // 10). Accepted, the order is confirmed again and then marked refunded;
    // true only then. A refusal leaves everything as it was.
    Future<bool> refundSubmit(qint64 orderId, qint64 memberId, bool print, const QString& reason);
    bool refundBusy() const { return refundBusy_; }
    // The confirm step's reverse part of the request: goods, booking time,
    // the old order's service fees and exchange goods.
    void prepareConfirm(OrderConfirmReq& r);
    // The service-fee set the request carries: the old order's, or the
    // table's current one once the return step was sent.
    AssistantConfirmOrderServiceFeeNew serviceFeeForRequest() const;
    // A desk's fee set as the confirm and submit requests carry it.
    static AssistantConfirmOrderServiceFeeNew confirmServiceFee(const DeskServiceFeeResp& set);
    // Whether a paid line may be selected for a return.
    static bool selectable(const GoodsCartStruct& line);
    // -999 invalid, -1 returned, 1 added, 0 none.
    static int tagOf(const GoodsCartStruct& line);

    OrderConfirmReqRp& request() { return request_; }
    OrderConfirmRp& confirm() { return confirm_; }
    KeloMenuDatabase* menu() const { return menu_; }
    const CheckoutServices& checkoutServices() const { return checkout_; }
    const ReverseCheckoutServices& services() const { return services_; }
    TimerSource& timers() { return timers_; }
    QString currencySymbol() const;

private:
    OrderConfirmReqRp& request_;
    OrderConfirmRp& confirm_;
    KeloMenuDatabase* menu_;  // the process's menu cache, which outlives the page
    CheckoutServices checkout_;
    ReverseCheckoutServices services_;
    TimerSource& timers_;
    SettlementApi api_;
    bool refundBusy_ = false;
    // A refund whose answer was lost, with the client's text of it: the
    // order is read back before anything goes again.
    std::optional<QString> lostRefund_;
};

}  // namespace kelo
