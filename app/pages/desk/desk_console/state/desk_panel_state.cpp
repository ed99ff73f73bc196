/*
 * Keeps the data of the desk panel for as long as a widget watches it. A change of the query goes
 * through set(), which stores it and asks the desk list to reload; the answer then feeds the list,
 * the state counts and the unpaid totals together. Reloads asked for during a running one are
 * merged into a single later request, and late answers cannot replace newer ones. Opening a desk
 * whose outcome got lost is settled by asking the store for that desk's state.
 */
#include "pages/desk/desk_console/state/desk_panel_state.h"

#include "pages/desk/texts/desk_i18n.h"
#include "router/navigator.h"

#include <QLoggingCategory>

#include <set>

namespace kelo {

Q_LOGGING_CATEGORY(lcDeskConsole, "kelo.desk_console")

namespace {

using namespace Qt::StringLiterals;

// The panel's watchers; kept in the scope beside the holders.
class DeskPanelWatchers : public QObject {
public:
    // The pointers serve as keys and are not dereferenced, since an entry is removed while its
    // object is being destroyed.
    std::set<QObject*> live;
};

const Provider<DeskPanelWatchers> deskPanelWatchersProvider{
    "deskPanelWatchers", [](ProviderScope&) { return std::make_shared<DeskPanelWatchers>(); }};

}  // namespace

DeskPanelBackend DeskPanelBackend::api() {
    return {.deskList = [](const DeskListForConsoleReq& req) { return DeskConsoleApi().deskListForConsole(req); },
            .areaList = [] { return DeskConsoleApi().deskAreaForConsole(); },
            .deskOpen = [](qint64 deskId, qint64 diningNum, qint64 memberId, const QString& remark,
                           qint64 reserveDeskOrderId) {
                return DeskConsoleApi().deskOpen(deskId, diningNum, memberId, remark, reserveDeskOrderId);
            }};
}

// Call it before reading the panel holders. Calling it twice for one watcher is harmless: the set
// refuses the second entry, so just one destroyed handler is connected.
void watchDeskPanel(ProviderScope& scope, QObject* watcher) {
    if (!watcher) return;
    DeskPanelWatchers* w = scope.read(deskPanelWatchersProvider);
    if (!w->live.insert(watcher).second) return;
    QPointer<ProviderScope> scopeRef(&scope);
    QPointer<DeskPanelWatchers> self(w);
    QObject::connect(watcher, &QObject::destroyed, w, [scopeRef, self, watcher] {
        if (!self || !scopeRef) return;
        self->live.erase(watcher);
        // With three watchers, the first two to go change only the set; the third empties it and
        // the holders are dropped. The watchers' own holder comes last in the list, because this
        // handler is connected through it.
        if (!self->live.empty()) return;
        for (const ProviderBase* p : std::initializer_list<const ProviderBase*>{
                 &deskPanelDeskLsReqProvider, &deskPanelDeskLsProvider, &deskPanelAreaLsProvider,
                 &deskPanelDeskStatusCountProvider, &unSettledDeskInfoProvider, &deskPanelWatchersProvider})
            scopeRef->invalidate(*p);
    });
}

int deskPanelWatcherCount(ProviderScope& scope) {
    // peek() is used so that asking for the count does not create the holder; none there counts as
    // 0.
    DeskPanelWatchers* w = scope.peek(deskPanelWatchersProvider);
    return w ? int(w->live.size()) : 0;
}

// The strip's entry for all areas. Its id -1 is the same value a keyword search puts in areaId to
// look everywhere.
AssistantAreaItem deskAreaAllEntry() { return {.floorName = 0, .id = -1, .name = deskAreaNameValueText(-1, 0, {})}; }

// The new query must be stored before the fetch, since start() reads it from this holder. A new
// area drops the state filter: area 5 with state 2, switched to area 7, asks for area 7 with state
// -1. A keyword leaves the stored area and state alone.
void DeskPanelDeskLsReq::set(const QString& key, const QVariant& value) {
    DeskListForConsoleReq next = state();
    if (key == u"areaId") {
        next.areaId = value.toLongLong();
        next.state = -1;
    } else if (key == u"name") {
        next.name = value.toString();
    } else if (key == u"state") {
        next.state = value.toLongLong();
    }
    setState(next);
    (void)scope_.read(deskPanelDeskLsProvider)->fetch(false, key == u"name");
}

DeskPanelDeskLs::DeskPanelDeskLs(ProviderScope& scope) : scope_(scope) {}

// An init call goes out at once, even beside a running request. Other calls wait while one is in
// flight: three of them during one request lead to one further request, with the query as it
// stands then, and all three futures get its answer.
Future<DeskRecords> DeskPanelDeskLs::fetch(bool init, bool isKWSearch) {
    Promise<DeskRecords> promise;
    if (!init && inFlight_ == 0 && !answered_) {
        // Before the panel's first load: nothing to refresh yet, and that load follows.
        promise.resolve({});
        return promise.future();
    }
    if (!init && inFlight_ > 0) {
        if (!trailing_) trailing_ = Trailing{};
        trailing_->waiting.append(promise);
        trailing_->isKWSearch = isKWSearch;  // the latest caller's kind of load
        return promise.future();
    }
    start(isKWSearch, {promise});
    return promise.future();
}

void DeskPanelDeskLs::start(bool isKWSearch, QList<Promise<DeskRecords>> waiting) {
    const quint64 seq = ++started_;
    ++inFlight_;
    if (!loading_) {
        loading_ = true;
        emit changed();
    }
    DeskListForConsoleReq query = scope_.read(deskPanelDeskLsReqProvider)->state();
    // Only the copy is widened. With area 7, state 2 and a keyword stored, the request asks for -1
    // and -1 with that keyword, while the holder still says 7 and 2.
    if (isKWSearch) {
        query.areaId = -1;
        query.state = -1;
    }
    const DeskPanelBackend* backend = scope_.read(deskPanelBackendProvider);
    backend->deskList(query).then(this, [this, seq, waiting](const ApiOutcome<BaseApiModelEx<DeskListForConsole>>& r) {
        --inFlight_;
        answered_ = true;
        // Init calls can overlap, so answers may arrive out of order. If request 2 answers before
        // request 1, applied_ is 2 and answer 1 is stale: its callers receive the list already
        // shown.
        const bool stale = seq < applied_;
        DeskRecords list;
        if (stale) {
            list = state();  // a newer answer is already shown
        } else {
            applied_ = seq;
            if (const auto* a = r.taken(); a && a->data) {
                list.reserve(a->data->list.size());
                for (const AssistantDeskItem& d : a->data->list) list.append(std::make_shared<AssistantDeskItem>(d));
                // Counts and totals are set before the list, so listeners of the list find figures
                // from the same answer. When no data was taken, they keep their last values and
                // the list becomes empty.
                scope_.read(deskPanelDeskStatusCountProvider)->setState(a->data->stateList);
                scope_.read(unSettledDeskInfoProvider)
                    ->setState({a->data->noPayDeskNum, a->data->diningNum, a->data->orderPay});
            } else if (const Unknown* u = r.unknown(); u && u->answerUnread) {
                qCWarning(lcDeskConsole) << "desk list unreadable";
            }
        }
        // Updated before setState(), whose listeners may look at the loading flag. A stale answer
        // changes no desks but still signals, as loading may have ended.
        loading_ = inFlight_ > 0;
        if (!stale) setState(list);
        else emit changed();
        for (const auto& p : waiting) p.resolve(list);
        if (inFlight_ == 0 && trailing_) {
            // Taken out and reset before start(), because start() can signal a change and a fetch
            // made from there must queue in a new trailing entry.
            Trailing next = std::move(*trailing_);
            trailing_.reset();
            start(next.isKWSearch, std::move(next.waiting));
        }
    });
}

// Resolves true only when the store's answer was taken. A desk whose earlier open could not be
// settled is checked first, and the new open is sent only if that desk turns out to be free.
Future<bool> DeskPanelDeskLs::deskOpen(qint64 diningNum, qint64 deskId, const QString& remark,
                                       std::optional<qint64> memberId, std::optional<qint64> reserveDeskOrderId) {
    Promise<bool> done;
    const DeskPanelBackend* backend = scope_.read(deskPanelBackendProvider);
    QPointer<DeskPanelDeskLs> self(this);
    Send send = [self, backend, done, diningNum, deskId, remark, memberId, reserveDeskOrderId] {
        if (!self) return done.resolve(false);
        backend->deskOpen(deskId, diningNum, memberId.value_or(0), remark, reserveDeskOrderId.value_or(0))
            .then(self.data(), [self, done, deskId](const ApiOutcome<BaseApiModel>& r) {
                if (!self) return done.resolve(false);
                if (const Unknown* lost = r.unknown())
                    return self->settleOpen(deskId, lost->told, done, nullptr);
                const bool ok = r.taken() != nullptr;
                if (ok) (void)self->fetch();
                done.resolve(ok);
            });
    };
    if (openUnread_.contains(deskId)) settleOpen(deskId, QString(), done, send);
    else send();
    return done.future();
}

// Reads the desk's state at the store and ends in one of three ways. Unreadable: the desk is
// remembered, so the next open checks first. Free: send runs if given, otherwise the told text is
// shown. Open: the cashier is told and the list reloads.
void DeskPanelDeskLs::settleOpen(qint64 deskId, const QString& told, Promise<bool> done, Send send) {
    QPointer<DeskPanelDeskLs> self(this);
    DeskConsoleApi().deskOrderDetail(deskId, false).then(this, [self, deskId, told, done, send](const ApiOutcome<BaseApiModelEx<DeskOrderDetail>>& r) {
        if (!self) return done.resolve(false);
        const auto* read = r.answer();
        if (!read) {
            self->openUnread_.insert(deskId);
            self->tellOpen(u"desk.detail.feedback.openUnknownUnread"_s, deskId);
            return done.resolve(false);
        }
        self->openUnread_.remove(deskId);
        // All three parts are needed: code 0 with state 2 is open, code 0 with state 0 is free.
        const bool open = read->code == 0 && read->data && read->data->state > 0;
        if (!open) {
            // Free at the store: this open never took.
            if (send) return send();
            if (Navigator* nav = Global::navigator(); nav && !told.isEmpty()) nav->showToast(told);
            return done.resolve(false);
        }
        // Open at the store: maybe this terminal's, maybe another's. The
        // panel shows it open, and the cashier enters it by its tile.
        self->tellOpen(u"desk.detail.feedback.openUnknownOpen"_s, deskId);
        (void)self->fetch();
        // False although the desk is open, so that callers do not take a possibly foreign order
        // for their own.
        done.resolve(false);
    });
}

// Looks only in the list now shown; a desk filtered out of it is named by its id.
QString DeskPanelDeskLs::deskTitle(qint64 deskId) const {
    for (const DeskRecord& d : state())
        if (d && d->id == deskId) return d->title;
    return QString::number(deskId);
}

void DeskPanelDeskLs::tellOpen(const QString& contentKey, qint64 deskId) const {
    showDeskOutcomeUnknown(u"desk.detail.feedback.outcomeUnknownTitle"_s, contentKey, {{u"desk"_s, deskTitle(deskId)}});
}

DeskPanelAreaLs::DeskPanelAreaLs(ProviderScope& scope) : scope_(scope), scroll_(new DeskAreaScrollController) {
    (void)load();
}

DeskPanelAreaLs::~DeskPanelAreaLs() {
    delete scroll_.data();
    anchors_.clear();
}

Future<QList<AssistantAreaItem>> DeskPanelAreaLs::fetch() {
    setState({});  // loading
    return load();
}

Future<QList<AssistantAreaItem>> DeskPanelAreaLs::load() {
    Promise<QList<AssistantAreaItem>> done;
    const DeskPanelBackend* backend = scope_.read(deskPanelBackendProvider);
    backend->areaList().then(this, [this, done](const ApiOutcome<BaseApiModelEx<DeskAreaForConsole>>& r) {
        // The phase starts as data, so a failure other than an unreadable answer ends as an empty
        // list, without the entry for all areas.
        DeskAreaListValue value{.phase = DeskAreaListValue::Phase::data};
        if (const auto* a = r.taken()) {
            value.areas = a->data ? a->data->areaList : QList<AssistantAreaItem>{};
            value.areas.prepend(deskAreaAllEntry());
            // Anchors are rebuilt in the order of the areas, so one index fits both lists: three
            // areas from the store give four anchors, the first being deskAreaKey-1.
            anchors_.clear();
            for (const AssistantAreaItem& a : value.areas)
                anchors_.append(DeskAreaAnchor{.label = u"deskAreaKey"_s + QString::number(a.id)});
        } else if (const Unknown* u = r.unknown(); u && u->answerUnread) {
            // An answer that does not read is an error of its own, shown in the strip's place.
            value.phase = DeskAreaListValue::Phase::error;
            value.error = u->told;
        }
        setState(value);
        done.resolve(value.areas);
    });
    return done.future();
}

void DeskPanelAreaLs::scrollItemToCenter(int index, double screenWidth, bool contextOnScreen) {
    // The same index again does nothing, so a rebuild does not undo the user's own scrolling.
    if (index == lastCentered_) return;
    if (index < 0 || index >= anchors_.size()) return;
    lastCentered_ = index;
    const auto& boxFn = *anchors_[index].box;
    const QRectF box = boxFn ? boxFn().value_or(QRectF()) : QRectF();
    if (!contextOnScreen || !scroll_ || !scroll_->offset || !scroll_->jumpTo) return;
    const double current = scroll_->offset();
    // At offset 100 and width 1000, a tab at x 700 that is 100 wide has its centre at 750, which
    // is 250 right of the middle, so the jump goes to 350. The result is not limited here and can
    // be negative for the first tabs.
    scroll_->jumpTo(current - (screenWidth / 2 - (box.x() + box.width() / 2)));
}

}  // namespace kelo

#include "moc_desk_panel_state.cpp"
