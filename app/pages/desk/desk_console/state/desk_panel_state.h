#pragma once
// The desk panel's five state holders: the desk-list query, the desk list
// (which also opens desks), the area list of the area strip, the desk counts
// per state and the unpaid totals. The panel's screens watch them; the push
// updater and the screens that change desks reload them.
//
// They live only while the panel watches them: every part of the panel calls
// watchDeskPanel(scope, this); when the last watcher is gone the five are
// dropped and the next visit starts from the defaults (all areas, no keyword,
// all states). Others use peek() on the scope to reach them only while they
// exist.
//
// Desk-list loads: one runs at a time, and a reload asked for meanwhile is
// kept as one trailing load (never dropped), so a push event during a load is
// always shown; the panel's opening loads (`init`) always run, and of two
// overlapping ones only the newer answer is applied.
#include "pages/desk/api/desk_console_api.h"
#include "pages/desk/api/desk_models.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "utils/future.h"
#include "utils/seam.h"

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace kelo {

// A desk record shared by the list and its tile, which changes it in place.
using DeskRecord = std::shared_ptr<AssistantDeskItem>;
using DeskRecords = QList<DeskRecord>;

// Where the desk list asks the back-end; tests and benchmarks count or slow it.
struct DeskPanelBackend {
    Seam<DeskConsoleApi::Reply<DeskListForConsole>(const DeskListForConsoleReq&), "DeskPanelBackend.deskList",
         "pages/desk">
        deskList;
    Seam<DeskConsoleApi::Reply<DeskAreaForConsole>(), "DeskPanelBackend.areaList", "pages/desk"> areaList;
    Seam<DeskConsoleApi::Command(qint64 deskId, qint64 diningNum, qint64 memberId, const QString& remark,
                                 qint64 reserveDeskOrderId),
         "DeskPanelBackend.deskOpen", "pages/desk">
        deskOpen;
    // The real endpoints of DeskConsoleApi.
    static DeskPanelBackend api();
};

inline const Provider<DeskPanelBackend> deskPanelBackendProvider{
    "deskPanelBackendProvider",
    [](ProviderScope&) { return std::make_shared<DeskPanelBackend>(DeskPanelBackend::api()); },
    ProviderLife::process};

class DeskPanelDeskLsReq : public StateNotifier<DeskListForConsoleReq> {
    Q_OBJECT
public:
    explicit DeskPanelDeskLsReq(ProviderScope& scope) : scope_(scope) {}
    // "areaId" (also resets the state filter), "name" (keyword search) or
    // "state"; any other key changes nothing. Then the desks reload.
    void set(const QString& key, const QVariant& value);

private:
    ProviderScope& scope_;
};

class DeskPanelDeskStatusCount : public StateNotifier<AssistantStateItem> {
    Q_OBJECT
};

class UnSettledDeskInfo : public StateNotifier<UnSettledDeskInfoStruct> {
    Q_OBJECT
};

class DeskPanelDeskLs : public StateNotifier<DeskRecords> {
    Q_OBJECT
public:
    explicit DeskPanelDeskLs(ProviderScope& scope);

    // True from creation until the first load has answered, and while a load runs.
    bool loading() const { return loading_; }
    // Loads the desks of the held query (a keyword search over all areas and
    // states with `isKWSearch`). Before the first `init` load a load without
    // it gives an empty list and changes nothing; while one runs, the call
    // becomes the trailing load and gets its list.
    Future<DeskRecords> fetch(bool init = false, bool isKWSearch = false);
    // Opens a desk; true when the back-end did, and the desks then reload.
    // An open whose answer was lost is settled by the table read by its id:
    // open there, it may be any terminal's, so the cashier is told and the
    // desks reload (false); still free, it was never taken (false, told as a
    // failure). That read failing too, the cashier is told, and the next
    // open of the desk reads it first.
    Future<bool> deskOpen(qint64 diningNum, qint64 deskId, const QString& remark,
                          std::optional<qint64> memberId = std::nullopt,
                          std::optional<qint64> reserveDeskOrderId = std::nullopt);

    int loadsInFlight() const { return inFlight_; }
    bool hasTrailingLoad() const { return trailing_.has_value(); }

private:
    struct Trailing {
        QList<Promise<DeskRecords>> waiting;
        bool isKWSearch = false;
    };
    void start(bool isKWSearch, QList<Promise<DeskRecords>> waiting);
    using Send = std::function<void()>;
    // The desk `deskId` read after a lost open (or before the next): `send`
    // when it is free; else told, the desks reloaded, `done` false.
    void settleOpen(qint64 deskId, const QString& told, Promise<bool> done, Send send);
    QString deskTitle(qint64 deskId) const;
    void tellOpen(const QString& contentKey, qint64 deskId) const;

    ProviderScope& scope_;
    bool loading_ = true;
    bool answered_ = false;
    int inFlight_ = 0;
    quint64 started_ = 0;
    quint64 applied_ = 0;
    std::optional<Trailing> trailing_;
    QSet<qint64> openUnread_;  // desks whose open went unanswered and unread
};

// The strip's scroll position; the strip attaches what reads and moves it.
class DeskAreaScrollController : public QObject {
    Q_OBJECT
public:
    std::function<double()> offset;
    std::function<void(double offset)> jumpTo;  // immediate, eased curve of zero length
};

// One anchor per area, labelled "deskAreaKey" + id; the strip tells it where
// its area's box is on screen (x of the left edge, width).
struct DeskAreaAnchor {
    QString label;
    std::shared_ptr<std::function<std::optional<QRectF>()>> box =
        std::make_shared<std::function<std::optional<QRectF>()>>();
};

struct DeskAreaListValue {
    enum class Phase { loading, error, data };
    Phase phase = Phase::loading;
    QString error;
    QList<AssistantAreaItem> areas;
};

class DeskPanelAreaLs : public StateNotifier<DeskAreaListValue> {
    Q_OBJECT
public:
    // Loads the areas at once.
    explicit DeskPanelAreaLs(ProviderScope& scope);
    ~DeskPanelAreaLs() override;

    Future<QList<AssistantAreaItem>> fetch();
    DeskAreaScrollController* scrollController() const { return scroll_; }
    const QList<DeskAreaAnchor>& anchors() const { return anchors_; }
    int lastCenteredIndex() const { return lastCentered_; }
    // Scrolls the strip so the area at `index` stands in the middle of a
    // screen `screenWidth` wide; nothing for the area centred last.
    void scrollItemToCenter(int index, double screenWidth, bool contextOnScreen = true);

private:
    Future<QList<AssistantAreaItem>> load();

    ProviderScope& scope_;
    QPointer<DeskAreaScrollController> scroll_;
    QList<DeskAreaAnchor> anchors_;
    int lastCentered_ = 0;
};

inline const Provider<DeskPanelDeskLsReq> deskPanelDeskLsReqProvider{
    "deskPanelDeskLsReq", [](ProviderScope& s) { return std::make_shared<DeskPanelDeskLsReq>(s); }};
inline const Provider<DeskPanelDeskLs> deskPanelDeskLsProvider{
    "deskPanelDeskLs", [](ProviderScope& s) { return std::make_shared<DeskPanelDeskLs>(s); }};
inline const Provider<DeskPanelAreaLs> deskPanelAreaLsProvider{
    "deskPanelAreaLs", [](ProviderScope& s) { return std::make_shared<DeskPanelAreaLs>(s); }};
inline const Provider<DeskPanelDeskStatusCount> deskPanelDeskStatusCountProvider{
    "deskPanelDeskStatusCount", [](ProviderScope&) { return std::make_shared<DeskPanelDeskStatusCount>(); }};
inline const Provider<UnSettledDeskInfo> unSettledDeskInfoProvider{
    "unSettledDeskInfo", [](ProviderScope&) { return std::make_shared<UnSettledDeskInfo>(); }};

// Counts `watcher` among the panel's watchers until it is destroyed; the
// holders go with the last one.
void watchDeskPanel(ProviderScope& scope, QObject* watcher);
// The number of live watchers (tests).
int deskPanelWatcherCount(ProviderScope& scope);

// The text of the "All" entry of the area list, which leads it.
AssistantAreaItem deskAreaAllEntry();

}  // namespace kelo
