#pragma once
// The frame the member dialogs share: the header with its close mark over a
// column of rows, and the footer row 20 from the sides like the header.
#include <functional>

class QVBoxLayout;
class QString;

namespace kelo {

class KeloDialogFooter;
class KeloDialogLayout;

// Fills `dialog` with the column under the header titled `title`, whose
// close mark runs `onClose` (none: the dialog closes without a result).
QVBoxLayout* memberDialogColumn(KeloDialogLayout* dialog, const QString& title, std::function<void()> onClose = {});
// Adds `footer` as the column's last row.
KeloDialogFooter* memberDialogFooter(QVBoxLayout* column, KeloDialogFooter* footer);

}  // namespace kelo
