/*
 * Builds the outline that the member dialogs share. memberDialogColumn puts a column without
 * margins into the dialog, with the header as its first row; the caller then adds its own rows,
 * and memberDialogFooter comes last so that the footer ends up below them.
 */
#include "pages/customer/customer_info/widgets/member_dialog_frame.h"

#include "widgets/common/kelo_dialog.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelo {

QVBoxLayout* memberDialogColumn(KeloDialogLayout* dialog, const QString& title, std::function<void()> onClose) {
    dialog->setPadding(QMargins());
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new KeloDialogHeader({.title = title, .onClose = std::move(onClose)}, body));
    dialog->setChild(body);
    return column;
}

KeloDialogFooter* memberDialogFooter(QVBoxLayout* column, KeloDialogFooter* footer) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(20, 0, 20, 0);
    row->addWidget(footer);
    column->addLayout(row);
    return footer;
}

}  // namespace kelo
