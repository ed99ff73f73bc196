#pragma once
// The quantity stepper of a refund line: a minus button, a number box and a
// plus button. It counts on from the quantity it was made with and reports
// every change through changed(kind, value): a button tap first with its
// kind ("add" or "minus"), then, as the number box takes the new count, with
// "change". A typed count is brought into 0..max at once (the box shows the
// bound, which reports "change" a second time).
//
//   auto* qty = new RefundAddMinus({.refundTotal = line.chosen, .num = line.left, .readOnly = true}, cell);
//   connect(qty, &RefundAddMinus::changed, this, [=](const QString& kind, int v) { choose(line.id, v); });
//   qty->setRefundTotal(chosen);  // the owner's quantity: the buttons follow it
//
// The buttons' states follow the owner's quantity (refundTotal), not the
// stepper's own count, so an owner that hands the reported count back only
// later sees a tap at a bound report one past it; owners clamp what they take.
#include "widgets/common/kelo_tap_area.h"

#include <QString>
#include <QWidget>

namespace kelo {

class KeloTextController;
class KeloTextField;

struct RefundAddMinusSpec {
    int refundTotal = 0;  // the owner's quantity: the start count and what the buttons follow
    int num = 0;          // the largest quantity allowed
    bool readOnly = false;  // the box takes no typing; the buttons still count
};

class RefundStepButton : public KeloTapArea {
    Q_OBJECT
public:
    RefundStepButton(bool plus, QWidget* parent);
    void setEnabledLook(bool enabled);
    bool enabledLook() const { return enabled_; }
    bool isPlus() const { return plus_; }

protected:
    bool acceptsTap() const override { return enabled_; }
    void paintEvent(QPaintEvent* event) override;

private:
    bool plus_;
    bool enabled_ = true;
};

class RefundAddMinus : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kButton{38, 38};
    static constexpr QSize kBox{56, 38};
    static constexpr int kBoxMargin = 4;
    static constexpr int kIcon = 20;

    explicit RefundAddMinus(const RefundAddMinusSpec& spec, QWidget* parent = nullptr);

    // The owner's quantity after a rebuild: the buttons follow it; the count
    // and the box keep what they hold.
    void setRefundTotal(int refundTotal);
    int refundTotal() const { return spec_.refundTotal; }
    int num() const { return spec_.num; }
    int value() const { return value_; }

    bool canAdd() const { return spec_.refundTotal < spec_.num; }
    bool canMinus() const { return spec_.refundTotal >= 1; }
    // What a tap on the button does (nothing while it is disabled).
    void add();
    void minus();

    RefundStepButton* plusButton() const { return plus_; }
    RefundStepButton* minusButton() const { return minus_; }
    KeloTextField* field() const { return field_; }
    KeloTextController* controller() const { return controller_; }

signals:
    void changed(const QString& kind, int value);

private:
    void step(int delta, const QString& kind);
    void onText(const QString& text);
    void refreshButtons();

    RefundAddMinusSpec spec_;
    int value_;
    KeloTextController* controller_;
    KeloTextField* field_;
    RefundStepButton* minus_;
    RefundStepButton* plus_;
};

}  // namespace kelo
