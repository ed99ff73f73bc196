/*
 * Builds the goods table for the sale, booking and sold-out tabs, one widget class that branches
 * on listType_. Taps on the filters, search box, rows and batch bar turn into calls on the shared
 * goods notifier, whose changed signal comes back to rebuild(). That refreshes the permissions,
 * the bar, rows_, the table and the batch bar, in this order, since each later step reads what an
 * earlier one set. Cells carry only a row number and look their goods up in rows_, so a kept cell
 * can be refilled in place. Batch mode, the selection and the search words live in the notifier,
 * while the chosen filter values are remembered here.
 */
#include "pages/goods/manage/widgets/normal_goods_ls.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/goods/manage/widgets/goods_dialogs.h"
#include "pages/goods/manage/widgets/goods_kit.h"
#include "pages/goods/state/goods_notifier.h"
#include "pages/goods/state/goods_status_texts.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/global/global_notifier.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "utils/number_text.h"
#include "pages/goods/store_goods/editor/kit/goods_editor_kit.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_form_select.h"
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
#include <QSet>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;
using goods_row::integer;
using goods_row::real;
using goods_row::text;

namespace {

// The one field the cells read from the table model: a position in rows_. It is also the table's
// row key, so a row is identified by its place and not by its goods.
const QString kRowIndex = u"rowIndex"_s;

QLabel* cellText(const QString& value, const QColor& color, QWidget* parent, int weight = 400) {
    auto* l = keloLabel(value, 14, weight, color, parent);
    return l;
}

// A range appears only for goods with specs and a non-zero maxPrice. With minPrice 10 and maxPrice
// 15 both amounts are joined by "~"; with maxPrice 0 only the 10 is shown.
QString priceText(ProviderScope* scope, const Json& row) {
    const double minPrice = real(row, u"minPrice"), maxPrice = real(row, u"maxPrice");
    const QString low = CurrencyFormat::formatByRef(scope, Number(minPrice));
    if (integer(row, u"hasSpec") != 1 || maxPrice == 0) return low;
    return low + u'~' + CurrencyFormat::formatByRef(scope, Number(maxPrice));
}

// A missing or non-numeric value shows as 0, so the stock cell never has an empty half around its
// slash.
QString stockNumber(const Json& row, QStringView key) {
    const Json* v = row.find(key);
    return v && v->isNumber() ? numberText(v->toNumber()) : u"0"_s;
}

}  // namespace

// ---- free functions

int calculateCount(const QList<QVariant>& keys) {
    // Counts distinct goods, not keys: the part before the first colon is the goods, and a key
    // without a colon counts whole. The keys 12:3, 12:4 and 15:0 give 2.
    QSet<QString> goods;
    for (const QVariant& k : keys) goods.insert(k.toString().section(u':', 0, 0));
    return int(goods.size());
}

// How many goods or add-ons the batch bar reports as selected. Under select-all the notifier's
// totals are used instead of the keys, so the number doesn't depend on which keys are held.
// Otherwise goods keys go through calculateCount, so two specs of one goods count once, while
// add-on keys are counted as they are.
qint64 goodsSelectedCount(const GoodsNotifier& goods, const QString& listType) {
    const bool addOns = listType == u"ingredient";
    if (goods.isSelectedAll) return addOns ? goods.ingredientTotal : goods.total;
    return addOns ? goods.selectedIds.size() : calculateCount(goods.selectedIds);
}

// Flattens goods into one row per spec for the sold-out list. A goods with three specs, one of
// them with sellOff 1, gives three rows under filter -1 and one row under filter 1. Goods whose
// status isn't 1 are left out altogether.
QList<Json> goodsSellOffRows(const QList<Json>& goodsList, qint64 sellOffFilter) {
    QList<Json> rows;
    for (const Json& goods : goodsList) {
        if (integer(goods, u"status") != 1) continue;
        // A row that came without its specs still shows, as the goods' one spec (0).
        const Json::Array& listed = goods_row::specs(goods);
        // Stands in for the spec list of a goods that has none, with the sell-off mark, price and
        // stock taken from the goods itself, so the loop below treats both kinds alike.
        const Json::Array own{Json::object({{"specId", qint64(0)}, {"sellOff", integer(goods, u"sellOff")},
                                            {"price", real(goods, u"minPrice")}, {"stock", real(goods, u"stock")},
                                            {"defaultStock", real(goods, u"defaultStock")},
                                            {"stockType", integer(goods, u"stockType")}})};
        for (const Json& spec : listed.empty() ? own : listed) {
            // -1 means no filter. The test is made per spec, so a goods can show some of its specs
            // and not others.
            if (sellOffFilter != -1 && integer(spec, u"sellOff") != sellOffFilter) continue;
            Json row = spec;
            const Json* specName = spec.find(u"specName");
            // The spec's own name is saved under specName, falling back to its "name" field,
            // because "name" in the row is overwritten with the goods' name just below.
            row.set(u"specName"_s, Json(specName && specName->isString() ? specName->toString() : text(spec, u"name")));
            // Goods fields replace spec fields of the same key here. The name cell, the row key
            // and the platform update read them from the row, so a field they need from the goods
            // has to be in this list. A field the goods lacks leaves the spec's value as it was.
            for (const char16_t* key : {u"name", u"thumb", u"type", u"hasSpec", u"goodsId", u"createStoreId",
                                        u"brandGoodsStatus", u"status"})
                if (const Json* v = goods.find(key)) row.set(QString::fromUtf16(key), *v);
            // The row speaks for one spec, so it gets that spec's price and a maxPrice of 0.
            // Without the 0, hasSpec copied from the goods could make priceText print a range: a
            // spec at 12 in a goods priced 10 to 15 must show just 12.
            row.set(u"minPrice"_s, Json(real(spec, u"price")));
            row.set(u"maxPrice"_s, Json(0));
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

// The identity a row has in selectedIds. Sold-out rows need goods and spec together, since one
// goods can fill several rows; the other lists use the goods id alone. Ticking and drawing the
// tick both go through here, so they agree on the key.
QVariant goodsRowKey(const Json& row, const QString& listType) {
    if (listType == u"sellOff") {
        const Json* spec = row.find(u"specId");
        // A missing or non-numeric specId becomes 0, the same id goodsSellOffRows gives a goods
        // without specs.
        return goods_row::sellOffKey(integer(row, u"goodsId"), spec && spec->isNumber() ? spec->toInt() : 0);
    }
    return integer(row, u"goodsId");
}

// ---- NormalGoodsLs

NormalGoodsLs::NormalGoodsLs(const QString& listType, GoodsNotifier* goods, QWidget* parent)
    : QWidget(parent), listType_(listType), goods_(goods) {
    setObjectName(u"NormalGoodsLs"_s);
    column_ = openGoodsList(this, parent, goods_, perms_);
    bar_ = new QWidget(this);
    bar_->setFixedHeight(38);
    column_->addWidget(bar_);
    body_ = new QWidget(this);
    bodyLayout_ = new QVBoxLayout(body_);
    bodyLayout_->setContentsMargins(0, 0, 0, 0);
    bodyLayout_->setSpacing(0);
    column_->addWidget(body_, 1);
    // Has to come before the first rebuild(), which uses the type box, the search field and its
    // clear button without checking them for null.
    rebuildBar();
    // A language switch sets the bar's texts and the table's titles in place.
    onLocaleChanged(this, [this](const Translations&) {
        retextBar();
        rebuild();
    });
    if (goods_) {
        connect(goods_, &Notifier::changed, this, &NormalGoodsLs::rebuild);
        // The notifier keeps this callback and can outlive the list, so it holds a QPointer and
        // does nothing once the list is gone. The table is looked up at call time because
        // rebuildTable can put a new one in its place.
        goods_->goodsListScrollToTop = [self = QPointer<NormalGoodsLs>(this)] {
            if (self && self->grid_.table) self->grid_.table->scrollController()->setValue(0);
        };
    }
    rebuild();
}

bool NormalGoodsLs::permitted(const QString& key) const { return perms_.contains(key); }

// The sold-out list would get the sale key here, but its callers branch off to their own sell-off
// key before they ask.
QString NormalGoodsLs::statusPermission() const {
    return listType_ == u"booking" ? u"CheckstandGoodsBooking.stateChange"_s : u"CheckstandGoodsSell.stateChange"_s;
}

// One key covers stock on the sold-out list, while the sale and booking lists each have a separate
// stock key.
QString NormalGoodsLs::stockPermission() const {
    if (listType_ == u"sellOff") return u"CheckstandGoodsSellOff.goods"_s;
    return listType_ == u"booking" ? u"CheckstandGoodsBooking.stockChange"_s : u"CheckstandGoodsSell.stockChange"_s;
}

QString NormalGoodsLs::pricePermission() const {
    if (listType_ == u"sellOff") return u"CheckstandGoodsSellOff.goods"_s;
    return listType_ == u"booking" ? u"CheckstandGoodsBooking.priceChange"_s : u"CheckstandGoodsSell.priceChange"_s;
}

// Decides whether the batch bar appears at all. On the booking list either right is enough;
// rebuildBatchBar then shows only the buttons that right allows.
bool NormalGoodsLs::hasBatchBar() const {
    if (listType_ == u"sellOff") return permitted(u"CheckstandGoodsSellOff.goods"_s);
    if (listType_ == u"sale") return permitted(u"CheckstandGoodsSell.stateChange"_s);
    return permitted(u"CheckstandGoodsBooking.stateChange"_s) || permitted(u"CheckstandGoodsBooking.stockChange"_s);
}

// Labels and values of the filter buttons, with -1 for all. The order is a contract: rebuild()
// lights buttons through its own values array by index, and retextBar pairs buttons and labels by
// index too.
QList<std::pair<QString, qint64>> NormalGoodsLs::filterChoices() const {
    const auto& tr = t();
    if (listType_ == u"sellOff")
        return {{tr.common.all, -1},
                {tr.goods.shared.sellOffStatuses.onSale, 0},
                {tr.goods.shared.sellOffStatuses.today, 1},
                {tr.goods.shared.sellOffStatuses.longTerm, 2}};
    return {{tr.common.all, -1}, {tr.goods.shared.statuses.listed, 1}, {tr.goods.shared.statuses.unlisted, 0}};
}

// Changes only the texts, so the buttons keep their connections and the search field keeps what
// was typed.
void NormalGoodsLs::retextBar() {
    const QList<std::pair<QString, qint64>> choices = filterChoices();
    for (int i = 0; i < filterButtons_.size() && i < choices.size(); ++i) filterButtons_[i]->setText(choices[i].first);
    search_->setHintText(t().goods.shared.search.nameOrPinyinBarcodeCode);
}

// Fills the bar once, from the constructor. Later changes go through retextBar for the language
// and rebuild() for the state, which is why the widgets they touch are kept in members.
void NormalGoodsLs::rebuildBar() {
    auto* row = new QHBoxLayout(bar_);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(8);
    const auto& tr = t();
    const QList<std::pair<QString, qint64>> choices = filterChoices();
    for (const auto& [label, value] : choices) {
        auto* b = new KeloButton({.text = label, .size = {80, 38}, .fontSize = 14}, bar_);
        b->setObjectName(u"goodsFilter"_s + QString::number(value));
        // The chosen value is stored before the load is asked for, so a rebuild set off by the
        // load already lights the right button. The button doesn't restyle itself.
        connect(b, &KeloTapArea::tapped, this, [this, value] {
            if (!goods_) return;
            // The sold-out list filters by sell-off mark and the others by shelf status, so the
            // same tap fills a different field of the request.
            if (listType_ == u"sellOff") {
                sellOffFilter_ = value;
                goods_->goodsListGet({.isReset = true, .keepOffset = true, .sellOff = value});
            } else {
                statusFilter_ = value;
                goods_->goodsListGet({.isReset = true, .keepOffset = true, .state = value});
            }
        });
        row->addWidget(b);
        filterButtons_ << b;
    }
    row->addStretch(1);
    auto* type = new GoodsDropBox({110, 36}, bar_);
    type->setObjectName(u"goodsTypeBox"_s);
    typeBox_ = type;
    connect(type, &KeloTapArea::tapped, this, &NormalGoodsLs::openTypeMenu);
    row->addWidget(type);

    auto* box = new GoodsBorderBox(bar_);
    box->setFixedSize(170, 38);
    auto* searchRow = new QHBoxLayout(box);
    searchRow->setContentsMargins(8, 0, 8, 0);
    searchRow->setSpacing(4);
    searchRow->addWidget(new KeloIconView(KeloIcon::search, 22, KeloColor::secondaryText, box));
    search_ = new KeloTextField({.decoration = {.hintText = tr.goods.shared.search.nameOrPinyinBarcodeCode},
                                 .textInputAction = KeloInputAction::search},
                                box);
    search_->setObjectName(u"goodsSearchField"_s);
    // Takes over search words the notifier already holds. It runs before the changed handler is
    // connected, so it isn't taken for typing, and before the clear button's visibility is worked
    // out from the text.
    if (goods_) search_->controller()->setText(goods_->keywords);
    searchRow->addWidget(search_, 1);
    auto* clear = new KeloGlyphButton(KeloIcon::closeCircle, 18, KeloColor::placeholder, box);
    clear_ = clear;
    clear->setVisible(!search_->text().isEmpty());
    searchRow->addWidget(clear);
    // What is typed filters the next load of any kind, submitted or not.
    connect(search_, &KeloTextField::changed, this, [this](const QString& text) {
        // Typing stores the words without loading. A filter or type tap made before submitting
        // therefore goes out with them already in the notifier.
        if (goods_) goods_->keywords = text;
        clear_->setVisible(!text.isEmpty());
    });
    connect(search_, &KeloTextField::submitted, this, [this](const QString& text) {
        if (goods_) goods_->goodsListGet({.isReset = true, .keepOffset = true, .keywords = text});
    });
    // Clearing loads again at once with an empty keyword, whereas deleting the text by hand waits
    // for a submit or another load.
    connect(clear, &KeloTapArea::tapped, this, [this] {
        search_->controller()->clear();
        clear_->setVisible(false);
        if (goods_) goods_->goodsListGet({.isReset = true, .keepOffset = true, .keywords = QString()});
    });
    row->addWidget(box);
}

void NormalGoodsLs::openTypeMenu() {
    // -1 is the entry for all types. The booking list leaves out 2 and 1, the types nameCell tags
    // as weight and setMeal.
    QList<qint64> types{-1, 100, 101, 2, 1};
    if (listType_ == u"booking") types = {-1, 100, 101};
    QList<KeloMenuEntry> entries;
    // The entry matching typeFilter_ is marked as chosen. A tap stores the type first and then
    // loads; the box shows its new text on the next rebuild().
    for (qint64 type : types)
        entries.push_back({type == -1 ? t().common.all : goodsTypeFilterText(type), type == typeFilter_, [this, type] {
                               typeFilter_ = type;
                               if (goods_) goods_->goodsListGet({.isReset = true, .keepOffset = true, .type = type});
                           }});
    showKeloMenu(typeBox_, entries, 110);
}

// The single refresh path, run on each notifier change, on a language switch and after edits. It
// can run often, so it updates the existing bar and leaves it to rebuildTable to keep the table
// where possible.
void NormalGoodsLs::rebuild() {
    if (!goods_) return;
    // The account's keys as they are now: they may arrive after the list opened.
    if (ProviderScope* scope = ProviderScope::of(this)) perms_ = scope->read(accountPermRpProvider)->state();
    // The bar shows the filters in force.
    const qint64 shown = listType_ == u"sellOff" ? sellOffFilter_ : statusFilter_;
    // Button values by position, in the order of filterChoices: -1, 0, 1, 2 for the sold-out list
    // and -1, 1, 0 for the others, which have three buttons and never reach the last entry. With
    // sellOffFilter_ at 1 the third button turns primary. A change of order in one place must be
    // made in both.
    const qint64 values[] = {-1, listType_ == u"sellOff" ? 0 : 1, listType_ == u"sellOff" ? 1 : 0, 2};
    for (int i = 0; i < filterButtons_.size(); ++i) {
        KeloButtonSpec spec = filterButtons_[i]->spec();
        spec.type = values[i] == shown ? KeloButtonType::primary : KeloButtonType::outline;
        filterButtons_[i]->setSpec(spec);
    }
    static_cast<GoodsDropBox*>(typeBox_)->setText(goodsTypeFilterText(typeFilter_));
    // Follows a reset of the search words made elsewhere. Only emptying needs handling for typed
    // text, since the field's own changes are written to the notifier as they happen.
    if (goods_->keywords.isEmpty() && !search_->text().isEmpty()) search_->controller()->clear();
    clear_->setVisible(!search_->text().isEmpty());

    // Must be set before the table is touched, because cells find their data in rows_. In the
    // sold-out list one goods may take several rows, so a row number is an index into rows_ and
    // not into goodsList.
    rows_ = listType_ == u"sellOff" ? goodsSellOffRows(goods_->goodsList, goods_->sellOff) : goods_->goodsList;
    rebuildTable();
    rebuildBatchBar();
}

void NormalGoodsLs::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Column widths come from the window's width, not this widget's, so most resizes need no work
    // here. The text compared is the one rebuildTable builds, for example "sale01280" for the sale
    // list outside batch mode at 1280 pixels. The two must be put together the same way, or
    // resizes would keep asking for a rebuild.
    if (goods_ && grid_.table && grid_.shape != (listType_ + QString::number(goods_->isBatch) + QString::number(window()->width())))
        rebuildTable();
}

// Shows the empty picture or the table, and keeps the present table when its shape still fits. An
// empty goodsList counts as empty only once hasMore is false, so the picture doesn't flash up
// while a load is still due.
void NormalGoodsLs::rebuildTable() {
    if (!grid_.showRows(!goods_->hasMore && goods_->goodsList.isEmpty(), body_, bodyLayout_)) return;
    // A window without a width yet is taken as 1024 wide, so the columns never start from a
    // negative width.
    const int windowWidth = window()->width() > 0 ? window()->width() : 1024;
    const QString shape = listType_ + QString::number(goods_->isBatch) + QString::number(windowWidth);
    const AppLocale locale = LocaleSettings::instance().currentLocale();
    // The shape joins the list type, batch mode and window width, the things that decide which
    // columns there are and how wide. When the refill succeeds the work ends here; otherwise a new
    // table is built below.
    if (grid_.refill(int(rows_.size()), shape, goods_->hasMore, this)) {
        // Another language: the table there is shows the new titles (its
        // rows, scroll and a press stay; the cells follow in place).
        if (locale != tableLocale_) grid_.table->retitle(tableColumns(windowWidth, nullptr));
        tableLocale_ = locale;
        return;
    }
    tableLocale_ = locale;
    bool frozen = false;
    const QList<KeloTableColumn> columns = tableColumns(windowWidth, &frozen);
    // The same subtraction as in tableColumns, and the two must stay equal: the columns are
    // divided up for exactly this width. At a window width of 1024 it gives 692.
    const int tableWidth = windowWidth - 180 - 160 - 12;
    // Only the row number goes through the model; the cell callbacks take everything else from
    // rows_. When frozen, one column is pinned at each end: the name, which is added first, and
    // the actions, which are added last.
    KeloTableSpec spec{.columns = columns,
                       .data = grid_.model,
                       .rowKey = kRowIndex,
                       .loading = goods_->hasMore,
                       .headerHeight = 38,
                       .rowHeight = 76,
                       .showFooter = true,
                       .horizontalScroll = frozen,
                       .width = qreal(tableWidth),
                       .hideRowDivider = true,
                       .frozenColumns = frozen ? 1 : 0,
                       .frozenTrailingColumns = frozen ? 1 : 0,
                       .footerEndText = [] { return t().goods.shared.list.noMore; }};
    auto* table = new KeloTable(spec, body_);
    table->setObjectName(u"goodsTable"_s);
    // Reaching the end asks for more without isReset, unlike the filters, which start the list
    // over. hasMore is checked again at that moment because it can change after the table was
    // built.
    connect(table, &KeloTable::loadMore, this, [this] {
        if (goods_ && goods_->hasMore) goods_->goodsListGet();
    });
    grid_.place(table, bodyLayout_);
}

// Describes the columns for both uses: a new table, which also wants to know whether to freeze,
// and a retitle after a language switch, which passes null for that. It also sets
// nameColumnWidth_, which the name cells rely on.
QList<KeloTableColumn> NormalGoodsLs::tableColumns(int windowWidth, bool* frozenOut) {
    const auto& tr = t().goods.shared.table;
    const int tableWidth = windowWidth - 180 - 160 - 12;
    const bool sellOffList = listType_ == u"sellOff", bookingList = listType_ == u"booking";
    // The variant (sold-out list), price, stock, delivery status (not in booking) and actions.
    QList<int> others;
    // One width for each column after the name, in the order the columns are added below: five for
    // the sold-out list, four for sale and three for booking. nextWidth reads them one after
    // another with no bounds check, so a column added or dropped needs the same change here.
    if (sellOffList) others << 120;
    others << 120 << 120;
    if (!bookingList) others << 120;
    others << 120;
    // At a window width of 1024 there are 692 - 24 = 668 pixels to share. The sale list's four
    // columns ask for 480 of them, which leaves 188 for the name against the 200 passed in.
    const GoodsColumnWidths widths = goodsColumnWidths(tableWidth - 24, 200, others);
    int next = 0;
    auto nextWidth = [&] { return qreal(others[next++]); };
    const int nameWidth = widths.name;
    // Kept for nameCell, which fits the name to it, and for nameShape, so that a new width makes
    // the old name cells count as out of date.
    nameColumnWidth_ = nameWidth;
    ProviderScope* scope = ProviderScope::of(this);
    QList<KeloTableColumn> columns;
    // Each column pairs a builder with an updater. The updater refills a kept cell and returns
    // false when the cell's make-up no longer fits the row. rows_.value gives an empty Json for a
    // number past the end, so a stale row number draws an empty cell instead of crashing.
    columns.push_back({.key = u"name"_s, .width = qreal(nameWidth), .title = tr.goodsName,
                       .cellBuilder = [this](const KeloTableRow& r, int) { return nameCell(rows_.value(r[kRowIndex].toInt()), r[kRowIndex].toInt()); },
                       .cellUpdater = [this](QWidget* cell, const KeloTableRow& r, int) {
                           return updateNameCell(cell, rows_.value(r[kRowIndex].toInt()));
                       }});
    if (listType_ == u"sellOff")
        columns.push_back({.key = u"specName"_s, .width = nextWidth(), .title = tr.specName,
                           .cellBuilder = [this](const KeloTableRow& r, int) {
                               const QString name = text(rows_.value(r[kRowIndex].toInt()), u"specName");
                               auto* l = cellText(name.isEmpty() ? u"-"_s : name, KeloColor::text, nullptr);
                               l->setWordWrap(true);
                               return goodsCell(l);
                           },
                           .cellUpdater = [this](QWidget* cell, const KeloTableRow& r, int) {
                               // The cell holds a single label whatever the name is, so there is
                               // no shape to compare; finding the label is enough.
                               auto* l = cell->findChild<QLabel*>();
                               if (!l) return false;
                               const QString name = text(rows_.value(r[kRowIndex].toInt()), u"specName");
                               l->setText(name.isEmpty() ? u"-"_s : name);
                               return true;
                           }});
    columns.push_back({.key = u"minPrice"_s, .width = nextWidth(),
                       .title = CurrencyFormat::runtimeCurrencyTextByRef(scope, tr.priceSpaced),
                       .cellBuilder = [this](const KeloTableRow& r, int) { return priceCell(rows_.value(r[kRowIndex].toInt()), r[kRowIndex].toInt()); },
                       .cellUpdater = [this](QWidget* cell, const KeloTableRow& r, int) {
                           return updatePriceCell(cell, rows_.value(r[kRowIndex].toInt()));
                       }});
    columns.push_back({.key = u"stock"_s, .width = nextWidth(), .title = tr.remainingStock,
                       .cellBuilder = [this](const KeloTableRow& r, int) { return stockCell(rows_.value(r[kRowIndex].toInt()), r[kRowIndex].toInt()); },
                       .cellUpdater = [this](QWidget* cell, const KeloTableRow& r, int) {
                           return updateStockCell(cell, rows_.value(r[kRowIndex].toInt()));
                       }});
    if (listType_ != u"booking")
        columns.push_back({.key = u"platformStatus"_s, .width = nextWidth(), .title = tr.platformSellOffStatus,
                           .cellBuilder = [this](const KeloTableRow& r, int) {
                               // The tap captures the row number and not the goods id. After a
                               // refill the same button serves whatever goods now stands in that
                               // place.
                               const int i = r[kRowIndex].toInt();
                               auto* b = new KeloButton({.text = t().goods.shared.actions.update, .size = {60, 38},
                                                         .fontSize = 14, .isOutlineLight = true});
                               b->setObjectName(u"goodsPlatformUpdate"_s);
                               connect(b, &KeloTapArea::tapped, this, [this, i] { tapPlatform(i); });
                               return goodsCell(b);
                           },
                           // Rows are keyed by their place: the tap finds the goods there.
                           .cellUpdater = [](QWidget* cell, const KeloTableRow&, int) {
                               auto* b = cell->findChild<KeloButton*>();
                               if (b && b->spec().text != t().goods.shared.actions.update) b->setText(t().goods.shared.actions.update);
                               return b != nullptr;
                           },
                           .titleBuilder = [title = tr.platformSellOffStatus] { return goodsWrappedTitle(title); }});
    // In batch mode this column turns from a button into a plain status, so its title changes as
    // well. Batch mode is part of the table's shape for the same reason.
    columns.push_back({.key = KeloTableColumn::operateKey, .width = nextWidth(),
                       .title = goods_->isBatch ? tr.status : tr.operate, .align = u"end"_s,
                       .titleFont = KeloTheme::font(14, 600),
                       .cellBuilder = [this](const KeloTableRow& r, int) { return operateCell(rows_.value(r[kRowIndex].toInt()), r[kRowIndex].toInt()); },
                       .cellUpdater = [this](QWidget* cell, const KeloTableRow& r, int) {
                           return updateOperateCell(cell, rows_.value(r[kRowIndex].toInt()));
                       }});
    // Where the name would get too little, it and the actions stay in view while the rest scrolls sideways.
    if (frozenOut) *frozenOut = widths.frozen;
    return columns;
}

// A text fingerprint of the name cell, stored on the cell and compared on update. Whatever
// nameCell comes to draw must be added here too, or a kept cell would go on showing the old value.
// The language is included because the tags and the brand warning are translated, and
// createStoreId is cut down to whether it is above 0, the only thing the cell uses.
QString NormalGoodsLs::nameShape(const Json& row) const {
    // All the name cell shows but the tick, which is set in place.
    return QStringList{QString::number(goods_->isBatch), text(row, u"thumb"), QString::number(integer(row, u"createStoreId") > 0),
                       text(row, u"name"), QString::number(integer(row, u"type")), QString::number(integer(row, u"hasSpec")),
                       QString::number(integer(row, u"isTimePriceGoods")), QString::number(integer(row, u"saleMethod")),
                       QString::number(integer(row, u"brandGoodsStatus", 1)), QString::number(nameColumnWidth_),
                       LocaleSettings::instance().currentLocale().languageCode()}
        .join(u'|');
}

// Refuses when the fingerprint differs, and otherwise sets only the tick. Ticking a row therefore
// doesn't rebuild its picture and name.
bool NormalGoodsLs::updateNameCell(QWidget* cell, const Json& row) {
    if (!goodsHasShape(cell, nameShape(row))) return false;
    // The box exists only in batch mode, so finding none is normal.
    if (auto* box = cell->findChild<KeloCheckbox*>(u"goodsRowCheck"_s))
        box->setChecked(goods_->selectedIds.contains(goodsRowKey(row, listType_)));
    return true;
}

// Draws the tick in batch mode, the picture, the name, the tags and the brand warning. The
// fingerprint is stored as the cell is made, for updateNameCell to compare later.
QWidget* NormalGoodsLs::nameCell(const Json& row, int index) {
    auto* w = new QWidget;
    goodsShaped(w, nameShape(row));
    auto* line = new QHBoxLayout(w);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    if (goods_->isBatch) {
        const QVariant key = goodsRowKey(row, listType_);
        auto* box = new KeloCheckbox({.checked = goods_->selectedIds.contains(key), .minWidth = 32}, w);
        box->setObjectName(u"goodsRowCheck"_s);
        // Hands the change to the notifier, which owns the selection; the box gets its state back
        // from selectedIds on the next update.
        connect(box, &KeloCheckbox::changed, this, [this, index] { toggleRow(index); });
        line->addWidget(box);
    }
    line->addWidget(goodsThumb(text(row, u"thumb"), integer(row, u"createStoreId") > 0, w));
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    column->addStretch(1);
    column->addWidget(goodsRowName(text(row, u"name"), nameColumnWidth_, goods_->isBatch, w));
    QList<QString> tags;
    // At most one of these three tags is given, the first that fits: goods of type 1 with hasSpec
    // 1 are tagged spec, not setMeal. The timePrice and exclusive tags below are independent and
    // can come on top.
    if (integer(row, u"type") == 2) tags << u"weight"_s;
    else if (integer(row, u"hasSpec") == 1) tags << u"spec"_s;
    else if (integer(row, u"type") == 1) tags << u"setMeal"_s;
    if (integer(row, u"isTimePriceGoods") == 1) tags << u"timePrice"_s;
    if (integer(row, u"saleMethod") == 2) tags << u"exclusive"_s;
    if (!tags.isEmpty()) {
        auto* tagRow = new QHBoxLayout;
        tagRow->setSpacing(4);
        for (const QString& tag : tags) tagRow->addWidget(new store_goods::GoodsTag(goodsTagText(tag), tag, w));
        tagRow->addStretch(1);
        column->addLayout(tagRow);
    }
    // Tests the same value, with the same third argument, that nameShape writes into the
    // fingerprint. If the two calls differed, a kept cell could miss the warning appearing or
    // going away.
    if (integer(row, u"brandGoodsStatus", 1) == 0) {
        auto* warn = new QHBoxLayout;
        warn->setSpacing(2);
        warn->addWidget(new KeloIconView(KeloIcon::warning, 12, KeloColor::danger, w));
        warn->addWidget(keloLabel(t().goods.shared.hints.brandStoppedCurrentGoods, 10, 400, KeloColor::secondaryText, w));
        warn->addStretch(1);
        column->addLayout(warn);
    }
    column->addStretch(1);
    line->addLayout(column, 1);
    return w;
}

// The whole cell can be tapped whether or not the pencil is shown. The tap always goes to
// tapPrice, which checks batch mode and the permission at that moment.
QWidget* NormalGoodsLs::priceCell(const Json& row, int index) {
    auto* w = new KeloTapArea;
    w->setObjectName(u"goodsPriceCell"_s);
    auto* line = new QHBoxLayout(w);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    auto* label = new KeloElidedLabel(priceText(ProviderScope::of(this), row), KeloTheme::font(14), KeloColor::text, w);
    label->setProperty("keloElides", true);
    line->addWidget(label);
    const bool editable = !goods_->isBatch && listType_ != u"sellOff" && permitted(pricePermission());
    // The pencil is the only part that comes and goes, so the fingerprint is just that flag.
    // updatePriceCell works it out with the same condition, and the two must be changed together.
    goodsShaped(w, QString::number(editable));
    if (editable) line->addWidget(new KeloIconView(KeloIcon::edit, 20, KeloColor::accent, w));
    line->addStretch(1);
    connect(w, &KeloTapArea::tapped, this, [this, index] { tapPrice(index); });
    return w;
}

// A new price is written into the kept label. When the pencil has to appear or go, for example
// because permissions arrived late, this returns false.
bool NormalGoodsLs::updatePriceCell(QWidget* cell, const Json& row) {
    const bool editable = !goods_->isBatch && listType_ != u"sellOff" && permitted(pricePermission());
    auto* label = cell->findChild<KeloElidedLabel*>();
    if (!label || !goodsHasShape(cell, QString::number(editable))) return false;
    label->setText(priceText(ProviderScope::of(this), row));
    return true;
}

// Picks the stock text and colour, first match wins. A stockType of 0 reads as unlimited in all
// three lists. Otherwise sale and sold-out rows show current and default stock, such as 5/20,
// while booking rows show the current stock alone, or a link to view it when the booking stock
// type is 2.
std::pair<QString, QColor> NormalGoodsLs::stockShown(const Json& row) const {
    const qint64 bookingType = ProviderScope::of(this)
                                   ? ProviderScope::of(this)->read(goodsBookingSettingRpProvider)->state().bookingStockType
                                   : 0;
    if (integer(row, u"stockType") == 0) return {t().goods.stockDialog.unlimited, KeloColor::text};
    if (listType_ != u"booking") return {stockNumber(row, u"stock") + u'/' + stockNumber(row, u"defaultStock"), KeloColor::text};
    if (bookingType == 2) return {t().goods.shared.actions.view, KeloColor::accent};
    return {stockNumber(row, u"stock"), KeloColor::text};
}

// Sets the colour along with the text, because a row can move between plain stock and the accented
// view link while its cell is kept.
bool NormalGoodsLs::updateStockCell(QWidget* cell, const Json& row) {
    const bool editable = !goods_->isBatch && permitted(stockPermission());
    auto* label = cell->findChild<KeloElidedLabel*>();
    if (!label || !goodsHasShape(cell, QString::number(editable))) return false;
    const auto [value, color] = stockShown(row);
    label->setText(value);
    label->setColor(color);
    return true;
}

QWidget* NormalGoodsLs::stockCell(const Json& row, int index) {
    auto* w = new KeloTapArea;
    w->setObjectName(u"goodsStockCell"_s);
    auto* line = new QHBoxLayout(w);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    const auto [value, color] = stockShown(row);
    auto* label = new KeloElidedLabel(value, KeloTheme::font(14), color, w);
    label->setProperty("keloElides", true);
    line->addWidget(label);
    // Unlike the price, stock can be edited from the sold-out list too, so only batch mode and the
    // permission count. updateStockCell repeats this condition for its comparison.
    const bool editable = !goods_->isBatch && permitted(stockPermission());
    goodsShaped(w, QString::number(editable));
    if (editable) line->addWidget(new KeloIconView(KeloIcon::edit, 20, KeloColor::accent, w));
    line->addStretch(1);
    connect(w, &KeloTapArea::tapped, this, [this, index] { tapStock(index); });
    return w;
}

// Decides what the last column shows, for both building and updating. The kind is "status" in
// batch mode, "dash" without the permission and "button" otherwise; operateCell stores it as the
// cell's fingerprint. Batch mode comes first, so the status is visible even to an account that may
// not change it.
NormalGoodsLs::OperateShown NormalGoodsLs::operateShown(const Json& row) const {
    const bool sellOffList = listType_ == u"sellOff";
    if (goods_->isBatch) {
        if (sellOffList) {
            const qint64 mark = integer(row, u"sellOff");
            return {u"status"_s, goodsSellOffStatusText(mark), mark != 0 ? KeloColor::danger : KeloColor::finished, false};
        }
        const qint64 status = integer(row, u"status");
        return {u"status"_s, goodsShelfStatusText(status), status == 1 ? KeloColor::finished : KeloColor::danger, false};
    }
    const QString perm = sellOffList ? u"CheckstandGoodsSellOff.goods"_s : statusPermission();
    if (!permitted(perm)) return {u"dash"_s, u"-"_s, KeloColor::text, false};
    if (sellOffList) {
        const bool marked = integer(row, u"sellOff") != 0;
        return {u"button"_s, marked ? t().goods.shared.actions.cancelSellOff : t().goods.shared.actions.sellOff, {}, !marked};
    }
    const qint64 status = integer(row, u"status");
    // The label names the action, not the state: status 1 offers taking off in the stronger style,
    // status 0 offers putting on in the light outline.
    return {u"button"_s, status != 0 ? t().goods.shared.actions.takeOff : t().goods.shared.actions.putOn, {}, status != 1};
}

// Status and dash are plain labels and don't react to taps; only the button kind is connected to
// tapOperate.
QWidget* NormalGoodsLs::operateCell(const Json& row, int index) {
    const OperateShown shown = operateShown(row);
    if (shown.kind != u"button") return goodsShaped(goodsCell(cellText(shown.text, shown.color, nullptr), true), shown.kind);
    auto* b = new KeloButton({.text = shown.text, .size = {listType_ == u"sellOff" ? 80 : 60, 38}, .fontSize = 14,
                              .isOutlineLight = shown.outlineLight});
    b->setObjectName(u"goodsOperate"_s);
    connect(b, &KeloTapArea::tapped, this, [this, index] { tapOperate(index); });
    return goodsShaped(goodsCell(b, true), shown.kind);
}

bool NormalGoodsLs::updateOperateCell(QWidget* cell, const Json& row) {
    return goodsUpdateOperateCell(cell, operateShown(row), u"goodsOperate"_s);
}

void NormalGoodsLs::toggleRow(int row) {
    // The row number was fixed when the cell was built, and the list may have become shorter
    // since, so it is checked against the present rows_. The other tap handlers do the same.
    if (!goods_ || row < 0 || row >= rows_.size()) return;
    goods_->toggleSelected(goodsRowKey(rows_[row], listType_));
}

// Goes by goods id even in the sold-out list, so the rows of different specs of one goods all ask
// for the same update.
void NormalGoodsLs::tapPlatform(int row) {
    if (goods_ && row >= 0 && row < rows_.size())
        goods_->handlePlatformStatusUpdate(integer(rows_[row], u"goodsId"), u"goods"_s);
}

void NormalGoodsLs::tapPrice(int row) {
    if (!goods_ || goods_->isBatch || row < 0 || row >= rows_.size() || !permitted(pricePermission())) return;
    // A copy, not a reference: the calls that follow can lead to a rebuild, which replaces rows_
    // under it. The other handlers copy their row for the same reason.
    const Json r = rows_[row];
    goods_->chooseShownChannelOnly();
    openGoodsPriceEditor(this, goods_, integer(r, u"goodsId"), integer(r, u"hasSpec") == 1, text(r, u"name"),
                         goods_->channel)
        .then(this, [this](bool saved) {
            if (saved) rebuild();
        });
}

void NormalGoodsLs::tapStock(int row) {
    if (!goods_ || goods_->isBatch || row < 0 || row >= rows_.size()) return;
    const qint64 bookingType = ProviderScope::of(this)->read(goodsBookingSettingRpProvider)->state().bookingStockType;
    // One exception to the permission: booking lists with stock type 2 show a view link instead of
    // a number, and that link has to open without the right to edit.
    if (!permitted(stockPermission()) && !(listType_ == u"booking" && bookingType == 2)) return;
    const Json r = rows_[row];
    GoodsStockEditArgs args{.hasSpec = integer(r, u"hasSpec") == 1,
                            .goodsId = integer(r, u"goodsId"),
                            .maxPrice = real(r, u"maxPrice"),
                            .minPrice = real(r, u"minPrice"),
                            .name = text(r, u"name"),
                            .isSellOffList = listType_ == u"sellOff",
                            .thumb = text(r, u"thumb"),
                            .type = integer(r, u"type")};
    // Only sold-out rows stand for a single spec, so only they pass a specId on; from the other
    // lists the editor is opened for the goods as a whole.
    if (const Json* spec = r.find(u"specId"); spec && spec->isNumber() && listType_ == u"sellOff") args.specId = spec->toInt();
    // The callback goes to the notifier and may run after this list is closed, so it checks the
    // pointer before rebuilding.
    QPointer<NormalGoodsLs> self(this);
    goods_->handleGoodsStockEdit([self] { if (self) self->rebuild(); }, args, goodsStockEditors(this, goods_));
}

// Asks for confirmation and then flips one row: the sell-off mark in the sold-out list, the shelf
// status in the others. It does nothing in batch mode, where the column shows a status instead of
// a button.
void NormalGoodsLs::tapOperate(int row) {
    if (!goods_ || goods_->isBatch || row < 0 || row >= rows_.size()) return;
    const Json r = rows_[row];
    const QList<qint64> sync = storeChannelGoodsData(this);
    goods_->chooseShownChannelOnly();
    const auto& d = t().goods.shared.dialogs;
    QPointer<NormalGoodsLs> self(this);
    if (listType_ == u"sellOff") {
        if (!permitted(u"CheckstandGoodsSellOff.goods"_s)) return;
        const bool marked = integer(r, u"sellOff") != 0;
        // Tells the notifier the mark to apply before the dialog is built: 0 to lift an existing
        // mark, 1 to set one. SellOffChoose and the confirm step both work through the notifier,
        // so no mark is passed along with the key.
        goods_->setSellOff(marked ? 0 : 1);
        const bool chooser = goodsChannelChooserShown(GoodsSyncDialog::goodsSellOff, sync, goods_->channel);
        QList<QWidget*> views{new GoodsInfo(r)};
        // The sell-off choice is offered only when marking; lifting a mark has nothing to choose.
        if (!marked) views << new SellOffChoose(goods_);
        if (chooser) views << new ChannelChoose(goods_);
        // The height follows the parts shown: 210 for lifting a mark, 296 for lifting with
        // channels or for marking alone, and 384 for marking with channels. A part added to views
        // needs these numbers changed too.
        const int height = chooser ? (marked ? 296 : 384) : (marked ? 210 : 296);
        // Worked out before the dialog opens, since the rows may be reloaded while it is up and
        // the row number could then mean another goods.
        const QString key = goodsRowKey(r, listType_).toString();
        showGoodsAlert(this, {.title = marked ? d.cancelSellOffTitle : d.sellOffTitle, .height = height},
                       goodsAlertContent({}, views))
            .then(this, [self, key](DialogResult result) {
                // Only result 1 goes ahead; any other result leaves the goods as they are. The
                // list and its notifier are checked again because either may have gone while the
                // dialog was open.
                if (result == 1 && self && self->goods_)
                    self->goods_->handleGoodsSellOff(key, [self] { if (self) self->rebuild(); });
            });
        return;
    }
    if (!permitted(statusPermission())) return;
    // Status and id are taken at the moment of the tap, so the confirmed change is the one the
    // dialog asked about, even if the list was refreshed meanwhile.
    const qint64 status = integer(r, u"status");
    const bool chooser = goodsChannelChooserShown(GoodsSyncDialog::goodsStatus, sync, goods_->channel);
    const qint64 goodsId = integer(r, u"goodsId");
    showGoodsAlert(this, {.title = d.adjustStatusTitle, .height = chooser ? 240 : 190},
                   goodsAlertContent(status == 1 ? d.confirmTakeOffSelected : d.confirmPutOnSelected,
                                     {chooser ? new ChannelChoose(goods_) : nullptr}))
        .then(this, [self, goodsId, status](DialogResult result) {
            if (result != 1 || !self || !self->goods_) return;
            // A status of 0 becomes 1 and any other becomes 0, the same split operateShown uses
            // for the button's label.
            self->goods_->handleGoodsStatusChange(self, {goodsId}, status == 0 ? 1 : 0,
                                                  [self] { if (self) self->rebuild(); });
        });
}

// ---- batch bar

KeloButton* NormalGoodsLs::batchButton(const QString& name) const { return batchBar_ ? batchBar_->button(name) : nullptr; }

KeloCheckbox* NormalGoodsLs::selectAllBox() const { return batchBar_ ? batchBar_->selectAllBox() : nullptr; }

QString NormalGoodsLs::selectedCountText() const {
    return goods_ ? QString::number(goodsSelectedCount(*goods_, listType_)) : QString();
}

// Creates all eight buttons, for every kind of list, and leaves it to rebuildBatchBar to choose
// the visible ones by name. The names here must match the ones listed there. Texts are given as
// functions of the translations rather than as fixed strings, so they can be read again in another
// language.
void NormalGoodsLs::buildBatchBar() {
    // The booking bar holds five buttons: they are narrower there.
    const int narrow = listType_ == u"booking" ? 88 : 100;
    using Tr = const Translations&;
    batchBar_ = new GoodsBatchBar(
        u"goods"_s, [this] { if (goods_) goods_->goodsSelectedAll(listType_); },
        {{.name = u"goodsBatchEnter"_s, .primary = true, .text = [](Tr tr) { return tr.goods.shared.actions.batchOperate; },
          .onTap = [this] { enterBatch(); }},
         {.name = u"goodsBatchCancel"_s, .size = {narrow, 44}, .text = [](Tr tr) { return tr.common.cancel; },
          .onTap = [this] { leaveBatch(); }},
         {.name = u"goodsBatchCurrentStock"_s, .size = {narrow, 44},
          .text = [](Tr tr) { return tr.goods.bookingStock.editCurrentStock; }, .onTap = [this] { batchCurrentStock(); }},
         {.name = u"goodsBatchInitialStock"_s, .size = {narrow, 44},
          .text = [](Tr tr) { return tr.goods.bookingStock.editInitialStock; }, .onTap = [this] { batchInitialStock(); }},
         {.name = u"goodsBatchTakeOff"_s, .size = {narrow, 44}, .text = [](Tr tr) { return tr.goods.shared.actions.takeOff; },
          .onTap = [this] { batchStatus(0); }},
         {.name = u"goodsBatchPutOn"_s, .primary = true, .size = {narrow, 44},
          .text = [](Tr tr) { return tr.goods.shared.actions.putOn; }, .onTap = [this] { batchStatus(1); }},
         {.name = u"goodsBatchUndoSellOff"_s, .text = [](Tr tr) { return tr.goods.shared.dialogs.batchCancelSellOffTitle; },
          .onTap = [this] { batchSellOff(true); }},
         {.name = u"goodsBatchSellOff"_s, .primary = true, .text = [](Tr tr) { return tr.goods.shared.dialogs.batchSellOffTitle; },
          .onTap = [this] { batchSellOff(false); }}},
        body_);
    bodyLayout_->addWidget(batchBar_);
}

void NormalGoodsLs::rebuildBatchBar() {
    // Built once: a change of the list shows, hides and updates what is there.
    if (!batchBar_) buildBatchBar();
    // The same test rebuildTable uses for the empty picture, so the bar goes away together with
    // the table.
    const bool empty = !goods_->hasMore && goods_->goodsList.isEmpty();
    const bool shown = !empty && hasBatchBar();
    batchBar_->setVisible(shown);
    if (!shown) return;
    const bool batch = goods_->isBatch;
    const bool booking = listType_ == u"booking";
    // The permission counts only for the list it belongs to: a sale right doesn't bring the status
    // buttons to the booking list.
    const bool status = (booking && permitted(u"CheckstandGoodsBooking.stateChange"_s)) ||
                        (listType_ == u"sale" && permitted(u"CheckstandGoodsSell.stateChange"_s));
    const bool bookingStock = booking && permitted(u"CheckstandGoodsBooking.stockChange"_s);
    const bool sellOff = !status && listType_ == u"sellOff" && permitted(u"CheckstandGoodsSellOff.goods"_s);
    QStringList buttons;
    // Outside batch mode the enter button is the only one. Inside it, cancel comes first and the
    // permissions add the rest: a booking list with both rights shows cancel, the two stock
    // buttons, take off and put on.
    if (!batch) buttons << u"goodsBatchEnter"_s;
    else buttons << u"goodsBatchCancel"_s;
    if (batch && bookingStock) buttons << u"goodsBatchCurrentStock"_s << u"goodsBatchInitialStock"_s;
    if (batch && status) buttons << u"goodsBatchTakeOff"_s << u"goodsBatchPutOn"_s;
    if (batch && sellOff) buttons << u"goodsBatchUndoSellOff"_s << u"goodsBatchSellOff"_s;
    batchBar_->setShown(batch, goods_->isSelectedAll, selectedCountText(), buttons);
}

// Starts with nothing selected, so ticks from an earlier batch can't carry over, and the flags are
// set before the load so that a rebuild it sets off already sees batch mode. The closing rebuild()
// shows the tick boxes without waiting for the load to answer.
void NormalGoodsLs::enterBatch() {
    if (!goods_) return;
    goods_->isBatch = true;
    goods_->selectedIds.clear();
    goods_->isSelectedAll = false;
    goods_->goodsListGet({.isReset = true, .keepOffset = true});
    rebuild();
}

// Leaves the clean-up to the notifier and doesn't rebuild here; the list follows through the
// changed signal.
void NormalGoodsLs::leaveBatch() {
    if (goods_) goods_->batchReset();
}

// Puts the selected goods on sale (1) or takes them off (0). An empty selection ends in a toast,
// before any dialog opens.
void NormalGoodsLs::batchStatus(qint64 status) {
    if (!goods_) return;
    if (goods_->selectedIds.isEmpty()) {
        KeloNavigator::showToast(this, t().goods.shared.dialogs.noSelectedGoods);
        return;
    }
    goods_->chooseShownChannelOnly();
    const auto& d = t().goods.shared.dialogs;
    // Counts the keys themselves. This list's keys are plain goods ids wherever the status buttons
    // are shown, so keys and goods are the same number.
    const QString count = QString::number(goods_->selectedIds.size());
    const bool chooser = goodsChannelChooserShown(GoodsSyncDialog::goodsBatchStatus, storeChannelGoodsData(this),
                                                  goods_->channel);
    QPointer<NormalGoodsLs> self(this);
    showGoodsAlert(this, {.title = d.batchOperation, .height = chooser ? 240 : 190},
                   goodsAlertContent(status == 1 ? d.confirmPutOnCount(count) : d.confirmTakeOffCount(count),
                                     {chooser ? new ChannelChoose(goods_) : nullptr}))
        .then(this, [self, status](DialogResult r) {
            if (r != 1 || !self || !self->goods_) return;
            // Reads the selection when the dialog is confirmed, not when it was opened. The list
            // type goes along here, which the single-row change in tapOperate doesn't pass.
            self->goods_->handleGoodsStatusChange(self, self->goods_->selectedIds, status, {}, self->listType_);
        });
}

void NormalGoodsLs::batchSellOff(bool undo) {
    QPointer<NormalGoodsLs> self(this);
    // Calls handleGoodsSellOff without a key, whereas a single row passes its own key; that is how
    // the batch is told apart from one row.
    showBatchSellOff(this, goods_, undo, GoodsSyncDialog::goodsSellOff).then(this, [self](DialogResult r) {
        if (r == 1 && self && self->goods_) self->goods_->handleGoodsSellOff();
    });
}

void NormalGoodsLs::batchInitialStock() {
    if (!goods_) return;
    // Checked before opening, so the stock dialog never starts with nothing selected.
    // batchCurrentStock keeps the same rule.
    if (goods_->selectedIds.isEmpty()) {
        KeloNavigator::showToast(this, t().goods.shared.dialogs.noSelectedGoods);
        return;
    }
    openBookingInitialStockBatch(this, goods_);
}

void NormalGoodsLs::batchCurrentStock() {
    if (!goods_) return;
    if (goods_->selectedIds.isEmpty()) {
        KeloNavigator::showToast(this, t().goods.shared.dialogs.noSelectedGoods);
        return;
    }
    openBookingCurrentStockBatch(this, goods_);
}

}  // namespace kelo

#include "moc_normal_goods_ls.cpp"
