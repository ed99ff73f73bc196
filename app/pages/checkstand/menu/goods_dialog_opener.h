#pragma once
// Where the menu page's goods tiles hand a goods that needs choices (spec,
// options, set-meal parts, a start quantity) to the add-goods dialog.
#include <QtGlobal>

class QWidget;

namespace kelo {

struct GoodsDialogRequest {
    qint64 specId = 0;  // the spec to preselect; 0 none
};

// Opens the add-goods dialog in its "add" mode for the sale state's goods
// being configured, over the route stack that shows `from`.
void openGoodsAddDialogFor(QWidget* from, const GoodsDialogRequest& request);

}  // namespace kelo
