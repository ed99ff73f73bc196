#include "pages/goods/store_goods/editor/widgets/goods_spec_selector.h"

#include "i18n/translations.h"
#include "pages/goods/store_goods/editor/state/store_goods_editor_notifier.h"
#include "pages/goods/store_goods/widgets/store_goods_spec.h"
#include "pages/goods/store_goods/widgets/store_goods_values_creator.h"
#include "provider/provider_scope.h"
#include "utils/json/model.h"
#include "widgets/common/kelo_form_item.h"
#include "widgets/common/kelo_navigator.h"

#include <QTimer>

using namespace Qt::StringLiterals;

namespace kelo {

using namespace store_goods;

namespace {

GoodsExtraStruct specChosenEntry(const GoodsSpecListStruct& value) {
    return GoodsExtraStruct{.id = value.id, .parentId = std::nullopt, .name = value.name, .price = std::nullopt, .recommend = 0};
}

}  // namespace

GoodsSpecSelector::GoodsSpecSelector(const GoodsExtraList& spec, std::function<void(const GoodsExtraList&)> onConfirm,
                                     QWidget* parent)
    : GoodsSelectorDialog(t().goods.storeGoods.specSelector.title, parent), onConfirm_(std::move(onConfirm)) {
    setObjectName(u"GoodsSpecSelector"_s);
    // The goods record stays untouched until Confirm; the template's placeholders are no choice.
    if (auto copy = json::copy(spec)) selected_ = std::move(copy).value();
    selected_.values.removeIf([](const GoodsExtraStruct& v) { return v.id <= 0; });
    rebuild();
}

GoodsSpecListStruct* GoodsSpecSelector::groupOf(qint64 id) {
    for (GoodsSpecListStruct& g : list_)
        if (g.id == id) return &g;
    return nullptr;
}

void GoodsSpecSelector::handleSpecListGet() {
    QList<qint64> noted;
    for (const GoodsExtraStruct& v : selected_.values) noted << v.id;
    api_.storeSpecListGet(9999, storeId_, brand_).then(this, [this, noted](const Result<StoreSpecsInterface>& r) {
        loaded_ = true;
        if (!r || r->code != 0) return rebuild();
        list_ = r->data ? r->data->list : QList<GoodsSpecListStruct>{};
        if (!list_.isEmpty() && (!current_ || !groupOf(*current_)))
            current_ = selected_.id > 0 && groupOf(selected_.id) ? selected_.id : list_.first().id;
        if (GoodsSpecListStruct* g = groupOf(selected_.id); g && g->children)
            for (GoodsSpecListStruct& v : *g->children) v.selected = noted.contains(v.id);
        rebuild();
    });
}

void GoodsSpecSelector::handleSpecChoose(qint64 valueId, bool checked) {
    if (!current_) return;
    GoodsSpecListStruct* group = groupOf(*current_);
    if (!group || !group->children) return;
    GoodsSpecListStruct* value = nullptr;
    for (GoodsSpecListStruct& v : *group->children)
        if (v.id == valueId) value = &v;
    if (!value) return;
    // The only chosen value cannot be unticked: a choice never drops to nothing this way.
    if (!checked && value->selected.value_or(false) && selected_.values.size() <= 1) return;
    value->selected = checked;
    GoodsExtraStruct entry = specChosenEntry(*value);
    for (const GoodsExtraStruct& v : selected_.values)
        if (v.id == valueId) entry = v;
    if (group->id == selected_.id) {
        if (checked) selected_.values.append(entry);
        else selected_.values.removeIf([&](const GoodsExtraStruct& v) { return v.id == valueId; });
    } else {
        selected_ = GoodsExtraList{.id = group->id, .name = group->name, .values = {entry}};
        for (GoodsSpecListStruct& g : list_)
            if (g.id != group->id && g.children)
                for (GoodsSpecListStruct& v : *g.children) v.selected = false;
    }
    rebuild();
}

void GoodsSpecSelector::handleSpecRemove(qint64 id) {
    selected_.values.removeIf([&](const GoodsExtraStruct& v) { return v.id == id; });
    for (GoodsSpecListStruct& g : list_)
        if (g.children)
            for (GoodsSpecListStruct& v : *g.children)
                if (v.id == id) v.selected = false;
    rebuild();
}

void GoodsSpecSelector::selectSpecGroup(qint64 groupId) {
    GoodsSpecListStruct* group = groupOf(groupId);
    if (!group) return;
    for (GoodsSpecListStruct& g : list_)
        if (g.children)
            for (GoodsSpecListStruct& v : *g.children) v.selected = false;
    current_ = groupId;
    selected_ = GoodsExtraList{.id = group->id, .name = group->name};
    if (group->children)
        for (GoodsSpecListStruct& v : *group->children) {
            v.selected = true;
            selected_.values.append(specChosenEntry(v));
        }
    rebuild();
}

Future<Result<StoreSpecCreateInterface>> GoodsSpecSelector::specCreate(const QString& name, qint64 parentId) {
    GoodsSpecStruct spec;
    spec.name = name;
    spec.parentId = parentId;
    spec.storeId = storeId_;
    return api_.storeSpecCreate(spec, brand_);
}

void GoodsSpecSelector::createSpecValue(const QString& name) {
    if (!current_) return;
    const qint64 groupId = *current_;
    specCreate(name, groupId).then(this, [this, name, groupId](const Result<StoreSpecCreateInterface>& r) {
        if (!r || r->code != 0) return;
        GoodsSpecListStruct* group = groupOf(groupId);
        if (!group) return;
        GoodsSpecListStruct value{.id = createdId(r->data).value_or(0), .name = name, .parentId = groupId,
                                  .storeId = storeId_, .selected = true};
        if (!group->children) group->children = QList<GoodsSpecListStruct>{};
        group->children->prepend(value);
        if (selected_.id != groupId) {
            for (GoodsSpecListStruct& g : list_)
                if (g.id != groupId && g.children)
                    for (GoodsSpecListStruct& v : *g.children) v.selected = false;
            selected_ = GoodsExtraList{.id = groupId, .name = group->name};
        }
        selected_.values.append(specChosenEntry(value));
        current_ = groupId;
        rebuild();
    });
}

void GoodsSpecSelector::createSpecGroup(const QList<QString>& names) {
    if (names.isEmpty() || names.first().trimmed().isEmpty() || busy_) return;
    busy_ = true;
    const QString groupName = names.first().trimmed();
    QList<QString> values;
    for (qsizetype i = 1; i < names.size(); ++i)
        if (!names[i].trimmed().isEmpty()) values << names[i].trimmed();
    specCreate(groupName, 0).then(this, [this, groupName, values](const Result<StoreSpecCreateInterface>& r) {
        if (!r || r->code != 0) {
            busy_ = false;
            return;
        }
        const qint64 groupId = createdId(r->data).value_or(0);
        list_.prepend(GoodsSpecListStruct{.children = QList<GoodsSpecListStruct>{}, .id = groupId, .name = groupName,
                                          .storeId = storeId_});
        current_ = groupId;
        for (GoodsSpecListStruct& g : list_)
            if (g.id != groupId && g.children)
                for (GoodsSpecListStruct& v : *g.children) v.selected = false;
        selected_ = GoodsExtraList{.id = groupId, .name = groupName};
        rebuild();
        // The values one after the other, each after the previous answer; a refused one is left out.
        auto next = std::make_shared<std::function<void(qsizetype)>>();
        QPointer<GoodsSpecSelector> self(this);
        *next = [self, values, groupId, next](qsizetype i) {
            if (!self) return;
            if (i >= values.size()) {
                self->busy_ = false;
                self->rebuild();
                *next = nullptr;
                return;
            }
            const QString name = values[i];
            self->specCreate(name, groupId).then(self, [self, name, groupId, next, i](const Result<StoreSpecCreateInterface>& v) {
                if (v && v->code == 0)
                    if (GoodsSpecListStruct* g = self->groupOf(groupId)) {
                        GoodsSpecListStruct value{.id = createdId(v->data).value_or(0), .name = name, .parentId = groupId,
                                                  .storeId = self->storeId_, .selected = true};
                        g->children->append(value);
                        self->selected_.values.append(specChosenEntry(value));
                    }
                if (*next) (*next)(i + 1);
            });
        };
        (*next)(0);
    });
}

void GoodsSpecSelector::confirm() {
    bool valid = !selected_.values.isEmpty();
    for (const GoodsExtraStruct& v : selected_.values) valid = valid && v.id != -1;
    if (!valid) {
        KeloNavigator::showToast(this, t().goods.storeGoods.specSelector.selectSpec);
        return;
    }
    const auto done = onConfirm_;
    const GoodsExtraList chosen = selected_;
    KeloNavigator::pop(this);
    if (done) done(chosen);
}

void GoodsSpecSelector::rebuild() {
    const auto& tr = t().goods.storeGoods.specSelector;
    QPointer<GoodsSpecSelector> self(this);
    // Left: the groups.
    QList<QWidget*> groupRows;
    for (const GoodsSpecListStruct& g : list_) {
        auto* item = new GoodsSelectorListItem(g.name, current_ == g.id);
        const qint64 id = g.id;
        connect(item, &KeloTapArea::tapped, this, [this, id] { QTimer::singleShot(0, this, [this, id] { selectSpecGroup(id); }); });
        groupRows << item;
    }
    GoodsSelectorCreateButton* createGroup = nullptr;
    if (canCreate_) {
        createGroup = new GoodsSelectorCreateButton(tr.createSpec);
        connect(createGroup, &KeloTapArea::tapped, this, [this, self] {
            StoreGoodsValuesCreator::show(this, StoreGoodsValueCreatorType::spec, [self](const QList<QString>& names) {
                if (self) self->createSpecGroup(names);
            });
        });
    }
    auto* left = new GoodsSelectorPanel(tr.spec, groupRows.isEmpty() ? goodsSelectorEmpty(tr.noSpec) : goodsSelectorList(groupRows),
                                        createGroup);
    // Middle: the values of the current group.
    QWidget* valueRows = nullptr;
    const int valueOffset = middleOffsetFor(current_);
    if (current_)
        if (GoodsSpecListStruct* g = groupOf(*current_); g && g->children && !g->children->isEmpty())
            valueRows = goodsSelectorValueList<GoodsSpecListStruct>(
                *g->children, [](const GoodsSpecListStruct& v) { return v.name; }, [](const GoodsSpecListStruct& v) { return v.id; },
                this, [this](qint64 id, bool on) { handleSpecChoose(id, on); }, valueOffset);
    GoodsSelectorCreateButton* createValue = nullptr;
    if (canCreate_ && current_) {
        createValue = new GoodsSelectorCreateButton(tr.newSpecValue);
        connect(createValue, &KeloTapArea::tapped, this, [this, self] {
            KeloFormValueEditor::show(this, {.title = t().goods.storeGoods.specSelector.newSpecValue, .maxLength = 10,
                                             .onConfirm = [self](const QString& name) {
                                                 if (self) self->createSpecValue(name);
                                             }});
        });
    }
    auto* middle = new GoodsSelectorPanel(tr.specValue, valueRows ? valueRows : goodsSelectorEmpty(tr.noSpecValue), createValue);
    // Right: the choice.
    QList<QWidget*> chosenRows;
    if (!selected_.values.isEmpty()) {
        auto* head = new GoodsSelectorListItem(selected_.name, current_ == selected_.id, true);
        const qint64 gid = selected_.id;
        connect(head, &KeloTapArea::tapped, this, [this, gid] {
            if (!groupOf(gid)) return;
            current_ = gid;
            QTimer::singleShot(0, this, [this] { rebuild(); });
        });
        chosenRows << head;
        for (const GoodsExtraStruct& v : selected_.values) {
            KeloTapArea* close = selected_.values.size() >= 2 ? goodsSelectorIconButton(true) : nullptr;
            if (close) {
                const qint64 id = v.id;
                connect(close, &KeloTapArea::tapped, this, [this, id] { QTimer::singleShot(0, this, [this, id] { handleSpecRemove(id); }); });
            }
            chosenRows << new GoodsSelectorListItem(v.name, false, false, 16, close);
        }
    }
    auto* right = new GoodsSelectorPanel(QString(),
                                         chosenRows.isEmpty() ? goodsSelectorEmpty(tr.noSelectedSpec) : goodsSelectorList(chosenRows),
                                         nullptr, tr.selectedCount(QString::number(selected_.values.size())));
    setPanels(left, middle, right);
}

}  // namespace kelo

#include "moc_goods_spec_selector.cpp"
