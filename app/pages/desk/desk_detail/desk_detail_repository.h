#pragma once
// The desk detail holder: the open order of the desk in service. fetch()
// loads it (nothing while a load runs or when no desk is served), drops the
// sale's member first unless told not to, hands the loaded desk to the sale
// and after a load with a service fee loads the desk's fees for the desk
// detail 200 ms later. deskOrderAdd() sends the sale's cart to the desk.
#include "pages/desk/api/desk_models.h"
#include "pages/desk/api/desk_requests.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "utils/future.h"

#include <QPointer>

#include <functional>

namespace kelo {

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
    // True when the detail was loaded.
    Future<bool> fetch(FetchArgs args);
    Future<bool> fetch() { return fetch(FetchArgs{}); }
    bool isLoading() const { return loading_; }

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
    // Links the member to the desk (0 unlinks) and reloads the desk and its discount cart.
    Future<bool> deskAndMemberLink(qint64 memberId);
    // Sends the desk's new party size and reloads the desk; a size below 1
    // sends nothing. True once a sent size was taken and the desk reloaded.
    Future<bool> diningNumChange(qint64 diningNum);

    TimerSource* timers = nullptr;  // nullptr: the shared Qt timers

private:
    void deskOrderSend(qint64 memberId, const QList<AssistantAddDeskOrderGoodsRemark>& goodsRemarks, Promise<bool> done);
    void deskOrderAddRelease(bool accepted);
    ProviderScope& scope_;
    bool loading_ = false;
};

inline const Provider<DeskDetailRepository> deskDetailRepositoryProvider{
    "deskDetailRepository", [](ProviderScope& s) { return std::make_shared<DeskDetailRepository>(s); }};

}  // namespace kelo
