#pragma once
// The "Hold" box of the goods dialogs at a desk: a dish added with it ticked
// waits in the kitchen until the cashier serves it. The dialog owns the
// value: a tap only reports the value it asks for (0 when held, else 1),
// and the box shows a value once the dialog sets it. Outside desk mode it
// is hidden and takes no room.
#include "widgets/common/kelo_tap_area.h"

#include <functional>

namespace kelo {

class KeloCheckBox2;

class DeskDishHoldOnCheckbox : public KeloTapArea {
    Q_OBJECT
public:
    DeskDishHoldOnCheckbox(qint64 value, QWidget* parent = nullptr, std::function<void(qint64)> onChanged = {});

    qint64 value() const { return value_; }
    bool isTicked() const;
    // The dialog's value, shown ticked when it is 1.
    void setValue(qint64 value);
    // What a tap does: reports 0 when the value is 1, else 1.
    void toggle();

signals:
    void changed(qint64 value);

protected:
    void onTap() override { toggle(); }

private:
    void syncMode();

    qint64 value_;
    std::function<void(qint64)> onChanged_;
    KeloCheckBox2* box_;
};

}  // namespace kelo
