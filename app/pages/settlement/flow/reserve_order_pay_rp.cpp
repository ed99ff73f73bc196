/*
 * Collects the deposit of a booking's order and fetches the pay ways for it. A start goes one of
 * three ways: a counter collection sent straight to the pay call, a scan dialog that makes the
 * call itself, or a pay call whose code a QR dialog then shows. Both dialogs use one status poll,
 * and a success schedules the toast and two page pops. isPaying_ turns away a second start while a
 * payment runs. A counter collection whose answer was lost is remembered by order id and looked up
 * before another is sent.
 */
#include "pages/settlement/flow/reserve_order_pay_rp.h"

#include "i18n/translations.h"
#include "router/navigator.h"

#include <QLoggingCategory>

#include <algorithm>

namespace kelo {

namespace {

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcReserve, "kelo.settlement.reserve")

PayPollLimits reservePollLimits() {
    const auto& tr = t().settlement.runtime;
    // One check every 3 s: the 31st unpaid answer times the poll out, 93 s after the start at the
    // earliest. As a failure text is set, the tenth failed check ends the poll with the network
    // message instead of slowing it down.
    return {3000, 30, 10, tr.orderPayTimeout, tr.networkError};
}

// A lost answer becomes an error, which the poller counts as a failed check. A refusal keeps its
// code, and a code other than 0 ends the poll. An answer without data says nothing about payment,
// so payFinish stays unset.
Result<PayCheckAnswer> reserveCheckAnswerOf(const ApiOutcome<BaseApiModelEx<ReserveCheckOrderPayResp>>& r) {
    if (const Unknown* lost = r.unknown()) return Error::io(lost->told);
    if (const Refusal* refused = r.refusal()) return PayCheckAnswer{refused->code, refused->message, std::nullopt};
    const BaseApiModelEx<ReserveCheckOrderPayResp>& a = *r.taken();
    return PayCheckAnswer{a.code, a.msg, a.data ? std::optional<bool>(a.data->payFinish) : std::nullopt};
}

}  // namespace

// Anything but an accepted answer resolves false and leaves the last state in place. An accepted
// answer without data gives an empty state and still resolves true.
Future<bool> DeskPaymentWayRp::fetch() {
    Promise<bool> out;
    api_.reserveOrderPayment().then(this, [this, out](const ApiOutcome<BaseApiModelEx<ReserveOrderPaymentResp>>& r) {
        const BaseApiModelEx<ReserveOrderPaymentResp>* a = r.taken();
        if (!a) {
            out.resolve(false);
            return;
        }
        ReserveOrderPaymentResp state = a->data.value_or(ReserveOrderPaymentResp{});
        std::sort(state.payments.begin(), state.payments.end());
        setState(std::move(state));
        out.resolve(true);
    });
    return out.future();
}

ReserveOrderPayRp::ReserveOrderPayRp(ComputedOdrPriceRp& bill, CheckoutServices services, PayDialogs& dialogs,
                                     TimerSource& timers, QObject* parent)
    : Notifier(parent),
      bill_(bill),
      services_(std::move(services)),
      dialogs_(dialogs),
      timers_(timers),
      poller_(timers, reservePollLimits(), this) {}

void ReserveOrderPayRp::toast(const QString& text) const {
    if (Navigator* nav = Global::navigator()) nav->showToast(text);
}

// Holding isPaying_ a little longer makes a quick second tap fall at the check in
// handleOrderSubmitSuccess. Zero or less frees it at once.
void ReserveOrderPayRp::release(qint64 afterMs) {
    if (afterMs <= 0) {
        isPaying_ = false;
        return;
    }
    timers_.singleShot(afterMs, this, [this] { isPaying_ = false; });
}

void ReserveOrderPayRp::handleOrderSubmitSuccess(Start start) {
    const double amount = bill_.state().needPayPrice;
    orderId_ = order.id;
    const qint64 memberId = services_.sale ? services_.sale().memberId : 0;
    // The order of these entries matters: payMethod is later changed as params[1] and payType as
    // params[2], so a new entry belongs at the end.
    Json::Object params{{u"orderId"_s, Json(orderId_)},
                        {u"payMethod"_s, Json(0)},
                        {u"payType"_s, Json(start.payments.isEmpty() ? qint64(0) : start.payments.front())},
                        {u"memberId"_s, Json(memberId)}};
    if (isPaying_) return;
    isPaying_ = true;
    if (start.direct) {
        counterPayment(std::move(params), amount, start.cashPrice, start.payType);
        return;
    }
    // A copy, so the QR dialog, opened only after the pay call is answered, shows the amounts as
    // they stood at the start even if the bill changes meanwhile.
    const ComputedOrderPrice bill = bill_.state();
    if (start.type == u"wechatScanned") {
        // payMethod 1 marks a scan; handleOrderPay looks for it to let an unanswered call go on to
        // the status poll.
        params[1].second = Json(1);
        ScanPayRequest req;
        req.payFn = [this](const Json::Object& p) { return handleOrderPay(p); };
        req.payParams = params;
        req.checkFn = [this](const Json::Object& p, PayCheckCallback cb) { handlePayStatusCheck(p, std::move(cb)); };
        req.checkParams = {{u"memberId"_s, Json(memberId)}, {u"orderId"_s, Json(orderId_)}, {u"isQuery"_s, true}};
        req.payPrice = bill.remainPayPrice;
        req.settlementPrice = bill.needPayPrice;
        // autoBack gets whatever status the dialog reports, but the dialog is told true only for a
        // success, the one status that schedules the close-up.
        req.autoBackFn = [this](PayStatus s, PaySituation) {
            autoBack(s);
            return s == PayStatus::succeed;
        };
        req.source = PaySource::order;
        dialogs_.scanPay(std::move(req)).then(this, [this](const std::optional<PayStatus>& closed) {
            // A dialog closed without a result is treated as a cancel, which also stops the poll;
            // other results only free isPaying_.
            if (!closed || *closed == PayStatus::cancel) handleOrderCancel();
            else isPaying_ = false;
        });
        return;
    }
    if (start.type == u"wechatPrimaryScan") {
        const QList<qint64> payments = start.payments;
        // The pay call comes before the dialog because its answer brings the codeUrl, which
        // handleOrderPay has stored in payModel_ by the time it resolves.
        handleOrderPay(params).then(this, [this, payments, bill, memberId](const PayResult& paid) {
            if (paid.status == PayStatus::succeed) {
                // Paid at once: no code to show.
                isPaying_ = false;
                dialogs_.payResult(bill.needPayPrice, PayStatus::succeed, PaySituation::normalPay);
                autoBack(PayStatus::succeed);
                return;
            }
            if (paid.status != PayStatus::loading) {
                isPaying_ = false;
                return;
            }
            // Tested before the dialog request is built, as front() on an empty list is undefined.
            if (payments.isEmpty()) {
                toast(t().settlement.runtime.noAvailablePaymentWay);
                isPaying_ = false;
                return;
            }
            QrPayRequest req;
            req.payPrice = bill.remainPayPrice;
            req.settlementPrice = bill.needPayPrice;
            req.codeUrl = payModel_.codeUrl.value_or(QString());
            req.checkFn = [this](const Json::Object& p, PayCheckCallback cb) { handlePayStatusCheck(p, std::move(cb)); };
            req.checkParams = {{u"memberId"_s, Json(memberId)}, {u"orderId"_s, Json(orderId_)}, {u"isQuery"_s, false}};
            req.orderId = orderId_;
            req.payments = payments;
            req.payType = payments.front();
            // A switch asks the reservation's own pay call for the new code.
            req.switchPayFn = SettlementApi::reserveOrderPayFunction();
            req.autoBackFn = [this](PayStatus s, PaySituation) {
                autoBack(s);
                return s == PayStatus::succeed;
            };
            dialogs_.qrPay(std::move(req)).then(this, [this](const std::optional<PayStatus>& closed) {
                if (!closed || *closed == PayStatus::cancel) handleOrderCancel();
                else isPaying_ = false;
            });
        });
        return;
    }
    // An unknown type must free isPaying_ too, or every later start would be turned away.
    qCWarning(lcReserve) << "unhandled pay case" << start.type;
    isPaying_ = false;
}

void ReserveOrderPayRp::counterPayment(Json::Object params, double amount, double cashPrice, qint64 payType) {
    Navigator* nav = Global::navigator();
    // The last collection of this order was not answered: its pay status is
    // read first, and only an unpaid order is collected again.
    if (lostCounterPay_ && *lostCounterPay_ == orderId_) {
        settleLostCounterPay().then(this, [this, params, amount, cashPrice, payType](bool unpaid) {
            if (unpaid) counterPayment(params, amount, cashPrice, payType);
            else release(100);
        });
        return;
    }
    if (nav) nav->showLoading(t().settlement.runtime.pleaseWait);
    if (cashPrice > 0 && services_.openCashBox) services_.openCashBox();
    // payType 0 keeps the type set at the start: with payments 3 and 5, payType 0 sends 3, while
    // payType 7 sends 7.
    if (payType > 0) params[2].second = Json(payType);
    if (nav) nav->hideLoading();
    api_.reserveOrderPay(params).then(this, [this, amount](const ApiOutcome<OrderPayInterface>& r) {
        if (r.unknown()) {
            // The deposit may have been recorded: its pay status, read by
            // the order's id, tells whether it was not (paid may be another
            // terminal's collection).
            if (services_.reportError)
                services_.reportError(u"预订单支付失败"_s,
                                      Json::object({{u"topic"_s, u"checkout error"_s}, {u"orderId"_s, Json(orderId_)}}));
            // Set before the read, so that unless the read says unpaid, the next collection of
            // this order begins with another read. The message is kept because it is shown only
            // after that read.
            lostCounterPay_ = orderId_;
            lostCounterPayTold_ = r.unknown()->told;
            settleLostCounterPay().then(this, [this, amount](bool unpaid) {
                release(100);
                // settleLostCounterPay has shown its alert by now, so no result dialog and no
                // close-up follow.
                if (!unpaid) return;
                // Known not recorded: the cashier hears why, and may collect again.
                toast(lostCounterPayTold_);
                dialogs_.payResult(amount, PayStatus::failed, PaySituation::normalPay);
            });
            return;
        }
        release(100);
        // Only the back-end's code 0 records the deposit; a refusal is no success.
        const PayStatus status = r.taken() ? PayStatus::succeed : PayStatus::failed;
        if (const Refusal* refused = r.refusal()) toast(refused->message);
        dialogs_.payResult(amount, status, PaySituation::normalPay);
        autoBack(status);
    });
}

// Resolves true only when the back-end says outright that the order is unpaid. A refusal, a lost
// answer, a missing payFinish and a paid order all give false and keep lostCounterPay_, so nothing
// is collected again on a guess.
Future<bool> ReserveOrderPayRp::settleLostCounterPay() {
    const qint64 orderId = orderId_;
    const qint64 memberId = services_.sale ? services_.sale().memberId : 0;
    Promise<bool> out;
    api_.reserveCheckOrderPay({{u"memberId"_s, Json(memberId)}, {u"orderId"_s, Json(orderId)}, {u"isQuery"_s, true}})
        .then(this, [this, out, orderId](const ApiOutcome<BaseApiModelEx<ReserveCheckOrderPayResp>>& r) {
            const Result<PayCheckAnswer> checked = reserveCheckAnswerOf(r);
            if (checked && checked->code == 0 && checked->payFinish && !*checked->payFinish) {
                // Not paid: the collection did not go through, and may go again.
                lostCounterPay_.reset();
                return out.resolve(true);
            }
            // Paid says only that the booking's deposit is taken: another
            // terminal's collection of the same booking reads the same, and
            // nothing in the answer names this one. Nothing is closed up as
            // paid here; the cashier is told what the store shows, and the
            // next tap reads again before anything is sent.
            const bool paid = checked && checked->code == 0 && checked->payFinish.value_or(false);
            if (!paid) qCWarning(lcReserve) << "the lost collection of order" << orderId << "is not known yet";
            if (Navigator* nav = Global::navigator()) {
                // Tall enough for the English words.
                nav->showAlert({.content = paid ? t().settlement.runtime.reservePaidUnproven
                                                : t().settlement.runtime.reservePayUnknown,
                                .height = paid ? 276 : 236,
                                .hideCancel = true,
                                .titleKey = {u"settlement.runtime.outcomeUnknownTitle"_s}});
            }
            out.resolve(false);
        });
    return out.future();
}

Future<PayResult> ReserveOrderPayRp::handleOrderPay(const Json::Object& params) {
    Promise<PayResult> out;
    // Looked up by name, not position, because the scan dialog adds to the params. Params without
    // payMethod count as not scanned.
    const bool scanned = [&] {
        for (const auto& [k, v] : params)
            if (k == u"payMethod") return v.toInt() == 1;
        return false;
    }();
    api_.reserveOrderPay(params).then(this, [this, out, scanned](const ApiOutcome<OrderPayInterface>& r) {
        const OrderPayInterface* a = r.taken();
        if (r.unknown() || (a && !a->data)) {
            // The customer may have paid: a scan is polled; a QR code was never shown.
            if (scanned) {
                out.resolve({PayStatus::loading, std::nullopt});
                return;
            }
            if (services_.reportError)
                services_.reportError(u"预订单支付失败"_s,
                                      Json::object({{u"topic"_s, u"checkout error"_s}, {u"orderId"_s, Json(orderId_)}}));
            release(1000);
            out.resolve({PayStatus::failed, t().settlement.runtime.payFailed});
            return;
        }
        // This code ends as a cancel, with its message toasted here; other refusals resolve as
        // failed and leave the message to the caller.
        if (const Refusal* refused = r.refusal(); refused && refused->code == 400000) {
            toast(refused->message);
            isPaying_ = false;
            out.resolve({PayStatus::cancel, refused->message});
            return;
        }
        if (const Refusal* refused = r.refusal()) {
            release(1000);
            out.resolve({PayStatus::failed, refused->message});
            return;
        }
        payModel_ = *a->data;
        out.resolve({payModel_.payFinish ? PayStatus::succeed : PayStatus::loading, std::nullopt});
    });
    return out.future();
}

// Starting here silently drops a poll still running. Since reservePollLimits sets a failure text,
// each end the poll reaches carries a result for checkCb; a cancelled poll does not call it.
void ReserveOrderPayRp::handlePayStatusCheck(const Json::Object& checkParams, PayCheckCallback checkCb) {
    poller_.start([this, checkParams] { return api_.reserveCheckOrderPay(checkParams).map(&reserveCheckAnswerOf); },
                  [this, checkCb](PayPollEnd end, const std::optional<PayResult>& result) {
                      isPaying_ = false;
                      if (end == PayPollEnd::paid) orderId_ = 0;
                      // checksSent() is reported because the poller has already put checkCount()
                      // back to 0. After 12 unpaid answers and 10 failures it gives 22.
                      if (end == PayPollEnd::failing && services_.reportError)
                          services_.reportError(u"支付状态轮询回调异常"_s,
                                                Json::object({{u"topic"_s, u"checkout error"_s},
                                                              {u"checkCount"_s, Json(poller_.checksSent())},
                                                              {u"orderId"_s, Json(orderId_)}}));
                      if (checkCb && result) checkCb(*result);
                  });
}

// Ends only this side of the payment: the poll stops without a result and isPaying_ is freed, but
// no call about the order goes to the back-end.
void ReserveOrderPayRp::handleOrderCancel() {
    poller_.cancel();
    isPaying_ = false;
}

// Only a success closes up. A cancel just stops the poll, and any other status leaves it as it is.
void ReserveOrderPayRp::autoBack(PayStatus payStatus) {
    if (payStatus == PayStatus::cancel) {
        poller_.cancel();
        return;
    }
    if (payStatus != PayStatus::succeed) return;
    poller_.cancel();
    timers_.singleShot(kSuccessToastDelayMs, this, [this] {
        toast(t().settlement.runtime.reserveSuccess);
        if (clearMember) clearMember();
        Navigator* nav = Global::navigator();
        if (nav && nav->hasState()) nav->pop(QVariant::fromValue(int(PayStatus::ended)));
        // Scheduled from inside the first step, so the second pop comes kPageCloseDelayMs after
        // the first. The navigator is fetched again because it may be gone by then.
        timers_.singleShot(kPageCloseDelayMs, this, [] {
            Navigator* n = Global::navigator();
            if (n && n->hasState()) n->pop(QVariant::fromValue(1));
        });
    });
}

}  // namespace kelo

#include "moc_reserve_order_pay_rp.cpp"
