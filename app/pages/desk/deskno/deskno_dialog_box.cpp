#include "pages/desk/deskno/deskno_dialog_box.h"

#include "widgets/common/kelo_dialog.h"

#include <QVBoxLayout>

namespace kelo {

QWidget* deskNoDialogBox(QWidget* dialog, QPointer<QWidget>& box, int width, int height, const QString& title,
                         QVBoxLayout** column) {
    if (box) {
        box->hide();
        box->deleteLater();
    }
    box = new QWidget(dialog);
    box->setFixedSize(width, height);
    auto* c = new QVBoxLayout(box);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(0);
    c->addWidget(new KeloDialogHeader({.title = title}, box));
    *column = c;
    return box;
}

}  // namespace kelo
