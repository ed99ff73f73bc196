#pragma once
// Picks the couriers a delivery is offered to when the dispatch mode is
// "Assigned": one row per fee quote with a tick box and "name(amount)".
// Confirm hands the chosen codes and the chosen names joined by the locale's
// joiner to the callback and closes with 1; cancel closes with 0.
//
// Codes handed in that match no quote stay chosen (unticked rows cannot
// show them) and are handed back on confirm.
#include "pages/order/models/order_side_models.h"
#include "widgets/common/kelo_dialog.h"

#include <QList>
#include <QStringList>

#include <functional>

namespace kelo {

class KeloCheckbox;
class ProviderScope;

// The selector's own copies: the chosen codes, and the names of the quotes
// among them, in the order they were chosen.
struct LogisticSelectorState {
    QStringList codes;
    QStringList names;
};

class LogisticSelector : public KeloDialogLayout {
    Q_OBJECT
public:
    static constexpr int kWidth = 500;
    static constexpr int kHeight = 330;
    static constexpr int kRowHeight = 44;

    using OnConfirm = std::function<void(const QStringList& codes, const QString& label)>;
    LogisticSelector(QStringList chosenCodes, QList<OrderCalculationDeliveryFeeItem> quotes, OnConfirm onConfirm,
                     ProviderScope* ref = nullptr, QWidget* parent = nullptr);

    const QStringList& chosenCodes() const { return state_.codes; }
    const QStringList& chosenNames() const { return state_.names; }
    QString label() const;
    QString rowText(int index) const;
    QWidget* rowWidget(int index) const;
    QWidget* rowTextArea(int index) const;
    KeloCheckbox* rowCheckbox(int index) const;
    KeloDialogFooter* footer() const { return footer_; }

    // Ticks or clears the row's quote.
    void setTicked(int index, bool ticked);
    void confirm();

private:
    void refresh();

    QList<OrderCalculationDeliveryFeeItem> quotes_;
    LogisticSelectorState state_;
    OnConfirm onConfirm_;
    ProviderScope* ref_;
    QList<QWidget*> rows_;
    QList<QWidget*> texts_;
    QList<KeloCheckbox*> boxes_;
    KeloDialogFooter* footer_;
};

Future<DialogResult> showLogisticSelector(const QWidget* context, const QStringList& chosenCodes,
                                          const QList<OrderCalculationDeliveryFeeItem>& quotes,
                                          LogisticSelector::OnConfirm onConfirm);

// The estimated freight of each courier service: a read-only table of the
// quotes (method, fee in the store's currency).
class RirUdEvorFreightDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 350;

    explicit RirUdEvorFreightDialog(const QList<OrderCalculationDeliveryFeeItem>& quotes, ProviderScope* ref = nullptr,
                                    QWidget* parent = nullptr);
    class KeloTable* table() const { return table_; }

private:
    class KeloTable* table_;
};

Future<DialogResult> showRirUdEvorFreightDialog(const QWidget* context,
                                                const QList<OrderCalculationDeliveryFeeItem>& quotes);

}  // namespace kelo
