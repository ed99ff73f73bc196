#pragma once
// The scrolling column of the printer dialogs: touch scrolling without a
// desktop bar, its content made anew on a change with the position kept.
class QScrollArea;
class QWidget;

namespace kelo {

QScrollArea* printerScrollArea(QWidget* parent = nullptr);
// Puts `content` in place of the area's content, keeping the scroll position.
void printerReplaceContent(QScrollArea* area, QWidget* content);

}  // namespace kelo
