#pragma once
// One tender row of the refund tender tables: the tender's name, what can
// still be refunded with it and what this refund takes from it, either as a
// figure or as the caller's input. A tender that can refund nothing takes no
// space unless the caller asks for the row anyway (a total row).
//
//   auto* row = new RefundPriceTableItem({.label = tr.cash, .refundable = 30, .refund = 12.5,
//                                         .input = amountField});
#include <QString>
#include <QWidget>

class QLabel;

namespace kelo {

struct RefundPriceTableItemSpec {
    QString label;
    double refundable = 0;     // what is left to refund with the tender
    double refund = 0;         // shown when no input is given
    bool bold = false;         // the label semi-bold
    QWidget* input = nullptr;  // shown in place of the refund figure; the row owns it
    bool alwaysShow = false;   // shown even when nothing is refundable
};

class RefundPriceTableItem : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 50;
    static constexpr int kLabelWidth = 78;
    static constexpr int kRefundableWidth = 115;
    static constexpr int kRefundWidth = 103;

    explicit RefundPriceTableItem(const RefundPriceTableItemSpec& spec, QWidget* parent = nullptr);

    // New figures for the same row (a recalculation); the input stays.
    void setAmounts(double refundable, double refund);
    // The tender's name again (a language switch).
    void setLabel(const QString& label);

    // Whether the row takes space: something is refundable, or it is always shown.
    bool shown() const { return shown_; }
    QString labelText() const;
    QString refundableText() const;
    // The refund figure as shown; empty when an input stands in its place.
    QString refundText() const;
    QWidget* input() const { return input_; }

    // A number as the tender rows show it: no symbol, no trailing zeros.
    static QString plainAmount(double value);

private:
    void applyVisibility();

    bool alwaysShow_;
    bool shown_ = false;
    QLabel* label_;
    QLabel* refundable_;
    QLabel* refund_ = nullptr;
    QWidget* input_ = nullptr;
};

}  // namespace kelo
