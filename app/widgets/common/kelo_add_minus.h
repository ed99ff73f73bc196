#pragma once
// KeloAddAndMinus: the quantity stepper (minus, count, plus in a 104 × 32
// strip). It keeps a working copy of the count, disables a button at its
// limit, and reports every change with its kind: "add", "minus" or "change"
// (a typed count).
//
//   auto* qty = new KeloAddAndMinus({.value = line.count, .max = stock, .min = 1, .showValue = true}, this);
//   connect(qty, &KeloAddAndMinus::changed, this, [=](const QString& action, int count) { setCount(count); });
//
// With `editable` the count is in a box that the calling dialog's keypad
// types into through controller() (the box keeps the system keyboard closed).
#include "widgets/common/kelo_tap_area.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QTimer;

namespace kelo {

class KeloTextController;
class KeloTextField;

struct KeloAddAndMinusSpec {
    int value = 0;
    int max = 0;
    int min = 0;
    bool editable = false;
    bool showValue = false;  // false: only the plus button (a line not yet in the cart)
    // The count's width between the buttons; a wider count widens the strip.
    int fieldWidth = 52;
};

class KeloStepButton;

class KeloAddAndMinus : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize stripSize{104, 32};  // with the default count width

    explicit KeloAddAndMinus(const KeloAddAndMinusSpec& spec, QWidget* parent = nullptr);

    // The parent's new value: the working count takes it when it differs
    // (an editable box keeps its text; the parent sets it through controller()).
    void setValue(int value);
    // A new upper limit (a stock that changed): the buttons' looks follow.
    void setMax(int max);
    int count() const { return count_; }
    bool canAdd() const;
    bool canMinus() const;
    void add();
    void minus();

    // The text controller of the editable box (nullptr when not editable).
    KeloTextController* controller() const { return controller_; }
    KeloTextField* field() const { return field_; }
    QWidget* plusButton() const;
    QWidget* minusButton() const;  // nullptr without showValue
    // The count as shown without `editable`: the parent's value.
    QString shownValue() const;

signals:
    void changed(const QString& action, int value);
    // Gaining the focus is told at once, losing it 200 ms later.
    void focusChanged(bool hasFocus);

private:
    void refresh();

    KeloAddAndMinusSpec spec_;
    int count_;
    KeloTextController* controller_ = nullptr;
    KeloTextField* field_ = nullptr;
    QLabel* label_ = nullptr;
    KeloStepButton* plus_ = nullptr;
    KeloStepButton* minus_ = nullptr;
    QTimer* blurDelay_ = nullptr;
};

}  // namespace kelo
