/*
 * Shows the goods of a chosen category as a table, with a category column on the left, a bar of
 * filters or sorting tools above and buttons below. The first show finds the shared state, resets
 * it, asks for the categories and goods and connects to its changed signal. From then on rebuild
 * redraws the four parts from that state. sortState switches the bar, the table's columns and the
 * footer between filtering and sorting. The parts keep their widgets where they can, since rebuild
 * can run while somebody types, scrolls or presses.
 */
#include "pages/goods/store_goods/widgets/store_normal_goods.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/goods/api/goods_models.h"
#include "pages/goods/state/goods_status_texts.h"
#include "pages/goods/store_goods/notifier/notifier_store_goods.h"
#include "pages/goods/store_goods/widgets/dialog_goods_add.h"
#include "pages/goods/store_goods/widgets/store_goods_editor_route.h"
#include "pages/goods/store_goods/widgets/store_goods_kit.h"
#include "provider/global/global_notifier.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "utils/number_text.h"
#include "pages/goods/store_goods/editor/kit/goods_editor_kit.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelo {

namespace {

// A missing key and a value that is not a number, such as null or the string "2", both give
// otherwise. The status column relies on that: it passes 1 to choose how an absent field reads.
qint64 normalRowInt(const Json::Object& row, QStringView key, qint64 otherwise = 0) {
    for (const auto& [k, v] : row)
        if (k == key) return v.isNumber() ? v.toInt() : otherwise;
    return otherwise;
}

// Finds the first entry with the key, or null. The pointer points into row, so it must not be kept
// once the row or its list changes.
const Json* normalRowValue(const Json::Object& row, QStringView key) {
    for (const auto& [k, v] : row)
        if (k == key) return &v;
    return nullptr;
}

QString normalRowText(const Json::Object& row, QStringView key) {
    const Json* v = normalRowValue(row, key);
    return v && v->isString() ? v->toString() : QString();
}

// The texts of a row's action buttons, as they read now.
QString storeGoodsActionTexts(bool canEdit, bool canDelete) {
    const auto& a = t().goods.storeGoods.shared.actions;
    // With both rights the result reads like Edit|Delete, with the right to edit alone like Edit|.
    // Cells keep it as a property, so a change of language shows up as a different string.
    return (canEdit ? a.edit : QString()) + u'|' + (canDelete ? a.delete_ : QString());
}

std::optional<Number> normalRowNumber(const Json::Object& row, QStringView key) {
    const Json* v = normalRowValue(row, key);
    if (!v || !v->isNumber()) return std::nullopt;
    return v->toNumber();
}

}  // namespace

// Builds the fixed frame and asks for nothing yet. Texts, entries, the bar's contents and the
// table come with the first rebuild, so the category button starts without a text here.
StoreNormalGoodsLs::StoreNormalGoodsLs(std::function<void(StoreGoodsType)> mainTabChange, QWidget* parent)
    : QWidget(parent), mainTabChange_(std::move(mainTabChange)) {
    setObjectName(u"storeNormalGoods"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    column_ = new StoreGoodsSideColumn(this);
    column_->setFixedWidth(160);
    auto* columnLayout = new QVBoxLayout(column_);
    columnLayout->setContentsMargins(12, 12, 12, 12);
    columnLayout->setSpacing(8);
    columnList_ = storeGoodsSideList(column_, 0);
    entriesKeyed_ = new KeloKeyedChildren(columnList_, this);
    categoryButton_ = storeGoodsButton(QString(), false, {136, 44}, [this] { mainTabChange_(StoreGoodsType::category); });
    categoryButton_->setObjectName(u"categoryManageButton"_s);
    columnLayout->addWidget(categoryButton_);
    row->addWidget(column_);

    right_ = new QWidget(this);
    rightLayout_ = new QVBoxLayout(right_);
    rightLayout_->setContentsMargins(0, 0, 0, 0);
    rightLayout_->setSpacing(0);
    bar_ = new QWidget(right_);
    bar_->setFixedHeight(62);
    // An empty layout, there for rebuildBar, which fetches it with bar_->layout() and fills it.
    new QHBoxLayout(bar_);
    rightLayout_->addWidget(bar_);
    // The list goes in between, at 1.
    footer_ = new StoreGoodsFooter(right_, true);
    rightLayout_->addWidget(footer_);
    row->addWidget(right_, 1);
    rows_ = new KeloTableModel(this);
}

// Coming back to the tab does not load again: once open has found the state, opened_ keeps it from
// running a second time.
void StoreNormalGoodsLs::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!opened_) open();
}

void StoreNormalGoodsLs::open() {
    goods_ = storeGoodsOf(this);
    // opened_ is still false here, so when no state is found the next show tries again.
    if (!goods_) return;
    opened_ = true;
    // The state may carry a selection, a sort and a page size from before. They are set back ahead
    // of the two requests below, and the second one also passes an empty keyword and -1 for both
    // filters.
    goods_->sortMap.clear();
    goods_->categoryId = -1;
    goods_->sortState = false;
    goods_->goodsPageSize = StoreGoodsNotifier::kPageSize;
    goods_->goodsCateGet();
    goods_->goodsListGet({.isReset = true, .keywords = QString(), .type = -1, .state = -1});
    if (goods_->brandScope())
        if (ProviderScope* scope = ProviderScope::of(this)) scope->read(globalNotifierRiver)->getGoodsSettingFn();
    connect(goods_, &Notifier::changed, this, &StoreNormalGoodsLs::rebuild);
    bindTexts(this, [this](const Translations&) { rebuild(); });
}

// Runs for a change of the state and for a switch of language, and is called directly by
// selectCategory. It has to be repeatable, as it is not told what changed.
void StoreNormalGoodsLs::rebuild() {
    if (!goods_) return;
    rebuildColumn();
    rebuildBar();
    rebuildTable();
    rebuildFooter();
}

// ---- category column

namespace {
// Searches depth first: a category's own id, then its children, then the next category. The result
// points into options, so it is good until that list is changed.
const goods::FilterSubTabOpt* findCategory(const QList<goods::FilterSubTabOpt>& options, qint64 id) {
    for (const auto& o : options) {
        if (o.id == id) return &o;
        if (o.hasChildren())
            if (const auto* child = findCategory(*o.children, id)) return child;
    }
    return nullptr;
}
}  // namespace

// Works from a flat list in which open parents are followed by their children at level 2.
// Categories 3 (open, with 7 and 8) and 4 give the rows 3, 7, 8, 4.
void StoreNormalGoodsLs::rebuildColumn() {
    // The entry with id -1, titled as the whole list, is left out while sorting, where the kept
    // orders are stored by category.
    QList<goods::FilterSubTabOpt> options;
    for (const auto& o : goods_->goodsCateOpts)
        if (!(goods_->sortState && o.id == -1)) options.append(o);
    // A parent is never the selection: its first sub-category is.
    for (const auto& o : options)
        if (o.id == goods_->categoryId && o.hasChildren()) {
            expanded_[o.id] = true;
            // A copy, because options is gone by the time the queued call runs. The call is queued
            // because selectCategory ends in rebuild, which would enter this method again while it
            // is working.
            const goods::FilterSubTabOpt first = o.children->first();
            QMetaObject::invokeMethod(this, [this, first] { selectCategory(first); }, Qt::QueuedConnection);
        }
    // The entries are keyed by category: a kept one shows its new title,
    // selection and arrow in place (a press or a drag on the column goes on).
    struct Shown {
        goods::FilterSubTabOpt option;
        int level;
    };
    QList<Shown> shown;
    QStringList keys;
    for (const auto& o : options) {
        shown.append({o, 1});
        if (o.hasChildren() && expanded_.value(o.id))
            for (const auto& child : *o.children) shown.append({child, 2});
    }
    // Level and children are part of the key because indent and arrow are set when an entry is
    // made. A category that loses its last child gets another key and so a new entry without an
    // arrow.
    for (const Shown& e : shown)
        keys << u"%1|%2|%3"_s.arg(e.option.id).arg(e.level).arg(e.option.hasChildren());
    const auto arrowText = [this](const goods::FilterSubTabOpt& o) {
        return expanded_.value(o.id) ? KeloIcon::arrowUpS.text() : KeloIcon::arrowDownS.text();
    };
    const auto titleOf = [](const goods::FilterSubTabOpt& o) { return o.id == -1 ? t().common.all : o.name; };
    entriesKeyed_->update(
        keys,
        [&](int i) -> QWidget* {
            const goods::FilterSubTabOpt& o = shown[i].option;
            QList<QWidget*> trailing;
            if (o.hasChildren()) {
                auto* arrow = new QLabel(arrowText(o));
                arrow->setObjectName(u"categoryArrow"_s);
                arrow->setFont(keloIconFont(14));
                arrow->setStyleSheet(u"color: #86909C;"_s);
                trailing.append(arrow);
            }
            auto* entry = new SubMenuItem({.title = titleOf(o),
                                           .selected = o.id == goods_->categoryId,
                                           .trailing = trailing,
                                           .leftInset = shown[i].level == 1 ? 12 : 24},
                                          nullptr);
            entry->setObjectName(u"goodsCategoryEntry"_s);
            // The category as the state holds it when the tap ends.
            connect(entry, &KeloTapArea::tapped, this, [this, id = o.id] {
                // Looked up again by id: the entry may be older than the list, and shown does not
                // outlive this method. A category that has gone since makes the tap do nothing.
                const goods::FilterSubTabOpt* now = goods_ ? findCategory(goods_->goodsCateOpts, id) : nullptr;
                if (!now) return;
                if (now->hasChildren()) {
                    // A parent opens or closes and leaves the selection alone. An id not yet in
                    // expanded_ reads as false, so the first tap opens it.
                    expanded_[id] = !expanded_.value(id);
                    // Folding is local to this widget and changes nothing in the state, so no
                    // changed signal would redraw the column.
                    rebuildColumn();
                } else {
                    selectCategory(*now);
                }
            });
            return entry;
        },
        [&](QWidget* w, int i) {
            const goods::FilterSubTabOpt& o = shown[i].option;
            auto* entry = static_cast<SubMenuItem*>(w);
            entry->setTitle(titleOf(o));
            entry->setSelected(o.id == goods_->categoryId);
            if (auto* arrow = entry->findChild<QLabel*>(u"categoryArrow"_s)) arrow->setText(arrowText(o));
        });
    entries_.clear();
    for (QWidget* w : entriesKeyed_->children()) entries_.append(static_cast<SubMenuItem*>(w));
    const auto& tr = t().goods.storeGoods.shared.actions;
    storeGoodsSetButtonText(categoryButton_, goods_->sortState ? tr.categorySort : tr.categoryManage, {136, 44});
}

// Picks a category and gets its goods, either from the list kept for it while sorting or by a
// request. Expects an option without children; rebuildColumn would otherwise move on to the first
// child.
void StoreNormalGoodsLs::selectCategory(const goods::FilterSubTabOpt& option) {
    if (!goods_) return;
    goods_->categoryId = option.id;
    // The keyword goes when a real category is picked; picking the whole list (-1) keeps it.
    if (option.id != -1) goods_->goodsKeywords.clear();
    if (goods_->sortState) {
        // While sorting, a list kept for the category is put back in place of a request: when
        // category 5 is left for 7 and picked again, what sortMap holds for 5 is shown. An entry
        // of another type falls through to the request.
        if (const auto* kept = goods_->sortMap.find(option.id)) {
            if (const auto* rows = std::get_if<QList<Json::Object>>(kept)) {
                goods_->goodsLs = *rows;
                // Writing goodsLs sends no signal by itself, so the panel is redrawn here.
                rebuild();
                return;
            }
        }
    }
    goods_->goodsListGet({.isReset = true});
    rebuild();
}

// ---- the search and filter bar

void StoreNormalGoodsLs::rebuildBar() {
    // The bar is made when its mode (sorting or filtering) changes; a state
    // change or a language switch sets its texts, so a search being typed,
    // its focus and the on-screen keyboard stay.
    const int mode = goods_->sortState ? 1 : 0;
    // search_ is null before the first bar, so the first call builds. Later calls with the same
    // mode end in this branch.
    if (search_ && barMode_ == mode) {
        const auto& tr = t().goods;
        if (mode == 1) {
            search_->setHint(tr.storeGoods.shared.search.goodsName);
            storeGoodsSetButtonText(bottom_, tr.storeGoods.shared.dialogs.stopGoodsToBottom, {144, 38});
        } else {
            search_->setHint(tr.shared.search.nameOrPinyinBarcodeCode);
            storeGoodsSetButtonText(reset_, tr.storeGoods.shared.actions.reset, {80, 38});
        }
        if (typeBox_) static_cast<StoreGoodsMenuBox*>(typeBox_)->setText(goodsTypeFilterText(chosenType_));
        if (stateBox_) static_cast<StoreGoodsMenuBox*>(stateBox_)->setText(goodsStatusFilterText(chosenState_, goods_->brandScope()));
        // What is typed is the keyword already; a reset clears it here.
        if (!goods_->sortState && search_->text() != goods_->goodsKeywords) search_->setText(goods_->goodsKeywords);
        return;
    }
    barMode_ = mode;
    auto* row = static_cast<QHBoxLayout*>(bar_->layout());
    // takeAt hands the item over, so it is deleted here, while its widget goes later: it may be
    // the one whose signal led to this call. The stretch has no widget.
    while (QLayoutItem* item = row->takeAt(0)) {
        if (item->widget()) item->widget()->deleteLater();
        delete item;
    }
    // Cleared at once, as the widgets still exist until the event loop deletes them; the checks on
    // these pointers must not find the old bar.
    typeBox_ = stateBox_ = reset_ = bottom_ = nullptr;
    search_ = nullptr;
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    row->addStretch(1);
    const bool brand = goods_->brandScope();
    if (goods_->sortState) {
        chosenType_ = chosenState_ = -1;
        bottom_ = storeGoodsButton(t().goods.storeGoods.shared.dialogs.stopGoodsToBottom, false, {144, 38},
                                   [this] { goods_->setBottom(); });
        bottom_->setObjectName(u"moveOffSaleDown"_s);
        row->addWidget(bottom_);
        search_ = new StoreGoodsSearchBox(t().goods.storeGoods.shared.search.goodsName, 220, false, bar_);
        connect(search_, &StoreGoodsSearchBox::changed, this, [this](const QString& text) { goods_->goodsKeywords = text; });
        // While sorting, a submitted text goes to goodsPosition; in filter mode it starts a new
        // request for the list.
        connect(search_, &StoreGoodsSearchBox::submitted, this, [this](const QString& text) { goods_->goodsPosition(text); });
        row->addWidget(search_);
        return;
    }
    auto* type = new StoreGoodsMenuBox(110, bar_);
    type->setObjectName(u"goodsTypeFilter"_s);
    type->setText(goodsTypeFilterText(chosenType_));
    connect(type, &KeloTapArea::tapped, this, &StoreNormalGoodsLs::openTypeMenu);
    auto* state = new StoreGoodsMenuBox(110, bar_);
    state->setObjectName(u"goodsStateFilter"_s);
    state->setText(goodsStatusFilterText(chosenState_, brand));
    connect(state, &KeloTapArea::tapped, this, &StoreNormalGoodsLs::openStateMenu);
    search_ = new StoreGoodsSearchBox(t().goods.shared.search.nameOrPinyinBarcodeCode, 220, true, bar_);
    // Filled before the signals are connected, so this text is not taken for typing.
    search_->setText(goods_->goodsKeywords);
    connect(search_, &StoreGoodsSearchBox::changed, this, [this](const QString& text) { goods_->goodsKeywords = text; });
    connect(search_, &StoreGoodsSearchBox::submitted, this,
            [this](const QString& text) { goods_->goodsListGet({.isReset = true, .keywords = text}); });
    connect(search_, &StoreGoodsSearchBox::cleared, this, [this] {
        goods_->goodsKeywords.clear();
        goods_->goodsListGet({.isReset = true, .keywords = QString()});
    });
    reset_ = storeGoodsButton(t().goods.storeGoods.shared.actions.reset, true, {80, 38}, [this] {
        chosenType_ = chosenState_ = -1;
        goods_->goodsListGet({.isReset = true, .keywords = QString(), .type = -1, .state = -1});
        // Has to come before rebuildBar, which compares the search box with the keyword and
        // empties the box when they differ.
        goods_->goodsKeywords.clear();
        rebuildBar();
    });
    reset_->setObjectName(u"goodsReset"_s);
    typeBox_ = type;
    stateBox_ = state;
    row->addWidget(type);
    row->addWidget(state);
    row->addWidget(search_);
    row->addWidget(reset_);
}

void StoreNormalGoodsLs::openTypeMenu() {
    QList<KeloMenuEntry> entries;
    for (const GoodsTypeItem& item : goods_->goodsTypeItems) {
        const qint64 value = item.type;
        entries.append({.text = goodsTypeFilterText(value), .marked = value == chosenType_, .onChoose = [this, value] {
                            // Stored before the request, because a rebuild started by it takes the
                            // box's text from chosenType_.
                            chosenType_ = value;
                            goods_->goodsListGet({.isReset = true, .type = value});
                            rebuildBar();
                        }});
    }
    showKeloMenu(typeBox_, entries, 110);
}

void StoreNormalGoodsLs::openStateMenu() {
    const bool brand = goods_->brandScope();
    QList<KeloMenuEntry> entries;
    for (const auto& item : goods_->goodsStateItems) {
        const qint64 value = item.value;
        entries.append({.text = goodsStatusFilterText(value, brand), .marked = value == chosenState_,
                        .onChoose = [this, value] {
                            chosenState_ = value;
                            goods_->goodsListGet({.isReset = true, .state = value});
                            rebuildBar();
                        }});
    }
    showKeloMenu(stateBox_, entries, 110);
}

// ---- the table

void StoreNormalGoodsLs::dropTableArea() {
    // Expects tableArea_ to be set. The widget leaves the layout first, so position 1 is free for
    // its successor at once. table_ is cleared as well, which makes the next rebuildTable with
    // goods build a new table.
    rightLayout_->removeWidget(tableArea_);
    tableArea_->hide();
    tableArea_->deleteLater();
    tableArea_ = nullptr;
    table_ = nullptr;
}

QString StoreNormalGoodsLs::priceText(const Json::Object& row) const {
    // Goods with specs show a range, the lowest and the highest price joined by a tilde: 10 and 15
    // read as 10~15 in the currency's format. Other goods show minPrice alone.
    ProviderScope* scope = ProviderScope::of(this);
    QString text = CurrencyFormat::formatByRef(scope, normalRowNumber(row, u"minPrice"));
    if (normalRowInt(row, u"hasSpec") == 1) text += u'~' + CurrencyFormat::formatByRef(scope, normalRowNumber(row, u"maxPrice"));
    return text;
}

// Ends in one of three ways: the empty state, new rows in the table there is, or a new table. A
// new one is made after the empty state and when sorting starts or ends, as sorting has one column
// more.
void StoreNormalGoodsLs::rebuildTable() {
    const bool sort = goods_->sortState;
    // Empty with more to come still counts as loading: the table is shown with its loading state,
    // not the empty one.
    if (goods_->goodsLs.isEmpty() && !goods_->goodsHasMore) {
        // The list leaves the layout at once: a pointer to a widget only
        // scheduled for deletion is still set, and would keep the empty state
        // out and the column without its stretching part.
        if (tableArea_ && !qobject_cast<KeloNoData*>(tableArea_)) dropTableArea();
        if (!tableArea_) {
            tableArea_ = new KeloNoData({}, right_);
            rightLayout_->insertWidget(1, tableArea_, 1);
        }
        return;
    }
    // The model carries just an id and a place; the cells read the rest from goodsLs by index. So
    // goodsLs must already hold the new list when the rows are set.
    QList<QVariantMap> rows;
    rows.reserve(goods_->goodsLs.size());
    for (qsizetype i = 0; i < goods_->goodsLs.size(); ++i)
        rows.append({{u"id"_s, normalRowInt(goods_->goodsLs[i], u"id")}, {u"rowIndex"_s, i}});
    const AppLocale locale = LocaleSettings::instance().currentLocale();
    if (table_ && tableSortMode_ == sort) {
        // Another language: the header there is shows the new titles, the
        // rows' cells follow below (the scroll and a press stay).
        if (locale != tableLocale_) table_->retitle(tableColumns(sort));
        tableLocale_ = locale;
        rows_->setRows(std::move(rows));
        table_->setLoading(goods_->goodsHasMore);
        return;
    }
    if (tableArea_) dropTableArea();
    tableSortMode_ = sort;
    tableLocale_ = locale;
    rows_->setRows(std::move(rows));
    const QList<KeloTableColumn> columns = tableColumns(sort);
    QPointer<StoreNormalGoodsLs> self(this);
    // A window of 1280 gives 904; one of 900 would give 524 and gets 600. Measured when the table
    // is made.
    const int width = std::max(600, window()->width() - 376);
    table_ = new KeloTable({.columns = columns, .data = rows_, .rowKey = u"id"_s, .headerHeight = 38,
                            .rowHeight = StoreGoodsNotifier::kRowHeight,
                            .onScrollControllerReady = [self](QScrollBar* bar) { if (self) self->goods_->goodsListScrollCtrl = bar; },
                            .cellPadding = 5, .showFooter = true, .width = qreal(width), .loadMoreThreshold = 300},
                           right_);
    table_->setObjectName(u"storeGoodsTable"_s);
    table_->setLoading(goods_->goodsHasMore);
    // Without isReset, unlike the calls for a filter or a category, so it asks for more of the
    // same list.
    connect(table_, &KeloTable::loadMore, this, [self] { if (self) self->goods_->goodsListGet(); });
    tableArea_ = table_;
    rightLayout_->insertWidget(1, table_, 1);
}

// Called for a new table and again for new titles. The cells' functions run after this has
// returned, so they hold a guarded pointer and copies of brand, sort and the rights, not
// references to locals.
QList<KeloTableColumn> StoreNormalGoodsLs::tableColumns(bool sort) {
    const bool brand = goods_->brandScope();
    const auto& tr = t();
    QPointer<StoreNormalGoodsLs> self(this);
    // A cell can ask with an index from a longer list: with 3 rows left, index 12 gives null. The
    // builders that use rowOf then answer with an empty widget, the updaters with false.
    auto rowOf = [self](int index) -> const Json::Object* {
        if (!self || !self->goods_ || index < 0 || index >= self->goods_->goodsLs.size()) return nullptr;
        return &self->goods_->goodsLs[index];
    };
    QList<KeloTableColumn> columns;
    columns.append({.key = u"name"_s, .width = 230, .title = tr.goods.shared.table.goodsName,
                    .cellBuilder = [rowOf](const KeloTableRow&, int index) -> QWidget* {
                        const Json::Object* row = rowOf(index);
                        if (!row) return new QWidget;
                        auto* cell = new QWidget;
                        auto* h = new QHBoxLayout(cell);
                        h->setContentsMargins(0, 0, 0, 0);
                        h->setSpacing(8);
                        h->addWidget(new KeloImage({.thumb = normalRowText(*row, u"thumb"), .width = 50, .height = 50,
                                                    .radius = 4, .exactSize = true}, cell));
                        auto* texts = new QVBoxLayout;
                        texts->setSpacing(2);
                        auto* name = keloLabel(normalRowText(*row, u"name"), 14, 600, KeloColor::text, cell);
                        name->setObjectName(u"storeGoodsRowName"_s);
                        name->setTextFormat(Qt::PlainText);
                        name->setWordWrap(true);
                        // Picture 50, gap 8 and text 148 make 206, within the 220 that the
                        // column's 230 leave after its 5-pixel sides.
                        name->setFixedWidth(148);
                        name->setMaximumHeight(40);
                        texts->addWidget(name);
                        auto* tags = new QHBoxLayout;
                        tags->setSpacing(4);
                        // Weight, spec and set meal exclude one another, checked in that order;
                        // the other two tags are added on top. Type 2 with hasSpec 1 and
                        // saleMethod 2 gives weight,exclusive.
                        QStringList kinds;
                        if (normalRowInt(*row, u"type") == 2) kinds << u"weight"_s;
                        else if (normalRowInt(*row, u"hasSpec") == 1) kinds << u"spec"_s;
                        else if (normalRowInt(*row, u"type") == 1) kinds << u"setMeal"_s;
                        if (normalRowInt(*row, u"isTimePriceGoods") == 1) kinds << u"timePrice"_s;
                        if (normalRowInt(*row, u"saleMethod") == 2) kinds << u"exclusive"_s;
                        for (const QString& kind : kinds) tags->addWidget(new store_goods::GoodsTag(goodsTagText(kind), kind, cell));
                        tags->addStretch(1);
                        if (!kinds.isEmpty()) texts->addLayout(tags);
                        h->addLayout(texts, 1);
                        // Picture and tags as one string: the thumb, a bar and, say,
                        // weight,exclusive. The updater builds the same string from the row and
                        // must use the same rules, or cells would be made again for nothing or
                        // kept with old tags.
                        cell->setProperty("goodsNameShape", QString(normalRowText(*row, u"thumb") + u'|' + kinds.join(u',')));
                        return cell;
                    },
                    // The same picture and tags: the name follows in place.
                    .cellUpdater = [rowOf](QWidget* cell, const KeloTableRow&, int index) {
                        const Json::Object* row = rowOf(index);
                        auto* name = cell->findChild<QLabel*>(u"storeGoodsRowName"_s);
                        // False asks for a new cell. The empty widget made for a missing row has
                        // no name label, so it is replaced here once its row exists.
                        if (!row || !name) return false;
                        QStringList kinds;
                        if (normalRowInt(*row, u"type") == 2) kinds << u"weight"_s;
                        else if (normalRowInt(*row, u"hasSpec") == 1) kinds << u"spec"_s;
                        else if (normalRowInt(*row, u"type") == 1) kinds << u"setMeal"_s;
                        if (normalRowInt(*row, u"isTimePriceGoods") == 1) kinds << u"timePrice"_s;
                        if (normalRowInt(*row, u"saleMethod") == 2) kinds << u"exclusive"_s;
                        if (cell->property("goodsNameShape").toString() != normalRowText(*row, u"thumb") + u'|' + kinds.join(u','))
                            return false;
                        name->setText(normalRowText(*row, u"name"));
                        return true;
                    }});
    columns.append({.key = u"minPrice"_s, .width = 120,
                    .title = CurrencyFormat::runtimeCurrencyTextByRef(ProviderScope::of(this), tr.goods.shared.table.priceFull),
                    .cellBuilder = [rowOf, self](const KeloTableRow&, int index) -> QWidget* {
                        const Json::Object* row = rowOf(index);
                        if (!row || !self) return new QWidget;
                        return storeGoodsTextCell(self->priceText(*row), KeloColor::text);
                    },
                    .cellUpdater = [rowOf, self](QWidget* cell, const KeloTableRow&, int index) {
                        const Json::Object* row = rowOf(index);
                        return row && self && storeGoodsUpdateTextCell(cell, self->priceText(*row), KeloColor::text);
                    }});
    columns.append({.key = u"status"_s, .width = 80, .title = tr.goods.shared.table.status,
                    .cellBuilder = [rowOf, brand](const KeloTableRow&, int index) -> QWidget* {
                        const Json::Object* row = rowOf(index);
                        if (!row) return new QWidget;
                        // Absent fields read differently: a brand row without status counts as on
                        // (1 != 0), a store row without disabled as off (1 == 0 fails). The two
                        // fields run in opposite senses.
                        const bool on = brand ? normalRowInt(*row, u"status", 1) != 0 : normalRowInt(*row, u"disabled", 1) == 0;
                        const QString text = brand ? goodsSaleStatusText(on) : goodsShelfStatusText(on ? 1 : 0);
                        return storeGoodsTextCell(text, on ? KeloColor::finished : KeloColor::danger);
                    },
                    .cellUpdater = [rowOf, brand](QWidget* cell, const KeloTableRow&, int index) {
                        const Json::Object* row = rowOf(index);
                        if (!row) return false;
                        const bool on = brand ? normalRowInt(*row, u"status", 1) != 0 : normalRowInt(*row, u"disabled", 1) == 0;
                        const QString text = brand ? goodsSaleStatusText(on) : goodsShelfStatusText(on ? 1 : 0);
                        return storeGoodsUpdateTextCell(cell, text, on ? KeloColor::finished : KeloColor::danger);
                    }});
    if (sort) {
        columns.append({.key = u"sort"_s, .width = 104, .title = tr.goods.storeGoods.shared.labels.currentSort,
                        .cellBuilder = [self](const KeloTableRow&, int index) -> QWidget* {
                            if (!self) return new QWidget;
                            // 94 of the column's 104 leave its 5-pixel sides.
                            return storeGoodsPositionSelect(index, self->goods_->goodsLs.size(), 94, [self](qint64 p, qsizetype at) {
                                if (self) self->goods_->setGoodsSort(p, at);
                            });
                        },
                        // An open drop-down stays open; a moved row's shows its new place.
                        .cellUpdater = [self](QWidget* cell, const KeloTableRow&, int index) {
                            return self && storeGoodsUpdatePositionSelect(cell, index, self->goods_->goodsLs.size());
                        }});
    }
    const bool canEdit = storeGoodsRight(this, u"edit");
    const bool canDelete = storeGoodsRight(this, u"delete");
    columns.append({.key = KeloTableColumn::operateKey, .width = 100, .title = tr.goods.shared.table.operate,
                    .align = u"end"_s, .flex = true,
                    .cellBuilder = [self, rowOf, sort, canEdit, canDelete](const KeloTableRow&, int index) -> QWidget* {
                        const Json::Object* row = rowOf(index);
                        if (!row || !self) return new QWidget;
                        if (sort) {
                            const qsizetype n = self->goods_->goodsLs.size();
                            QWidget* icons = storeGoodsMoveIcons(index, n, [self, index](qint64 position) {
                                // Queued, because the move changes the places, and the icons whose
                                // tap is being handled may then be replaced.
                                if (self) QMetaObject::invokeMethod(self, [self, position, index] {
                                    if (self) self->goods_->setGoodsSort(position, index);
                                }, Qt::QueuedConnection);
                            });
                            // Place and length, for example 3/20. Both matter: the move callback
                            // holds the index, and another row is the last one when the length
                            // changes.
                            icons->setProperty("sortPlace", QString(QString::number(index) + u'/' + QString::number(n)));
                            return icons;
                        }
                        const qint64 id = normalRowInt(*row, u"id");
                        const QString name = normalRowText(*row, u"name");
                        QList<std::pair<QString, std::function<void()>>> actions;
                        const auto& a = t().goods.storeGoods.shared.actions;
                        if (canEdit) actions.append({a.edit, [self, id] { if (self) self->editGoods(id); }});
                        if (canDelete) actions.append({a.delete_, [self, id, name] { if (self) self->deleteGoods(id, name); }});
                        QWidget* cell = storeGoodsActions(actions);
                        // Kept for the updater: the buttons' functions hold this id and name, so
                        // other goods or a new name need new buttons, or delete would ask with the
                        // old name.
                        cell->setProperty("goodsId", id);
                        cell->setProperty("goodsName", name);
                        cell->setProperty("goodsActions", storeGoodsActionTexts(canEdit, canDelete));
                        return cell;
                    },
                    // The actions of the same goods stay (a tap under way on
                    // them ends as a tap); the sort arrows follow the place.
                    // The arrows of the same place and length stay (their moves are the place's).
                    .cellUpdater = [self, rowOf, sort, canEdit, canDelete](QWidget* cell, const KeloTableRow&, int index) {
                        const Json::Object* row = rowOf(index);
                        if (!row || !self) return false;
                        // While sorting, the place counts and not the goods: after a swap the
                        // icons at 3/20 still serve whichever row is there.
                        if (sort)
                            return cell->property("sortPlace").toString() ==
                                   QString::number(index) + u'/' + QString::number(self->goods_->goodsLs.size());
                        // Another language makes the buttons anew with its texts.
                        return cell->property("goodsId").toLongLong() == normalRowInt(*row, u"id") &&
                               cell->property("goodsName").toString() == normalRowText(*row, u"name") &&
                               cell->property("goodsActions").toString() == storeGoodsActionTexts(canEdit, canDelete);
                    }});
    return columns;
}

// ---- the bottom bar

void StoreNormalGoodsLs::rebuildFooter() {
    // The buttons stay while the mode and the rights do.
    const auto& a = t().goods.storeGoods.shared.actions;
    QList<StoreGoodsFooterButton> buttons;
    if (goods_->sortState) {
        buttons << StoreGoodsFooterButton{.name = u"sortCancel"_s, .text = t().common.cancel,
                                          .onTap = [this] { goods_->setSortState(false); }}
                << StoreGoodsFooterButton{.name = u"sortSave"_s, .text = a.save, .primary = true,
                                          .onTap = [this] { goods_->saveSort(); }};
    } else {
        if (storeGoodsRight(this, u"edit"))
            buttons << StoreGoodsFooterButton{.name = u"goodsSortButton"_s, .text = a.goodsSort,
                                              .onTap = [this] { goods_->setSortState(true); }};
        // Needs the right to add and, for a store, createStoreGoodsOpen as well; in the brand
        // scope the right is enough.
        if (storeGoodsRight(this, u"add") && (goods_->createStoreGoodsOpen || goods_->brandScope()))
            buttons << StoreGoodsFooterButton{.name = u"newGoodsButton"_s, .text = a.newGoods, .primary = true,
                                              .onTap = [this] { newGoods(); }};
    }
    footer_->setButtons(buttons);
}

// A saved edit loads the list again from the start, as the change may affect which goods the
// filter lets through; closing without saving leaves the list alone. The panel may be gone by
// then, hence self.
void StoreNormalGoodsLs::editGoods(qint64 id) {
    QPointer<StoreNormalGoodsLs> self(this);
    openStoreGoodsEditor(this, {.mode = u"edit"_s, .id = id}).then(this, [self](bool saved) {
        if (saved && self) self->goods_->goodsListGet({.isReset = true});
    });
}

void StoreNormalGoodsLs::deleteGoods(qint64 id, const QString& name) {
    QPointer<StoreNormalGoodsLs> self(this);
    showKeloAlert(this, {.titleKey = {QStringLiteral("goods.storeGoods.shared.labels.goodsDelete")},
                         .contentKey = {QStringLiteral("goods.storeGoods.shared.dialogs.deleteGoodsConfirm"),
                                        {{QStringLiteral("name"), name}}}})
        .then(this, [self, id](DialogResult r) {
            // Result 1 deletes; another result ends here without a call.
            if (r == 1 && self) self->goods_->goodsDelete(id);
        });
}

void StoreNormalGoodsLs::newGoods() {
    ProviderScope* scope = ProviderScope::of(this);
    const qint64 sync = scope ? scope->read(globalNotifierRiver)->goodsSetting.brandSync.value_or(0) : 0;
    // categoryId is the current selection, which is -1 while the whole list is selected.
    DialogGoodsAdd::show(this, {.isStoreAddBrand = goods_->brandScope(), .brandSync = sync, .categoryId = goods_->categoryId});
}

}  // namespace kelo

#include "moc_store_normal_goods.cpp"
