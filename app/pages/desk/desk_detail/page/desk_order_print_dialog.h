#pragma once
// The kitchen reprint of the table's order: the summary ticket, the split
// tickets by kitchen section, or both (both ticked as it opens). Confirm
// sends the choice and closes once the print was accepted; with nothing
// ticked or a refused print it stays open.
#include "utils/future.h"
#include "widgets/common/kelo_dialog.h"

#include <QVariant>

namespace kelo {

class KeloCheckbox;

class DeskOrderPrintDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    static constexpr int kWidth = 600;
    static constexpr int kHeight = 360;
    explicit DeskOrderPrintDialog(QWidget* parent = nullptr);

    KeloCheckbox* summaryBox() const { return summary_; }
    KeloCheckbox* splitBox() const { return split_; }
    void confirm();

private:
    KeloCheckbox* summary_ = nullptr;
    KeloCheckbox* split_ = nullptr;
    bool busy_ = false;
};

Future<QVariant> showDeskOrderPrintDialog(const QWidget* context);

}  // namespace kelo
