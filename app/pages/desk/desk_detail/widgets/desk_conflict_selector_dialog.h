#pragma once
// A desk whose booking is about to start: open it for walk-in guests
// (closes with 1, the default) or seat the booking (2); a tap outside closes
// it with nothing.
#include "pages/reserve/api/reserve_models.h"
#include "widgets/common/kelo_dialog.h"

#include <QStringList>

namespace kelo {

class DeskConflictSelectorDialog : public KeloAlertCustom {
    Q_OBJECT
public:
    DeskConflictSelectorDialog(const ReserveDeskStoreDeskListItem& booking, const QString& deskTitle,
                               QWidget* parent = nullptr);
    // The booking rows as "label|value".
    QStringList rowTexts() const { return rows_; }

private:
    QStringList rows_;
};

}  // namespace kelo
