/*
 * Builds the parts that the desk-number dialogs have in common and updates those parts in place.
 * The building functions hand back plain widgets or layouts that the caller places, fills and
 * connects. The updating functions then change texts, options or rows on the widgets already
 * there, so that a language switch or a fresh answer need not rebuild them. Some pairs rely on a
 * shared object name: the builder sets it and the text setter finds the widget by it, so both must
 * change together.
 */
#include "pages/desk/deskno/widgets/deskno_dialog_parts.h"

#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelo {

// The dialog's own padding is cleared so that the header can span the full width; sideMargin is
// applied to the body and the footer instead. The frame returned only points at widgets that live
// in the dialog's tree.
DeskNoDialogFrame deskNoDialogFrame(KeloDialogLayout* dialog, const QString& title, std::function<void()> onConfirm,
                                    int sideMargin, qreal titleSize) {
    dialog->setPadding(QMargins());
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    DeskNoDialogFrame frame;
    frame.header = new KeloDialogHeader({.title = title, .fontSize = titleSize}, box);
    column->addWidget(frame.header);
    auto* body = new QWidget(box);
    frame.body = new QVBoxLayout(body);
    frame.body->setContentsMargins(sideMargin, 0, sideMargin, 0);
    frame.body->setSpacing(0);
    // The stretch of 1 gives the body all the height left over, which keeps the footer at the
    // bottom however little the caller adds.
    column->addWidget(body, 1);
    frame.footer = new KeloDialogFooter({.onConfirm = std::move(onConfirm)}, box);
    frame.footer->setContentsMargins(sideMargin, 0, sideMargin, 0);
    column->addWidget(frame.footer);
    dialog->setChild(box);
    return frame;
}

// The slot starts as an empty layout ahead of the two buttons, so the caller can add its select
// later, once there are options to show. The row has no parent until the caller places it.
DeskNoSelectRow deskNoSelectRow(const QString& manageText, int manageWidth, bool plusIcon, const QString& refreshText) {
    DeskNoSelectRow r;
    r.row = new QWidget;
    auto* h = new QHBoxLayout(r.row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    r.slot = new QHBoxLayout;
    r.slot->setContentsMargins(0, 0, 0, 0);
    h->addLayout(r.slot);
    h->addSpacing(24);
    r.manage = new KeloButton({.type = KeloButtonType::dotted, .text = manageText.trimmed(), .size = {manageWidth, 38},
                               .fontSize = 14},
                              r.row);
    if (plusIcon) r.manage->setPrefix(new KeloIconView(KeloIcon::add, 14, KeloColor::text));
    h->addWidget(r.manage);
    r.refresh = new KeloButton({.type = KeloButtonType::text, .text = refreshText, .size = {76, 38}, .fontSize = 14,
                                .textColor = KeloColor::accent},
                               r.row);
    h->addWidget(r.refresh);
    h->addStretch(1);
    return r;
}

KeloTapArea* deskNoChoice(QWidget* mark, const QString& text, QWidget* parent) {
    auto* choice = new KeloTapArea(parent);
    auto* h = new QHBoxLayout(choice);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    h->addWidget(mark);
    auto* label = keloLabel(text.trimmed(), 14, 400, KeloColor::text, choice);
    label->setObjectName(u"deskNoChoiceText"_s);
    h->addWidget(label);
    choice->setMinimumHeight(38);
    return choice;
}

// Does nothing when the choice is null or holds no label of that name.
void deskNoSetChoiceText(QWidget* choice, const QString& text) {
    if (auto* label = choice ? choice->findChild<QLabel*>(u"deskNoChoiceText"_s) : nullptr) label->setText(text.trimmed());
}

// Returns the value really shown, so the caller can tell that its choice was dropped. With options
// 1, 2, 3 and value 3, new options 1, 2 and none 1, the result is 1.
QVariant deskNoShowChoices(KeloFormSelect* select, const QList<KeloFormSelectOption>& options, const QVariant& value,
                           const QVariant& none) {
    const auto offers = [](const QList<KeloFormSelectOption>& list, const QVariant& v) {
        return std::any_of(list.begin(), list.end(), [&v](const KeloFormSelectOption& o) { return o.value == v; });
    };
    // Falls back only when the value was offered before and no longer is. A value that was not
    // offered earlier either, as when the list has yet to load, is kept and can match once its
    // option arrives.
    const QVariant shown = offers(select->options(), value) && !offers(options, value) ? none : value;
    // Must come after the check above, which still needs the old options.
    select->setOptions(options);
    // A choice the options no longer hold does not stay shown: the select
    // matches the value shown afresh.
    if (!offers(options, select->selected().value)) select->setValue(QVariant());
    select->setValue(shown);
    return shown;
}

QWidget* deskNoTextCell(const QString& text) { return keloLabel(text, 14, 400, KeloColor::text, nullptr); }

namespace {

// Measures in size 14, the font size the links use; a change to one needs the other, or the texts
// no longer fit.
int deskNoLinkWidth(const QString& text) { return QFontMetrics(KeloTheme::font(14)).horizontalAdvance(text) + 8; }

}  // namespace

QWidget* deskNoLinks(const QList<std::pair<QString, std::function<void()>>>& links) {
    auto* cell = new QWidget;
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addStretch(1);
    for (const auto& [text, action] : links) {
        auto* link = new KeloButton({.type = KeloButtonType::text, .text = text.trimmed(),
                                     .size = {deskNoLinkWidth(text.trimmed()), 44}, .fontSize = 14,
                                     .textColor = KeloColor::accent},
                                    cell);
        link->setObjectName(u"deskNoLink"_s);
        // The link is also the context object, so the connection and its copy of the action end
        // with the link.
        QObject::connect(link, &KeloButton::tapped, link, action);
        row->addWidget(link);
    }
    return cell;
}

// A null row is ignored.
void deskNoSetLinkTexts(QWidget* row, const QStringList& texts) {
    if (!row) return;
    const QList<KeloButton*> links = row->findChildren<KeloButton*>(u"deskNoLink"_s);
    // Pairs from the end, so a row that lacks leading links still gets the right texts: two links
    // and the texts A, B, C give B and C.
    for (qsizetype k = links.size() - 1, i = texts.size() - 1; k >= 0 && i >= 0; --k, --i) {
        const QString text = texts[i].trimmed();
        KeloButtonSpec spec = links[k]->spec();
        if (spec.text == text) continue;
        spec.text = text;
        spec.size.setWidth(deskNoLinkWidth(text));
        links[k]->setSpec(spec);
    }
}

void deskNoRetitle(KeloTable* table, const QStringList& titles) {
    QList<KeloTableColumn> columns = table->spec().columns;
    // Surplus titles are ignored, and columns beyond the titles keep the ones they have.
    for (qsizetype i = 0; i < columns.size() && i < titles.size(); ++i) columns[i].title = titles[i];
    table->retitle(columns);
}

KeloButton* deskNoAddButton(const QString& text, int width, QWidget* parent) {
    auto* add = new KeloButton({.type = KeloButtonType::dotted, .text = text.trimmed(), .size = {width, 44}, .fontSize = 14},
                               parent);
    add->setPrefix(new KeloIconView(KeloIcon::add, 14, KeloColor::text));
    return add;
}

// Empty text, non-digits and numbers beyond the qint64 range all give nullopt, so zero stays
// distinct from no number.
std::optional<qint64> deskNoNumberOf(const QString& text) {
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// The callback is called unchecked at each change, so it must not be empty.
KeloFormInput* deskNoNumberInput(std::optional<qint64> value, QSize size, std::function<void(std::optional<qint64>)> changed,
                                 const QString& placeholder) {
    auto* input = new KeloFormInput({.value = value ? QString::number(*value) : QString(), .size = size,
                                     .placeholder = placeholder, .keyboardType = KeloInputType::number, .integerMode = true});
    // The field's own digits: an emptied field is no number (the integer
    // mode would report it as 0).
    QObject::connect(input, &KeloFormInput::changed, input,
                     [input, changed = std::move(changed)](const QString&) { changed(deskNoNumberOf(input->text())); });
    return input;
}

// Appends when the model's rows are an unchanged start of the new ones, and otherwise replaces
// them all. From a, b to a, b, c only c is appended; a, c or a shorter list resets the model.
void deskNoSyncRows(KeloTableModel* model, const QList<QVariantMap>& rows) {
    const QList<QVariantMap>& now = model->rows();
    bool prefix = rows.size() >= now.size();
    for (int i = 0; prefix && i < now.size(); ++i) prefix = now[i] == rows[i];
    if (!prefix) {
        model->setRows(rows);
        return;
    }
    model->appendRows(rows.mid(now.size()));
}

// Only a result of 1 becomes true; every other way the alert ends counts as a no.
Future<bool> deskNoAsk(const QWidget* context, const QString& title, const QString& content) {
    return showKeloAlert(context, {.title = title, .content = content}).map([](DialogResult r) { return r == 1; });
}

}  // namespace kelo
