/*
 * Shows one product group in detail, lets the user tick groups in a paged list, and offers a
 * choice between picking existing groups and creating one. The add dialog closes itself, then
 * opens the selector or the editor over the screen it came from and passes the caller's callback
 * on. The ticked records live apart from the page on show, so they last through page turns and
 * filters until confirm. Both tables keep only row keys in their model; cells read values by row
 * index from the dialog's data, which therefore has to be set before the rows.
 */
#include "pages/goods/store_goods/widgets/dialog_goods_combination_selector.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/goods/store_goods/notifier/notifier_store_goods.h"
#include "pages/goods/store_goods/widgets/dialog_goods_combination_editor.h"
#include "pages/goods/store_goods/widgets/store_goods_combination.h"
#include "pages/goods/store_goods/widgets/store_goods_kit.h"
#include "provider/provider_scope.h"
#include "router/navigator.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_pagination.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelo {

using store_goods::GoodsCombinationGoodsInfo;
using store_goods::GoodsCombinationListItem;
using store_goods::GoodsCombinationStruct;

namespace {

const QColor kCombinationOn{0x00, 0xA8, 0x70};

// Both places that stop at the limit, a tick in the selector and the create choice of the add
// dialog, show this text, with the number taken from the constant they test against.
QString combinationLimitText() {
    return t().goods.storeGoods.combination.selector.maxSelectCount(QString::number(kCombinationGroupLimit));
}

// A header title, bold; a long one (Extra Packaging Fee) takes two lines.
QWidget* combinationHeaderCell(const QString& title) {
    auto* label = keloLabel(title, 14, 700, KeloColor::text, nullptr);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return storeGoodsCell(label);
}

}  // namespace

// ---- detail

QList<std::pair<QString, bool>> combinationRuleParts(const GoodsCombinationStruct& group) {
    // The rule as text pieces in reading order; the flag marks the ones drawn in the accent
    // colour. Rule 0 gives four pieces and any other value gives six. With rule 1, a maximum of 3
    // and a minimum of 1 the pieces are prefix, count 3, middle, count 1, suffix, multiple: the
    // maximum comes before the minimum.
    const auto& r = t().goods.storeGoods.combination.rules;
    auto count = [&](qint64 n) { return r.count(QString::number(n)); };
    if (group.rule == 0)
        return {{r.requiredPrefixWithLabel, false}, {count(group.rule0Num.value_or(1)), true},
                {r.requiredMiddle, false}, {count(1), true}};
    // A missing maximum falls back to the number of goods in the group and a missing minimum to 0,
    // so a group of 5 goods with neither set reads as 5 and 0.
    return {{r.optionalPrefixWithLabel, false}, {count(group.rule1MaxNum.value_or(group.goodsInfo.size())), true},
            {r.optionalMiddle, false}, {count(group.rule1MinNum.value_or(0)), true},
            {r.optionalSuffix, false}, {r.multiple, true}};
}

// The labels start empty because showDetail fills them; the constructor's last call reaches it
// whether or not there is a notifier to ask. The spinner, the No data label and the group's
// widgets share one column, and showDetail also decides which of them are visible.
DialogGoodsCombinationDetail::DialogGoodsCombinationDetail(StoreGoodsNotifier* goods, qint64 id, QWidget* parent)
    : KeloDialogLayout(760, 630, nullptr, parent), goods_(goods), id_(id) {
    setObjectName(u"combinationDetail"_s);
    // Made once: the spinner, No data and the group with its goods table; the
    // answer and a language switch set what they show.
    auto* content = new QWidget;
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    auto* header = new KeloDialogHeader({.title = t().goods.storeGoods.combination.detail.title, .padding = QMargins()});
    column_->addWidget(header);
    auto* body = new QWidget;
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(12);
    spinner_ = new KeloPageLoading({}, body);
    v->addWidget(spinner_, 1);
    none_ = keloLabel(QString(), 14, 400, KeloColor::secondaryText, body);
    none_->setAlignment(Qt::AlignCenter);
    v->addWidget(none_, 1);
    name_ = keloLabel(QString(), 14, 700, KeloColor::text, body);
    name_->setTextFormat(Qt::PlainText);
    v->addWidget(name_);
    facts_ = new QWidget(body);
    auto* line = new QHBoxLayout(facts_);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(16);
    groupId_ = keloLabel(QString(), 14, 400, KeloColor::secondaryText, facts_);
    line->addWidget(groupId_);
    status_ = keloLabel(QString(), 14, 400, KeloColor::secondaryText, facts_);
    line->addWidget(status_);
    auto* rule = new QHBoxLayout;
    rule->setSpacing(0);
    rule->addStretch(1);
    ruleParts_ = new KeloKeyedChildren(rule, this);
    line->addLayout(rule, 1);
    v->addWidget(facts_);
    rows_ = new KeloTableModel(this);
    table_ = new KeloTable({.columns = columns(), .data = rows_, .rowKey = u"id"_s, .headerHeight = 40,
                            .headerColor = KeloColor::pageGrey, .rowHeight = 72, .width = 720, .hideRowDivider = true},
                           body);
    table_->setObjectName(u"combinationDetailTable"_s);
    v->addWidget(table_, 1);
    column_->addWidget(body, 1);
    column_->addWidget(new KeloDialogFooter({}));
    setChild(content);
    // The header and the column titles are renewed here; the other translated texts are read again
    // by showDetail, which needs no new request because the group is kept in detail_.
    bindTexts(this, [this, header](const Translations& tr) {
        header->setTitle(tr.goods.storeGoods.combination.detail.title);
        table_->retitle(columns());
        showDetail();
    });
    detailGet();
}

Future<QVariant> DialogGoodsCombinationDetail::show(const QWidget* from, qint64 id) {
    return KeloNavigator::showDialog(from, new DialogGoodsCombinationDetail(storeGoodsOf(from), id));
}

// Asks the notifier for the group and draws twice: once with loading_ set for the spinner, once
// when the answer is in. Without a notifier no request is sent and loading_ is left alone, so the
// view is drawn from what it already holds.
void DialogGoodsCombinationDetail::detailGet() {
    if (!goods_) return showDetail();
    loading_ = true;
    showDetail();
    QPointer<DialogGoodsCombinationDetail> self(this);
    goods_->combinationDetailGet(id_).then(
        this, [self](const ApiOutcome<BaseApiModelEx<store_goods::GoodsCombinationDetailModel>>& outcome) {
            if (!self) return;
            // An unreadable answer ends the spinner as a refused one does.
            if (const auto* r = outcome.taken(); r && r->data) self->detail_ = r->data->data;
            self->loading_ = false;
            self->showDetail();
        });
}

// Points into detail_, so the result is good only until detail_ is next written. It is null before
// a group has arrived and for an index out of range: with 3 goods, 2 gives the last one and 3
// gives null.
const GoodsCombinationGoodsInfo* DialogGoodsCombinationDetail::goodsAt(int i) const {
    return detail_ && i >= 0 && i < detail_->goodsInfo.size() ? &detail_->goodsInfo[i] : nullptr;
}

// Used to make the table and again for retitle when the texts are bound. The title builders
// capture their text, so a new language needs a new set of columns, whereas the cells look up
// their values and the On and Off texts when they are built.
QList<KeloTableColumn> DialogGoodsCombinationDetail::columns() {
    const auto& c = t().goods.storeGoods.combination;
    QPointer<DialogGoodsCombinationDetail> self(this);
    // Returns a copy, and an empty record when the dialog is gone or the index does not fit. The
    // cells then show their fallbacks, such as a dash for the name, instead of reading past the
    // list.
    auto at = [self](int i) {
        const GoodsCombinationGoodsInfo* item = self ? self->goodsAt(i) : nullptr;
        return item ? *item : GoodsCombinationGoodsInfo{};
    };
    const QString priceTitle = CurrencyFormat::runtimeCurrencyTextByRef(ProviderScope::of(this), c.table.extraPrice);
    return {{.key = u"name"_s, .width = 100, .flex = true,
             .cellBuilder = [at](const KeloTableRow&, int i) -> QWidget* {
                 const GoodsCombinationGoodsInfo item = at(i);
                 auto* cell = new QWidget;
                 auto* row = new QHBoxLayout(cell);
                 row->setContentsMargins(0, 0, 0, 0);
                 row->setSpacing(8);
                 row->addWidget(new KeloImage({.thumb = item.thumb, .width = 50, .height = 50, .exactSize = true}, cell));
                 auto* text = keloLabel(item.goodsName.value_or(u"-"_s), 14, 400, KeloColor::text, cell);
                 text->setTextFormat(Qt::PlainText);
                 text->setWordWrap(true);
                 text->setMaximumHeight(40);
                 row->addWidget(text, 1);
                 return storeGoodsCell(cell);
             },
             .titleBuilder = [t = c.table.itemName] { return combinationHeaderCell(t); }},
            {.key = u"spec"_s, .width = 180,
             .cellBuilder = [at](const KeloTableRow&, int i) -> QWidget* {
                 const auto option = at(i).optionName;
                 return storeGoodsTextCell(option && !option->isEmpty() ? *option : u"—"_s, KeloColor::text);
             },
             .titleBuilder = [t = c.table.variant] { return combinationHeaderCell(t); }},
            {.key = u"price"_s, .width = 120,
             .cellBuilder = [at](const KeloTableRow&, int i) -> QWidget* {
                 // Two decimals in every case: 1.5 shows as 1.50 and a missing extra price as
                 // 0.00.
                 return storeGoodsTextCell(QString::number(at(i).priceMarkup.value_or(0), 'f', 2), KeloColor::text);
             },
             .titleBuilder = [priceTitle] { return combinationHeaderCell(priceTitle); }},
            {.key = u"packing"_s, .width = 120,
             .cellBuilder = [at](const KeloTableRow&, int i) -> QWidget* {
                 const bool charged = at(i).additionalPackingCharges.value_or(false);
                 const auto& s = t().goods.storeGoods.combination.status;
                 return storeGoodsTextCell(charged ? s.on : s.off, charged ? kCombinationOn : KeloColor::secondaryText);
             },
             // A language switch draws the kept rows again: On or Off in the new language.
             .cellUpdater = [at](QWidget* cell, const KeloTableRow&, int i) {
                 auto* label = cell->findChild<QLabel*>();
                 if (!label) return false;
                 const bool charged = at(i).additionalPackingCharges.value_or(false);
                 const auto& s = t().goods.storeGoods.combination.status;
                 label->setText(charged ? s.on : s.off);
                 label->setStyleSheet(u"color: %1;"_s.arg((charged ? kCombinationOn : KeloColor::secondaryText).name()));
                 return true;
             },
             .titleBuilder = [t = c.table.extraPackagingFee] { return combinationHeaderCell(t); }}};
}

// Draws the whole view from loading_ and detail_: the spinner while loading, No data when there is
// neither a request nor a group, and the group otherwise. Loading wins over a group that is
// already held. Below the early return detail_ is known to hold a value.
void DialogGoodsCombinationDetail::showDetail() {
    const auto& c = t().goods.storeGoods.combination;
    spinner_->setVisible(loading_);
    none_->setText(c.empty.noData);
    none_->setVisible(!loading_ && !detail_);
    const bool shown = !loading_ && detail_;
    name_->setVisible(shown);
    facts_->setVisible(shown);
    table_->setVisible(shown);
    if (!shown) return;
    const GoodsCombinationStruct& g = *detail_;
    name_->setText(g.name);
    groupId_->setText(u"ID: "_s + QString::number(g.id.value_or(id_)));
    const bool on = g.status == 1;
    status_->setText(on ? c.status.enabledActive : c.status.disabledActive);
    QPalette pal = status_->palette();
    pal.setColor(QPalette::WindowText, on ? kCombinationOn : KeloColor::secondaryText);
    status_->setPalette(pal);
    // The rule's parts keyed by place and look; each kept label takes its new text.
    const QList<std::pair<QString, bool>> parts = combinationRuleParts(g);
    // A fixed rule gives the keys 0t, 1a, 2t, 3a, and a range adds 4t and 5a. The letter is in the
    // key because a kept label gets new text but no new colour; with the place alone, a label
    // could be reused for a piece of the other look.
    QStringList keys;
    for (int i = 0; i < parts.size(); ++i) keys << QString::number(i) + (parts[i].second ? u"a"_s : u"t"_s);
    ruleParts_->update(
        keys,
        [&](int i) { return keloLabel(parts[i].first, 14, 400, parts[i].second ? KeloColor::accent : KeloColor::text, nullptr); },
        [&](QWidget* w, int i) { static_cast<QLabel*>(w)->setText(parts[i].first); });
    // The goods rows keyed by goods and spec: a language switch keeps them.
    QList<QVariantMap> rows;
    for (const GoodsCombinationGoodsInfo& info : g.goodsInfo)
        rows.append({{u"id"_s, store_goods::goodsSpecKey(info.goodsId, info.optionId)}});
    // Row i is matched to goods i of detail_ by position, so the keys were listed in the same
    // order, and detail_ is already set when the cells come to read it.
    rows_->setRows(rows);
}

// ---- selector

DialogGoodsCombinationSelector::DialogGoodsCombinationSelector(DialogGoodsCombinationSelectorSpec spec, QWidget* parent)
    : KeloDialogLayout(890, 560, nullptr, parent), spec_(std::move(spec)) {
    setObjectName(u"combinationSelector"_s);
    const auto& c = t().goods.storeGoods.combination;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new KeloDialogHeader({.title = c.selector.title, .padding = QMargins()}));
    auto* bar = new QHBoxLayout;
    bar->setSpacing(10);
    search_ = new StoreGoodsSearchBox(c.fields.groupName, 200, true, content);
    // Typing only stores the text; the search itself waits for submit or clear. The stored text
    // still goes into whichever request is made next, a page turn included.
    connect(search_, &StoreGoodsSearchBox::changed, this, [this](const QString& text) { keywords_ = text; });
    connect(search_, &StoreGoodsSearchBox::submitted, this, [this](const QString& text) { search(text); });
    connect(search_, &StoreGoodsSearchBox::cleared, this, [this] { search(QString()); });
    bar->addWidget(search_);
    statusBox_ = new StoreGoodsMenuBox(106, content);
    statusBox_->setObjectName(u"combinationSelectorStatus"_s);
    connect(statusBox_, &KeloTapArea::tapped, this, &DialogGoodsCombinationSelector::openStatusMenu);
    bar->addWidget(statusBox_);
    bar->addWidget(storeGoodsButton(c.actions.reset, true, {80, 38}, [this] { reset(); }, false, content));
    bar->addStretch(1);
    column->addLayout(bar);
    column->addSpacing(8);
    tableSlot_ = new QVBoxLayout;
    tableSlot_->setContentsMargins(0, 0, 0, 0);
    tableSlot_->setSpacing(0);
    column->addLayout(tableSlot_, 1);
    auto* footer = new KeloDialogFooter({.onConfirm = [this] { confirm(); }});
    countLine_ = new QWidget;
    auto* count = new QHBoxLayout(countLine_);
    count->setContentsMargins(0, 0, 0, 0);
    count->setSpacing(0);
    // rebuild finds these three labels by their position among the direct children of countLine_:
    // text, number, text. Adding, removing or reordering one here means changing the indexes
    // there.
    count->addWidget(keloLabel(QString(), 14, 400, KeloColor::text, countLine_));
    auto* number = keloLabel(QString(), 14, 700, KeloColor::accent, countLine_);
    number->setObjectName(u"combinationSelectedCount"_s);
    count->addWidget(number);
    count->addWidget(keloLabel(QString(), 14, 400, KeloColor::text, countLine_));
    count->addStretch(1);
    footer->setLeading(countLine_);
    column->addWidget(footer);
    setChild(content);
    // The order matters: rows_ has to exist before rebuild, which sets rows on it and makes the
    // table. Drawing before the request lets the dialog show the status and the count while page 1
    // is on its way.
    rows_ = new KeloTableModel(this);
    rebuild();
    combinationListGet(1);
}

Future<QVariant> DialogGoodsCombinationSelector::show(const QWidget* from, DialogGoodsCombinationSelectorSpec spec) {
    return KeloNavigator::showDialog(from, new DialogGoodsCombinationSelector(std::move(spec)));
}

QList<qint64> DialogGoodsCombinationSelector::selectedIds() const {
    QList<qint64> ids;
    for (const GoodsCombinationListItem& g : selected_) ids << g.id;
    return ids;
}

void DialogGoodsCombinationSelector::combinationListGet(int page) {
    if (loading_) return;  // dropped, not queued
    loading_ = true;
    store_goods::StoreCombinationLsReq req;
    req.name = keywords_;
    req.page = page;
    req.pageSize = 10;
    // The value -1 stands for all groups and is never sent: the field is left out of the request,
    // while 0 and 1 go out as they are.
    if (status_ != -1) req.status = status_;
    if (auto* n = Global::navigator()) n->showLoading(t().common.pleaseWait);
    QPointer<DialogGoodsCombinationSelector> self(this);
    api_.storeCombinationLsGet(req).then(
        this, [self, page](const ApiOutcome<BaseApiModelEx<store_goods::GoodsCombinationListResp>>& outcome) {
            // Comes before the check on self because the loading display belongs to the navigator
            // and not to this dialog.
            if (auto* n = Global::navigator()) n->hideLoading();
            if (!self) return;
            self->page_ = page;
            if (page == 1) ++self->reloadCount_;
            const auto* r = outcome.taken();
            if (!r) {
                if (const Refusal* no = outcome.refusal(); no && !no->message.isEmpty())
                    KeloNavigator::showToast(self, no->message);
            } else {
                self->list_ = r->data ? r->data->list : QList<GoodsCombinationListItem>{};
                self->total_ = r->data ? r->data->count : 0;
                // Rounds up with the page size of 10 asked for above: 25 groups give 34 / 10 = 3
                // pages, 10 give 1, and 0 give 0, which hides the pager. The two numbers have to
                // change together.
                self->pageCount_ = int((self->total_ + 9) / 10);
                for (const GoodsCombinationListItem& g : self->list_) {
                    // Groups are compared by id, since a ticked record may be older than the one
                    // that just arrived. Replacing it in place lets confirm hand over the newer
                    // data without changing the order of the selection.
                    const auto kept = std::find_if(self->selected_.begin(), self->selected_.end(),
                                                   [&](const GoodsCombinationListItem& s) { return s.id == g.id; });
                    if (kept != self->selected_.end())
                        *kept = g;  // the fresh record, in its place
                    else if (self->spec_.selectedIds.contains(g.id))
                        self->selected_ << g;
                }
            }
            self->loading_ = false;
            self->rebuild();
        });
}

// Flips one group. A ticked group is looked for before the limit is checked, so a full selection
// can still be reduced: at the limit a tap on a ticked group removes it, while a tap on another
// one leaves selected_ unchanged and shows the toast.
void DialogGoodsCombinationSelector::selectedChange(const GoodsCombinationListItem& group) {
    const auto kept = std::find_if(selected_.begin(), selected_.end(), [&](const auto& s) { return s.id == group.id; });
    if (kept != selected_.end()) {
        selected_.erase(kept);
    } else if (selected_.size() >= kCombinationGroupLimit) {
        KeloNavigator::showToast(this, combinationLimitText());
        rebuild();  // the tapped box shows unticked again
        return;
    } else {
        selected_ << group;
    }
    rebuild();
}

// The rebuild shows the chosen status in the box at once; the rows follow when the answer arrives.
// A filter change asks for page 1 because the page being viewed may not exist in the new result.
void DialogGoodsCombinationSelector::chooseStatus(qint64 status) {
    status_ = status;
    rebuild();
    combinationListGet(1);
}

void DialogGoodsCombinationSelector::search(const QString& keywords) {
    keywords_ = keywords;
    if (search_->text() != keywords) search_->setText(keywords);
    rebuild();
    combinationListGet(1);
}

// Goes back to enabled groups, status 1, and not to all of them, which would be -1. The box's text
// and keywords_ are both cleared: one is what the user sees, the other what the request reads.
void DialogGoodsCombinationSelector::reset() {
    keywords_.clear();
    status_ = 1;
    search_->setText(QString());
    rebuild();
    combinationListGet(1);
}

void DialogGoodsCombinationSelector::confirm() {
    // Both copies are taken before pop, after which the dialog's members are not to be relied on.
    // The callback also runs when nothing is ticked, with an empty list.
    const auto done = spec_.onSelected;
    const QList<GoodsCombinationListItem> picked = selected_;
    KeloNavigator::pop(this);
    if (done) done(picked);
}

void DialogGoodsCombinationSelector::openStatusMenu() {
    const auto& s = t().goods.storeGoods.combination.status;
    QList<KeloMenuEntry> entries;
    // The first pair spells out its type so that the list has one. The handler gets its own copy
    // of value because it runs after the loop, when the user chooses.
    for (const auto& [value, text] : {std::pair<qint64, QString>{-1, s.all}, {1, s.enabled}, {0, s.disabled}})
        entries.append({.text = text, .marked = value == status_, .onChoose = [this, value = value] { chooseStatus(value); }});
    showKeloMenu(statusBox_, entries, 106);
}

// Runs once, from the first rebuild. The builders stay with the table, so they hold the dialog
// through a QPointer and look values up on each call instead of keeping records from the time the
// table was made.
void DialogGoodsCombinationSelector::buildTable() {
    QPointer<DialogGoodsCombinationSelector> self(this);
    // The rows and ticks as they are now: a kept cell reads its row's new values.
    auto at = [self](int i) {
        return self && i >= 0 && i < self->list_.size() ? self->list_[i] : GoodsCombinationListItem{};
    };
    auto ticked = [self](qint64 id) { return self && self->selectedIds().contains(id); };
    const auto& c = t().goods.storeGoods.combination;
    QList<KeloTableColumn> columns{
        {.key = u"name"_s, .width = 180,
         .cellBuilder = [at, ticked, self](const KeloTableRow&, int i) -> QWidget* {
             const GoodsCombinationListItem g = at(i);
             auto* cell = new QWidget;
             auto* row = new QHBoxLayout(cell);
             row->setContentsMargins(0, 0, 0, 0);
             row->setSpacing(10);
             auto* box = new KeloCheckbox({.checked = ticked(g.id), .minWidth = 44}, cell);
             box->setObjectName(u"combinationTick"_s);
             box->setProperty("groupId", g.id);
             QObject::connect(box, &KeloTapArea::tapped, cell, [self, id = g.id] {
                 // The change is queued because it ends in rebuild, which may update or replace
                 // the very cell whose box is still handling the tap. Only the id travels with it:
                 // by the time it runs the list may have changed, so the record is looked up
                 // again, and a group that has left the list is ignored.
                 if (self) QMetaObject::invokeMethod(self, [self, id] {
                     if (!self) return;
                     for (const GoodsCombinationListItem& group : std::as_const(self->list_))
                         if (group.id == id) return self->selectedChange(group);
                 }, Qt::QueuedConnection);
             });
             row->addWidget(box);
             auto* text = new QVBoxLayout;
             text->setSpacing(4);
             auto* name = new KeloElidedLabel(g.name, KeloTheme::font(14), KeloColor::text, cell);
             name->setObjectName(u"combinationName"_s);
             text->addWidget(name);
             text->addWidget(keloLabel(u"ID："_s + QString::number(g.id), 12, 400, KeloColor::secondaryText, cell));
             row->addLayout(text, 1);
             return storeGoodsCell(cell);
         },
         // The same group: its tick and name follow in place.
         .cellUpdater = [at, ticked](QWidget* cell, const KeloTableRow&, int i) {
             const GoodsCombinationListItem g = at(i);
             auto* box = cell->findChild<KeloCheckbox*>(u"combinationTick"_s);
             auto* name = cell->findChild<KeloElidedLabel*>(u"combinationName"_s);
             // The tap handler keeps the id it was built with, so a cell can only be reused for
             // the same group. On a mismatch nothing is changed and false is returned; otherwise a
             // tick would act on a different group from the one shown.
             if (!box || !name || box->property("groupId").toLongLong() != g.id) return false;
             box->setChecked(ticked(g.id));
             name->setText(g.name);
             return true;
         },
         .titleBuilder = [t = c.table.productGroup] { return combinationHeaderCell(t); }},
        {.key = u"remark"_s, .width = 130,
         .cellBuilder = [at](const KeloTableRow&, int i) -> QWidget* {
             const auto remark = at(i).remark;
             return storeGoodsTextCell(remark && !remark->isEmpty() ? *remark : u"—"_s, KeloColor::text, Qt::AlignLeft, 2);
         },
         .cellUpdater = [at](QWidget* cell, const KeloTableRow&, int i) {
             const auto remark = at(i).remark;
             return storeGoodsUpdateTextCell(cell, remark && !remark->isEmpty() ? *remark : u"—"_s, KeloColor::text);
         },
         .titleBuilder = [t = c.table.note] { return combinationHeaderCell(t); }},
        {.key = u"goodsInfo"_s, .width = 100, .flex = true,
         .cellBuilder = [at](const KeloTableRow&, int i) -> QWidget* {
             return storeGoodsTextCell(storeGoodsCombinationGoodsText(at(i).goodsInfo.value_or(QList<GoodsCombinationGoodsInfo>{})),
                                       KeloColor::text, Qt::AlignLeft, 2);
         },
         .cellUpdater = [at](QWidget* cell, const KeloTableRow&, int i) {
             return storeGoodsUpdateTextCell(
                 cell, storeGoodsCombinationGoodsText(at(i).goodsInfo.value_or(QList<GoodsCombinationGoodsInfo>{})), KeloColor::text);
         },
         .titleBuilder = [t = c.table.items] { return combinationHeaderCell(t); }},
        {.key = u"status"_s, .width = 90,
         .cellBuilder = [at](const KeloTableRow&, int i) -> QWidget* {
             const bool on = at(i).status.value_or(0) == 1;
             const auto& s = t().goods.storeGoods.combination.status;
             return storeGoodsTextCell(on ? s.enabled : s.disabled, on ? kCombinationOn : KeloColor::danger);
         },
         .cellUpdater = [at](QWidget* cell, const KeloTableRow&, int i) {
             const bool on = at(i).status.value_or(0) == 1;
             const auto& s = t().goods.storeGoods.combination.status;
             return storeGoodsUpdateTextCell(cell, on ? s.enabled : s.disabled, on ? kCombinationOn : KeloColor::danger);
         },
         .titleBuilder = [t = c.table.status] { return combinationHeaderCell(t); }},
        {.key = u"operate"_s, .width = 70,
         .cellBuilder = [at, self](const KeloTableRow&, int i) -> QWidget* {
             auto* link = new KeloTapArea;
             link->setObjectName(u"combinationDetailLink"_s);
             link->setMinimumSize(44, 44);
             auto* row = new QHBoxLayout(link);
             row->setContentsMargins(0, 0, 0, 0);
             row->addWidget(keloLabel(t().goods.storeGoods.combination.actions.details, 14, 400, KeloColor::accent, link));
             const qint64 id = at(i).id;
             link->setProperty("groupId", id);
             QObject::connect(link, &KeloTapArea::tapped, link, [self, id] {
                 if (self) DialogGoodsCombinationDetail::show(self, id);
             });
             return storeGoodsCell(link);
         },
         // Rows are keyed by group: the link of a kept row is its own.
         .cellUpdater = [at](QWidget* cell, const KeloTableRow&, int i) {
             auto* link = cell->findChild<KeloTapArea*>(u"combinationDetailLink"_s);
             return link && link->property("groupId").toLongLong() == at(i).id;
         },
         .titleBuilder = [t = c.table.actions] { return combinationHeaderCell(t); }}};
    table_ = new KeloTable({.columns = columns, .data = rows_, .rowKey = u"id"_s, .headerHeight = 44, .rowHeight = 58,
                            .width = 850},
                           nullptr);
    table_->setObjectName(u"combinationSelectorTable"_s);
    tableArea_ = table_;
    tableSlot_->addWidget(table_, 1);
}

// Brings the status box, the count, the rows and the pager in line with the members. It sends no
// request and changes no filter, so handlers can call it before an answer as well as after one.
void DialogGoodsCombinationSelector::rebuild() {
    const auto& c = t().goods.storeGoods.combination;
    statusBox_->setText(status_ == -1 ? c.status.all : status_ == 1 ? c.status.enabled : c.status.disabled);
    // The count of the ticked groups, in the labels made with the footer.
    const QList<QLabel*> count = countLine_->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    count.value(0)->setText(c.selector.selectedPrefix);
    count.value(1)->setText(QString::number(selected_.size()));
    count.value(2)->setText(c.selector.selectedSuffix);

    // The table is made once: a tick, a page or a filter changes its rows in
    // place, so the list stays where it was scrolled and a press on a box lands.
    QList<QVariantMap> rows;
    for (const GoodsCombinationListItem& g : list_) rows.append({{u"id"_s, g.id}});
    rows_->setRows(rows);
    if (!table_) buildTable();
    // The pager there is follows the pages (a press on it goes on); hidden
    // while the list has none.
    if (pageCount_ > 0 && !pagerMade_) {
        auto* pager = new KeloPagination({.pageTotal = pageCount_, .currentPage = page_, .pageButtonCount = 10});
        pager->setObjectName(u"combinationPager"_s);
        connect(pager, &KeloPagination::pageChanged, this, [this](int p) {
            // Queued so that the pager has finished with the press before the request starts,
            // since the answer leads back to rebuild, which sets the pages of this same pager.
            QMetaObject::invokeMethod(this, [this, p] { combinationListGet(p); }, Qt::QueuedConnection);
        });
        pagerMade_ = pager;
        tableSlot_->addWidget(pager, 0, Qt::AlignRight);
    }
    if (!pagerMade_) return;
    pagerMade_->setPages(pageCount_, page_);
    pagerMade_->setVisible(pageCount_ > 0);
    // The widget stays in pagerMade_ once made; pager_ names it only while there are pages. With 0
    // pages the first is kept but hidden, and the second is null.
    pager_ = pageCount_ > 0 ? pagerMade_ : nullptr;
}

// ---- add

namespace {

// One choice of the add dialog: a bordered row of a title over its description, and an arrow.
class CombinationAddTypeItem : public KeloTapArea {
public:
    CombinationAddTypeItem(const QString& title, const QString& desc, QWidget* parent) : KeloTapArea(parent) {
        setObjectName(u"combinationAddChoice"_s);
        setFixedHeight(72);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 0, 12, 0);
        auto* text = new QVBoxLayout;
        text->setSpacing(10);
        text->addStretch(1);
        text->addWidget(keloLabel(title, 16, 700, KeloColor::text, this));
        text->addWidget(keloLabel(desc, 14, 400, KeloColor::secondaryText, this));
        text->addStretch(1);
        row->addLayout(text, 1);
        row->addWidget(new KeloIconView(KeloIcon::arrowRight, 24, KeloColor::secondaryText, this));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(KeloColor::fieldBorder, 1));
        p.setBrush(KeloColor::white);
        // The half-pixel inset puts the one-pixel pen on pixel centres. In a row 72 high the
        // outline runs from 0.5 to 71.5, so its strokes cover 0 to 1 and 71 to 72 and none of it
        // is cut off.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
};

}  // namespace

// The base class is built first and reads canCreate before spec is moved into spec_, which is why
// the body asks spec_. The two heights differ by 88: the second choice's 72 and the 16 of space
// above it.
DialogGoodsCombinationAdd::DialogGoodsCombinationAdd(DialogGoodsCombinationAddSpec spec, QWidget* parent)
    : KeloDialogLayout(360, spec.canCreate ? 250 : 162, nullptr, parent), spec_(std::move(spec)) {
    setObjectName(u"combinationAdd"_s);
    const auto& a = t().goods.storeGoods.combination.add;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 20);
    column->setSpacing(16);
    auto* header = new KeloDialogHeader({.title = a.title, .padding = QMargins()});
    column->addWidget(header);
    column->setSpacing(0);
    auto* pickChoice = new CombinationAddTypeItem(a.selectTitle, a.selectDesc, content);
    connect(pickChoice, &KeloTapArea::tapped, this, &DialogGoodsCombinationAdd::pick);
    choices_ << pickChoice;
    column->addWidget(pickChoice);
    if (spec_.canCreate) {
        column->addSpacing(16);
        auto* createChoice = new CombinationAddTypeItem(a.createTitle, a.createDesc, content);
        connect(createChoice, &KeloTapArea::tapped, this, &DialogGoodsCombinationAdd::create);
        choices_ << createChoice;
        column->addWidget(createChoice);
    }
    column->addStretch(1);
    setChild(content);
}

Future<QVariant> DialogGoodsCombinationAdd::show(const QWidget* from, DialogGoodsCombinationAddSpec spec) {
    auto* dialog = new DialogGoodsCombinationAdd(std::move(spec));
    // Remembers the calling screen, since this dialog will have closed when the next one needs a
    // widget to open over. The cast is there because from_ holds a non-const widget.
    dialog->from_ = const_cast<QWidget*>(from);
    return KeloNavigator::showDialog(from, dialog);
}

// The limit is not checked here, because the selector can also take groups off a full selection.
// The screen and the next dialog's spec are put together before pop, while this dialog's members
// can still be read, and the selector opens only if the screen still exists.
void DialogGoodsCombinationAdd::pick() {
    // The selector opens over the same screen once this dialog has gone.
    QPointer<QWidget> screen = from_ ? from_.data() : window();
    const DialogGoodsCombinationSelectorSpec next{.selectedIds = spec_.selectedIds, .onSelected = spec_.onSelected};
    KeloNavigator::pop(this);
    if (screen) DialogGoodsCombinationSelector::show(screen, next);
}

void DialogGoodsCombinationAdd::create() {
    // Counts the groups that were selected when this dialog was opened. At the limit the dialog
    // stays open, so the other choice can still be used.
    if (spec_.selectedIds.size() >= kCombinationGroupLimit) {
        KeloNavigator::showToast(this, combinationLimitText());
        return;
    }
    QPointer<QWidget> screen = from_ ? from_.data() : window();
    // Copied because the editor calls it later, after a save, when this dialog has already closed.
    const auto done = spec_.onSelected;
    KeloNavigator::pop(this);
    if (screen)
        DialogGoodsCombinationEditor::show(screen, {.onCreated = [done](const GoodsCombinationListItem& created) {
                                                        // The new group goes out alone, as a list of one.
                                                        // The selector passes its whole selection through
                                                        // the same callback, so a receiver gets a full list
                                                        // by one route and a single addition by the other.
                                                        if (done) done({created});
                                                    }});
}

}  // namespace kelo

#include "moc_dialog_goods_combination_selector.cpp"
