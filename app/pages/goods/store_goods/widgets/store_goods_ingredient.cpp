/*
 * Shows add-on categories beside a table of the chosen category's add-ons and keeps both in step
 * with a shared goods notifier. The constructor builds only the fixed frame; the first show finds
 * the notifier, resets its filters, requests the data and subscribes. From then on a change signal
 * leads to one rebuild that reads the state again and updates kept widgets in place where it can.
 * User actions run the other way: taps and dialogs call the notifier, and the screen follows when
 * it signals. Callbacks that can outlive the widget hold a QPointer to it.
 */
#include "pages/goods/store_goods/widgets/store_goods_ingredient.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/goods/store_goods/notifier/notifier_store_goods.h"
#include "pages/goods/store_goods/widgets/store_goods_editor_route.h"
#include "pages/goods/store_goods/widgets/store_goods_kit.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "utils/number_text.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_item.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_image.h"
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
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelo {

using store_goods::GoodsIngredientListStruct;

namespace {

}  // namespace

// Builds the frame without any data. The notifier is still unknown here, so goods_ stays null
// until open() finds it, and the search handlers connected below have to check it.
StoreGoodsIngredient::StoreGoodsIngredient(QWidget* parent) : QWidget(parent) {
    setObjectName(u"storeGoodsIngredient"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    column_ = new StoreGoodsSideColumn(this);
    column_->setFixedWidth(240);
    auto* col = new QVBoxLayout(column_);
    col->setContentsMargins(0, 12, 0, 0);
    // The column's layout must be installed before this call, because storeGoodsSideList adds its
    // scroll area to column_->layout(). Adding the footer afterwards puts it below the list, whose
    // stretch of 1 takes the spare height.
    list_ = storeGoodsSideList(column_, 12);
    entriesKeyed_ = new KeloKeyedChildren(list_, this);
    columnFooter_ = new StoreGoodsFooter(column_);
    col->addWidget(columnFooter_);
    row->addWidget(column_);
    right_ = new QWidget(this);
    rightLayout_ = new QVBoxLayout(right_);
    rightLayout_->setContentsMargins(0, 12, 0, 0);
    rightLayout_->setSpacing(12);
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(0, 0, 20, 0);
    searchRow->addStretch(1);
    // The hint starts empty because rebuild() sets it: its text depends on the sort mode as well
    // as on the language.
    search_ = new StoreGoodsSearchBox(QString(), 220, true, right_);
    searchRow->addWidget(search_);
    rightLayout_->addLayout(searchRow);
    // The add-ons or the empty state go in between, at 1.
    footer_ = new StoreGoodsFooter(right_);
    // The footer sits at index 1 for now. Inserting the table or the empty state at 1 later moves
    // it to 2, so it stays at the bottom.
    rightLayout_->addWidget(footer_);
    row->addWidget(right_, 1);
    // The model belongs to this widget and not to a table, so a new table after a mode switch
    // takes over the same model.
    rows_ = new KeloTableModel(this);
    // Typing only records the text in the state; a request goes out when the text is submitted or
    // cleared.
    connect(search_, &StoreGoodsSearchBox::changed, this, [this](const QString& text) {
        if (goods_) goods_->ingredientKeywords = text;
    });
    connect(search_, &StoreGoodsSearchBox::submitted, this, [this](const QString& text) {
        if (!goods_) return;
        // In sort mode the loaded rows hold the order being edited, so a submit passes the text to
        // ingredientPosition and does not reset the list.
        if (goods_->sortState) goods_->ingredientPosition(text);
        else goods_->ingredientListGet({.isReset = true, .keywords = text});
    });
    connect(search_, &StoreGoodsSearchBox::cleared, this, [this] {
        if (!goods_) return;
        // The stored keywords are emptied as well as the request's, so that a later rebuild or
        // request does not bring the old text back.
        goods_->ingredientKeywords.clear();
        goods_->ingredientListGet({.isReset = true, .keywords = QString()});
    });
}

// Opening waits for the first show, when the widget has its place in the parent tree from which
// the provider scope is looked up. If no notifier is found, opened_ stays false and the next show
// tries again.
void StoreGoodsIngredient::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!opened_) open();
}

void StoreGoodsIngredient::open() {
    goods_ = storeGoodsOf(this);
    if (!goods_) return;
    opened_ = true;
    // The notifier is shared and may still hold a filter or a sort mode from before, so the tab
    // starts from the all entry (id -1), unsorted and without keywords. This has to come before
    // the requests below.
    goods_->ingredientCateId = -1;
    goods_->sortState = false;
    goods_->ingredientKeywords.clear();
    goods_->goodsIngredientCateGet();
    goods_->ingredientListGet({.isReset = true});
    connect(goods_, &Notifier::changed, this, &StoreGoodsIngredient::rebuild);
    // A language change takes the same path as a data change: rebuild() sets the hint, the
    // category titles and the footer texts again.
    bindTexts(this, [this](const Translations&) { rebuild(); });
}

// Brings the whole tab in line with goods_. It runs on each change signal and straight after a
// category tap, so it must leave unchanged widgets in place: recreating them would lose a press
// that is still going on.
void StoreGoodsIngredient::rebuild() {
    if (!goods_) return;
    const bool sort = goods_->sortState;
    const bool canEdit = storeGoodsRight(this, u"attribute");
    const auto& tr = t().goods.storeGoods.ingredient;
    search_->setHint(sort ? tr.sortSearchPlaceholder : tr.searchPlaceholder);
    // Clearing the box requests a fresh list, so the clear button is hidden while an order is
    // being edited.
    search_->setClearable(!sort);
    // Only emptiness is copied back to the box. open() and a category tap clear the keywords
    // without touching it, while other text got into the state from the box itself.
    if (goods_->ingredientKeywords.isEmpty()) search_->setText(QString());

    // The categories, keyed by category and the icons they carry: a kept
    // entry shows its new name and selection in place; its icons act on the
    // category as the state holds it when their tap ends.
    QList<goods::FilterSubTabOpt> options;
    // Sort mode leaves out the all entry, so the indexes below count from the first real category
    // there and from the all entry otherwise.
    for (const auto& o : goods_->ingredientCateOpts)
        if (!(sort && o.id == -1)) options.append(o);
    // A key joins the id with the set of icons. With ids -1, 7 and 9 and the right to edit, the
    // keys are "-1|-", "7|edit" and "9|pin"; in sort mode they are "7|-" and "9|-". The changed
    // keys make the entries be built anew without icons. The first real category gets no pin,
    // being on top already.
    QStringList keys;
    for (qsizetype i = 0; i < options.size(); ++i)
        keys << u"%1|%2"_s.arg(options[i].id).arg(!(canEdit && !sort && i > 0) ? u"-"_s : i > 1 ? u"pin"_s : u"edit"_s);
    // Both functions capture locals by reference and are valid only during this call. The tap
    // handlers made inside outlive it, so they copy the id instead.
    entriesKeyed_->update(
        keys,
        [&](int i) -> QWidget* {
            const goods::FilterSubTabOpt& o = options[i];
            QList<QWidget*> icons;
            if (canEdit && !sort && i > 0) {
                // Looks the category up again at tap time. A kept entry keeps its old handlers, so
                // a name captured at creation could be outdated, and a category that is gone gives
                // nullopt, which turns the tap into a no-op.
                const auto now = [this, id = o.id] { return goods_ ? storeGoodsOptionNow(goods_->ingredientCateOpts, id) : std::nullopt; };
                const QColor grey = KeloColor::secondaryText;
                // Index 0 is taken to be the all entry and index 1 the top category, so pinning
                // starts at 2. This condition must match the one used for the keys, or a kept
                // entry would show the wrong icons.
                if (i > 1)
                    icons << storeGoodsEntryIcon(KeloIcon::upStickLine, grey, "categoryPin", [this, now, id = o.id] {
                        if (now()) goods_->ingredientCateUpStick(id);
                    });
                icons << storeGoodsEntryIcon(KeloIcon::edit, grey, "categoryEdit", [this, now, id = o.id] {
                    if (const auto n = now()) editCategory(id, n->second);
                });
                icons << storeGoodsEntryIcon(KeloIcon::delete_, grey, "categoryDelete", [this, now, id = o.id] {
                    if (const auto n = now()) deleteCategory(id, n->second);
                });
            }
            auto* entry = new SubMenuItem({.title = o.id == -1 ? t().common.all : o.name, .size = {216, 38},
                                           .selected = o.id == goods_->ingredientCateId, .trailing = icons, .rightInset = 0});
            entry->setObjectName(u"ingredientCategoryEntry"_s);
            connect(entry, &KeloTapArea::tapped, this, [this, id = o.id] {
                if (!goods_) return;
                // The id is set before the request, which passes only isReset and leaves the
                // category to the state.
                goods_->ingredientCateId = id;
                // Choosing a real category drops the search text, while going back to the all
                // entry keeps it.
                if (id != -1) goods_->ingredientKeywords.clear();
                goods_->ingredientListGet({.isReset = true});
                // Shows the new selection at once instead of waiting for the reply. The tapped
                // entry's key does not depend on the selection, so the entry is kept although this
                // runs inside its own signal.
                rebuild();
            });
            return entry;
        },
        [&](QWidget* w, int i) {
            // The cast holds because the builder above returns nothing but SubMenuItem; the same
            // goes for the loop that fills entries_.
            auto* entry = static_cast<SubMenuItem*>(w);
            entry->setTitle(options[i].id == -1 ? t().common.all : options[i].name);
            entry->setSelected(options[i].id == goods_->ingredientCateId);
        });
    entries_.clear();
    for (QWidget* w : entriesKeyed_->children()) entries_.append(static_cast<SubMenuItem*>(w));
    QList<StoreGoodsFooterButton> columnButtons;
    if (canEdit && !sort)
        columnButtons << StoreGoodsFooterButton{.name = u"addIngredientCategory"_s,
                                                .text = t().goods.storeGoods.shared.actions.addCategory, .size = {216, 44},
                                                .onTap = [this] { addCategory(); }, .accentOutline = true};
    columnFooter_->setButtons(columnButtons);

    // The add-ons.
    if (goods_->ingredientLs.isEmpty() && !goods_->ingredientHasMore) {
        // The empty state stays while the list is empty.
        if (table_) storeGoodsDropTable(tableArea_, table_);
        // tableArea_ holds either the table or the empty state, and table_ is set only for the
        // table. Dropping the table clears both, so a tableArea_ that is still set here is an
        // empty state already in place. An empty list that has more to load goes to the other
        // branch, where the table can show its loading state.
        if (!tableArea_) {
            tableArea_ = new KeloNoData({}, right_);
            rightLayout_->insertWidget(1, tableArea_, 1);
        }
    } else {
        // The model carries only the id and the place; the cells read the rest from the live list.
        // Ids 5 and 8 give {5, 0} and {8, 1}, and after a swap {8, 0} and {5, 1}, so a moved row
        // differs from before. A missing id counts as 0.
        QList<QVariantMap> rows;
        for (qsizetype i = 0; i < goods_->ingredientLs.size(); ++i)
            rows.append({{u"id"_s, goods_->ingredientLs[i].id.value_or(0)}, {u"rowIndex"_s, i}});
        // The columns are fixed when a table is made, and sort mode swaps the linked goods column
        // for the position select, so a switch of mode needs a new table.
        if (!table_ || tableSortMode_ != sort) {
            // Empties the slot whatever is in it: when table_ is null, this removes the empty
            // state left from an earlier rebuild.
            storeGoodsDropTable(tableArea_, table_);
            tableSortMode_ = sort;
            rows_->setRows(rows);
            QPointer<StoreGoodsIngredient> self(this);
            // Reads the add-on at the time of the call, so column functions made once keep showing
            // current data. The list can be shorter than the row asked for: index 20 in a list of
            // 20 gives a blank add-on instead of an access past the end.
            auto at = [self](int i) {
                return self && i >= 0 && i < self->goods_->ingredientLs.size() ? self->goods_->ingredientLs[i]
                                                                               : GoodsIngredientListStruct{};
            };
            ProviderScope* scope = ProviderScope::of(this);
            QList<KeloTableColumn> columns;
            columns.append({.key = u"name"_s, .width = 160, .title = t().goods.shared.table.goodsName,
                            .cellBuilder = [at](const KeloTableRow&, int i) -> QWidget* {
                                const GoodsIngredientListStruct a = at(i);
                                auto* cell = new QWidget;
                                // Records which picture the cell was built with; the updater
                                // compares it to decide whether the cell can stay.
                                cell->setProperty("ingredientThumb", a.thumb);
                                auto* h = new QHBoxLayout(cell);
                                h->setContentsMargins(0, 0, 0, 0);
                                h->setSpacing(8);
                                h->addWidget(new KeloImage({.thumb = a.thumb, .width = 50, .height = 50, .exactSize = true}, cell));
                                auto* name = keloLabel(a.name, 14, 400, KeloColor::text, cell);
                                name->setObjectName(u"ingredientRowName"_s);
                                // Names are entered by users, so markup in them has to appear as
                                // plain characters.
                                name->setTextFormat(Qt::PlainText);
                                name->setWordWrap(true);
                                // The picture, the gap and the name take 50 + 8 + 78 = 136, which
                                // fits the column's 160. The maximum height of 40 leaves room for
                                // two lines of 20.
                                name->setFixedWidth(78);
                                name->setMaximumHeight(40);
                                h->addWidget(name);
                                return cell;
                            },
                            // The same picture: the name follows in place.
                            .cellUpdater = [at](QWidget* cell, const KeloTableRow&, int i) {
                                const GoodsIngredientListStruct a = at(i);
                                auto* name = cell->findChild<QLabel*>(u"ingredientRowName"_s);
                                // False reports that the cell cannot be updated in place: either
                                // the label is missing or the add-on now has another picture.
                                if (!name || cell->property("ingredientThumb").toString() != a.thumb) return false;
                                if (name->text() != a.name) name->setText(a.name);
                                return true;
                            }});
            columns.append({.key = u"price"_s, .width = 90,
                            .title = CurrencyFormat::runtimeCurrencyTextByRef(scope, t().goods.shared.table.priceSpaced),
                            .cellBuilder = [at, self](const KeloTableRow&, int i) -> QWidget* {
                                return storeGoodsTextCell(CurrencyFormat::formatByRef(ProviderScope::of(self), Number(at(i).price)),
                                                          KeloColor::text);
                            },
                            .cellUpdater = [at, self](QWidget* cell, const KeloTableRow&, int i) {
                                return self && storeGoodsUpdateTextCell(
                                                   cell, CurrencyFormat::formatByRef(ProviderScope::of(self), Number(at(i).price)),
                                                   KeloColor::text);
                            }});
            columns.append({.key = u"stock"_s, .width = 92, .title = t().goods.stockDialog.initialStock,
                            .cellBuilder = [at](const KeloTableRow&, int i) -> QWidget* {
                                const GoodsIngredientListStruct a = at(i);
                                // Stock type 0 means no limit and shows a text in place of the
                                // number; for other types a missing stock shows as 0. The updater
                                // must form the same text, or a kept cell would change its
                                // wording.
                                return storeGoodsTextCell(a.stockType == 0 ? t().goods.bookingStock.noLimitStock
                                                                           : QString::number(a.stock.value_or(0)),
                                                          KeloColor::text);
                            },
                            .cellUpdater = [at](QWidget* cell, const KeloTableRow&, int i) {
                                const GoodsIngredientListStruct a = at(i);
                                return storeGoodsUpdateTextCell(
                                    cell, a.stockType == 0 ? t().goods.bookingStock.noLimitStock : QString::number(a.stock.value_or(0)),
                                    KeloColor::text);
                            }});
            if (!sort) {
                columns.append({.key = u"linked"_s, .width = 80, .title = t().goods.shared.table.relatedGoods,
                                .cellBuilder = [self, at](const KeloTableRow&, int i) -> QWidget* {
                                    QWidget* cell = storeGoodsLinkCell(self, {{u"ingredientId"_s, Json(at(i).id.value_or(0))}},
                                                                       t().goods.shared.correlations.ingredientType);
                                    // The link's query is fixed at creation, so the id it was
                                    // built for is stored for the updater to check.
                                    cell->setProperty("ingredientId", at(i).id.value_or(0));
                                    return cell;
                                },
                                // Rows are keyed by add-on: the link of a kept row is its own.
                                .cellUpdater = [at](QWidget* cell, const KeloTableRow&, int i) {
                                    return cell->property("ingredientId").toLongLong() == at(i).id.value_or(0);
                                }});
            } else {
                columns.append({.key = u"sort"_s, .width = 104, .title = t().goods.storeGoods.shared.labels.currentSort,
                                .cellBuilder = [self](const KeloTableRow&, int i) -> QWidget* {
                                    // The two arguments count differently: p is the chosen
                                    // position from 1, at is the row's index from 0. Moving the
                                    // fifth row to the top calls setIngredientSort(1, 4).
                                    return storeGoodsPositionSelect(i, self ? self->goods_->ingredientLs.size() : 0, 92,
                                                                    [self](qint64 p, qsizetype at) { if (self) self->goods_->setIngredientSort(p, at); });
                                },
                                .cellUpdater = [self](QWidget* cell, const KeloTableRow&, int i) {
                                    return self && storeGoodsUpdatePositionSelect(cell, i, self->goods_->ingredientLs.size());
                                }});
            }
            columns.append({.key = KeloTableColumn::operateKey, .width = 100, .title = t().goods.shared.table.operate,
                            .align = u"end"_s, .flex = true,
                            .cellBuilder = [self, at, sort, canEdit](const KeloTableRow&, int i) -> QWidget* {
                                // The table is deleted later than it is dropped, so a cell can
                                // still be asked for when this widget is already gone.
                                if (!self) return new QWidget;
                                if (sort) {
                                    QWidget* icons = storeGoodsMoveIcons(i, self->goods_->ingredientLs.size(), [self, i](qint64 p) {
                                        // The move updates the table that holds the tapped arrow,
                                        // so it is queued until the tap has ended. The inner check
                                        // is needed because the widget can go away in between.
                                        if (self) QMetaObject::invokeMethod(self, [self, p, i] {
                                            if (self) self->goods_->setIngredientSort(p, i);
                                        }, Qt::QueuedConnection);
                                    });
                                    // The arrows depend on the place and on the row count. The
                                    // last of 20 rows has "19/20" and no way down; once the list
                                    // grows to 40 the shape is "19/40", no longer matches, and the
                                    // arrow has to be rebuilt as usable.
                                    icons->setProperty("operateShape", QString(QString::number(i) + u'/' +
                                                                               QString::number(self->goods_->ingredientLs.size())));
                                    return icons;
                                }
                                // Without the right to edit, an empty action list shows a dash.
                                if (!canEdit) return storeGoodsActions({});
                                const GoodsIngredientListStruct a = at(i);
                                const qint64 id = a.id.value_or(0);
                                const auto& act = t().goods.storeGoods.shared.actions;
                                QWidget* actions = storeGoodsActions({{act.edit, [self, id] { if (self) self->openCreator(id); }},
                                                          {act.delete_, [self, id, name = a.name] {
                                                               if (!self) return;
                                                               // Deleting asks first. Only result 1 goes on to the
                                                               // notifier; with other results, such as a cancelled
                                                               // dialog, nothing happens.
                                                               showKeloAlert(
                                                                   self,
                                                                   {.titleKey = {QStringLiteral(
                                                                        "goods.storeGoods.shared.labels.goodsDelete")},
                                                                    .contentKey = {QStringLiteral(
                                                                                       "goods.storeGoods.shared."
                                                                                       "dialogs.deleteGoodsConfirm"),
                                                                                   {{QStringLiteral("name"), name}}}})
                                                                   .then(self, [self, id](DialogResult r) {
                                                                       if (r == 1 && self)
                                                                           self->goods_->ingredientDelete(id);
                                                                   });
                                                           }}});
                                // The name is part of the shape because the delete handler
                                // captured it for its question. After a rename the shape differs
                                // and the buttons are rebuilt, so the dialog asks about the
                                // current name.
                                actions->setProperty("operateShape", QString(QString::number(id) + u'|' + a.name));
                                return actions;
                            },
                            // The buttons of the same add-on stay (a press on them ends
                            // as a tap); the sort arrows follow the place.
                            .cellUpdater = [self, at, sort, canEdit](QWidget* cell, const KeloTableRow&, int i) {
                                if (!self) return false;
                                if (sort)
                                    return cell->property("operateShape").toString() ==
                                           QString::number(i) + u'/' + QString::number(self->goods_->ingredientLs.size());
                                // The dash is the same for each row, so it can stay whatever
                                // add-on the row now shows.
                                if (!canEdit) return true;
                                const GoodsIngredientListStruct a = at(i);
                                return cell->property("operateShape").toString() == QString::number(a.id.value_or(0)) + u'|' + a.name;
                            }});
            // The table takes the window's width less 456, but at least 400: a window of 1366
            // gives 910, and one of 800 would give 344 and so gets 400.
            const int width = std::max(400, window()->width() - 456);
            // Rows are keyed by id, which lets a row be recognised after a move. The row height
            // comes from the notifier, which is also handed the scroll bar, so both sides reckon
            // with the same height.
            table_ = new KeloTable({.columns = columns, .data = rows_, .rowKey = u"id"_s, .headerHeight = 38,
                                    .headerColor = QColor::fromRgba(0xFFF6F8FC), .rowHeight = StoreGoodsNotifier::kRowHeight,
                                    .onScrollControllerReady = [self](QScrollBar* bar) { if (self) self->goods_->ingredientLsScrollCtrl = bar; },
                                    .cellPadding = 6, .showFooter = true, .width = qreal(width)},
                                   right_);
            table_->setObjectName(u"ingredientTable"_s);
            // Without isReset this asks for a continuation of the list, unlike the other list
            // requests here, which start it over.
            connect(table_, &KeloTable::loadMore, this, [self] { if (self) self->goods_->ingredientListGet(); });
            tableArea_ = table_;
            rightLayout_->insertWidget(1, tableArea_, 1);
        } else {
            // In the same mode only the rows change. The table itself stays, and the cell updaters
            // decide which cells can be kept.
            rows_->setRows(rows);
        }
        table_->setLoading(goods_->ingredientHasMore);
    }

    // The footer's buttons stay while the mode and the rights do.
    const auto& a = t().goods.storeGoods.shared.actions;
    QList<StoreGoodsFooterButton> buttons;
    // The handlers may capture this directly because the footer is a descendant of this widget and
    // goes away with it. Sort mode is tested first, so cancel and save are offered there whatever
    // canEdit says.
    if (sort) {
        buttons << StoreGoodsFooterButton{.name = u"ingredientSortCancel"_s, .text = t().common.cancel,
                                          .onTap = [this] { goods_->setIngredientSortState(false); }}
                << StoreGoodsFooterButton{.name = u"ingredientSortSave"_s, .text = a.save, .primary = true,
                                          .onTap = [this] { goods_->saveIngredientSort(); }};
    } else if (canEdit) {
        buttons << StoreGoodsFooterButton{.name = u"ingredientSortButton"_s, .text = a.goodsSort,
                                          .onTap = [this] { goods_->setIngredientSortState(true); }, .accentOutline = true}
                << StoreGoodsFooterButton{.name = u"newIngredientButton"_s, .text = a.newGoods, .primary = true,
                                          .onTap = [this] { openCreator(std::nullopt); }};
    }
    // With neither sort mode nor the right to edit the list is empty, which removes buttons left
    // from before.
    footer_->setButtons(buttons);
}

// Asks for a name and passes it to the notifier as entered. The dialog can outlast this tab, so
// the confirm handler checks that the tab still exists.
void StoreGoodsIngredient::addCategory() {
    QPointer<StoreGoodsIngredient> self(this);
    KeloFormValueEditor::show(this, {.title = t().goods.storeGoods.shared.actions.addCategory,
                                     .onConfirm = [self](const QString& text) { if (self) self->goods_->ingredientsCateCreate(text); }});
}

// The name only fills the field at the start; the category to rename is identified by the id,
// which stays right even if the name changes while the dialog is open.
void StoreGoodsIngredient::editCategory(qint64 id, const QString& name) {
    QPointer<StoreGoodsIngredient> self(this);
    KeloFormValueEditor::show(this, {.title = t().goods.storeGoods.ingredient.editCategory, .value = name,
                                     .onConfirm = [self, id](const QString& text) { if (self) self->goods_->ingredientCateUpdate(text, id); }});
}

// The name appears only in the question, and the deletion goes by id once the dialog ends with
// result 1.
void StoreGoodsIngredient::deleteCategory(qint64 id, const QString& name) {
    QPointer<StoreGoodsIngredient> self(this);
    showKeloAlert(this, {.titleKey = {QStringLiteral("goods.storeGoods.ingredient.deleteCategoryConfirm"),
                                      {{QStringLiteral("name"), name}}}})
        .then(this, [self, id](DialogResult r) {
            if (r == 1 && self) self->goods_->ingredientCateDelete(id);
        });
}

// Opens the add-on editor through a registered hook, for the given add-on or, with nullopt, for a
// new one. Nothing happens while no hook is set. goods_ must have been found by then, as it is
// read without a check.
void StoreGoodsIngredient::openCreator(std::optional<qint64> id) {
    auto& hook = storeGoodsEditorHooks().ingredientCreator;
    if (!hook) return;
    // The chosen category is passed as it is, so it can be -1 when the all entry is selected,
    // while the list of categories below leaves that entry out.
    StoreGoodsIngredientCreatorArgs args{.categoryId = goods_->ingredientCateId, .id = id};
    for (const auto& o : goods_->ingredientCateOpts)
        if (o.id != -1) args.categories.append({o.name, o.id});
    QPointer<StoreGoodsIngredient> self(this);
    // A save can change the order or the number of add-ons, so the list is loaded again from the
    // start. The editor may finish after this tab is gone, hence the guarded pointer.
    args.onSaved = [self] { if (self) self->goods_->ingredientListGet({.isReset = true}); };
    hook(this, args);
}

}  // namespace kelo

#include "moc_store_goods_ingredient.cpp"
