#pragma once
// The button bar at the foot of the member drawer's views: 64 high, a divider
// on top, 12 at the sides, the buttons spread across.
#include <QList>

class QWidget;

namespace kelo {

class KeloButton;

QWidget* memberDrawerButtonBar(const QList<KeloButton*>& buttons, QWidget* parent);

}  // namespace kelo
