#pragma once
// The reservation page's state: the list query, the rows with their paging,
// the day tabs, and the booking shown with its operations. One set per visit
// of the page (reservePageScope), so every visit starts from today's week.
//
//   ProviderScope* scope = reservePageScope(ProviderScope::of(page), page);
//   scope->read(reserveDeskDateRespProvider)->fetch();
#include "pages/reserve/api/reserve_api.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "utils/clock.h"
#include "utils/future.h"

#include <QDate>
#include <QPointer>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace kelo {

class CheckStandNotifier;
class KeloMenuDatabase;
class ReserveDeskListRp;
class ReserveDeskDetailRp;

// The list query; its state is always a fresh copy, so watchers rebuild.
class ReserveDeskListReqRp : public StateNotifier<ReserveDeskOrderListReq> {
    Q_OBJECT
public:
    ReserveDeskListReqRp(qint64 storeId, QDate today);
    static ReserveDeskOrderListReq initialQuery(qint64 storeId, QDate today);

    // Changes one field by its key ("startTime", "endTime", "mobile",
    // "timeSpan", "timeText", "week"); page goes back to 1. Without noFetch
    // the query is published and the list reloads from page 1.
    void set(const QString& key, const QVariant& value, bool noFetch = false);
    void forceUpdate();
    // The initial query, published without a reload.
    void reset();
    // The query the next load sends (changed in place by the paging).
    ReserveDeskOrderListReq& current() { return current_; }

    QPointer<ReserveDeskListRp> list;

private:
    ReserveDeskOrderListReq initial_;
    ReserveDeskOrderListReq current_;
};

// The rows of the list, loaded a page at a time.
class ReserveDeskListRp : public StateNotifier<QList<ReserveDeskOrderListItem>> {
    Q_OBJECT
public:
    ReserveDeskListRp(ReserveDeskListReqRp* req, ReserveDeskDetailRp* detail) : req_(req), detail_(detail) {}
    bool hasMore = true;
    bool loading() const { return loading_; }
    qint64 total = 0;

    // The next page of the query; false when nothing was sent or it was refused.
    Future<bool> fetch();
    // Page 1 again. It supersedes a load under way: the newest query wins.
    Future<bool> reFetch();
    // The detail's booking reloaded: the rows of that id take its changes.
    void orderUpdate(const ReserveDeskOrderDetailRp& detail, qint64 id);
    // The list scrolled: within 120 px of its end the next page loads.
    void scrolled(int offset, int maxOffset);

signals:
    void scrollToTop();

private:
    Future<bool> load();
    QPointer<ReserveDeskListReqRp> req_;
    QPointer<ReserveDeskDetailRp> detail_;
    bool loading_ = false;
    quint64 generation_ = 0;
};

// The day tabs with their counts.
class ReserveDeskDateResp : public StateNotifier<QList<ReserveDeskOrderListDate>> {
    Q_OBJECT
public:
    ReserveDeskDateResp(ReserveDeskListReqRp* req, ReserveDeskListRp* list) : req_(req), list_(list) {}
    // Loads the tabs; on success the first day is chosen and the list reloads.
    Future<bool> fetch();
    // The tab of that week label chosen: its window loads.
    void choose(const QString& week);
    // A custom range of days (first and last) chosen.
    void chooseRange(const QDateTime& first, const QDateTime& last);

private:
    QPointer<ReserveDeskListReqRp> req_;
    QPointer<ReserveDeskListRp> list_;
};

// The booking shown, its pre-ordered goods, and its operations. The state
// counts changes; watchers read the fields.
class ReserveDeskDetailRp : public StateNotifier<int> {
    Q_OBJECT
public:
    struct Sale {
        QPointer<CheckStandNotifier> sale;
        QPointer<KeloMenuDatabase> menu;
    };
    explicit ReserveDeskDetailRp(Sale sale = {}) : sale_(std::move(sale)) {}

    qint64 orderId = 0;
    std::optional<ReserveDeskOrderDetailRp> detail;
    QList<ReserveDeskOrderListDateRespNewItem> goodsList;
    QString remarkText;
    bool loading() const { return loading_; }
    bool operating() const { return operating_; }
    QPointer<ReserveDeskListRp> list;

    Future<bool> fetch(qint64 id, bool updateLs = false);
    // A booking picked in the list: loaded now, or right after the load under
    // way (the last one picked wins), so no tap is lost.
    void show(qint64 id);
    // With isSetCartData and goods, the goods come into the cashier's cart as a pre-order.
    Future<QList<ReserveDeskOrderListDateRespNewItem>> fetchGoodsData(bool isSetCartData = false);
    void clear();
    // Nothing (no value) when another operation runs. A finish whose answer
    // was lost is settled by the booking read again: arrived is done.
    Future<std::optional<bool>> deskOrderFinish(qint64 id, qint64 finishType = 0, bool isFetch = true);
    // A cancel whose answer was lost is told unknown with the booking as the
    // store then holds it (no value); one left unread is read before the
    // next cancel of that booking sends.
    Future<std::optional<bool>> deskOrderCancel(qint64 id);
    // One refund at a time: a second call while one runs sends nothing and
    // gets the running refund's result. False when the refund was not made:
    // refused, or lost and the booking read again still holding its
    // deposit; a lost one found given back or left unread is told unknown
    // here and is not called failed.
    Future<bool> deskOrderRefund(qint64 depositOrderId, qint64 bookingId, qint64 needPrint);

private:
    Future<bool> orderOperated(qint64 code);
    void cancelSettled(qint64 id, const QString& told, Promise<std::optional<bool>> done);
    void cancelTold(qint64 id, const std::optional<ReserveDeskOrderDetailRp>& b, Promise<std::optional<bool>> done);
    void toastOf(const QString& text) const;
    // An alert that the outcome of an operation is unknown, saying what the
    // store shows (the text of `contentKey`).
    void tellBooking(const QString& contentKey, QVariantMap args = {}) const;
    void bump() { setState(state() + 1); }
    Sale sale_;
    bool loading_ = false;
    bool operating_ = false;
    bool refunding_ = false;
    qint64 pendingShow_ = 0;
    qint64 cancelUnknown_ = 0;  // a booking whose cancel went unanswered and unread
    QList<Promise<bool>> refundWaiters_;
};

extern const Provider<ReserveDeskListReqRp> reserveDeskListReqRpProvider;
extern const Provider<ReserveDeskListRp> reserveDeskListRpProvider;
extern const Provider<ReserveDeskDateResp> reserveDeskDateRespProvider;
extern const Provider<ReserveDeskDetailRp> reserveDeskDetailRpProvider;

// A scope inside `outer` holding one fresh set of the page's notifiers,
// attached to `page`.
ProviderScope* reservePageScope(ProviderScope* outer, QObject* page, QDate today = kelo::Clock::today());

// The status texts and colours of a booking; "" and no colour outside the table.
QString reserveDeskStatusText(qint64 status);
std::optional<quint32> reserveDeskStatusColor(qint64 status);
// A day tab's label: the back-end's "今天", "明天" or weekday ("周一",
// "星期一") as the app's text in the current language; any other as it came.
QString reserveDayTabLabel(const QString& week);
// "5月1日 18:30" / "5/1 18:30".
QString reserveDeskTimeText(const QString& reserveTime);

}  // namespace kelo
