#pragma once
// The new-order notice of the work screens: a red dot while orders came in
// since the cashier last went through to the order list (the global state's
// counters), the day's latest order with its type and code, and the way to
// the order list. The wide form (150 × 40) sits in the checkstand's tool bar,
// the button form among the desk panel's entries. It holds no state and
// fetches nothing itself.
#include "widgets/common/kelo_tap_area.h"

#include <QColor>
#include <QString>

namespace kelo {

class CsInletButton;
class KeloElidedLabel;

struct OrderTypeMark {
    QString letter;
    QColor colour;  // invalid: no colour
};
// The letter and square colour of an order type (0, 1, 2, 10; others none).
OrderTypeMark orderTypeMark(qint64 orderType);

class NewOrderNoticeWidget : public KeloTapArea {
    Q_OBJECT
public:
    explicit NewOrderNoticeWidget(bool isInlet = false, QWidget* parent = nullptr);
    bool isInlet() const { return inlet_; }
    bool showsDot() const;
    // The text part as shown: "暂无新订单", or the type letter and the code.
    QString noticeText() const;
    QString typeLetter() const;
    QColor typeColour() const;

    // The tap of both forms.
    void tapFn();

protected:
    void onTap() override { tapFn(); }
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    bool inlet_;
    CsInletButton* button_ = nullptr;
    QWidget* dot_ = nullptr;
};

}  // namespace kelo
