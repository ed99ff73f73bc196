#pragma once
// The paged record lists of a member: a request holder (the filters, the date
// range, the page) and a list holder (the rows loaded so far), one pair per
// record kind.
//
// The list does not watch its request: whatever should reload the list
// calls it. A fetch asks for the request's page; page 1 replaces the rows,
// a later page appends them; more rows exist while page × pageSize is below
// the answer's count, and then the request's page moves on by one in place,
// unannounced, so the filter controls do not rebuild. One fetch runs at a
// time: a fetch asked for meanwhile answers false at once. A failed or
// unreadable answer counts as an empty page with a count of 0, so it empties
// a first page and stops paging until the next filter change or reset.
//
// A filter change or reset made while a page loads is not lost: once that
// load ends the list starts again from page 1 with the changed request.
//
//   auto* req = new BalanceLogReqRp(member, kelo::Clock::now(), this);
//   auto* list = new BalanceLogRp(req, std::make_shared<CustomerApi>(), this);
//   list->fetch().then(this, [](bool ok) { ... });
#include "provider/notifier.h"
#include "pages/customer/apis/envelope_outcome.h"
#include "request/api_outcome.h"
#include "utils/future.h"
#include "utils/json/model.h"
#include "utils/result.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <optional>
#include <utility>

namespace kelo {

// A copy through the request's writer and reader: every copy is a new object
// (the request itself when the copy fails, which its own writing never does).
template <typename Req>
Req memberListRequestCopy(const Req& req) {
    Result<Req> copy = json::copy(req);
    return copy ? *copy : req;
}

// The value setters of the filter keys: a null or invalid value is none
// where the key takes none, and leaves a key that does not take none as it was.
void memberListSetText(std::optional<QString>& field, const QVariant& value);
void memberListSetInt(std::optional<qint64>& field, const QVariant& value);
void memberListSetInt(qint64& field, const QVariant& value);
void memberListSetFlag(std::optional<bool>& field, const QVariant& value);
// A list of date-times (QList<QDateTime> or a list of date-time variants).
void memberListSetSpan(std::optional<QList<QDateTime>>& field, const QVariant& value);

class MemberListBase : public Notifier {

public:
    using Notifier::Notifier;
    bool hasMore() const { return hasMore_; }
    void setHasMore(bool more) { hasMore_ = more; }
    bool loading() const { return loading_; }
    // The request changed: page 1 again, now or once the running load ends.
    void fetchAfterChange();

protected:
    virtual void startFetch() = 0;
    // After a load ends: the change that came meanwhile.
    void runPendingChange();

    bool hasMore_ = true;
    bool loading_ = false;
    bool pendingChange_ = false;
};

// The request holder. The state is the request the list sends; operations
// change it in place or replace it with a copy, which announces it.
template <typename Req>
class MemberListReqRp : public Notifier {
public:
    explicit MemberListReqRp(Req initial, QObject* parent = nullptr)
        : Notifier(parent), initial_(std::move(initial)), state_(memberListRequestCopy(initial_)) {}

    const Req& state() const { return state_; }
    // The request object itself: the list pages on it in place.
    Req& current() { return state_; }
    // Counts the replacements of the request object: a load that began
    // before one does not move the new request's page.
    quint64 generation() const { return generation_; }
    // Raised by every reset; the filter row is keyed by it, so a reset
    // builds its controls afresh with their defaults.
    int resetCount() const { return resetCount_; }
    // Replaces the state by a copy of itself, which announces it.
    void forceUpdate() { replaceState(memberListRequestCopy(state_)); }

protected:
    Req& initialRequest() { return initial_; }
    void replaceState(Req next) {
        state_ = std::move(next);
        ++generation_;
        emit changed();
    }
    // The template request as a new state.
    void restoreInitial() { replaceState(memberListRequestCopy(initial_)); }
    void countReset() { ++resetCount_; }

private:
    Req initial_;
    Req state_;
    quint64 generation_ = 0;
    int resetCount_ = 0;
};

// The list holder of a paged record kind. `Envelope` is the answer's model:
// a code and an optional data with `count` and `list`.
template <typename Req, typename Envelope>
class MemberPagedListRp : public MemberListBase {
public:
    using Model = typename decltype(Envelope::data)::value_type;
    using Row = typename decltype(Model::list)::value_type;
    using Call = std::function<Future<ApiOutcome<Envelope>>(Req&)>;

    MemberPagedListRp(MemberListReqRp<Req>* req, Call call, QObject* parent = nullptr)
        : MemberListBase(parent), req_(req), call_(std::move(call)) {}

    const QList<Row>& state() const { return rows_; }
    MemberListReqRp<Req>* request() const { return req_; }
    // The disposal of the holder's client: an answer still coming, and every
    // later fetch, count as absent.
    void dropApi() { call_ = nullptr; }

    // Loads the next page; true when an answer with code 0 arrived.
    Future<bool> fetch() { return load(); }

protected:
    void startFetch() override { (void)load(); }
    // Runs once the rows of an answer are in (`data` null when the answer
    // was absent or failed), before paging moves on.
    virtual void pageTaken(const Model* /*data*/, bool /*firstPage*/) {}
    void replaceRows(QList<Row> rows) {
        rows_ = std::move(rows);
        emit changed();
    }
    QList<Row>& rows() { return rows_; }

    Future<bool> load() {
        if (!hasMore_ || loading_ || !req_) return Future<bool>::ready(false);
        loading_ = true;
        Promise<bool> done;
        Req& sent = req_->current();
        const qint64 page = sent.page;
        const qint64 pageSize = sent.pageSize;
        const quint64 generation = req_->generation();
        auto finish = [this, done, page, pageSize, generation](const Envelope* reply) {
            const Model* data = reply && reply->data ? &*reply->data : nullptr;
            const bool firstPage = page == 1;
            // In place: a copy of a long list for each page appended costs
            // more than the page itself.
            if (firstPage) rows_.clear();
            if (data) rows_.append(data->list);
            pageTaken(data, firstPage);
            const qint64 count = data ? data->count : 0;
            hasMore_ = page * pageSize < count;
            if (hasMore_ && req_ && req_->generation() == generation) req_->current().page += 1;
            loading_ = false;
            // Announced once paging is settled, so a watcher reads the new
            // rows with their hasMore.
            emit changed();
            done.resolve(reply && reply->code == 0);
            runPendingChange();
        };
        if (!call_) {
            finish(nullptr);
            return done.future();
        }
        // A refusal's envelope is read as the answer it is; an unknown
        // outcome as none.
        call_(sent).then(this, [this, finish](const ApiOutcome<Envelope>& r) { finish(call_ ? r.answer() : nullptr); });
        return done.future();
    }

private:
    QPointer<MemberListReqRp<Req>> req_;
    Call call_;
    QList<Row> rows_;
};

// A request holder whose filters change by key. `List` is its list holder.
template <typename Req, typename List>
class MemberFilterReqRp : public MemberListReqRp<Req> {
public:
    using MemberListReqRp<Req>::MemberListReqRp;
    void setList(List* list) { list_ = list; }
    List* list() const { return list_; }

    // Page 1 and one filter; a key the request does not know stores nothing.
    // Without noFetch the request is announced and the list starts again.
    void set(const QString& key, const QVariant& value = {}, bool noFetch = false) {
        this->current().page = 1;
        storeKey(key, value);
        if (noFetch) return;
        this->forceUpdate();
        changedFetch();
    }

protected:
    // The reset of every dated filter: paging on, the template as the new
    // state with the caller's keys written over it, the caller's load (or,
    // while a page loads, page 1 once it ends), the reset counter raised.
    template <typename Write, typename Load>
    void resetWith(Write&& write, Load&& load) {
        if (list_) list_->setHasMore(true);
        Req next = memberListRequestCopy(this->initialRequest());
        write(next);
        this->replaceState(std::move(next));
        if (list_ && list_->loading()) list_->fetchAfterChange();
        else if (list_) load(*list_);
        this->countReset();
    }
    virtual void storeKey(const QString& key, const QVariant& value) = 0;
    // What a filter change asks of the list.
    virtual void changedFetch() {
        if (list_) list_->fetchAfterChange();
    }
    QPointer<List> list_;
};

}  // namespace kelo
