/*
 * Loads stored-liquor orders page by page, reads the selected order, and sends take-outs,
 * postponements and deposits, publishing what comes back to the screens. A filter change makes the
 * list read page 1 again, and the first order of that page is then asked for as the detail.
 * Answers arrive later, so callbacks rely on in-flight flags, generation counts and QPointers to
 * tell whether they still matter. When an operation's answer is lost, the order or the member's
 * deposits are read again before anything is told. The scope builders near the end give a page
 * fresh holders; the list has to be built on the very query and detail objects its scope hands
 * out.
 */
#include "pages/save_liquor/state/save_liquor_state.h"

#include "i18n/translations.h"
#include "pages/customer/state/saved_liquor_member.h"
#include "provider/providers.h"
#include "router/navigator.h"
#include "utils/json/model_def.h"

#include <QCoreApplication>
#include <QSet>

#include <limits>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

void saveLiquorToast(const QString& text) {
    if (Navigator* nav = Global::navigator()) nav->showToast(text);
}

// Copies by a round trip through JSON. If that fails the plain value is used, so a setter still
// publishes its change.
template <typename T>
T saveLiquorJsonCopy(const T& value) {
    Result<T> copy = json::copy(value);
    return copy ? *copy : value;
}

}  // namespace

// ---- the list query

void SaveLiquorOrderListReqRp::set(const QString& key, const QString& value) {
    // An unknown key leaves the query's values as they are but still goes back to page 1,
    // publishes and signals.
    SaveLiquorOrderListReq next = state();
    if (key == u"orderNo") next.orderNo = value;
    else if (key == u"memberInfo") next.memberInfo = value;
    // The page is kept twice: page_ moves on as pages load, while the page inside the published
    // state is left alone by that. The list takes page_ when it builds a request.
    page_ = 1;
    next.page = 1;
    setState(saveLiquorJsonCopy(next));
    // Emitted after the new state is in place, because the list answers this signal with
    // reFetch(), which reads state().
    emit filterChanged();
}

// Publishes the same values again without filterChanged, so the orders are not read again.
void SaveLiquorOrderListReqRp::forceUpdate() { setState(saveLiquorJsonCopy(state())); }

// ---- the orders

SaveLiquorOrderListRp::SaveLiquorOrderListRp(SaveLiquorOrderListReqRp* req, SaveLiquorDetailRp* detail)
    : StateNotifier(QList<SaveLiquorOrderListItem>{}), req_(req), detail_(detail) {
    if (req_) connect(req_, &SaveLiquorOrderListReqRp::filterChanged, this, [this] { reFetch(); });
}

Future<bool> SaveLiquorOrderListRp::fetch() {
    // hasMore_ and loading_ keep a scrolling list from asking past the end or asking for the same
    // page twice.
    if (!hasMore_ || loading_ || !req_) return Future<bool>::ready(false);
    loading_ = true;
    SaveLiquorOrderListReq query = req_->state();
    query.page = req_->page();
    // The generation at sending time travels with the request. If reFetch() raises the counter
    // before the answer comes, the two differ and the answer is dropped.
    const int generation = generation_;
    Promise<bool> done;
    QPointer<SaveLiquorOrderListRp> self(this);
    SaveLiquorApi().saveLiquorOrderListGet(query).then(this, [self, query, generation, done](const auto& r) {
        // A dropped answer must leave loading_ alone: by now the flag belongs to the request that
        // replaced this one.
        if (!self || generation != self->generation_) return done.resolve(false);
        self->loading_ = false;
        const auto* a = r.taken();
        const bool ok = a != nullptr;
        const bool hasData = ok && a->data;
        QList<SaveLiquorOrderListItem> rows = hasData && a->data->list ? *a->data->list : QList<SaveLiquorOrderListItem>{};
        // Page 1 replaces the rows and moves the selection to its first order, or clears the
        // detail when there is none. A failed answer counts as no rows. Later pages are appended
        // and leave the selection as it is.
        if (query.page <= 1) {
            // Tested before setState(), while state() still holds the old rows; after it, the new
            // rows would be tested instead.
            if (!self->state().isEmpty()) emit self->scrollToTop();
            self->setState(rows);
            if (self->detail_) {
                if (!rows.isEmpty()) self->detail_->fetch(rows.first().id);
                else self->detail_->clear();
            }
        } else {
            QList<SaveLiquorOrderListItem> all = self->state();
            all.append(rows);
            self->setState(all);
        }
        const qint64 count = hasData ? a->data->count : 0;
        // With a page size of 10 and a count of 25, page 2 gives 20 < 25, so page 3 is next; page
        // 3 gives 30 < 25, which is false, and paging ends. Without data the count is 0, so paging
        // stops until reFetch() sets hasMore_ again.
        self->hasMore_ = query.page * query.pageSize < count;
        // Moved in place rather than through set(), which would go back to page 1 and start a new
        // read of the list.
        if (self->hasMore_ && self->req_) self->req_->setPageInPlace(query.page + 1);
        emit self->changed();
        done.resolve(ok);
    });
    return done.future();
}

Future<bool> SaveLiquorOrderListRp::reFetch() {
    // A page still on its way belongs to the query before: its answer is dropped.
    ++generation_;
    // The old request may still be running, but its answer can no longer count. Without clearing
    // both flags, fetch() would return false at once.
    loading_ = false;
    hasMore_ = true;
    // A refresh without a filter change does not pass through set(), so the page reached by
    // scrolling has to be put back here.
    if (req_) req_->setPageInPlace(1);
    return fetch();
}

// ---- the selected order

QList<SaveLiquorRecordGoods> SaveLiquorDetailRp::workingLinesOf(const SaveLiquorOrderDetailResp& detail) {
    // Builds the editable lines in the order of the stored goods. The quantity starts at 0 and the
    // postponement date at the present expiry date, so an untouched line asks for no change.
    QList<SaveLiquorRecordGoods> lines;
    lines.reserve(detail.orderGoods.size());
    for (const SaveLiquorOrderGoods& g : detail.orderGoods) {
        SaveLiquorRecordGoods line;
        line.expireDate = g.expireDate;
        line.goodsId = g.goodsId;
        line.goodsName = g.goodsName;
        line.num = 0;
        line.optionId = g.optionId;
        line.optionName = g.optionName;
        line.postponeDate = g.expireDate;
        line.surplusNum = g.surplusNum;
        line.goodsImage = g.goodsImage;
        lines.append(line);
    }
    return lines;
}

Future<bool> SaveLiquorDetailRp::fetch(qint64 id) {
    if (loading_) return Future<bool>::ready(false);
    loading_ = true;
    // The selection moves at once, while id_ waits for the detail. With order 7 shown and order 9
    // asked for, selectedId_ is 9 and id_ is still 7; if the read fails, selectedId_ goes back to
    // 7.
    selectedId_ = id;
    Promise<bool> done;
    QPointer<SaveLiquorDetailRp> self(this);
    api_.saveLiquorOrderListDetail(id).then(this, [self, id, done](const auto& r) {
        if (!self) return done.resolve(false);
        const auto* a = r.taken();
        const bool ok = a != nullptr;
        // Cleared before changed() goes out, because the one-time listeners in takeoutLost() and
        // orderOperated() ignore that signal while loading_ is set.
        self->loading_ = false;
        if (ok && a->data) {
            self->selectedId_ = id;
            self->showDetail(*a->data);
        } else {
            // The shown order stays the selected one.
            self->selectedId_ = self->detail_ ? self->id_ : 0;
            emit self->changed();
        }
        // True says the answer was taken, not that a detail was in it. Callers that need the order
        // itself check detail_ or unsettledTakeout_ as well.
        done.resolve(ok);
    });
    return done.future();
}

void SaveLiquorDetailRp::showDetail(const SaveLiquorOrderDetailResp& detail) {
    // The order read again: a take-out of it left unknown is now told from what it holds.
    if (detail.id == unsettledTakeout_) unsettledTakeout_ = 0;
    // The id, the detail and the working lines are replaced together before changed(), so a
    // listener does not meet one order's id with another's lines. Edits made to the earlier
    // working lines are lost here.
    id_ = detail.id;
    // Covers a detail handed in directly, with no fetch() before it to set the selection.
    if (selectedId_ == 0) selectedId_ = detail.id;
    detail_ = detail;
    operateGoods_ = workingLinesOf(detail);
    emit changed();
}

// An unsettled take-out stays marked, since emptying the pane says nothing about what that order
// holds.
void SaveLiquorDetailRp::clear() {
    id_ = 0;
    selectedId_ = 0;
    detail_.reset();
    emit changed();
}

Future<std::optional<ApiOutcome<BaseApiModel>>> SaveLiquorDetailRp::saveLiquorGetLiquor(const SaveLiquorGetLiquorReq& req) {
    using Outcome = std::optional<ApiOutcome<BaseApiModel>>;
    // Take-out and postponement share operating_, so one blocks the other. An empty optional tells
    // the caller that nothing was sent, unlike an outcome that holds a refusal.
    if (operating_) return Future<Outcome>::ready(std::nullopt);
    operating_ = true;
    Promise<Outcome> done;
    QPointer<SaveLiquorDetailRp> self(this);
    api_.saveLiquorGetLiquor(req).then(this, [self, done, req](const ApiOutcome<BaseApiModel>& r) {
        // Both branches take over operating_ and clear it when they are done. The caller gets its
        // outcome right below, so the flag may still be set then because the order is being read
        // again.
        if (self && r.unknown()) self->takeoutLost(req);
        else if (self) self->orderOperated(saveLiquorCode(r));
        done.resolve(r);
    });
    return done.future();
}

void SaveLiquorDetailRp::takeoutLost(const SaveLiquorGetLiquorReq& req) {
    // What was asked may have been taken out: the order is read again and
    // what it holds told; until that read, no take-out of it goes.
    unsettledTakeout_ = req.orderId;
    QPointer<SaveLiquorDetailRp> self(this);
    // Shared by both ways of reading the order again. The flag is cleared before the navigator is
    // looked up, so that a missing navigator does not leave operations blocked.
    const auto tell = [self, req](bool read) {
        if (!self) return;
        self->operating_ = false;
        Navigator* nav = Global::navigator();
        if (!nav) return;
        const auto& tr = t().saveLiquor.takeout;
        // A read can succeed without carrying a detail, or bring a different order. In both cases
        // showDetail() has not cleared the mark, so the cashier is told that the order could not
        // be read.
        if (!read || self->unsettledTakeout_ == req.orderId || !self->detail_) {
            nav->showAlert({.title = tr.lostUnknownTitle, .content = tr.lostUnknownUnread, .height = 200, .hideCancel = true});
            return;
        }
        // One line for each stored entry that matches an asked one by goods and option, with what
        // is left of it. Entries the order no longer lists get no line.
        QStringList lines;
        for (const SaveLiquorRecordGoods& asked : req.goodsData)
            for (const SaveLiquorOrderGoods& g : self->detail_->orderGoods)
                if (g.goodsId == asked.goodsId && g.optionId == asked.optionId)
                    lines << tr.lostLine(g.optionName.isEmpty() ? g.goodsName : g.goodsName + u' ' + g.optionName,
                                         QString::number(g.surplusNum));
        nav->showAlert({.title = tr.lostUnknownTitle, .content = tr.lostUnknown(lines.join(u'\n')), .height = 240,
                        .hideCancel = true});
    };
    // A detail already on its way is the one asked for: its answer tells.
    if (loading_) {
        // The helper object is the connection's context, so deleting it ends the connection. As a
        // child of this holder it also goes away with it.
        auto* once = new QObject(this);
        connect(this, &Notifier::changed, once, [this, once, tell] {
            if (loading_) return;
            once->deleteLater();
            // The detail on its way may be of another order. The mark being 0 is the proof that
            // the order in question was read.
            tell(unsettledTakeout_ == 0);
        });
        return;
    }
    fetch(req.orderId).then(this, tell);
}

// Resolves true on code 0 without waiting for the detail to be read again. After a lost answer it
// resolves only once that read has been compared with the dates sent.
Future<bool> SaveLiquorDetailRp::saveLiquorPostpone(const SaveLiquorPostponeReq& req) {
    if (operating_) return Future<bool>::ready(false);
    operating_ = true;
    Promise<bool> done;
    QPointer<SaveLiquorDetailRp> self(this);
    api_.saveLiquorPostpone(req).then(this, [self, done, req](const ApiOutcome<BaseApiModel>& r) {
        if (!self) return done.resolve(false);
        // An answer that is not unknown settles the matter: orderOperated() takes over the flag
        // and the code decides the result.
        if (!r.unknown()) {
            const qint64 code = saveLiquorCode(r);
            self->orderOperated(code);
            return done.resolve(code == 0);
        }
        // Sending it again does no harm, but what may have been done is not
        // told as failed: the dates the order holds now tell.
        self->fetch(req.orderId).then(self, [self, done, req](bool read) {
            if (!self) return done.resolve(false);
            self->operating_ = false;
            const auto& tr = t().saveLiquor.postpone;
            // A read that brought no detail, or left another order shown, proves nothing about
            // these dates, so the outcome is told as unknown.
            if (!read || !self->detail_ || self->detail_->id != req.orderId) {
                saveLiquorToast(tr.lostUnknown);
                return done.resolve(false);
            }
            // One asked line that still holds a different date is enough to call the postponement
            // not done. With two lines sent and one of them unchanged, the result is false.
            for (const SaveLiquorRecordGoods& asked : req.goodsData)
                for (const SaveLiquorOrderGoods& g : self->detail_->orderGoods)
                    if (g.goodsId == asked.goodsId && g.optionId == asked.optionId && g.expireDate != asked.postponeDate) {
                        saveLiquorToast(tr.lostNotPostponed);
                        return done.resolve(false);
                    }
            saveLiquorToast(t().saveLiquor.feedback.operationSuccess);
            done.resolve(true);
        });
    });
    return done.future();
}

// Expects operating_ to be set by the caller and sees to its clearing. A code other than 0 gives
// neither toast nor read here; the caller has the outcome to act on.
void SaveLiquorDetailRp::orderOperated(qint64 code) {
    if (code != 0) {
        operating_ = false;
        return;
    }
    saveLiquorToast(t().saveLiquor.feedback.operationSuccess);
    // A detail already on its way is the one asked for; the flag waits for it.
    if (loading_) {
        // changed() can also come from elsewhere while the detail is still loading, so the helper
        // stays connected until loading_ is off.
        auto* once = new QObject(this);
        connect(this, &Notifier::changed, once, [this, once] {
            if (loading_) return;
            operating_ = false;
            once->deleteLater();
        });
        return;
    }
    QPointer<SaveLiquorDetailRp> self(this);
    // Reads the shown order again, and the flag clears whether or not that read succeeds, so a
    // failed read does not block later operations.
    fetch(id_).then(this, [self](bool) {
        if (self) self->operating_ = false;
    });
}

// ---- the deposit request

void SaveLiquorOrderSaveReq::setDesk(qint64 id, const QString& text) {
    // The text is not part of the request. It is set before the state is published, so a listener
    // that redraws finds the id and its text in step.
    deskText = text;
    SaveLiquorOrderCreateReq next = state();
    next.deskId = id;
    setState(saveLiquorJsonCopy(next));
}

void SaveLiquorOrderSaveReq::setCabinetNumber(qint64 id, const QString& text) {
    cabinetText = text;
    SaveLiquorOrderCreateReq next = state();
    next.cabinetNumberId = id;
    setState(saveLiquorJsonCopy(next));
}

void SaveLiquorOrderSaveReq::setRelatedOrder(qint64 id, const QString& text) {
    relatedOrderText = text;
    SaveLiquorOrderCreateReq next = state();
    next.orderId = id;
    setState(saveLiquorJsonCopy(next));
}

void SaveLiquorOrderSaveReq::setRemark(const QString& remark) {
    SaveLiquorOrderCreateReq next = state();
    next.remark = remark;
    setState(saveLiquorJsonCopy(next));
}

// Replaces the whole list of goods; to change one line, pass the full list with that line changed.
void SaveLiquorOrderSaveReq::setGoods(QList<SaveLiquorOrderGoods> lines) {
    SaveLiquorOrderCreateReq next = state();
    next.goodsData = std::move(lines);
    setState(saveLiquorJsonCopy(next));
}

void SaveLiquorOrderSaveReq::forceUpdate() { setState(saveLiquorJsonCopy(state())); }

namespace {

// A deposit whose answer was lost: the member's deposits listed before it,
// those the cashier has been shown since, and what was sent. It stays until
// a read of the member's deposits settles it, for the life of the process.
struct SaveLiquorLostDeposit {
    qint64 memberId = 0;
    QString mobile;
    // With 1 and 2 listed before and 1, 2 and 3 listed now, 3 is the possible leftover of the lost
    // deposit. Once shown to the cashier it also goes into told.
    QSet<qint64> before;
    QSet<qint64> told;
};
// One slot shared by the whole process, so a reopened page finds what an earlier one left. It can
// be reset or replaced while a read is on its way, so callbacks look it up again instead of
// keeping what they saw.
std::optional<SaveLiquorLostDeposit>& saveLiquorLostDeposit() {
    static std::optional<SaveLiquorLostDeposit> lost;
    return lost;
}

// The member's deposits, newest first; none when they could not be read.
Future<std::optional<QList<SaveLiquorOrderListItem>>> saveLiquorDepositsOf(const QString& mobile) {
    SaveLiquorOrderListReq req;
    req.memberInfo = mobile;
    req.page = 1;
    return SaveLiquorApi().saveLiquorOrderListGet(req).map(
        [](const ApiOutcome<BaseApiModelEx<SaveLiquorOrderListResp>>& r) -> std::optional<QList<SaveLiquorOrderListItem>> {
            const auto* a = r.taken();
            if (!a) return std::nullopt;
            // An answer without rows becomes an empty list, not nullopt. The difference matters:
            // an empty list lets a deposit go, while nullopt holds it back.
            return a->data && a->data->list ? *a->data->list : QList<SaveLiquorOrderListItem>{};
        });
}

QSet<qint64> saveLiquorIds(const QList<SaveLiquorOrderListItem>& list) {
    QSet<qint64> ids;
    for (const auto& o : list) ids.insert(o.id);
    return ids;
}

void saveLiquorTellLost(const QString& content) {
    if (Navigator* nav = Global::navigator())
        nav->showAlert({.title = t().saveLiquor.add.lostUnknownTitle, .content = content, .height = 220, .hideCancel = true});
}

}  // namespace

// Takes sending_ and gets a list of the member's deposits before handing over to send(). Paths
// that end here without sending clear the flag themselves; otherwise send() does it.
Future<SaveLiquorDepositSent> SaveLiquorOrderSaveReq::fetch(qint64 memberId, const QString& mobile) {
    // A second Confirm while the deposit is on its way would store it twice.
    if (sending_) return Future<SaveLiquorDepositSent>::ready(SaveLiquorDepositSent::busy);
    sending_ = true;
    Promise<SaveLiquorDepositSent> done;
    QPointer<SaveLiquorOrderSaveReq> self(this);
    const std::optional<SaveLiquorLostDeposit>& lost = saveLiquorLostDeposit();
    if (lost && lost->memberId == memberId) {
        // The member's deposit lost before is read first: sent only when
        // nothing shows it stored, or when the cashier says so.
        saveLiquorDepositsOf(lost->mobile).then(this, [self, done, memberId, mobile](const auto& now) {
            std::optional<SaveLiquorLostDeposit>& lost = saveLiquorLostDeposit();
            // The lost deposit was settled or replaced during the read. Passing no list makes
            // send() read one for the mobile given now, as the read just made was for the lost
            // deposit's mobile.
            if (!lost || lost->memberId != memberId) return self->send(memberId, mobile, std::nullopt, done);
            const auto& tr = t().saveLiquor.add;
            // Unread, the lost deposit stays on record and nothing is sent, so the next Confirm
            // tries the read again.
            if (!now) {
                self->sending_ = false;
                saveLiquorTellLost(tr.lostUnknownUnread);
                return done.resolve(SaveLiquorDepositSent::unknown);
            }
            QSet<qint64> fresh;
            QStringList shown;
            // The list was asked for by mobile, so the member id is compared too before an order
            // counts as this member's.
            for (const SaveLiquorOrderListItem& o : *now)
                if (!lost->before.contains(o.id) && o.memberId == memberId) {
                    fresh.insert(o.id);
                    shown << tr.lostOrderLine(o.orderNo, o.createTime);
                }
            // Nothing new means the lost deposit was not stored. The list just read also serves as
            // the starting point for the new deposit.
            if (fresh.isEmpty()) {
                lost.reset();
                return self->send(memberId, mobile, saveLiquorIds(*now), done);
            }
            // If 3 is new and told is empty, 3 is shown and nothing is sent. At the next Confirm,
            // 3 minus told leaves nothing and the question below is asked; if 4 has appeared
            // meanwhile, it is shown first. The copy is needed because subtract() changes the set
            // it is called on.
            if (!QSet<qint64>(fresh).subtract(lost->told).isEmpty()) {
                lost->told.unite(fresh);
                self->sending_ = false;
                saveLiquorTellLost(tr.lostUnknown(shown.join(u'\n')));
                return done.resolve(SaveLiquorDepositSent::unknown);
            }
            // Only what the cashier was shown: stored again once the cashier says so.
            const QSet<qint64> before = saveLiquorIds(*now);
            Navigator* nav = Global::navigator();
            if (!nav) {
                self->sending_ = false;
                return done.resolve(SaveLiquorDepositSent::unknown);
            }
            nav->showAlert({.title = tr.lostUnknownTitle, .content = tr.saveAgainAsk(shown.join(u'\n')), .height = 220,
                            .confirmText = tr.saveAgain})
                .then(self, [self, done, memberId, mobile, before](DialogResult answer) {
                    // Any answer but 1 sends nothing and keeps the lost deposit on record, so the
                    // next Confirm goes through the same check.
                    if (answer != 1) {
                        self->sending_ = false;
                        return done.resolve(SaveLiquorDepositSent::unknown);
                    }
                    // The cashier's word settles the old deposit. It is forgotten before sending,
                    // as send() may put a new lost one in the same slot.
                    saveLiquorLostDeposit().reset();
                    self->send(memberId, mobile, before, done);
                });
        });
        return done.future();
    }
    // The member's deposits before this one: one new since is what a lost
    // answer may have left.
    saveLiquorDepositsOf(mobile).then(this, [self, done, memberId, mobile](const auto& before) {
        if (!before) {
            self->sending_ = false;  // the client has told why; nothing was sent
            return done.resolve(SaveLiquorDepositSent::refused);
        }
        self->send(memberId, mobile, saveLiquorIds(*before), done);
    });
    return done.future();
}

// Expects sending_ to be set already, and clears it and resolves done on each way out. Without a
// list it reads one and calls itself again with it, so the second call goes straight to sending.
void SaveLiquorOrderSaveReq::send(qint64 memberId, const QString& mobile, std::optional<QSet<qint64>> before,
                                  Promise<SaveLiquorDepositSent> done) {
    if (!before) {
        // Read again: the lost one settled meanwhile by another page.
        saveLiquorDepositsOf(mobile).then(this, [this, memberId, mobile, done](const auto& now) {
            if (!now) {
                sending_ = false;
                return done.resolve(SaveLiquorDepositSent::refused);
            }
            send(memberId, mobile, saveLiquorIds(*now), done);
        });
        return;
    }
    // The member is filled in on a copy, so the published state stays as the page edited it.
    SaveLiquorOrderCreateReq body = state();
    body.memberId = memberId;
    body.cabinetId = 0;
    QPointer<SaveLiquorOrderSaveReq> self(this);
    const QSet<qint64> listed = *before;
    // Held by the application: a lost answer is kept even when the page closed meanwhile.
    api_.saveLiquorOrderCreate(body).then(qApp, [self, done, memberId, mobile, listed](const ApiOutcome<BaseApiModel>& r) {
        // Taken or refused, the outcome is known and nothing has to be remembered. What passes
        // this point is a lost answer.
        if (r.taken() || r.refusal()) {
            if (self) self->sending_ = false;
            return done.resolve(r.taken() ? SaveLiquorDepositSent::saved : SaveLiquorDepositSent::refused);
        }
        // Recorded before the deposits are read again, so that if this read fails too, the next
        // Confirm still knows about the loss.
        saveLiquorLostDeposit() = SaveLiquorLostDeposit{.memberId = memberId, .mobile = mobile, .before = listed, .told = {}};
        saveLiquorDepositsOf(mobile).then(qApp, [self, done, memberId](const auto& now) {
            // Cleared only after the second read, so a Confirm pressed in between gets busy
            // instead of starting another deposit.
            if (self) self->sending_ = false;
            std::optional<SaveLiquorLostDeposit>& lost = saveLiquorLostDeposit();
            const auto& tr = t().saveLiquor.add;
            // Resolved as unknown even if the read then shows that nothing was stored; the cashier
            // learns that from the toast or alert below.
            done.resolve(SaveLiquorDepositSent::unknown);
            if (!lost || lost->memberId != memberId) return;
            if (!now) return saveLiquorTellLost(tr.lostUnknownUnread);
            QStringList shown;
            for (const SaveLiquorOrderListItem& o : *now)
                if (!lost->before.contains(o.id) && o.memberId == memberId) {
                    // Marked as told because the same orders are shown below. The next Confirm
                    // then asks whether to store again instead of only listing them once more.
                    lost->told.insert(o.id);
                    shown << tr.lostOrderLine(o.orderNo, o.createTime);
                }
            if (shown.isEmpty()) {
                // Nothing new for the member: the deposit was not stored.
                lost.reset();
                saveLiquorToast(tr.lostNotSaved);
                return;
            }
            // New since, each may be this deposit or another terminal's.
            saveLiquorTellLost(tr.lostUnknown(shown.join(u'\n')));
        });
    });
}

// ---- the settings

Future<bool> SaveLiquorGetSetting::fetch() {
    // The result follows the answer's code, while the state changes only when settings came with
    // it. A code of 0 without data gives true and leaves known() as it was.
    Promise<bool> done;
    QPointer<SaveLiquorGetSetting> self(this);
    api_.getSaveLiquorSetting().then(this, [self, done](const auto& r) {
        if (const auto* a = r.taken(); self && a && a->data) {
            // Set before publishing, so a listener that checks known() during the change sees
            // true.
            self->known_ = true;
            self->setState(*a->data);
        }
        done.resolve(saveLiquorCode(r) == 0);
    });
    return done.future();
}

// ---- the records

Future<bool> SaveLiquorOrderRecordRp::fetch(qint64 recordType) {
    recordType_ = recordType;
    // Unlike the order list, a new request is not held back by one in flight. Choosing type 1 and
    // then type 2 gives generations 1 and 2, and the answer to 1 is dropped even if it comes last.
    const int generation = ++generation_;
    // With the detail holder gone or no order shown, the request goes out with order id 0.
    const qint64 orderId = detail_ ? detail_->id() : 0;
    Promise<bool> done;
    QPointer<SaveLiquorOrderRecordRp> self(this);
    api_.orderRecordGet(orderId, recordType).then(this, [self, generation, done](const auto& r) {
        const auto* a = r.taken();
        const bool ok = a != nullptr;
        // Only the tab chosen last fills the table.
        if (!self || generation != self->generation_) return done.resolve(ok);
        // Records without goods are left out. A failed answer leaves this list empty and so
        // empties the table, rather than keeping rows of another type.
        QList<SaveLiquorRecord> kept;
        if (ok && a->data && a->data->list)
            for (const SaveLiquorRecord& rec : *a->data->list)
                if (!rec.goodsInfo.isEmpty()) kept.append(rec);
        self->setState(kept);
        done.resolve(ok);
    });
    return done.future();
}

// ---- providers and scopes

const Provider<SaveLiquorOrderListReqRp> saveLiquorOrderListReqRpProvider{
    "saveLiquorOrderListReqRpProvider", [](ProviderScope&) { return std::make_shared<SaveLiquorOrderListReqRp>(); }};
const Provider<SaveLiquorDetailRp> saveLiquorDetailRpProvider{
    "saveLiquorDetailRpProvider", [](ProviderScope&) { return std::make_shared<SaveLiquorDetailRp>(); }};
const Provider<SaveLiquorOrderListRp> saveLiquorOrderListRpProvider{
    "saveLiquorOrderListRpProvider", [](ProviderScope& s) {
        // Reads both holders from the same scope, so the list listens to the query the filter
        // edits and fills the detail the panels show.
        return std::make_shared<SaveLiquorOrderListRp>(s.read(saveLiquorOrderListReqRpProvider),
                                                       s.read(saveLiquorDetailRpProvider));
    }};
const Provider<SaveLiquorOrderSaveReq> saveLiquorOrderSaveReqProvider{
    "saveLiquorOrderSaveReqProvider", [](ProviderScope&) { return std::make_shared<SaveLiquorOrderSaveReq>(); }};
const Provider<SaveLiquorGetSetting> saveLiquorGetSettingProvider{
    "saveLiquorGetSettingProvider", [](ProviderScope&) { return std::make_shared<SaveLiquorGetSetting>(); }};

ProviderScope* saveLiquorPageScope(ProviderScope* outer, QObject* page) {
    ProviderScope* scope = ProviderScope::nested(outer, page);
    scope->attachTo(page);
    // Query and detail are made first because the list takes plain pointers to them. Giving the
    // scope other objects than the list got would leave the filter without effect on the orders.
    auto req = std::make_shared<SaveLiquorOrderListReqRp>();
    auto detail = std::make_shared<SaveLiquorDetailRp>();
    scope->overrideWith(saveLiquorOrderListReqRpProvider, req);
    scope->overrideWith(saveLiquorDetailRpProvider, detail);
    scope->overrideWith(saveLiquorOrderListRpProvider, std::make_shared<SaveLiquorOrderListRp>(req.get(), detail.get()));
    scope->overrideWith(saveLiquorOrderSaveReqProvider, std::make_shared<SaveLiquorOrderSaveReq>());
    scope->overrideWith(saveLiquorGetSettingProvider, std::make_shared<SaveLiquorGetSetting>());
    return scope;
}

// The list, its query and the detail are not overridden here; only what the deposit edits or shows
// by itself is new.
ProviderScope* saveLiquorDepositScope(ProviderScope* outer, QObject* page) {
    ProviderScope* scope = ProviderScope::nested(outer, page);
    scope->attachTo(page);
    scope->overrideWith(saveLiquorOrderSaveReqProvider, std::make_shared<SaveLiquorOrderSaveReq>());
    scope->overrideWith(saveLiquorGetSettingProvider, std::make_shared<SaveLiquorGetSetting>());
    // The same key object goes to the scope and to the customer holder, so both work on one key.
    // Without an outer scope the holder is given no preferences.
    auto key = std::make_shared<SaveLiquorMemberDrawerCardKey>();
    scope->overrideWith(saveLiquorMemberDrawerCardKeyProvider, key);
    scope->overrideWith(saveLiquorCustomerInfoRpProvider,
                        std::make_shared<SaveLiquorCustomerInfoRp>(key.get(), outer ? outer->read(sharedPreferencesProvider)
                                                                                    : nullptr));
    return scope;
}

// ---- small rules

QString saveLiquorMaskedMobile(const QString& mobile) {
    // "12345678901" becomes "123****8901". "1234567" becomes "123****", as nothing follows the 7th
    // digit, and "123456" gives the same text, with its last three digits dropped.
    if (mobile.size() < 7) return mobile.left(3) + u"****"_s;
    return mobile.left(3) + u"****"_s + mobile.mid(7);
}

// With a max of 5, "12ab" reads 12 and gives 5, "3 x" gives 3, and "x3" or "-3" gives 0 because
// reading stops at the first character.
qint64 saveLiquorClampedQty(const QString& text, qint64 max) {
    qint64 value = 0;
    for (QChar c : text) {
        // QChar::isDigit() also accepts digits of other scripts, for which subtracting '0' would
        // give a wrong value, so only ASCII digits pass.
        if (!c.isDigit() || c.unicode() > 0x7f) break;
        const int d = c.unicode() - u'0';
        // Past the bound there is nothing more to read: the bound holds.
        if (value > (std::numeric_limits<qint64>::max() - d) / 10) {
            value = std::numeric_limits<qint64>::max();
            break;
        }
        value = value * 10 + d;
    }
    // A negative max counts as 0, which keeps the result from going below 0.
    if (max < 0) max = 0;
    return std::min(value, max);
}

QString saveLiquorDeskText(qint64 floor, const QString& area, const QString& title) {
    const auto& tr = t().saveLiquor.add;
    // Floor 2 puts the floor part before area and title; floor 0 or a negative one leaves just
    // area and title.
    return (floor >= 1 ? tr.floorWithDivider(floor) : QString()) + tr.deskWithArea(area, title);
}

}  // namespace kelo

#include "moc_save_liquor_state.cpp"
