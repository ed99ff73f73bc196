#pragma once
// The fee-configuration holder: loads the fees configured for the served
// desk, or for the paid order of a reverse checkout, and turns them into the
// render items the selection holder prices (serviceFeeResolve).
//
// Situations: "menu" (the bag while adding dishes), "deskDetail",
// "deskDiscount", "settlement", "orderReverse". Fees are chosen in the menu
// only for a desk without an order yet (state 1); outside desk mode only the
// reverse checkout loads them.
//
// Both fee holders live while a screen watches them (watchDeskServiceFee)
// and go with the last watcher; the next use starts afresh.
#include "pages/desk/models/desk_service_fee_models.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "utils/future.h"

#include <QPointer>
#include <QString>

#include <optional>

namespace kelo {

class DeskServiceFeeEnv;

namespace service_fee_situation {
inline const QString menu = QStringLiteral("menu");
inline const QString deskDetail = QStringLiteral("deskDetail");
inline const QString deskDiscount = QStringLiteral("deskDiscount");
inline const QString settlement = QStringLiteral("settlement");
inline const QString orderReverse = QStringLiteral("orderReverse");
}  // namespace service_fee_situation

class DeskServiceFeeInfoRp : public StateNotifier<DeskServiceFeeResp> {
    Q_OBJECT
public:
    explicit DeskServiceFeeInfoRp(ProviderScope& scope);
    ~DeskServiceFeeInfoRp() override;

    bool hasServiceFee = false;  // the last configuration had a fee type (the fee button shows by it)
    bool loaded = false;
    bool isReverseAfterPay = false;
    qint64 reverseAfterPayOrderId = 0;

    struct FetchArgs {
        std::optional<qint64> diningNum;
        std::optional<qint64> reverseAfterPayOrderId;
        QString situation;
    };
    // Loads and resolves the configuration; true once it was resolved, false
    // when nothing was loaded (guards, a refusal, an unreadable answer).
    Future<bool> fetch(FetchArgs args);
    // Builds the render items of `resp` and hands them to the selection holder.
    void serviceFeeResolve(const DeskServiceFeeResp& resp, qint64 diningNum, const QString& situation);

private:
    ProviderScope& scope_;
    QPointer<DeskServiceFeeEnv> env_;
};

inline const Provider<DeskServiceFeeInfoRp> deskServiceFeeInfoRpProvider{
    "deskServiceFeeInfoRp", [](ProviderScope& s) { return std::make_shared<DeskServiceFeeInfoRp>(s); }};

// Counts `watcher` among the fee holders' watchers until it is destroyed; the
// two holders go with the last one.
void watchDeskServiceFee(ProviderScope& scope, QObject* watcher);

}  // namespace kelo
