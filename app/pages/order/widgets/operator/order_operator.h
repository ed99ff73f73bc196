#pragma once
// The strip of action buttons under the order detail. What it offers comes
// from decideOrderOperator over the loaded order, the account's permission
// keys and the brand's authorisation fallback; it follows the detail state,
// the permissions, the general settings and the language in place (buttons
// keyed by action, so a press across an answer lands and an open menu whose
// entries stay stays open). The bar itself sends nothing: each tap goes to an order operation,
// a dialog, a print dialog or a refund page.
//
//   column->addWidget(new OrderOperator(holders->detail(), true, body));
#include "pages/order/widgets/operator/order_operator_decision.h"
#include "utils/seam.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>

class QHBoxLayout;

namespace kelo {

class KeloButton;
class OrderDetailRp;

// One entry of the bar's menus: a white box outlined in the accent colour
// with the label centred in bold accent.
KeloButton* refundBtnGet(const QString& label, QWidget* parent = nullptr);

class OrderOperator : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 68;
    static constexpr int kButtonHeight = 44;

    OrderOperator(OrderDetailRp* detail, bool showPrintCount, QWidget* parent = nullptr);
    ~OrderOperator() override;

    bool showsPrintCount() const { return showPrintCount_; }
    // Reloads the order list from page 1 after a reverse checkout.
    void setListRefetch(std::function<void()> refetch) { listRefetch_ = std::move(refetch); }

    const OrderOperatorDecision& decision() const { return decision_; }
    // The button of an action now shown, else nullptr.
    KeloButton* buttonFor(const QString& action) const { return buttons_.value(action); }
    KeloButton* printButton() const { return buttonFor(QStringLiteral("print")); }
    // The open menu's entries (empty when none is open).
    QList<KeloButton*> menuEntries() const;

    // What a tap on the action's button does; `value` is a menu's choice.
    void trigger(const QString& action, const QString& value = {});
    void print();
    // False for an order from before the refund-logic upgrade, after showing
    // the notice that it cannot be refunded here.
    bool canRefundPreCheck();

private:
    void rebuild();
    void openMenu(KeloButton* anchor, const OrderOperatorButton& spec);
    void closeMenu();
    void refundPage(bool partial);
    void reverseCheckout();
    void goTable();
    bool eventFilter(QObject* watched, QEvent* event) override;

    OrderDetailRp* detail_;
    bool showPrintCount_;
    Seam<void(), "OrderOperator.listRefetch", "pages/order"> listRefetch_;
    OrderOperatorDecision decision_;
    QHBoxLayout* row_;
    QWidget* tagSlot_;
    class KeloKeyedChildren* tag_;
    class KeloKeyedChildren* buttonsRow_;
    QHash<QString, KeloButton*> buttons_;
    QPointer<QWidget> menu_;
    QString menuAction_;                   // the button whose menu is open
    QList<OrderOperatorMenuEntry> menuShown_;  // and its entries
    QList<KeloButton*> menuEntries_;
};

}  // namespace kelo
