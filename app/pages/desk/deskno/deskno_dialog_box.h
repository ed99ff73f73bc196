#pragma once
// The body of the page's own dialogs, made once: a box of the dialog's size
// with the header row at its top (handed back, for a new language's title);
// its column is handed back for the rest.
#include <QString>

class QVBoxLayout;
class QWidget;

namespace kelo {

class KeloDialogHeader;

QWidget* deskNoDialogBox(QWidget* dialog, int width, int height, const QString& title, QVBoxLayout** column,
                         KeloDialogHeader** header);

}  // namespace kelo
