/*
 * Keeps the looked-up ticket, the opened record and the paged records in step with the back-end. A
 * fetch refuses to start while its holder loads, then stores the answer, tells its listeners and
 * resolves its future last, so a waiting caller finds the new state in place. A detail holder that
 * loads successfully first empties its counterpart through the pointer set by setOther(). The
 * record list instead queues a reload that arrives during a load.
 */
#include "pages/verify/api/verify_holders.h"

#include "i18n/translations.h"
#include "router/navigator.h"

#include <QPointer>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

// Without a navigator the refusal is silent; the caller still gets its false.
void invalidCodeToast() {
    if (Navigator* nav = Global::navigator()) nav->showToast(t().verify.scan.invalidVerifyCode, 2000);
}

}  // namespace

std::optional<TicketCode> readTicketCode(const QString& code) {
    if (!code.contains(u"YY"_s)) return std::nullopt;
    const QStringList parts = code.split(u'?');
    TicketCode out{.ticketNumber = parts.first()};
    if (parts.size() == 2) {
        // Set even when the part is no integer: the count then stays empty, equals no number of
        // uses left, and fetch() refuses the code.
        out.countChecked = true;
        bool ok = false;
        const qint64 n = parts.at(1).trimmed().toLongLong(&ok);
        if (ok) out.count = n;
    }
    return out;
}

// ---- TicketDetailRp

Future<bool> TicketDetailRp::fetch(const QString& code) {
    if (loading_) return Future<bool>::ready(false);
    const std::optional<TicketCode> read = readTicketCode(code);
    if (!read) {
        invalidCodeToast();
        return Future<bool>::ready(false);
    }
    loading_ = true;
    Promise<bool> done;
    QPointer<TicketDetailRp> self(this);
    VerifyApi().ticketVerifyDetailGet(read->ticketNumber)
        .then(this, [self, done, read](const ApiOutcome<BaseApiModelEx<TicketVerifyDetailModel>>& outcome) {
            // Cleared before the branches, so a refused claim also lets the next lookup start.
            self->loading_ = false;
            const auto* r = outcome.taken();
            const bool answered = r && r->data;
            // "YY0001?3" with 4 uses left ends here: neither holder changes, changed() is not
            // emitted, and a ticket shown before stays.
            if (answered && read->countChecked && read->count != r->data->surplusVerifyNum) {
                invalidCodeToast();
                done.resolve(false);
                return;
            }
            if (answered) {
                // clear() does not call back into this holder, so the two cannot empty each other
                // in a loop.
                if (self->other_) self->other_->clear();
                self->id_ = r->data->id;
                self->detail_ = *r->data;
            }
            emit self->changed();
            done.resolve(answered);
        });
    return done.future();
}

void TicketDetailRp::clear() {
    id_ = 0;
    detail_.reset();
    emit changed();
}

// ---- TicketRecordDetailRp

Future<bool> TicketRecordDetailRp::fetch(qint64 id) {
    if (loading_) return Future<bool>::ready(false);
    loading_ = true;
    Promise<bool> done;
    QPointer<TicketRecordDetailRp> self(this);
    VerifyApi().ticketRecordDetailGet(id).then(
        this, [self, done, id](const ApiOutcome<BaseApiModelEx<TicketRecordDetailModel>>& outcome) {
            self->loading_ = false;
            const auto* r = outcome.taken();
            const bool answered = r && r->data;
            if (answered) {
                if (self->other_) self->other_->clear();
                // The id asked for, not the answer's; the ticket holder takes its id from the
                // answer.
                self->id_ = id;
                self->detail_ = *r->data;
            }
            emit self->changed();
            done.resolve(answered);
        });
    return done.future();
}

void TicketRecordDetailRp::clear() {
    id_ = 0;
    detail_.reset();
    emit changed();
}

// ---- TicketVerifyRecordRp

Future<bool> TicketVerifyRecordRp::fetch() {
    if (!hasMore_ || loading_) return Future<bool>::ready(false);
    return load();
}

Future<bool> TicketVerifyRecordRp::reFetch() {
    // Set back even while a page loads, because the waiting reload reads page_ when it starts.
    hasMore_ = true;
    page_ = 1;
    if (!loading_) return load();
    // Reloads asked for during one load share this promise: three calls cost one further request.
    if (!trailing_) trailing_ = Promise<bool>();
    return trailing_->future();
}

Future<bool> TicketVerifyRecordRp::load() {
    loading_ = true;
    // Copied, as a reFetch() may set page_ back before the answer comes.
    const qint64 page = page_;
    Promise<bool> done;
    QPointer<TicketVerifyRecordRp> self(this);
    VerifyApi().ticketRecordListGet(page).then(
        this, [self, done, page](const ApiOutcome<BaseApiModelEx<TicketVerifyRecordModel>>& outcome) {
            self->loading_ = false;
            const auto* r = outcome.taken();
            const bool ok = r != nullptr;
            if (self->trailing_) {
                // A reload came meanwhile: this page answers an older request.
                Promise<bool> next = *self->trailing_;
                // Emptied before load(), so a reload asked for during the new load waits for its
                // own turn.
                self->trailing_.reset();
                self->load().then(self.data(), [next](bool v) { next.resolve(v); });
                done.resolve(ok);
                return;
            }
            const bool hasData = r && r->data;
            const QList<ActivityReservationTicketVerifyRecordItem> rows = hasData ? r->data->list : QList<ActivityReservationTicketVerifyRecordItem>{};
            const qint64 count = hasData ? r->data->count : 0;
            // With a count of 45, page 2 gives 40 < 45 and page 3 is next; page 3 gives 60 < 45,
            // the end. A failed answer counts 0 and ends the paging.
            self->hasMore_ = page * 20 < count;
            if (self->hasMore_) self->page_ = page + 1;
            if (page == 1) {
                if (!self->state().isEmpty()) emit self->scrollToTop();
                self->setState(rows);
            } else {
                QList<ActivityReservationTicketVerifyRecordItem> all = self->state();
                all.append(rows);
                self->setState(std::move(all));
            }
            done.resolve(ok);
        });
    return done.future();
}

}  // namespace kelo

#include "moc_verify_holders.cpp"
