#include "pages/goods/store_goods/editor/widgets/store_goods_option_editors.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/goods/store_goods/editor/kit/goods_editor_kit.h"
#include "pages/goods/store_goods/editor/state/store_goods_editor_notifier.h"
#include "pages/goods/store_goods/editor/widgets/goods_option_selectors.h"
#include "pages/goods/store_goods/editor/widgets/store_goods_card_column.h"
#include "utils/format/currency_format.h"
#include "utils/json/model.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_drag_reorder.h"
#include "widgets/common/kelo_flow_layout.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelo {

using namespace store_goods;

namespace {

// The grey band of a group row.
QWidget* optionBand(QWidget* parent) {
    auto* band = new QWidget(parent);
    band->setObjectName(u"optionGroupBand"_s);
    band->setFixedHeight(50);
    band->setAutoFillBackground(true);
    QPalette pal = band->palette();
    pal.setColor(QPalette::Window, KeloColor::gridHeader);
    band->setPalette(pal);
    return band;
}

// A labelled checkbox; a tap on the label toggles it too. The label is `label` when given.
KeloTapArea* optionCheck(const QString& text, bool checked, std::function<void(bool)> set, QWidget* parent,
                         QLabel** label = nullptr) {
    auto* area = new KeloTapArea(parent);
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* box = new KeloCheckbox({.checked = checked}, area);
    row->addWidget(box);
    QLabel* caption = keloLabel(text, 14, 400, KeloColor::text, area);
    if (label) *label = caption;
    row->addWidget(caption);
    QObject::connect(box, &KeloCheckbox::changed, area, set);
    QObject::connect(area, &KeloTapArea::tapped, area, [set, checked] { set(!checked); });
    return area;
}

// The value chips of a group, with their star and cross, reordered by a long press and a drag.
QWidget* optionChips(const GoodsExtraList& group, const QString& symbol, bool priced, QObject* receiver,
                     std::function<void(qint64)> remove, std::function<void(qint64, qint64)> recommend,
                     KeloDragReorder::Move move) {
    auto* chips = new QWidget;
    chips->setObjectName(u"optionChips"_s);
    auto* flow = new KeloFlowLayout(chips, 10, 6);
    chips->setLayout(flow);
    chips->setContentsMargins(12, 6, 12, 6);
    auto* reorder = new KeloDragReorder(chips, KeloDragReorder::Arrangement::wrap, std::move(move));
    for (const GoodsExtraStruct& v : group.values) {
        const QString label = priced ? v.name + u"  "_s +
                                           CurrencyFormat::format(Number(v.price.value_or(0)), {.dropZero = true, .symbol = symbol})
                                     : v.name;
        auto* tag = new StoreGoodsMoveTag(label, v.recommend.value_or(0), chips);
        const qint64 id = v.id;
        QObject::connect(tag, &StoreGoodsMoveTag::deleted, receiver, [remove, id] { remove(id); });
        QObject::connect(tag, &StoreGoodsMoveTag::recommendChanged, receiver, [recommend, id](qint64 r) { recommend(id, r); });
        flow->addWidget(tag);
        reorder->addItem(tag);
    }
    return chips;
}

// A group card's key: the group as its card shows it. What the card's own
// fields edit (the default, the add-on counts) stays out, so typing or
// picking there keeps the card; any other change makes it anew. A language
// switch keeps it too: the card sets its own texts.
QString optionGroupKey(const GoodsExtraList& group, bool addOn) {
    GoodsExtraList shape = group;
    shape.defaultId.reset();
    if (addOn) {
        shape.ingredientMin.reset();
        shape.ingredientMax.reset();
        shape.everyIngredientMax.reset();
    }
    return QString::fromUtf8(json::toText(shape));
}

// A value gone: a group left without values goes too; a default that was
// the value becomes the group's first remaining one.
void optionRemoveValue(QList<GoodsExtraList>& groups, qint64 groupId, qint64 valueId) {
    for (GoodsExtraList& g : groups) {
        if (g.id != groupId) continue;
        g.values.removeIf([&](const GoodsExtraStruct& v) { return v.id == valueId; });
        if (!g.values.isEmpty() && g.defaultId == valueId) g.defaultId = g.values.first().id;
    }
    groups.removeIf([&](const GoodsExtraList& g) { return g.id == groupId && g.values.isEmpty(); });
}

void optionSetRecommend(QList<GoodsExtraList>& groups, qint64 groupId, qint64 valueId, qint64 recommend) {
    for (GoodsExtraList& g : groups)
        if (g.id == groupId)
            for (GoodsExtraStruct& v : g.values)
                if (v.id == valueId) v.recommend = recommend;
}

template <typename Groups>
void optionMove(Groups& groups, int from, int to) {
    if (from < 0 || to < 0 || from >= groups.size() || to >= groups.size()) return;
    groups.move(from, to);
}

void optionMoveValue(QList<GoodsExtraList>& groups, qint64 groupId, int from, int to) {
    for (GoodsExtraList& g : groups)
        if (g.id == groupId) optionMove(g.values, from, to);
}

}  // namespace

// ---- attributes

StoreGoodsAttrEditor::StoreGoodsAttrEditor(StoreGoodsEditorNotifier* editor, QWidget* parent)
    : QWidget(parent), editor_(editor) {
    setObjectName(u"StoreGoodsAttrEditor"_s);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    cards_ = new StoreGoodsCardColumn(this, column_, 12, u"attrAddButton"_s, [this] { openSelector(); },
                                      [this](int from, int to) { moveGroup(from, to); });
    refresh();
}

void StoreGoodsAttrEditor::refresh() {
    if (!editor_) return;
    const QList<GoodsExtraList> groups = editor_->goodsInfo.attributeList.value_or(QList<GoodsExtraList>{});
    QStringList keys;
    for (const GoodsExtraList& group : groups) keys << optionGroupKey(group, false);
    cards_->show(keys, [&](int i) { return card(groups[i]); }, {}, t().goods.storeGoods.attrEditor.actions.addAttr);
}

QWidget* StoreGoodsAttrEditor::addButton() const { return cards_->addButton(); }

QWidget* StoreGoodsAttrEditor::card(const GoodsExtraList& group) {
    const auto& tr = t().goods.storeGoods.attrEditor;
    auto* card = new QWidget;
    card->setObjectName(u"attrGroup"_s);
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(0, 0, 0, 0);
    cardColumn->setSpacing(0);
    auto* band = optionBand(card);
    auto* line = new QHBoxLayout(band);
    line->setContentsMargins(12, 0, 12, 0);
    line->setSpacing(8);
    line->addWidget(new KeloIconView(KeloIcon::move, 16, KeloColor::secondaryText, band));
    line->addWidget(keloLabel(group.name, 14, 600, KeloColor::text, band));
    line->addSpacing(20);
    QLabel* defaultLabel = keloLabel(tr.labels.defaultOption, 14, 400, KeloColor::text, band);
    line->addWidget(defaultLabel);
    const QList<GoodsExtraStruct> values = group.values;
    auto options = [values](const QString& none) {
        QList<KeloFormSelectOption> out{{none, qint64(-1)}};
        for (const GoodsExtraStruct& v : values) out.append({v.name, v.id});
        return out;
    };
    auto* select = new KeloFormSelect({.options = options(tr.noneOption), .value = group.defaultId ? QVariant(*group.defaultId) : QVariant(),
                                       .size = {300, 38}, .placeholder = t().common.select},
                                      band);
    select->setObjectName(u"attrDefault"_s);
    // A language switch keeps the card: its texts are set where they are.
    onLocaleChanged(card, [defaultLabel, select, options](const Translations& texts) {
        const auto& a = texts.goods.storeGoods.attrEditor;
        defaultLabel->setText(a.labels.defaultOption);
        select->setOptions(options(a.noneOption));
        goodsEditorSelectPlaceholder(select, texts.common.select);
    });
    const qint64 gid = group.id;
    connect(select, &KeloFormSelect::changed, this, [this, gid](const QVariant& v, const QVariant&) { setDefault(gid, v.toLongLong()); });
    line->addWidget(select);
    line->addStretch(1);
    auto* del = new KeloGlyphButton(KeloIcon::delete_, 16, KeloColor::accent, band);
    del->setObjectName(u"attrGroupDelete"_s);
    del->setFixedSize(32, 32);
    connect(del, &KeloTapArea::tapped, this, [this, gid] { QTimer::singleShot(0, this, [this, gid] { removeGroup(gid); }); });
    line->addWidget(del);
    cardColumn->addWidget(band);
    cardColumn->addWidget(optionChips(
        group, QString(), false, this,
        [this, gid](qint64 id) { QTimer::singleShot(0, this, [this, gid, id] { removeValue(gid, id); }); },
        [this, gid](qint64 id, qint64 r) { QTimer::singleShot(0, this, [this, gid, id, r] { setRecommend(gid, id, r); }); },
        [this, gid](int from, int to) { moveValue(gid, from, to); }));
    return card;
}

void StoreGoodsAttrEditor::removeGroup(qint64 groupId) {
    if (!editor_ || !editor_->goodsInfo.attributeList) return;
    editor_->goodsInfo.attributeList->removeIf([&](const GoodsExtraList& g) { return g.id == groupId; });
    refresh();
}

void StoreGoodsAttrEditor::removeValue(qint64 groupId, qint64 valueId) {
    if (!editor_ || !editor_->goodsInfo.attributeList) return;
    optionRemoveValue(*editor_->goodsInfo.attributeList, groupId, valueId);
    refresh();
}

void StoreGoodsAttrEditor::setRecommend(qint64 groupId, qint64 valueId, qint64 recommend) {
    if (!editor_ || !editor_->goodsInfo.attributeList) return;
    optionSetRecommend(*editor_->goodsInfo.attributeList, groupId, valueId, recommend);
    refresh();
}

void StoreGoodsAttrEditor::setDefault(qint64 groupId, qint64 valueId) {
    if (!editor_ || !editor_->goodsInfo.attributeList) return;
    for (GoodsExtraList& g : *editor_->goodsInfo.attributeList)
        if (g.id == groupId) g.defaultId = valueId;
}

void StoreGoodsAttrEditor::moveGroup(int from, int to) {
    if (!editor_ || !editor_->goodsInfo.attributeList) return;
    optionMove(*editor_->goodsInfo.attributeList, from, to);
    refresh();
}

void StoreGoodsAttrEditor::moveValue(qint64 groupId, int from, int to) {
    if (!editor_ || !editor_->goodsInfo.attributeList) return;
    optionMoveValue(*editor_->goodsInfo.attributeList, groupId, from, to);
    refresh();
}

void StoreGoodsAttrEditor::openSelector() {
    if (!editor_) return;
    QPointer<StoreGoodsAttrEditor> self(this);
    KeloNavigator::showDialog(this, new GoodsAttrSelector(editor_->goodsInfo.attributeList.value_or(QList<GoodsExtraList>{}),
                                                          [self](const QList<GoodsExtraList>& groups) {
                                                              if (self) self->applySelected(groups);
                                                          }));
}

void StoreGoodsAttrEditor::applySelected(const QList<GoodsExtraList>& groups) {
    if (!editor_) return;
    editor_->goodsInfo.attributeList = groups;
    refresh();
}

// ---- add-ons

StoreGoodsIngredientEditor::StoreGoodsIngredientEditor(StoreGoodsEditorNotifier* editor, QWidget* parent)
    : QWidget(parent), editor_(editor) {
    setObjectName(u"StoreGoodsIngredientEditor"_s);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    cards_ = new StoreGoodsCardColumn(this, column_, 12, u"ingredientAddButton"_s, [this] { openSelector(); },
                                      [this](int from, int to) { moveGroup(from, to); });
    refresh();
}

qint64 StoreGoodsIngredientEditor::boundedCount(const QString& text, qint64 lowest) {
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    return std::clamp<qint64>(ok ? n : 0, lowest, 127);
}

GoodsExtraList* StoreGoodsIngredientEditor::groupOf(qint64 groupId) {
    if (!editor_ || !editor_->goodsInfo.ingredientList) return nullptr;
    for (GoodsExtraList& g : *editor_->goodsInfo.ingredientList)
        if (g.id == groupId) return &g;
    return nullptr;
}

void StoreGoodsIngredientEditor::refresh() {
    if (!editor_) return;
    const QList<GoodsExtraList> groups = editor_->goodsInfo.ingredientList.value_or(QList<GoodsExtraList>{});
    QStringList keys;
    for (const GoodsExtraList& group : groups) keys << optionGroupKey(group, true);
    cards_->show(keys, [&](int i) { return card(groups[i]); }, {},
                 t().goods.storeGoods.ingredientEditor.actions.addIngredient);
}

QWidget* StoreGoodsIngredientEditor::addButton() const { return cards_->addButton(); }

QWidget* StoreGoodsIngredientEditor::card(const GoodsExtraList& group) {
    const auto& tr = t().goods.storeGoods.ingredientEditor;
    const QString symbol = CurrencyFormat::symbolByRef(nullptr);
    auto* card = new QWidget;
    card->setObjectName(u"ingredientGroup"_s);
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(0, 0, 0, 0);
    cardColumn->setSpacing(0);
    // The band scrolls sideways when it is wider than the screen.
    auto* scroll = new QScrollArea(card);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFixedHeight(50);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    keloTouchScroll(scroll);
    auto* band = optionBand(nullptr);
    auto* line = new QHBoxLayout(band);
    line->setContentsMargins(12, 0, 12, 0);
    line->setSpacing(8);
    line->addWidget(new KeloIconView(KeloIcon::move, 16, KeloColor::secondaryText, band));
    auto* name = new KeloElidedLabel(group.name, KeloTheme::font(14, 600), KeloColor::text, band);
    name->setFixedWidth(std::min(200, QFontMetrics(KeloTheme::font(14, 600)).horizontalAdvance(group.name) + 4));
    line->addWidget(name);
    const qint64 gid = group.id;
    auto modes = [](const Translations& texts) {
        const auto& m = texts.goods.storeGoods.ingredientEditor.modes;
        return QList<KeloFormSelectOption>{{m.optional, qint64(0)}, {m.single, qint64(1)}};
    };
    auto* mode = new KeloFormSelect({.options = modes(t()), .value = group.required ? QVariant(*group.required) : QVariant(),
                                     .size = {104, 38}},
                                    band);
    mode->setObjectName(u"ingredientMode"_s);
    connect(mode, &KeloFormSelect::changed, this, [this, gid](const QVariant& v, const QVariant&) {
        const qint64 r = v.toLongLong();
        QTimer::singleShot(0, this, [this, gid, r] { setMode(gid, r); });
    });
    line->addWidget(mode);
    // The texts a language switch sets on the kept card, each with its key.
    using Text = QString (*)(const Translations&);
    QList<std::pair<QLabel*, Text>> labels;
    auto label = [&](Text text) {
        QLabel* l = keloLabel(text(t()), 14, 400, KeloColor::text, band);
        labels.append({l, text});
        return l;
    };
    const Text noLimitText = [](const Translations& x) { return x.goods.storeGoods.ingredientEditor.labels.noLimit; };
    KeloFormSelect* def = nullptr;
    if (group.required == 1) {
        line->addWidget(label([](const Translations& x) { return x.goods.storeGoods.ingredientEditor.labels.defaultOption; }));
        QList<KeloFormSelectOption> options;
        for (const GoodsExtraStruct& v : group.values) options.append({v.name, v.id});
        def = new KeloFormSelect({.options = options, .value = group.defaultId ? QVariant(*group.defaultId) : QVariant(),
                                        .size = {213, 38}, .placeholder = t().common.select},
                                       band);
        def->setObjectName(u"ingredientDefault"_s);
        connect(def, &KeloFormSelect::changed, this, [this, gid](const QVariant& v, const QVariant&) {
            if (GoodsExtraList* g = groupOf(gid)) g->defaultId = v.toLongLong();
        });
        line->addWidget(def);
    } else if (group.required == 0) {
        line->addWidget(label([](const Translations& x) { return x.goods.storeGoods.ingredientEditor.labels.selectableQty; }));
        auto count = [this, gid, band](const std::optional<qint64>& value, bool readOnly, const char* objectName,
                                       qint64 lowest, std::function<void(GoodsExtraList&, qint64)> store) {
            auto* input = new KeloFormInput({.value = value ? QString::number(*value) : QString(), .size = {80, 38},
                                             .keyboardType = KeloInputType::number, .readOnly = readOnly},
                                            band);
            input->setObjectName(QString::fromLatin1(objectName));
            connect(input, &KeloFormInput::changed, this, [this, gid, input, lowest, store](const QString& v) {
                const qint64 n = boundedCount(v, lowest);
                // An emptied minimum stays empty (0); other out-of-range entries show the bound.
                if (!(v.isEmpty() && lowest == 0) && QString::number(n) != v) input->controller()->setText(QString::number(n));
                if (GoodsExtraList* g = groupOf(gid)) store(*g, n);
            });
            return input;
        };
        line->addWidget(count(group.ingredientMin, false, "ingredientMin", 0, [](GoodsExtraList& g, qint64 n) { g.ingredientMin = n; }));
        line->addWidget(keloLabel(u"-"_s, 14, 400, KeloColor::text, band));
        line->addWidget(count(group.ingredientMax, group.ingredientLimit.value_or(false), "ingredientMax", 0,
                              [](GoodsExtraList& g, qint64 n) { g.ingredientMax = n; }));
        QLabel* noLimit = nullptr;
        line->addWidget(optionCheck(tr.labels.noLimit, group.ingredientLimit.value_or(false), [this, gid](bool on) {
            if (GoodsExtraList* g = groupOf(gid)) g->ingredientLimit = on;
            QTimer::singleShot(0, this, [this] { refresh(); });
        }, band, &noLimit));
        labels.append({noLimit, noLimitText});
        line->addSpacing(12);
        line->addWidget(label([](const Translations& x) { return x.goods.storeGoods.ingredientEditor.labels.maxPerItem; }));
        line->addWidget(count(group.everyIngredientMax, group.everyIngredientLimit.value_or(false), "ingredientEveryMax", 1,
                              [](GoodsExtraList& g, qint64 n) { g.everyIngredientMax = n; }));
        QLabel* everyNoLimit = nullptr;
        line->addWidget(optionCheck(tr.labels.noLimit, group.everyIngredientLimit.value_or(false), [this, gid](bool on) {
            if (GoodsExtraList* g = groupOf(gid)) g->everyIngredientLimit = on;
            QTimer::singleShot(0, this, [this] { refresh(); });
        }, band, &everyNoLimit));
        labels.append({everyNoLimit, noLimitText});
    }
    line->addSpacing(12);
    QLabel* hideAmount = nullptr;
    line->addWidget(optionCheck(tr.labels.hideAmount, group.noShowPrice.value_or(false), [this, gid](bool on) {
        if (GoodsExtraList* g = groupOf(gid)) g->noShowPrice = on;
        QTimer::singleShot(0, this, [this] { refresh(); });
    }, band, &hideAmount));
    labels.append({hideAmount, [](const Translations& x) { return x.goods.storeGoods.ingredientEditor.labels.hideAmount; }});
    line->addStretch(1);
    auto* del = new KeloGlyphButton(KeloIcon::delete_, 16, KeloColor::accent, band);
    del->setObjectName(u"ingredientGroupDelete"_s);
    del->setFixedSize(32, 32);
    connect(del, &KeloTapArea::tapped, this, [this, gid] { QTimer::singleShot(0, this, [this, gid] { removeGroup(gid); }); });
    line->addWidget(del);
    // Wider than the screen, the band scrolls sideways instead of squeezing its controls.
    band->setMinimumWidth(band->sizeHint().width());
    scroll->setWidget(band);
    // A language switch keeps the card: its texts are set where they are, and
    // the band takes the width the new texts need.
    onLocaleChanged(card, [band, mode, def, labels, modes](const Translations& texts) {
        for (const auto& [l, text] : labels) l->setText(text(texts));
        mode->setOptions(modes(texts));
        if (def) goodsEditorSelectPlaceholder(def, texts.common.select);
        // A checkbox's caption sits in a row of its own: that row takes its new width first.
        for (const auto& [l, text] : labels)
            if (l->parentWidget() != band && l->parentWidget()->layout()) l->parentWidget()->layout()->activate();
        band->setMinimumWidth(0);
        band->layout()->invalidate();
        band->setMinimumWidth(band->sizeHint().width());
    });
    cardColumn->addWidget(scroll);
    cardColumn->addWidget(optionChips(
        group, symbol, true, this,
        [this, gid](qint64 id) { QTimer::singleShot(0, this, [this, gid, id] { removeValue(gid, id); }); },
        [this, gid](qint64 id, qint64 r) { QTimer::singleShot(0, this, [this, gid, id, r] { setRecommend(gid, id, r); }); },
        [this, gid](int from, int to) { moveValue(gid, from, to); }));
    return card;
}

void StoreGoodsIngredientEditor::setMode(qint64 groupId, qint64 required) {
    GoodsExtraList* g = groupOf(groupId);
    if (!g) return;
    g->required = required;
    if (required == 1 && g->defaultId.value_or(0) < 1 && !g->values.isEmpty()) g->defaultId = g->values.first().id;
    refresh();
}

void StoreGoodsIngredientEditor::removeGroup(qint64 groupId) {
    if (!editor_ || !editor_->goodsInfo.ingredientList) return;
    editor_->goodsInfo.ingredientList->removeIf([&](const GoodsExtraList& g) { return g.id == groupId; });
    refresh();
}

void StoreGoodsIngredientEditor::removeValue(qint64 groupId, qint64 valueId) {
    if (!editor_ || !editor_->goodsInfo.ingredientList) return;
    optionRemoveValue(*editor_->goodsInfo.ingredientList, groupId, valueId);
    refresh();
}

void StoreGoodsIngredientEditor::setRecommend(qint64 groupId, qint64 valueId, qint64 recommend) {
    if (!editor_ || !editor_->goodsInfo.ingredientList) return;
    optionSetRecommend(*editor_->goodsInfo.ingredientList, groupId, valueId, recommend);
    refresh();
}

void StoreGoodsIngredientEditor::moveGroup(int from, int to) {
    if (!editor_ || !editor_->goodsInfo.ingredientList) return;
    optionMove(*editor_->goodsInfo.ingredientList, from, to);
    refresh();
}

void StoreGoodsIngredientEditor::moveValue(qint64 groupId, int from, int to) {
    if (!editor_ || !editor_->goodsInfo.ingredientList) return;
    optionMoveValue(*editor_->goodsInfo.ingredientList, groupId, from, to);
    refresh();
}

void StoreGoodsIngredientEditor::openSelector() {
    if (!editor_) return;
    QPointer<StoreGoodsIngredientEditor> self(this);
    KeloNavigator::showDialog(this, new GoodsIngredientSelector(editor_->goodsInfo.ingredientList.value_or(QList<GoodsExtraList>{}),
                                                                [self](const QList<GoodsExtraList>& groups) {
                                                                    if (self) self->applySelected(groups);
                                                                }));
}

void StoreGoodsIngredientEditor::applySelected(const QList<GoodsExtraList>& groups) {
    if (!editor_) return;
    editor_->goodsInfo.ingredientList = groups;
    refresh();
}

}  // namespace kelo

#include "moc_store_goods_option_editors.cpp"
