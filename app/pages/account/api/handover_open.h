#pragma once
// The open-shift check: whether the signed-in cashier has an open shift, and
// the opening of one. The start-up and the global menu await fetch(); the
// checkstand menu, the desk panel and the start-work dialog read isOpen,
// openTime, handoverType and handoverShift.
//
// Until a check has answered (or when it fails) the state says a shift is
// open, so no start-work prompt is offered on a guess.
//
// findCurrentHandoverShift picks the configured shift for a time of day.
#include "pages/account/models/handover_models.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "utils/future.h"

#include <QDateTime>

#include <chrono>
#include <optional>

namespace kelo {

// The first shift of `shifts` whose period holds the time of day of `at`
// (bounds inclusive; a shift with endNext true crosses midnight). Nothing for
// an empty or absent list, or when no shift matches. A shift whose times are
// not three colon-separated integers never matches.
std::optional<HandoverShift> findCurrentHandoverShift(const std::optional<QList<HandoverShift>>& shifts,
                                                      const QDateTime& at);

class HandoverOpen : public StateNotifier<PadCashStoreHandoverOpenCheckResp> {
public:
    // How long after a successful opening the check is asked again.
    static constexpr std::chrono::milliseconds kRefetchDelay{1000};

    explicit HandoverOpen(QObject* parent = nullptr);

    // Asks the back-end; on code 0 with data the state becomes the answer,
    // otherwise it stays. Completes after the answer was handled: true when
    // the state was replaced.
    Future<bool> fetch();

    // Opens a shift with the petty cash. Ignored (false) while an opening is
    // being answered. On code 0 the check is fetched again refetchDelay later,
    // and its answer brings the open shift with its start time; the state is
    // left alone until then. Returns at once, without waiting for the answer.
    bool padCashStoreHandoverOpen(double pettyCash);

    bool busy() const { return busy_; }
    // Tests shorten the refetch delay.
    void setRefetchDelay(std::chrono::milliseconds delay) { refetchDelay_ = delay; }

private:
    bool busy_ = false;
    std::chrono::milliseconds refetchDelay_ = kRefetchDelay;
};

// Kept for the life of the application: a sign-out's reset keeps it, with
// the checks still waiting for their answers.
inline const Provider<HandoverOpen> handoverOpenProvider{
    "handoverOpen", [](ProviderScope&) { return std::make_shared<HandoverOpen>(); }, ProviderLife::process};

}  // namespace kelo
