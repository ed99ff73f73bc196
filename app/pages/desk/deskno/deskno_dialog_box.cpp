/*
 * Makes a fixed-size box with the header as its first row; margins and spacing are zero, so header
 * and body reach the edges unless the caller pads what it adds.
 */
#include "pages/desk/deskno/deskno_dialog_box.h"

#include "widgets/common/kelo_dialog.h"

#include <QVBoxLayout>

namespace kelo {

QWidget* deskNoDialogBox(QWidget* dialog, int width, int height, const QString& title, QVBoxLayout** column,
                         KeloDialogHeader** header) {
    auto* box = new QWidget(dialog);
    box->setFixedSize(width, height);
    auto* c = new QVBoxLayout(box);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(0);
    *header = new KeloDialogHeader({.title = title}, box);
    c->addWidget(*header);
    *column = c;
    return box;
}

}  // namespace kelo
