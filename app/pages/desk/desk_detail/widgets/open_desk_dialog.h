#pragma once
// Opening a desk: the party size (from 1), a note and whether to collect a
// deposit next. Confirm closes with {num, remark, collectDeposit, memberId,
// memberMobile}; a party of 0 is refused with a toast. Choosing a member here
// comes with the member lookup; until then the answer carries none.
#include "widgets/common/kelo_dialog.h"

#include <QString>
#include <QVariantMap>

namespace kelo {

class KeloAddAndMinus;
class KeloCheckbox;
class KeloDialogRemarkInput;

class OpenDeskDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    OpenDeskDialog(const QString& title, int initialGuests, qint64 seats, QWidget* parent = nullptr);

    KeloAddAndMinus* guests() const { return guests_; }
    KeloDialogRemarkInput* remark() const { return remark_; }
    KeloCheckbox* deposit() const { return deposit_; }
    QWidget* depositRow() const;
    KeloDialogFooter* footer() const { return footer_; }
    // What Confirm closes with.
    QVariantMap answer() const;

private:
    void confirm();

    KeloAddAndMinus* guests_;
    KeloDialogRemarkInput* remark_;
    KeloCheckbox* deposit_;
    KeloDialogFooter* footer_;
};

}  // namespace kelo
