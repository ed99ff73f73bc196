#pragma once
// The body of the page's own dialogs, made anew on a language switch: the
// previous box (if any) goes, a new one of the dialog's size takes its place
// with the header row at its top; its column is handed back for the rest.
#include <QPointer>
#include <QString>

class QVBoxLayout;
class QWidget;

namespace kelo {

QWidget* deskNoDialogBox(QWidget* dialog, QPointer<QWidget>& box, int width, int height, const QString& title,
                         QVBoxLayout** column);

}  // namespace kelo
