#include "pages/settlement/flow/order_submit_rp.h"

#include "i18n/translations.h"
#include "pages/settlement/flow/settlement_reverse_checkout.h"
#include "pages/settlement/flow/settlement_reverse_order_info.h"
#include "request/kelo_http_manager.h"
#include "router/navigator.h"
#include "utils/decimal.h"
#include "utils/json/model_def.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <algorithm>
#include <exception>

namespace kelo {

KELO_JSON_FIELDS(LostSaleSubmit, body, payPrice)

namespace {

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcSubmit, "kelo.settlement.submit")

constexpr qint64 kPayCanceledCode = 400000;
constexpr qint64 kReverseSubmitRefused = 610021;

PayPollLimits checkoutPollLimits() {
    const auto& tr = t().settlement.runtime;
    // Ten failed checks tell nothing of the payment: the order may be paid
    // meanwhile, so the dialog keeps waiting until the cashier gives it up
    // (told that the result cannot be read), and the poll asks every 15 s,
    // so that such a payment is found once the back-end is back.
    return {3000, 200, 10, tr.orderPayTimeout, std::nullopt, 15000};
}

qint64 intOf(const Json::Object& map, QStringView key) {
    for (const auto& [k, v] : map)
        if (k == key) return v.toInt();
    return 0;
}

// A status answer about another order says nothing about this one, and a
// lapsed sign-in says nothing of the payment: both are failed checks.
Result<PayCheckAnswer> checkAnswerOf(const ApiOutcome<OrderPayResult>& r, qint64 orderId) {
    if (const Unknown* lost = r.unknown()) return Error::io(lost->told);
    if (const Refusal* refused = r.refusal()) {
        if (isSignInCode(refused->code))
            return Error::io(u"the sign-in lapsed ("_s + QString::number(refused->code) + u')');
        return PayCheckAnswer{refused->code, refused->message, std::nullopt};
    }
    const OrderPayResult& a = *r.taken();
    if (a.data)
        for (const auto& [key, value] : *a.data)
            if (key == u"orderId" && value.isNumber() && value.toInt() != orderId)
                return PayCheckAnswer{0, a.msg, std::nullopt};
    return PayCheckAnswer{a.code, a.msg, a.payFinish()};
}

bool signInLapsed(const ApiOutcome<OrderPayResult>& r) {
    const Refusal* refused = r.refusal();
    return refused && isSignInCode(refused->code);
}

}  // namespace

OrderSubmitRp::OrderSubmitRp(OrderConfirmReqRp& request, OrderConfirmRp& confirm, ComputedOdrPriceRp& bill,
                             CheckoutServices services, PayDialogs& dialogs, TimerSource& timers, QObject* parent)
    : Notifier(parent),
      request_(request),
      confirm_(confirm),
      bill_(bill),
      services_(std::move(services)),
      dialogs_(dialogs),
      timers_(timers),
      poller_(timers, checkoutPollLimits(), this),
      openOrders_(services_.preferences ? services_.preferences() : nullptr) {
    connect(&poller_, &PayStatusPoller::slowingDown, this, [this] {
        report(u"支付状态轮询回调异常"_s, {{u"checkCount"_s, Json(poller_.checksSent())}, {u"orderId"_s, Json(orderId_)}});
    });
}

OrderSubmitRp::~OrderSubmitRp() {
    poller_.cancel();
    // Gone before what became of a counter sale's submit is known: the bag
    // keeps it, so that its server cart is read before the bag is used again.
    if (unsettledSubmit_ && unsettledSubmit_->deskId.value_or(0) <= 0 &&
        unsettledSubmit_->reverseCheckoutOrderId.value_or(0) <= 0 && services_.keepLostSubmit)
        services_.keepLostSubmit(LostSaleSubmit{*unsettledSubmit_, unsettledPayPrice_});
}

namespace {

void openDrawerFor(const CheckoutServices& services, bool cash, double cashPrice) {
    if (cash && cashPrice > 0 && services.openCashBox) services.openCashBox();
}

}  // namespace

void OrderSubmitRp::closeUpLostSale(const CheckoutServices& services, const LostSaleSubmit& sale) {
    const OrderSubmitRequest& body = sale.body;
    // An online order cannot be paid without its id: nothing of it was
    // charged, and the bag is checked out anew (as settleLostSubmit ends it).
    if (body.wechatScanned || body.wechatPrimaryScan) return;
    if (services.goodsRemarksClear) services.goodsRemarksClear();
    if (services.display) services.display(u"settlementPaySuccess"_s, {});
    openDrawerFor(services, body.cash, body.cashPrice.value_or(0));
    if (services.insertCashOkNotice) services.insertCashOkNotice(sale.payPrice);
    if (services.clearSale) services.clearSale(true, PaySituation::normalPay);
    if (services.saleRouteBack) services.saleRouteBack();
    if (Navigator* nav = Global::navigator()) nav->showToast(t().settlement.runtime.lostSaleTaken, 4000);
}

void OrderSubmitRp::toast(const QString& text) const {
    if (Navigator* nav = Global::navigator()) nav->showToast(text);
}

void OrderSubmitRp::report(const QString& message, Json::Object hint) const {
    hint.insert(hint.begin(), {u"topic"_s, u"checkout error"_s});
    qCWarning(lcSubmit).noquote() << message << Json::write(Json(hint));
    if (services_.reportError) services_.reportError(message, Json(std::move(hint)));
}

// --- Submit ----------------------------------------------------------------

Future<PayStatus> OrderSubmitRp::startOrderPay(PaySituation situation) {
    qint64 reverseOrderId = confirm_.reverseOrderId;
    if (reverseInfo) {
        const bool isReverse = reverseInfo->isReverse();
        reverseOrderId = isReverse ? reverseInfo->reverseInfo().orderId : 0;
        if (isReverse) {
            const auto& tr = t().settlement.runtime;
            if (!reverse || !reverse->refund.isRefunded) {
                toast(tr.refundFirst);
                return Future<PayStatus>::ready(PayStatus::ended);
            }
            if (reverse->finalCart.orderGoodsNum < 1) {
                toast(tr.addGoodsFirst);
                return Future<PayStatus>::ready(PayStatus::ended);
            }
        }
    }
    Promise<PayStatus> out;
    orderSubmit(situation, reverseOrderId).then(this, [this, out, situation](PayStatus status) {
        // In quick pay the result dialog's controls and the auto-return run
        // the close-up; running it here as well would pop twice and advance
        // the plate counter twice.
        if (status == PayStatus::ended || status == PayStatus::loading || situation == PaySituation::quickPay) {
            out.resolve(status);
            return;
        }
        closeUpAfterPayFinish(status, situation).then(this, [out, status](bool) { out.resolve(status); });
    });
    return out.future();
}

Future<PayStatus> OrderSubmitRp::orderSubmit(PaySituation situation, qint64 reverseOrderId) {
    deskCancelDone_ = false;
    reverseOrderId_ = reverseOrderId;
    const OrderConfirmReq& req = request_.state();
    const OrderConfirmModel* a = answer();
    const auto& tr = t().settlement.runtime;
    const bool online = req.wechatScanned == true || req.wechatPrimaryScan == true;
    if (online && (!a || a->payments.isEmpty())) {
        toast(tr.noBoundPayment);
        return Future<PayStatus>::ready(PayStatus::cancel);
    }
    if (req.giveChangePrice.value_or(0) < 0) {
        toast(tr.invalidChange);
        return Future<PayStatus>::ready(PayStatus::cancel);
    }
    if (submitBusy_) return Future<PayStatus>::ready(PayStatus::loading);
    submitBusy_ = true;
    if (unsettledSubmit_) {
        // The last submit's answer was lost: what it did is found out first.
        Promise<PayStatus> out;
        settleLostSubmit(situation).then(this, [this, out, situation, reverseOrderId](PayStatus status) {
            if (status == PayStatus::again) {
                submit(situation, reverseOrderId).then(this, [out](PayStatus s) { out.resolve(s); });
                return;
            }
            out.resolve(status == PayStatus::loading ? PayStatus::ended : status);
        });
        return out.future();
    }
    const std::optional<OpenPayOrder> open = openOrders_.held();
    if (!open) return submit(situation, reverseOrderId);
    // An earlier order may still be paid: it is settled first.
    Promise<PayStatus> out;
    const bool sameSale = !open->sale.isEmpty() && open->sale == saleKey();
    settleOpenOrder(*open, sameSale, situation).then(this, [this, out, situation, reverseOrderId](PayStatus status) {
        if (status != PayStatus::again) {
            submitBusy_ = false;
            out.resolve(status);
            return;
        }
        submit(situation, reverseOrderId).then(this, [out](PayStatus s) { out.resolve(s); });
    });
    return out.future();
}

// `again`: the order is known unpaid and given up, or paid for another
// sale than this one, and a new submit may go out. `succeed`: this sale was
// paid after all. `loading`: still unknown; nothing is sent, nothing closes
// up, and the next tap asks again. Unpaid while the customer may still be
// paying it (its wait was cut off): waited for again (resumeWait).
Future<PayStatus> OrderSubmitRp::settleOpenOrder(const OpenPayOrder& order, bool sameSale, PaySituation situation) {
    Promise<PayStatus> out;
    const Json::Object query{{u"memberId"_s, Json(order.memberId)}, {u"orderId"_s, Json(order.orderId)}, {u"isQuery"_s, true}};
    api_.orderPayStatusCheck(query).then(this, [this, out, order, sameSale, situation](const ApiOutcome<OrderPayResult>& r) {
        const Result<PayCheckAnswer> answer = checkAnswerOf(r, order.orderId);
        if (answer && answer->code == 0 && answer->payFinish == true) {
            if (sameSale) {
                paidAfterAll(order);
                out.resolve(PayStatus::succeed);
                return;
            }
            // The money came for an earlier sale: the cashier sorts that one
            // out; this sale is not closed up by it and is submitted as itself.
            qCWarning(lcSubmit) << "open order" << order.orderId << "was paid for another sale";
            openOrders_.release(order.orderId);
            if (orderId_ == order.orderId) orderId_ = 0;
            report(u"另一笔订单迟到的支付"_s, {{u"orderId"_s, Json(order.orderId)}});
            toast(t().settlement.runtime.earlierOrderPaid(QString::number(order.orderId)));
            out.resolve(PayStatus::again);
            return;
        }
        if (answer && answer->code == 0 && answer->payFinish == false && !order.givenUp) {
            resumeWait(order, sameSale, situation).then(this, [out](PayStatus s) { out.resolve(s); });
            return;
        }
        if (answer && (answer->code != 0 || answer->payFinish == false)) {
            giveUpOpenOrder(order, answer->code != 0).then(this, [out](PayStatus s) { out.resolve(s); });
            return;
        }
        qCWarning(lcSubmit) << "status of open order" << order.orderId << "unknown:"
                            << (answer ? u"no payFinish"_s : answer.error().message);
        // A lapsed sign-in takes the cashier to the login page: nothing to add over it.
        if (!signInLapsed(r)) toast(t().settlement.runtime.payStatusQueryError);
        out.resolve(PayStatus::loading);
    });
    return out.future();
}

// The held order's wait was cut off while the customer may be paying it: it
// is waited for again as a payment under way (the scan dialog's waiting
// step, polled as any), before anything new is made. Paid: this sale closes
// up on it, or, made for another sale, the cashier is told and this sale
// goes out as itself (`again`). Given up in the dialog: cancelled, and the
// cashier chooses again. Retry after its wait ended: it is settled once
// more (cancelled), then a new order may go out.
Future<PayStatus> OrderSubmitRp::resumeWait(const OpenPayOrder& order, bool sameSale, PaySituation situation) {
    qCInfo(lcSubmit) << "open order" << order.orderId << "unpaid, its wait resumed";
    orderId_ = order.orderId;
    resumed_ = ResumedWait{order.orderId, sameSale, order.cashPrice};
    ScanPayRequest req;
    req.resume = true;
    req.payParams = {{u"orderId"_s, Json(order.orderId)}, {u"payMethod"_s, Json(1)}};
    req.checkFn = [this](const Json::Object& params, PayCheckCallback cb) { handlePayStatusCheck(params, std::move(cb)); };
    req.checkParams = {{u"memberId"_s, Json(order.memberId)}, {u"orderId"_s, Json(order.orderId)}, {u"isQuery"_s, true}};
    req.payPrice = order.amount;
    req.settlementPrice = order.amount;
    // Another sale's payment closes nothing up here.
    if (sameSale) req.autoBackFn = [this](PayStatus s, PaySituation sit) { return autoBack(s, sit); };
    req.situation = situation;
    req.source = PaySource::order;
    Promise<PayStatus> out;
    dialogs_.scanPay(std::move(req)).then(this, [this, out, order, sameSale, situation](const std::optional<PayStatus>& closed) {
        resumed_.reset();
        const PayStatus s = closed.value_or(PayStatus::cancel);
        if (s == PayStatus::succeed && !sameSale) {
            toast(t().settlement.runtime.earlierOrderPaid(QString::number(order.orderId)));
            out.resolve(PayStatus::again);
            return;
        }
        if (s == PayStatus::again) {
            const std::optional<OpenPayOrder> held = openOrders_.held();
            if (!held || held->orderId != order.orderId) {
                out.resolve(PayStatus::again);
                return;
            }
            settleOpenOrder(*held, sameSale, situation).then(this, [out](PayStatus next) { out.resolve(next); });
            return;
        }
        if (s != PayStatus::cancel) {
            out.resolve(s);
            return;
        }
        handleOrderCancel().then(this, [out](bool) { out.resolve(PayStatus::cancel); });
    });
    return out.future();
}

// What became of a sale whose submit answer was lost, asked of what that
// submit changes (the sale's server cart, the desk's order, the reopened
// order). Taken by the back-end: one settled by the submit itself is closed
// up as paid, once (`succeed` or `ended`), and an online one, whose order
// cannot be paid without its id, ends as failed (the next checkout makes a
// new order, and nothing of the first was charged). Not taken: nothing was
// made (`again`: a new submit may go out). Not known: `loading`, nothing is
// sent, the cashier is told, and the next tap asks again. Closed by a
// payment nothing proves its own (a paid or cleared desk): the sale is left
// unpaid here and the cashier reads what the store holds (`ended`).
Future<PayStatus> OrderSubmitRp::settleLostSubmit(PaySituation situation) {
    const OrderSubmitRequest body = *unsettledSubmit_;
    Promise<PayStatus> out;
    services_.lostSubmitTaken(body).then(this, [this, out, body, situation](const LostSubmitRead& read) {
        using Kind = LostSubmitRead::Kind;
        if (read.kind == Kind::unknown) {
            qCWarning(lcSubmit) << "what the lost submit did is not known yet";
            submitBusy_ = false;
            toast(t().settlement.runtime.networkError);
            out.resolve(PayStatus::loading);
            return;
        }
        unsettledSubmit_.reset();
        if (read.kind == Kind::notTaken) {
            out.resolve(PayStatus::again);
            return;
        }
        if (read.kind == Kind::closedUnproven) {
            // Nothing can be sent for it any more, and nothing shows this
            // terminal took the money: no drawer, no receipt, no success; the
            // cashier reads what the store holds, and the sale is left unpaid here.
            // Told over the page the checkout returns to, which the pop would take away.
            qCWarning(lcSubmit) << "the lost submit's desk was closed by a payment not proven its own";
            submitBusy_ = false;
            if (Navigator* nav = Global::navigator()) nav->hideLoading();
            if (services_.clearSale) services_.clearSale(false, situation);
            routeBack(situation);
            if (Navigator* nav = Global::navigator())
                // Tall enough for the English words.
                nav->showAlert({.content = read.seen,
                                .height = 276,
                                .hideCancel = true,
                                .titleKey = {u"settlement.runtime.outcomeUnknownTitle"_s}});
            out.resolve(PayStatus::ended);
            return;
        }
        qCInfo(lcSubmit) << "the lost submit was taken by the back-end";
        if (body.wechatScanned || body.wechatPrimaryScan) {
            submitBusy_ = false;
            toast(t().settlement.runtime.payFailed);
            out.resolve(PayStatus::failed);
            return;
        }
        OrderSubmitResp settled;
        settled.payFinish = true;
        afterSubmit(settled, body, situation).then(this, [out](PayStatus s) { out.resolve(s); });
    });
    return out.future();
}

void OrderSubmitRp::paidAfterAll(const OpenPayOrder& order) {
    qCInfo(lcSubmit) << "order" << order.orderId << "was paid after all";
    openOrders_.release(order.orderId);
    clearOrderAndGoodsRemark();
    if (services_.display) services_.display(u"settlementPaySuccess"_s, {});
    // The cash taken with that order, not what the request now says.
    paidSideEffects(order.cashPrice > 0, order.cashPrice);
    orderId_ = 0;
}

Future<PayStatus> OrderSubmitRp::giveUpOpenOrder(const OpenPayOrder& order, bool checkRefused) {
    if (order.deskId > 0) {
        // A desk's order stays open at the desk; only its paying state is withdrawn.
        if (services_.deskOrderPayStatusCancel) services_.deskOrderPayStatusCancel(order.deskId);
        openOrders_.release(order.orderId);
        return Future<PayStatus>::ready(PayStatus::again);
    }
    Promise<PayStatus> out;
    sendOrderCancel(order.orderId).then(this, [this, out, order, checkRefused](const ApiOutcome<BaseApiModel>& r) {
        // Cancelled; or the back-end refuses both the status and the cancel:
        // it holds no order that could still be paid.
        if (r.taken() || (r.refusal() && checkRefused)) {
            if (const Refusal* refused = r.refusal())
                qCWarning(lcSubmit) << "open order" << order.orderId << "unknown to the back-end:" << refused->message;
            openOrders_.release(order.orderId);
            if (orderId_ == order.orderId) orderId_ = 0;
            out.resolve(PayStatus::again);
            return;
        }
        // Unpaid a moment ago but not cancelled: it may just have been paid.
        out.resolve(PayStatus::loading);
    });
    return out.future();
}

// The cancel's answer is taken in even when the page has gone: a confirmed
// cancel releases the held order in the store.
Future<ApiOutcome<BaseApiModel>> OrderSubmitRp::sendOrderCancel(qint64 id) {
    const auto warn = services_.reportWarning;
    const OpenPayOrderGuard stored(services_.preferences ? services_.preferences() : nullptr);
    return api_.orderCancel(AssistantOrderCancelReq::unpaidOrder(id)).map([warn, stored, id](const ApiOutcome<BaseApiModel>& r) {
        // No answer: the order stays held, so the next submit reads its pay
        // status before anything goes; the cashier hears of it.
        if (Navigator* nav = Global::navigator(); r.unknown() && nav) nav->showToast(r.unknown()->told);
        // A record that the cancel went out, whatever it answered: a warning, not an error.
        const BaseApiModel* answered = r.answer();
        if (warn)
            warn(u"订单取消接口已调用"_s, Json::object({{u"topic"_s, u"order cancel done"_s},
                                                   {u"orderId"_s, Json(id)},
                                                   {u"respCode"_s, answered ? Json(answered->code) : Json()},
                                                   {u"respMsg"_s, answered ? Json(answered->msg) : Json()}}));
        if (r.taken()) OpenPayOrderGuard(stored).release(id);
        return r;
    });
}

// A submit that broke on the way (an exception, an answer that cannot be
// read): reported, and the request starts afresh; the caller closes nothing up.
void OrderSubmitRp::submitFault(PaySituation situation, const QString& error) {
    submitBusy_ = false;
    if (Navigator* nav = Global::navigator()) nav->hideLoading();
    request_.invalidate();
    report(u"订单提交异常"_s, {{u"reverseOrderId"_s, Json(reverseOrderId_)},
                             {u"situation"_s, enumName(situation)},
                             {u"orderId"_s, Json(orderId_)},
                             {u"error"_s, error}});
}

// After a submit that made nothing the request starts afresh, and so must the
// answer the bill is read from: priced under the new request, the bill and
// the pay tiles show what is due again (against the old answer they showed
// nothing left to pay, and a tap on cash asked to settle a free order). Until
// that answer is in, the page waits under the loading layer, so no tap acts
// on the old one; the layer goes with the page if the page goes first.
void OrderSubmitRp::confirmAfresh() {
    if (Navigator* nav = Global::navigator()) nav->showLoading(t().common.pleaseWait);
    confirm_.orderConfirm().then(QCoreApplication::instance(), [](const OrderConfirmInterface&) {
        if (Navigator* n = Global::navigator()) n->hideLoading();
    });
}

Future<bool> OrderSubmitRp::settleBeforeLeaving() {
    if (!unsettledSubmit_) return Future<bool>::ready(true);
    if (submitBusy_) return Future<bool>::ready(false);
    submitBusy_ = true;
    Promise<bool> out;
    settleLostSubmit(PaySituation::normalPay).then(this, [this, out](PayStatus status) {
        if (status == PayStatus::again) {
            // Nothing was made: the page is left as any other.
            submitBusy_ = false;
            out.resolve(true);
            return;
        }
        // Taken, it was closed up here (or is, for the status given); not
        // known, the cashier stays and was told.
        if (status != PayStatus::loading && status != PayStatus::ended)
            closeUpAfterPayFinish(status, PaySituation::normalPay);
        out.resolve(false);
    });
    return out.future();
}

Future<PayStatus> OrderSubmitRp::submit(PaySituation situation, qint64 reverseOrderId) {
    Navigator* nav = Global::navigator();
    if (nav) nav->showLoading(t().common.pleaseWait);
    OrderSubmitRequest body;
    try {
        body = buildSubmitBody(reverseOrderId);
    } catch (const std::exception& e) {
        submitFault(situation, QString::fromUtf8(e.what()));
        return Future<PayStatus>::ready(PayStatus::ended);
    }
    // A submit that asks the store to clear the desk it pays makes the store
    // push the clearing at once, before any answer: it is marked as this
    // terminal's own, so the page is not told the table was cleared
    // elsewhere (that notice stood over the close-up, whose pop then took
    // the notice away and left the paid checkout on screen).
    if (body.autoClearDesk == 1 && services_.deskSelfStatusChangeMark) services_.deskSelfStatusChangeMark(u"selfDeskClear"_s);
    Promise<PayStatus> out;
    api_.orderSubmitV2(body).then(this, [this, out, body, situation](const ApiOutcome<BaseApiModelEx<OrderSubmitResp>>& r) {
        const BaseApiModelEx<OrderSubmitResp>* taken = r.taken();
        if (r.unknown() || (taken && !taken->data)) {
            const QString why = taken ? u"no data"_s : u"no answer"_s;
            // What the HTTP client held back (the sale may have gone through):
            // told only once the sale is known not taken.
            const QString told = taken ? t().feedback.networkError : r.unknown()->told;
            // Lost or unreadable: the back-end may have made the order all the
            // same. The checkout asks what became of it before anything else
            // is sent, whether it leaves the page or pays again.
            if (!services_.lostSubmitTaken) {
                // Nothing is closed up (the server cart stays), and the page confirms afresh.
                toast(told);
                submitFault(situation, why);
                confirmAfresh();
                out.resolve(PayStatus::ended);
                return;
            }
            qCWarning(lcSubmit).noquote() << "submit answer lost:" << why;
            if (Navigator* n = Global::navigator()) n->hideLoading();
            unsettledSubmit_ = body;
            {
                const OrderConfirmModel* a = answer();
                unsettledPayPrice_ = Decimal::dropZero(a ? Number(a->price.payPrice) : Number(qint64(0)));
            }
            settleLostSubmit(situation).then(this, [this, out, situation, why, told](PayStatus status) {
                if (status == PayStatus::again) {
                    // Not taken: the cashier is told of the failure, and pays again.
                    toast(told);
                    submitFault(situation, why);
                    confirmAfresh();
                    out.resolve(PayStatus::ended);
                    return;
                }
                out.resolve(status == PayStatus::loading ? PayStatus::ended : status);
            });
            return;
        }
        if (Navigator* n = Global::navigator()) n->hideLoading();
        if (const Refusal* refused = r.refusal()) {
            submitBusy_ = false;
            if (refused->code == kReverseSubmitRefused && reverseOrderId_ > 0) {
                toast(refused->message);
                out.resolve(PayStatus::cancel);
                return;
            }
            out.resolve(PayStatus::failed);
            return;
        }
        orderId_ = taken->data->orderId;
        afterSubmit(*taken->data, body, situation).then(this, [out](PayStatus s) { out.resolve(s); });
    });
    return out.future();
}

Future<PayStatus> OrderSubmitRp::afterSubmit(const OrderSubmitResp& resp, const OrderSubmitRequest& body,
                                             PaySituation situation) {
    const ComputedOrderPrice bill = bill_.state();
    const double shown = bill.needPayPrice;
    if ((!body.wechatScanned && !body.wechatPrimaryScan) || resp.payFinish) {
        if (!resp.payFinish) return Future<PayStatus>::ready(PayStatus::succeed);
        clearOrderAndGoodsRemark();
        if (services_.display) services_.display(u"settlementPaySuccess"_s, {});
        releaseSubmitLater(100);
        orderId_ = 0;
        const bool autoBacked = autoBack(PayStatus::succeed, situation);
        paidSideEffects(body.cash, body.cashPrice.value_or(0));
        Promise<PayStatus> out;
        dialogs_.payResult(shown, PayStatus::succeed, situation).then(this, [out, autoBacked](const auto&) {
            out.resolve(autoBacked ? PayStatus::ended : PayStatus::succeed);
        });
        return out.future();
    }

    const OrderConfirmModel* a = answer();
    Json::Object payMap{{u"orderId"_s, Json(resp.orderId)}, {u"payMethod"_s, Json(0)}};
    if (a && !a->payments.isEmpty()) payMap.push_back({u"payType"_s, Json(a->payments.front())});
    auto autoBackFn = [this](PayStatus s, PaySituation sit) { return autoBack(s, sit); };
    auto checkFn = [this](const Json::Object& params, PayCheckCallback cb) { handlePayStatusCheck(params, std::move(cb)); };
    Promise<PayStatus> out;
    if (body.wechatScanned) {
        payMap[1].second = Json(1);
        ScanPayRequest req;
        req.payFn = [this](const Json::Object& map) { return handleOrderPay(map); };
        req.payParams = payMap;
        req.checkFn = checkFn;
        req.checkParams = {{u"memberId"_s, Json(confirm_.memberId)}, {u"orderId"_s, Json(resp.orderId)}, {u"isQuery"_s, true}};
        req.payPrice = bill.remainPayPrice;
        req.settlementPrice = bill.needPayPrice;
        req.autoBackFn = autoBackFn;
        req.situation = situation;
        req.source = PaySource::order;
        dialogs_.scanPay(std::move(req)).then(this, [this, out](const std::optional<PayStatus>& closed) {
            const PayStatus s = closed.value_or(PayStatus::cancel);
            if (s != PayStatus::cancel) {
                out.resolve(s);
                return;
            }
            handleOrderCancel().then(this, [out](bool) { out.resolve(PayStatus::cancel); });
        });
        return out.future();
    }

    handleOrderPay(payMap).then(this, [this, out, resp, bill, autoBackFn, checkFn, situation](const PayResult& paid) {
        if (paid.status != PayStatus::loading) {
            // No code to show: the cashier is told why (a cancel code was toasted already).
            if (paid.status == PayStatus::failed)
                toast(paid.msg && !paid.msg->isEmpty() ? *paid.msg : t().settlement.runtime.payFailed);
            out.resolve(paid.status);
            return;
        }
        const OrderConfirmModel* a = answer();
        if (!a || a->payments.isEmpty()) {
            toast(t().settlement.runtime.noAvailablePaymentWay);
            out.resolve(PayStatus::cancel);
            return;
        }
        QrPayRequest req;
        req.payPrice = bill.remainPayPrice;
        req.settlementPrice = bill.needPayPrice;
        req.codeUrl = payModel_.codeUrl.value_or(QString());
        req.checkFn = checkFn;
        req.checkParams = {{u"memberId"_s, Json(confirm_.memberId)}, {u"orderId"_s, Json(resp.orderId)}, {u"isQuery"_s, false}};
        req.orderId = resp.orderId;
        req.payments = a->payments;
        req.payType = a->payments.front();
        req.autoBackFn = autoBackFn;
        req.situation = situation;
        req.source = PaySource::order;
        dialogs_.qrPay(std::move(req)).then(this, [this, out](const std::optional<PayStatus>& closed) {
            if (!closed) {
                out.resolve(PayStatus::loading);
                return;
            }
            if (*closed != PayStatus::cancel) {
                out.resolve(*closed);
                return;
            }
            handleOrderCancel().then(this, [out](bool) { out.resolve(PayStatus::cancel); });
        });
    });
    return out.future();
}

// --- Pay and poll ----------------------------------------------------------

Future<PayResult> OrderSubmitRp::handleOrderPay(const Json::Object& map) {
    Promise<PayResult> out;
    const qint64 orderId = intOf(map, u"orderId");
    const bool scanned = intOf(map, u"payMethod") == 1;
    // From here the customer may pay, whatever becomes of the answer.
    const OrderConfirmReq& asked = request_.state();
    openOrders_.hold({orderId, confirm_.memberId, confirm_.deskId, saleKey(), bill_.state().remainPayPrice,
                      asked.cash.value_or(false) ? asked.cashPrice.value_or(0) : 0.0});
    api_.orderPay(map).then(this, [this, out, orderId, scanned](const ApiOutcome<OrderPayInterface>& r) {
        const OrderConfirmReq& req = request_.state();
        const OrderPayInterface* taken = r.taken();
        // No answer, or none that says what happened: the customer may have paid.
        const bool lost = r.unknown() || (taken && !taken->data);
        if (lost) {
            qCWarning(lcSubmit) << "pay answer of order" << orderId << "lost:" << (taken ? u"no data"_s : u"no answer"_s);
            if (scanned) {
                // Polled like a payment under way; nothing is charged again.
                out.resolve({PayStatus::loading, std::nullopt});
                return;
            }
            // The customer saw no code: one status check, then a new code may be asked for.
            const Json::Object query{{u"memberId"_s, Json(confirm_.memberId)}, {u"orderId"_s, Json(orderId)},
                                     {u"isQuery"_s, false}};
            api_.orderPayStatusCheck(query).then(this, [this, out, orderId](const ApiOutcome<OrderPayResult>& c) {
                const OrderConfirmReq& q = request_.state();
                const Result<PayCheckAnswer> checked = checkAnswerOf(c, orderId);
                if (checked && checked->code == 0 && checked->payFinish == true) {
                    openOrders_.release(orderId);
                    clearOrderAndGoodsRemark();
                    paidSideEffects(q.cash.value_or(false), q.cashPrice.value_or(0));
                    out.resolve({PayStatus::succeed, std::nullopt});
                    return;
                }
                // Still held, and given up (the customer was shown no code):
                // the next submit settles it first.
                openOrders_.giveUp(orderId);
                releaseSubmitLater(1000);
                out.resolve({PayStatus::failed, t().settlement.runtime.payFailed});
            });
            return;
        }
        if (const Refusal* refused = r.refusal(); refused && refused->code == kPayCanceledCode) {
            openOrders_.giveUp(orderId);
            toast(refused->message);
            out.resolve({PayStatus::cancel, refused->message});
            return;
        }
        if (const Refusal* refused = r.refusal()) {
            openOrders_.giveUp(orderId);
            releaseSubmitLater(1000);
            out.resolve({PayStatus::failed, refused->message});
            return;
        }
        payModel_ = *taken->data;
        if (!payModel_.payFinish) {
            out.resolve({PayStatus::loading, std::nullopt});
            return;
        }
        openOrders_.release(orderId);
        clearOrderAndGoodsRemark();
        paidSideEffects(req.cash.value_or(false), req.cashPrice.value_or(0));
        out.resolve({PayStatus::succeed, std::nullopt});
    });
    return out.future();
}

void OrderSubmitRp::handlePayStatusCheck(const Json::Object& checkParams, PayCheckCallback checkCb) {
    const qint64 orderId = intOf(checkParams, u"orderId");
    poller_.start(
        [this, checkParams, orderId] {
            return api_.orderPayStatusCheck(checkParams).map([orderId](const ApiOutcome<OrderPayResult>& r) {
                return checkAnswerOf(r, orderId);
            });
        },
        [this, checkCb, orderId](PayPollEnd end, const std::optional<PayResult>& result) {
            submitBusy_ = false;
            const OrderConfirmReq& req = request_.state();
            const std::optional<ResumedWait> resumed =
                resumed_ && resumed_->orderId == orderId ? resumed_ : std::optional<ResumedWait>();
            switch (end) {
            case PayPollEnd::paid:
                openOrders_.release(orderId);
                orderId_ = 0;
                // An earlier sale's order: nothing of this sale is paid by it.
                if (resumed && !resumed->sameSale) break;
                clearOrderAndGoodsRemark();
                if (services_.display) services_.display(u"settlementPaySuccess"_s, {});
                if (resumed)
                    paidSideEffects(resumed->cashPrice > 0, resumed->cashPrice);
                else
                    paidSideEffects(req.cash.value_or(false), req.cashPrice.value_or(0));
                break;
            case PayPollEnd::refused:
                openOrders_.giveUp(orderId);
                if (services_.display) services_.display(u"settlementPayError"_s, {});
                break;
            case PayPollEnd::timedOut:
                openOrders_.giveUp(orderId);
                break;
            case PayPollEnd::failing:
                // Silent: the order stays held and the dialog keeps waiting.
                report(u"支付状态轮询回调异常"_s, {{u"checkCount"_s, Json(poller_.checksSent())}, {u"orderId"_s, Json(orderId)}});
                break;
            }
            if (checkCb && result) checkCb(*result);
            if (end == PayPollEnd::refused || end == PayPollEnd::timedOut) deskOrderPayStatusCancel();
        },
        // The payment is still open, so the dialog keeps waiting; but from the
        // tenth failed check it tells the cashier that the result cannot be
        // read and what to do, until a check is answered again.
        [checkCb](bool slow) {
            if (!checkCb) return;
            checkCb(PayResult{PayStatus::loading, slow ? std::optional<QString>(t().settlement.runtime.networkError)
                                                       : std::nullopt});
        });
}

void OrderSubmitRp::paidSideEffects(bool cash, double cashPrice) {
    openDrawerFor(services_, cash, cashPrice);
    cashOkNoticeInsert();
}

void OrderSubmitRp::cashOkNoticeInsert() {
    if (cashNoticeBusy_) return;
    cashNoticeBusy_ = true;
    timers_.singleShot(kCashNoticeGuardMs, this, [this] { cashNoticeBusy_ = false; });
    const OrderConfirmModel* a = answer();
    if (services_.insertCashOkNotice) services_.insertCashOkNotice(Decimal::dropZero(a ? Number(a->price.payPrice) : Number(qint64(0))));
}

void OrderSubmitRp::releaseSubmitLater(qint64 ms) {
    timers_.singleShot(ms, this, [this] { submitBusy_ = false; });
}

bool OrderSubmitRp::autoBack(PayStatus payStatus, PaySituation situation) {
    if (payStatus != PayStatus::succeed) return false;
    const CashSettings settings = services_.cashSettings ? services_.cashSettings() : CashSettings{};
    if (!settings.payOKAutoBack) return false;
    timers_.singleShot(kAutoBackDelayMs, this, [this, situation] { closeUpAfterPayFinish(PayStatus::succeed, situation); });
    return true;
}

QString OrderSubmitRp::saleKey() const {
    const OrderConfirmModel* a = answer();
    if (!a) return {};
    // The cart's name for the sale: two customers' sales of the same lines
    // and amount are two sales, and one's late payment never pays the other.
    QString saleId;
    try {
        if (services_.sale) saleId = services_.sale().saleId;
    } catch (const std::exception& e) {
        qCWarning(lcSubmit) << "the sale's name cannot be read:" << e.what();
    }
    // With it the lines by what they are (their md5 names the store, the
    // cashier, the goods and every choice) and how many, not by their server
    // cart's ids: each post of the bag makes those anew, and the same bag
    // posted again after a lapsed sign-in or a restart is the same sale; a
    // line added since makes it another.
    QStringList lines;
    for (const AssistantConfirmOrderGoods& g : a->goods)
        lines << g.md5 + u':' + QString::number(g.total) + u':' + Decimal::dropZero(Number(g.weightValue));
    return saleId + u'#' + lines.join(u'|') + u'@' + Decimal::dropZero(Number(bill_.state().needPayPrice));
}

// --- Body ------------------------------------------------------------------

bool OrderSubmitRp::checkIsMultiPay() const {
    const OrderConfirmReq& r = request_.state();
    int kinds = 0;
    if (r.cash == true) ++kinds;
    if (r.customPayType.value_or(0) > 0 || (r.customPayData && !r.customPayData->isEmpty())) ++kinds;
    if (r.wechatScanned == true || r.wechatPrimaryScan == true) ++kinds;
    return kinds > 1;
}

OrderSubmitRp::FlapperAndAutoFinish OrderSubmitRp::orderFlapperAndAutoFinish() const {
    const CheckoutSale sale = services_.sale ? services_.sale() : CheckoutSale{};
    const CashSettings settings = services_.cashSettings ? services_.cashSettings() : CashSettings{};
    QString plate = sale.dineIn ? sale.eatInPlateNumber : sale.selfFetchPlateNumber;
    if (plate == u"-1") plate.clear();
    const bool autoFinish = sale.dineIn ? settings.eatInOrderAutoFinish : settings.selfFetchOrderAutoFinish;
    return {plate, autoFinish ? 1 : 0};
}

OrderSubmitRequest OrderSubmitRp::buildSubmitBody(qint64 reverseOrderId) const {
    const OrderConfirmReq& req = request_.state();
    const OrderConfirmModel* a = answer();
    const ComputedOrderPrice bill = bill_.state();
    const CashSettings settings = services_.cashSettings ? services_.cashSettings() : CashSettings{};
    const CheckoutSideState* side = services_.side ? services_.side() : nullptr;
    const auto [flapper, autoFinish] = orderFlapperAndAutoFinish();

    OrderSubmitRequest body = OrderSubmitRequest::fromConfirmRequest(req);
    body.balanceDiscount = req.balanceDiscount && a && a->balanceData.balanceOpen;
    body.canUseBalanceAll = a && a->memberEquityDiscount.payType == 2 && a->price.payPrice == 0;
    body.wechatPrice = bill.remainPayPrice;
    body.isMultiplePay = checkIsMultiPay();
    body.cashierEquipmentId = services_.cashierEquipmentId ? services_.cashierEquipmentId() : QString();
    body.flapper = flapper;
    body.needAutoFinish = autoFinish;
    body.remark = orderRemark;
    if (side) {
        body.orderGoodsRemark = side->goodsRemarks;
        body.payPrint = side->payPrintFlag();
        body.depositPrint = bill.depositSurplusPrice > 0 ? side->depositPrintFlag() : 0;
        body.bookingTime = side->bookingTimeFor(req.orderType == 2);
        body.exchangeGoodsId = side->exchangeGoodsId;
    } else {
        body.payPrint = 1;
        body.depositPrint = 0;
        body.bookingTime = u"now"_s;
    }
    body.bookTime = reverseOrderId > 0 ? req.bookTime : body.bookingTime;
    body.goodsPrinter = services_.sale ? services_.sale().goodsPrinters : QList<AssistantSubmitOrderGoodsPrinter>{};
    body.thirdPartyCouponVerifyScene = settings.thirdPartyCouponVerifyScene;
    body.autoClearDesk = req.deskId.value_or(0) > 0 && settings.deskOrderAutoFinish ? 1 : 0;
    if (reverseOrderId > 0) {
        body.reverseCheckoutOrderId = reverseOrderId;
        body.orderGoods = req.orderGoods;
        body.orderServiceFeeNew = req.orderServiceFeeNew;
    }
    // Each offer the cashier took, once, as in the last confirm.
    body.exchangeGoodsData = req.exchangeGoodsData.value_or(QList<AppConfirmOrderAddExchangeGoods>{});
    return body;
}

// --- Close-up --------------------------------------------------------------

void OrderSubmitRp::clearOrderAndGoodsRemark() {
    orderRemark.clear();
    if (services_.goodsRemarksClear) services_.goodsRemarksClear();
    if (services_.side)
        if (CheckoutSideState* side = services_.side()) side->goodsRemarks.clear();
}

Future<bool> OrderSubmitRp::closeUpAfterPayFinish(PayStatus status, PaySituation situation) {
    submitBusy_ = false;
    Promise<bool> out;
    switch (status) {
    case PayStatus::succeed: {
        if (services_.clearSale) services_.clearSale(true, situation);
        if (services_.deskSelfStatusChangeMark) services_.deskSelfStatusChangeMark(u"selfPayed"_s);
        if (services_.side)
            if (CheckoutSideState* side = services_.side()) {
                side->eatInBookingTime->reset();
                side->selfFetchBookingTime->reset();
            }
        timers_.singleShot(kRouteBackDelayMs, this, [this, out, situation] {
            routeBack(situation);
            out.resolve(true);
        });
        return out.future();
    }
    case PayStatus::failed:
    case PayStatus::timeout:
        if (services_.clearSale) services_.clearSale(false, situation);
        routeBack(situation);
        return Future<bool>::ready(true);
    case PayStatus::cancel:
        poller_.cancel();
        deskOrderPayStatusCancel().then(this, [this, out, situation](bool) {
            request_.state().wechatScanned = false;
            request_.state().wechatPrimaryScan = false;
            request_.forceUpdate();
            if (situation == PaySituation::quickPay) routeBack(situation);
            out.resolve(true);
        });
        return out.future();
    case PayStatus::again:
        orderSubmit(situation).then(this, [this, situation](PayStatus next) {
            if (next != PayStatus::ended && next != PayStatus::loading) closeUpAfterPayFinish(next, situation);
        });
        return Future<bool>::ready(true);
    case PayStatus::loading:
    case PayStatus::ended:
        break;
    }
    return Future<bool>::ready(false);
}

void OrderSubmitRp::routeBack(PaySituation situation) {
    const bool reverse = reverseOrderId_ > 0;
    if (services_.saleRouteBack) services_.saleRouteBack();
    poller_.cancel();
    request_.invalidate();
    confirm_.clear();
    emit routedBack();
    Navigator* nav = Global::navigator();
    if (!nav || !nav->hasState()) return;
    const bool deskMode = services_.deskMode && services_.deskMode();
    if (situation == PaySituation::quickPay) {
        nav->pop(QVariant::fromValue(int(PayStatus::ended)));
        return;
    }
    if (deskMode || reverse) {
        nav->pop(QVariant::fromValue(int(PayStatus::ended)));
        const CashSettings settings = services_.cashSettings ? services_.cashSettings() : CashSettings{};
        if (settings.payOKAutoBack) nav->pop(QVariant::fromValue(int(PayStatus::ended)));
        return;
    }
    nav->pushNamedAndRemoveUntil(u"/checkstand/menu"_s);
}

Future<bool> OrderSubmitRp::handleOrderCancel() {
    if (orderId_ == 0) return Future<bool>::ready(false);
    Promise<bool> out;
    timers_.singleShot(kCancelDelayMs, this, [this, out] {
        const qint64 id = orderId_;
        // The cashier gave the payment up: however the cancel goes, the order
        // is no payment under way any more (found unpaid, it is cancelled).
        // Marked as the cancel goes out, not before: a page that goes within
        // the delay (the login page of a lapsed sign-in takes it with the
        // dialog) cancels nothing and leaves the payment under way.
        openOrders_.giveUp(id);
        // A held order waited for again is given up where it was made.
        const std::optional<OpenPayOrder> held = openOrders_.held();
        const qint64 deskId = held && held->orderId == id ? held->deskId : confirm_.deskId;
        if (deskId < 1) {
            sendOrderCancel(id).then(this, [this, out, id](const ApiOutcome<BaseApiModel>& r) {
                const bool done = r.taken() != nullptr;
                if (done) {
                    openOrders_.release(id);
                    poller_.cancel();
                    orderId_ = 0;
                    submitBusy_ = false;
                }
                out.resolve(done);
            });
            return;
        }
        poller_.cancel();
        if (deskId != confirm_.deskId && services_.deskOrderPayStatusCancel) services_.deskOrderPayStatusCancel(deskId);
        deskOrderPayStatusCancel().then(this, [this, out, id](bool) {
            openOrders_.release(id);
            submitBusy_ = false;
            out.resolve(true);
        });
    });
    return out.future();
}

Future<bool> OrderSubmitRp::deskOrderPayStatusCancel() {
    if (deskCancelBusy_ || deskCancelDone_ || confirm_.deskId <= 0) return Future<bool>::ready(false);
    deskCancelBusy_ = true;
    if (services_.deskSelfStatusChangeMark) services_.deskSelfStatusChangeMark(u"selfToPayCancel"_s);
    if (services_.deskOrderPayStatusCancel) services_.deskOrderPayStatusCancel(confirm_.deskId);
    deskCancelDone_ = true;
    timers_.singleShot(500, this, [this] { deskCancelBusy_ = false; });
    return Future<bool>::ready(true);
}

}  // namespace kelo

#include "moc_order_submit_rp.cpp"
