#include "pages/account/api/handover_open.h"

#include "i18n/translations.h"
#include "pages/account/api/handover_api.h"
#include "router/navigator.h"

#include <QTimer>

namespace kelo {

namespace {

// Seconds of the day of "HH:mm:ss"; nothing when the text is not three integers.
std::optional<int> timeToSeconds(const QString& text) {
    const QStringList parts = text.split(u':');
    if (parts.size() != 3) return std::nullopt;
    int total = 0;
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const int v = parts[i].trimmed().toInt(&ok);
        if (!ok) return std::nullopt;
        total += v * (i == 0 ? 3600 : i == 1 ? 60 : 1);
    }
    return total;
}

}  // namespace

std::optional<HandoverShift> findCurrentHandoverShift(const std::optional<QList<HandoverShift>>& shifts,
                                                      const QDateTime& at) {
    if (!shifts || shifts->isEmpty()) return std::nullopt;
    const QTime t = at.time();
    const int now = t.hour() * 3600 + t.minute() * 60 + t.second();
    for (const HandoverShift& shift : *shifts) {
        const auto start = timeToSeconds(shift.startTime);
        const auto end = timeToSeconds(shift.endTime);
        if (!start || !end) continue;
        const bool matches = shift.endNext.value_or(false) ? (now >= *start || now <= *end)
                                                           : (*start <= now && now <= *end);
        if (matches) return shift;
    }
    return std::nullopt;
}

HandoverOpen::HandoverOpen(QObject* parent) : StateNotifier(PadCashStoreHandoverOpenCheckResp{}, parent) {}

Future<bool> HandoverOpen::fetch() {
    Promise<bool> done;
    HandoverApi().padCashStoreHandoverOpenCheck().then(
        this, [this, done](const ApiOutcome<BaseApiModelEx<PadCashStoreHandoverOpenCheckResp>>& outcome) {
            const BaseApiModelEx<PadCashStoreHandoverOpenCheckResp>* r = outcome.taken();
            const bool replaced = r && r->data;
            if (replaced) setState(*r->data);
            done.resolve(replaced);
        });
    return done.future();
}

bool HandoverOpen::padCashStoreHandoverOpen(double pettyCash) {
    if (busy_) return false;
    busy_ = true;
    HandoverApi().padCashStoreHandoverOpen(pettyCash).then(this, [this](const ApiOutcome<BaseApiModel>& r) {
        busy_ = false;
        if (r.refusal()) return;
        if (const Unknown* lost = r.unknown()) {
            // The shift may be open: the check read at once shows it (a
            // second opening is refused while one is), or says it is not.
            const QString told = lost->told;
            fetch().then(this, [this, told](bool read) {
                Navigator* nav = Global::navigator();
                if (!nav) return;
                if (!read) nav->showToast(t().account.handover.common.openUnknown);
                else if (!state().isOpen) nav->showToast(told);
            });
            return;
        }
        // The check a second later brings the open shift with its start; the
        // state stays as it was until then.
        QTimer::singleShot(refetchDelay_, this, [this] { fetch(); });
    });
    return true;
}

}  // namespace kelo
