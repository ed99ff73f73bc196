/*
 * Shows two table pages of the goods section, one for add-ons and one for spec or attribute
 * values, both drawn from a shared GoodsNotifier. Searches, filters and taps go to the notifier,
 * and its changed signal leads back to rebuild, which updates the existing rows where it can. Most
 * cells and tap handlers hold just a row position and look the item up in the notifier's current
 * list when they run. The tap methods therefore check the position and the permission again before
 * they act. Dialog answers arrive later, so their handlers hold a QPointer to the page and do
 * nothing once it is gone.
 */
#include "pages/goods/manage/widgets/ingredient_ls.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/goods/manage/widgets/goods_dialogs.h"
#include "pages/goods/manage/widgets/goods_kit.h"
#include "pages/goods/manage/widgets/normal_goods_ls.h"
#include "pages/goods/state/goods_notifier.h"
#include "pages/goods/state/goods_status_texts.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;
using goods::GoodsStoreIngredientListStruct;

namespace {

// Both tables use this as their rowKey, so a row is identified by its position and not by the id
// of the item shown there.
const QString kIndex = u"rowIndex"_s;

// priceFrom picks the field: 1 gives priceGroup, 2 gives storePrice, and everything else falls
// back to price. With priceFrom 2, price 5 and storePrice 6, the cell shows 6.
double shownPrice(const GoodsStoreIngredientListStruct& a) {
    return a.priceFrom == 1 ? a.priceGroup : a.priceFrom == 2 ? a.storePrice : a.price;
}

Json rowJson(const GoodsStoreIngredientListStruct& a) { return a.toJson(); }


}  // namespace

// Builds the fixed parts once: the bar with its search field, then the body that receives the
// table and the batch bar. rebuild runs last because it uses search_, clear_, filterButtons_ and
// bodyLayout_, which must exist by then.
IngredientLs::IngredientLs(const QString& listType, GoodsNotifier* goods, QWidget* parent)
    : QWidget(parent), listType_(listType), goods_(goods) {
    setObjectName(u"IngredientLs"_s);
    column_ = openGoodsList(this, parent, goods_, perms_);
    bar_ = new QWidget(this);
    bar_->setFixedHeight(38);
    auto* row = new QHBoxLayout(bar_);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(8);
    // Only the sale list gets the status search. Any other list type gets the sell-off filter
    // buttons, so filterButtons_ stays empty on the sale list.
    if (listType_ == u"sale") {
        row->addWidget(new GoodsStatusSearch(goods_, u"ingredient"_s, bar_));
    } else {
        // Each value is the button's index minus one: index 0 holds -1 and index 3 holds 2.
        // rebuild depends on this when it highlights the active filter, so reordering or inserting
        // a choice must keep that relation.
        const QList<std::pair<QString, qint64>> choices{{t().common.all, -1},
                                                        {t().goods.shared.statuses.onSale, 0},
                                                        {t().goods.sellOff.today, 1},
                                                        {t().goods.sellOff.longTerm, 2}};
        for (const auto& [text, value] : choices) {
            auto* b = new KeloButton({.text = text, .size = {80, 38}, .fontSize = 14}, bar_);
            connect(b, &KeloTapArea::tapped, this, [this, value] {
                // The choice is stored before the request, so a rebuild set off by the request
                // already highlights the new button.
                sellOffFilter_ = value;
                if (goods_) goods_->ingredientListGet(true, true, value);
            });
            row->addWidget(b);
            filterButtons_ << b;
        }
    }
    row->addStretch(1);
    auto* box = new GoodsBorderBox(bar_);
    box->setFixedSize(220, 38);
    auto* searchRow = new QHBoxLayout(box);
    searchRow->setContentsMargins(8, 0, 8, 0);
    searchRow->setSpacing(4);
    searchRow->addWidget(new KeloIconView(KeloIcon::search, 22, KeloColor::secondaryText, box));
    search_ = new KeloTextField(
        {.decoration = {.hintText = t().goods.shared.search.nameOrCode}, .textInputAction = KeloInputAction::search}, box);
    search_->setObjectName(u"ingredientSearchField"_s);
    // The keywords live in the notifier, so a newly built page starts with the text already held
    // there. This runs before changed is connected, so filling the field does not call the handler
    // below.
    if (goods_) search_->controller()->setText(goods_->ingredientKeywords);
    searchRow->addWidget(search_, 1);
    auto* clear = new KeloGlyphButton(KeloIcon::closeCircle, 18, KeloColor::placeholder, box);
    clear_ = clear;
    searchRow->addWidget(clear);
    // Typing only stores the text and toggles the clear button. The list is not requested until
    // the text is submitted or cleared.
    connect(search_, &KeloTextField::changed, this, [this](const QString& text) {
        if (goods_) goods_->ingredientKeywords = text;
        clear_->setVisible(!text.isEmpty());
    });
    connect(search_, &KeloTextField::submitted, this, [this](const QString& text) {
        if (!goods_) return;
        goods_->ingredientKeywords = text;
        goods_->ingredientListGet(true, true);
    });
    // Hides the button and empties the keywords itself, so the result does not depend on whether
    // clearing the controller also emits changed.
    connect(clear, &KeloTapArea::tapped, this, [this] {
        search_->controller()->clear();
        clear_->setVisible(false);
        if (!goods_) return;
        goods_->ingredientKeywords.clear();
        goods_->ingredientListGet(true, true);
    });
    row->addWidget(box);
    column_->addWidget(bar_);
    body_ = new QWidget(this);
    bodyLayout_ = new QVBoxLayout(body_);
    bodyLayout_->setContentsMargins(0, 0, 0, 0);
    bodyLayout_->setSpacing(0);
    column_->addWidget(body_, 1);
    if (goods_) {
        connect(goods_, &Notifier::changed, this, &IngredientLs::rebuild);
        // The notifier keeps this callback, so it captures a QPointer instead of the raw page and
        // does nothing after the page is destroyed. The table is tested as well, because there may
        // be none yet.
        goods_->ingredientListScrollToTop = [self = QPointer<IngredientLs>(this)] {
            if (self && self->grid_.table) self->grid_.table->scrollController()->setValue(0);
        };
    }
    rebuild();
}

// Runs after construction, on each change of the notifier and after some actions. The permissions
// are refreshed first so that the table and the batch bar are updated after them; if no scope is
// found, the earlier permissions stay.
void IngredientLs::rebuild() {
    if (!goods_) return;
    if (ProviderScope* scope = ProviderScope::of(this)) perms_ = scope->read(accountPermRpProvider)->state();
    for (int i = 0; i < filterButtons_.size(); ++i) {
        KeloButtonSpec spec = filterButtons_[i]->spec();
        // With sellOffFilter_ at 1, only index 2 satisfies i - 1 == 1 and becomes primary; the
        // others go back to outline. On the sale list the loop has nothing to do.
        spec.type = (i - 1) == sellOffFilter_ ? KeloButtonType::primary : KeloButtonType::outline;
        filterButtons_[i]->setSpec(spec);
    }
    // Covers keywords that were emptied from elsewhere. Only the empty state is copied back into
    // the field; non-empty keywords never overwrite what the user is typing.
    if (goods_->ingredientKeywords.isEmpty() && !search_->text().isEmpty()) search_->controller()->clear();
    clear_->setVisible(!search_->text().isEmpty());
    rebuildTable();
    rebuildBatchBar();
}

// A price can be edited only on the sale list, and then either with the modifyStoreGoods
// permission or when the add-on has a non-zero createStoreId. The row is range-checked here, which
// lets tapPrice index the list right after calling this.
bool IngredientLs::priceEditable(int row) const {
    if (listType_ != u"sale" || !goods_ || row < 0 || row >= goods_->ingredientList.size()) return false;
    ProviderScope* scope = ProviderScope::of(this);
    const bool modify = scope && scope->read(storePermsRpProvider)->state().modifyStoreGoods;
    return modify || goods_->ingredientList[row].createStoreId != 0;
}

// Joins everything the name cell draws once and cannot change in place. Outside batch mode, id 7
// with thumb a.png, createStoreId 0 and name Egg gives "0|7|a.png|0|Egg". The tick is left out on
// purpose, since the updater can set it without a new cell; anything else added to the cell
// belongs in this key.
QString IngredientLs::ingredientNameShape(const GoodsStoreIngredientListStruct& a) const {
    return QStringList{QString::number(goods_->isBatch), QString::number(a.ingredientId), a.thumb,
                       QString::number(a.createStoreId > 0), a.name}
        .join(u'|');
}

// stockType 0 means there is no count to show. Otherwise the text is the current stock over the
// default, so stock 3 with default 10 reads "3/10".
QString IngredientLs::ingredientStockText(const GoodsStoreIngredientListStruct& a) const {
    return a.stockType == 0 ? t().goods.stockDialog.unlimited : QString::number(a.stock) + u'/' + QString::number(a.defaultStock);
}

// Decides both whether the stock cell shows its edit icon and whether the action cell offers a
// button. tapStock and tapOperate make the same choice by list type, so a change here has to be
// carried over to them.
QString IngredientLs::ingredientStockPermission() const {
    return listType_ == u"sale" ? u"CheckstandGoodsSell.attribute"_s : u"CheckstandGoodsSellOff.ingredient"_s;
}

// Describes the action cell as kind, text, colour and outlineLight. The builder and the updater
// both use it, so a new cell and an updated one agree. Batch mode is tested first and shows a
// plain status; after that a missing permission gives a dash, and only then comes a button.
IngredientLs::IngredientOperateShown IngredientLs::ingredientOperateShown(const GoodsStoreIngredientListStruct& a) const {
    const bool saleList = listType_ == u"sale";
    if (goods_->isBatch) {
        if (saleList)
            return {u"status"_s, goodsSaleStatusText(a.status == 1), a.status == 1 ? KeloColor::finished : KeloColor::danger, false};
        return {u"status"_s, goodsSellOffStatusText(a.sellOff), a.sellOff != 0 ? KeloColor::danger : KeloColor::finished, false};
    }
    if (!permitted(ingredientStockPermission())) return {u"dash"_s, u"-"_s, KeloColor::text, false};
    // The test is inverted compared with the batch status above, because the button names the
    // state it leads to: an add-on with status 1 gets the text for false here, and tapping it asks
    // to set status 0.
    if (saleList) return {u"button"_s, goodsSaleStatusText(a.status != 1), {}, a.status != 1};
    return {u"button"_s, a.sellOff != 0 ? t().goods.shared.actions.cancelSellOff : t().goods.shared.actions.sellOff, {},
            a.sellOff == 0};
}

// Ends in one of three ways: no rows to show, the existing table refilled, or a new table built.
// Building is the last resort because it discards the cells, and with them any press in progress.
void IngredientLs::rebuildTable() {
    // The list counts as empty only when nothing more can be loaded. An empty list that still has
    // data to come is not treated as having no goods.
    if (!grid_.showRows(!goods_->ingredientHasMore && goods_->ingredientList.isEmpty(), body_, bodyLayout_)) return;
    // Falls back to 1024 while the window has no width yet, so the column arithmetic never starts
    // from zero.
    const int windowWidth = window()->width() > 0 ? window()->width() : 1024;
    // The columns, their widths and the last title are fixed when the table is built, so each
    // value they depend on has to be part of this text. The sale list outside batch mode at width
    // 1024 gives "sale01024"; entering batch mode makes it "sale11024".
    const QString shape = listType_ + QString::number(goods_->isBatch) + QString::number(windowWidth);
    if (grid_.refill(int(goods_->ingredientList.size()), shape, goods_->ingredientHasMore, this)) return;

    const auto& tr = t().goods.shared.table;
    const bool sale = listType_ == u"sale";
    // A window of 1024 gives a table of 672, and 648 is then passed on for the columns. The
    // columns other than the name add up to 610 on the sale list and 530 elsewhere.
    const int tableWidth = windowWidth - 180 - 160 - 12;
    // The price, stock, linked goods (sales list), delivery status and actions.
    QList<int> others{120, 140};
    // Must stay under the same condition as the related goods column further down. If only one of
    // them were present, every later column would take its neighbour's width.
    if (sale) others << 80;
    others << 150 << 120;
    const GoodsColumnWidths widths = goodsColumnWidths(tableWidth - 24, 190, others);
    int next = 0;
    // Hands out the widths in the order the columns are pushed: 120 for price, 140 for stock, 80
    // for related goods if shown, 150 for platform status and 120 for the actions. Each column
    // after the name must call it exactly once.
    auto nextWidth = [&] { return qreal(others[next++]); };
    const int name = widths.name;
    ProviderScope* scope = ProviderScope::of(this);
    auto at = [this](const KeloTableRow& r) { return r[kIndex].toInt(); };
    QList<KeloTableColumn> columns;
    columns.push_back({.key = u"name"_s, .width = qreal(name), .title = tr.ingredientName,
                       .cellBuilder = [this, at, name](const KeloTableRow& r, int) -> QWidget* {
                           const int i = at(r);
                           // value() returns a default-constructed add-on when the position is
                           // past the end, so a row that outlives a shrinking list draws blank
                           // instead of reading out of bounds.
                           const GoodsStoreIngredientListStruct a = goods_->ingredientList.value(i);
                           // Marks the cell with the key it was built from. The updater compares
                           // that mark with the key of the current data to decide whether the cell
                           // can be kept.
                           auto* w = goodsShaped(new QWidget, ingredientNameShape(a));
                           auto* line = new QHBoxLayout(w);
                           line->setContentsMargins(0, 0, 0, 0);
                           line->setSpacing(8);
                           if (goods_->isBatch) {
                               auto* box = new KeloCheckbox({.checked = goods_->selectedIds.contains(QVariant(a.ingredientId)), .minWidth = 32}, w);
                               box->setObjectName(u"ingredientRowCheck"_s);
                               // Captures the id and not the position, so the tick applies to the
                               // add-on that was drawn even if the list has moved since.
                               connect(box, &KeloCheckbox::changed, this, [this, id = a.ingredientId] {
                                   if (goods_) goods_->toggleSelected(QVariant(id));
                               });
                               line->addWidget(box);
                           }
                           line->addWidget(goodsThumb(a.thumb, a.createStoreId > 0, w));
                           line->addWidget(goodsRowName(a.name, name, goods_->isBatch, w));
                           return w;
                       },
                       // The same add-on in the row: only its tick follows.
                       .cellUpdater = [this, at](QWidget* cell, const KeloTableRow& r, int) {
                           const GoodsStoreIngredientListStruct a = goods_->ingredientList.value(at(r));
                           // Returning false reports that this cell cannot show the new data. That
                           // happens when another add-on moves into the row, when its name or
                           // picture changes, or when batch mode is switched.
                           if (!goodsHasShape(cell, ingredientNameShape(a))) return false;
                           // The box exists only in cells built for batch mode. Elsewhere the
                           // search finds nothing and the cell is kept as it is.
                           if (auto* box = cell->findChild<KeloCheckbox*>(u"ingredientRowCheck"_s))
                               box->setChecked(goods_->selectedIds.contains(QVariant(a.ingredientId)));
                           return true;
                       }});
    columns.push_back({.key = u"minPrice"_s, .width = nextWidth(), .title = CurrencyFormat::runtimeCurrencyTextByRef(scope, tr.priceFull),
                       .cellBuilder = [this, at](const KeloTableRow& r, int) -> QWidget* {
                           const int i = at(r);
                           auto* w = new KeloTapArea;
                           w->setObjectName(u"ingredientPriceCell"_s);
                           auto* line = new QHBoxLayout(w);
                           line->setContentsMargins(0, 0, 0, 0);
                           line->setSpacing(4);
                           auto* label = new KeloElidedLabel(CurrencyFormat::formatByRef(ProviderScope::of(this), Number(shownPrice(goods_->ingredientList.value(i)))),
                                                             KeloTheme::font(14), KeloColor::text, w);
                           label->setProperty("keloElides", true);
                           line->addWidget(label);
                           const bool editable = priceEditable(i) && !goods_->isBatch && permitted(u"CheckstandGoodsSell.attribute"_s);
                           // The edit icon is added only when the cell is built, so the flag
                           // becomes the cell's shape: "1" with the icon, "0" without. A change of
                           // permission or mode then makes the updater return false, while a new
                           // price only changes the text.
                           goodsShaped(w, QString::number(editable));
                           if (editable) line->addWidget(new KeloIconView(KeloIcon::edit, 20, KeloColor::accent, w));
                           line->addStretch(1);
                           // Connected whether or not the cell is editable, because tapPrice tests
                           // the same conditions again at the moment of the tap.
                           connect(w, &KeloTapArea::tapped, this, [this, i] { tapPrice(i); });
                           return w;
                       },
                       .cellUpdater = [this, at](QWidget* cell, const KeloTableRow& r, int) {
                           const int i = at(r);
                           // Has to stay identical to the test in the builder. If the two
                           // differed, the updater would reject cells that are still right or keep
                           // ones with the wrong icon.
                           const bool editable = priceEditable(i) && !goods_->isBatch && permitted(u"CheckstandGoodsSell.attribute"_s);
                           auto* label = cell->findChild<KeloElidedLabel*>();
                           if (!label || !goodsHasShape(cell, QString::number(editable))) return false;
                           label->setText(CurrencyFormat::formatByRef(ProviderScope::of(this), Number(shownPrice(goods_->ingredientList.value(i)))));
                           return true;
                       }});
    columns.push_back({.key = u"stock"_s, .width = nextWidth(), .title = tr.remainingStock,
                       .cellBuilder = [this, at](const KeloTableRow& r, int) -> QWidget* {
                           const int i = at(r);
                           const GoodsStoreIngredientListStruct a = goods_->ingredientList.value(i);
                           auto* w = new KeloTapArea;
                           w->setObjectName(u"ingredientStockCell"_s);
                           auto* line = new QHBoxLayout(w);
                           line->setContentsMargins(0, 0, 0, 0);
                           line->setSpacing(4);
                           line->addWidget(keloLabel(ingredientStockText(a), 14, 400, KeloColor::text, w));
                           // Unlike the price, the stock does not depend on who created the
                           // add-on. Leaving batch mode and holding the permission for this list
                           // type is enough.
                           const bool editable = !goods_->isBatch && permitted(ingredientStockPermission());
                           goodsShaped(w, QString::number(editable));
                           if (editable) line->addWidget(new KeloIconView(KeloIcon::edit, 20, KeloColor::accent, w));
                           line->addStretch(1);
                           connect(w, &KeloTapArea::tapped, this, [this, i] { tapStock(i); });
                           return w;
                       },
                       .cellUpdater = [this, at](QWidget* cell, const KeloTableRow& r, int) {
                           const bool editable = !goods_->isBatch && permitted(ingredientStockPermission());
                           auto* label = cell->findChild<QLabel*>();
                           if (!label || !goodsHasShape(cell, QString::number(editable))) return false;
                           label->setText(ingredientStockText(goods_->ingredientList.value(at(r))));
                           return true;
                       }});
    if (sale)
        columns.push_back({.key = u"correlation"_s, .width = nextWidth(), .title = tr.relatedGoods,
                           .cellBuilder = [this, at](const KeloTableRow& r, int) -> QWidget* {
                               const int i = at(r);
                               // goodsCount is optional, and an add-on without it is shown with a
                               // count of 0.
                               const qint64 count = goods_->ingredientList.value(i).goodsCount.value_or(0);
                               auto* w = new KeloTapArea;
                               w->setObjectName(u"ingredientLinked"_s);
                               auto* line = new QHBoxLayout(w);
                               line->setContentsMargins(0, 0, 0, 0);
                               line->addWidget(keloLabel(QString::number(count) + t().goods.shared.counts.itemSuffix, 14, 400, KeloColor::accent, w));
                               line->addStretch(1);
                               connect(w, &KeloTapArea::tapped, this, [this, i] { tapLinked(i); });
                               return w;
                           },
                           .cellUpdater = [this, at](QWidget* cell, const KeloTableRow& r, int) {
                               auto* label = cell->findChild<QLabel*>();
                               if (!label) return false;
                               const qint64 count = goods_->ingredientList.value(at(r)).goodsCount.value_or(0);
                               label->setText(QString::number(count) + t().goods.shared.counts.itemSuffix);
                               return true;
                           }});
    columns.push_back({.key = u"platformSellOffStatus"_s, .width = nextWidth(), .title = tr.platformSellOffStatus,
                       .cellBuilder = [this, at](const KeloTableRow& r, int) -> QWidget* {
                           const int i = at(r);
                           auto* b = new KeloButton({.type = KeloButtonType::text, .text = t().goods.shared.actions.update,
                                                     .size = {60, 36}, .fontSize = 14, .textColor = KeloColor::accent});
                           connect(b, &KeloTapArea::tapped, this, [this, i] { tapPlatform(i); });
                           return goodsCell(b);
                       },
                       // Rows are keyed by their place: the tap finds the add-on there.
                       .cellUpdater = [](QWidget* cell, const KeloTableRow&, int) { return cell->findChild<KeloButton*>() != nullptr; },
                       .titleBuilder = [title = tr.platformSellOffStatus] { return goodsWrappedTitle(title); }});
    columns.push_back({.key = KeloTableColumn::operateKey, .width = nextWidth(),
                       .title = goods_->isBatch ? tr.status : tr.operate, .align = u"end"_s,
                       .cellBuilder = [this, at](const KeloTableRow& r, int) -> QWidget* {
                           const int i = at(r);
                           const IngredientOperateShown shown = ingredientOperateShown(goods_->ingredientList.value(i));
                           // Status and dash are plain labels and only the button kind can be
                           // tapped. The kind is stored as the cell's shape, which tells a cell
                           // built as a label from one built as a button.
                           if (shown.kind != u"button")
                               return goodsShaped(goodsCell(keloLabel(shown.text, 14, 400, shown.color, nullptr), true), shown.kind);
                           // The button is 60 wide on the sale list and 80 on the others, whose
                           // texts name the sell-off actions.
                           auto* b = new KeloButton({.text = shown.text, .size = {listType_ == u"sale" ? 60 : 80, 38}, .fontSize = 14,
                                                     .isOutlineLight = shown.outlineLight});
                           b->setObjectName(u"ingredientOperate"_s);
                           connect(b, &KeloTapArea::tapped, this, [this, i] { tapOperate(i); });
                           return goodsShaped(goodsCell(b, true), shown.kind);
                       },
                       // The button stays: a press on it that spans an answer still ends as a tap.
                       .cellUpdater = [this, at](QWidget* cell, const KeloTableRow& r, int) {
                           return goodsUpdateOperateCell(cell, ingredientOperateShown(goods_->ingredientList.value(at(r))),
                                                         u"ingredientOperate"_s);
                       }});
    // When the widths ask for it, the table scrolls sideways with one column frozen at each end,
    // so the name and the actions stay in view.
    const bool frozen = widths.frozen;
    auto* table = new KeloTable({.columns = columns, .data = grid_.model, .rowKey = kIndex, .loading = goods_->ingredientHasMore,
                            .headerHeight = 38, .rowHeight = 70, .showFooter = true, .horizontalScroll = frozen,
                            .width = qreal(tableWidth), .hideRowDivider = true,
                            .frozenColumns = frozen ? 1 : 0, .frozenTrailingColumns = frozen ? 1 : 0,
                            .footerEndText = [] { return t().goods.shared.list.noMore; }},
                           body_);
    table->setObjectName(u"ingredientTable"_s);
    // Loading further rows uses the default arguments, while a search, a filter or entering batch
    // mode passes true for both. The check on ingredientHasMore stops requests once the list is
    // complete.
    connect(table, &KeloTable::loadMore, this, [this] {
        if (goods_ && goods_->ingredientHasMore) goods_->ingredientListGet();
    });
    // Hands the table over to grid_. The refill at the top and the scroll callback from the
    // constructor reach it through there.
    grid_.place(table, bodyLayout_);
}

// The bar is not built until the first rebuild that has a notifier. Until then this and
// selectAllBox return null, and selectedCountText returns an empty text.
KeloButton* IngredientLs::batchButton(const QString& name) const { return batchBar_ ? batchBar_->button(name) : nullptr; }

KeloCheckbox* IngredientLs::selectAllBox() const { return batchBar_ ? batchBar_->selectAllBox() : nullptr; }

QString IngredientLs::selectedCountText() const { return batchBar_ ? batchBar_->countText() : QString(); }

// Creates all four buttons up front, and rebuildBatchBar picks the visible ones by name, so the
// names in both places must match exactly. The texts are functions of the translations rather than
// fixed strings.
void IngredientLs::buildBatchBar() {
    using Tr = const Translations&;
    batchBar_ = new GoodsBatchBar(
        u"ingredient"_s, [this] { if (goods_) goods_->goodsSelectedAll(u"ingredient"_s); },
        {{.name = u"ingredientBatchEnter"_s, .primary = true, .text = [](Tr tr) { return tr.goods.shared.actions.batchOperate; },
          .onTap = [this] { enterBatch(); }},
         {.name = u"ingredientBatchClear"_s, .text = [](Tr tr) { return tr.goods.shared.actions.cancelSelection; },
          .onTap = [this] { if (goods_) goods_->batchReset(); }},
         {.name = u"ingredientBatchUndo"_s, .outlineLight = true,
          .text = [](Tr tr) { return tr.goods.shared.dialogs.batchCancelSellOffTitle; }, .onTap = [this] { batchSellOff(true); }},
         {.name = u"ingredientBatchSellOff"_s, .primary = true,
          .text = [](Tr tr) { return tr.goods.shared.dialogs.batchSellOffTitle; }, .onTap = [this] { batchSellOff(false); }}},
        body_);
    bodyLayout_->addWidget(batchBar_);
}

void IngredientLs::rebuildBatchBar() {
    // Built once: a change of the list shows, hides and updates what is there.
    if (!batchBar_) buildBatchBar();
    const bool empty = !goods_->ingredientHasMore && goods_->ingredientList.isEmpty();
    const bool canBatch = permitted(u"CheckstandGoodsSellOff.ingredient"_s);
    // While batch mode is on, the bar stays up even if the permission is lost, so the button that
    // cancels the selection remains reachable. An empty list hides the bar in either mode.
    const bool shown = listType_ == u"sellOff" && !empty && (goods_->isBatch || canBatch);
    batchBar_->setVisible(shown);
    if (!shown) return;
    // Outside batch mode only the button that enters it is offered. Inside it, that one gives way
    // to cancel, undo and sell off.
    const QStringList buttons = goods_->isBatch ? QStringList{u"ingredientBatchClear"_s, u"ingredientBatchUndo"_s, u"ingredientBatchSellOff"_s}
                                                : QStringList{u"ingredientBatchEnter"_s};
    batchBar_->setShown(goods_->isBatch, goods_->isSelectedAll,
                        QString::number(goodsSelectedCount(*goods_, u"ingredient"_s)), buttons);
}

// Old selections are dropped first, because the row ticks are read straight from selectedIds and
// left-over ids would show up as ticked. The direct rebuild switches the table and the bar to
// batch mode without waiting for the notifier to report a change.
void IngredientLs::enterBatch() {
    if (!goods_) return;
    goods_->isBatch = true;
    goods_->selectedIds.clear();
    goods_->isSelectedAll = false;
    goods_->ingredientListGet(true, true);
    rebuild();
}

// Shared by two batch buttons, with undo telling them apart. Only the answer 1 carries on, and no
// id is passed then, in contrast to the single-row call in tapOperate.
void IngredientLs::batchSellOff(bool undo) {
    QPointer<IngredientLs> self(this);
    showBatchSellOff(this, goods_, undo, GoodsSyncDialog::ingredientSellOff).then(this, [self](DialogResult r) {
        if (r == 1 && self && self->goods_) self->goods_->handleIngredientSellOff();
    });
}

void IngredientLs::tapPlatform(int row) {
    // The position was captured when the cell was built and the list may have become shorter
    // since, so it is checked before use.
    if (goods_ && row >= 0 && row < goods_->ingredientList.size())
        goods_->handlePlatformStatusUpdate(goods_->ingredientList[row].ingredientId, u"ingredient"_s);
}

void IngredientLs::tapLinked(int row) {
    if (!goods_ || row < 0 || row >= goods_->ingredientList.size()) return;
    openGoodsCorrelation(this, goods_, {{u"ingredientId"_s, Json(goods_->ingredientList[row].ingredientId)}},
                         t().goods.shared.correlations.ingredientType);
}

// Repeats the conditions of the edit icon, since the whole cell reacts to taps even without it.
// The range check is inside priceEditable, which therefore has to come before the list is indexed.
void IngredientLs::tapPrice(int row) {
    if (!goods_ || goods_->isBatch || !priceEditable(row) || !permitted(u"CheckstandGoodsSell.attribute"_s)) return;
    goods_->chooseShownChannelOnly();
    QPointer<IngredientLs> self(this);
    openIngredientPriceEditor(this, goods_, goods_->ingredientList[row]).then(this, [self](bool saved) {
        // The list is requested again only after a save; closing the editor without saving leaves
        // it untouched.
        if (saved && self && self->goods_) self->goods_->ingredientListGet(true, true);
    });
}

// Accepts every row of the list once the permission for the list type is held, with no test like
// priceEditable.
void IngredientLs::tapStock(int row) {
    if (!goods_ || goods_->isBatch || row < 0 || row >= goods_->ingredientList.size()) return;
    const QString perm = listType_ == u"sale" ? u"CheckstandGoodsSell.attribute"_s : u"CheckstandGoodsSellOff.ingredient"_s;
    if (!permitted(perm)) return;
    goods_->chooseShownChannelOnly();
    openIngredientStockEditor(this, goods_, goods_->ingredientList[row]);
}

// Asks for confirmation and then switches one add-on: its sale status on the sale list, its
// sell-off state on the others.
void IngredientLs::tapOperate(int row) {
    if (!goods_ || goods_->isBatch || row < 0 || row >= goods_->ingredientList.size()) return;
    // Works on a copy, so the texts and the id sent later belong to the add-on that was tapped,
    // even if the list is reloaded while the dialog is open.
    const GoodsStoreIngredientListStruct a = goods_->ingredientList[row];
    const QList<qint64> sync = storeChannelGoodsData(this);
    goods_->chooseShownChannelOnly();
    QPointer<IngredientLs> self(this);
    if (listType_ == u"sale") {
        if (!permitted(u"CheckstandGoodsSell.attribute"_s)) return;
        const bool on = a.status == 1;
        const auto& g = t().goods.ingredient;
        // Whether the channel chooser appears decides both the content and the height of the
        // dialog, 240 with it and 190 without, so the two have to change together.
        const bool chooser = goodsChannelChooserShown(GoodsSyncDialog::ingredientStatus, sync, goods_->channel);
        showGoodsAlert(this, {.title = on ? g.confirmTakeOffTitle : g.confirmPutOnTitle, .height = chooser ? 240 : 190},
                       goodsAlertContent(on ? g.confirmTakeOffHint : g.confirmPutOnHint,
                                         {chooser ? new ChannelChoose(goods_) : nullptr}))
            .then(this, [self, id = a.ingredientId, on](DialogResult r) {
                // Sends the opposite of the status seen at the tap: 1 becomes 0, and any other
                // status becomes 1.
                if (r == 1 && self && self->goods_) self->goods_->handleIngredientStatusChange(id, on ? 0 : 1);
            });
        return;
    }
    if (!permitted(u"CheckstandGoodsSellOff.ingredient"_s)) return;
    const bool marked = a.sellOff != 0;
    // Presets the value for this dialog, 0 to cancel and 1 to mark. It is set before SellOffChoose
    // is created on the same notifier, so a value left from an earlier dialog does not carry over.
    goods_->setSellOff(marked ? 0 : 1);
    const bool chooser = goodsChannelChooserShown(GoodsSyncDialog::ingredientSellOff, sync, goods_->channel);
    // The add-on's details come first, then the sell-off choice when marking, then the channels if
    // needed. Cancelling a sell-off leaves out the middle part.
    QList<QWidget*> views{new GoodsInfo(rowJson(a))};
    if (!marked) views << new SellOffChoose(goods_);
    if (chooser) views << new ChannelChoose(goods_);
    const auto& d = t().goods.shared.dialogs;
    // The height follows the parts shown: cancelling takes 210, or 296 with channels, and marking
    // takes 296, or 384 with channels. A part added to the views needs its own allowance here.
    showGoodsAlert(this, {.title = marked ? d.cancelSellOffTitle : d.sellOffTitle,
                          .height = chooser ? (marked ? 296 : 384) : (marked ? 210 : 296)},
                   goodsAlertContent({}, views))
        .then(this, [self, id = a.ingredientId](DialogResult r) {
            // The page can disappear while the dialog is open or while the request runs, so self
            // is tested both here and again inside the completion callback.
            if (r == 1 && self && self->goods_)
                self->goods_->handleIngredientSellOff(id, [self] { if (self) self->rebuild(); });
        });
}

// ---- spec and attribute values

GoodsOptionValues::GoodsOptionValues(const QString& kind, GoodsNotifier* goods, QWidget* parent)
    : QWidget(parent), kind_(kind), goods_(goods) {
    // One widget serves both kinds. "spec" selects the spec texts, list and handlers, and any
    // other kind is treated as attributes throughout.
    setObjectName(kind == u"spec" ? u"GoodsSpec"_s : u"GoodsAttr"_s);
    if (ProviderScope* scope = ProviderScope::of(parent))
        permitted_ = scope->read(accountPermRpProvider)->has(u"CheckstandGoodsSell.attribute"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 12);
    column->setSpacing(12);
    auto* search = new GoodsStatusSearch(goods_, kind_, this);
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(12, 0, 12, 0);
    searchRow->addWidget(search);
    column->addLayout(searchRow);
    bodyLayout_ = new QVBoxLayout;
    column->addLayout(bodyLayout_, 1);
    model_ = new KeloTableModel(this);
    const bool spec = kind_ == u"spec";
    const auto& tr = t().goods.shared.table;
    // Chooses the list by kind_ and reads it anew at every call, so cells see current data. A
    // position past the end gives a default value. Cells call this only for rows in the model, and
    // rebuild adds none without a notifier.
    auto value = [this](const KeloTableRow& r) {
        const auto& list = kind_ == u"spec" ? goods_->currentSpecs : goods_->currentAttrs;
        return list.value(r[kIndex].toInt());
    };
    QList<KeloTableColumn> columns{
        {.key = u"name"_s, .width = 320, .title = spec ? tr.specValue : t().goods.attribute.value,
         .cellBuilder = [value](const KeloTableRow& r, int) -> QWidget* {
             return goodsCell(keloLabel(value(r).name, 14, 400, KeloColor::text, nullptr));
         },
         .cellUpdater = [value](QWidget* cell, const KeloTableRow& r, int) {
             auto* label = cell->findChild<QLabel*>();
             if (label) label->setText(value(r).name);
             return label != nullptr;
         }},
        {.key = u"linked"_s, .width = 120, .title = tr.relatedGoods,
         .cellBuilder = [this](const KeloTableRow& r, int) -> QWidget* {
             auto* b = new KeloButton({.type = KeloButtonType::text, .text = t().goods.shared.actions.view, .size = {48, 38},
                                       .fontSize = 14, .textColor = KeloColor::accent});
             b->setObjectName(u"optionLinked"_s);
             // The position is taken when the button is built. That stays valid when the list
             // changes, because the row always stands for the same place and tapLinked looks up
             // whatever value is there at the time.
             connect(b, &KeloTapArea::tapped, this, [this, i = r[kIndex].toInt()] { tapLinked(i); });
             return goodsCell(b);
         },
         // Rows are keyed by their place in the list: the tap finds the value there.
         .cellUpdater = [](QWidget*, const KeloTableRow&, int) { return true; }},
        {.key = u"saleStatus"_s, .width = 100, .title = tr.status,
         .cellBuilder = [value](const KeloTableRow& r, int) -> QWidget* {
             const bool on = value(r).saleStatus;
             return goodsCell(keloLabel(goodsSaleStatusText(on), 14, 400, on ? KeloColor::finished : KeloColor::danger, nullptr));
         },
         .cellUpdater = [value](QWidget* cell, const KeloTableRow& r, int) {
             auto* label = cell->findChild<QLabel*>();
             if (!label) return false;
             const bool on = value(r).saleStatus;
             label->setText(goodsSaleStatusText(on));
             // The label is reused, so its colour has to follow the status as well as its text.
             // Changing only the text would leave the old colour after a switch.
             QPalette pal = label->palette();
             pal.setColor(QPalette::WindowText, on ? KeloColor::finished : KeloColor::danger);
             label->setPalette(pal);
             return true;
         }},
        {.key = KeloTableColumn::operateKey, .width = 1, .title = tr.operate, .flex = true,
         .cellBuilder = [this, value](const KeloTableRow& r, int) -> QWidget* {
             // Without the permission there is a dash and no button. The updater below returns
             // false when the permission is missing or the cell has no button, so a cell built as
             // a dash is not kept once the permission is granted.
             if (!permitted_) return goodsCell(keloLabel(u"-"_s, 14, 400, KeloColor::text, nullptr), true);
             const bool on = value(r).saleStatus;
             auto* b = new KeloButton({.text = goodsSaleStatusText(!on), .size = {60, 38}, .fontSize = 14, .isOutlineLight = !on});
             b->setObjectName(u"optionOperate"_s);
             connect(b, &KeloTapArea::tapped, this, [this, i = r[kIndex].toInt()] { tapOperate(i); });
             return goodsCell(b, true);
         },
         .cellUpdater = [this, value](QWidget* cell, const KeloTableRow& r, int) {
             auto* b = cell->findChild<KeloButton*>();
             if (!permitted_ || !b) return false;
             const bool on = value(r).saleStatus;
             KeloButtonSpec spec = b->spec();
             spec.text = goodsSaleStatusText(!on);
             spec.isOutlineLight = !on;
             // Applies the spec only if the text or the outline differs, so a change elsewhere in
             // the notifier leaves this button alone.
             if (spec.text != b->spec().text || spec.isOutlineLight != b->spec().isOutlineLight) b->setSpec(spec);
             return true;
         }},
    };
    // Computed once here, so the table width does not follow later changes of the window. At 1024
    // it comes to 648.
    const int windowWidth = window()->width() > 0 ? window()->width() : 1024;
    table_ = new KeloTable({.columns = columns, .data = model_, .rowKey = kIndex, .headerHeight = 38, .rowHeight = 63,
                            .showFooter = true, .width = qreal(windowWidth - 376)},
                           this);
    bodyLayout_->addWidget(table_, 1);
    // Shares the layout with the table at the same stretch; rebuild shows exactly one of the two,
    // depending on whether the list is empty.
    noData_ = new KeloNoData({}, this);
    bodyLayout_->addWidget(noData_, 1);
    if (goods_) connect(goods_, &Notifier::changed, this, &GoodsOptionValues::rebuild);
    rebuild();
}

// Refreshes the permission, fits the number of rows to the list and switches between the table and
// the empty notice. Without a notifier it leaves everything as it was.
void GoodsOptionValues::rebuild() {
    if (!goods_) return;
    if (ProviderScope* scope = ProviderScope::of(this))
        permitted_ = scope->read(accountPermRpProvider)->has(u"CheckstandGoodsSell.attribute"_s);
    const auto& list = kind_ == u"spec" ? goods_->currentSpecs : goods_->currentAttrs;
    // A row holds only its place in the list, so the rows already shown are
    // kept as they are (shared, not made again) and only the count changes.
    QList<QVariantMap> rows = model_->rows();
    // With 5 rows and 3 values the last two rows are cut. With 7 values the loop below adds
    // positions 5 and 6, so the positions always run from 0 without gaps.
    if (rows.size() > list.size()) rows.resize(list.size());
    for (qsizetype i = rows.size(); i < list.size(); ++i) rows.push_back({{kIndex, int(i)}});
    model_->setRows(std::move(rows));
    table_->setVisible(!list.isEmpty());
    noData_->setVisible(list.isEmpty());
}

void GoodsOptionValues::tapLinked(int row) {
    if (!goods_) return;
    const bool spec = kind_ == u"spec";
    const auto& list = spec ? goods_->currentSpecs : goods_->currentAttrs;
    if (row < 0 || row >= list.size()) return;
    const auto& c = t().goods.shared.correlations;
    // The key name tells the dialog what the id refers to, specId or attributeId, so it must be
    // chosen together with the list the id came from.
    openGoodsCorrelation(this, goods_, {{spec ? u"specId"_s : u"attributeId"_s, Json(list[row].id)}},
                         spec ? c.specType : c.attributeType);
}

void GoodsOptionValues::tapOperate(int row) {
    // The permission is tested again because it may have been withdrawn after the button was
    // drawn.
    if (!goods_ || !permitted_) return;
    const bool spec = kind_ == u"spec";
    const auto& list = spec ? goods_->currentSpecs : goods_->currentAttrs;
    if (row < 0 || row >= list.size()) return;
    // Both lists hold the same struct, so one copy serves either kind. It keeps the id and status
    // of the tapped value for the dialog, whatever happens to the list in the meantime.
    const goods::GoodsSpecListStruct v = list[row];
    goods_->chooseShownChannelOnly();
    const bool chooser = goodsChannelChooserShown(spec ? GoodsSyncDialog::specStatus : GoodsSyncDialog::attrStatus,
                                                  storeChannelGoodsData(this), goods_->channel);
    const auto& s = t().goods.spec;
    const auto& a = t().goods.attribute;
    // Texts are chosen by two conditions, the current status and the kind. A value on sale gets
    // the take-off wording and one that is off gets the put-on wording, matching the change sent
    // below.
    const QString title = v.saleStatus ? (spec ? s.confirmTakeOffTitle : a.confirmTakeOffTitle)
                                       : (spec ? s.confirmPutOnTitle : a.confirmPutOnTitle);
    const QString hint = v.saleStatus ? (spec ? s.confirmTakeOffHint : a.confirmTakeOffHint)
                                      : (spec ? s.confirmPutOnHint : a.confirmPutOnHint);
    QPointer<GoodsOptionValues> self(this);
    showGoodsAlert(this, {.title = title, .height = chooser ? 240 : 190},
                   goodsAlertContent(hint, {chooser ? new ChannelChoose(goods_) : nullptr}))
        .then(this, [self, spec, id = v.id, on = v.saleStatus](DialogResult r) {
            // Any answer other than 1 changes nothing, and neither does an answer that arrives
            // after the page is gone.
            if (r != 1 || !self || !self->goods_) return;
            // The new status is the opposite of the one the dialog described: a value that was on
            // sale sends 0, one that was off sends 1. The kind captured at the tap decides which
            // handler receives it.
            if (spec) self->goods_->handleSpecSaleStatusChange(id, on ? 0 : 1);
            else self->goods_->handleAttrSaleStatusChange(id, on ? 0 : 1);
        });
}

}  // namespace kelo

#include "moc_ingredient_ls.cpp"
