#pragma once
// Pieces the printer pages and the print log share: the scrolling column of
// the printer dialogs (touch scrolling without a desktop bar; its content is
// made once and a change shows in it in place), and the filter select of the
// task and log lists.
#include "widgets/common/kelo_form_select.h"

#include <functional>

class QScrollArea;
class QWidget;

namespace kelo {

QScrollArea* printerScrollArea(QWidget* parent = nullptr);

// A filter select named `name` that shows what it picked (and what a Reset
// puts back with setValue) and hands the picked value to `pick`.
KeloFormSelect* printerFilterSelect(KeloFormSelectSpec spec, const QString& name, QWidget* parent,
                                    std::function<void(qint64)> pick);

}  // namespace kelo
