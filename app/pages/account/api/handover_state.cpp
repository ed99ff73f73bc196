#include "pages/account/api/handover_state.h"

#include "pages/account/api/handover_api.h"
#include "utils/clock.h"
#include "utils/decimal.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <utility>

Q_LOGGING_CATEGORY(lcHandoverState, "kelo.handover")

namespace kelo {

namespace {

QDateTime nowOf(const HandoverClock& clock) { return clock ? clock() : kelo::Clock::now(); }

// The pending shut-down of the last hand-over (one per process).
QPointer<QTimer>& shutdownTimer() {
    static QPointer<QTimer> timer;
    return timer;
}

// A fresh value of `p` in place of the scope's (the old one, and what it
// still waits for, goes with it).
template <typename T>
void renewed(ProviderScope& scope, const Provider<T>& p) {
    scope.overrideWith(p, p.factory(scope));
}

// A copy made through the writer and the reader, so watchers see a new query.
template <typename Query>
Query republished(const Query& query) {
    Result<Query> copy = Query::fromJson(query.toJson());
    return copy ? std::move(copy).value() : query;
}

QList<QDateTime> dateList(const QVariant& value) {
    QList<QDateTime> out;
    for (const QVariant& v : value.toList()) out << v.toDateTime();
    return out;
}

}  // namespace

PadCashStoreHandoverRecordsListNewReq defaultRecordsQuery(const QDateTime& now) {
    PadCashStoreHandoverRecordsListNewReq q;
    q.date = {now, now};
    q.handoverTime = handoverRangeText(now.date(), now.date());
    return q;
}

PadCashStoreHandoverUnfinishedRecordsListReq defaultUnfinishedQuery(const QDateTime& now) {
    PadCashStoreHandoverUnfinishedRecordsListReq q;
    const QDateTime from = now.addSecs(-29LL * 24 * 3600);
    q.date = {from, now};
    q.startTime = handoverRangeText(from.date(), now.date());
    return q;
}

HandoverPreview::HandoverPreview() {
    PadCashStoreHandoverPreviewResp initial;
    initial.isCrossDay = true;
    setState(std::move(initial));
}

void HandoverPreview::fetch() {
    HandoverApi().padCashStoreHandoverPreview().then(this, [this](const Result<BaseApiModelEx<PadCashStoreHandoverPreviewResp>>& r) {
        if (r && r->code == 0 && r->data) setState(*r->data);
    });
}

HandoverPreviewDetail::HandoverPreviewDetail(HandoverReqNew* request) : request_(request) {}

void HandoverPreviewDetail::fetch(qint64 handoverRecordsId) {
    HandoverApi().padCashStoreHandoverPreviewDetailGet(handoverRecordsId).then(
        this, [this, handoverRecordsId](const Result<BaseApiModelEx<PadCashStoreHandoverPreviewDetailResp>>& r) {
            if (!r || r->code != 0 || !r->data) return;
            // The request is filled before the detail is published, so a
            // screen that redraws on the detail shows the filled amounts.
            if (request_) {
                PadCashStoreHandoverNewReq& req = request_->request();
                req.pettyCash = r->data->pettyCash;
                const Result<double> sum =
                    Decimal::getNum(DecimalMethod::add, Number(r->data->pettyCash), Number(r->data->cashPrice));
                req.submitAmount = sum ? *sum : r->data->pettyCash + r->data->cashPrice;
                req.handoverRecordsId = handoverRecordsId;
            }
            setState(*r->data);
        });
}

HandoverReqNew::HandoverReqNew(HandoverSignOut signOut) : signOut_(std::move(signOut)) {}

void HandoverReqNew::cancelPendingShutdown() {
    if (QTimer* t = shutdownTimer()) {
        t->stop();
        t->deleteLater();
    }
}

bool HandoverReqNew::handover() {
    if (busy_) return false;
    busy_ = true;
    HandoverApi().padCashStoreHandoverNew(state()).then(this, [this](const Result<BaseApiModelEx<HandOverNewResp>>& r) {
        busy_ = false;
        if (!r || r->code != 0) return;
        cancelPendingShutdown();
        auto* timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        HandoverSignOut hooks = signOut_;
        QObject::connect(timer, &QTimer::timeout, timer, [timer, hooks] {
            if (hooks.mqttDisconnect) hooks.mqttDisconnect();
            if (hooks.printerLogout) hooks.printerLogout();
            timer->deleteLater();
        });
        shutdownTimer() = timer;
        timer->start(shutdownDelay_);
        if (signOut_.clearSignIn) signOut_.clearSignIn();
        if (r->data && signOut_.printHandoverJob)
            for (const PrintInfoFromMqtt& job : r->data->printData) signOut_.printHandoverJob(job);
        qCInfo(lcHandoverState) << "handed over; receipt jobs:" << (r->data ? r->data->printData.size() : 0);
    });
    return true;
}

HandoverRecordRespRp::HandoverRecordRespRp(std::function<PadCashStoreHandoverRecordsListNewReq()> query)
    : HandoverListRp(std::move(query), [](const PadCashStoreHandoverRecordsListNewReq& q) {
          return HandoverApi().padCashStoreHandoverRecordsListNewGet(q);
      }) {}

HandoverUnfinishedRecordsRespRp::HandoverUnfinishedRecordsRespRp(
    std::function<PadCashStoreHandoverUnfinishedRecordsListReq()> query)
    : HandoverListRp(std::move(query), [](const PadCashStoreHandoverUnfinishedRecordsListReq& q) {
          return HandoverApi().padCashStoreHandoverUnfinishedRecordsListGet(q);
      }) {}

HandoverRecordNewReqRp::HandoverRecordNewReqRp(HandoverRecordRespRp* list, HandoverClock clock)
    : StateNotifier(defaultRecordsQuery(nowOf(clock))), list_(list), clock_(std::move(clock)) {}

void HandoverRecordNewReqRp::set(const QString& key, const QVariant& value, bool noFetch) {
    PadCashStoreHandoverRecordsListNewReq q = state();
    if (key == u"date") q.date = dateList(value);
    else if (key == u"handoverTime") q.handoverTime = value.toString();
    else if (key == u"userId") q.userId = value.toLongLong();
    setState(republished(q));
    if (!noFetch && list_) list_->fetch();
}

void HandoverRecordNewReqRp::reset() {
    setState(defaultRecordsQuery(nowOf(clock_)));
    if (list_) list_->fetch();
}

HandoverUnfinishedRecordsReqRp::HandoverUnfinishedRecordsReqRp(HandoverUnfinishedRecordsRespRp* list, HandoverClock clock)
    : StateNotifier(defaultUnfinishedQuery(nowOf(clock))), list_(list), clock_(std::move(clock)) {}

void HandoverUnfinishedRecordsReqRp::set(const QString& key, const QVariant& value, bool noFetch) {
    PadCashStoreHandoverUnfinishedRecordsListReq q = state();
    if (key == u"date") q.date = dateList(value);
    else if (key == u"startTime") {
        const QString text = value.toString();
        q.startTime = text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    } else if (key == u"userId") q.userId = value.toLongLong();
    setState(republished(q));
    if (!noFetch && list_) list_->fetch();
}

void HandoverUnfinishedRecordsReqRp::reset() {
    setState(defaultUnfinishedQuery(nowOf(clock_)));
    if (list_) list_->fetch();
}

void HandoverRecordsDetail::fetch(qint64 recordId) {
    HandoverApi().padCashStoreHandoverRecordsDetailNewGet(recordId).then(
        this, [this](const Result<BaseApiModelEx<PadCashStoreHandoverRecordsDetailNewResp>>& r) {
            if (r && r->code == 0 && r->data) setState(*r->data);
        });
}

PadCashStoreHandoverRecordsListNewReq currentRecordsQuery(ProviderScope& scope) {
    return scope.read(handoverRecordNewReqRpProvider)->state();
}

PadCashStoreHandoverUnfinishedRecordsListReq currentUnfinishedQuery(ProviderScope& scope) {
    return scope.read(handoverUnfinishedRecordsReqRpProvider)->state();
}

void renewHandoverManageState(ProviderScope& scope) {
    renewed(scope, handoverPageKeyProvider);
    renewed(scope, handoverPreviewProvider);
    // The lists first: each query binds to the list of the scope.
    renewed(scope, handoverRecordRespRpProvider);
    renewed(scope, handoverRecordNewReqRpProvider);
    renewed(scope, handoverUnfinishedRecordsRespRpProvider);
    renewed(scope, handoverUnfinishedRecordsReqRpProvider);
}

void renewHandoverDetailState(ProviderScope& scope) {
    if (!scope.read(handoverReqNewProvider)->busy()) renewed(scope, handoverReqNewProvider);
    renewed(scope, handoverPreviewDetailProvider);
}

void renewHandoverRecordsDetailState(ProviderScope& scope) { renewed(scope, handoverRecordsDetailProvider); }

}  // namespace kelo
