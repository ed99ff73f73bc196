#pragma once
// Clearing a table that still carries an order: the reason (200 typed, the
// store's clear presets appended whole, an empty reason refused), what
// becomes of the returned dishes' stock (chosen when the store's rule asks
// each time, else shown as the rule fixes it) and whether the kitchen's
// return ticket prints. Confirm closes with the three; Cancel, the close icon
// and a tap outside with nothing.
#include "widgets/common/kelo_dialog.h"

#include <QString>

#include <functional>

#include <optional>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace kelo {

class DeskNoteInput;
class KeloButtonGroup;
class KeloCheckbox;

// Returned dishes: 0 written off as damaged, 1 back in stock.
qint64 deskRefundTypeOfRule(qint64 rule);

// The return type of the clear and return dialogs: two choices with the hint
// of the current one when the rule is 3, else a notice of the fixed type.
class DeskRefundTypeRow : public QWidget {
    Q_OBJECT
public:
    DeskRefundTypeRow(qint64 rule, int contentWidth, QWidget* parent = nullptr);
    qint64 refundType() const { return refundType_; }
    void setRefundType(qint64 type);
    // Null unless the rule lets the cashier choose.
    KeloButtonGroup* choices() const { return choices_; }
    QString hintText() const;

signals:
    void changed(qint64 refundType);

private:
    void refresh();

    qint64 rule_;
    qint64 refundType_;
    KeloButtonGroup* choices_ = nullptr;
    QLabel* hint_;
};

// A labelled row of the clear and return dialogs: the label at the left,
// `labelWidth` wide and top-aligned, the value beside it.
void deskAddLabelledRow(QVBoxLayout* into, const QString& label, QWidget* value, int labelWidth);

// The footer of the clear and return dialogs, inside 20 of margin: the
// kitchen ticket box (ticked; a tap toggles it) and its label lead, then
// Cancel and Confirm. `lead` takes what else stands beside the box.
struct DeskTicketFooter {
    QWidget* wrap = nullptr;
    KeloDialogFooter* footer = nullptr;
    KeloCheckbox* print = nullptr;
    QHBoxLayout* lead = nullptr;
};
DeskTicketFooter deskTicketFooter(QWidget* parent, std::function<void()> onConfirm, const QString& printLabel);

struct DeskClearReason {
    QString remark;
    qint64 refundType = 0;
    bool print = true;
};

class DeskClearReasonDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    // `refundRule`: the open order's rule for dishes a clear returns.
    explicit DeskClearReasonDialog(qint64 refundRule, QWidget* parent = nullptr);
    DeskNoteInput* reason() const { return reason_; }
    DeskRefundTypeRow* refundType() const { return type_; }
    KeloCheckbox* printBox() const { return print_; }
    KeloDialogFooter* footer() const { return footer_; }
    void confirm();

private:
    DeskNoteInput* reason_;
    DeskRefundTypeRow* type_;
    KeloCheckbox* print_;
    KeloDialogFooter* footer_;
};

// Opens the dialog over `context` with the rule of the desk detail state's order.
Future<std::optional<DeskClearReason>> showDeskClearDialog(const QWidget* context);

}  // namespace kelo
