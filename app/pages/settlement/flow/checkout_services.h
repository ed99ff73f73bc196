#pragma once
// What the checkout reads of the sale and reaches of the rest of the
// application, in one place. The settlement page's scope wires them to the
// cart engine, the global state, the customer display, the print engine and
// the crash reporter; tests give their own. Everything left empty is
// skipped (a display that is not there, a drawer that does not exist).
#include "pages/checkstand/models/cashier_discount_models.h"
#include "pages/checkstand/models/goods_cart_struct.h"
#include "pages/checkstand/models/group_buy_coupon_models.h"
#include "pages/settings/models/cash_settings.h"
#include "pages/settlement/apis/order_submit_models.h"
#include "pages/settlement/apis/side_service_models.h"
#include "pages/settlement/flow/settlement_types.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "utils/future.h"
#include "utils/json/json.h"
#include "utils/seam.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <any>
#include <functional>
#include <memory>
#include <optional>

namespace kelo {

class PreferenceStore;

// The cashier's sale as the checkout reads it (the cart engine's state).
// What the store's records say of a submit whose answer was lost.
struct LostSubmitRead {
    enum class Kind {
        unknown,   // not read: nothing is sent, the next tap reads again
        notTaken,  // nothing was made: a new submit may go
        taken,     // made by this submit: closed up as paid
        // Closed by a payment nothing proves this submit's (the desk's order
        // paid, or the desk cleared): told with what the records show,
        // nothing collected here, and the sale is left.
        closedUnproven,
    };
    Kind kind = Kind::unknown;
    QString seen;  // closedUnproven: what the records show, as the cashier reads it
    static LostSubmitRead of(std::optional<bool> taken) {
        if (!taken) return {};
        return {.kind = *taken ? Kind::taken : Kind::notTaken};
    }
    bool operator==(const LostSubmitRead&) const = default;
};

struct CheckoutSale {
    qint64 memberId = 0;
    qint64 memberOpenPayPassword = 0;  // 1: the member pays from stored value with a pay password
    bool dineIn = false;
    qint64 deskInServiceId = 0;  // 0 or below: no desk in service
    QString eatInPlateNumber = QStringLiteral("-1");     // "-1": none
    QString selfFetchPlateNumber = QStringLiteral("-1");
    QList<TiktokVerifySelectedCoupon> tiktokCoupons;                      // the cart lines' selections
    QList<AssistantSaleMeituanVerifyReqSelectedCouponInfo> meituanCoupons;  // each with its goodsNum
    AssistantCashierDiscountJoinOrder cashierDiscountJoinOrder = AssistantCashierDiscountJoinOrder::none();
    QList<AssistantCashierDiscountJoinGoods> cashierDiscountJoinGoods;
    QList<AssistantSubmitOrderGoodsPrinter> goodsPrinters;  // lines whose printer id is above 0
    // The cart's name for this sale (empty: none): the same lines in the bag
    // after it was emptied are another customer's sale.
    QString saleId;
};

// A print choice of the checkout, sent as an integer: 1 print, 0 do not.
// Each visit of the settlement page starts with a new one, ticked.
class PrintChoiceRp : public StateNotifier<qint64> {
public:
    explicit PrintChoiceRp(QObject* parent = nullptr) : StateNotifier(1, parent) {}
    // 1 becomes 0, anything else 1.
    void handlePrintChoose() { setState(state() == 1 ? 0 : 1); }
};

// Print the payment receipt (sent as payPrint).
class IsPrintRp : public PrintChoiceRp {
public:
    using PrintChoiceRp::PrintChoiceRp;
};

// Print the deposit-refund receipt (sent as depositPrint when the bill hands a deposit back).
class DepositPrintRp : public PrintChoiceRp {
public:
    using PrintChoiceRp::PrintChoiceRp;
};

// The settlement page gives the ones of its visit to everything inside it.
inline const Provider<IsPrintRp> isPrintRpProvider{
    "isPrintRpProvider", [](ProviderScope&) { return std::make_shared<IsPrintRp>(); }};
inline const Provider<DepositPrintRp> depositPrintRpProvider{
    "depositPrintRpProvider", [](ProviderScope&) { return std::make_shared<DepositPrintRp>(); }};

// A booking time of the checkout: "now" (as soon as possible, where it
// starts) or the time picked on the settlement page.
class BookingTimeRp : public StateNotifier<QString> {
public:
    explicit BookingTimeRp(QObject* parent = nullptr) : StateNotifier(QStringLiteral("now"), parent) {}
    // An empty text is "now".
    void setBookingTime(const QString& text) { setState(text.isEmpty() ? QStringLiteral("now") : text); }
    void reset() { setState(QStringLiteral("now")); }
};

// The booking time of a self-fetch (takeout) order.
class SelfFetchBookingTimeRp : public BookingTimeRp {
public:
    using BookingTimeRp::BookingTimeRp;
};

// The booking time of a dine-in order.
class EatInBookingTimeRp : public BookingTimeRp {
public:
    using BookingTimeRp::BookingTimeRp;
};

// The checkout's side state: print choices, booking times, goods remarks, exchange offers.
struct CheckoutSideState {
    std::shared_ptr<IsPrintRp> isPrint = std::make_shared<IsPrintRp>();
    std::shared_ptr<DepositPrintRp> depositPrint = std::make_shared<DepositPrintRp>();
    std::shared_ptr<EatInBookingTimeRp> eatInBookingTime = std::make_shared<EatInBookingTimeRp>();
    std::shared_ptr<SelfFetchBookingTimeRp> selfFetchBookingTime = std::make_shared<SelfFetchBookingTimeRp>();
    QList<OrderGoodsRemarkModel> goodsRemarks;  // one per cart line uuid, in the order first set
    qint64 exchangeGoodsId = 0;                 // 0: no offers fetched
    QList<SaleExchangeGoodsListItem> exchangeOffers;

    QString bookingTimeFor(bool dineIn) const { return dineIn ? eatInBookingTime->state() : selfFetchBookingTime->state(); }
    // An empty text is "now".
    void setBookingTime(bool dineIn, const QString& text);
    qint64 payPrintFlag() const { return isPrint ? isPrint->state() : 1; }
    qint64 depositPrintFlag() const { return depositPrint ? depositPrint->state() : 1; }
    // A later remark for the same line replaces the first.
    void setGoodsRemark(const QString& uuid, const QString& remark);
    // The page's per-visit state starts afresh (new print choices, both
    // ticked); booking times and remarks stay.
    void startVisit();
    // The offers as the fetch keeps them: nothing chosen, each attribute group
    // with its selected values or else its default value.
    void setExchangeOffers(qint64 activityId, QList<SaleExchangeGoodsListItem> offers);
};

struct CheckoutServices {
    Seam<CheckoutSale(), "CheckoutServices.sale", "pages/settlement"> sale;
    std::function<CheckoutSideState*()> side;  // the live side state
    // Empties the sale's own goods-remark map (the one the side state is
    // filled from), so a paid sale's remarks never reach the next one.
    std::function<void()> goodsRemarksClear;
    Seam<CashSettings(), "CheckoutServices.cashSettings", "pages/settlement"> cashSettings;
    Seam<QString(), "CheckoutServices.cashierEquipmentId", "pages/settlement"> cashierEquipmentId;
    // The customer display: "settlementPaying", "settlementPaySuccess", "settlementPayError".
    Seam<void(const QString& key, const QVariantMap& value), "CheckoutServices.display", "pages/settlement"> display;
    Seam<void(), "CheckoutServices.openCashBox", "pages/settlement"> openCashBox;
    Seam<void(const QString& price), "CheckoutServices.insertCashOkNotice", "pages/settlement"> insertCashOkNotice;
    // The crash reporter: a message and its hint ({"topic": "checkout error", ...}).
    Seam<void(const QString& message, const Json& hint), "CheckoutServices.reportError", "pages/settlement">
        reportError;
    // A warning event of the crash reporter: the message and its data ("warning_context").
    Seam<void(const QString& message, const Json& data), "CheckoutServices.reportWarning", "pages/settlement">
        reportWarning;
    // The desk's abandoned-payment call (order-pay-fail), the desk status updater's mark.
    Seam<void(qint64 deskId), "CheckoutServices.deskOrderPayStatusCancel", "pages/settlement"> deskOrderPayStatusCancel;
    Seam<void(const QString& kind), "CheckoutServices.deskSelfStatusChangeMark", "pages/settlement">
        deskSelfStatusChangeMark;
    // Close-up: the sale state's clean-up after a paid sale (cart, coupons,
    // discounts, plate numbers, member) or a failed one (the server cart of a
    // walk-in sale, the member).
    Seam<void(bool paid, PaySituation situation), "CheckoutServices.clearSale", "pages/settlement"> clearSale;
    // Leaving the checkout: the sale reloads its bag and forgets its set-meal choices.
    Seam<void(), "CheckoutServices.saleRouteBack", "pages/settlement"> saleRouteBack;
    // The preference store, which keeps the order whose payment may still go
    // through across pages and restarts; none: kept by the checkout alone.
    Seam<PreferenceStore*(), "CheckoutServices.preferences", "pages/settlement"> preferences;
    // The terminal works in desk mode (cart type 2).
    std::function<bool()> deskMode;
    // The crash reporter's trail: a breadcrumb of `category` (level warning when asked).
    Seam<void(const QString& category, const QString& message, const Json& data, bool warning),
         "CheckoutServices.breadcrumb", "pages/settlement">
        breadcrumb;
    // The pay dialogs' cancel of a sale that redeemed Meituan coupons: the bag's
    // lines carrying one, their removal from the cart alone (the server cart is
    // not asked again), the bag's refresh, and the verified-goods table and the
    // current coupon answer emptied.
    Seam<QList<GoodsCartStruct>(), "CheckoutServices.meituanCouponLines", "pages/settlement"> meituanCouponLines;
    Seam<Future<bool>(const GoodsCartStruct& line), "CheckoutServices.cartGoodsRemove", "pages/settlement">
        cartGoodsRemove;
    Seam<Future<bool>(), "CheckoutServices.shoppingBagListGet", "pages/settlement"> shoppingBagListGet;
    // Whether the back-end took a submit whose answer was lost, read from
    // what that submit changes: a counter sale's server cart is emptied, the
    // order a reverse checkout reopened is closed by it. A desk's order found
    // paid names no terminal: closed, but not by proof of this submit.
    Seam<Future<LostSubmitRead>(const OrderSubmitRequest& body), "CheckoutServices.lostSubmitTaken", "pages/settlement">
        lostSubmitTaken;
    Seam<void(), "CheckoutServices.meituanVerifyReset", "pages/settlement"> meituanVerifyReset;
    // A counter sale's submit still unsettled as the checkout goes (the login
    // page of a lapsed sign-in takes it): kept with the bag, whose next use
    // reads its server cart first (LostSaleSubmit).
    Seam<void(std::any submit), "CheckoutServices.keepLostSubmit", "pages/settlement"> keepLostSubmit;
};

}  // namespace kelo
