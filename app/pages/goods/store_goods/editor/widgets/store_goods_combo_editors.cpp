#include "pages/goods/store_goods/editor/widgets/store_goods_combo_editors.h"

#include "i18n/translations.h"
#include "pages/goods/store_goods/editor/kit/goods_editor_kit.h"
#include "pages/goods/store_goods/editor/state/store_goods_editor_notifier.h"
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
QWidget* comboRow(const QList<std::pair<QWidget*, int>>& cells, int height, bool header) {
    auto* row = new QWidget;
    row->setMinimumHeight(height);
    if (header) {
        row->setAutoFillBackground(true);
        QPalette pal = row->palette();
        pal.setColor(QPalette::Window, KeloColor::softFill);
        row->setPalette(pal);
    }
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 0, 12, 0);
    line->setSpacing(8);
    for (const auto& [cell, width] : cells) {
        cell->setParent(row);
        if (width > 0) cell->setFixedWidth(width);
        line->addWidget(cell, width > 0 ? 0 : -width);
    }
    return row;
}

QWidget* comboText(const QString& text, bool bold = false, const QColor& color = KeloColor::text) {
    auto* label = keloLabel(text, 14, bold ? 500 : 400, color, nullptr);
    label->setWordWrap(true);
    label->setMaximumHeight(44);
    return label;
}

// Picture, name and the variants tag of a goods with specs.
QWidget* comboGoodsCell(const std::optional<QString>& thumb, const std::optional<QString>& name, qint64 optionId, int size) {
    auto* cell = new QWidget;
    auto* line = new QHBoxLayout(cell);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(new KeloImage({.thumb = thumb, .width = qreal(size), .height = qreal(size), .radius = 4,
                                   .fit = KeloBoxFit::cover, .exactSize = true},
                                  cell));
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* title = new KeloElidedLabel(name && !name->isEmpty() ? *name : u"-"_s, KeloTheme::font(14), KeloColor::text, cell);
    column->addWidget(title);
    if (optionId > 0) column->addWidget(new GoodsTag(t().goods.shared.tags.multiSpec, u"spec"_s, cell));
    line->addLayout(column, 1);
    return cell;
}

QString comboDash(const std::optional<QString>& text) { return text && !text->isEmpty() ? *text : u"—"_s; }

QWidget* comboFrame(QWidget* owner, QVBoxLayout* column, QPointer<QWidget>& content, QVBoxLayout*& rows) {
    if (content) content->deleteLater();
    auto* c = new QWidget(owner);
    content = c;
    auto* outer = new QVBoxLayout(c);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* list = new QWidget;
    rows = new QVBoxLayout(list);
    rows->setContentsMargins(16, 16, 16, 0);
    rows->setSpacing(0);
    outer->addWidget(new StoreGoodsEditorLayout(list));
    column->addWidget(c);
    return list;
}

}  // namespace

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
    rebuild();
}

QList<GoodsDetailFixedGoods> StoreGoodsFixedGoodsEditor::fixedGoodsList() {
    QList<GoodsDetailFixedGoods> out;
    if (!editor_) return out;
    for (const auto& f : editor_->goodsInfo.fixedGoods.value_or(QList<std::optional<GoodsDetailFixedGoods>>{}))
        if (f) out << *f;
    store(out);
    return out;
}

void StoreGoodsFixedGoodsEditor::store(const QList<GoodsDetailFixedGoods>& list) {
    if (!editor_) return;
    QList<std::optional<GoodsDetailFixedGoods>> out;
    for (const GoodsDetailFixedGoods& f : list) out << f;
    editor_->goodsInfo.fixedGoods = out;
}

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
    rebuild();
}

void StoreGoodsFixedGoodsEditor::removeAt(int index) {
    QList<GoodsDetailFixedGoods> list = fixedGoodsList();
    if (index < 0 || index >= list.size()) return;
    list.removeAt(index);
    store(list);
    rebuild();
}

void StoreGoodsFixedGoodsEditor::move(int from, int to) {
    QList<GoodsDetailFixedGoods> list = fixedGoodsList();
    if (from < 0 || to < 0 || from >= list.size() || to >= list.size()) return;
    list.move(from, to);
    store(list);
    rebuild();
}

void StoreGoodsFixedGoodsEditor::openPicker() {
    SpecGoodsSelectorSpec spec;
    for (const GoodsDetailFixedGoods& f : fixedGoodsList()) {
        spec.selectedKeys << goodsSpecKey(f.goodsId, f.optionId);
        spec.selectedGoods << toSpecGoods(f);
    }
    spec.maxCount = maxItems;
    spec.onConfirm = [](const QStringList&) {};
    QPointer<StoreGoodsFixedGoodsEditor> self(this);
    spec.onGoodsConfirm = [self](const QList<GoodsSpecMapList>& rows) {
        if (self) self->applyPicked(rows);
    };
    KeloNavigator::showDialog(this, new SpecGoodsSelector(spec));
}

void StoreGoodsFixedGoodsEditor::refresh() {
    if (editor_ && goodsEditorShownOf(editor_->goodsInfo, u"fixed") != shown_) rebuild();
}

void StoreGoodsFixedGoodsEditor::rebuild() {
    if (editor_) shown_ = goodsEditorShownOf(editor_->goodsInfo, u"fixed");
    QVBoxLayout* rows = nullptr;
    QWidget* list = comboFrame(this, column_, content_, rows);
    const auto& tr = t().goods.storeGoods.combination;
    const QList<GoodsDetailFixedGoods> items = fixedGoodsList();
    const QString symbol = CurrencyFormat::symbolByRef(ProviderScope::of(this));
    auto* reorder = new KeloDragReorder(list, KeloDragReorder::Arrangement::column, [this](int from, int to) { move(from, to); });
    if (!items.isEmpty())
        rows->addWidget(comboRow({{comboText(tr.table.itemName, true), -3},
                                  {comboText(tr.table.variant, true), -1},
                                  {comboText(CurrencyFormat::runtimeCurrencyText(tr.table.price, symbol), true), 120},
                                  {comboText(tr.table.quantity, true), 140},
                                  {comboText(tr.table.actions, true), 100}},
                                 48, true));
    for (int i = 0; i < items.size(); ++i) {
        const GoodsDetailFixedGoods& f = items[i];
        auto* qty = new QWidget;
        auto* qtyLine = new QHBoxLayout(qty);
        qtyLine->setContentsMargins(0, 0, 0, 0);
        auto* input = new KeloFormInput({.value = QString::number(f.num), .size = {82, 38}, .keyboardType = KeloInputType::number});
        input->setObjectName(u"fixedGoodsQuantity"_s);
        const int index = i;
        connect(input, &KeloFormInput::changed, this, [this, index](const QString& v) {
            QList<GoodsDetailFixedGoods> list = fixedGoodsList();
            if (index >= list.size()) return;
            bool ok = false;
            const qint64 n = v.toLongLong(&ok);
            list[index].num = ok ? n : 0;
            store(list);
            // The rows show what the field stored: a change of the record elsewhere keeps them.
            if (editor_) shown_ = goodsEditorShownOf(editor_->goodsInfo, u"fixed");
        });
        qtyLine->addWidget(input);
        qtyLine->addStretch(1);
        auto* del = new KeloButton({.type = KeloButtonType::outline, .text = tr.actions.delete_, .size = {72, 32}, .fontSize = 14,
                                    .isOutlineLight = true});
        del->setObjectName(u"fixedGoodsDelete"_s);
        connect(del, &KeloTapArea::tapped, this, [this, index] { QTimer::singleShot(0, this, [this, index] { removeAt(index); }); });
        auto* goodsCell = new QWidget;
        auto* goodsLine = new QHBoxLayout(goodsCell);
        goodsLine->setContentsMargins(0, 0, 0, 0);
        goodsLine->addWidget(new KeloIconView(KeloIcon::move, 16, KeloColor::secondaryText, goodsCell));
        goodsLine->addWidget(comboGoodsCell(f.thumb, f.goodsName, f.optionId, 50), 1);
        auto* row = comboRow({{goodsCell, -3},
                              {comboText(comboDash(f.optionName)), -1},
                              {comboText(QString::number(f.price.value_or(0), 'f', 2)), 120},
                              {qty, 140},
                              {del, 100}},
                             82, false);
        row->setObjectName(u"fixedGoodsRow"_s);
        rows->addWidget(row);
        reorder->addItem(row);
    }
    auto* add = new StoreGoodsEditorButton(tr.editor.addFixedItems(QString::number(items.size()), QString::number(maxItems)), list);
    add->setObjectName(u"fixedGoodsAdd"_s);
    connect(add, &KeloTapArea::tapped, this, &StoreGoodsFixedGoodsEditor::openPicker);
    rows->addSpacing(10);
    rows->addWidget(add);
    add_ = add;
}

// ---- optional groups

StoreGoodsOptionalGoodsEditor::StoreGoodsOptionalGoodsEditor(StoreGoodsEditorNotifier* editor, QWidget* parent)
    : QWidget(parent), editor_(editor) {
    setObjectName(u"StoreGoodsOptionalGoodsEditor"_s);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    rebuild();
    QTimer::singleShot(0, this, [this] { loadDetails(); });
}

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

QList<qint64> StoreGoodsOptionalGoodsEditor::shownIds() {
    QList<qint64> out;
    for (qint64 id : optionalIds())
        if (cache_.contains(id)) out << id;
    return out;
}

void StoreGoodsOptionalGoodsEditor::loadDetails() {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    QList<qint64> missing;
    for (qint64 id : optionalIds())
        if (!cache_.contains(id) && !missing.contains(id)) missing << id;
    if (missing.isEmpty()) return;
    loading_ = true;
    rebuild();
    StoreGoodsNotifier* goods = scope->read(storeGoodsNotifierProvider);
    auto answers = std::make_shared<QHash<qint64, GoodsCombinationListItem>>();
    auto left = std::make_shared<qsizetype>(missing.size());
    for (qint64 id : missing)
        goods->combinationDetailGet(id).then(this, [this, id, answers, left](const Result<BaseApiModelEx<GoodsCombinationDetailModel>>& r) {
            if (r && r->code == 0 && r->data) answers->insert(id, combinationListItemOf(r->data->data, id));
            if (--*left > 0) return;
            // Every answer is in: the cache fills at once. A group that failed stays an id only.
            for (auto it = answers->cbegin(); it != answers->cend(); ++it) cache_.insert(it.key(), it.value());
            loading_ = false;
            rebuild();
        });
}

QString StoreGoodsOptionalGoodsEditor::ruleText(const GoodsCombinationListItem& group) {
    const auto& r = t().goods.storeGoods.combination.rules;
    if (group.rule == 0)
        return r.requiredPrefix + r.count(QString::number(group.rule0Num.value_or(1))) + r.requiredMiddle + r.count(u"1"_s);
    const qint64 max = group.rule1MaxNum.value_or(group.goodsInfo ? group.goodsInfo->size() : 0);
    return r.optionalPrefix + r.count(QString::number(max)) + r.optionalMiddle +
           r.count(QString::number(group.rule1MinNum.value_or(0))) + r.optionalSuffix + r.multiple;
}

void StoreGoodsOptionalGoodsEditor::addGroups(const QList<GoodsCombinationListItem>& groups) {
    QList<qint64> ids = optionalIds();
    for (const GoodsCombinationListItem& g : groups) {
        cache_.insert(g.id, g);
        if (!ids.contains(g.id)) ids << g.id;
    }
    QList<std::optional<qint64>> stored;
    for (qint64 id : ids) stored << id;
    if (editor_) editor_->goodsInfo.optionalGoods = stored;
    rebuild();
}

void StoreGoodsOptionalGoodsEditor::removeGroup(qint64 id) {
    cache_.remove(id);
    QList<qint64> ids = optionalIds();
    ids.removeAll(id);
    QList<std::optional<qint64>> stored;
    for (qint64 i : ids) stored << i;
    if (editor_) editor_->goodsInfo.optionalGoods = stored;
    rebuild();
}

void StoreGoodsOptionalGoodsEditor::moveShown(int from, int to) {
    const QList<qint64> shown = shownIds();
    if (from < 0 || to < 0 || from >= shown.size() || to >= shown.size() || from == to) return;
    // Cards without a detail are not shown: the moved group goes before (or
    // after) the group whose card it lands on, by id, not by position.
    QList<qint64> ids = optionalIds();
    const qint64 moved = shown[from];
    const qint64 target = shown[to];
    ids.removeAll(moved);
    const qsizetype at = ids.indexOf(target);
    ids.insert(to > from ? at + 1 : at, moved);
    QList<std::optional<qint64>> stored;
    for (qint64 i : ids) stored << i;
    if (editor_) editor_->goodsInfo.optionalGoods = stored;
    rebuild();
}

void StoreGoodsOptionalGoodsEditor::openAdd() {
    ProviderScope* scope = ProviderScope::of(this);
    const bool canCreate = scope && scope->read(accountPermRpProvider)->has(u"CheckstandGoodsBrand.optional"_s);
    QPointer<StoreGoodsOptionalGoodsEditor> self(this);
    auto& hook = storeGoodsComboHooks().combinationAdd;
    if (!hook) return;
    hook(this, optionalIds(), canCreate, [self](const QList<GoodsCombinationListItem>& groups) {
        if (self) self->addGroups(groups);
    });
}

void StoreGoodsOptionalGoodsEditor::refresh() {
    if (editor_ && goodsEditorShownOf(editor_->goodsInfo, u"optional") != shown_) rebuild();
}

void StoreGoodsOptionalGoodsEditor::rebuild() {
    if (editor_) shown_ = goodsEditorShownOf(editor_->goodsInfo, u"optional");
    QVBoxLayout* rows = nullptr;
    QWidget* list = comboFrame(this, column_, content_, rows);
    const auto& tr = t().goods.storeGoods.combination;
    const QString symbol = CurrencyFormat::symbolByRef(ProviderScope::of(this));
    if (loading_) rows->addWidget(comboText(t().common.pleaseWait, false, KeloColor::secondaryText));
    rows->setSpacing(12);
    auto* reorder = new KeloDragReorder(list, KeloDragReorder::Arrangement::column, [this](int from, int to) { moveShown(from, to); });
    for (qint64 id : shownIds()) {
        const GoodsCombinationListItem& g = cache_[id];
        auto* card = new QWidget(list);
        card->setObjectName(u"optionalGroupCard"_s);
        auto* cardColumn = new QVBoxLayout(card);
        cardColumn->setContentsMargins(0, 0, 0, 0);
        cardColumn->setSpacing(0);
        auto* header = new QWidget(card);
        header->setAutoFillBackground(true);
        QPalette pal = header->palette();
        pal.setColor(QPalette::Window, KeloColor::gridHeader);
        header->setPalette(pal);
        auto* line = new QHBoxLayout(header);
        line->setContentsMargins(12, 8, 12, 8);
        line->setSpacing(12);
        line->addWidget(new KeloIconView(KeloIcon::move, 16, KeloColor::secondaryText, header));
        auto* nameColumn = new QVBoxLayout;
        nameColumn->addWidget(new KeloElidedLabel(tr.fields.groupNameWithColon + u" "_s + g.name, KeloTheme::font(14, 500),
                                                  KeloColor::text, header));
        nameColumn->addWidget(keloLabel(u"ID: "_s + QString::number(g.id), 13, 400, KeloColor::secondaryText, header));
        line->addLayout(nameColumn, 2);
        auto* ruleColumn = new QVBoxLayout;
        auto* rule = keloLabel(tr.fields.ruleWithColon + u" "_s + ruleText(g), 13, 400, KeloColor::text, header);
        rule->setObjectName(u"optionalGroupRule"_s);
        ruleColumn->addWidget(rule);
        auto* note = keloLabel(tr.fields.noteWithColon + u" "_s + comboDash(g.remark), 13, 400, KeloColor::secondaryText, header);
        note->setWordWrap(true);
        ruleColumn->addWidget(note);
        line->addLayout(ruleColumn, 3);
        auto* del = new KeloGlyphButton(KeloIcon::delete_, 16, KeloColor::accent, header);
        del->setObjectName(u"optionalGroupDelete"_s);
        del->setFixedSize(32, 32);
        connect(del, &KeloTapArea::tapped, this, [this, id] { QTimer::singleShot(0, this, [this, id] { removeGroup(id); }); });
        line->addWidget(del);
        cardColumn->addWidget(header);
        cardColumn->addWidget(comboRow({{comboText(tr.table.itemName, true), -3},
                                        {comboText(tr.table.variant, true), -1},
                                        {comboText(CurrencyFormat::runtimeCurrencyText(tr.table.extraPrice, symbol), true), 150},
                                        {comboText(tr.table.extraPackagingFee, true), 160}},
                                       44, true));
        for (const GoodsCombinationGoodsInfo& info : g.goodsInfo.value_or(QList<GoodsCombinationGoodsInfo>{})) {
            const bool on = info.additionalPackingCharges.value_or(false);
            auto* fee = comboText(on ? tr.status.on : tr.status.off, false, on ? QColor(0x00, 0xA8, 0x70) : KeloColor::secondaryText);
            static_cast<QLabel*>(fee)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            cardColumn->addWidget(comboRow({{comboGoodsCell(info.thumb, info.goodsName, info.optionId, 46), -3},
                                            {comboText(comboDash(info.optionName)), -1},
                                            {comboText(QString::number(info.priceMarkup.value_or(0), 'f', 2)), 150},
                                            {fee, 160}},
                                           70, false));
        }
        rows->addWidget(card);
        reorder->addItem(card);
    }
    auto* add = new StoreGoodsEditorButton(tr.editor.addOptionalItems(QString::number(optionalIds().size()), QString::number(maxGroups)), list);
    add->setObjectName(u"optionalGoodsAdd"_s);
    connect(add, &KeloTapArea::tapped, this, &StoreGoodsOptionalGoodsEditor::openAdd);
    rows->addSpacing(10);
    rows->addWidget(add);
    add_ = add;
}

}  // namespace kelo

#include "moc_store_goods_combo_editors.cpp"
