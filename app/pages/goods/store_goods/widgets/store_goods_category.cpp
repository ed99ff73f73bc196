/*
 * Shows a store's goods categories as a table with a search box and footer buttons, and edits one
 * category in a dialog. State lives in the shared notifier goods_: handlers here write to it or
 * call it, and its changed signal or a passed callback leads back to rebuild(), which derives the
 * visible widgets from it again. Sorting is a second mode of the same page, with side tabs, other
 * columns and other footer buttons. The editor works directly on goods_->goodsCategory, so that
 * record has to be cleared or loaded before an editor is constructed, and it is sent when the
 * dialog is confirmed.
 */
#include "pages/goods/store_goods/widgets/store_goods_category.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/goods/store_goods/notifier/notifier_store_goods.h"
#include "pages/goods/store_goods/widgets/store_goods_kit.h"
#include "request/api/image_uploader.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_form_item.h"
#include "widgets/common/kelo_form_select.h"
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

using store_goods::GoodsCategoryListStruct;

namespace {

// A two-choice row of the editor: a radio circle, two blanks and the word.
QWidget* categoryChoice(const QString& text, bool selected, std::function<void()> onTap, QList<QWidget*>& all) {
    // The area starts without a parent; refreshChoices() puts it into its holder. Appending it to
    // the caller's list fixes its index there, and later refreshes find the choice again by that
    // index.
    auto* area = new KeloTapArea;
    area->setObjectName(u"categoryChoice"_s);
    auto* h = new QHBoxLayout(area);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    h->addWidget(new KeloRadioCircle(selected, std::nullopt, area));
    h->addWidget(keloLabel(u"  "_s + text, 14, 400, KeloColor::text, area));
    area->setAccessibleName(text);
    area->setProperty("selected", selected);
    // With the area itself as context, the handler lives exactly as long as the widget that fires
    // it.
    QObject::connect(area, &KeloTapArea::tapped, area, std::move(onTap));
    all.append(area);
    return area;
}

}  // namespace

// Builds the parts that stay for the widget's whole life. goods_ is not looked up until open(), so
// the handlers connected here test it first. In the right column the bar has index 0 and the
// footer comes last; the table and the empty state are later inserted at index 1, between them.
StoreGoodsCategory::StoreGoodsCategory(QWidget* parent) : QWidget(parent) {
    setObjectName(u"storeGoodsCategory"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    sideColumn_ = new StoreGoodsSideColumn(this);
    sideColumn_->setFixedWidth(160);
    auto* sc = new QVBoxLayout(sideColumn_);
    sc->setContentsMargins(0, 12, 0, 0);
    sideList_ = storeGoodsSideList(sideColumn_, 12);
    // Fills the side list by key, so that rebuild() can keep an entry whose category is still
    // there instead of making it anew.
    sideKeyed_ = new KeloKeyedChildren(sideList_, this);
    row->addWidget(sideColumn_);
    right_ = new QWidget(this);
    rightLayout_ = new QVBoxLayout(right_);
    rightLayout_->setContentsMargins(0, 12, 0, 0);
    rightLayout_->setSpacing(12);
    bar_ = new QWidget(right_);
    bar_->setFixedHeight(38);
    auto* bar = new QHBoxLayout(bar_);
    bar->setContentsMargins(0, 0, 12, 0);
    bar->setSpacing(12);
    bar->addStretch(1);
    // "Move Disabled Down", shown in sort mode.
    bottom_ = storeGoodsButton(QString(), false, {144, 38}, [this] {
        // The notifier does the reordering and runs the callback, which reads the new order back
        // into the table.
        if (goods_) goods_->setCateBottom([this] { rebuild(); });
    }, false, bar_);
    bottom_->setObjectName(u"disabledToBottom"_s);
    bottom_->hide();
    bar->addWidget(bottom_);
    search_ = new StoreGoodsSearchBox(QString(), 220, true, bar_);
    bar->addWidget(search_);
    rightLayout_->addWidget(bar_);
    // The table or the empty state go in between, at 1.
    footer_ = new StoreGoodsFooter(right_);
    rightLayout_->addWidget(footer_);
    row->addWidget(right_, 1);
    // The model belongs to this widget and not to a table, so its rows carry over when one table
    // is dropped and another built.
    rows_ = new KeloTableModel(this);
    // Typing stores the text without sending a request. goodsCateGet() is passed no text, so this
    // field is how the typed words leave the search box.
    connect(search_, &StoreGoodsSearchBox::changed, this, [this](const QString& text) {
        if (goods_) goods_->cateKeywords = text;
    });
    // Enter has two meanings. In sort mode it hands the text to catePosition() and asks for no new
    // list; otherwise it reads the list again.
    connect(search_, &StoreGoodsSearchBox::submitted, this, [this](const QString& text) {
        if (!goods_) return;
        if (goods_->sortState) goods_->catePosition(text);
        else goods_->goodsCateGet(true);
    });
    connect(search_, &StoreGoodsSearchBox::cleared, this, [this] {
        if (!goods_) return;
        goods_->cateKeywords.clear();
        goods_->goodsCateGet(true);
    });
}

// open() sets opened_ only after it has found the notifier. A show that comes too early is
// therefore tried again at the next one, while later shows leave the state and the connections
// alone.
void StoreGoodsCategory::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!opened_) open();
}

// Resets what an earlier visit may have left in the shared notifier before asking for the list:
// the scope goes back to -1, all first-level categories, and sorting, keywords and pending order
// are dropped. The connection is made once, since opened_ keeps showEvent() from coming here
// again; a second one would run rebuild() twice for one change.
void StoreGoodsCategory::open() {
    goods_ = storeGoodsOf(this);
    if (!goods_) return;
    opened_ = true;
    goods_->categoryId = -1;
    goods_->sortState = false;
    goods_->cateKeywords.clear();
    goods_->sortMap.clear();
    goods_->goodsCateGet(true);
    connect(goods_, &Notifier::changed, this, &StoreGoodsCategory::rebuild);
    bindTexts(this, [this](const Translations&) { rebuild(); });
}

// Makes the table for one combination of mode, scope and rights. The three flags are captured by
// value in the cell builders, so a change to one of them needs a new table; rebuild() sees to that
// through tableShape_. Row data is not captured by the table but looked up by index in shownRows_,
// which must be set before this runs.
void StoreGoodsCategory::buildTable(bool sort, bool topScope, bool canEdit) {
    const auto& tr = t().goods.storeGoods.category;
    QPointer<StoreGoodsCategory> self(this);
    // The rows as shown now: a kept cell reads its row's new values.
    auto at = [self](int i) { return self ? self->shownRows_.value(i) : GoodsCategoryListStruct{}; };
    auto count = [self]() -> qsizetype { return self ? self->shownRows_.size() : 0; };
    // A key for what the name cell is built from: the level and the picture. A first-level row
    // with picture a.png gives "1|a.png", a second-level row "2|". When sorting inside one
    // category no picture is drawn, so the picture is left out and cannot force a new cell. The
    // name is absent because the label takes new text in place.
    auto nameShape = [sort, topScope](const GoodsCategoryListStruct& c) {
        return QString(QString::number(c.level) + u'|' + ((!sort || topScope) && c.level == 1 ? c.thumb : QString()));
    };
    // The setting is shown for first-level categories; a second-level row gets a dash whatever its
    // value is. For the others 0 reads as no and any other number as yes.
    auto requiredText = [](const GoodsCategoryListStruct& c) {
        const auto& f = t().goods.storeGoods.category.form;
        return c.level == 2 ? u"-"_s : c.isMustSelect == 0 ? f.no : f.yes;
    };
    // A key for what the buttons of a row have captured. When sorting, that is the place alone:
    // the third of five rows gives "2/5". Otherwise it is the category's data: id 7, level 1, no
    // goods, parent 0 and name Tea give "7|1|0|0|Tea". A value newly captured by a button has to
    // be added here, or a kept cell would go on using the old one.
    auto operateShape = [sort](const GoodsCategoryListStruct& c, int i, qsizetype n) {
        if (sort) return QString(QString::number(i) + u'/' + QString::number(n));
        return QStringList{QString::number(c.id.value_or(0)), QString::number(c.level), QString::number(c.goodsNum),
                           QString::number(c.parentId), c.name}
            .join(u'|');
    };
    QList<KeloTableColumn> columns;
    columns.append({.key = u"name"_s, .width = 100, .title = tr.table.categoryName, .flex = true,
                    .cellBuilder = [at, sort, topScope, nameShape](const KeloTableRow&, int i) -> QWidget* {
                        const GoodsCategoryListStruct c = at(i);
                        auto* cell = new QWidget;
                        // The key is stored on the cell so that the updater can compare what the
                        // cell was built from with what the row holds now.
                        cell->setProperty("categoryShape", nameShape(c));
                        auto* h = new QHBoxLayout(cell);
                        h->setContentsMargins(0, 0, 0, 0);
                        h->setSpacing(8);
                        // Pictures and indents appear in the normal list and in the first-level
                        // scope. A second-level row gets 24 and then 50 of blank space where a
                        // first-level row has its 50 wide picture, which sets its name further in.
                        // Sorting inside one category shows bare names.
                        if (!sort || topScope) {
                            if (c.level == 2) h->addSpacing(24);
                            if (c.level == 1)
                                h->addWidget(new KeloImage({.thumb = c.thumb, .width = 50, .height = 50, .radius = 4,
                                                            .exactSize = true}, cell));
                            else
                                h->addSpacing(50);
                        }
                        auto* name = keloLabel(c.name, 14, 400, KeloColor::text, cell);
                        name->setObjectName(u"categoryRowName"_s);
                        // Names are typed by users, so plain text keeps Qt from reading markup
                        // characters in them as rich text. Wrapping with a maximum height of 40
                        // keeps a long name from making the row taller.
                        name->setTextFormat(Qt::PlainText);
                        name->setWordWrap(true);
                        name->setMaximumHeight(40);
                        h->addWidget(name, 1);
                        return cell;
                    },
                    .cellUpdater = [at, nameShape](QWidget* cell, const KeloTableRow&, int i) {
                        const GoodsCategoryListStruct c = at(i);
                        auto* name = cell->findChild<QLabel*>(u"categoryRowName"_s);
                        // False reports that the cell cannot be adapted to the row, because its
                        // picture or indent would differ. A new name alone is written into the
                        // existing label.
                        if (!name || cell->property("categoryShape").toString() != nameShape(c)) return false;
                        if (name->text() != c.name) name->setText(c.name);
                        return true;
                    }});
    if (!sort) {
        columns.append({.key = u"name"_s, .width = 100, .title = t().goods.shared.table.relatedGoods,
                        .cellBuilder = [self, at](const KeloTableRow&, int i) -> QWidget* {
                            const GoodsCategoryListStruct c = at(i);
                            // A category with sub-categories gets an empty cell here; the link to
                            // related goods is for those without children.
                            QWidget* cell = c.children.isEmpty()
                                                ? storeGoodsLinkCell(self, {{u"categoryId"_s, Json(c.id.value_or(0))}},
                                                                     t().goods.shared.correlations.categoryType)
                                                : new QWidget;
                            // Holds the id and whether the category is childless: 7 without
                            // children is "7|1" and becomes "7|0" with its first child, when the
                            // link has to give way to the empty cell. The updater below compares
                            // the same two parts.
                            cell->setProperty("linkShape", QString(QString::number(c.id.value_or(0)) + u'|' +
                                                                   QString::number(c.children.isEmpty())));
                            return cell;
                        },
                        .cellUpdater = [at](QWidget* cell, const KeloTableRow&, int i) {
                            const GoodsCategoryListStruct c = at(i);
                            return cell->property("linkShape").toString() ==
                                   QString::number(c.id.value_or(0)) + u'|' + QString::number(c.children.isEmpty());
                        }});
    }
    columns.append({.key = u"name"_s, .width = 100, .title = tr.table.required,
                    .cellBuilder = [at, requiredText](const KeloTableRow&, int i) -> QWidget* {
                        return storeGoodsTextCell(requiredText(at(i)), KeloColor::text);
                    },
                    .cellUpdater = [at, requiredText](QWidget* cell, const KeloTableRow&, int i) {
                        return storeGoodsUpdateTextCell(cell, requiredText(at(i)), KeloColor::text);
                    }});
    columns.append({.key = u"name"_s, .width = 80, .title = t().goods.shared.table.status,
                    .cellBuilder = [at](const KeloTableRow&, int i) -> QWidget* {
                        const bool on = at(i).status != 0;
                        const auto& s = t().goods.correlationDialog.statuses;
                        return storeGoodsTextCell(on ? s.enabled : s.disabled, on ? KeloColor::finished : KeloColor::danger);
                    },
                    .cellUpdater = [at](QWidget* cell, const KeloTableRow&, int i) {
                        const bool on = at(i).status != 0;
                        const auto& s = t().goods.correlationDialog.statuses;
                        return storeGoodsUpdateTextCell(cell, on ? s.enabled : s.disabled, on ? KeloColor::finished : KeloColor::danger);
                    }});
    if (sort) {
        columns.append({.key = u"sort"_s, .width = 104, .title = tr.dialogs.currentSort,
                        .cellBuilder = [self, count](const KeloTableRow&, int i) -> QWidget* {
                            // The select reports its own place as the second argument when a
                            // choice is made. The builder's i is deliberately not used inside the
                            // callback, because the updater may have given a kept select another
                            // place since.
                            return storeGoodsPositionSelect(i, count(), 84, [self](qint64 p, qsizetype at) {
                                if (self) self->goods_->setCateSort(p, at, [self] { if (self) self->rebuild(); });
                            });
                        },
                        // An open drop-down stays open; a moved row's shows its new place.
                        .cellUpdater = [count](QWidget* cell, const KeloTableRow&, int i) {
                            return storeGoodsUpdatePositionSelect(cell, i, count());
                        }});
    }
    columns.append({.key = KeloTableColumn::operateKey, .width = sort ? 140.0 : 300.0, .title = t().goods.shared.table.operate,
                    .align = u"end"_s,
                    .cellBuilder = [self, at, sort, canEdit, count, operateShape](const KeloTableRow&, int i) -> QWidget* {
                        // Without the right to edit, the cell holds no actions. The updater then
                        // accepts it for whichever row it serves, as nothing in it depends on the
                        // row.
                        if (!canEdit) return storeGoodsActions({});
                        const GoodsCategoryListStruct c = at(i);
                        if (sort) {
                            // The arrows capture i, unlike the position select, so a moved row
                            // needs new ones; that is why operateShape holds the place. A move
                            // runs rebuild(), which may replace the very icons whose tap is being
                            // handled. Queuing the call lets that tap finish first, and self is
                            // tested again because the page may have closed in between.
                            QWidget* icons = storeGoodsMoveIcons(i, count(), [self, i](qint64 p) {
                                if (self) QMetaObject::invokeMethod(self, [self, p, i] {
                                    if (self) self->goods_->setCateSort(p, i, [self] { if (self) self->rebuild(); });
                                }, Qt::QueuedConnection);
                            });
                            icons->setProperty("operateShape", operateShape(c, i, count()));
                            return icons;
                        }
                        const qint64 id = c.id.value_or(0);
                        const auto& a = t().goods.storeGoods.shared.actions;
                        auto* w = new QWidget;
                        w->setProperty("operateShape", operateShape(c, i, count()));
                        auto* h = new QHBoxLayout(w);
                        h->setContentsMargins(0, 0, 0, 0);
                        h->setSpacing(8);
                        h->addStretch(1);
                        // A category that has goods of its own offers no sub-category button. The
                        // parent list in the editor follows the same rule by disabling entries
                        // whose goodsNum is above 0.
                        if (c.level == 1 && c.goodsNum == 0) {
                            auto* b = storeGoodsButton(t().goods.storeGoods.category.actions.newSecondCategory, false, {108, 38},
                                                       [self, id] { if (self) self->newSubCategory(id); }, false, w);
                            b->setObjectName(u"rowNewSubCategory"_s);
                            h->addWidget(b);
                        }
                        // The handlers hold copies of the row's id, parent, level and name, taken
                        // when the button was made. They stay correct because a change to one of
                        // these alters operateShape and with it the cell.
                        h->addWidget(storeGoodsButton(a.edit, false, {60, 38}, [self, id, c] {
                            if (self) self->editCategory(id, c.parentId, c.level);
                        }, false, w));
                        h->addWidget(storeGoodsButton(a.delete_, false, {60, 38}, [self, id, name = c.name] {
                            if (self) self->deleteCategory(id, name);
                        }, false, w));
                        return w;
                    },
                    // The buttons of the same category stay (a press on them
                    // ends as a tap); the sort arrows follow the place.
                    .cellUpdater = [at, canEdit, count, operateShape](QWidget* cell, const KeloTableRow&, int i) {
                        return !canEdit || cell->property("operateShape").toString() == operateShape(at(i), i, count());
                    }});
    // The difference between 376 and 216 is the 160 of the side column, visible in sort mode. A
    // window 1280 wide gives a table of 1064, or 904 when sorting; narrow windows stop at 400.
    const int width = std::max(400, window()->width() - (sort ? 376 : 216));
    table_ = new KeloTable({.columns = columns, .data = rows_, .rowKey = u"id"_s, .headerHeight = 38,
                            .rowHeight = StoreGoodsNotifier::kRowHeight,
                            .onScrollControllerReady = [self](QScrollBar* bar) { if (self) self->goods_->goodsCateScrollCtrl = bar; },
                            .cellPadding = 10, .width = qreal(width)},
                           right_);
    table_->setObjectName(u"categoryTable"_s);
    // A table of its own for each mode and scope (other columns): another
    // one takes its place whole.
    table_->setProperty(kKeloStepProperty, true);
    tableArea_ = table_;
    // Index 1 is right after the bar. A hidden empty state that already sits there moves to 2,
    // still above the footer, and the stretch of 1 gives the table the remaining height.
    rightLayout_->insertWidget(1, tableArea_, 1);
}

// Brings the widgets in line with goods_. It runs after notifier changes, language changes, tab
// taps and finished moves, so it has to give the same result when nothing changed, and it keeps
// existing widgets where it can.
void StoreGoodsCategory::rebuild() {
    if (!goods_) return;
    const bool sort = goods_->sortState;
    const bool canEdit = storeGoodsRight(this, u"category");
    const auto& tr = t().goods.storeGoods.category;
    search_->setHint(tr.validation.enterCategoryName);
    search_->setClearable(!sort);
    // Follows keywords that were emptied elsewhere. Text is only ever taken out of the box here,
    // so a rebuild while someone types does not write over the input.
    if (goods_->cateKeywords.isEmpty()) search_->setText(QString());

    // Side tabs (sort mode): all first-level categories, then each one with
    // sub-categories; keyed by category, a kept tab shows its new name and
    // selection in place.
    sideColumn_->setVisible(sort);
    // The id -1 stands for the scope of all first-level categories, the same value open() sets.
    // Outside sort mode the list stays empty, and the update below then leaves no tabs.
    QList<std::pair<qint64, QString>> tabs;
    if (sort) {
        tabs.append({-1, tr.allPrimary});
        for (const GoodsCategoryListStruct& c : goods_->goodsCateTree)
            if (!c.children.isEmpty()) tabs.append({c.id.value_or(0), c.name});
    }
    QStringList keys;
    for (const auto& tab : tabs) keys << QString::number(tab.first);
    sideKeyed_->update(
        keys,
        [&](int i) -> QWidget* {
            auto* e = new SubMenuItem({.title = tabs[i].second, .selected = tabs[i].first == goods_->categoryId});
            e->setObjectName(u"categorySideEntry"_s);
            // The handler captures the category's id, not its index, since tabs may shift when
            // categories come and go. The tapped entry keeps its key through the rebuild() it
            // starts, so it is updated in place during its own signal.
            connect(e, &KeloTapArea::tapped, this, [this, id = tabs[i].first] {
                if (!goods_) return;
                goods_->categoryId = id;
                rebuild();
            });
            return e;
        },
        [&](QWidget* w, int i) {
            // The cast holds because the builder above makes nothing but SubMenuItem entries.
            // Another kind of side entry would need its own handling here and in the loop that
            // fills side_.
            auto* e = static_cast<SubMenuItem*>(w);
            e->setTitle(tabs[i].second);
            e->setSelected(tabs[i].first == goods_->categoryId);
        });
    // Copied anew after the update, because entries may have been removed or reordered by it and
    // older pointers could be stale.
    side_.clear();
    for (QWidget* w : sideKeyed_->children()) side_.append(static_cast<SubMenuItem*>(w));

    // The bar: "Move Disabled Down" in sort mode.
    storeGoodsSetButtonText(bottom_, tr.dialogs.disabledToBottom, {144, 38});
    bottom_->setVisible(sort);

    // The table, kept while its columns stay (sort mode, the scope, the
    // rights, the language): an answer or a move changes its rows in place.
    shownRows_ = sort ? goods_->cateSortRows() : goods_->goodsCateLs;
    const bool topScope = goods_->categoryId == -1;
    // Sums up what buildTable() bakes into a table. Sorting inside one category, with the right to
    // edit, in a window 1280 wide gives "1|0|1|", the column heading, and "|1280". The translated
    // heading stands for the language, and the width counts because the table gets a fixed one.
    const QString shape = QStringList{QString::number(sort), QString::number(topScope), QString::number(canEdit),
                                      tr.table.categoryName, QString::number(window()->width())}
                              .join(u'|');
    // The old table has to go before the new rows are set, otherwise cells built for the former
    // mode would be asked to show them. An empty list also drops it, which frees the space for the
    // empty state.
    if (table_ && (shownRows_.isEmpty() || shape != tableShape_)) storeGoodsDropTable(tableArea_, table_);
    if (shownRows_.isEmpty()) {
        // Made at the first empty list and afterwards shown or hidden, so switching back and forth
        // adds no further widgets to the layout.
        if (!noData_) {
            noData_ = new KeloNoData({}, right_);
            rightLayout_->insertWidget(1, noData_, 1);
        }
        noData_->show();
    } else {
        if (noData_) noData_->hide();
        QList<QVariantMap> rows;
        // A row carries its key and its place and nothing else; the cells fetch the remaining
        // values from shownRows_ by index. shownRows_ therefore has to be assigned before
        // setRows(), as it is above.
        for (qsizetype i = 0; i < shownRows_.size(); ++i) rows.append({{u"id"_s, shownRows_[i].id.value_or(0)}, {u"rowIndex"_s, i}});
        rows_->setRows(rows);
        tableShape_ = shape;
        if (!table_) buildTable(sort, topScope, canEdit);
    }

    // The footer's buttons stay while the mode and the rights do.
    QList<StoreGoodsFooterButton> buttons;
    // Sort mode offers cancel and save. The normal list offers its three buttons to users with the
    // category right and an empty footer to the rest, who thus find no way into sort mode here.
    // The handlers use goods_ directly, relying on the test at the top of this method having
    // passed before the buttons exist.
    if (sort) {
        buttons << StoreGoodsFooterButton{.name = u"categorySortCancel"_s, .text = t().common.cancel,
                                          .onTap = [this] { goods_->setCateSortState(false); }}
                << StoreGoodsFooterButton{.name = u"categorySortSave"_s, .text = t().goods.storeGoods.shared.actions.save,
                                          .primary = true, .onTap = [this] { goods_->saveCateSort(); }};
    } else if (canEdit) {
        // The footer's sub-category button passes 0, meaning no parent chosen yet; submit()
        // refuses to save until one is picked. The button in a table row passes that row's id
        // instead.
        buttons << StoreGoodsFooterButton{.name = u"categorySortButton"_s, .text = tr.actions.sortCategories,
                                          .onTap = [this] { goods_->setCateSortState(true); }}
                << StoreGoodsFooterButton{.name = u"newSubCategory"_s, .text = tr.actions.newSecondCategory, .primary = true,
                                          .onTap = [this] { newSubCategory(0); }}
                << StoreGoodsFooterButton{.name = u"newCategory"_s, .text = tr.actions.newCategory, .primary = true,
                                          .onTap = [this] { newCategory(); }};
    }
    footer_->setButtons(buttons);
}

// The record is cleared first because the editor's constructor fills its fields from it; without
// that, the values of the last edited category would show up in the new one.
void StoreGoodsCategory::newCategory() {
    goods_->clearGoodsCategory();
    KeloNavigator::showDialog(this, new StoreGoodsCategoryEditor(goods_, {.title = t().goods.storeGoods.category.actions.newCategory,
                                                                          .height = 266, .parentId = 0, .level = 1}, this));
}

// Used by the footer with parent 0 and by the table rows with their own id. The dialog is taller
// than the first-level one, as its form has a 50 high parent select in place of the 20 high row
// for the required setting.
void StoreGoodsCategory::newSubCategory(qint64 parentId) {
    goods_->clearGoodsCategory();
    KeloNavigator::showDialog(this, new StoreGoodsCategoryEditor(goods_, {.title = t().goods.storeGoods.category.dialogs.newSecondCategory,
                                                                          .height = 340, .parentId = parentId, .level = 2}, this));
}

// Waits for the category's details, because the editor reads the shared record once, when it is
// constructed. If loading fails, or the page is gone by then, no dialog opens. Parent and level
// come from the table row and are written over those in the record.
void StoreGoodsCategory::editCategory(qint64 id, qint64 parentId, qint64 level) {
    QPointer<StoreGoodsCategory> self(this);
    goods_->goodsCateDetail(id).then(this, [self, parentId, level](bool ok) {
        if (!ok || !self) return;
        KeloNavigator::showDialog(self, new StoreGoodsCategoryEditor(self->goods_, {.title = t().goods.storeGoods.category.dialogs.editCategory,
                                                                                    .height = level == 2 ? 340 : 266,
                                                                                    .parentId = parentId, .level = level, .edit = true}, self));
    });
}

void StoreGoodsCategory::deleteCategory(qint64 id, const QString& name) {
    QPointer<StoreGoodsCategory> self(this);
    showKeloAlert(this, {.titleKey = {QStringLiteral("goods.storeGoods.category.dialogs.deleteTitle")},
                         .contentKey = {QStringLiteral("goods.storeGoods.category.dialogs.deleteConfirm"),
                                        {{QStringLiteral("name"), name}}}})
        .then(this, [self, id](DialogResult r) {
            // A result of 1 is the confirmation; closing the alert with another result deletes
            // nothing. The page may have gone while the question was open, hence the test of self.
            if (r == 1 && self) self->goods_->goodsCateDelete(id);
        });
}

// ---- the editor

StoreGoodsCategoryEditor::StoreGoodsCategoryEditor(StoreGoodsNotifier* goods, const StoreGoodsCategoryEditorSpec& spec, QWidget* parent)
    : KeloAlertCustom({.title = spec.title, .height = spec.height, .width = 592}, {.onConfirm = [this] { submit(); }}, parent),
      goods_(goods), spec_(spec) {
    // Form fields write into goods_->goodsCategory as the user changes them, without a copy that
    // could be rolled back. Closing without confirming therefore leaves the edits in the record,
    // and the next opening has to clear or reload it.
    setObjectName(u"categoryEditor"_s);
    auto& record = goods_->goodsCategory;
    // Set before the form is built: the parent select below takes its first value from the record,
    // and the save sends the level the dialog was opened for.
    record.parentId = spec_.parentId;
    record.level = spec_.level;
    const auto& f = t().goods.storeGoods.category.form;
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    if (spec_.level == 1) {
        auto* picker = new QWidget(content);
        picker->setFixedSize(120, 120);
        imagePath_ = record.thumb.value_or(QString());
        image_ = new KeloImage({.thumb = imagePath_, .width = 120, .height = 120, .radius = 4, .exactSize = true}, picker);
        auto* band = new KeloTapArea(picker);
        band->setObjectName(u"categoryImageBand"_s);
        // Covers the lowest 30 of the 120 high picture, so the upload text lies over it. The
        // picture itself takes no taps; the band does.
        band->setGeometry(0, 90, 120, 30);
        band->setStyleSheet(u"background: rgba(0,0,0,153); border-bottom-left-radius: 4px; border-bottom-right-radius: 4px;"_s);
        // Lets the band paint the background of its style sheet, which Qt otherwise leaves out for
        // plain QWidget subclasses.
        band->setAttribute(Qt::WA_StyledBackground);
        auto* bl = new QHBoxLayout(band);
        bl->setContentsMargins(0, 0, 0, 0);
        auto* text = keloLabel(f.uploadCategoryImage, 12, 400, KeloColor::white, band);
        text->setAlignment(Qt::AlignCenter);
        bl->addWidget(text);
        connect(band, &KeloTapArea::tapped, this, &StoreGoodsCategoryEditor::pickImage);
        imageBand_ = band;
        row->addWidget(picker, 0, Qt::AlignTop);
    }
    auto* form = new QVBoxLayout;
    form->setSpacing(0);
    // 88 wide, or as wide as the longest label needs (English).
    int labelWidth = 88;
    // The widest of the four labels plus 14 decides, even if this level does not show that label.
    // A text 100 wide gives a label width of 114 and an extra of 26, so second-level rows grow
    // from 432 to 458; with short labels the width stays 88 and the extra 0.
    for (const QString& l : {f.primaryCategory, f.categoryName, f.categoryRequired, f.categoryStatus})
        labelWidth = std::max(labelWidth, QFontMetrics(KeloTheme::font(14)).horizontalAdvance(l) + 14);
    const int extra = labelWidth - 88;
    if (spec_.level == 2) {
        // The first-level categories that may take sub-categories, as the table holds them.
        QList<KeloFormSelectOption> options;
        // First-level categories that already hold goods are listed but cannot be chosen, so users
        // see why a category is not on offer instead of missing it.
        for (const GoodsCategoryListStruct& c : goods_->goodsCateLs)
            if (c.level == 1) options.append({.label = c.name, .value = QVariant(c.id.value_or(0)), .disabled = c.goodsNum > 0});
        // When editing, the select shows the parent but is disabled, so a sub-category stays under
        // the category it was created in.
        parentSelect_ = new KeloFormSelect({.options = options, .value = QVariant(record.parentId.value_or(0)),
                                            .size = {320, 50},
                                            .placeholder = f.selectPrimaryCategory, .disabled = spec_.edit});
        parentSelect_->setObjectName(u"categoryParent"_s);
        // A value that does not convert to a number becomes 0, which submit() treats as no parent
        // chosen.
        connect(parentSelect_, &KeloFormSelect::changed, this, [this](const QVariant& v, const QVariant&) {
            goods_->goodsCategory.parentId = v.toLongLong();
        });
        form->addWidget(new KeloFormItem({.label = f.primaryCategory, .required = true, .width = 432 + extra, .labelWidth = labelWidth},
                                         parentSelect_));
    }
    // Next to the picture the row is fixed at 420, so a wider label takes its room from the input:
    // with 88 the input gets 332 less the gap. Without a picture the input keeps 320 and the row
    // grows instead.
    const int nameWidth = spec_.level == 1 ? 420 - labelWidth - KeloFormItem::labelGap : 320;
    name_ = new KeloFormInput({.value = record.name, .size = {nameWidth, 50}, .placeholder = f.enterCategoryName,
                               .maxLength = 40, .showCounter = true});
    name_->setObjectName(u"categoryName"_s);
    connect(name_, &KeloFormInput::changed, this, [this](const QString& text) { goods_->goodsCategory.name = text; });
    // Beside the picture the rows keep to the 420 the dialog leaves.
    const int rowWidth = spec_.level == 1 ? 420 : 432 + extra;
    form->addWidget(new KeloFormItem({.label = f.categoryName, .required = true, .width = rowWidth,
                                      .labelWidth = labelWidth}, name_));
    // Adds a row with an empty holder. Its choices come later from refreshChoices(), which finds
    // the holder by object name, so those names must match the ones in its table.
    auto choiceRow = [&](const QString& label, std::function<QWidget*()> makeChoices, int bottom) {
        form->addWidget(new KeloFormItem({.label = label, .width = spec_.level == 1 ? 420 : 432 + extra, .height = 20, .labelWidth = labelWidth,
                                          .margin = QMargins(0, 0, 0, bottom)}, makeChoices()));
    };
    if (spec_.level == 1)
        choiceRow(f.categoryRequired, [this, &f] {
            auto* w = new QWidget;
            w->setObjectName(u"requiredChoices"_s);
            new QHBoxLayout(w);
            w->layout()->setContentsMargins(0, 0, 0, 0);
            return w;
        }, 20);
    choiceRow(f.categoryStatus, [] {
        auto* w = new QWidget;
        w->setObjectName(u"statusChoices"_s);
        new QHBoxLayout(w);
        w->layout()->setContentsMargins(0, 0, 0, 0);
        return w;
    }, 10);
    row->addLayout(form, 1);
    setContentWidget(content);
    // Has to follow setContentWidget(): findChild() searches the dialog's descendants, and until
    // then the content has no parent and its holders would not be found.
    refreshChoices();
}

// The first call creates the choices, later ones only move the mark. Keeping the widgets matters
// because a tap ends up here while the tapped choice is still handling its signal.
void StoreGoodsCategoryEditor::refreshChoices() {
    // The choices are made once; a tap marks the chosen one in place.
    auto& record = goods_->goodsCategory;
    const auto& f = t().goods.storeGoods.category.form;
    const auto& s = t().goods.correlationDialog.statuses;
    QPointer<StoreGoodsCategoryEditor> self(this);
    // Wraps a change to one field into a tap handler that applies it and then refreshes the marks.
    // The handler reads the record when tapped, so those made at the first call stay valid.
    const auto choose = [self](std::function<void(store_goods::GoodsCategoryStruct&)> set) {
        return [self, set] {
            if (!self) return;
            set(self->goods_->goodsCategory);
            self->refreshChoices();
        };
    };
    const auto required = [&](qint64 v) { return choose([v](auto& c) { c.isMustSelect = v; }); };
    const auto status = [&](qint64 v) { return choose([v](auto& c) { c.status = v; }); };
    // Order is part of the contract: the choices are created in this sequence and later matched by
    // index. A field holding neither 0 nor 1 leaves both of its circles empty.
    const struct {
        const char* holder;
        QString text;
        bool selected;
        std::function<void()> onTap;
    } items[] = {{"requiredChoices", f.yes, record.isMustSelect == 1, required(1)},
                 {"requiredChoices", f.no, record.isMustSelect == 0, required(0)},
                 {"statusChoices", s.enabled, record.status == 1, status(1)},
                 {"statusChoices", s.disabled, record.status == 0, status(0)}};
    // Read once before the loop, since categoryChoice() appends to choices_. Tested inside the
    // loop, it would take the second choice for an existing one.
    const bool made = !choices_.isEmpty();
    int at = 0;
    for (const auto& item : items) {
        QWidget* holder = findChild<QWidget*>(QString::fromLatin1(item.holder));
        // The second-level form has no holder for the required setting. Its two items are skipped
        // without advancing the index, so index 0 is "enabled" there, while in the first-level
        // form it is 2.
        if (!holder) continue;
        if (made) {
            QWidget* c = choices_.value(at++);
            if (!c) continue;
            c->setProperty("selected", item.selected);
            if (auto* radio = c->findChild<KeloRadioCircle*>()) radio->setSelected(item.selected);
            continue;
        }
        auto* h = static_cast<QHBoxLayout*>(holder->layout());
        QWidget* c = categoryChoice(item.text, item.selected, item.onTap, choices_);
        c->setParent(holder);
        h->addWidget(c);
        h->addSpacing(32);
    }
    // The stretch goes in after the last choice and once per holder, keeping the choices to the
    // left; added at each refresh, the stretches would pile up.
    if (!made)
        for (const char* name : {"requiredChoices", "statusChoices"})
            if (QWidget* holder = findChild<QWidget*>(QString::fromLatin1(name))) static_cast<QHBoxLayout*>(holder->layout())->addStretch(1);
}

// Keeps the bare pointer, which pickImage() dereferences, so the uploader has to be alive whenever
// a picture is picked. Null brings back the built-in one.
void StoreGoodsCategoryEditor::setUploader(ImageUploader* uploader) { uploader_ = uploader; }

// Picks a file, uploads it and takes over the stored address when the answer arrives. The fallback
// uploader is static, so it is created at the first pick and shared by later editors.
void StoreGoodsCategoryEditor::pickImage() {
    static ImageUploader platform;
    const ImageUploader& up = uploader_ ? *uploader_ : platform;
    const QString path = up.imagePick();
    QPointer<StoreGoodsCategoryEditor> self(this);
    up.upload(path).then(this, [self](const Result<BaseApiModelEx<FileUploadResp>>& r) {
        // The dialog can be closed while the upload is still running; the answer is then dropped
        // and the record left as it is.
        if (!self) return;
        // Anything but a stored address keeps the former picture.
        const ImageUploader::Stored stored = ImageUploader::storedOf(r);
        if (!stored.path) {
            if (!stored.message.isEmpty()) KeloNavigator::showToast(self, stored.message);
            return;
        }
        // Three places change together: the editor's own path, the picture on screen and the
        // record. The record is what gets saved, so a change to the first two alone would be lost.
        self->imagePath_ = *stored.path;
        self->image_->setThumb(*stored.path);
        self->goods_->goodsCategory.thumb = *stored.path;
    });
}

// closing_ stops a second press of the confirm button from saving twice while the dialog goes
// away. The failed checks return before it is set, so after the toast the user can correct the
// input and confirm again.
void StoreGoodsCategoryEditor::submit() {
    if (closing_ || !goods_) return;
    const auto& v = t().goods.storeGoods.category.validation;
    const auto& record = goods_->goodsCategory;
    // A missing parent and a parent of 0 count the same. First-level categories skip this check,
    // as their parent is 0 by design.
    if (spec_.level == 2 && record.parentId.value_or(0) == 0) return KeloNavigator::showToast(this, v.selectPrimaryCategory);
    if (record.name.isEmpty())
        return KeloNavigator::showToast(this, spec_.level == 1 && !spec_.edit ? v.fillCategoryName : v.enterCategoryName);
    // The save goes and the dialog closes at once: the library tells how the
    // store answered and shows the list it reads.
    closing_ = true;
    // Neither call is given the data; it is in goods_->goodsCategory, already filled by the form's
    // handlers.
    if (spec_.edit) goods_->goodsCateUpdate();
    else goods_->goodsCateCreate();
    KeloNavigator::pop(this, 1);
}

}  // namespace kelo

#include "moc_store_goods_category.cpp"
