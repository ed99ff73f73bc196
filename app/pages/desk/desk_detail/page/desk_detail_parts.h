#pragma once
// The parts of the table's screen, each built from the table's order as it
// is now and kept across its changes: the note and deposit row (its parts
// keyed, their texts set in place), the order list of add-orders and dish rows
// (its rows keyed, so the list keeps its place), the operator panel with its
// totals, prints and the actions of the table's state (each keyed by what
// it is), and the table actions entry.
#include "widgets/common/kelo_button.h"

#include <QColor>
#include <QString>

class QWidget;

namespace kelo {

struct AssistantAddGoodsItem;

// The colour of a table state (0 to 4), the text colour for any other.
QColor deskStatusColor(qint64 state);
// "Hot/Large/Pearl  x2": spec, attributes, then add-ons with their count.
QString deskDishSpecText(const AssistantAddGoodsItem& dish);

// `inList`: the order list's form, with the held-dishes line.
QWidget* deskNoteAndDepositRow(QWidget* page, bool inList);
// Brings a row of deskNoteAndDepositRow() to the order as it is now: the
// parts that stay keep their widgets, their texts set in place.
void deskNoteAndDepositRowRefresh(QWidget* row);
QWidget* deskOrderList(QWidget* page);
// Brings a list of deskOrderList() to the order as it is now: rows whose
// dish, add-order or note did not change keep their widgets, the list its place.
void deskOrderListRefresh(QWidget* list);
// The same list in the texts of the language now chosen, on the items there are.
void deskOrderListRetext(QWidget* list);
QWidget* deskOperatorPanel(QWidget* page);
// Brings a panel to the order as it is now: the summary's amounts set in
// place, the prints and the actions keyed by what they are (a button that
// stays across a change of the table's state keeps its widget).
void deskOperatorPanelRefresh(QWidget* panel);
// The same panel in the texts of the language now chosen, on the widgets there are.
void deskOperatorPanelRetext(QWidget* panel);
// The table actions: Move, Clear Table and Merge on the table's screen;
// Move and Merge, without a source table, on the panel (`isPanel`). A tap
// opens its drop-down over `page`.
class DeskOperationMenu : public KeloButton {
public:
    DeskOperationMenu(QWidget* page, QWidget* parent, bool isPanel = false);
    bool isPanel() const { return isPanel_; }

private:
    bool isPanel_;
};
KeloButton* deskOperationMenuButton(QWidget* page, QWidget* parent, bool isPanel = false);

}  // namespace kelo
