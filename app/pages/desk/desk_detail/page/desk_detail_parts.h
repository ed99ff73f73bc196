#pragma once
// The parts of the table's screen, each built from the table's order as it
// is now (the page builds them again after every change): the note and
// deposit row, the order list of add-orders and dish rows, the operator
// panel with its totals, prints and the actions of the table's state, and
// the table actions entry.
#include <QColor>
#include <QString>

class QWidget;

namespace kelo {

struct AssistantAddGoodsItem;
class KeloButton;

// The colour of a table state (0 to 4), the text colour for any other.
QColor deskStatusColor(qint64 state);
// "Hot/Large/Pearl  x2": spec, attributes, then add-ons with their count.
QString deskDishSpecText(const AssistantAddGoodsItem& dish);

// `inList`: the order list's form, with the held-dishes line.
QWidget* deskNoteAndDepositRow(QWidget* page, bool inList);
QWidget* deskOrderList(QWidget* page);
QWidget* deskOperatorPanel(QWidget* page);
// The table actions: Move, Clear Table and Merge on the table's screen;
// Move and Merge, without a source table, on the panel (`isPanel`).
KeloButton* deskOperationMenuButton(QWidget* page, QWidget* parent, bool isPanel = false);

}  // namespace kelo
