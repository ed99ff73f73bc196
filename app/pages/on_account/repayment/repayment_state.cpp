#include "pages/on_account/repayment/repayment_state.h"

#include "i18n/translations.h"
#include "utils/clock.h"
#include "utils/decimal.h"
#include "utils/json/model.h"
#include "router/navigator.h"
#include "widgets/common/kelo_navigator.h"

#include <QDateTime>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

MemberSalePayFlow::Config repaymentPayConfig() {
    OnAccountApi api;
    return {.pay =
                [api](const Json::Object& p) {
                    // A pay answer of code 0 without data paid nothing: a failed pay call.
                    return api.repaymentPay(p).map([](const ApiOutcome<OrderPayInterface>& r) {
                        if (const OrderPayInterface* a = r.taken(); a && !a->data)
                            return ApiOutcome<OrderPayInterface>::refused({-1, a->msg}, *a);
                        return r;
                    });
                },
            .check =
                [api](const Json::Object& p) {
                    // A check whose answer was lost is a failed poll, never the store's "no".
                    return api.orderPayStatusCheck(p).map(
                        [](const ApiOutcome<BaseApiModelEx<AssistantOnAccountOrderCheckPayResp>>& r) {
                            return r.mapAnswer([](const BaseApiModelEx<AssistantOnAccountOrderCheckPayResp>& a) {
                                BaseApiModelEx<DepositOrderStatusCheck> out;
                                out.code = a.code;
                                out.msg = a.msg;
                                if (a.data) out.data = DepositOrderStatusCheck{.payFinish = a.data->payFinish};
                                return out;
                            });
                        });
                },
            .paymentUnsetText = [] { return t().onAccount.paymentFlow.brandPayNotSet; },
            .paySuccessText = [] { return t().onAccount.paymentFlow.paySuccess; },
            .checkFailedText = [] { return t().onAccount.paymentFlow.checkPayResultFailed; },
            .statusExceptionText = [] { return t().onAccount.paymentFlow.payStatusErrorRetry; },
            .errorTopic = u"mrepayment checkout error"_s,
            .queryNamesMember = false};
}

bool sameMoney(double a, double b) { return std::abs(a - b) < 0.005; }

// The holder's repayment records as the store lists them now, newest first:
// after a lost repayment, and before each tap until it is settled, what is
// new since the try and like it (the way it was paid, the amount and the
// discount) is shown to the cashier. Such a record may be this repayment or
// another terminal's: it never reads as paid.
Future<MemberSaleListedOrders> repaymentRecords(qint64 personId, double price, double discount, qint64 payType) {
    OnAccountDetailsReq req;
    req.orderType = 2;
    req.personId = personId;
    const OnAccountRange range = onAccountDefaultRange(kelo::Clock::now());
    req.time = range.time;
    req.timeSpan = range.timeSpan;
    return OnAccountApi().onAccountDetailsGet(req).map(
        [price, discount, payType](const ApiOutcome<BaseApiModelEx<OnAccountDetailsResp>>& r) -> MemberSaleListedOrders {
            const auto* a = r.taken();
            if (!a) return std::nullopt;
            QList<MemberSaleListedOrder> out;
            if (!a->data) return out;
            for (const OnAccountDetailsItem& rec : a->data->list) {
                if (rec.orderType != 2) continue;
                // The record's amount is what it wrote off or what was paid.
                const bool like = rec.payType == payType && sameMoney(rec.discountPrice, discount) &&
                                  (sameMoney(rec.price, price) || sameMoney(rec.price, price + discount));
                out << MemberSaleListedOrder{
                    .id = rec.id,
                    .likeThisSale = like,
                    .shown = t().onAccount.repayment.lostRecordLine(rec.orderNo, QString::number(rec.price, 'f', 2),
                                                                     rec.payTypeText, rec.createTime)};
            }
            return out;
        });
}

double money(double a, double b, DecimalMethod m) {
    auto r = Decimal::getNum(m, a, b, 2);
    return r ? *r : 0;
}

}  // namespace

Future<bool> OnAccountPersonInfoRp::fetch(qint64 personId) {
    Promise<bool> out;
    OnAccountApi().onAccountPersonDetailGet(personId).then(this, [this, out](const auto& r) {
        // Code 0 without a holder is no holder: the old one stays.
        const auto* a = r.taken();
        const bool ok = a && a->data;
        if (ok) person = *a->data;
        setState(state() + 1);
        out.resolve(ok);
    });
    return out.future();
}

OnAccountRepaymentSubmitParamsReq::OnAccountRepaymentSubmitParamsReq() : StateNotifier(build()), editable_(build()) {}

OnAccountRepaymentSubmitReq OnAccountRepaymentSubmitParamsReq::build() {
    auto copy = json::copy(OnAccountRepaymentSubmitReq{});
    return copy ? *copy : OnAccountRepaymentSubmitReq{};
}

void OnAccountRepaymentSubmitParamsReq::set(const QString& key, const QVariant& value) {
    if (key == u"repaymentPrice") editable_.repaymentPrice = value.toDouble();
    else if (key == u"discountPrice") editable_.discountPrice = value.toDouble();
    else if (key == u"payType") editable_.payType = value.toLongLong();
    else if (key == u"remark") editable_.remark = value.toString();
    forceUpdate();
}

void OnAccountRepaymentSubmitParamsReq::setOrderIds(const QList<qint64>& ids) {
    editable_.orderIds = ids;
    forceUpdate();
}

void OnAccountRepaymentSubmitParamsReq::forceUpdate() {
    auto copy = json::copy(editable_);
    if (copy) editable_ = *copy;
    setState(editable_);
}

OnAccountRepaymentPreviewRp::OnAccountRepaymentPreviewRp(OnAccountRepaymentSubmitParamsReq& params, QObject* parent)
    : StateNotifier(0, parent), params_(params) {
    resetRange();
}

void OnAccountRepaymentPreviewRp::resetRange() {
    const OnAccountRange range = onAccountDefaultRange(kelo::Clock::now());
    req.time = range.time;
    req.timeSpan = range.timeSpan;
}

double OnAccountRepaymentPreviewRp::dueOf(const QList<qint64>& ids) const {
    const QSet<qint64> chosen(ids.begin(), ids.end());
    double sum = 0;
    for (const auto& o : orderList)
        if (chosen.contains(o.id)) sum = money(sum, o.waitPayPrice, DecimalMethod::add);
    return sum;
}

Future<bool> OnAccountRepaymentPreviewRp::fetch(bool keepAmounts) {
    Promise<bool> out;
    const quint64 ask = ++asked_;
    OnAccountApi().onAccountRepaymentPreview(req).then(this, [this, out, ask, keepAmounts](const auto& r) {
        const auto* a = r.taken();
        const bool ok = a != nullptr;
        // An older preview's answer (a type tapped twice) changes nothing.
        if (ask != asked_) return out.resolve(ok);
        if (ok) {
            payments = a->data ? a->data->payments : QList<qint64>{};
            paymentWay = a->data ? a->data->paymentWay : QList<qint64>{};
            orderList = a->data ? a->data->orderList : QList<OnAccountRepaymentPreviewOrderItem>{};
            dueAmount = req.repaymentType == 1 ? (a->data ? a->data->amount : 0) : dueOf(params_.state().orderIds);
            if (!keepAmounts) {
                params_.set(u"repaymentPrice"_s, dueAmount);
                params_.set(u"discountPrice"_s, 0.0);
            }
        }
        setState(state() + 1);
        out.resolve(ok);
    });
    return out.future();
}

OnAccountRepaymentSubmitRp::OnAccountRepaymentSubmitRp(OnAccountRepaymentPreviewRp& preview,
                                                       OnAccountRepaymentSubmitParamsReq& params,
                                                       MemberSaleServices services, TimerSource& timers, QObject* parent)
    : QObject(parent), preview_(preview), params_(params), flow_(repaymentPayConfig(), std::move(services), timers, this) {}

void OnAccountRepaymentSubmitRp::handleRepaymentSubmit(const QWidget* context, const QString& method) {
    MemberSalePayFlow::Sale sale;
    sale.payWay = method;
    sale.amount = params_.state().repaymentPrice;
    sale.payments = preview_.payments;
    sale.beforeSubmit = [this] {
        params_.edit().personId = preview_.req.personId;
        params_.edit().repaymentType = preview_.req.repaymentType;
    };
    // What the repayment charges for: the holder, the way it repays, the
    // amounts and the orders (a cash try after an abandoned code is compared
    // with the held order by it); with the remark, the same submit.
    const OnAccountRepaymentSubmitReq& p = params_.state();
    QList<qint64> orders = p.orderIds;
    std::sort(orders.begin(), orders.end());
    Json::Array orderIds;
    for (qint64 id : orders) orderIds.push_back(Json(id));
    const Json::Object money{{u"personId"_s, Json(preview_.req.personId)},
                             {u"repaymentType"_s, Json(preview_.req.repaymentType)},
                             {u"repaymentPrice"_s, Json(p.repaymentPrice)},
                             {u"discountPrice"_s, Json(p.discountPrice)},
                             {u"orderIds"_s, Json(std::move(orderIds))}};
    Json::Object submitted = money;
    submitted.push_back({u"remark"_s, Json(p.remark)});
    sale.moneyKey = QString::fromUtf8(Json::write(Json(money)));
    sale.saleKey = QString::fromUtf8(Json::write(Json(submitted)));
    sale.customPayType = [this, method] { return method == memberPayWay::custom ? params_.edit().payType : qint64(0); };
    const bool online = memberPayWay::isOnline(method);
    // The holder names the lost repayment kept beyond the page.
    sale.memberId = preview_.req.personId;
    sale.listedOrders = [personId = preview_.req.personId, price = p.repaymentPrice, discount = p.discountPrice,
                         payType = p.payType] { return repaymentRecords(personId, price, discount, payType); };
    sale.memberReread = [this] {
        if (onReread) onReread();
    };
    sale.submit = [this, online] {
        return OnAccountApi().repaymentSubmit(params_.edit()).map([online](const auto& r) -> MemberSaleSubmitted {
            if (r.refusal()) return {.orderId = 0, .refused = true};
            if (const Unknown* lost = r.unknown()) {
                // A code repayment without its order paid nothing; the counter's
                // lost one is told by the flow with the holder's records.
                if (online)
                    if (Navigator* nav = Global::navigator()) nav->showToast(lost->told);
                return {};
            }
            const auto& a = *r.taken();
            const qint64 id = a.data ? a.data->orderId : 0;
            // Cash and custom are done with the submit, id or not; a code pays the order it names.
            return {.orderId = id > 0 ? id : (online ? 0 : 1), .refused = false};
        });
    };
    flow_.start(context, std::move(sale));
}

OnAccountRepaymentState::OnAccountRepaymentState(MemberSaleServices services, TimerSource& timers)
    : preview(params), submit(preview, params, std::move(services), timers) {
    // A repayment left unknown may have moved the holder's figures: the page
    // shows the store's, the amounts the cashier is taking stay as they are.
    submit.onReread = [this] {
        person.fetch(preview.req.personId);
        preview.fetch(true);
    };
}

bool OnAccountRepaymentState::canPay(const QWidget* context) const {
    const auto& p = params.state();
    if (p.discountPrice == 0 && p.repaymentPrice == 0) {
        KeloNavigator::showToast(context, t().onAccount.repayment.zeroAmountError, 2000);
        return false;
    }
    return true;
}

}  // namespace kelo

#include "moc_repayment_state.cpp"
