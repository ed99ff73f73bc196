/*
 * Shows one page of the goods library for either specs or attributes: groups in a side column, the
 * chosen group's values in a table, and a footer under each. The kind passed at construction picks
 * the texts, state fields and calls used throughout. User actions go to the shared state object,
 * and the widgets are redrawn from it by rebuild(), which runs on its change signal and on a
 * language change. The state is looked up at the first show, so the constructor builds just the
 * empty frame and its handlers test for a null state. Dialog callbacks hold a guarded pointer,
 * because the page may be gone by the time the user confirms.
 */
#include "pages/goods/store_goods/widgets/store_goods_spec.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/goods/store_goods/notifier/notifier_store_goods.h"
#include "pages/goods/store_goods/widgets/store_goods_kit.h"
#include "pages/goods/store_goods/widgets/store_goods_values_creator.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_item.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelo {

// Any type other than spec falls through to the attribute text.
QString storeGoodsValueCreatorTypeText(StoreGoodsValueCreatorType type) {
    return type == StoreGoodsValueCreatorType::spec ? u"StoreGoodsValueCreatorType.spec"_s
                                                    : u"StoreGoodsValueCreatorType.attribute"_s;
}

namespace {

const QColor kSpecIconGrey = QColor::fromRgba(0xFF86909C);

// The texts of one kind, read when they are shown.
struct SpecTexts {
    // specTexts() fills this struct by position, so the order of the fields must match both of its
    // initialiser lists.
    QString searchPlaceholder, newGroup, editGroup, deleteGroupFirst, value, editValue, addValue, kind;
    // These take the name of the group or value and call t() when they run, so the sentence is in
    // the language current at that moment.
    std::function<QString(const QString&)> deleteGroupConfirm, deleteValueConfirm;
};

// The strings are copies of the current language's texts. Callers ask again each time they open a
// dialog or rebuild, instead of keeping a result across a language change.
SpecTexts specTexts(bool spec) {
    const auto& tr = t();
    if (spec) {
        const auto& s = tr.goods.storeGoods.spec;
        return {s.searchPlaceholder, s.newGroup, s.editGroup, s.deleteGroupFirst, s.value, s.editValue,
                s.addValueButton, tr.goods.shared.correlations.specType,
                [](const QString& n) { return t().goods.storeGoods.spec.deleteGroupConfirm(n); },
                [](const QString& n) { return t().goods.storeGoods.spec.deleteValueConfirm(n); }};
    }
    const auto& a = tr.goods.storeGoods.attribute;
    return {a.searchPlaceholder, a.newGroup, a.editGroup, a.deleteGroupFirst, a.value, a.editValue,
            a.addValueButton, tr.goods.shared.correlations.attributeType,
            [](const QString& n) { return t().goods.storeGoods.attribute.deleteGroupConfirm(n); },
            [](const QString& n) { return t().goods.storeGoods.attribute.deleteValueConfirm(n); }};
}

// One shape for a value of either kind, so that the table code in rebuild() need not tell specs
// from attributes.
struct SpecValueRow {
    qint64 id = 0;
    QString name;
};

}  // namespace

// type_ is set in the initialiser list because isSpec() is already needed for the object name and
// the search hint.
StoreGoodsSpec::StoreGoodsSpec(StoreGoodsValueCreatorType type, QWidget* parent) : QWidget(parent), type_(type) {
    setObjectName(isSpec() ? u"storeGoodsSpec"_s : u"storeGoodsAttr"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    column_ = new StoreGoodsSideColumn(this);
    column_->setFixedWidth(240);
    auto* col = new QVBoxLayout(column_);
    col->setContentsMargins(0, 12, 0, 0);
    col->setSpacing(12);
    // The box is pushed right by a stretch: of the column's 240 pixels, 216 go to the box and 12
    // to the right margin, which leaves 12 on the left.
    search_ = new StoreGoodsSearchBox(specTexts(isSpec()).searchPlaceholder, 216, true, column_);
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(0, 0, 12, 0);
    searchRow->addStretch(1);
    searchRow->addWidget(search_);
    col->addLayout(searchRow);
    // This adds the list to the column's layout, so it has to run after the search row is added
    // and before the footer for the three to stand in that order.
    list_ = storeGoodsSideList(column_, 12);
    entriesKeyed_ = new KeloKeyedChildren(list_, this);
    groupFooter_ = new StoreGoodsFooter(column_);
    col->addWidget(groupFooter_);
    row->addWidget(column_);
    right_ = new QWidget(this);
    rightLayout_ = new QVBoxLayout(right_);
    rightLayout_->setContentsMargins(0, 12, 0, 0);
    rightLayout_->setSpacing(0);
    // The values or the empty state go in before it, at 0.
    footer_ = new StoreGoodsFooter(right_);
    rightLayout_->addWidget(footer_);
    row->addWidget(right_, 1);
    rows_ = new KeloTableModel(this);

    // Typing just records the text; filtering waits for submit. The recording matters to
    // rebuild(), which empties the box whenever the stored keywords are empty and would otherwise
    // wipe half-typed text on a state change.
    connect(search_, &StoreGoodsSearchBox::changed, this, [this](const QString& text) {
        if (!goods_) return;
        (isSpec() ? goods_->specKeywords : goods_->attrKeywords) = text;
    });
    connect(search_, &StoreGoodsSearchBox::submitted, this, [this] {
        if (goods_) isSpec() ? goods_->goodsSpecKeywordsFilter() : goods_->goodsAttrKeywordsFilter();
    });
    // The filter call is given no text, so the stored keywords are emptied before it is made.
    connect(search_, &StoreGoodsSearchBox::cleared, this, [this] {
        if (!goods_) return;
        (isSpec() ? goods_->specKeywords : goods_->attrKeywords).clear();
        isSpec() ? goods_->goodsSpecKeywordsFilter() : goods_->goodsAttrKeywordsFilter();
    });
}

// Later shows do not open the page again. If no state was found, opened_ stays false and the next
// show tries once more.
void StoreGoodsSpec::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!opened_) open();
}

// Starts with empty keywords and asks the state for the list of this page's kind, then subscribes
// to its changes. opened_ is set after the null check, so the subscription is made once at most.
void StoreGoodsSpec::open() {
    goods_ = storeGoodsOf(this);
    if (!goods_) return;
    opened_ = true;
    if (isSpec()) {
        goods_->specKeywords.clear();
        goods_->goodsSpecLsGet();
    } else {
        goods_->attrKeywords.clear();
        goods_->goodsAttributeLsGet();
    }
    connect(goods_, &Notifier::changed, this, &StoreGoodsSpec::rebuild);
    // The search hint is set here because rebuild() renews the other texts but not this one.
    bindTexts(this, [this](const Translations&) {
        search_->setHint(specTexts(isSpec()).searchPlaceholder);
        rebuild();
    });
}

// The icons stand in the order pin, edit, delete, without those the entry lacks: edit is at 0 for
// the first group and at 1 for later ones. An index out of range gives an empty list.
QList<QWidget*> StoreGoodsSpec::entryIcons(int entry) const { return icons_.value(entry); }

QWidget* StoreGoodsSpec::newGroupButton() const { return groupFooter_->button(u"newGroupButton"_s); }

// rebuild() offers this button just while there is at least one group and the account may edit.
QWidget* StoreGoodsSpec::addValueButton() const { return footer_->button(u"addValueButton"_s); }

// Brings the widgets in line with the state: group entries, group footer, values, value footer. It
// can run at any time after open(), also while the user is pressing something, so it updates
// existing widgets in place where it can.
void StoreGoodsSpec::rebuild() {
    if (!goods_) return;
    const SpecTexts tx = specTexts(isSpec());
    // Both kinds are governed by the same "attribute" right. It is read afresh on each rebuild, so
    // a change of scope shows in the icons, footers and table.
    const bool canEdit = storeGoodsRight(this, u"attribute");
    if ((isSpec() ? goods_->specKeywords : goods_->attrKeywords).isEmpty()) search_->setText(QString());

    // The groups, keyed by group and the icons they carry: a kept entry
    // shows its new name and selection in place; its icons act on the group
    // as the state holds it when their tap ends.
    const QList<goods::FilterSubTabOpt>& options = isSpec() ? goods_->goodsSpecOpts : goods_->goodsAttrOpts;
    const qint64 selected = isSpec() ? goods_->currentSpecId : goods_->currentAttrId;
    QStringList keys;
    // With the edit right, groups 7 and 9 get the keys "7|edit" and "9|pin"; without it, "7|-" and
    // "9|-". If 9 moves to the top, the keys become "9|edit" and "7|pin", so both entries are made
    // anew with the right icons.
    for (qsizetype i = 0; i < options.size(); ++i)
        keys << u"%1|%2"_s.arg(options[i].id).arg(!canEdit ? u"-"_s : i > 0 ? u"pin"_s : u"edit"_s);
    // Both callbacks capture locals by reference and so must not be kept beyond this call. Their
    // index counts in `keys`, which runs parallel to `options`.
    entriesKeyed_->update(
        keys,
        [&](int i) -> QWidget* {
            const goods::FilterSubTabOpt& o = options[i];
            QList<QWidget*> icons;
            if (canEdit) {
                // Captures the id and not the index or name, since a kept entry may have moved or
                // been renamed since it was built. When the group is gone the result is empty and
                // the tap does nothing.
                const auto now = [this, id = o.id] {
                    return goods_ ? storeGoodsOptionNow(isSpec() ? goods_->goodsSpecOpts : goods_->goodsAttrOpts, id) : std::nullopt;
                };
                // The first group is already at the top, so it gets no pin icon.
                if (i > 0)
                    icons << storeGoodsEntryIcon(KeloIcon::upStickLine, kSpecIconGrey, "groupPin", [this, now, id = o.id] {
                        if (const auto n = now()) pinGroup(id, n->first);
                    });
                icons << storeGoodsEntryIcon(KeloIcon::edit, kSpecIconGrey, "groupEdit", [this, now, id = o.id] {
                    if (const auto n = now()) editGroup(id, n->second);
                });
                icons << storeGoodsEntryIcon(KeloIcon::delete_, kSpecIconGrey, "groupDelete", [this, now, id = o.id] {
                    if (const auto n = now()) deleteGroup(id, n->second);
                });
            }
            auto* entry = new SubMenuItem({.title = o.name, .size = {216, 38}, .selected = o.id == selected,
                                           .trailing = icons, .rightInset = 0});
            entry->setObjectName(u"specGroupEntry"_s);
            // The tap asks the state for the group's values; the highlight follows later, when
            // rebuild() compares the ids with the state's current one.
            connect(entry, &KeloTapArea::tapped, this, [this, id = o.id] {
                if (goods_) isSpec() ? goods_->currentSpecsGet(id) : goods_->currentAttrsGet(id);
            });
            return entry;
        },
        [&](QWidget* w, int i) {
            // The cast holds because the builder above makes nothing but SubMenuItem entries.
            auto* entry = static_cast<SubMenuItem*>(w);
            entry->setTitle(options[i].name);
            entry->setSelected(options[i].id == selected);
        });
    // Both lists are collected again in display order, so that the same index means the same group
    // in each.
    entries_.clear();
    icons_.clear();
    for (QWidget* w : entriesKeyed_->children()) {
        entries_.append(static_cast<SubMenuItem*>(w));
        QList<QWidget*> icons;
        // The icons are found by the object names given to them above; one that the entry does not
        // carry is skipped.
        for (const char* name : {"groupPin", "groupEdit", "groupDelete"})
            if (auto* icon = w->findChild<KeloGlyphButton*>(QString::fromLatin1(name))) icons.append(icon);
        icons_.append(icons);
    }
    QList<StoreGoodsFooterButton> groupButtons;
    if (canEdit)
        groupButtons << StoreGoodsFooterButton{.name = u"newGroupButton"_s, .text = tx.newGroup, .size = {216, 44},
                                               .onTap = [this] { newGroup(); }, .accentOutline = true};
    groupFooter_->setButtons(groupButtons);

    // The values. The table is kept while its columns stay (the kind, the
    // rights, the language): another group's values or an answer change its
    // rows in place.
    QList<SpecValueRow> values;
    if (isSpec())
        for (const auto& v : goods_->currentSpecs) values.append({v.id, v.name});
    else
        for (const auto& v : goods_->currentAttrs) values.append({v.id, v.name});
    // Names what the columns depend on, for example "1|0|" plus the value heading for specs
    // without the edit right. The heading stands in for the language.
    const QString shape = QString::number(isSpec()) + u'|' + QString::number(canEdit) + u'|' + tx.value;
    // Dropping clears both table_ and tableArea_, which is what makes the `!table_` test below
    // build a new table.
    if (table_ && (values.isEmpty() || shape != tableShape_)) storeGoodsDropTable(tableArea_, table_);
    if (values.isEmpty()) {
        // Made on first need, then shown and hidden. It takes the stretch at position 0, above the
        // footer.
        if (!noData_) {
            noData_ = new KeloNoData({}, right_);
            rightLayout_->insertWidget(0, noData_, 1);
        }
        noData_->show();
    } else {
        if (noData_) noData_->hide();
        QList<QVariantMap> rows;
        for (const SpecValueRow& v : values) rows.append({{u"id"_s, v.id}, {u"name"_s, v.name}});
        // The model outlives the table: a kept table shows the new rows through it, and a new one
        // is built on it already filled.
        rows_->setRows(rows);
        tableShape_ = shape;
        if (!table_) {
            // The cell builders can run long after this call, so they capture a guarded pointer
            // and copies, not references to locals.
            QPointer<StoreGoodsSpec> self(this);
            const QString kind = tx.kind;
            const bool spec = isSpec();
            QList<KeloTableColumn> columns{
                {.key = u"name"_s, .width = 200, .title = tx.value,
                 .cellBuilder = [](const KeloTableRow& row, int) -> QWidget* {
                     return storeGoodsTextCell(row.value(u"name"_s).toString(), KeloColor::text);
                 },
                 .cellUpdater = [](QWidget* cell, const KeloTableRow& row, int) {
                     return storeGoodsUpdateTextCell(cell, row.value(u"name"_s).toString(), KeloColor::text);
                 }},
                {.key = u"name"_s, .width = 100, .title = t().goods.shared.table.relatedGoods,
                 .cellBuilder = [self, kind, spec](const KeloTableRow& row, int) -> QWidget* {
                     const qint64 id = row.value(u"id"_s).toLongLong();
                     QWidget* cell = storeGoodsLinkCell(self, {{spec ? u"specId"_s : u"attributeId"_s, Json(id)}}, kind);
                     cell->setProperty("valueId", id);
                     return cell;
                 },
                 // Rows are keyed by value: the link of a kept row is its own.
                 .cellUpdater = [](QWidget* cell, const KeloTableRow& row, int) {
                     return cell->property("valueId").toLongLong() == row.value(u"id"_s).toLongLong();
                 }},
                {.key = KeloTableColumn::operateKey, .width = 100, .title = t().goods.shared.table.operate,
                 .align = u"end"_s, .flex = true,
                 .cellBuilder = [self, canEdit](const KeloTableRow& row, int) -> QWidget* {
                     // Capturing canEdit by value is enough, because it is part of the shape and a
                     // change of rights replaces the table. Without the right the cell is a plain
                     // "-", which suits any row, so its updater accepts it as it is.
                     if (!canEdit) return storeGoodsActions({});
                     const qint64 id = row.value(u"id"_s).toLongLong();
                     const QString name = row.value(u"name"_s).toString();
                     const auto& a = t().goods.storeGoods.shared.actions;
                     QWidget* cell = storeGoodsActions({{a.edit, [self, id, name] { if (self) self->editValue(id, name); }},
                                                        {a.delete_, [self, id, name] { if (self) self->deleteValue(id, name); }}});
                     // The button actions hold the name as it was when the cell was built. Storing
                     // it lets the updater refuse the cell after a rename, as its edit dialog
                     // would otherwise open with the old name.
                     cell->setProperty("valueName", name);
                     return cell;
                 },
                 // The buttons stay while they act on the same name (a press on them ends as a tap).
                 .cellUpdater = [canEdit](QWidget* cell, const KeloTableRow& row, int) {
                     return !canEdit || cell->property("valueName").toString() == row.value(u"name"_s).toString();
                 }}};
            // The floor of 400 equals the sum of the three column widths, 200 + 100 + 100. A
            // window 1440 wide gives 960; one 800 wide would give 320 and is raised to 400.
            const int width = std::max(400, window()->width() - 456 - 24);
            table_ = new KeloTable({.columns = columns, .data = rows_, .rowKey = u"id"_s, .headerHeight = 38,
                                    .headerColor = QColor::fromRgba(0xFFF6F8FC), .rowHeight = 63,
                                    .width = qreal(width), .hideRowDivider = true},
                                   right_);
            // The box gives the table its side margins. tableArea_ points to the box and not to
            // the table, so dropping it takes both away.
            auto* wrap = new QWidget(right_);
            auto* wl = new QVBoxLayout(wrap);
            wl->setContentsMargins(12, 0, 12, 0);
            wl->addWidget(table_);
            tableArea_ = wrap;
            rightLayout_->insertWidget(0, tableArea_, 1);
        }
    }
    QList<StoreGoodsFooterButton> buttons;
    // A value is created under the current group, so without a group there is nothing to add it
    // to.
    if (!options.isEmpty() && canEdit)
        buttons << StoreGoodsFooterButton{.name = u"addValueButton"_s, .text = tx.addValue, .primary = true,
                                          .onTap = [this] { addValue(); }};
    footer_->setButtons(buttons);
}

// Creating without a parent id makes the texts a new group; addValue() uses the same calls with
// the current group's id.
void StoreGoodsSpec::newGroup() {
    QPointer<StoreGoodsSpec> self(this);
    StoreGoodsValuesCreator::show(this, type_, [self](const QList<QString>& texts) {
        if (!self || !self->goods_) return;
        self->isSpec() ? self->goods_->goodsSpecCreate(texts) : self->goods_->goodsAttrCreate(texts);
    });
}

// The parent id is read when the user confirms, not when the editor opens, so the value goes to
// the group selected at that moment.
void StoreGoodsSpec::addValue() {
    QPointer<StoreGoodsSpec> self(this);
    KeloFormValueEditor::show(this, {.title = specTexts(isSpec()).addValue, .onConfirm = [self](const QString& text) {
        if (!self || !self->goods_) return;
        if (self->isSpec()) self->goods_->goodsSpecCreate({text}, self->goods_->currentSpecId);
        else self->goods_->goodsAttrCreate({text}, self->goods_->currentAttrId);
    }});
}

// The id is fixed when the editor opens. Mind the argument order: the spec call takes the id
// first, the attribute call takes the text first.
void StoreGoodsSpec::editGroup(qint64 id, const QString& name) {
    QPointer<StoreGoodsSpec> self(this);
    KeloFormValueEditor::show(this, {.title = specTexts(isSpec()).editGroup, .value = name,
                                     .onConfirm = [self, id](const QString& text) {
        if (!self || !self->goods_) return;
        self->isSpec() ? self->goods_->goodsSpecUpdate(id, text) : self->goods_->goodsAttrUpdate(text, id);
    }});
}

// A group that still has values is refused with a toast; otherwise the user is asked first. The
// state is used without a null check, so callers must have made sure of it, as the icon's lookup
// does.
void StoreGoodsSpec::deleteGroup(qint64 id, const QString& name) {
    bool hasValues = false;
    if (isSpec()) {
        // Absent children and an empty list both count as having no values.
        for (const auto& g : goods_->goodsSpecLs)
            if (g.id == id) hasValues = g.children && !g.children->isEmpty();
    } else {
        for (const auto& g : goods_->goodsAttrLs)
            if (g.id == id) hasValues = g.children && !g.children->isEmpty();
    }
    const SpecTexts tx = specTexts(isSpec());
    if (hasValues) return KeloNavigator::showToast(this, tx.deleteGroupFirst);
    QPointer<StoreGoodsSpec> self(this);
    showKeloAlert(this, {.title = tx.deleteGroupConfirm(name)}).then(this, [self, id](DialogResult r) {
        // Result 1 is the confirmation; any other way of closing the dialog leaves the group in
        // place.
        if (r != 1 || !self || !self->goods_) return;
        self->isSpec() ? self->goods_->goodsSpecDelete(id) : self->goods_->goodsAttrDelete(id);
    });
}

void StoreGoodsSpec::editValue(qint64 id, const QString& name) {
    QPointer<StoreGoodsSpec> self(this);
    KeloFormValueEditor::show(this, {.title = specTexts(isSpec()).editValue, .value = name,
                                     .onConfirm = [self, id](const QString& text) {
        if (!self || !self->goods_) return;
        // A value's rename keeps it under its spec; an attribute's carries no parent.
        if (self->isSpec()) self->goods_->goodsSpecUpdate(id, text, self->goods_->currentSpecId);
        else self->goods_->goodsAttrUpdate(text, id);
    }});
}

// Deletes through the same calls as a group, given the value's id, but with no test for children.
void StoreGoodsSpec::deleteValue(qint64 id, const QString& name) {
    QPointer<StoreGoodsSpec> self(this);
    showKeloAlert(this, {.title = specTexts(isSpec()).deleteValueConfirm(name)}).then(this, [self, id](DialogResult r) {
        if (r != 1 || !self || !self->goods_) return;
        self->isSpec() ? self->goods_->goodsSpecDelete(id) : self->goods_->goodsAttrDelete(id);
    });
}

// `index` is the group's place at the time of the tap, counted from 0, and just the attribute call
// needs it. goods_ is not tested here, since the icon's lookup yields a place only while the state
// exists.
void StoreGoodsSpec::pinGroup(qint64 id, qsizetype index) {
    if (isSpec()) goods_->goodsSpecStickTop(id);
    else goods_->goodsAttrUpStick(id, index);
}

}  // namespace kelo

#include "moc_store_goods_spec.cpp"
