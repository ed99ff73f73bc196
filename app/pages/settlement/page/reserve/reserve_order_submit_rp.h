#pragma once
// The booking whose deposit the reserve-order page takes: empty (id 0,
// deposit 0) until its detail has loaded, and kept when a load fails. The
// page that shows it is remembered so the payment can close it.
#include "pages/reserve/api/reserve_api.h"
#include "provider/notifier.h"

#include <QPointer>
#include <QWidget>

namespace kelo {

class ReserveOrderSubmitRp : public StateNotifier<ReserveDeskOrderDetailRp> {
    Q_OBJECT
public:
    using StateNotifier::StateNotifier;
    // Loads booking `id`; on code 0 it becomes the state. True then.
    Future<bool> fetch(qint64 id);

    QPointer<QWidget> pageContext;

private:
    ReserveApi api_;
};

// The two parts of a booking's "2024-05-01 18:30": the day and the time
// slot. A text without a blank has no slot; an empty text gives two empty parts.
struct ReserveTimeParts {
    QString day;
    QString slot;
};
ReserveTimeParts reserveTimeParts(const QString& reserveTime);

// The note row's text: the remark and then the preset remarks joined by ",".
QString reserveRemarkText(const ReserveDeskOrderDetailRp& booking);

}  // namespace kelo
