#pragma once
// The scrolling column of the printer dialogs: touch scrolling without a
// desktop bar. Its content is made once; a change shows in it in place.
class QScrollArea;
class QWidget;

namespace kelo {

QScrollArea* printerScrollArea(QWidget* parent = nullptr);

}  // namespace kelo
