#include "pages/customer/member_deposit/state/member_sale_pay_flow.h"

#include "i18n/translations.h"
#include "pages/secondary_screen/api/second_screen_utils.h"
#include "provider/provider_scope.h"
#include "router/navigator.h"
#include "utils/cash_box/cash_box.h"
#include "utils/crash/sentry.h"

#include <QLoggingCategory>

#include <utility>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {
Q_LOGGING_CATEGORY(lcMemberSalePay, "kelo.member_deposit")

constexpr qint64 kReleaseAfterPayMs = 1000;

PayPollLimits memberSalePollLimits() {
    // The texts are read when a poll ends, in the language of that moment.
    return {.intervalMs = 3000, .maxUnpaidChecks = 30, .maxFailures = 10, .timeoutText = {}, .failureText = {}};
}

void toast(const QString& text) {
    if (text.isEmpty()) return;
    if (Navigator* nav = Global::navigator()) nav->showToast(text);
}

// What the cashier is told of an earlier online order paid late. Free of
// the flow: a sale's last pops may take the flow with its page.
void tellLatePayment(const QString& text) {
    if (text.isEmpty()) return;
    if (Navigator* nav = Global::navigator())
        nav->showAlert({.title = t().customer.memberSalePay.latePaidTitle, .content = text, .height = 200, .hideCancel = true});
}

// The page's result of a paid sale: "success" at the counter, PayStatus succeed online.
void popTwice(const QVariant& result) {
    Navigator* nav = Global::navigator();
    if (!nav) return;
    nav->pop(result);
    nav->pop(result);
}

Json::Object withValue(Json::Object map, const QString& key, const Json& value) {
    for (auto& [k, v] : map)
        if (k == key) {
            v = value;
            return map;
        }
    map.push_back({key, value});
    return map;
}

Json valueOf(const Json::Object& map, const QString& key) {
    for (const auto& [k, v] : map)
        if (k == key) return v;
    return {};
}

}  // namespace

bool memberPayWay::isOnline(const QString& payWay) { return payWay == scanned || payWay == primaryScan; }

MemberSaleServices memberSaleAppServices(ProviderScope* scope) {
    MemberSaleServices services;
    QPointer<SecondScreenUtils> screen = scope ? scope->read(secondScreenUtils) : nullptr;
    services.display = [screen](const QString& key) {
        if (screen) screen->sendDataToSecondScreen(key);
    };
    QPointer<ProviderScope> ref = scope;
    services.openCashBox = [ref] { openCashBox(ref.data()); };
    services.reportError = [](const QString& message, const Json& hint) { sentryCaptureError(message, QString(), hint); };
    services.lostSales = scope ? scope->read(memberSaleLostSalesProvider) : nullptr;
    return services;
}

void MemberSaleLostSales::clearKind(const QString& kind) {
    open_.removeIf([&kind](const auto& entry) { return entry.key().startsWith(kind); });
}

MemberSaleLostSales& MemberSalePayFlow::lostSales() {
    if (services_.lostSales) return *services_.lostSales;
    if (!ownLost_) ownLost_ = std::make_unique<MemberSaleLostSales>();
    return *ownLost_;
}

QString MemberSalePayFlow::lostKey(qint64 memberId) const { return config_.errorTopic + u'\x1f' + QString::number(memberId); }

MemberSaleLost* MemberSalePayFlow::lostOf(qint64 memberId) { return lostSales().of(lostKey(memberId)); }

void MemberSalePayFlow::forgetLostSales() { lostSales().clearKind(config_.errorTopic + u'\x1f'); }

MemberSalePayFlow::MemberSalePayFlow(Config config, MemberSaleServices services, TimerSource& timers, QObject* parent)
    : QObject(parent),
      config_(std::move(config)),
      services_(std::move(services)),
      timers_(timers),
      poller_(timers, memberSalePollLimits(), this) {}

void MemberSalePayFlow::display(const QString& key) const {
    if (config_.tellDisplay && services_.display) services_.display(key);
}

void MemberSalePayFlow::report(const QString& message, const QString& error, const Json::Object& checkParams) const {
    qCWarning(lcMemberSalePay) << message << error;
    if (!services_.reportError) return;
    services_.reportError(message, Json::object({{u"topic"_s, config_.errorTopic},
                                                 {u"checkCount"_s, Json(qint64(poller_.checkCount()))},
                                                 {u"orderId"_s, valueOf(checkParams, u"orderId"_s)},
                                                 {u"error"_s, error}}));
}

Json::Object MemberSalePayFlow::checkParams(qint64 memberId, qint64 orderId, bool isQuery) const {
    Json::Object params;
    if (config_.queryNamesMember) params.push_back({u"memberId"_s, Json(memberId)});
    params.push_back({u"orderId"_s, Json(orderId)});
    params.push_back({u"isQuery"_s, isQuery});
    return params;
}

void MemberSalePayFlow::tellLatePaid() { tellLatePayment(std::exchange(lateNotice_, QString())); }

void MemberSalePayFlow::start(const QWidget* context, Sale sale) {
    if (isSubmitting_) return;
    const bool online = memberPayWay::isOnline(sale.payWay);
    if (online && sale.payments.isEmpty()) {
        toast(config_.paymentUnsetText ? config_.paymentUnsetText() : QString());
        return;
    }
    if (sale.beforeSubmit) sale.beforeSubmit();
    isSubmitting_ = true;
    const quint64 run = ++sale_;
    QPointer<const QWidget> ctx(context);
    // A sale whose answer was lost is not known to be taken or not: nothing
    // is sent before the store's orders are read again.
    if (lostOf(sale.memberId)) {
        readLostFirst(ctx, std::move(sale), run);
        return;
    }
    proceed(ctx, std::move(sale), run, std::nullopt);
}

void MemberSalePayFlow::proceed(const QPointer<const QWidget>& ctx, Sale sale, quint64 run, const OrderIds& baseline) {
    const bool online = memberPayWay::isOnline(sale.payWay);
    // The same sale left unpaid online is paid again, not submitted twice.
    if (online && unpaidOrderId_ > 0 && unpaidSaleKey_ == sale.saleKey) {
        submitted(ctx, sale, unpaidOrderId_);
        return;
    }
    // An online order left behind may have been paid since (the customer
    // scanned the code after the dialog closed): taken again at the counter,
    // the member would be credited, or the account repaid, twice.
    if (!online && unpaidOrderId_ > 0) {
        askUnpaidFirst(ctx, std::move(sale), run);
        return;
    }
    submitNow(ctx, std::move(sale), run, baseline);
}

void MemberSalePayFlow::readLostFirst(const QPointer<const QWidget>& ctx, Sale sale, quint64 run) {
    if (Navigator* nav = Global::navigator()) nav->showLoading(t().common.pleaseWait);
    const Reader reader = lostOf(sale.memberId)->reader;
    reader().then(this, [this, ctx, sale, run](const MemberSaleListedOrders& now) {
        if (Navigator* n = Global::navigator()) n->hideLoading();
        MemberSaleLost* lost = lostOf(sale.memberId);
        if (run != sale_ || !lost) {
            if (run == sale_) isSubmitting_ = false;
            return;
        }
        if (!now) {
            isSubmitting_ = false;
            tellUnknown(std::nullopt);
            return;
        }
        QSet<qint64> ids;
        QSet<qint64> like;
        QStringList shown;
        for (const MemberSaleListedOrder& o : *now) {
            ids.insert(o.id);
            if (!o.likeThisSale || (lost->before && lost->before->contains(o.id))) continue;
            like.insert(o.id);
            shown << o.shown;
        }
        if (like.isEmpty()) {
            // Nothing like it since: the lost sale made nothing, the tap goes on.
            qCInfo(lcMemberSalePay) << "the lost counter sale was not taken";
            lostSales().clear(lostKey(sale.memberId));
            proceed(ctx, sale, run, ids);
            return;
        }
        if (!QSet<qint64>(like).subtract(lost->told).isEmpty()) {
            // More than the cashier was shown: shown, nothing sent.
            lost->told.unite(like);
            isSubmitting_ = false;
            tellUnknown(shown);
            return;
        }
        // Only what the cashier has seen: taken again once the cashier says
        // so, seeing those orders once more.
        Navigator* nav = Global::navigator();
        if (!nav) {
            isSubmitting_ = false;
            return;
        }
        const auto& tr = t().customer.memberSalePay;
        nav->showAlert({.title = tr.lostUnknownTitle,
                        .content = tr.collectAgainAsk(shown.join(u'\n')),
                        .height = 200,
                        .confirmText = tr.collectAgain})
            .then(this, [this, ctx, sale, run, ids](DialogResult r) {
                if (run != sale_) return;
                if (r != 1 || !lostOf(sale.memberId)) {
                    isSubmitting_ = false;
                    return;
                }
                qCInfo(lcMemberSalePay) << "the cashier takes the sale again after a lost one";
                lostSales().clear(lostKey(sale.memberId));
                proceed(ctx, sale, run, ids);
            });
    });
}

void MemberSalePayFlow::tellUnknown(const std::optional<QStringList>& orders) const {
    Navigator* nav = Global::navigator();
    if (!nav) return;
    const auto& tr = t().customer.memberSalePay;
    QString content = tr.lostUnknown;
    if (!orders) content = tr.lostUnknownUnread;
    else if (!orders->isEmpty()) content = tr.lostUnknownListed(orders->join(u'\n'));
    nav->showAlert({.title = tr.lostUnknownTitle,
                    .content = content,
                    .height = 200,
                    .hideCancel = true});
}

void MemberSalePayFlow::askUnpaidFirst(const QPointer<const QWidget>& context, Sale sale, quint64 run) {
    const qint64 kept = unpaidOrderId_;
    const bool sameSale = unpaidMoneyKey_ == sale.moneyKey;
    auto unknown = [this] {
        // Nobody knows whether the customer paid: no second order on a guess.
        isSubmitting_ = false;
        toast(config_.statusExceptionText ? config_.statusExceptionText() : QString());
    };
    if (!config_.check) return unknown();
    if (Navigator* nav = Global::navigator()) nav->showLoading(t().common.pleaseWait);
    config_.check(checkParams(sale.memberId, kept, true))
        .then(this, [this, context, sale, run, kept, sameSale, unknown](
                        const ApiOutcome<BaseApiModelEx<DepositOrderStatusCheck>>& r) {
            if (Navigator* n = Global::navigator()) n->hideLoading();
            if (run != sale_) return;  // reset meanwhile
            const auto* a = r.taken();
            if (!a) return unknown();
            if (!(a->data && a->data->payFinish)) return submitNow(context, sale, run, std::nullopt);
            if (unpaidOrderId_ == kept) forgetUnpaidOrder();
            if (!sameSale) {
                // Paid late for another sale: this one is still to be taken,
                // and the cashier hears of the earlier payment as it ends.
                qCInfo(lcMemberSalePay) << "the held online order" << kept << "was paid late; another sale goes on";
                lateNotice_ = t().customer.memberSalePay.latePaidOther;
                return submitNow(context, sale, run, std::nullopt);
            }
            // Paid online after all: the sale is done, nothing more is taken.
            orderId_ = 0;
            isSubmitting_ = false;
            display(u"depositPaySuccess"_s);
            toast(config_.paySuccessText ? config_.paySuccessText() : QString());
            if (onPaid) onPaid(true);
            const QString told = t().customer.memberSalePay.latePaidSame;
            popTwice(QVariant(int(PayStatus::succeed)));
            tellLatePayment(told);  // the pops may have taken this flow
        });
}

void MemberSalePayFlow::submitNow(const QPointer<const QWidget>& ctx, Sale sale, quint64 run, const OrderIds& baseline) {
    Navigator* nav = Global::navigator();
    if (nav) nav->showLoading(t().common.pleaseWait);
    if (!sale.submit) {
        if (nav) nav->hideLoading();
        isSubmitting_ = false;
        return;
    }
    const bool counter = sale.payWay == memberPayWay::cash || (sale.customPayType && sale.customPayType() != 0);
    if (counter && sale.listedOrders && !baseline) {
        // What the store lists before the submit: what is new since then
        // and like the sale is what a lost answer may have left behind.
        sale.listedOrders().then(this, [this, ctx, sale, run](const MemberSaleListedOrders& listed) {
            if (run != sale_) {
                if (Navigator* n = Global::navigator()) n->hideLoading();
                return;
            }
            OrderIds before;
            if (listed) {
                before.emplace();
                for (const MemberSaleListedOrder& o : *listed) before->insert(o.id);
            }
            submitListed(ctx, sale, run, before);
        });
        return;
    }
    submitListed(ctx, std::move(sale), run, baseline);
}

void MemberSalePayFlow::submitListed(const QPointer<const QWidget>& ctx, Sale sale, quint64 run, const OrderIds& before) {
    sale.submit().then(this, [this, ctx, sale, run, before](const MemberSaleSubmitted& done) {
        if (run != sale_) {  // reset meanwhile
            if (Navigator* n = Global::navigator()) n->hideLoading();
            return;
        }
        if (done.orderId > 0) {
            if (Navigator* n = Global::navigator()) n->hideLoading();
            submitted(ctx, sale, done.orderId);
            return;
        }
        const bool counter = sale.payWay == memberPayWay::cash || (sale.customPayType && sale.customPayType() != 0);
        // A refusal made nothing (the client has shown why); an online
        // order without its id cannot be paid, and nothing of it was charged.
        if (done.refused || !counter) {
            if (Navigator* n = Global::navigator()) n->hideLoading();
            isSubmitting_ = false;
            if (!done.refused) toast(done.told);
            tellLatePaid();
            return;
        }
        qCWarning(lcMemberSalePay) << "a counter sale's submit answer was lost";
        tellLatePaid();
        if (!sale.listedOrders) {
            if (Navigator* n = Global::navigator()) n->hideLoading();
            isSubmitting_ = false;
            tellUnknown(QStringList{});
            return;
        }
        settleLost(sale, run, before);
    });
}

void MemberSalePayFlow::settleLost(Sale sale, quint64 run, const OrderIds& before) {
    sale.listedOrders().then(this, [this, sale, run, before](const MemberSaleListedOrders& after) {
        if (Navigator* n = Global::navigator()) n->hideLoading();
        if (run != sale_) return;
        isSubmitting_ = false;
        // Whatever the store lists, the sale stays unknown until a tap reads again.
        lostSales().set(lostKey(sale.memberId), MemberSaleLost{.reader = sale.listedOrders, .before = before, .told = {}});
        MemberSaleLost* lost = lostOf(sale.memberId);
        if (sale.memberReread) sale.memberReread();
        if (!after) {
            tellUnknown(std::nullopt);
            return;
        }
        QStringList shown;
        for (const MemberSaleListedOrder& o : *after) {
            if (!o.likeThisSale || (before && before->contains(o.id))) continue;
            lost->told.insert(o.id);
            shown << o.shown;
        }
        // New and like it, an order may be this sale or another terminal's:
        // the cashier sees them, nothing reads as paid.
        if (!shown.isEmpty()) {
            qCInfo(lcMemberSalePay) << "the lost counter sale is unknown;" << shown.size() << "orders like it since";
            tellUnknown(shown);
            return;
        }
        toast(t().customer.memberSalePay.lostNotTaken);
    });
}

void MemberSalePayFlow::submitted(const QPointer<const QWidget>& context, const Sale& sale, qint64 orderId) {
    orderId_ = orderId;
    saleKey_ = sale.saleKey;
    moneyKey_ = sale.moneyKey;
    const bool cash = sale.payWay == memberPayWay::cash;
    const qint64 customPayType = sale.customPayType ? sale.customPayType() : 0;
    if (cash || customPayType != 0) {
        // Paid at the counter: the online order left behind was settled first.
        const QString late = std::exchange(lateNotice_, QString());
        forgetUnpaidOrder();
        display(u"depositPaySuccess"_s);
        toast(config_.paySuccessText ? config_.paySuccessText() : QString());
        if (cash && services_.openCashBox) services_.openCashBox();
        if (onPaid) onPaid(false);
        popTwice(u"success"_s);
        tellLatePayment(late);  // the pops may have taken this flow
        return;
    }
    payOnline(context, sale);
}

void MemberSalePayFlow::payOnline(const QPointer<const QWidget>& context, const Sale& sale) {
    const bool reused = orderId_ == unpaidOrderId_;
    Json::Object params{{u"orderId"_s, Json(orderId_)},
                        {u"payMethod"_s, Json(qint64(0))},
                        {u"payType"_s, Json(sale.payments.front())}};
    auto leftUnpaid = [this] {
        poller_.cancel();
        unpaidOrderId_ = orderId_;
        unpaidSaleKey_ = saleKey_;
        unpaidMoneyKey_ = moneyKey_;
        orderId_ = 0;
        isSubmitting_ = false;
    };
    auto checker = [this](const Json::Object& p, PayCheckCallback cb) { statusCheck(p, std::move(cb)); };
    if (sale.payWay == memberPayWay::scanned) {
        params = withValue(std::move(params), u"payMethod"_s, Json(qint64(1)));
        if (!context || !dialogs_) {
            leftUnpaid();
            return;
        }
        ScanPayRequest req;
        req.payFn = [this](const Json::Object& p) { return orderPay(p); };
        req.payParams = params;
        req.checkFn = checker;
        req.checkParams = checkParams(sale.memberId, orderId_, true);
        req.payPrice = sale.amount;
        req.settlementPrice = sale.amount;
        const quint64 run = sale_;
        dialogs_->scanPay(std::move(req)).then(this, [this, run](const std::optional<PayStatus>& s) {
            if (run == sale_) dialogClosed(s);
        });
        return;
    }
    const quint64 run = sale_;
    orderPay(params).then(this, [this, context, sale, reused, leftUnpaid, checker, run](const PayResult& paid) {
        if (run != sale_) return;  // reset meanwhile
        if (paid.status == PayStatus::failed || paid.status == PayStatus::timeout) {
            // A refused kept order is given up: the next tap submits a new one.
            leftUnpaid();
            if (reused) unpaidOrderId_ = 0;
            return;
        }
        if (!context || !dialogs_) {
            leftUnpaid();
            return;
        }
        QrPayRequest req;
        req.payPrice = sale.amount;
        req.settlementPrice = sale.amount;
        req.codeUrl = payModel_.codeUrl.value_or(QString());
        req.checkFn = checker;
        req.checkParams = checkParams(sale.memberId, orderId_, false);
        req.orderId = orderId_;
        req.payments = sale.payments;
        req.payType = sale.payments.front();
        PayCall pay = config_.pay;
        req.switchPayFn = pay;
        dialogs_->qrPay(std::move(req)).then(this, [this, run](const std::optional<PayStatus>& s) {
            // The dialog of a sale that was reset meanwhile changes nothing.
            if (run == sale_) dialogClosed(s);
        });
    });
}

void MemberSalePayFlow::dialogClosed(const std::optional<PayStatus>& status) {
    if (status == PayStatus::ended) return;
    poller_.cancel();
    if (orderId_ > 0) {
        unpaidOrderId_ = orderId_;
        unpaidSaleKey_ = saleKey_;
        unpaidMoneyKey_ = moneyKey_;
    }
    orderId_ = 0;
    isSubmitting_ = false;
}

Future<PayResult> MemberSalePayFlow::orderPay(const Json::Object& params) {
    Promise<PayResult> out;
    if (!config_.pay) {
        isSubmitting_ = false;
        out.resolve({PayStatus::failed, std::nullopt});
        return out.future();
    }
    const bool qr = valueOf(params, u"payMethod"_s).toInt() == 0;
    config_.pay(params).then(this, [this, out, qr](const ApiOutcome<OrderPayInterface>& r) {
        if (const Unknown* lost = r.unknown(); lost && !qr) {
            // The scanned code's payment may have gone through: its status
            // is polled as for a customer still paying, never paid again.
            qCWarning(lcMemberSalePay) << "a scanned code's pay answer was lost:" << lost->told;
            timers_.singleShot(kReleaseAfterPayMs, this, [this] { isSubmitting_ = false; });
            out.resolve({PayStatus::loading, std::nullopt});
            return;
        }
        const OrderPayInterface* paid = r.taken();
        if (!paid) {
            isSubmitting_ = false;
            const Refusal* no = r.refusal();
            const QString msg = no ? no->message : r.unknown()->told;
            // The QR path has no dialog to show a refusal: the toast is all the cashier sees.
            if ((no && config_.toastRefusedPay && no->code == 400000) || qr) toast(msg);
            out.resolve({PayStatus::failed, msg});
            return;
        }
        payModel_ = paid->data.value_or(OrderPayModel{});
        timers_.singleShot(kReleaseAfterPayMs, this, [this] { isSubmitting_ = false; });
        out.resolve({PayStatus::loading, std::nullopt});
    });
    return out.future();
}

void MemberSalePayFlow::statusCheck(const Json::Object& checkParams, PayCheckCallback checkCb) {
    CheckCall check = config_.check;
    QPointer<MemberSalePayFlow> self(this);
    auto one = [self, check, checkParams]() -> Future<Result<PayCheckAnswer>> {
        if (!check) return Future<Result<PayCheckAnswer>>::ready(Error::type(u"no status check"_s));
        return check(checkParams).map([self, checkParams](const ApiOutcome<BaseApiModelEx<DepositOrderStatusCheck>>& r)
                                          -> Result<PayCheckAnswer> {
            if (const Unknown* lost = r.unknown()) {
                // No answer is no word on the payment: the poll asks again.
                if (self) self->report(u"支付状态轮询回调异常"_s, lost->told, checkParams);
                return Error::io(lost->told);
            }
            if (const Refusal* no = r.refusal()) return PayCheckAnswer{.code = no->code, .msg = no->message};
            // Code 0 without data: not paid yet, the poll goes on.
            const auto* a = r.taken();
            return PayCheckAnswer{.code = 0, .msg = a->msg, .payFinish = a->data ? a->data->payFinish : false};
        });
    };
    poller_.start(one, [this, checkParams, checkCb](PayPollEnd end, const std::optional<PayResult>& result) {
        pollEnded(end, result, checkParams, checkCb);
    });
}

void MemberSalePayFlow::pollEnded(PayPollEnd end, const std::optional<PayResult>& result,
                                  const Json::Object& checkParams, const PayCheckCallback& checkCb) {
    switch (end) {
    case PayPollEnd::paid: {
        orderId_ = 0;
        if (unpaidSaleKey_ == saleKey_) unpaidOrderId_ = 0;
        display(u"depositPaySuccess"_s);
        toast(config_.paySuccessText ? config_.paySuccessText() : QString());
        isSubmitting_ = false;
        popTwice(QVariant(int(PayStatus::succeed)));
        if (onPaid) onPaid(true);
        if (checkCb) checkCb({PayStatus::succeed, std::nullopt});
        return;
    }
    case PayPollEnd::refused: {
        isSubmitting_ = false;
        const QString msg = result ? result->msg.value_or(QString()) : QString();
        if (checkCb) checkCb({PayStatus::failed, msg});
        toast(msg);
        display(u"depositPayError"_s);
        return;
    }
    case PayPollEnd::timedOut: {
        const QString text = config_.checkFailedText ? config_.checkFailedText() : QString();
        toast(text);
        isSubmitting_ = false;
        if (checkCb) checkCb({PayStatus::failed, text});
        display(u"depositPayError"_s);
        // The customer may still pay: the cashier is told before any retry,
        // and the retry of this sale pays this same order.
        if (Navigator* nav = Global::navigator())
            nav->showAlert({.title = t().customer.memberSalePay.outcomeUnknownTitle,
                            .content = t().customer.memberSalePay.outcomeUnknown,
                            .height = 200,
                            .hideCancel = true});
        return;
    }
    case PayPollEnd::failing: {
        const QString text = config_.statusExceptionText ? config_.statusExceptionText() : QString();
        report(u"支付状态轮询异常"_s, text, checkParams);
        if (checkCb) checkCb({PayStatus::failed, text});
        display(u"depositPayError"_s);
        return;
    }
    }
}

void MemberSalePayFlow::cancelPoll() { poller_.cancel(); }

void MemberSalePayFlow::reset() {
    // A poll still running, or a dialog still open, would report into the next sale.
    poller_.cancel();
    ++sale_;
    isSubmitting_ = false;
    orderId_ = 0;
    payModel_ = OrderPayModel{};
    saleKey_.clear();
    moneyKey_.clear();
    lateNotice_.clear();
}

void MemberSalePayFlow::forgetUnpaidOrder() {
    unpaidOrderId_ = 0;
    unpaidSaleKey_.clear();
    unpaidMoneyKey_.clear();
}

}  // namespace kelo

#include "moc_member_sale_pay_flow.cpp"
