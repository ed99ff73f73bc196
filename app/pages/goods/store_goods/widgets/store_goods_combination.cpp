/*
 * Shows the product groups held by the shared goods notifier and sends every filter, toggle and
 * delete back to it. The widget keeps no copy of the groups: a request changes the notifier, its
 * changed signal runs rebuild, and rebuild picks the table or the empty state. Table rows carry
 * just the id, and the cells look up the rest in combinationLs by row index, so rows and list must
 * stay in the same order. Nothing is loaded until the first show finds the notifier.
 */
#include "pages/goods/store_goods/widgets/store_goods_combination.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/goods/store_goods/notifier/notifier_store_goods.h"
#include "pages/goods/store_goods/widgets/dialog_goods_combination_editor.h"
#include "pages/goods/store_goods/widgets/store_goods_kit.h"
#include "utils/number_text.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelo {

using store_goods::GoodsCombinationGoodsInfo;
using store_goods::GoodsCombinationListItem;

// A missing name becomes "-" and a missing markup counts as 0, so a group of two goods can read
// "Tea/Large +1.5，- +0.0".
QString storeGoodsCombinationGoodsText(const QList<GoodsCombinationGoodsInfo>& goods) {
    if (goods.isEmpty()) return u"-"_s;
    QStringList parts;
    for (const GoodsCombinationGoodsInfo& g : goods) {
        QString part = g.goodsName.value_or(u"-"_s);
        if (g.optionName && !g.optionName->isEmpty()) part += u'/' + *g.optionName;
        const double markup = g.priceMarkup.value_or(0);
        // Two fixed decimals, then trailing zeros are cut until one decimal is left: "2.25" stays,
        // "1.50" gives "1.5", and "10.00" gives "10.0" because the loop stops at ".0".
        QString number = QString::number(markup, 'f', 2);
        while (number.endsWith(u'0') && !number.endsWith(u".0")) number.chop(1);
        part += u" +"_s + number;
        parts << part;
    }
    return parts.join(u"，"_s);
}

namespace {

// With no filter (-1) the box shows the column's own label as a caption, not the menu's "all"
// text. Any value other than -1 and 1 reads as disabled.
QString combinationStatusText(qint64 status) {
    const auto& c = t().goods.storeGoods.combination;
    return status == -1 ? c.table.status : status == 1 ? c.status.enabled : c.status.disabled;
}

}  // namespace

// Only builds the frame; goods_ is still null here, and rebuild returns early until open has set
// it. The bar takes layout index 0 and the footer comes last, which is what lets the table and the
// empty state be inserted at 1.
StoreGoodsCombination::StoreGoodsCombination(QWidget* parent) : QWidget(parent) {
    setObjectName(u"storeGoodsCombination"_s);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 12, 0, 0);
    layout_->setSpacing(12);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, 12, 0);
    bar->setSpacing(12);
    bar->addStretch(1);
    auto* status = new StoreGoodsMenuBox(110, this);
    status->setObjectName(u"combinationStatus"_s);
    statusBox_ = status;
    connect(status, &KeloTapArea::tapped, this, &StoreGoodsCombination::openStatusMenu);
    bar->addWidget(status);
    search_ = new StoreGoodsSearchBox(QString(), 220, true, this);
    bar->addWidget(search_);
    // Clears the status and the name together. chosenStatus_ is set before rebuild, since rebuild
    // takes the status box's text from it.
    auto* reset = storeGoodsButton(QString(), true, {80, 38}, [this] {
        chosenStatus_ = -1;
        search_->setText(QString());
        goods_->combinationListGet({.isReset = true, .keywords = QString(), .status = -1});
        rebuild();
    }, false, this);
    reset->setObjectName(u"combinationReset"_s);
    bar->addWidget(reset);
    layout_->addLayout(bar);
    // The table or the empty state go in between, at 1.
    footer_ = new StoreGoodsFooter(this);
    layout_->addWidget(footer_);
    rows_ = new KeloTableModel(this);
    // A name search starts the list again from its beginning and passes no status along.
    connect(search_, &StoreGoodsSearchBox::submitted, this,
            [this](const QString& text) { goods_->combinationListGet({.isReset = true, .keywords = text}); });
    connect(search_, &StoreGoodsSearchBox::cleared, this,
            [this] { goods_->combinationListGet({.isReset = true, .keywords = QString()}); });
    // A language change ends in rebuild, where the translated column title is part of the table's
    // shape, so the table is made anew with the new headings.
    bindTexts(this, [this, reset](const Translations& tr) {
        reset->setText(tr.goods.storeGoods.combination.actions.reset);
        search_->setHint(tr.goods.storeGoods.combination.fields.groupName);
        rebuild();
    });
}

void StoreGoodsCombination::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // opened_ stays false when no notifier was found, so the next show tries again; after a
    // success later shows load nothing.
    if (!opened_) open();
}

// Filters left in the notifier are cleared before the first request, so that they agree with this
// widget's empty search box and status -1. The signal is connected after that request, hence the
// direct rebuild at the end, which draws whatever state the list has by then.
void StoreGoodsCombination::open() {
    goods_ = storeGoodsOf(this);
    if (!goods_) return;
    opened_ = true;
    goods_->combinationKeywords.clear();
    goods_->combinationStatus = -1;
    goods_->combinationListGet({.isReset = true, .keywords = QString(), .status = -1});
    connect(goods_, &Notifier::changed, this, &StoreGoodsCombination::rebuild);
    rebuild();
}

void StoreGoodsCombination::openStatusMenu() {
    QList<KeloMenuEntry> entries;
    const auto& s = t().goods.storeGoods.combination.status;
    // Each entry keeps its own copy of value, because onChoose runs long after the loop has ended.
    for (const auto& [value, text] : {std::pair<qint64, QString>{-1, s.all}, {1, s.enabled}, {0, s.disabled}})
        entries.append({.text = text, .marked = value == chosenStatus_, .onChoose = [this, value = value] {
                            chosenStatus_ = value;
                            goods_->combinationListGet({.isReset = true, .status = value});
                            rebuild();
                        }});
    showKeloMenu(statusBox_, entries, 110);
}

void StoreGoodsCombination::rebuild() {
    if (!goods_) return;
    static_cast<StoreGoodsMenuBox*>(statusBox_)->setText(combinationStatusText(chosenStatus_));
    const bool canEdit = storeGoodsRight(this, u"optional");
    const auto& c = t().goods.storeGoods.combination;
    // The table is kept while its columns stay (the rights, the language): a
    // new page, a filter or an answer changes its rows in place.
    const QString shape = QString::number(canEdit) + u'|' + c.table.productGroup;
    // An empty list counts as "no data" only once nothing more is to come. While
    // combinationHasMore is set, an empty list still gets the table, shown as loading, so the
    // empty state doesn't flash up before the first answer.
    if (goods_->combinationLs.isEmpty() && !goods_->combinationHasMore) {
        if (table_) storeGoodsDropTable(tableArea_, table_);
        if (!noData_) {
            noData_ = new KeloNoData({}, this);
            layout_->insertWidget(1, noData_, 1);
        }
        noData_->show();
    } else {
        if (noData_) noData_->hide();
        QList<QVariantMap> rows;
        for (qsizetype i = 0; i < goods_->combinationLs.size(); ++i) rows.append({{u"id"_s, goods_->combinationLs[i].id}});
        // A table of another shape has to go before the check below, which builds a new one only
        // when table_ is null. The rows are set in between, so a new table starts with the current
        // data.
        if (table_ && shape != tableShape_) storeGoodsDropTable(tableArea_, table_);
        rows_->setRows(rows);
        if (!table_) buildTable(canEdit);
        tableShape_ = shape;
        table_->setLoading(goods_->combinationHasMore);
    }
    // The footer's button stays while the right does.
    QList<StoreGoodsFooterButton> buttons;
    if (canEdit)
        buttons << StoreGoodsFooterButton{.name = u"newProductGroup"_s, .text = c.actions.newProductGroup, .primary = true,
                                          .onTap = [this] { DialogGoodsCombinationEditor::show(this, {}); }};
    footer_->setButtons(buttons);
}

// The builders and updaters live as long as the table and may run after this call, so they hold a
// guarded pointer and read the list afresh each time instead of capturing groups.
void StoreGoodsCombination::buildTable(bool canEdit) {
    QPointer<StoreGoodsCombination> self(this);
    // An index outside the list yields an empty item, so a cell asked for after the list has
    // shrunk shows blanks instead of reading past the end.
    auto at = [self](int i) {
        return self && i >= 0 && i < self->goods_->combinationLs.size() ? self->goods_->combinationLs[i] : GoodsCombinationListItem{};
    };
    auto goodsText = [self](const GoodsCombinationListItem& g) {
        QList<GoodsCombinationGoodsInfo> goods;
        // Goods stored in the notifier's map under the group's id win over those that came with
        // the list item; with neither, the text is "-".
        if (self && self->goods_->combinationGoodsMap.contains(g.id)) goods = self->goods_->combinationGoodsMap.at(g.id);
        else goods = g.goodsInfo.value_or(QList<GoodsCombinationGoodsInfo>{});
        return storeGoodsCombinationGoodsText(goods);
    };
    auto remarkText = [](const GoodsCombinationListItem& g) { return g.remark && !g.remark->isEmpty() ? *g.remark : u"—"_s; };
    const auto& c = t().goods.storeGoods.combination;
    QList<KeloTableColumn> columns{
        {.key = u"name"_s, .width = 100, .title = c.table.productGroup, .flex = true,
         .cellBuilder = [at](const KeloTableRow&, int i) -> QWidget* { return storeGoodsTextCell(at(i).name, KeloColor::text); },
         .cellUpdater = [at](QWidget* cell, const KeloTableRow&, int i) { return storeGoodsUpdateTextCell(cell, at(i).name, KeloColor::text); }},
        {.key = u"id"_s, .width = 70, .title = u"ID"_s,
         .cellBuilder = [at](const KeloTableRow&, int i) -> QWidget* { return storeGoodsTextCell(QString::number(at(i).id), KeloColor::text); },
         .cellUpdater = [at](QWidget* cell, const KeloTableRow&, int i) {
             return storeGoodsUpdateTextCell(cell, QString::number(at(i).id), KeloColor::text);
         }},
        {.key = u"remark"_s, .width = 150, .title = c.table.note,
         .cellBuilder = [at, remarkText](const KeloTableRow&, int i) -> QWidget* {
             return storeGoodsTextCell(remarkText(at(i)), KeloColor::text, Qt::AlignLeft, 2);
         },
         .cellUpdater = [at, remarkText](QWidget* cell, const KeloTableRow&, int i) {
             return storeGoodsUpdateTextCell(cell, remarkText(at(i)), KeloColor::text);
         }},
        {.key = u"goodsInfo"_s, .width = 220, .title = c.table.items,
         .cellBuilder = [at, goodsText](const KeloTableRow&, int i) -> QWidget* {
             return storeGoodsTextCell(goodsText(at(i)), KeloColor::secondaryText, Qt::AlignLeft, 2);
         },
         .cellUpdater = [at, goodsText](QWidget* cell, const KeloTableRow&, int i) {
             return storeGoodsUpdateTextCell(cell, goodsText(at(i)), KeloColor::secondaryText);
         }},
        {.key = KeloTableColumn::operateKey, .width = 220, .title = c.table.actions, .align = u"end"_s,
         .cellBuilder = [self, at, canEdit](const KeloTableRow&, int i) -> QWidget* {
             if (!canEdit || !self) return storeGoodsActions({});
             const GoodsCombinationListItem g = at(i);
             const auto& a = t().goods.storeGoods.combination.actions;
             // The actions capture the id and status by value, not the row index, so they still
             // hit the right group if the list has moved by the time of the tap.
             QWidget* cell = storeGoodsActions({{a.edit, [self, id = g.id] { if (self) DialogGoodsCombinationEditor::show(self, {.id = id}); }},
                                                {g.status == 1 ? a.disable : a.enable,
                                                 [self, id = g.id, status = g.status] { if (self) self->toggleStatus(id, status); }},
                                                {a.delete_, [self, id = g.id] { if (self) self->deleteGroup(id); }}});
             // The cell remembers what its buttons were made for: group 7 enabled is "7:1", a
             // missing status gives "7:-1". Once the group is disabled the updater compares with
             // "7:0" and returns false.
             cell->setProperty("groupState", QString(QString::number(g.id) + u':' + QString::number(g.status.value_or(-1))));
             return cell;
         },
         // The buttons of the same group in the same state stay (a press on
         // them ends as a tap); another state brings the other toggle.
         .cellUpdater = [at, canEdit](QWidget* cell, const KeloTableRow&, int i) {
             // Without the right the cell has no buttons, so there is nothing to refresh. A change
             // of the right alters the table's shape and brings new cells.
             if (!canEdit) return true;
             const GoodsCombinationListItem g = at(i);
             return cell->property("groupState").toString() == QString::number(g.id) + u':' + QString::number(g.status.value_or(-1));
         }}};
    // The width follows the window but never drops below 600: a window of 1280 gives 1040, one of
    // 800 gives 600. It is worked out once, when the table is built.
    const int tableWidth = std::max(600, window()->width() - 216 - 24);
    table_ = new KeloTable({.columns = columns, .data = rows_, .rowKey = u"id"_s, .headerHeight = 44, .rowHeight = 82,
                            .onScrollControllerReady = [self](QScrollBar* bar) { if (self) self->goods_->combinationLsScrollCtrl = bar; },
                            .cellPadding = 6, .showFooter = true, .width = qreal(tableWidth)},
                           this);
    table_->setObjectName(u"combinationTable"_s);
    // Called without arguments, so it asks for no reset and sets no filter.
    connect(table_, &KeloTable::loadMore, this, [self] { if (self) self->goods_->combinationListGet(); });
    auto* wrap = new QWidget(this);
    auto* wl = new QVBoxLayout(wrap);
    wl->setContentsMargins(12, 0, 12, 0);
    wl->addWidget(table_);
    tableArea_ = wrap;
    // A hidden empty state keeps its place in the layout and is merely pushed to 2, so the footer
    // remains last.
    layout_->insertWidget(1, tableArea_, 1);
}

// Takes the status the group has now, not the wanted one, and hands it on unchanged after the
// confirmation. A missing status isn't equal to 1, so it gets the enable question, which has no
// body text.
void StoreGoodsCombination::toggleStatus(qint64 id, std::optional<qint64> status) {
    const bool enabled = status == 1;
    QPointer<StoreGoodsCombination> self(this);
    showKeloAlert(this, {.titleKey = {enabled ? u"goods.storeGoods.combination.confirm.disableTitle"_s
                                              : u"goods.storeGoods.combination.confirm.enableTitle"_s},
                         .contentKey = {enabled ? u"goods.storeGoods.combination.confirm.disableContent"_s : QString()}})
        .then(this, [self, id, status](DialogResult r) {
            if (r == 1 && self) self->goods_->combinationStatusChange(id, status);
        });
}

void StoreGoodsCombination::deleteGroup(qint64 id) {
    QPointer<StoreGoodsCombination> self(this);
    showKeloAlert(this, {.titleKey = {QStringLiteral("goods.storeGoods.combination.confirm.deleteTitle")}})
        .then(this, [self, id](DialogResult r) {
            // Only the result 1 deletes; the widget may be gone by the time the dialog is
            // answered, hence the check of self.
            if (r == 1 && self) self->goods_->combinationDelete(id);
        });
}

}  // namespace kelo

#include "moc_store_goods_combination.cpp"
