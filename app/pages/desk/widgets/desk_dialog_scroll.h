#pragma once
// The scrolling body of the desk console's dialogs: `content` dragged with a
// finger, no desktop scroll bars, no frame.
class QScrollArea;
class QWidget;

namespace kelo {

QScrollArea* deskDialogScroll(QWidget* content, QWidget* parent);

}  // namespace kelo
