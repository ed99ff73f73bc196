#pragma once
// What the desk-number dialogs are made of beside the kit: the frame of
// header, body and footer, the table's text cells, links and number inputs,
// the dotted add button, the rows of a table kept to a list by id, and the
// question asked before a saved row is deleted or pinned.
#include "utils/future.h"
#include "router/navigator.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

class QHBoxLayout;
class QVBoxLayout;
class QWidget;

namespace kelo {

class KeloButton;
class KeloDialogFooter;
class KeloDialogHeader;
class KeloDialogLayout;
class KeloFormInput;
class KeloFormSelect;
struct KeloFormSelectOption;
class KeloTable;
class KeloTableModel;
class KeloTapArea;

struct DeskNoDialogFrame {
    KeloDialogHeader* header = nullptr;
    QVBoxLayout* body = nullptr;  // between header and footer, 24 in from both sides
    KeloDialogFooter* footer = nullptr;
};
// Fills `dialog` with its header (title and close icon), an empty body and
// the Cancel / Confirm footer whose confirm runs `onConfirm`.
DeskNoDialogFrame deskNoDialogFrame(KeloDialogLayout* dialog, const QString& title, std::function<void()> onConfirm,
                                    int sideMargin = 24, qreal titleSize = 16);

// The row of a select with the dotted button that opens its manager and the
// text button that reloads its options: the select goes into `slot`.
struct DeskNoSelectRow {
    QWidget* row = nullptr;
    QHBoxLayout* slot = nullptr;
    KeloButton* manage = nullptr;
    KeloButton* refresh = nullptr;
};
DeskNoSelectRow deskNoSelectRow(const QString& manageText, int manageWidth, bool plusIcon, const QString& refreshText);

// A choice of the dialogs' forms: its mark (a radio circle, a check box)
// with the label beside it; the whole row takes the tap.
KeloTapArea* deskNoChoice(QWidget* mark, const QString& text, QWidget* parent = nullptr);
// The label of a choice of deskNoChoice(), set in place (a new language).
void deskNoSetChoiceText(QWidget* choice, const QString& text);

// New options of a select of areas or floors (made with resetOnValueChange),
// set in place, showing `value`. A value it offered until now that the
// options no longer hold (removed in a manager, or at another terminal)
// gives way to `none`; a value no option holds shows the placeholder, as
// the kit's select shows a value it does not offer. Answers the value shown,
// which is the one the caller sends.
QVariant deskNoShowChoices(KeloFormSelect* select, const QList<KeloFormSelectOption>& options, const QVariant& value,
                           const QVariant& none);

// A table cell of plain text.
QWidget* deskNoTextCell(const QString& text);
// The links of an actions column, at its end.
QWidget* deskNoLinks(const QList<std::pair<QString, std::function<void()>>>& links);
// New texts of the links deskNoLinks() made in `row`, set in place (a new
// language), each link as wide as its text: the last text goes to the last
// link, the one before to the link before it (a row may lack its first ones).
void deskNoSetLinkTexts(QWidget* row, const QStringList& texts);
// New titles of a table's columns, in their order, set in place (a new
// language): the rows and the scroll stay.
void deskNoRetitle(KeloTable* table, const QStringList& titles);
// The dotted "+ text" button under a table.
KeloButton* deskNoAddButton(const QString& text, int width, QWidget* parent = nullptr);
// A digits-only input showing `value` (empty for none); `changed` gets the
// field's number, none when it is empty or too long to be one.
KeloFormInput* deskNoNumberInput(std::optional<qint64> value, QSize size, std::function<void(std::optional<qint64>)> changed,
                                 const QString& placeholder = {});
std::optional<qint64> deskNoNumberOf(const QString& text);

// Keeps the table's rows to `rows`: rows added at the end are appended (the
// rows on screen, and a field being typed in, stay), any other change
// replaces them all. The rows hold what does not change while typing (the
// cells of typed values read them from the state by the row's id).
void deskNoSyncRows(KeloTableModel* model, const QList<QVariantMap>& rows);

// The standard question (title, optional message); true on its Confirm.
Future<bool> deskNoAsk(const QWidget* context, const QString& title, const QString& content = {});

}  // namespace kelo
