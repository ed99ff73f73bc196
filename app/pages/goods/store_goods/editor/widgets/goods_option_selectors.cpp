/*
 * Two pickers, one for attributes and one for add-ons, let the user tick values group by group
 * across three panels: the groups, the current group's values, and the choice so far. Each works
 * on copies of the groups it is given and hands the result back when confirm runs. A read fills
 * list_ and derives its ticks from selected_; from then on taps, removals and creates have to
 * change both together, because the second panel draws from one and the third from the other.
 * Those paths end in refresh, which rebuilds the panels from list_, current_ and selected_.
 * Creates pass through lostCreates_, so repeating one whose answer was lost reads the list first.
 */
#include "pages/goods/store_goods/editor/widgets/goods_option_selectors.h"

#include "i18n/translations.h"
#include "pages/goods/store_goods/editor/state/store_goods_editor_notifier.h"
#include "pages/goods/store_goods/editor/widgets/goods_ingredient_creator.h"
#include "pages/goods/store_goods/widgets/store_goods_spec.h"
#include "pages/goods/store_goods/widgets/store_goods_values_creator.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "utils/json/model.h"
#include "widgets/common/kelo_form_item.h"
#include "widgets/common/kelo_navigator.h"

#include <QTimer>

using namespace Qt::StringLiterals;

namespace kelo {

using namespace store_goods;

namespace {

// The pickers' copies: each group through its JSON form, so the record stays untouched.
QList<GoodsExtraList> optionCopies(const QList<GoodsExtraList>& groups) {
    // A group whose copy fails is left out, so the result can be shorter than the input; the
    // others keep their order.
    QList<GoodsExtraList> out;
    for (const GoodsExtraList& g : groups)
        if (auto copy = json::copy(g)) out << std::move(copy).value();
    return out;
}

// An add-on's row text: its name, two spaces and its price without trailing zeros.
QString optionPriceLabel(const QString& name, double price, const QString& symbol) {
    return name + u"  "_s + CurrencyFormat::format(Number(price), {.dropZero = true, .symbol = symbol});
}

// The choice panel's rows: each chosen group (a tap shows its values, its
// delete removes it) and its values under it (each with a close), keyed by
// group and value so an answer keeps the rows.
QList<GoodsSelectorRow> optionChoiceRows(const QList<GoodsExtraList>& selected, std::optional<qint64> current,
                                         const std::function<QString(const GoodsExtraStruct&)>& label,
                                         const std::function<void(qint64)>& selectGroup,
                                         const std::function<void(qint64)>& removeGroup,
                                         const std::function<void(qint64, qint64)>& removeValue) {
    QList<GoodsSelectorRow> rows;
    for (const GoodsExtraList& g : selected) {
        // The id is copied because the row's callbacks run long after this loop, when the group
        // itself may have been removed from the list.
        const qint64 gid = g.id;
        // With no current group the comparison is false for each id, so no group row is marked.
        rows << GoodsSelectorRow{.key = u"g"_s + QString::number(gid), .title = g.name, .selected = current == gid,
                                 .bold = true, .trailing = GoodsSelectorRow::Trailing::remove,
                                 .onTap = [selectGroup, gid] { selectGroup(gid); },
                                 .onTrailing = [removeGroup, gid] { removeGroup(gid); }};
        for (const GoodsExtraStruct& v : g.values) {
            const qint64 vid = v.id;
            // The group id is part of the key, so one value id under two groups still gives two
            // rows: value 3 of group 7 is "v7:3" and of group 8 "v8:3", while the group rows are
            // "g7" and "g8".
            rows << GoodsSelectorRow{.key = u"v%1:%2"_s.arg(gid).arg(vid), .title = label(v), .indent = 16,
                                     .trailing = GoodsSelectorRow::Trailing::close,
                                     .onTrailing = [removeValue, gid, vid] { removeValue(gid, vid); }};
        }
    }
    return rows;
}

// Counts values, not groups: two groups holding 2 and 3 values give 5, and a group without values
// adds nothing.
qsizetype optionChosenCount(const QList<GoodsExtraList>& selected) {
    qsizetype count = 0;
    for (const GoodsExtraList& g : selected) count += g.values.size();
    return count;
}

}  // namespace

// ---- attributes

GoodsAttrSelector::GoodsAttrSelector(const QList<GoodsExtraList>& groups,
                                     std::function<void(const QList<GoodsExtraList>&)> onConfirm, QWidget* parent)
    : GoodsSelectorDialog(t().goods.storeGoods.attrSelector.title, parent), selected_(optionCopies(groups)),
      onConfirm_(std::move(onConfirm)) {
    // The first refresh runs before anything is read, so the third panel can already show the
    // copied choice while the group list is still empty.
    setObjectName(u"GoodsAttrSelector"_s);
    refresh();
}

// The pointer leads into list_ and is null for an unknown id. A read replaces list_ and a create
// prepends to it, so the pointer must not be kept across either; look the group up again instead.
GoodsAttributeListStruct* GoodsAttrSelector::groupOf(qint64 id) {
    for (GoodsAttributeListStruct& g : list_)
        if (g.id == id) return &g;
    return nullptr;
}

// Reads the attribute groups and lays the current choice over them as ticks. The future gives true
// when the answer was taken and false otherwise, which is what lostCreates_ needs to know before
// it relies on shown.
Future<bool> GoodsAttrSelector::handleAttrListGet() {
    QList<qint64> groupIds, valueIds;
    for (const GoodsExtraList& g : selected_) {
        groupIds << g.id;
        for (const GoodsExtraStruct& v : g.values) valueIds << v.id;
    }
    Promise<bool> done;
    api_.storeAttrListGet(storeId_, brand_)
        .then(this, [this, groupIds, valueIds, done](const ApiOutcome<StoreGoodsAttrLsInterface>& outcome) {
            loaded_ = true;
            done.resolve(outcome.taken() != nullptr);
            const auto* r = outcome.taken();
            // After a failed read list_ and current_ stay as they were, so groups loaded earlier
            // remain usable.
            if (!r) return refresh();
            list_ = r->data ? r->data->list : QList<GoodsAttributeListStruct>{};
            // The first group is opened just when none is open, so reading again after a lost
            // create does not move the user to another group.
            if (!current_ && !list_.isEmpty()) current_ = list_.first().id;
            // The answer's own ticks are overwritten for chosen groups. With group 5 chosen
            // holding value 12, value 12 of that group becomes ticked and its value 13 unticked;
            // groups outside the choice are left as they arrived.
            for (GoodsAttributeListStruct& g : list_)
                if (groupIds.contains(g.id) && g.children)
                    for (GoodsAttributeListStruct& v : *g.children) v.selected = valueIds.contains(v.id);
            refresh();
        });
    return done.future();
}

// The key holds the parent as well as the name, so "Large" under group 5 and "Large" under group 6
// count as different creates. A parentId of 0 stands for a group rather than a value.
Json GoodsAttrSelector::lostKey(const QString& name, qint64 parentId) const {
    return LostCreates::key(
        u"attribute",
        Json::object({{u"name"_s, Json(name)}, {u"parentId"_s, Json(parentId)}, {u"isStoreAddBrand"_s, Json(brand_)}}));
}

// Tells from the list last read whether a create took effect: parentId 0 looks for a group of that
// name, another id for a value inside that group. Names must match exactly, and a group without
// children counts as having no values.
bool GoodsAttrSelector::shown(const QString& name, qint64 parentId) {
    for (const GoodsAttributeListStruct& g : list_) {
        if (parentId == 0 && g.name == name) return true;
        if (g.id == parentId)
            for (const GoodsAttributeListStruct& v : g.children.value_or(QList<GoodsAttributeListStruct>{}))
                if (v.name == name) return true;
    }
    return false;
}

// A tick is kept twice, on the value in list_ and as an entry in selected_, and both are changed
// here.
void GoodsAttrSelector::handleAttrChoose(qint64 valueId, bool checked) {
    if (!current_) return;
    GoodsAttributeListStruct* group = groupOf(*current_);
    if (!group || !group->children) return;
    for (GoodsAttributeListStruct& v : *group->children) {
        if (v.id != valueId) continue;
        v.selected = checked;
        // An attribute entry carries its group's id and no price; an add-on's entry does the
        // reverse.
        const GoodsExtraStruct entry{.id = v.id, .parentId = group->id, .name = v.name, .price = std::nullopt, .recommend = 0};
        auto it = std::find_if(selected_.begin(), selected_.end(), [&](const GoodsExtraList& g) { return g.id == group->id; });
        if (it != selected_.end()) {
            if (checked) it->values.append(entry);
            else it->values.removeIf([&](const GoodsExtraStruct& e) { return e.id == valueId; });
            // A chosen group may not stay behind empty: if group 5 holds just value 12, unticking
            // 12 removes group 5 too. The iterator is invalid after the erase and must not be used
            // below it.
            if (it->values.isEmpty()) selected_.erase(it);
        } else if (checked) {
            // The first tick in a group opens its entry in the choice. Unticking a value whose
            // group has no entry changes nothing here.
            selected_.append(GoodsExtraList{.id = group->id, .name = group->name, .values = {entry}});
        }
    }
    refresh();
}

// Reached from the first panel and from the chosen groups in the third. The id may therefore name
// a group that list_ does not hold; refresh then shows an empty value list for it.
void GoodsAttrSelector::selectAttrGroup(qint64 groupId) {
    current_ = groupId;
    refresh();
}

// The choice and the tick are cleared independently, so a value can still be removed when its
// group is not in list_.
void GoodsAttrSelector::removeAttrValue(qint64 groupId, qint64 valueId) {
    for (GoodsExtraList& g : selected_)
        if (g.id == groupId) g.values.removeIf([&](const GoodsExtraStruct& e) { return e.id == valueId; });
    if (GoodsAttributeListStruct* c = groupOf(groupId); c && c->children)
        for (GoodsAttributeListStruct& v : *c->children)
            if (v.id == valueId) v.selected = false;
    // The emptied group goes after the loop above, because removing it inside would invalidate the
    // iteration over selected_.
    selected_.removeIf([&](const GoodsExtraList& g) { return g.id == groupId && g.values.isEmpty(); });
    refresh();
}

// Besides dropping the entry, this unticks the group's values; otherwise the second panel would go
// on showing them as chosen.
void GoodsAttrSelector::removeAttrGroup(qint64 groupId) {
    selected_.removeIf([&](const GoodsExtraList& g) { return g.id == groupId; });
    if (GoodsAttributeListStruct* c = groupOf(groupId); c && c->children)
        for (GoodsAttributeListStruct& v : *c->children) v.selected = false;
    refresh();
}

// Groups and values are created by the same call: parentId 0 makes a group, a group's id makes a
// value within it.
Future<ApiOutcome<StoreAttrCreateInterface>> GoodsAttrSelector::attrCreate(const QString& name, qint64 parentId) {
    GoodsAttributeStruct attr;
    attr.name = name;
    attr.parentId = parentId;
    attr.storeId = storeId_;
    return api_.storeAttrCreate(attr, brand_);
}

// The first text names the group and the rest name its values. The group is created first because
// each value needs its id as parent; the values then follow one by one. While busy_ is set, a
// further call is ignored.
void GoodsAttrSelector::createAttrGroup(const QList<QString>& texts) {
    if (texts.isEmpty() || texts.first().trimmed().isEmpty() || busy_) return;
    busy_ = true;
    const QString groupName = texts.first().trimmed();
    QList<QString> values;
    // Blank texts are skipped and the others trimmed: "Ice", " less ", "", "none" gives group
    // "Ice" with the values "less" and "none".
    for (qsizetype i = 1; i < texts.size(); ++i)
        if (!texts[i].trimmed().isEmpty()) values << texts[i].trimmed();
    // Records whether the create was really sent. If it was, the chain of values may still be
    // running when run's future resolves, so the chain releases busy_ itself; if run ended without
    // sending, the last handler has to release it. The flag is shared because both lambdas outlive
    // this call.
    auto sending = std::make_shared<bool>(false);
    lostCreates_
        .run(
            this, lostKey(groupName, 0), groupName, [this] { return handleAttrListGet(); },
            [this, groupName] { return shown(groupName, 0); },
            [this, groupName, values, sending](const CreateSent& sent) {
                *sending = true;
                attrCreate(groupName, 0)
                    .then(this, [this, groupName, values, sent](const ApiOutcome<StoreAttrCreateInterface>& outcome) {
                        // Reported ahead of the early return below, so that run learns of a
                        // refused or lost create as well as a successful one.
                        sent(outcome.taken() != nullptr, outcome.unknown() != nullptr);
                        const auto* r = outcome.taken();
                        if (!r) {
                            // Lost: the groups are read to show what the store holds.
                            if (outcome.unknown()) handleAttrListGet();
                            // No value will be created without its group, so the end of the chain
                            // is never reached and busy_ must be released here.
                            busy_ = false;
                            return;
                        }
                        const qint64 groupId = createdId(r->data).value_or(0);
                        // The new group is entered locally rather than read back. Its children
                        // start as an empty list, not an absent one, because the steps below
                        // dereference it without a check.
                        list_.prepend(GoodsAttributeListStruct{.children = QList<GoodsAttributeListStruct>{},
                                                               .id = groupId,
                                                               .name = groupName,
                                                               .storeId = storeId_});
                        current_ = groupId;
                        // Each value's answer starts the next step, so the step is stored where
                        // its own callback can reach it. It thereby holds a shared pointer to
                        // itself; emptying the function in the last step breaks that cycle and
                        // lets it be freed.
                        auto next = std::make_shared<std::function<void(qsizetype)>>();
                        auto lostNames = std::make_shared<QStringList>();
                        QPointer<GoodsAttrSelector> self(this);
                        *next = [self, values, groupId, groupName, next, lostNames](qsizetype i) {
                            if (!self) return;
                            // Past the last value the group is entered into the choice. A group
                            // created without values arrives here at once with i = 0; it is
                            // opened, but not chosen.
                            if (i >= values.size()) {
                                // Lost values are gathered and told in one message at the end
                                // instead of one for each value.
                                if (!lostNames->isEmpty()) LostCreates::tell(lostNames->join(u"、"_s));
                                // An entry already present under this id is replaced, so the group
                                // does not appear twice in the choice.
                                self->selected_.removeIf([&](const GoodsExtraList& g) { return g.id == groupId; });
                                GoodsExtraList chosen{.id = groupId, .name = groupName};
                                // The choice is built from what list_ now holds, not from the
                                // names asked for. If three values were asked for and the second
                                // was refused, the first and third are chosen.
                                if (GoodsAttributeListStruct* g = self->groupOf(groupId))
                                    for (const GoodsAttributeListStruct& v : *g->children)
                                        chosen.values.append({.id = v.id,
                                                              .parentId = groupId,
                                                              .name = v.name,
                                                              .price = std::nullopt,
                                                              .recommend = 0});
                                if (!chosen.values.isEmpty()) self->selected_.append(chosen);
                                self->refresh();
                                // Released only once the last value has been answered, so a second
                                // group cannot be started between the values of this one.
                                self->busy_ = false;
                                *next = nullptr;
                                return;
                            }
                            const QString name = values[i];
                            // One request at a time: the next value is sent after this one is
                            // answered, so the values are created in the order they were typed.
                            self->attrCreate(name, groupId)
                                .then(self, [self, name, groupId, next, i,
                                             lostNames](const ApiOutcome<StoreAttrCreateInterface>& outcome) {
                                    if (outcome.unknown()) {
                                        // These creates bypass run, so the lost one is recorded by
                                        // hand. The key is the one createAttrValue builds, so
                                        // adding the same name to this group later reads the list
                                        // before sending.
                                        self->lostCreates_.keep(self->lostKey(name, groupId));
                                        lostNames->append(name);
                                    }
                                    // A refused or lost value is not added to the group, and the
                                    // chain goes on with the next one either way.
                                    if (const auto* v = outcome.taken())
                                        if (GoodsAttributeListStruct* g = self->groupOf(groupId))
                                            g->children->append({.id = createdId(v->data).value_or(0),
                                                                 .name = name,
                                                                 .parentId = groupId,
                                                                 .storeId = self->storeId_,
                                                                 .selected = true});
                                    if (*next) (*next)(i + 1);
                                });
                        };
                        (*next)(0);
                    });
            })
        .then(this, [this, sending](bool) {
            if (!*sending) busy_ = false;
        });
}

// Adds one value to the current group and chooses it at once.
void GoodsAttrSelector::createAttrValue(const QString& name) {
    if (!current_) return;
    // The group is fixed at the start: the user may open another one while the request is on its
    // way, and the value must still land where it was created.
    const qint64 groupId = *current_;
    lostCreates_.run(
        this, lostKey(name, groupId), name, [this] { return handleAttrListGet(); },
        [this, name, groupId] { return shown(name, groupId); },
        [this, name, groupId](const CreateSent& sent) {
            attrCreate(name, groupId)
                .then(this, [this, name, groupId, sent](const ApiOutcome<StoreAttrCreateInterface>& outcome) {
                    sent(outcome.taken() != nullptr, outcome.unknown() != nullptr);
                    // Lost: the groups are read to show what the store holds.
                    if (outcome.unknown()) handleAttrListGet();
                    const auto* r = outcome.taken();
                    if (!r) return;
                    // Looked up after the answer, not before the request, since a read in between
                    // may have replaced list_. If the group is gone there is nothing to attach the
                    // value to.
                    GoodsAttributeListStruct* group = groupOf(groupId);
                    if (!group) return;
                    const qint64 id = createdId(r->data).value_or(0);
                    // A group may have been read without children; it needs a list before the
                    // value can be put in.
                    if (!group->children) group->children = QList<GoodsAttributeListStruct>{};
                    group->children->prepend(
                        {.id = id, .name = name, .parentId = groupId, .storeId = storeId_, .selected = true});
                    // The value was entered ticked, so it must be in the choice too. If it is the
                    // group's first chosen value, the group's entry is made now.
                    auto it = std::find_if(selected_.begin(), selected_.end(),
                                           [&](const GoodsExtraList& g) { return g.id == groupId; });
                    if (it == selected_.end())
                        it = selected_.insert(selected_.end(), GoodsExtraList{.id = groupId, .name = group->name});
                    it->values.append(
                        {.id = id, .parentId = groupId, .name = name, .price = std::nullopt, .recommend = 0});
                    refresh();
                });
        });
}

void GoodsAttrSelector::confirm() {
    // A group's default has to be one of its chosen values. With values 12 and 15, a default of 15
    // stays, while 9, whose value is no longer chosen, becomes 12. A default of -1 is kept as it
    // is, and an empty group is passed over.
    for (GoodsExtraList& g : selected_) {
        if (g.values.isEmpty()) continue;
        const bool chosen = std::any_of(g.values.begin(), g.values.end(), [&](const GoodsExtraStruct& v) { return g.defaultId == v.id; });
        if (!chosen && g.defaultId != -1) g.defaultId = g.values.first().id;
    }
    // Callback and result are copied to locals because closing may destroy the dialog, and the
    // callback runs after the pop.
    const auto done = onConfirm_;
    const QList<GoodsExtraList> chosen = selected_;
    KeloNavigator::pop(this);
    if (done) done(chosen);
}

// Rebuilds all three panels from the present state, so whoever changes that state has to call this
// afterwards.
void GoodsAttrSelector::refresh() {
    const auto& tr = t().goods.storeGoods.attrSelector;
    // The editors opened from here answer later, when the picker may already be closed; their
    // callbacks test this pointer first.
    QPointer<GoodsAttrSelector> self(this);
    QList<GoodsSelectorRow> left;
    for (const GoodsAttributeListStruct& g : list_) {
        const qint64 id = g.id;
        left << GoodsSelectorRow{.key = QString::number(id), .title = g.name, .selected = current_ == g.id,
                                 .onTap = [this, id] { selectAttrGroup(id); }};
    }
    panel(0)->setTitle(tr.attr);
    panel(0)->showRows(left, QString());
    panel(0)->setCreate(canCreate_ ? tr.createAttr : QString(), [this, self] {
        StoreGoodsValuesCreator::show(this, StoreGoodsValueCreatorType::attribute, [self](const QList<QString>& texts) {
            if (self) self->createAttrGroup(texts);
        });
    });
    panel(1)->setTitle(tr.attrValue);
    // Null when no group is open or the open one is not in list_; the second panel then receives
    // an empty list.
    GoodsAttributeListStruct* shown = current_ ? groupOf(*current_) : nullptr;
    goodsSelectorShowValues<GoodsAttributeListStruct>(
        panel(1), current_, shown && shown->children ? *shown->children : QList<GoodsAttributeListStruct>{},
        [](const GoodsAttributeListStruct& v) { return v.name; }, [](const GoodsAttributeListStruct& v) { return v.id; },
        [this](qint64 id, bool on) { handleAttrChoose(id, on); }, tr.noAttrValue);
    // A value needs a parent, so the create text is given only while a group is open, in addition
    // to the permission the first panel asks for.
    panel(1)->setCreate(canCreate_ && current_ ? tr.newAttrValue : QString(), [this, self] {
        if (!current_ || !groupOf(*current_)) return;
        KeloFormValueEditor::show(this, {.title = t().goods.storeGoods.attrSelector.newAttrValue, .maxLength = 10,
                                         .onConfirm = [self](const QString& name) {
                                             if (self) self->createAttrValue(name);
                                         }});
    });
    // Drawn from selected_ alone, so a chosen group that the read did not return is still shown
    // and can be removed.
    panel(2)->showRows(optionChoiceRows(
                           selected_, current_, [](const GoodsExtraStruct& v) { return v.name; },
                           [this](qint64 gid) { selectAttrGroup(gid); }, [this](qint64 gid) { removeAttrGroup(gid); },
                           [this](qint64 gid, qint64 vid) { removeAttrValue(gid, vid); }),
                       tr.noSelectedAttr);
    panel(2)->setTrailingText(tr.selectedCount(QString::number(optionChosenCount(selected_))));
}

// ---- add-ons

GoodsIngredientSelector::GoodsIngredientSelector(const QList<GoodsExtraList>& groups,
                                                 std::function<void(const QList<GoodsExtraList>&)> onConfirm, QWidget* parent)
    : GoodsSelectorDialog(t().goods.storeGoods.ingredientSelector.title, parent), selected_(optionCopies(groups)),
      onConfirm_(std::move(onConfirm)) {
    setObjectName(u"GoodsIngredientSelector"_s);
    refresh();
}

// The starting rules of a newly chosen category, shared by ticking an add-on and by creating one.
// With required at 0, confirm leaves the group's default alone.
GoodsExtraList GoodsIngredientSelector::newGroup(qint64 id, const QString& name) {
    return GoodsExtraList{.id = id, .ingredientMax = 0, .ingredientMin = 0, .ingredientLimit = true, .everyIngredientMax = 1,
                          .everyIngredientLimit = false, .name = name, .noShowPrice = false, .required = 0};
}

void GoodsIngredientSelector::load() {
    // The symbol is set before the list is requested, because the refresh after the answer builds
    // the price labels with it.
    symbol_ = CurrencyFormat::symbolByRef(ProviderScope::of(this));
    handleIngredientListGet();
}

QString GoodsIngredientSelector::label(const QString& name, double price) const { return optionPriceLabel(name, price, symbol_); }

// Ids are optional here, and a category without one matches no id. As with groupOf, the pointer is
// good only until list_ changes.
GoodsIngredientCategoryListStruct* GoodsIngredientSelector::categoryOf(qint64 id) {
    for (GoodsIngredientCategoryListStruct& c : list_)
        if (c.id == id) return &c;
    return nullptr;
}

Future<bool> GoodsIngredientSelector::handleIngredientListGet() {
    QList<qint64> groupIds, valueIds;
    for (const GoodsExtraList& g : selected_) {
        groupIds << g.id;
        for (const GoodsExtraStruct& v : g.values) valueIds << v.id;
    }
    StoreIngredientsCateLsReq req;
    req.hasIngredient = 1;
    req.page = 1;
    // All categories are asked for as a single page of 9999; no second page is requested.
    req.pageSize = 9999;
    req.storeId = storeId_;
    req.isStoreAddBrand = brand_;
    Promise<bool> done;
    api_.storeIngredientCateLsGet(req).then(
        this, [this, groupIds, valueIds,
               done](const ApiOutcome<BaseApiModelEx<BaseListModel<GoodsIngredientCategoryListStruct>>>& outcome) {
            loaded_ = true;
            done.resolve(outcome.taken() != nullptr);
            const auto* r = outcome.taken();
            if (!r) return refresh();
            list_ = r->data ? r->data->list : QList<GoodsIngredientCategoryListStruct>{};
            if (!current_ && !list_.isEmpty()) current_ = list_.first().id;
            // Ticks are set again from the choice, as for attributes, but an id may be absent: a
            // category without one is skipped, and an add-on without one is left unticked.
            for (GoodsIngredientCategoryListStruct& c : list_)
                if (c.id && groupIds.contains(*c.id) && c.goodsIngredientList)
                    for (auto& a : *c.goodsIngredientList) a.selected = a.id && valueIds.contains(*a.id);
            refresh();
        });
    return done.future();
}

// Follows handleAttrChoose, with the category's optional id checked first because the choice is
// keyed by it.
void GoodsIngredientSelector::handleIngredientChoose(qint64 addOnId, bool checked) {
    if (!current_) return;
    GoodsIngredientCategoryListStruct* c = categoryOf(*current_);
    if (!c || !c->goodsIngredientList || !c->id) return;
    for (auto& a : *c->goodsIngredientList) {
        if (a.id != addOnId) continue;
        a.selected = checked;
        // The price goes into the entry because the third panel labels chosen add-ons from the
        // choice, not from list_.
        const GoodsExtraStruct entry{.id = addOnId, .parentId = std::nullopt, .name = a.name, .price = a.price, .recommend = 0};
        auto it = std::find_if(selected_.begin(), selected_.end(), [&](const GoodsExtraList& g) { return g.id == *c->id; });
        if (it != selected_.end()) {
            if (checked) it->values.append(entry);
            else it->values.removeIf([&](const GoodsExtraStruct& e) { return e.id == addOnId; });
            // Unticking the last add-on takes its category out of the choice.
            if (it->values.isEmpty()) selected_.erase(it);
        } else if (checked) {
            GoodsExtraList g = newGroup(*c->id, c->name);
            g.values = {entry};
            selected_.append(g);
        }
    }
    refresh();
}

void GoodsIngredientSelector::selectIngredientGroup(qint64 categoryId) {
    current_ = categoryId;
    refresh();
}

// Clears the entry and the tick separately, so it also works for a category that list_ does not
// hold.
void GoodsIngredientSelector::removeIngredientValue(qint64 groupId, qint64 addOnId) {
    for (GoodsExtraList& g : selected_)
        if (g.id == groupId) g.values.removeIf([&](const GoodsExtraStruct& e) { return e.id == addOnId; });
    if (GoodsIngredientCategoryListStruct* c = categoryOf(groupId); c && c->goodsIngredientList)
        for (auto& a : *c->goodsIngredientList)
            if (a.id == addOnId) a.selected = false;
    // Only the category just touched is dropped when empty, and only once the loop over selected_
    // is finished.
    selected_.removeIf([&](const GoodsExtraList& g) { return g.id == groupId && g.values.isEmpty(); });
    refresh();
}

void GoodsIngredientSelector::removeIngredientGroup(qint64 groupId) {
    selected_.removeIf([&](const GoodsExtraList& g) { return g.id == groupId; });
    // The ticks in list_ are cleared as well, so the second panel agrees with the choice.
    if (GoodsIngredientCategoryListStruct* c = categoryOf(groupId); c && c->goodsIngredientList)
        for (auto& a : *c->goodsIngredientList) a.selected = false;
    refresh();
}

// Unlike an attribute group, a category is created alone with no values to follow, so busy_ is
// released in one place, when run's future resolves, whether or not anything was sent.
void GoodsIngredientSelector::createIngredientCategory(const QString& text) {
    const QString name = text.trimmed();
    if (name.isEmpty() || busy_) return;
    busy_ = true;
    lostCreates_
        .run(
            this,
            LostCreates::key(u"ingredientCategory", Json::object({{u"name"_s, Json(name)},
                                                                  {u"storeId"_s, Json(storeId_)},
                                                                  {u"isStoreAddBrand"_s, Json(brand_)}})),
            name, [this] { return handleIngredientListGet(); },
            [this, name] {
                // After a repeated create has read the categories again, an exact match of the
                // trimmed name means that the earlier one was made.
                return std::any_of(list_.begin(), list_.end(),
                                   [&](const GoodsIngredientCategoryListStruct& c) { return c.name == name; });
            },
            [this, name](const CreateSent& sent) {
                api_.storeIngredientCateCreate(name, storeId_, brand_)
                    .then(this, [this, name, sent](const ApiOutcome<BaseApiModelEx<BasePostModel>>& outcome) {
                        sent(outcome.taken() != nullptr, outcome.unknown() != nullptr);
                        // Lost: the categories are read to show what the store holds.
                        if (outcome.unknown()) handleIngredientListGet();
                        const auto* r = outcome.taken();
                        if (!r) return;
                        GoodsIngredientCategoryListStruct c;
                        c.id = r->data ? r->data->id : std::nullopt;
                        c.name = name;
                        c.storeId = storeId_;
                        // Present but empty, since a new category has no add-ons; ticking and
                        // adding both work on this list.
                        c.goodsIngredientList = QList<GoodsIngredientCategoryIngredientListStruct>{};
                        list_.prepend(c);
                        // The id is taken over as answered, so an answer without one leaves no
                        // category open.
                        current_ = c.id;
                        refresh();
                    });
            })
        .then(this, [this](bool) { busy_ = false; });
}

// Hands the work to GoodsIngredientCreator with the category fixed and no add-on id, which makes
// it a create. A saved add-on comes back through addCreated; a lost one causes the categories to
// be read again.
void GoodsIngredientSelector::createIngredientValue() {
    if (!current_) return;
    GoodsIngredientCategoryListStruct* c = categoryOf(*current_);
    if (!c) return;
    // Kept by value, so the saved add-on is filed under the category open at the tap, even if
    // another is open by the time it is saved.
    const qint64 categoryId = *current_;
    QPointer<GoodsIngredientSelector> self(this);
    KeloNavigator::showDialog(this,
                              new GoodsIngredientCreator({.categoryName = c->name,
                                                          .categoryId = categoryId,
                                                          .onSaved =
                                                              [self, categoryId](const GoodsIngredientStruct& saved) {
                                                                  if (self) self->addCreated(categoryId, saved);
                                                              },
                                                          .onLost =
                                                              [self] {
                                                                  if (self) self->handleIngredientListGet();
                                                              }}));
}

// The category is looked up again because list_ may have been read anew while the creator was
// open; if it is gone, the add-on is not entered.
void GoodsIngredientSelector::addCreated(qint64 categoryId, const GoodsIngredientStruct& saved) {
    GoodsIngredientCategoryListStruct* c = categoryOf(categoryId);
    if (!c) return;
    if (!c->goodsIngredientList) c->goodsIngredientList = QList<GoodsIngredientCategoryIngredientListStruct>{};
    c->goodsIngredientList->prepend({.id = saved.id, .name = saved.name, .price = saved.price, .selected = true});
    // The choice refers to add-ons by id, so one that came back without an id is not entered
    // there.
    if (saved.id) {
        auto it = std::find_if(selected_.begin(), selected_.end(), [&](const GoodsExtraList& g) { return g.id == categoryId; });
        if (it == selected_.end()) it = selected_.insert(selected_.end(), newGroup(categoryId, c->name));
        it->values.append({.id = *saved.id, .parentId = std::nullopt, .name = saved.name, .price = saved.price, .recommend = 0});
    }
    refresh();
}

void GoodsIngredientSelector::confirm() {
    // Only groups with required at 1 are given a default. With add-ons 4 and 9 and a default of 6,
    // such a group gets 4, whereas a group with required at 0 keeps its 6.
    for (GoodsExtraList& g : selected_) {
        if (g.required != 1 || g.values.isEmpty()) continue;
        const bool chosen = std::any_of(g.values.begin(), g.values.end(), [&](const GoodsExtraStruct& v) { return g.defaultId == v.id; });
        if (!chosen) g.defaultId = g.values.first().id;
    }
    // Copied before the pop for the same reason as in the attribute picker: the members may be
    // gone when the callback runs.
    const auto done = onConfirm_;
    const QList<GoodsExtraList> chosen = selected_;
    KeloNavigator::pop(this);
    if (done) done(chosen);
}

void GoodsIngredientSelector::refresh() {
    const auto& tr = t().goods.storeGoods.ingredientSelector;
    QPointer<GoodsIngredientSelector> self(this);
    QList<GoodsSelectorRow> left;
    for (const GoodsIngredientCategoryListStruct& c : list_) {
        const qint64 id = c.id.value_or(0);
        // The extra test of current_ matters because two empty optionals compare equal: without
        // it, a category lacking an id would be marked while none is open.
        left << GoodsSelectorRow{.key = QString::number(id), .title = c.name, .selected = current_ && current_ == c.id,
                                 .onTap = [this, id] { selectIngredientGroup(id); }};
    }
    panel(0)->setTitle(tr.ingredient);
    panel(0)->showRows(left, QString());
    panel(0)->setCreate(canCreate_ ? tr.createIngredient : QString(), [this, self] {
        KeloFormValueEditor::show(this, {.title = t().goods.storeGoods.ingredientSelector.newIngredient, .maxLength = 9999,
                                         .onConfirm = [self](const QString& name) {
                                             if (self) self->createIngredientCategory(name);
                                         }});
    });
    panel(1)->setTitle(tr.ingredientGoods);
    GoodsIngredientCategoryListStruct* shown = current_ ? categoryOf(*current_) : nullptr;
    // Copied so that the label function holds its own symbol and does not reach into the dialog.
    const QString symbol = symbol_;
    goodsSelectorShowValues<GoodsIngredientCategoryIngredientListStruct>(
        panel(1), current_,
        shown && shown->goodsIngredientList ? *shown->goodsIngredientList : QList<GoodsIngredientCategoryIngredientListStruct>{},
        [symbol](const GoodsIngredientCategoryIngredientListStruct& a) { return optionPriceLabel(a.name, a.price, symbol); },
        [](const GoodsIngredientCategoryIngredientListStruct& a) { return a.id.value_or(0); },
        [this](qint64 id, bool on) { handleIngredientChoose(id, on); }, tr.noIngredientGoods);
    // Offered only with a category open, because the creator is given that category and does not
    // let the user change it.
    panel(1)->setCreate(canCreate_ && current_ ? tr.createIngredientGoods : QString(), [this] { createIngredientValue(); });
    // Labels use the price stored with the choice; an entry without a price is shown with 0.
    panel(2)->showRows(optionChoiceRows(
                           selected_, current_, [this](const GoodsExtraStruct& v) { return label(v.name, v.price.value_or(0)); },
                           [this](qint64 gid) { selectIngredientGroup(gid); },
                           [this](qint64 gid) { removeIngredientGroup(gid); },
                           [this](qint64 gid, qint64 vid) { removeIngredientValue(gid, vid); }),
                       tr.noSelectedIngredient);
    // The number shown is that of chosen add-ons, not of their categories.
    panel(2)->setTrailingText(tr.selectedCount(QString::number(optionChosenCount(selected_))));
}

}  // namespace kelo

#include "moc_goods_option_selectors.cpp"
