/*
 * Edits the two parts of a combo: fixed items with a quantity each, and optional product groups
 * shown as cards. Both editors keep no list of their own. They read it from the shared record,
 * change it, store it whole and call refresh(), which passes keys to a StoreGoodsCardColumn so
 * that rows that stay keep their widgets. The record holds only ids for the groups, so their
 * details are loaded into cache_, and a group has no card until its detail is there. Row handlers
 * identify their item by key or id, because positions change with each removal or move.
 */
#include "pages/goods/store_goods/editor/widgets/store_goods_combo_editors.h"

#include "i18n/translations.h"
#include "pages/goods/store_goods/editor/kit/goods_editor_kit.h"
#include "pages/goods/store_goods/editor/state/store_goods_editor_notifier.h"
#include "pages/goods/store_goods/editor/widgets/store_goods_card_column.h"
#include "pages/goods/store_goods/notifier/notifier_store_goods.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "widgets/business/spec_goods_selector.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_drag_reorder.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_text_controller.h"
#include "utils/json/model.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelo {

using namespace store_goods;

namespace {

// A header or body row of the combo tables: fixed widths, the first cell taking the rest.
QWidget* comboRow(const QList<std::pair<QWidget*, int>>& cells, int height, bool header, QWidget* row = nullptr) {
    // Without a row given, a new one is made; the header and row classes pass themselves so that
    // the cells are laid out directly in them.
    if (!row) row = new QWidget;
    row->setMinimumHeight(height);
    if (header) {
        // A plain widget does not paint its palette's window colour by itself, so without this the
        // header fill would not appear.
        row->setAutoFillBackground(true);
        QPalette pal = row->palette();
        pal.setColor(QPalette::Window, KeloColor::softFill);
        row->setPalette(pal);
    }
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 0, 12, 0);
    line->setSpacing(8);
    // A positive width is a fixed size in pixels; a negative one is a stretch factor with its sign
    // turned. With -3, -1 and 120, the last cell takes 120 and the other two share the remaining
    // space three to one.
    for (const auto& [cell, width] : cells) {
        cell->setParent(row);
        if (width > 0) cell->setFixedWidth(width);
        line->addWidget(cell, width > 0 ? 0 : -width);
    }
    return row;
}

QLabel* comboText(const QString& text, bool bold = false, const QColor& color = KeloColor::text) {
    auto* label = keloLabel(text, 14, bold ? 500 : 400, color, nullptr);
    label->setWordWrap(true);
    label->setMaximumHeight(44);
    return label;
}

QString comboDash(const std::optional<QString>& text) { return text && !text->isEmpty() ? *text : u"—"_s; }

// Picture, name and the variants tag of a goods with specs, set in place.
class ComboGoodsCell : public QWidget {
public:
    explicit ComboGoodsCell(int size) {
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        image_ = new KeloImage({.width = qreal(size), .height = qreal(size), .radius = 4, .fit = KeloBoxFit::cover,
                                .exactSize = true},
                               this);
        line->addWidget(image_);
        auto* column = new QVBoxLayout;
        column->setSpacing(2);
        name_ = new KeloElidedLabel(QString(), KeloTheme::font(14), KeloColor::text, this);
        column->addWidget(name_);
        tag_ = new GoodsTag(t().goods.shared.tags.multiSpec, u"spec"_s, this);
        column->addWidget(tag_);
        line->addLayout(column, 1);
    }
    void show(const std::optional<QString>& thumb, const std::optional<QString>& name, qint64 optionId) {
        // thumbShown_ marks the first call. Without it a goods with no picture would equal the
        // empty thumb_ from the start, and the image would never be given its value.
        if (!thumbShown_ || thumb_ != thumb) {
            thumbShown_ = true;
            thumb_ = thumb;
            image_->setThumb(thumb);
        }
        name_->setText(name && !name->isEmpty() ? *name : u"-"_s);
        tag_->setText(t().goods.shared.tags.multiSpec);
        // The tag depends on the option id alone; an id of 0 hides it.
        tag_->setVisible(optionId > 0);
    }

private:
    KeloImage* image_;
    KeloElidedLabel* name_;
    GoodsTag* tag_;
    bool thumbShown_ = false;
    std::optional<QString> thumb_;
};

// The header row of a combo table; a language switch sets its titles.
class ComboHeader : public QWidget {
public:
    // Creates one empty label per width and lays them out as a header row. The texts come later
    // through setTitles(), so a change of language needs no new widgets.
    ComboHeader(const QList<int>& widths, int height) {
        QList<std::pair<QWidget*, int>> cells;
        for (int width : widths) {
            titles_ << comboText(QString(), true);
            cells.append({titles_.last(), width});
        }
        comboRow(cells, height, true, this);
    }
    void setTitles(const QStringList& titles) {
        // Stops at the shorter list, so a title without a column is ignored and a column without a
        // title keeps its text.
        for (int i = 0; i < titles_.size() && i < titles.size(); ++i) titles_[i]->setText(titles[i]);
    }

private:
    QList<QLabel*> titles_;
};

// One fixed item: the goods, its variant and price, the quantity field and Delete.
class ComboFixedRow : public QWidget {
public:
    // The row knows neither its index nor the record. It reports through the two callbacks, and
    // the section that made it works out which item is meant.
    ComboFixedRow(std::function<void(const QString&)> onQuantity, std::function<void()> onDelete) {
        setObjectName(u"fixedGoodsRow"_s);
        auto* goodsCell = new QWidget;
        auto* goodsLine = new QHBoxLayout(goodsCell);
        goodsLine->setContentsMargins(0, 0, 0, 0);
        goodsLine->addWidget(new KeloIconView(KeloIcon::move, 16, KeloColor::secondaryText, goodsCell));
        goods_ = new ComboGoodsCell(50);
        goodsLine->addWidget(goods_, 1);
        variant_ = comboText(QString());
        price_ = comboText(QString());
        auto* qty = new QWidget;
        auto* qtyLine = new QHBoxLayout(qty);
        qtyLine->setContentsMargins(0, 0, 0, 0);
        quantity_ = new KeloFormInput({.size = {82, 38}, .keyboardType = KeloInputType::number}, qty);
        quantity_->setObjectName(u"fixedGoodsQuantity"_s);
        QObject::connect(quantity_, &KeloFormInput::changed, this, std::move(onQuantity));
        qtyLine->addWidget(quantity_);
        qtyLine->addStretch(1);
        delete_ = new KeloButton({.type = KeloButtonType::outline, .text = t().goods.storeGoods.combination.actions.delete_,
                                  .size = {72, 32}, .fontSize = 14, .isOutlineLight = true});
        delete_->setObjectName(u"fixedGoodsDelete"_s);
        QObject::connect(delete_, &KeloTapArea::tapped, this, std::move(onDelete));
        // These widths must match those of the header made in StoreGoodsFixedGoodsEditor, or
        // titles and cells no longer line up.
        comboRow({{goodsCell, -3}, {variant_, -1}, {price_, 120}, {qty, 140}, {delete_, 100}}, 82, false, this);
    }
    // Used for new and kept rows alike. A missing price is shown as 0.00, and a missing or empty
    // variant as a dash.
    void show(const GoodsDetailFixedGoods& f) {
        goods_->show(f.thumb, f.goodsName, f.optionId);
        variant_->setText(comboDash(f.optionName));
        price_->setText(QString::number(f.price.value_or(0), 'f', 2));
        // The field keeps what the cashier typed while it reads as the record's quantity.
        bool ok = false;
        const qint64 typed = quantity_->text().toLongLong(&ok);
        // Text that is not a number counts as 0, as it does when the quantity is stored. A field
        // cleared by the user thus matches a stored 0 and stays empty. On the first call the field
        // is filled in any case, because an empty field would also match a quantity of 0 and show
        // nothing.
        if (!shown_ || (ok ? typed : 0) != f.num) quantity_->controller()->setText(QString::number(f.num));
        shown_ = true;
        const QString& del = t().goods.storeGoods.combination.actions.delete_;
        if (delete_->text() != del) delete_->setText(del);
    }

private:
    ComboGoodsCell* goods_;
    QLabel* variant_;
    QLabel* price_;
    KeloFormInput* quantity_;
    KeloButton* delete_;
    bool shown_ = false;
};

// One goods of a product group as its card shows it (nothing to edit).
class ComboGroupGoodsRow : public QWidget {
public:
    // The fee state is taken once, and a missing value counts as off. That is enough because
    // ComboGroupCard keys the row by its whole content: another state gives another key and so a
    // new row.
    explicit ComboGroupGoodsRow(const GoodsCombinationGoodsInfo& info) : on_(info.additionalPackingCharges.value_or(false)) {
        auto* goods = new ComboGoodsCell(46);
        goods->show(info.thumb, info.goodsName, info.optionId);
        fee_ = comboText(QString(), false, on_ ? QColor(0x00, 0xA8, 0x70) : KeloColor::secondaryText);
        fee_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The widths repeat those of the ComboHeader in ComboGroupCard, which keeps the cells
        // under their titles.
        comboRow({{goods, -3},
                  {comboText(comboDash(info.optionName)), -1},
                  {comboText(QString::number(info.priceMarkup.value_or(0), 'f', 2)), 150},
                  {fee_, 160}},
                 70, false, this);
        setTexts();
    }
    void setTexts() {
        const auto& status = t().goods.storeGoods.combination.status;
        fee_->setText(on_ ? status.on : status.off);
    }

private:
    bool on_;
    QLabel* fee_;
};

// A product group's card: its name, id, rule and note, Delete, and its goods.
class ComboGroupCard : public QWidget {
public:
    // Builds the empty card: a header with name, id, rule and note, then the column titles, then
    // room for the goods. All texts are set in show(), which can run again on the same card.
    explicit ComboGroupCard(std::function<void()> onDelete) {
        setObjectName(u"optionalGroupCard"_s);
        auto* cardColumn = new QVBoxLayout(this);
        cardColumn->setContentsMargins(0, 0, 0, 0);
        cardColumn->setSpacing(0);
        auto* header = new QWidget(this);
        header->setAutoFillBackground(true);
        QPalette pal = header->palette();
        pal.setColor(QPalette::Window, KeloColor::gridHeader);
        header->setPalette(pal);
        auto* line = new QHBoxLayout(header);
        line->setContentsMargins(12, 8, 12, 8);
        line->setSpacing(12);
        line->addWidget(new KeloIconView(KeloIcon::move, 16, KeloColor::secondaryText, header));
        auto* nameColumn = new QVBoxLayout;
        name_ = new KeloElidedLabel(QString(), KeloTheme::font(14, 500), KeloColor::text, header);
        nameColumn->addWidget(name_);
        id_ = keloLabel(QString(), 13, 400, KeloColor::secondaryText, header);
        nameColumn->addWidget(id_);
        line->addLayout(nameColumn, 2);
        auto* ruleColumn = new QVBoxLayout;
        rule_ = keloLabel(QString(), 13, 400, KeloColor::text, header);
        rule_->setObjectName(u"optionalGroupRule"_s);
        ruleColumn->addWidget(rule_);
        note_ = keloLabel(QString(), 13, 400, KeloColor::secondaryText, header);
        note_->setWordWrap(true);
        ruleColumn->addWidget(note_);
        line->addLayout(ruleColumn, 3);
        auto* del = new KeloGlyphButton(KeloIcon::delete_, 16, KeloColor::accent, header);
        del->setObjectName(u"optionalGroupDelete"_s);
        del->setFixedSize(32, 32);
        QObject::connect(del, &KeloTapArea::tapped, this, std::move(onDelete));
        line->addWidget(del);
        cardColumn->addWidget(header);
        titles_ = new ComboHeader({-3, -1, 150, 160}, 44);
        cardColumn->addWidget(titles_);
        // The goods rows come after the header and the column titles, the two widgets already in
        // this layout, so they start at index 2.
        goods_ = new KeloKeyedChildren(cardColumn, this, 2);
    }
    // Fills the card from a group's detail and can be called repeatedly. Header texts are set anew
    // on each call, while goods rows are replaced only where their content differs.
    void show(const GoodsCombinationListItem& g, const QString& symbol) {
        const auto& tr = t().goods.storeGoods.combination;
        name_->setText(tr.fields.groupNameWithColon + u" "_s + g.name);
        id_->setText(u"ID: "_s + QString::number(g.id));
        rule_->setText(tr.fields.ruleWithColon + u" "_s + StoreGoodsOptionalGoodsEditor::ruleText(g));
        note_->setText(tr.fields.noteWithColon + u" "_s + comboDash(g.remark));
        titles_->setTitles({tr.table.itemName, tr.table.variant, CurrencyFormat::runtimeCurrencyText(tr.table.extraPrice, symbol),
                            tr.table.extraPackagingFee});
        // Each goods row is keyed by what it shows; a kept one takes the language's texts.
        const QList<GoodsCombinationGoodsInfo> goods = g.goodsInfo.value_or(QList<GoodsCombinationGoodsInfo>{});
        QStringList keys;
        // The key is the goods serialised to text. A change in any serialised field, such as the
        // extra price, gives a new key, so the old row goes and a fresh one is built with the new
        // values.
        for (const GoodsCombinationGoodsInfo& info : goods) keys << QString::fromUtf8(json::toText(info));
        goods_->update(keys, [&](int i) { return new ComboGroupGoodsRow(goods[i]); },
                       [](QWidget* w, int) { static_cast<ComboGroupGoodsRow*>(w)->setTexts(); });
        // Rows added to a card that is already on screen start hidden, as Qt does not show late
        // children by itself.
        for (QWidget* row : goods_->children())
            if (row->isHidden()) row->show();
    }

private:
    KeloElidedLabel* name_;
    QLabel* id_;
    QLabel* rule_;
    QLabel* note_;
    ComboHeader* titles_;
    KeloKeyedChildren* goods_;
};

}  // namespace

// One instance for the whole program, created on first use. It is returned by reference so that a
// caller can put its own functions in; openAdd() looks at it on each call.
StoreGoodsComboHooks& storeGoodsComboHooks() {
    static StoreGoodsComboHooks hooks;
    return hooks;
}

// ---- fixed items

StoreGoodsFixedGoodsEditor::StoreGoodsFixedGoodsEditor(StoreGoodsEditorNotifier* editor, QWidget* parent)
    : QWidget(parent), editor_(editor) {
    setObjectName(u"StoreGoodsFixedGoodsEditor"_s);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    // Made before the column because it is handed over as the widget above the rows. Its widths
    // are the ones ComboFixedRow uses.
    header_ = new ComboHeader({-3, -1, 120, 140, 100}, 48);
    rows_ = new StoreGoodsCardColumn(this, column_, 0, u"fixedGoodsAdd"_s, [this] { openPicker(); },
                                     [this](int from, int to) { move(from, to); }, {header_});
    // Needs both header_ and rows_, so it comes after them.
    refresh();
}

QWidget* StoreGoodsFixedGoodsEditor::addButton() const { return rows_->addButton(); }

// Reads the fixed items and also tidies the record: empty entries are dropped and the result is
// stored back. A record holding A, nothing, B becomes A, B, so an index into the returned list is
// also the index in the record, which removeAt() and move() depend on. A missing list becomes an
// empty one.
QList<GoodsDetailFixedGoods> StoreGoodsFixedGoodsEditor::fixedGoodsList() {
    QList<GoodsDetailFixedGoods> out;
    if (!editor_) return out;
    for (const auto& f : editor_->goodsInfo.fixedGoods.value_or(QList<std::optional<GoodsDetailFixedGoods>>{}))
        if (f) out << *f;
    store(out);
    return out;
}

// Replaces the whole list in the record and deliberately leaves the display alone; callers that
// change which rows exist call refresh() themselves.
void StoreGoodsFixedGoodsEditor::store(const QList<GoodsDetailFixedGoods>& list) {
    if (!editor_) return;
    QList<std::optional<GoodsDetailFixedGoods>> out;
    for (const GoodsDetailFixedGoods& f : list) out << f;
    editor_->goodsInfo.fixedGoods = out;
}

// Turns a record item into the row type the picker works with, so that items already chosen can be
// handed to it. Missing texts become empty and a missing price becomes 0, since the target fields
// take plain values. The status is set to 1 for each of them.
GoodsSpecMapList StoreGoodsFixedGoodsEditor::toSpecGoods(const GoodsDetailFixedGoods& item) {
    GoodsSpecMapList row;
    row.id = goodsSpecKey(item.goodsId, item.optionId);
    row.goodsId = item.goodsId;
    row.optionId = item.optionId;
    row.goodsName = item.goodsName.value_or(QString());
    row.name = item.optionName.value_or(QString());
    row.thumb = item.thumb.value_or(QString());
    row.price = item.price.value_or(0);
    row.status = 1;
    return row;
}

// The confirmed rows replace the list, in the picker's order. Items that were there before keep
// their quantity and new ones start at 1: with A at 3 and B at 2, confirming A and C gives A at 3
// and C at 1. Name, variant, price and picture are taken from the picked row in both cases.
void StoreGoodsFixedGoodsEditor::applyPicked(const QList<GoodsSpecMapList>& rows) {
    const QList<GoodsDetailFixedGoods> current = fixedGoodsList();
    QList<GoodsDetailFixedGoods> out;
    for (const GoodsSpecMapList& r : rows) {
        GoodsDetailFixedGoods f{.goodsId = r.goodsId, .goodsName = r.goodsName, .num = 1, .optionId = r.optionId,
                                .optionName = r.name, .price = r.price, .thumb = r.thumb};
        for (const GoodsDetailFixedGoods& c : current)
            if (c.goodsId == r.goodsId && c.optionId == r.optionId) {
                f.num = c.num;
                break;
            }
        out << f;
    }
    store(out);
    refresh();
}

void StoreGoodsFixedGoodsEditor::removeAt(int index) {
    QList<GoodsDetailFixedGoods> list = fixedGoodsList();
    // Also catches the -1 that indexOf() gives when the item went before its delayed delete ran.
    if (index < 0 || index >= list.size()) return;
    list.removeAt(index);
    store(list);
    refresh();
}

// Takes an item out and puts it in at its new position: moving 0 to 2 in A, B, C gives B, C, A.
// Called by the column's reorder after a drop; the refresh() then shows the rows in the stored
// order.
void StoreGoodsFixedGoodsEditor::move(int from, int to) {
    QList<GoodsDetailFixedGoods> list = fixedGoodsList();
    if (from < 0 || to < 0 || from >= list.size() || to >= list.size()) return;
    list.move(from, to);
    store(list);
    refresh();
}

// Looks the position up at the moment it is needed. A row lives on through removals and moves, so
// an index remembered when it was made would soon point at another item.
int StoreGoodsFixedGoodsEditor::indexOf(const QString& key) {
    const QList<GoodsDetailFixedGoods> list = fixedGoodsList();
    for (int i = 0; i < list.size(); ++i)
        if (goodsSpecKey(list[i].goodsId, list[i].optionId) == key) return i;
    return -1;
}

void StoreGoodsFixedGoodsEditor::openPicker() {
    SpecGoodsSelectorSpec spec;
    for (const GoodsDetailFixedGoods& f : fixedGoodsList()) {
        // Keys and goods are filled in the same loop, so each selected key has its goods at the
        // same position.
        spec.selectedKeys << goodsSpecKey(f.goodsId, f.optionId);
        spec.selectedGoods << toSpecGoods(f);
    }
    spec.maxCount = maxItems;
    // The keys alone are not enough to build record items, so this callback does nothing and the
    // work is done by onGoodsConfirm, which delivers whole rows.
    spec.onConfirm = [](const QStringList&) {};
    QPointer<StoreGoodsFixedGoodsEditor> self(this);
    // The dialog may outlast this section, so the callback goes through a QPointer and does
    // nothing once the section is gone.
    spec.onGoodsConfirm = [self](const QList<GoodsSpecMapList>& rows) {
        if (self) self->applyPicked(rows);
    };
    KeloNavigator::showDialog(this, new SpecGoodsSelector(spec));
}

void StoreGoodsFixedGoodsEditor::refresh() {
    if (!editor_) return;
    const QList<GoodsDetailFixedGoods> items = fixedGoodsList();
    const auto& tr = t().goods.storeGoods.combination;
    const QString symbol = CurrencyFormat::symbolByRef(ProviderScope::of(this));
    auto* header = static_cast<ComboHeader*>(header_);
    header->setTitles({tr.table.itemName, tr.table.variant, CurrencyFormat::runtimeCurrencyText(tr.table.price, symbol),
                       tr.table.quantity, tr.table.actions});
    // With no items only the add button remains; the column titles are hidden with the rows.
    header->setVisible(!items.isEmpty());
    // Each row keyed by its goods and spec: a pick, a removal or a move keeps
    // the rows that stay, with the quantity the cashier is typing.
    QStringList keys;
    for (const GoodsDetailFixedGoods& f : items) keys << goodsSpecKey(f.goodsId, f.optionId);
    rows_->show(
        keys,
        [&](int i) {
            // Copied into the handlers below, which run long after this refresh() and its local
            // lists have ended.
            const QString key = keys[i];
            // The quantity handler stores at once, while the delete handler waits for a zero
            // timer: removeAt() refreshes the list and thereby removes this row, which must not
            // happen inside the row's own tap signal.
            auto* row = new ComboFixedRow(
                [this, key](const QString& v) {
                    QList<GoodsDetailFixedGoods> list = fixedGoodsList();
                    const int at = indexOf(key);
                    if (at < 0) return;
                    bool ok = false;
                    const qint64 n = v.toLongLong(&ok);
                    // Text that is not a whole number is stored as 0, the same reading
                    // ComboFixedRow::show() uses when it decides whether to overwrite the field.
                    list[at].num = ok ? n : 0;
                    // Stored without refresh(), since a changed quantity alters neither the rows
                    // nor the count on the add button.
                    store(list);
                },
                [this, key] { QTimer::singleShot(0, this, [this, key] { removeAt(indexOf(key)); }); });
            row->show(items[i]);
            return row;
        },
        [&](QWidget* w, int i) { static_cast<ComboFixedRow*>(w)->show(items[i]); },
        tr.editor.addFixedItems(QString::number(items.size()), QString::number(maxItems)));
}

// ---- optional groups

StoreGoodsOptionalGoodsEditor::StoreGoodsOptionalGoodsEditor(StoreGoodsEditorNotifier* editor, QWidget* parent)
    : QWidget(parent), editor_(editor) {
    setObjectName(u"StoreGoodsOptionalGoodsEditor"_s);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    // Sits above the cards and is shown by refresh() only while details are being loaded.
    waiting_ = comboText(QString(), false, KeloColor::secondaryText);
    cards_ = new StoreGoodsCardColumn(this, column_, 12, u"optionalGoodsAdd"_s, [this] { openAdd(); },
                                      [this](int from, int to) { moveShown(from, to); }, {waiting_});
    refresh();
    // Loading starts from the event loop, after the constructor has finished, so the cards_ it
    // refreshes through are complete. If the widget is deleted before then, the call is dropped.
    QTimer::singleShot(0, this, [this] { loadDetails(); });
}

QWidget* StoreGoodsOptionalGoodsEditor::addButton() const { return cards_->addButton(); }

// Like fixedGoodsList(), this also writes: empty entries are removed from the record and a missing
// list becomes an empty one. Callers therefore get exactly the ids that are stored, in their
// order.
QList<qint64> StoreGoodsOptionalGoodsEditor::optionalIds() {
    QList<qint64> out;
    if (!editor_) return out;
    for (const auto& id : editor_->goodsInfo.optionalGoods.value_or(QList<std::optional<qint64>>{}))
        if (id) out << *id;
    QList<std::optional<qint64>> stored;
    for (qint64 id : out) stored << id;
    editor_->goodsInfo.optionalGoods = stored;
    return out;
}

// The ids that can have a card, in record order. With 5, 7, 9 stored and details only for 5 and 9
// the result is 5, 9, so a card's position is not the position in the record.
QList<qint64> StoreGoodsOptionalGoodsEditor::shownIds() {
    QList<qint64> out;
    for (qint64 id : optionalIds())
        if (cache_.contains(id)) out << id;
    return out;
}

// Fetches the details of all groups that are not in the cache, one request each, and shows them
// together when the last answer is in. The waiting text is visible in between. Without a provider
// scope nothing is requested.
void StoreGoodsOptionalGoodsEditor::loadDetails() {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    QList<qint64> missing;
    // Each id is requested once even if the record lists it twice.
    for (qint64 id : optionalIds())
        if (!cache_.contains(id) && !missing.contains(id)) missing << id;
    // Returns before loading_ is set; with no request there would be no answer to set it back.
    if (missing.isEmpty()) return;
    loading_ = true;
    refresh();
    StoreGoodsNotifier* goods = scope->read(storeGoodsNotifierProvider);
    // Shared by the callbacks, which run after this function has returned; the last one to go
    // frees both the answers and the counter.
    auto answers = std::make_shared<QHash<qint64, GoodsCombinationListItem>>();
    // Set to the full number before the first request goes out, so an answer that arrives early
    // cannot bring the count to zero while others are still to be sent.
    auto left = std::make_shared<qsizetype>(missing.size());
    for (qint64 id : missing)
        goods->combinationDetailGet(id).then(
            this, [this, id, answers, left](const ApiOutcome<BaseApiModelEx<GoodsCombinationDetailModel>>& outcome) {
                // A failed answer adds nothing but is still counted below. Otherwise one failure
                // would leave the waiting text up and keep the other groups from being shown.
                if (const auto* r = outcome.taken(); r && r->data)
                    answers->insert(id, combinationListItemOf(r->data->data, id));
                if (--*left > 0) return;
                // Every answer is in: the cache fills at once. A group that failed stays an id only.
                for (auto it = answers->cbegin(); it != answers->cend(); ++it) cache_.insert(it.key(), it.value());
                loading_ = false;
                refresh();
            });
}

// Builds the sentence for a group's choice rule. Rule 0 names a required number, 1 if none is
// given. Any other rule names a maximum and a minimum: without a stored maximum the number of
// goods in the group is used, so four goods and no limits read as at most 4 and at least 0.
QString StoreGoodsOptionalGoodsEditor::ruleText(const GoodsCombinationListItem& group) {
    const auto& r = t().goods.storeGoods.combination.rules;
    if (group.rule == 0)
        return r.requiredPrefix + r.count(QString::number(group.rule0Num.value_or(1))) + r.requiredMiddle + r.count(u"1"_s);
    const qint64 max = group.rule1MaxNum.value_or(group.goodsInfo ? group.goodsInfo->size() : 0);
    return r.optionalPrefix + r.count(QString::number(max)) + r.optionalMiddle +
           r.count(QString::number(group.rule1MinNum.value_or(0))) + r.optionalSuffix + r.multiple;
}

// Writes the ids and refreshes in one step, unlike store() in the fixed items editor. Callers must
// have updated cache_ first, or the new cards would be missing from this refresh.
void StoreGoodsOptionalGoodsEditor::storeIds(const QList<qint64>& ids) {
    QList<std::optional<qint64>> stored;
    for (qint64 id : ids) stored << id;
    if (editor_) editor_->goodsInfo.optionalGoods = stored;
    refresh();
}

void StoreGoodsOptionalGoodsEditor::addGroups(const QList<GoodsCombinationListItem>& groups) {
    QList<qint64> ids = optionalIds();
    for (const GoodsCombinationListItem& g : groups) {
        // The detail is replaced even for a group already listed, so a changed one shows its new
        // content, while its id keeps its place and is not added twice.
        cache_.insert(g.id, g);
        if (!ids.contains(g.id)) ids << g.id;
    }
    storeIds(ids);
}

void StoreGoodsOptionalGoodsEditor::removeGroup(qint64 id) {
    // The detail goes with the id, so cache_ keeps nothing for a group that was removed by hand.
    cache_.remove(id);
    QList<qint64> ids = optionalIds();
    ids.removeAll(id);
    storeIds(ids);
}

// Translates a move between cards into a move between stored ids. Take 5, 7, 9, 11 with no detail
// for 7, so the cards are 5, 9, 11. Dragging the first card onto the second moves 5 past 9:
// without 5 the list is 7, 9, 11, the target is at 1, and 5 goes in at 2, giving 7, 9, 5, 11.
void StoreGoodsOptionalGoodsEditor::moveShown(int from, int to) {
    const QList<qint64> shown = shownIds();
    // Equal positions must stop here: the target would be the moved group itself, which is taken
    // out before its position is looked up.
    if (from < 0 || to < 0 || from >= shown.size() || to >= shown.size() || from == to) return;
    // Cards without a detail are not shown: the moved group goes before (or
    // after) the group whose card it lands on, by id, not by position.
    QList<qint64> ids = optionalIds();
    const qint64 moved = shown[from];
    const qint64 target = shown[to];
    ids.removeAll(moved);
    // Looked up after the removal, since taking the moved id out shifts those behind it by one.
    const qsizetype at = ids.indexOf(target);
    ids.insert(to > from ? at + 1 : at, moved);
    storeIds(ids);
}

void StoreGoodsOptionalGoodsEditor::openAdd() {
    ProviderScope* scope = ProviderScope::of(this);
    // Without a scope there is no permission to read, and creating new groups is then not offered.
    const bool canCreate = scope && scope->read(accountPermRpProvider)->has(u"CheckstandGoodsBrand.optional"_s);
    QPointer<StoreGoodsOptionalGoodsEditor> self(this);
    auto& hook = storeGoodsComboHooks().combinationAdd;
    // The dialog is supplied from outside through the hook. As long as none is set, the add button
    // does nothing.
    if (!hook) return;
    // The ids already chosen are passed along, and the answer goes to addGroups(), which merges it
    // into the list and does not replace what is there.
    hook(this, optionalIds(), canCreate, [self](const QList<GoodsCombinationListItem>& groups) {
        if (self) self->addGroups(groups);
    });
}

// Shows a card for each group whose detail is cached. The add button counts all stored ids, so its
// number can be higher than the number of cards while details are loading or after one has failed.
void StoreGoodsOptionalGoodsEditor::refresh() {
    if (!editor_) return;
    auto* waiting = static_cast<QLabel*>(waiting_);
    waiting->setText(t().common.pleaseWait);
    waiting->setVisible(loading_);
    const QString symbol = CurrencyFormat::symbolByRef(ProviderScope::of(this));
    // Each card keyed by its group: a pick, a removal or a move keeps the
    // cards that stay (a press on one goes on), a language switch sets their texts.
    const QList<qint64> ids = shownIds();
    QStringList keys;
    for (qint64 id : ids) keys << QString::number(id);
    cards_->show(
        keys,
        [&](int i) {
            const qint64 id = ids[i];
            // Removal waits for the event loop because it deletes this card, and the tap on its
            // delete button has to end first. The group is named by its id, which stays right
            // after other cards have moved.
            auto* card = new ComboGroupCard([this, id] { QTimer::singleShot(0, this, [this, id] { removeGroup(id); }); });
            // The id comes from shownIds(), so the entry exists; with an unknown id the index
            // operator would add an empty detail to the cache.
            card->show(cache_[id], symbol);
            return card;
        },
        [&](QWidget* w, int i) { static_cast<ComboGroupCard*>(w)->show(cache_[ids[i]], symbol); },
        t().goods.storeGoods.combination.editor.addOptionalItems(QString::number(optionalIds().size()), QString::number(maxGroups)));
}

}  // namespace kelo

#include "moc_store_goods_combo_editors.cpp"
