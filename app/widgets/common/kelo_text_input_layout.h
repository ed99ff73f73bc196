#pragma once
// TextInputLayout: the labelled amount row of the keypad dialogs (petty
// cash, custom payment, bonus points): a grey label box, the store's currency
// symbol and the input, in a 60-high bordered row.
//
//   auto* row = new TextInputLayout({.label = tr.settlement.amount, .width = 400}, amountField, this);
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;

namespace kelo {

struct TextInputLayoutSpec {
    QString label;
    int width = 0;
    int labelWidth = 72;
    bool hideCurrency = false;
    bool greyed = false;  // fills the row #E5E6EB
};

class TextInputLayout : public QWidget {
    Q_OBJECT
public:
    static constexpr int rowHeight = 60;

    // The row owns `child`.
    TextInputLayout(const TextInputLayoutSpec& spec, QWidget* child, QWidget* parent = nullptr);
    // The currency symbol shown ("" with hideCurrency).
    QString currencyText() const;
    QWidget* child() const { return child_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refreshCurrency();

    TextInputLayoutSpec spec_;
    QLabel* label_;
    QLabel* currency_ = nullptr;
    QPointer<QWidget> child_;
};

}  // namespace kelo
