/*
 * Drives the reservation page: it builds the list query, loads the bookings page by page, switches
 * the day window and runs the operations on the booking shown. A tab, range or search edits the
 * query's working copy, which the list sends; page 1 then puts its first row into the detail. The
 * detail reads the booking and its goods and, after a successful operation, writes the changes
 * back into the list's rows. Late answers are sorted out by a generation number in the list and by
 * the booking id for the goods, while flags keep detail loads, operations and refunds from
 * overlapping. An operation whose answer was lost is settled by reading the booking again, not by
 * sending it twice.
 */
#include "pages/reserve/state/reserve_list_state.h"

#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/desk/texts/desk_i18n.h"
#include "pages/reserve/state/reserve_desk_state.h"
#include "provider/app_wide/app_state_providers.h"
#include "router/navigator.h"
#include "utils/clock.h"
#include "utils/format/currency_format.h"
#include "utils/format/date_format.h"

#include <QDateTime>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

QString dayText(QDate d) { return d.toString(u"yyyy-MM-dd"_s); }

}  // namespace

// ---- the query

ReserveDeskOrderListReq ReserveDeskListReqRp::initialQuery(qint64 storeId, QDate today) {
    ReserveDeskOrderListReq q;
    q.startTime = dayText(today) + u" 00:00:00"_s;
    // Seven days with today counted: for 2024-05-01 the window runs from "2024-05-01 00:00:00" to
    // "2024-05-07 23:59:59".
    q.endTime = dayText(today.addDays(6)) + u" 23:59:59"_s;
    q.page = 1;
    q.pageSize = 10;
    q.status = -99;
    q.storeId = storeId;
    q.mobile = QString();
    // The day comes from the argument and only the time of day from the clock, so a page opened
    // for a given day gets a span that starts on that day.
    const QDateTime now(today, kelo::Clock::now().time());
    q.timeSpan = QList<QDateTime>{now, now.addDays(6)};
    q.timeText = QString();
    q.week = QString();
    return q;
}

// Both copies are taken from the state the base class was just given. current_ is then edited and
// paged, while initial_ stays as built so that reset() can go back to it.
ReserveDeskListReqRp::ReserveDeskListReqRp(qint64 storeId, QDate today)
    : StateNotifier(initialQuery(storeId, today)), initial_(state()), current_(state()) {}

// Edits only the working copy; watchers see nothing until forceUpdate(). The page goes back to 1
// even with noFetch, because a changed filter makes the old page number meaningless. A key not
// handled here changes no other field.
void ReserveDeskListReqRp::set(const QString& key, const QVariant& value, bool noFetch) {
    current_.page = 1;
    if (key == u"startTime") current_.startTime = value.toString();
    else if (key == u"endTime") current_.endTime = value.toString();
    else if (key == u"mobile") current_.mobile = value.toString();
    else if (key == u"timeText") current_.timeText = value.isValid() ? std::optional(value.toString()) : std::nullopt;
    else if (key == u"week") current_.week = value.isValid() ? std::optional(value.toString()) : std::nullopt;
    else if (key == u"timeSpan") {
        if (!value.isValid()) current_.timeSpan.reset();
        else {
            QList<QDateTime> span;
            for (const QVariant& v : value.toList()) span << v.toDateTime();
            current_.timeSpan = span;
        }
    }
    // Leaving before the publish lets a caller change several fields and have them seen and loaded
    // together: all calls but the last pass noFetch.
    if (noFetch) return;
    forceUpdate();
    if (list) {
        list->hasMore = true;
        (void)list->reFetch();
    }
}

// Also publishes what the paging changed in current_, such as the page number, which load() moves
// on without telling watchers.
void ReserveDeskListReqRp::forceUpdate() { setState(current_); }

void ReserveDeskListReqRp::reset() {
    current_ = initial_;
    current_.page = 1;
    setState(current_);
}

// ---- the rows

Future<bool> ReserveDeskListRp::reFetch() {
    // fetch() refuses when hasMore is false, so a list already read to its end could not reload
    // without this. The page is set back before load() copies the query.
    hasMore = true;
    if (req_) req_->current().page = 1;
    // A load under way belongs to an older query: its answer is dropped.
    if (loading_) ++generation_;
    // Lets the new load past the guard in fetch() while the old request is still out. The old
    // answer returns at the generation check and does not touch this flag.
    loading_ = false;
    return fetch();
}

// Resolves false at once, with nothing sent, at the end of the list, during a load or when the
// query object is gone. Callers such as scrolled() can therefore ask as often as they like.
Future<bool> ReserveDeskListRp::fetch() {
    if (!hasMore || loading_ || !req_) return Future<bool>::ready(false);
    return load();
}

Future<bool> ReserveDeskListRp::load() {
    loading_ = true;
    // Example: the first load takes 1; a reFetch() while it runs raises the number to 2 and its
    // own load takes 3. The first answer then compares 1 with 3 and is dropped.
    const quint64 generation = ++generation_;
    // A copy, because current() may be edited while the request is out. The page arithmetic and
    // the choice between replacing and appending must follow the query that was sent.
    const ReserveDeskOrderListReq query = req_->current();
    Promise<bool> done;
    ReserveApi().reserveDeskOrderListGet(query).then(this, [this, done, query, generation](const auto& r) {
        // loading_ is left alone here: by now it belongs to the newer load.
        if (generation != generation_) return done.resolve(false);
        const auto* a = r.taken();
        const bool ok = a != nullptr;
        QList<ReserveDeskOrderListItem> rows;
        qint64 count = 0;
        if (a && a->data) {
            rows = a->data->list.value_or(QList<ReserveDeskOrderListItem>{});
            count = a->data->count;
        }
        total = count;
        // Known before the rows are published: the list's footer reads it
        // while it is built from them.
        hasMore = ok && query.page * query.pageSize < count;
        // Moved on only once the page has arrived, and in the working copy alone, so turning a
        // page does not rebuild the query's watchers.
        if (hasMore && req_) req_->current().page = query.page + 1;
        if (query.page == 1) {
            // Asked before the rows are replaced: a list that was empty has no position to give
            // up.
            if (!state().isEmpty()) emit scrollToTop();
            setState(rows);
            if (detail_) {
                if (!rows.isEmpty()) {
                    (void)detail_->fetch(rows.first().id);
                    (void)detail_->fetchGoodsData();
                } else {
                    // No booking matches the query, so the one shown from the former query must
                    // not stay open to operations.
                    detail_->clear();
                }
            }
        } else {
            QList<ReserveDeskOrderListItem> all = state();
            all.append(rows);
            setState(std::move(all));
        }
        // Still set while the rows are published, so a scroll position reported during the rebuild
        // cannot start another load. It is cleared before done resolves, so whoever waited finds
        // loading() false.
        loading_ = false;
        done.resolve(ok);
    });
    return done.future();
}

// Works on a copy and publishes it whole. The loop does not stop at the first match, so a booking
// that appears twice, as when rows shift between two page loads, is updated in both places.
void ReserveDeskListRp::orderUpdate(const ReserveDeskOrderDetailRp& d, qint64 id) {
    QList<ReserveDeskOrderListItem> rows = state();
    for (ReserveDeskOrderListItem& row : rows) {
        if (row.id != id) continue;
        row.reserveTime = d.reserveTime;
        row.status = d.status;
        row.seats = d.seats;
        row.deskName = d.deskName;
        row.area = d.area;
        row.contact = d.contact;
        row.mobile = d.mobile;
    }
    setState(std::move(rows));
}

void ReserveDeskListRp::scrolled(int offset, int maxOffset) {
    // With a maxOffset of 1100 the next page is asked for from offset 980 on. The repeated reports
    // of one scroll cost nothing, since fetch() refuses them during a load.
    if (offset >= maxOffset - 120) (void)fetch();
}

// ---- the day tabs

Future<bool> ReserveDeskDateResp::fetch() {
    Promise<bool> done;
    ReserveApi().reserveDeskOrderListDate().then(this, [this, done](const auto& r) {
        const auto* a = r.taken();
        // A failed answer leaves the tabs, the query and the rows as they were.
        if (!a) return done.resolve(false);
        setState(a->data ? a->data->date : QList<ReserveDeskOrderListDate>{});
        if (!state().isEmpty() && req_) {
            const ReserveDeskOrderListDate& first = state().first();
            // The four fields go in silently and are published once below. The reload is left to
            // list_->reFetch(), which also runs when no tabs came and then uses the query as it
            // stands.
            req_->set(u"startTime"_s, first.startTime, true);
            req_->set(u"endTime"_s, first.endTime, true);
            req_->set(u"timeText"_s, QString(first.date + u' ' + first.week), true);
            req_->set(u"week"_s, first.week, true);
            req_->forceUpdate();
        }
        if (list_) (void)list_->reFetch();
        // Resolves once the tabs are in; the list's own load may still be running.
        done.resolve(true);
    });
    return done.future();
}

void ReserveDeskDateResp::choose(const QString& week) {
    if (!req_) return;
    for (const ReserveDeskOrderListDate& d : state()) {
        if (d.week != week) continue;
        req_->set(u"startTime"_s, d.startTime, true);
        req_->set(u"timeText"_s, QString(d.date + u' ' + d.week), true);
        req_->set(u"week"_s, d.week, true);
        // Must stay the last of the four: it is the one call without noFetch, so it publishes and
        // loads the finished window. Placed earlier, it would send the new start with the old end.
        req_->set(u"endTime"_s, d.endTime);
        return;
    }
}

void ReserveDeskDateResp::chooseRange(const QDateTime& first, const QDateTime& last) {
    if (!req_) return;
    req_->set(u"startTime"_s, QString(dayText(first.date()) + u" 00:00:00"_s), true);
    // The last day counts in full: 1 May to 3 May runs from "2024-05-01 00:00:00" to "2024-05-03
    // 23:59:59".
    req_->set(u"endTime"_s, QString(dayText(last.date()) + u" 23:59:59"_s), true);
    // The caption and the cleared tab go with the query of this load.
    req_->set(u"week"_s, QString(), true);
    const QString from = dayText(first.date()) + u" 00:00:00"_s;
    const QString to = dayText(last.date()) + u" 00:00:00"_s;
    req_->set(u"timeText"_s, QString(formatToChineseDateTime(from, true) + u" - "_s + formatToChineseDateTime(to, true)),
              true);
    // Last for the same reason as endTime in choose(): this call publishes the range and starts
    // the load.
    req_->set(u"timeSpan"_s, QVariantList{first, last});
}

// ---- the booking shown

Future<bool> ReserveDeskDetailRp::fetch(qint64 id, bool updateLs) {
    // Refuses rather than queues. Callers that must not lose their request go through show(), or
    // wait as orderOperated() does.
    if (loading_) return Future<bool>::ready(false);
    loading_ = true;
    // Set before the request goes out: fetchGoodsData() compares its answers with this id, so
    // goods still on their way for the former booking are dropped from here on.
    orderId = id;
    Promise<bool> done;
    ReserveApi().reserveDeskOrderListDetail(id).then(this, [this, done, updateLs](const auto& r) {
        const auto* a = r.taken();
        const bool ok = a && a->data;
        if (ok) {
            detail = *a->data;
            // Remark "靠窗" with the default remarks "生日" and "安静" becomes "靠窗 生日 安静".
            QString text = detail->remark;
            if (!detail->defaultRemark.isEmpty()) text += u' ' + detail->defaultRemark.join(u' ');
            remarkText = text;
            (void)fetchGoodsData();
        }
        // Must come before bump(): orderOperated() may be waiting on that change signal and only
        // goes on when it finds loading_ false.
        loading_ = false;
        bump();
        if (updateLs && detail && list) list->orderUpdate(*detail, orderId);
        done.resolve(ok);
        // The id is taken out before it is used, so a waiting pick runs once; 0 means none waits.
        // If another load has begun in the meantime, show() parks the id again.
        if (const qint64 next = std::exchange(pendingShow_, 0); next > 0) show(next);
    });
    return done.future();
}

Future<QList<ReserveDeskOrderListDateRespNewItem>> ReserveDeskDetailRp::fetchGoodsData(bool isSetCartData) {
    using Goods = QList<ReserveDeskOrderListDateRespNewItem>;
    // Every call asks: a call refused while another ran left Seat & Serve
    // without its pre-order, or the goods of the booking shown before in
    // place of the one tapped. An answer counts only while its booking is
    // still the one shown.
    const qint64 id = orderId;
    // Taken when the goods are asked for, so the cart id belongs to the same booking as the id
    // above even if another booking is shown later.
    const QString cartId = detail ? detail->preOrderCartId : QString();
    Promise<Goods> done;
    ReserveApi().reserveDeskStoreDeskOrderGoodsGetNew(id).then(this, [this, done, cartId, isSetCartData, id](const auto& r) {
        const auto* a = r.taken();
        // A late or failed answer changes nothing and hands back the goods held now, so the
        // caller's future still resolves.
        if (id != orderId || !a) return done.resolve(goodsList);
        goodsList = a->data ? a->data->goods.value_or(Goods{}) : Goods{};
        bump();
        CheckStandNotifier* sale = sale_.sale;
        if (goodsList.isEmpty() || !isSetCartData || !sale) return done.resolve(goodsList);
        // The pre-order comes into the cart: the categories first, then the
        // dine-in totals, then the server's pre-order cart.
        sale->getCategoryList(false).then(this, [this, done, cartId](bool) {
            if (sale_.menu) sale_.menu->setOrderType(2);
            // Looked up again because the sale notifier may have been destroyed while the
            // categories loaded; the QPointer is null then.
            CheckStandNotifier* s = sale_.sale;
            if (!s) return done.resolve(goodsList);
            s->shoppingBagGoodsStatusCheck({.fromOdrStash = true, .isAddPre = true, .preOrderCartId = cartId})
                .then(this, [this, done](bool) { done.resolve(goodsList); });
        });
    });
    return done.future();
}

void ReserveDeskDetailRp::show(qint64 id) {
    if (loading_) {
        pendingShow_ = id;
        return;
    }
    (void)fetch(id);
}

void ReserveDeskDetailRp::clear() {
    // A goods answer still under way for the former booking no longer matches this id and is
    // dropped.
    orderId = 0;
    detail.reset();
    bump();
}

Future<std::optional<bool>> ReserveDeskDetailRp::deskOrderFinish(qint64 id, qint64 finishType, bool isFetch) {
    // One flag guards finish and cancel together. "No value" tells the caller that nothing was
    // sent, which is different from false for an operation that did not go through.
    if (operating_) return Future<std::optional<bool>>::ready(std::nullopt);
    operating_ = true;
    Promise<std::optional<bool>> done;
    // The one way out of this method: 0 is success, any other code is not. operating_ is released
    // here without isFetch; with it, orderOperated() does so, after the booking is read again on
    // success. The caller's result does not wait for that read.
    auto finished = [this, done, isFetch](qint64 code) {
        if (isFetch) (void)orderOperated(code);
        else operating_ = false;
        done.resolve(code == 0);
    };
    ReserveApi().reserveDeskOrderFinish(id, finishType).then(this, [this, id, finished](const ApiOutcome<BaseApiModel>& r) {
        const Unknown* lost = r.unknown();
        // An outcome is taken, refused or unknown. With unknown ruled out, an answer that was not
        // taken has a refusal to read the code from.
        if (!lost) return finished(r.taken() ? 0 : r.refusal()->code);
        // Arrived only sets the booking's state: the booking read again says
        // whether it is; a booking still waiting was never reached.
        reserveBookingAtStore(id).then(this, [this, finished, told = lost->told](const std::optional<ReserveDeskOrderDetailRp>& b) {
            if (b && b->status == reserve_status::arrived) return finished(0);
            if (b) toastOf(told);
            else tellBooking(u"reserve.feedback.finishUnknown"_s);
            // -1 only means "not done": orderOperated() then releases the guard without a toast or
            // a new read.
            finished(-1);
        });
    });
    return done.future();
}

Future<std::optional<bool>> ReserveDeskDetailRp::deskOrderCancel(qint64 id) {
    if (operating_) return Future<std::optional<bool>>::ready(std::nullopt);
    operating_ = true;
    Promise<std::optional<bool>> done;
    // Kept as a lambda because it runs either at once or after the booking has been read.
    // operating_ is already set by then and stays set through a lost answer until cancelSettled()
    // or cancelTold() ends it.
    auto send = [this, id, done] {
        ReserveApi().reserveDeskOrderCancel(id).then(this, [this, id, done](const ApiOutcome<BaseApiModel>& r) {
            if (const Unknown* lost = r.unknown()) return cancelSettled(id, lost->told, done);
            const qint64 code = r.taken() ? 0 : r.refusal()->code;
            (void)orderOperated(code);
            done.resolve(code == 0);
        });
    };
    // Only the booking noted here takes the detour. With 7 noted, a cancel of 9 is sent straight
    // away, while one of 7 reads the booking first.
    if (cancelUnknown_ != id) {
        send();
        return done.future();
    }
    // The last cancel of this booking went unanswered and unread: it is read
    // before anything goes again. Not cancelled, it never reached the store:
    // it goes (a booking seated meanwhile is refused, and the cashier reads why).
    reserveBookingAtStore(id).then(this, [this, id, done, send](const std::optional<ReserveDeskOrderDetailRp>& b) {
        if (b && b->status != reserve_status::cancelled) {
            cancelUnknown_ = 0;
            return send();
        }
        // Found cancelled or again unreadable: no second cancel goes out, and cancelTold() either
        // drops the note or renews it.
        cancelTold(id, b, done);
    });
    return done.future();
}

void ReserveDeskDetailRp::cancelSettled(qint64 id, const QString& told, Promise<std::optional<bool>> done) {
    // A cancel gives a paid deposit back, and any terminal may cancel the
    // booking: one found cancelled is not this cancel's proof.
    reserveBookingAtStore(id).then(this, [this, id, told, done](const std::optional<ReserveDeskOrderDetailRp>& b) {
        if (b && b->status != reserve_status::cancelled) {
            // Still open: the cancel never reached the store.
            toastOf(told);
            (void)orderOperated(-1);
            return done.resolve(false);
        }
        cancelTold(id, b, done);
    });
}

void ReserveDeskDetailRp::cancelTold(qint64 id, const std::optional<ReserveDeskOrderDetailRp>& b,
                                     Promise<std::optional<bool>> done) {
    // Released directly, as this ending does not pass through orderOperated(). It must come before
    // the returns below, or further operations would stay blocked.
    operating_ = false;
    if (!b) {
        // Makes the next cancel of this booking read it before sending anything.
        cancelUnknown_ = id;
        tellBooking(u"reserve.feedback.cancelUnknown"_s);
        return done.resolve(std::nullopt);
    }
    cancelUnknown_ = 0;
    tellBooking(u"reserve.feedback.cancelUnknownCancelled"_s);
    // The booking shown as the store holds it.
    if (id == orderId) (void)fetch(id, true);
    done.resolve(std::nullopt);
}

void ReserveDeskDetailRp::toastOf(const QString& text) const {
    if (Navigator* nav = Global::navigator(); nav && !text.isEmpty()) nav->showToast(text);
}

void ReserveDeskDetailRp::tellBooking(const QString& contentKey, QVariantMap args) const {
    showDeskOutcomeUnknown(u"reserve.feedback.outcomeUnknownTitle"_s, contentKey, std::move(args));
}

// The caller has already set operating_; it is released here on each path. Success shows the toast
// at once, but the future waits for the booking to be read again.
Future<bool> ReserveDeskDetailRp::orderOperated(qint64 code) {
    if (code != 0) {
        operating_ = false;
        return Future<bool>::ready(false);
    }
    if (Navigator* nav = Global::navigator()) nav->showToast(t().reserve.feedback.operationSuccess);
    Promise<bool> done;
    // The guard holds until the booking is read again.
    auto refetch = [this, done] {
        fetch(orderId, true).then(this, [this, done](bool ok) {
            // Released whether or not the read succeeded, so a failed read does not block later
            // operations.
            operating_ = false;
            done.resolve(ok);
        });
    };
    if (!loading_) {
        refetch();
    } else {
        // A read under way would drop this one: wait for it, then read the new state.
        auto retry = std::make_shared<QMetaObject::Connection>();
        *retry = connect(this, &Notifier::changed, this, [this, retry, refetch] {
            // The signal also fires for goods that arrive during the read, so a change alone does
            // not prove that the read has ended.
            if (loading_) return;
            // Disconnected first: the new read ends with a change signal of its own, which would
            // otherwise start yet another read.
            disconnect(*retry);
            refetch();
        });
    }
    return done.future();
}

Future<bool> ReserveDeskDetailRp::deskOrderRefund(qint64 depositOrderId, qint64 bookingId, qint64 needPrint) {
    Promise<bool> done;
    // Added before the check, so a caller that comes during a running refund is answered along
    // with the first.
    refundWaiters_ << done;
    if (refunding_) return done.future();
    refunding_ = true;
    auto answered = [this](bool done) {
        refunding_ = false;
        // The flag and the list are both reset before anyone is answered, so a waiter that starts
        // a new refund from its callback joins a fresh list instead of the one being worked
        // through.
        const QList<Promise<bool>> waiters = std::exchange(refundWaiters_, {});
        for (const Promise<bool>& w : waiters) w.resolve(done);
    };
    reserveDepositRefund(depositOrderId, bookingId, needPrint).then(this, [this, bookingId, answered](const ApiOutcome<BaseApiModel>& r) {
        if (!r.unknown()) return answered(r.taken() != nullptr);
        // Money may have gone back. The booking read again shows whether its
        // deposit is still held; given back, it may have been another
        // terminal's refund, so the cashier is told, not assured.
        reserveBookingAtStore(bookingId).then(this, [this, answered](const std::optional<ReserveDeskOrderDetailRp>& b) {
            // The deposit is still held, so this refund surely did not happen; this is the one
            // lost answer reported as failed.
            if (b && !b->isRefund) return answered(false);
            if (b)
                tellBooking(u"reserve.feedback.refundUnknownGiven"_s,
                            {{u"amount"_s, CurrencyFormat::formatByRef(nullptr, b->refundPrice)}});
            else
                tellBooking(u"reserve.feedback.refundUnknown"_s);
            // True here means "not known to have failed": the alert above has told the cashier
            // what could be found out.
            answered(true);
        });
    });
    return done.future();
}

// ---- texts

QString reserveDeskStatusText(qint64 status) {
    const auto& s = t().reserve.status;
    switch (status) {
    case reserve_status::cancelled: return s.cancelled;
    case reserve_status::notArrived: return s.notArrived;
    case reserve_status::overdue: return s.overdue;
    case reserve_status::arrived: return s.arrived;
    default: return {};
    }
}

std::optional<quint32> reserveDeskStatusColor(qint64 status) {
    // Covers the same four statuses as reserveDeskStatusText(); a status added to one needs its
    // case in the other, or it shows a text without a colour or the reverse.
    switch (status) {
    case reserve_status::cancelled: return 0xFF86909Cu;
    case reserve_status::notArrived: return 0xFFED7B2Fu;
    case reserve_status::overdue: return 0xFFE34D59u;
    case reserve_status::arrived: return 0xFF00A870u;
    default: return std::nullopt;
    }
}

QString reserveDayTabLabel(const QString& week) {
    // The back-end names the days in Chinese ("今天", "明天", "周一"): the
    // app's own word is shown in the language of the screen.
    const QString w = week.trimmed();
    if (w == u"今天") return t().reserve.filter.today;
    if (w == u"明天") return t().reserve.filter.tomorrow;
    const auto& d = t().settings.storeInfo.weekdays;
    // Sunday stands twice because both "日" and "天" are in use for it.
    const std::pair<QStringView, const QString*> days[] = {
        {u"一", &d.monday}, {u"二", &d.tuesday}, {u"三", &d.wednesday}, {u"四", &d.thursday},
        {u"五", &d.friday}, {u"六", &d.saturday}, {u"日", &d.sunday},    {u"天", &d.sunday}};
    for (const QStringView prefix : {QStringView(u"周"), QStringView(u"星期")}) {
        // Exactly one character may follow the prefix: "星期三" has 2 + 1 and leaves "三", Wednesday.
        // "周末" passes the length check but matches no day and falls through to the end.
        if (!w.startsWith(prefix) || w.size() != prefix.size() + 1) continue;
        for (const auto& [day, text] : days)
            if (QStringView(w).mid(prefix.size()) == day) return *text;
    }
    // The label as it came, not the trimmed copy used for comparing.
    return week;
}

QString reserveDeskTimeText(const QString& reserveTime) {
    QDateTime at = QDateTime::fromString(reserveTime, u"yyyy-MM-dd HH:mm"_s);
    // The first pattern must match the whole text, so a time with seconds fails it and needs its
    // own. "2024-05-01 18:30:00" then gives month "5", day "1" and "18:30"; text that fits neither
    // pattern is returned unchanged.
    if (!at.isValid()) at = QDateTime::fromString(reserveTime, u"yyyy-MM-dd HH:mm:ss"_s);
    if (!at.isValid()) return reserveTime;
    return t().reserve.list.timeLabel(QString::number(at.date().month()), QString::number(at.date().day()),
                                      at.time().toString(u"HH:mm"_s));
}

// ---- providers

const Provider<ReserveDeskListReqRp> reserveDeskListReqRpProvider{
    "reserveDeskListReqRpProvider", [](ProviderScope& s) {
        return std::make_shared<ReserveDeskListReqRp>(s.read(storeIdProvider)->state(), kelo::Clock::today());
    }};
const Provider<ReserveDeskDetailRp> reserveDeskDetailRpProvider{
    "reserveDeskDetailRpProvider", [](ProviderScope& s) {
        return std::make_shared<ReserveDeskDetailRp>(
            ReserveDeskDetailRp::Sale{s.read(checkStandNotifierRiver), s.read(keloMenuDatabaseProvider)});
    }};
const Provider<ReserveDeskListRp> reserveDeskListRpProvider{
    "reserveDeskListRpProvider", [](ProviderScope& s) {
        return std::make_shared<ReserveDeskListRp>(s.read(reserveDeskListReqRpProvider), s.read(reserveDeskDetailRpProvider));
    }};
const Provider<ReserveDeskDateResp> reserveDeskDateRespProvider{
    "reserveDeskDateRespProvider", [](ProviderScope& s) {
        return std::make_shared<ReserveDeskDateResp>(s.read(reserveDeskListReqRpProvider), s.read(reserveDeskListRpProvider));
    }};

ProviderScope* reservePageScope(ProviderScope* outer, QObject* page, QDate today) {
    ProviderScope* scope = ProviderScope::nested(outer, page);
    scope->attachTo(page);
    // Without an outer scope the store id is 0 and the sale stays empty, in which case
    // fetchGoodsData() loads goods but never touches a cart.
    const qint64 storeId = outer ? outer->read(storeIdProvider)->state() : 0;
    auto req = std::make_shared<ReserveDeskListReqRp>(storeId, today);
    ReserveDeskDetailRp::Sale sale;
    if (outer) sale = {outer->read(checkStandNotifierRiver), outer->read(keloMenuDatabaseProvider)};
    auto detail = std::make_shared<ReserveDeskDetailRp>(sale);
    auto list = std::make_shared<ReserveDeskListRp>(req.get(), detail.get());
    auto dates = std::make_shared<ReserveDeskDateResp>(req.get(), list.get());
    // The query and the detail are built before the list they point back to, so these links can
    // only be set now. Without them set() would publish without reloading, and a finished
    // operation would not reach the rows.
    req->list = list.get();
    detail->list = list.get();
    // The four know each other only through QPointers, which own nothing, and the local shared
    // pointers end with this function: handing them to the scope is what keeps the set alive.
    scope->overrideWith(reserveDeskListReqRpProvider, req);
    scope->overrideWith(reserveDeskDetailRpProvider, detail);
    scope->overrideWith(reserveDeskListRpProvider, list);
    scope->overrideWith(reserveDeskDateRespProvider, dates);
    return scope;
}

}  // namespace kelo

#include "moc_reserve_list_state.cpp"
