#pragma once
// The desk detail holder: the open order of the table `deskId` and every
// operation on it. fetch() loads it (nothing without a table), drops the
// sale's member first unless told not to, spreads the order's discounts and
// coupons over its lines, hands the loaded table to the desk in service and
// after a load with a service fee loads the table's fees 200 ms later. A load
// asked for while one runs is not lost: one more load follows the running
// one, so a pushed newer state is read. A load that fails keeps the order
// held (a network fault empties no table). deskOrderAdd() sends the sale's
// cart to the table.
//
// An operation whose answer is lost is settled by the table read again:
// what only sets a value shows the store's value; what moves, clears or
// returns is told unknown with the order as the store holds it. Until the
// order of the table is held as read (after a failed load of another table,
// or an unknown outcome whose read failed too), the operations that change
// the order as a whole read it first and go only when it is still the one
// the cashier tapped.
//
// `loading` guards the load and the operations that change the order as a
// whole (move, merge, return, kitchen print, bill, undo bill, undo checkout):
// one of those asked for while another runs, a load included, is refused at
// once with no toast; a load asked for meanwhile runs once it ends. Each
// operation tells the push updater first when the table's status will change
// by its doing, so this terminal is not told of its own act.
#include "pages/desk/api/desk_models.h"
#include "pages/desk/api/desk_requests.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "request/api_outcome.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace kelo {

// The table's screen, whose own loads read the table's fees.
inline constexpr auto kDeskDetailRoute = "/desk/detail";

class TimerSource;

class DeskDetailRepository : public StateNotifier<DeskOrderDetail> {
    Q_OBJECT
public:
    explicit DeskDetailRepository(ProviderScope& scope);

    static constexpr int kServiceFeeDelayMs = 200;

    struct FetchArgs {
        bool fetchServiceFee = false;
        bool notClearMember = false;
    };
    // True when the detail was loaded. Asked for while a load runs: answered
    // by the one load that follows it, which clears the member unless every
    // waiting caller kept it and loads the fees if any asked.
    Future<bool> fetch(FetchArgs args);
    Future<bool> fetch() { return fetch(FetchArgs{}); }
    bool isLoading() const { return loading_; }

    // The table whose order is held; 0 none. The detail page sets it from its
    // route, a move or merge follows the order, a clear empties it.
    qint64 deskId = 0;
    // The number the next open item added at this table carries.
    qint64 nextUnNumberedNo = 1;

    static constexpr int kAddAcceptedHoldMs = 1000;
    static constexpr int kAddRefusedHoldMs = 2000;
    // The note of the next desk order; emptied once one is taken.
    QString orderRemark;
    // Set while a desk order is sent and for a moment after its answer.
    bool deskOrderAdding = false;
    // Sends the sale's cart to the desk as a new order (false at once while
    // one is sent). A paid desk waiting to be cleared is cleared, opened
    // again and linked to the member first. Taken: the cart is emptied here
    // and on the server, the desk reloaded and the menu page closed; refused
    // without a member: only the server's copy of the cart goes.
    Future<bool> deskOrderAdd(qint64 memberId, const QList<AssistantAddDeskOrderGoodsRemark>& goodsRemarks);
    void deskOrderAddingStateCancel();
    // A desk order sent from the bag whose answer never came is settled by
    // the table's order, read at once: taken when a batch the order did not
    // hold when it was sent, placed at a till, holds exactly the units sent
    // and the note; not taken when no new batch holds them. A new batch that
    // holds them with dishes not sent (another terminal's send of the shared
    // cart) proves nothing: the cashier is told, and the next Order sends.
    // When that read fails too, the outcome is unknown: the cashier is told,
    // the bag and the table's cart stay as they are, and nothing of the bag
    // goes to this table until a read settles it.
    bool deskOrderAddUnknown() const;
    enum class AddOutcome { taken, notTaken, unknown };
    // That read, asked before the bag is sent again: taken (the sale goes on
    // as after a taken send, the cashier told; a bag changed since is kept
    // for the cashier to check), not taken (the bag may be sent) or unknown
    // (told again, nothing sent; after a batch of another's, the next Order
    // sends).
    Future<AddOutcome> deskOrderAddSettle();
    // A table deposit in cash or a store method of its own whose answer never
    // came, nor could the table's order be read after it: it may have been
    // taken. Or an online deposit whose scanned code's pay answer never came
    // and whose payment was not yet read paid or not: the customer may have
    // paid it. Kept here, not by its dialog, so a dialog opened again for that
    // order reads before it takes anything.
    struct DepositAttempt {
        DeskDepositSubmitReq sent;
        qint64 depositBefore = 0;  // the order's deposit order when it was sent, 0 none
        // The online attempt's own deposit order, whose status alone settles
        // it (0: a cash or custom deposit, settled by the table's order).
        qint64 payOrderId = 0;
    };
    std::optional<DepositAttempt> depositUnknown;

    // True when the order held is the one of table `deskId` as read.
    bool holdsTable() const;
    // True at once when it is and no unknown outcome waits for a read; else
    // the order is read, true when it was.
    Future<bool> readIfUnsettled();
    // An outcome left unknown whose read failed: the next change reads first.
    void markUnsettled() { readFirst_ = true; }

    // Links the member to the desk (0 unlinks) and reloads the desk and its discount cart.
    Future<bool> deskAndMemberLink(qint64 memberId);
    // Sends the desk's new party size and reloads the desk; a size below 1
    // sends nothing. True once a sent size was taken and the desk reloaded.
    Future<bool> diningNumChange(qint64 diningNum);
    // The table's note; the order is read again before the answer.
    Future<bool> openDeskRemarkChange(const QString& note);

    // Clears the table: while the request is answered no table is held; a
    // refusal takes the desk in service's back, success empties the desk in
    // service and reloads the panel's list a second later. The caller leaves
    // the screens of the table.
    static constexpr int kPanelReloadDelayMs = 1000;
    Future<bool> deskClose(const QString& reason, std::optional<bool> print = std::nullopt,
                           std::optional<qint64> refundType = std::nullopt);
    // Whether the clear just answered true was lost and found done at the
    // store (not proof of this one): the caller tells the cashier once it
    // has left the table's screens. Asked once.
    bool takeClearUnknown();
    // Move the order to `target`, or merge this table into it: the holder then
    // follows the order to the target and reads it with its fees.
    Future<bool> deskTransform(bool print, const AssistantDeskItem& target);
    Future<bool> deskMerge(const AssistantDeskItem& target);
    // Moves dish lines `ids` of the add-order `dishId` to the table `targetDeskId`.
    // Both answer true when done, false when refused or not sent, and no
    // value when the outcome is unknown (told, the order read again).
    Future<std::optional<bool>> dishTransform(qint64 dishId, const QList<qint64>& ids, qint64 targetDeskId);
    Future<std::optional<bool>> goodsRefund(const DeskGoodsRefundReq& req);
    // Kitchen tickets: 1 splits by dish, 1 prints the summary; both 0 is refused with a toast.
    Future<bool> deskOrderPrint(qint64 kitchenPrint, qint64 kitchenAllPrint);
    Future<bool> orderEatInCustomerOrderPrint(qint64 goodsOrderId);
    // Bill, undo bill, undo checkout: false at once, nothing sent, while the
    // order loads or another of the guarded operations runs.
    Future<bool> deskOrderToWillCheck();
    Future<bool> deskOrderPayCancel();
    Future<bool> cancelRollback();

    TimerSource* timers = nullptr;  // nullptr: the shared Qt timers

private:
    struct Trailing {
        FetchArgs args;
        Promise<bool> done;
    };
    void load(FetchArgs args, Promise<bool> done);
    // The load asked for while a load or a guarded operation ran, once neither runs.
    void runTrailing();
    // One `loading`-guarded request; false at once while another runs. The
    // flag drops before `after` runs, so the reload that follows is not refused.
    // A lost answer is settled by `lost` (the flag already down), whose
    // answer is the operation's; without one it is false.
    Future<bool> guarded(const QString& mark, std::function<Future<ApiOutcome<BaseApiModel>>()> send,
                         std::function<void()> after, std::function<Future<bool>(const Unknown&)> lost = {});
    // The operation, once the table's order is held as read: read first
    // when it is not (`refused` when that read fails or finds the order
    // changed since the tap).
    template <typename R>
    Future<R> readFirst(std::function<Future<R>()> operation, R refused);
    // An outcome left unknown: the alert saying so (`contentKey`, with
    // `args`), after the order was read again or could not be.
    void tellChange(const QString& contentKey, QVariantMap args = {});
    // The order read again after a lost answer; when the read fails the
    // next operation reads first and the cashier is told so.
    Future<bool> readAfterLost(FetchArgs args);
    Future<bool> readAfterLost() { return readAfterLost(FetchArgs{}); }
    Future<bool> closeNow(const QString& reason, std::optional<bool> print, std::optional<qint64> refundType);
    // Bill or undo bill of the order held: a lost answer is settled by the
    // order read again, done when it is in `stateAfter`.
    Future<bool> billStep(const QString& mark, std::function<Future<ApiOutcome<BaseApiModel>>(qint64)> send,
                          qint64 stateAfter);
    void cleared();
    // Move or merge lost: the order read where it was; gone from there, the
    // holder follows it to `target`.
    Future<bool> settleMoved(qint64 from, qint64 orderId, const AssistantDeskItem& target, const QString& told);
    void toast(const QString& text) const;
    void deskOrderSend(qint64 memberId, const QList<AssistantAddDeskOrderGoodsRemark>& goodsRemarks, Promise<bool> done);
    // What an add-order's answer leads to: accepted, the sent lines go and the
    // menu page closes; refused, the local lines stay for another try.
    void deskOrderAnswered(bool accepted, Promise<bool> done);
    // A lost send whose dishes are in a new batch that holds others too.
    void deskOrderOthers(Promise<bool> done);
    void deskOrderAddRelease(bool accepted);
    // One send's dishes: the units of each line identity, and the batches
    // the table's order held before it.
    struct SentDishes {
        qint64 deskId = 0;
        QHash<QString, double> units;
        QString remark;
        // Whether the order held at the send was this table's: without it no
        // batch can be told new.
        bool knownBefore = false;
        QSet<qint64> batchesBefore;
    };
    static QHash<QString, double> bagUnits(const QList<GoodsCartStruct>& lines);
    // Where the dishes sent are in the table's order read after the send.
    enum class Landed { ours, others, none };
    static Landed landedIn(const DeskOrderDetail& detail, const SentDishes& sent);
    // The notice of a send whose outcome the table's order could not tell,
    // or told late (an empty title key: the default title).
    void tellAdd(const QString& titleKey, const QString& contentKey);
    std::optional<SentDishes> unknownAdd_;
    ProviderScope& scope_;
    bool loading_ = false;
    bool readFirst_ = false;  // an unknown outcome's read failed: read before changing
    bool clearUnknown_ = false;  // see takeClearUnknown()
    std::optional<Trailing> trailing_;
};

inline const Provider<DeskDetailRepository> deskDetailRepositoryProvider{
    "deskDetailRepository", [](ProviderScope& s) { return std::make_shared<DeskDetailRepository>(s); }};

}  // namespace kelo
