/*
 * Runs the shift screens' requests and turns their answers into notifier state. A preview detail
 * fills the hand-over request in place; handover() sends a copy of it and ends in handedOver(), in
 * a release for another try, or, when the answer is lost, in settleLost(), which reads the shift's
 * record before anything is sent again. The record lists pull their query at fetch time, while a
 * query notifier asks its list to fetch after a change. The renew functions replace these
 * notifiers in an order that lets new ones bind to each other.
 */
#include "pages/account/api/handover_state.h"

#include "i18n/translations.h"
#include "pages/account/api/handover_api.h"
#include "router/navigator.h"
#include "utils/clock.h"
#include "utils/decimal.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <utility>

Q_LOGGING_CATEGORY(lcHandoverState, "kelo.handover")

namespace kelo {

namespace {

using namespace Qt::StringLiterals;

QDateTime nowOf(const HandoverClock& clock) { return clock ? clock() : kelo::Clock::now(); }

// The pending shut-down of the last hand-over (one per process).
QPointer<QTimer>& shutdownTimer() {
    // The QPointer turns null once the timer is deleted, so a cancel long after the timer fired
    // finds nothing to stop. It is returned by reference because handedOver() stores the new timer
    // through it.
    static QPointer<QTimer> timer;
    return timer;
}

// A fresh value of `p` in place of the scope's (the old one, and what it
// still waits for, goes with it).
template <typename T>
void renewed(ProviderScope& scope, const Provider<T>& p) {
    // The factory runs before the swap and reads its partners from the scope as it stands, so
    // whatever the new value binds to has to be renewed earlier.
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
    // Both ends count, so 29 days back give 30 calendar days: at noon on 30 May the range starts
    // at noon on 1 May.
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
    HandoverApi().padCashStoreHandoverPreview().then(this, [this](const ApiOutcome<BaseApiModelEx<PadCashStoreHandoverPreviewResp>>& r) {
        if (const auto* a = r.taken(); a && a->data) setState(*a->data);
    });
}

HandoverPreviewDetail::HandoverPreviewDetail(HandoverReqNew* request) : request_(request) {}

void HandoverPreviewDetail::fetch(qint64 handoverRecordsId) {
    HandoverApi().padCashStoreHandoverPreviewDetailGet(handoverRecordsId).then(
        this, [this, handoverRecordsId](const ApiOutcome<BaseApiModelEx<PadCashStoreHandoverPreviewDetailResp>>& outcome) {
            const BaseApiModelEx<PadCashStoreHandoverPreviewDetailResp>* r = outcome.taken();
            if (!r || !r->data) return;
            // The request is filled before the detail is published, so a
            // screen that redraws on the detail shows the filled amounts.
            if (request_) {
                // These writes go straight into the request's state without setState; the redraw
                // comes from the detail's own setState below.
                PadCashStoreHandoverNewReq& req = request_->request();
                req.pettyCash = r->data->pettyCash;
                // Added in decimal, since plain doubles give 0.1 + 0.2 = 0.30000000000000004; the
                // plain sum is used only when the decimal addition fails.
                const Result<double> sum =
                    Decimal::getNum(DecimalMethod::add, Number(r->data->pettyCash), Number(r->data->cashPrice));
                req.submitAmount = sum ? *sum : r->data->pettyCash + r->data->cashPrice;
                req.handoverRecordsId = handoverRecordsId;
            }
            setState(*r->data);
        });
}

HandoverReqNew::HandoverReqNew(HandoverSignOut signOut, std::function<QString()> equipmentId)
    : signOut_(std::move(signOut)), equipmentId_(std::move(equipmentId)) {}

void HandoverReqNew::cancelPendingShutdown() {
    if (QTimer* t = shutdownTimer()) {
        t->stop();
        t->deleteLater();
    }
}

bool HandoverReqNew::handover() {
    if (busy_) return false;
    busy_ = true;
    // The last hand-over was not answered: the shift's record is read first.
    if (lostHandover_) {
        settleLost();
        return true;
    }
    // The screens edit the request in place, so its amounts could change while the answer is
    // awaited; settleLost() has to compare the record with what was really sent.
    const PadCashStoreHandoverNewReq sent = state();
    HandoverApi().padCashStoreHandoverNew(sent).then(this, [this, sent](const ApiOutcome<BaseApiModelEx<HandOverNewResp>>& r) {
        if (const auto* a = r.taken()) {
            busy_ = false;
            // An answer without data still counts as handed over, with no receipt to print.
            handedOver(a->data ? a->data->printData : QList<PrintInfoFromMqtt>{});
            return;
        }
        if (r.refusal()) {
            busy_ = false;
            return;
        }
        // Neither taken nor refused leaves only unknown, so it is dereferenced here without a
        // test. busy_ stays true until the record has been read, which keeps a second tap out.
        lostHandover_ = LostHandover{sent, r.unknown()->told};
        settleLost();
    });
    return true;
}

// Decides from the shift's record what became of a lost hand-over. A refused read means still
// open, a matching record is handled as taken, and anything else stays unknown.
void HandoverReqNew::settleLost() {
    const LostHandover lost = *lostHandover_;
    HandoverApi().padCashStoreHandoverRecordsDetailNewGet(lost.sent.handoverRecordsId, false).then(
        this, [this, lost](const ApiOutcome<BaseApiModelEx<PadCashStoreHandoverRecordsDetailNewResp>>& r) {
            busy_ = false;
            Navigator* nav = Global::navigator();
            if (r.refusal()) {
                // No handed-over record of the shift: it is still open, and
                // the hand-over did not go through.
                lostHandover_.reset();
                if (nav) nav->showToast(lost.told);
                return;
            }
            const auto* a = r.taken();
            // One row with both amounts and both remarks equal is enough. qFuzzyCompare works
            // relative to the smaller value and is of little use near zero; with 1.0 added, 0
            // against 0.0000000000000001 becomes 1 against 1 and matches, while 200 against 200.01
            // still differs.
            bool matches = false;
            if (a && a->data)
                for (const PadCashStoreHandoverRecordsDetailNewItem& day : a->data->list)
                    matches = matches || (qFuzzyCompare(1.0 + day.pettyCash, 1.0 + lost.sent.pettyCash) &&
                                          qFuzzyCompare(1.0 + day.submitAmount, 1.0 + lost.sent.submitAmount) &&
                                          day.pettyCashRemark == lost.sent.pettyCashRemark &&
                                          day.submitAmountRemark == lost.sent.submitAmountRemark);
            if (!matches) {
                // Not read, or handed over otherwise than this terminal sent
                // it: nothing goes again, and the cashier is told.
                if (nav)
                    nav->showAlert({.content = t().account.handover.common.handoverUnknown,
                                    .height = 236,
                                    .hideCancel = true,
                                    .titleKey = {u"account.handover.common.handoverUnknownTitle"_s}});
                // lostHandover_ stays set, so the next handover() reads the record again instead
                // of sending.
                return;
            }
            lostHandover_.reset();
            qCInfo(lcHandoverState) << "the lost hand-over of shift" << lost.sent.handoverRecordsId << "was taken";
            if (!lost.sent.isPrint) return handedOver({});
            // The receipt came in the answer that was lost: the back-end prints
            // the record again on this terminal's printers, asked while the
            // sign-in still holds.
            const QString equipment = equipmentId_ ? equipmentId_() : QString();
            // The sign-out waits for this answer and then runs whatever it was; only an unknown
            // one is told to the cashier here.
            HandoverApi().padCashStoreHandoverRecordsPrintNew(lost.sent.handoverRecordsId, equipment)
                .then(this, [this](const ApiOutcome<BaseApiModel>& printed) {
                    if (printed.unknown())
                        if (Navigator* n = Global::navigator()) n->showToast(t().account.handover.common.printUnknown);
                    handedOver({});
                });
        });
}

void HandoverReqNew::handedOver(const QList<PrintInfoFromMqtt>& receipt) {
    cancelPendingShutdown();
    // Owned by the application and given its own copy of the hooks, so the shut-down still fires
    // when a renewal or reset drops this notifier within the delay.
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
    if (signOut_.printHandoverJob)
        for (const PrintInfoFromMqtt& job : receipt) signOut_.printHandoverJob(job);
    qCInfo(lcHandoverState) << "handed over; receipt jobs:" << receipt.size();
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

// The base is built before the members, so nowOf(clock) still reads the argument before clock_
// takes it over.
HandoverRecordNewReqRp::HandoverRecordNewReqRp(HandoverRecordRespRp* list, HandoverClock clock)
    : StateNotifier(defaultRecordsQuery(nowOf(clock))), list_(list), clock_(std::move(clock)) {}

void HandoverRecordNewReqRp::set(const QString& key, const QVariant& value, bool noFetch) {
    PadCashStoreHandoverRecordsListNewReq q = state();
    if (key == u"date") q.date = dateList(value);
    else if (key == u"handoverTime") q.handoverTime = value.toString();
    else if (key == u"userId") q.userId = value.toLongLong();
    setState(republished(q));
    // list_ is null once its list is gone, and then only the query changes. To change a range,
    // pass noFetch with "date" and let "handoverTime" fetch: two changes, one request.
    if (!noFetch && list_) list_->fetch();
}

void HandoverRecordNewReqRp::reset() {
    // The clock is asked again, so a reset after midnight gives the new day and not the one on
    // which the screen was opened.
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
        // An empty text leaves startTime absent, whereas the records query keeps an empty
        // handoverTime as given.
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
        this, [this](const ApiOutcome<BaseApiModelEx<PadCashStoreHandoverRecordsDetailNewResp>>& r) {
            if (const auto* a = r.taken(); a && a->data) setState(*a->data);
        });
}

// Looked up at fetch time and not bound at construction: the query notifier's factory already
// reads the list, so a list whose factory read the query would close a circle.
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
    // Built before its list, the query would hold the old one, and once that was gone its changes
    // would fetch nothing.
    renewed(scope, handoverRecordNewReqRpProvider);
    renewed(scope, handoverUnfinishedRecordsRespRpProvider);
    renewed(scope, handoverUnfinishedRecordsReqRpProvider);
}

void renewHandoverDetailState(ProviderScope& scope) {
    // One waiting for its answer, or whose answer was lost and is not settled
    // yet, is kept: its sign-out and receipts follow, or its record is read
    // before anything goes again.
    const HandoverReqNew* held = scope.read(handoverReqNewProvider);
    if (!held->busy() && !held->unsettled()) renewed(scope, handoverReqNewProvider);
    // Renewed after the request, and even when that is kept, because its factory binds it to the
    // request the scope holds now.
    renewed(scope, handoverPreviewDetailProvider);
}

void renewHandoverRecordsDetailState(ProviderScope& scope) { renewed(scope, handoverRecordsDetailProvider); }

}  // namespace kelo
