#pragma once
// The state of the shift screens: the preview of the current shift and its
// figures, the hand-over request and the hand-over itself, the handed-over
// and unfinished record lists with their queries, a record's detail and the
// selected tab of the shift page. Each notifier calls HandoverApi and keeps
// its state when an answer fails (code not 0, no data, unreadable).
#include "pages/account/api/handover_session.h"
#include "pages/account/models/handover_models.h"
#include "request/api_outcome.h"
#include "request/models/base_api_model.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "utils/future.h"

#include <QDateTime>
#include <QPointer>
#include <QTimer>
#include <QVariant>

#include <chrono>
#include <functional>

namespace kelo {

// Today's records of all cashiers, first page of 10.
PadCashStoreHandoverRecordsListNewReq defaultRecordsQuery(const QDateTime& now);
// The last 30 calendar days of unfinished records, first page of 10.
PadCashStoreHandoverUnfinishedRecordsListReq defaultUnfinishedQuery(const QDateTime& now);

class HandoverPreview : public StateNotifier<PadCashStoreHandoverPreviewResp> {
public:
    HandoverPreview();
    void fetch();
};

class HandoverReqNew;

class HandoverPreviewDetail : public StateNotifier<PadCashStoreHandoverPreviewDetailResp> {
public:
    // `request` (not owned) gets the detail's petty cash, the amount to hand
    // in (petty cash + cash, to the cent) and the record id, in place.
    explicit HandoverPreviewDetail(HandoverReqNew* request);
    void fetch(qint64 handoverRecordsId);

private:
    QPointer<HandoverReqNew> request_;
};

class HandoverReqNew : public StateNotifier<PadCashStoreHandoverNewReq> {
public:
    static constexpr std::chrono::milliseconds kShutdownDelay{6000};

    // `equipmentId`: the terminal's equipment id, which a reprint of the
    // receipt names.
    explicit HandoverReqNew(HandoverSignOut signOut = {}, std::function<QString()> equipmentId = {});
    // The screens change the request's fields in place.
    PadCashStoreHandoverNewReq& request() { return const_cast<PadCashStoreHandoverNewReq&>(state()); }

    // Sends the request. A second call while one is being answered is
    // ignored (false), so one tap gives one hand-over and one receipt. On
    // code 0: the shut-down timer starts, the sign-in is cleared, then every
    // returned receipt job goes to the print engine in order. A hand-over
    // whose answer was lost is settled by the shift's record read by its id:
    // handed over with the amounts and remarks sent, it ends as a taken one
    // (its receipt, asked for, printed again by the back-end, since the
    // answer that held it is gone); still open, the cashier hears why and
    // may hand over again; not read, the cashier is told it is unknown, and
    // the next call reads again and sends nothing.
    bool handover();
    bool busy() const { return busy_; }
    bool unsettled() const { return lostHandover_.has_value(); }

    // A new sign-in stops the shut-down of the previous hand-over, which
    // would otherwise close the new session's push and print connections.
    static void cancelPendingShutdown();
    void setShutdownDelay(std::chrono::milliseconds delay) { shutdownDelay_ = delay; }

private:
    void handedOver(const QList<PrintInfoFromMqtt>& receipt);
    void settleLost();
    HandoverSignOut signOut_;
    std::function<QString()> equipmentId_;
    bool busy_ = false;
    std::chrono::milliseconds shutdownDelay_ = kShutdownDelay;
    // A hand-over whose answer was lost: what it sent and the client's text of it.
    struct LostHandover {
        PadCashStoreHandoverNewReq sent;
        QString told;
    };
    std::optional<LostHandover> lostHandover_;
};

// One query and its list. fetch() runs one request at a time; a fetch asked
// for while one runs is not dropped but run after it with the newest query,
// so the rows always match the filter on screen.
template <typename Query, typename Resp>
class HandoverListRp : public StateNotifier<decltype(Resp::list)> {
public:
    using Fetcher = std::function<Future<ApiOutcome<BaseApiModelEx<Resp>>>(const Query&)>;
    // `query` reads the current query; `fetcher` asks the back-end.
    HandoverListRp(std::function<Query()> query, Fetcher fetcher)
        : query_(std::move(query)), fetcher_(std::move(fetcher)) {}
    void fetch() {
        if (busy_) {
            again_ = true;
            return;
        }
        busy_ = true;
        again_ = false;
        fetcher_(query_()).then(this, [this](const ApiOutcome<BaseApiModelEx<Resp>>& r) {
            if (const BaseApiModelEx<Resp>* a = r.taken(); a && a->data) this->setState(a->data->list);
            busy_ = false;
            if (again_) fetch();
        });
    }
    bool busy() const { return busy_; }

private:
    std::function<Query()> query_;
    Fetcher fetcher_;
    bool busy_ = false;
    bool again_ = false;
};

class HandoverRecordRespRp
    : public HandoverListRp<PadCashStoreHandoverRecordsListNewReq, PadCashStoreHandoverRecordsListNewResp> {
public:
    explicit HandoverRecordRespRp(std::function<PadCashStoreHandoverRecordsListNewReq()> query);
};
class HandoverUnfinishedRecordsRespRp
    : public HandoverListRp<PadCashStoreHandoverUnfinishedRecordsListReq, PadCashStoreHandoverUnfinishedRecordsListResp> {
public:
    explicit HandoverUnfinishedRecordsRespRp(std::function<PadCashStoreHandoverUnfinishedRecordsListReq()> query);
};

// The records query. set() takes "date" (a list of date-times), "handoverTime"
// (text) and "userId" (integer); other keys change nothing. The query is then
// republished as a copy and, unless noFetch, the list is fetched.
class HandoverRecordNewReqRp : public StateNotifier<PadCashStoreHandoverRecordsListNewReq> {
public:
    HandoverRecordNewReqRp(HandoverRecordRespRp* list, HandoverClock clock = {});
    void set(const QString& key, const QVariant& value, bool noFetch = false);
    void reset();

private:
    QPointer<HandoverRecordRespRp> list_;
    HandoverClock clock_;
};

// The unfinished query: as above with "startTime" (text; empty removes the filter).
class HandoverUnfinishedRecordsReqRp : public StateNotifier<PadCashStoreHandoverUnfinishedRecordsListReq> {
public:
    HandoverUnfinishedRecordsReqRp(HandoverUnfinishedRecordsRespRp* list, HandoverClock clock = {});
    void set(const QString& key, const QVariant& value, bool noFetch = false);
    void reset();

private:
    QPointer<HandoverUnfinishedRecordsRespRp> list_;
    HandoverClock clock_;
};

class HandoverRecordsDetail : public StateNotifier<PadCashStoreHandoverRecordsDetailNewResp> {
public:
    void fetch(qint64 recordId);
};

// "handover", "record" or "notHandover": the shift page's tab.
class HandoverPageKey : public StateNotifier<QString> {
public:
    HandoverPageKey() : StateNotifier(QStringLiteral("handover")) {}
};

// The providers the shift screens read. The hand-over's sign-out hooks come
// from the session (handover_session.h), which start-up overrides.
inline const Provider<HandoverPreview> handoverPreviewProvider{
    "handoverPreview", [](ProviderScope&) { return std::make_shared<HandoverPreview>(); }};
inline const Provider<HandoverReqNew> handoverReqNewProvider{
    "handoverReqNew",
    [](ProviderScope& s) {
        QPointer<HandoverSession> session = s.read(handoverSessionProvider);
        return std::make_shared<HandoverReqNew>(session->signOut(), [session] {
            return session ? session->cashierEquipmentId() : QString();
        });
    }};
inline const Provider<HandoverPreviewDetail> handoverPreviewDetailProvider{
    "handoverPreviewDetail",
    [](ProviderScope& s) { return std::make_shared<HandoverPreviewDetail>(s.read(handoverReqNewProvider)); }};
// The current queries of the scope's record notifiers.
PadCashStoreHandoverRecordsListNewReq currentRecordsQuery(ProviderScope& scope);
PadCashStoreHandoverUnfinishedRecordsListReq currentUnfinishedQuery(ProviderScope& scope);
inline const Provider<HandoverRecordRespRp> handoverRecordRespRpProvider{
    "handoverRecordRespRp", [](ProviderScope& s) {
        return std::make_shared<HandoverRecordRespRp>([&s] { return currentRecordsQuery(s); });
    }};
inline const Provider<HandoverUnfinishedRecordsRespRp> handoverUnfinishedRecordsRespRpProvider{
    "handoverUnfinishedRecordsRespRp", [](ProviderScope& s) {
        return std::make_shared<HandoverUnfinishedRecordsRespRp>(
            [&s] { return currentUnfinishedQuery(s); });
    }};
inline const Provider<HandoverRecordNewReqRp> handoverRecordNewReqRpProvider{
    "handoverRecordNewReqRp",
    [](ProviderScope& s) {
        return std::make_shared<HandoverRecordNewReqRp>(s.read(handoverRecordRespRpProvider),
                                                        s.read(handoverSessionProvider)->clock());
    }};
inline const Provider<HandoverUnfinishedRecordsReqRp> handoverUnfinishedRecordsReqRpProvider{
    "handoverUnfinishedRecordsReqRp", [](ProviderScope& s) {
        return std::make_shared<HandoverUnfinishedRecordsReqRp>(s.read(handoverUnfinishedRecordsRespRpProvider),
                                                                s.read(handoverSessionProvider)->clock());
    }};
inline const Provider<HandoverRecordsDetail> handoverRecordsDetailProvider{
    "handoverRecordsDetail", [](ProviderScope&) { return std::make_shared<HandoverRecordsDetail>(); }};
inline const Provider<HandoverPageKey> handoverPageKeyProvider{
    "handoverPageKey", [](ProviderScope&) { return std::make_shared<HandoverPageKey>(); }};

// The shift screens' state lives while its screen is shown: each screen
// renews the state it watches when it is created, so every visit starts from
// the initial values and answers meant for an earlier visit are dropped with
// the notifiers that asked for them.
// The shift page: its tab, the preview, both record queries and their lists.
void renewHandoverManageState(ProviderScope& scope);
// The hand-over detail: the figures and the hand-over request. A hand-over
// still waiting for its answer, or whose lost answer is not settled yet, is
// kept, so its sign-out and receipts follow.
void renewHandoverDetailState(ProviderScope& scope);
// The record detail.
void renewHandoverRecordsDetailState(ProviderScope& scope);

}  // namespace kelo
