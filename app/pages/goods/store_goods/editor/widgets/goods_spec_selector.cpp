/*
 * Lets a user pick one spec group and some of its values, keeping the choice in selected_ and
 * mirroring it as ticks on the fetched groups in list_. Each handler changes both sides and then
 * calls refresh(), which redraws the three panels from list_, current_ and selected_. The group
 * being viewed (current_) may differ from the group chosen (selected_.id) until a value is ticked.
 * Creates pass through lostCreates_, so that repeating one whose answer was lost first reads the
 * groups again. Nothing reaches the caller before confirm().
 */
#include "pages/goods/store_goods/editor/widgets/goods_spec_selector.h"

#include "i18n/translations.h"
#include "pages/goods/store_goods/editor/state/store_goods_editor_notifier.h"
#include "pages/goods/store_goods/widgets/store_goods_spec.h"
#include "pages/goods/store_goods/widgets/store_goods_values_creator.h"
#include "provider/provider_scope.h"
#include "utils/json/model.h"
#include "widgets/common/kelo_form_item.h"
#include "widgets/common/kelo_navigator.h"


using namespace Qt::StringLiterals;

namespace kelo {

using namespace store_goods;

namespace {

// A newly chosen value starts without a price and not recommended; any price an entry already
// carries survives only where that entry itself is reused.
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
    // With ids -1 and 12, for example, only 12 remains.
    selected_.values.removeIf([](const GoodsExtraStruct& v) { return v.id <= 0; });
    // Drawn once before the groups arrive: list_ is still empty here, so only the right panel can
    // have rows.
    refresh();
}

// The pointer leads into list_ and holds only until list_ is assigned or gains a group, so
// asynchronous answers look the group up again by id instead of keeping it. Null when the id is
// not in the list.
GoodsSpecListStruct* GoodsSpecSelector::groupOf(qint64 id) {
    for (GoodsSpecListStruct& g : list_)
        if (g.id == id) return &g;
    return nullptr;
}

Future<bool> GoodsSpecSelector::handleSpecListGet() {
    // Ticks are stored in list_, which the answer replaces, so the chosen ids are noted here and
    // put back on the new rows.
    QList<qint64> noted;
    for (const GoodsExtraStruct& v : selected_.values) noted << v.id;
    Promise<bool> done;
    api_.storeSpecListGet(9999, storeId_, brand_)
        .then(this, [this, noted, done](const ApiOutcome<StoreSpecsInterface>& outcome) {
            // Set for a failed read too: it records that an answer came, while the returned future
            // tells whether it was usable.
            loaded_ = true;
            done.resolve(outcome.taken() != nullptr);
            const auto* r = outcome.taken();
            // A failed read leaves the previous groups and ticks in place and only redraws.
            if (!r) return refresh();
            list_ = r->data ? r->data->list : QList<GoodsSpecListStruct>{};
            // The viewed group is kept while it still exists; otherwise the chosen group is shown,
            // and failing that the first. With groups 3 and 7 and nothing viewed, a choice in 7
            // opens 7, while a choice with id 0 opens 3.
            if (!list_.isEmpty() && (!current_ || !groupOf(*current_)))
                current_ = selected_.id > 0 && groupOf(selected_.id) ? selected_.id : list_.first().id;
            // Only the chosen group is ticked from the noted ids, in line with the rule that a
            // choice belongs to one group.
            if (GoodsSpecListStruct* g = groupOf(selected_.id); g && g->children)
                for (GoodsSpecListStruct& v : *g->children) v.selected = noted.contains(v.id);
            refresh();
        });
    return done.future();
}

// Name, parent and brand flag together identify a create, so the same name under two different
// groups counts as two separate creates.
Json GoodsSpecSelector::lostKey(const QString& name, qint64 parentId) const {
    return LostCreates::key(
        u"spec",
        Json::object({{u"name"_s, Json(name)}, {u"parentId"_s, Json(parentId)}, {u"isStoreAddBrand"_s, Json(brand_)}}));
}

// Parent 0 means a group, so group names are compared; any other parent means a value, compared
// only within that group. The match is exact and reads list_ as it stands, so the answer is as
// fresh as the last read.
bool GoodsSpecSelector::shown(const QString& name, qint64 parentId) {
    for (const GoodsSpecListStruct& g : list_) {
        if (parentId == 0 && g.name == name) return true;
        if (g.id == parentId)
            for (const GoodsSpecListStruct& v : g.children.value_or(QList<GoodsSpecListStruct>{}))
                if (v.name == name) return true;
    }
    return false;
}

void GoodsSpecSelector::handleSpecChoose(qint64 valueId, bool checked) {
    if (!current_) return;
    GoodsSpecListStruct* group = groupOf(*current_);
    if (!group || !group->children) return;
    GoodsSpecListStruct* value = nullptr;
    for (GoodsSpecListStruct& v : *group->children)
        if (v.id == valueId) value = &v;
    // Ids are looked up in the viewed group only; one from another group changes nothing.
    if (!value) return;
    // The only chosen value cannot be unticked: a choice never drops to nothing this way.
    if (!checked && value->selected.value_or(false) && selected_.values.size() <= 1) return;
    // Set after the guard above, so a refused untick leaves the flag as it was.
    value->selected = checked;
    // An entry with this id already in the choice is taken over whole, price included, instead of
    // the blank one built here.
    GoodsExtraStruct entry = specChosenEntry(*value);
    for (const GoodsExtraStruct& v : selected_.values)
        if (v.id == valueId) entry = v;
    if (group->id == selected_.id) {
        if (checked) selected_.values.append(entry);
        else selected_.values.removeIf([&](const GoodsExtraStruct& v) { return v.id == valueId; });
    } else {
        // With values 31 and 32 of group 3 chosen, ticking 51 while viewing group 5 leaves group 5
        // with just 51, and the loop below clears the ticks of 31 and 32. The viewed group is
        // skipped there so that the new tick stays.
        selected_ = GoodsExtraList{.id = group->id, .name = group->name, .values = {entry}};
        for (GoodsSpecListStruct& g : list_)
            if (g.id != group->id && g.children)
                for (GoodsSpecListStruct& v : *g.children) v.selected = false;
    }
    refresh();
}

// There is no lower limit here; refresh() offers the close button only while two or more values
// are chosen.
void GoodsSpecSelector::handleSpecRemove(qint64 id) {
    selected_.values.removeIf([&](const GoodsExtraStruct& v) { return v.id == id; });
    for (GoodsSpecListStruct& g : list_)
        if (g.children)
            for (GoodsSpecListStruct& v : *g.children)
                if (v.id == id) v.selected = false;
    refresh();
}

// Choosing a group takes all its values at once and discards the former choice. Entries are built
// anew, so prices held by the old ones are not carried over, even when the same group is tapped
// again.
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
    refresh();
}

// Parent 0 creates a group, and a group's id creates a value in it.
Future<ApiOutcome<StoreSpecCreateInterface>> GoodsSpecSelector::specCreate(const QString& name, qint64 parentId) {
    GoodsSpecStruct spec;
    spec.name = name;
    spec.parentId = parentId;
    spec.storeId = storeId_;
    return api_.storeSpecCreate(spec, brand_);
}

void GoodsSpecSelector::createSpecValue(const QString& name) {
    if (!current_) return;
    // The group is fixed when the create starts, because the user may view another one before the
    // answer arrives.
    const qint64 groupId = *current_;
    lostCreates_.run(
        this, lostKey(name, groupId), name, [this] { return handleSpecListGet(); },
        [this, name, groupId] { return shown(name, groupId); },
        [this, name, groupId](const CreateSent& sent) {
            specCreate(name, groupId)
                .then(this, [this, name, groupId, sent](const ApiOutcome<StoreSpecCreateInterface>& outcome) {
                    // Reported before any early return, so lostCreates_ learns of success, refusal
                    // and loss alike.
                    sent(outcome.taken() != nullptr, outcome.unknown() != nullptr);
                    // Lost: the groups are read to show what the store holds.
                    if (outcome.unknown()) handleSpecListGet();
                    const auto* r = outcome.taken();
                    if (!r) return;
                    // list_ may have been replaced while waiting, and the group may be gone from
                    // it; then no row is added.
                    GoodsSpecListStruct* group = groupOf(groupId);
                    if (!group) return;
                    GoodsSpecListStruct value{.id = createdId(r->data).value_or(0),
                                              .name = name,
                                              .parentId = groupId,
                                              .storeId = storeId_,
                                              .selected = true};
                    if (!group->children) group->children = QList<GoodsSpecListStruct>{};
                    // A single new value goes to the top of its group, while values created
                    // together with a group are appended in the order they were typed.
                    group->children->prepend(value);
                    // Creating a value also chooses it, so a choice from another group gives way
                    // just as it does in handleSpecChoose().
                    if (selected_.id != groupId) {
                        for (GoodsSpecListStruct& g : list_)
                            if (g.id != groupId && g.children)
                                for (GoodsSpecListStruct& v : *g.children) v.selected = false;
                        selected_ = GoodsExtraList{.id = groupId, .name = group->name};
                    }
                    selected_.values.append(specChosenEntry(value));
                    current_ = groupId;
                    refresh();
                });
        });
}

// The first name is the group, the rest are its values, trimmed and with blanks dropped: "Size", "
// S ", "", "L" gives group Size with S and L. busy_ blocks a second group create until this one,
// values included, has ended.
void GoodsSpecSelector::createSpecGroup(const QList<QString>& names) {
    if (names.isEmpty() || names.first().trimmed().isEmpty() || busy_) return;
    busy_ = true;
    const QString groupName = names.first().trimmed();
    QList<QString> values;
    for (qsizetype i = 1; i < names.size(); ++i)
        if (!names[i].trimmed().isEmpty()) values << names[i].trimmed();
    // Tells the final step below whether the create was really sent, and so which side has to
    // release busy_.
    auto sending = std::make_shared<bool>(false);
    lostCreates_
        .run(
            this, lostKey(groupName, 0), groupName, [this] { return handleSpecListGet(); },
            [this, groupName] { return shown(groupName, 0); },
            [this, groupName, values, sending](const CreateSent& sent) {
                *sending = true;
                specCreate(groupName, 0)
                    .then(this, [this, groupName, values, sent](const ApiOutcome<StoreSpecCreateInterface>& outcome) {
                        sent(outcome.taken() != nullptr, outcome.unknown() != nullptr);
                        const auto* r = outcome.taken();
                        if (!r) {
                            // Lost: the groups are read to show what the store holds.
                            if (outcome.unknown()) handleSpecListGet();
                            busy_ = false;
                            return;
                        }
                        const qint64 groupId = createdId(r->data).value_or(0);
                        // children starts as an empty list rather than unset, because the value
                        // steps below append to it without testing it.
                        list_.prepend(GoodsSpecListStruct{.children = QList<GoodsSpecListStruct>{},
                                                          .id = groupId,
                                                          .name = groupName,
                                                          .storeId = storeId_});
                        current_ = groupId;
                        for (GoodsSpecListStruct& g : list_)
                            if (g.id != groupId && g.children)
                                for (GoodsSpecListStruct& v : *g.children) v.selected = false;
                        // The new group becomes the choice with no values yet; they join one by
                        // one as their creates succeed.
                        selected_ = GoodsExtraList{.id = groupId, .name = groupName};
                        refresh();
                        // The values one after the other, each after the previous answer; a refused one is left out.
                        auto next = std::make_shared<std::function<void(qsizetype)>>();
                        auto lostNames = std::make_shared<QStringList>();
                        QPointer<GoodsSpecSelector> self(this);
                        *next = [self, values, groupId, next, lostNames](qsizetype i) {
                            // Once the dialog is gone the chain stops, and the remaining values
                            // are not sent.
                            if (!self) return;
                            if (i >= values.size()) {
                                // The steps do not redraw, so this refresh shows the new values
                                // together. Lost names are gathered and reported in one call
                                // instead of one per value.
                                self->busy_ = false;
                                self->refresh();
                                if (!lostNames->isEmpty()) LostCreates::tell(lostNames->join(u"、"_s));
                                *next = nullptr;
                                return;
                            }
                            const QString name = values[i];
                            self->specCreate(name, groupId)
                                .then(self, [self, name, groupId, next, i,
                                             lostNames](const ApiOutcome<StoreSpecCreateInterface>& outcome) {
                                    if (outcome.unknown()) {
                                        // These creates bypass run(), so a lost one has to be
                                        // noted by hand for a later repeat to be recognised.
                                        self->lostCreates_.keep(self->lostKey(name, groupId));
                                        lostNames->append(name);
                                    }
                                    if (const auto* v = outcome.taken())
                                        if (GoodsSpecListStruct* g = self->groupOf(groupId)) {
                                            GoodsSpecListStruct value{.id = createdId(v->data).value_or(0),
                                                                      .name = name,
                                                                      .parentId = groupId,
                                                                      .storeId = self->storeId_,
                                                                      .selected = true};
                                            g->children->append(value);
                                            self->selected_.values.append(specChosenEntry(value));
                                        }
                                    // Reached for taken, refused and lost answers alike, so one
                                    // failed value does not hold up those after it.
                                    if (*next) (*next)(i + 1);
                                });
                        };
                        (*next)(0);
                    });
            })
        .then(this, [this, sending](bool) {
            // When nothing was sent, no create answer will come to release busy_, so it is
            // released here; otherwise the answer handlers above do it.
            if (!*sending) busy_ = false;
        });
}

void GoodsSpecSelector::confirm() {
    bool valid = !selected_.values.isEmpty();
    // An entry with id -1 makes the whole choice invalid, as does an empty choice; the dialog then
    // stays open with a toast.
    for (const GoodsExtraStruct& v : selected_.values) valid = valid && v.id != -1;
    if (!valid) {
        KeloNavigator::showToast(this, t().goods.storeGoods.specSelector.selectSpec);
        return;
    }
    // Callback and choice are copied to locals first, so nothing after the pop depends on the
    // dialog's members.
    const auto done = onConfirm_;
    const GoodsExtraList chosen = selected_;
    KeloNavigator::pop(this);
    if (done) done(chosen);
}

void GoodsSpecSelector::refresh() {
    const auto& tr = t().goods.storeGoods.specSelector;
    // Guards the callbacks handed to the create dialogs, which may answer after this picker has
    // closed.
    QPointer<GoodsSpecSelector> self(this);
    // Left: the groups.
    QList<GoodsSelectorRow> groupRows;
    for (const GoodsSpecListStruct& g : list_) {
        // The id is captured by value, since list_ may be replaced before the row is tapped.
        const qint64 id = g.id;
        groupRows << GoodsSelectorRow{.key = QString::number(id), .title = g.name, .selected = current_ == g.id,
                                      .onTap = [this, id] { selectSpecGroup(id); }};
    }
    panel(0)->setTitle(tr.spec);
    panel(0)->showRows(groupRows, tr.noSpec);
    panel(0)->setCreate(canCreate_ ? tr.createSpec : QString(), [this, self] {
        StoreGoodsValuesCreator::show(this, StoreGoodsValueCreatorType::spec, [self](const QList<QString>& names) {
            if (self) self->createSpecGroup(names);
        });
    });
    // Middle: the values of the current group.
    panel(1)->setTitle(tr.specValue);
    // This local hides the method of the same name. It is null when no group is viewed or the
    // viewed one has left the list, and the panel then gets an empty list.
    GoodsSpecListStruct* shown = current_ ? groupOf(*current_) : nullptr;
    goodsSelectorShowValues<GoodsSpecListStruct>(
        panel(1), current_, shown && shown->children ? *shown->children : QList<GoodsSpecListStruct>{},
        [](const GoodsSpecListStruct& v) { return v.name; }, [](const GoodsSpecListStruct& v) { return v.id; },
        [this](qint64 id, bool on) { handleSpecChoose(id, on); }, tr.noSpecValue);
    // A new value needs a group to belong to, so besides canCreate_ a viewed group is required.
    panel(1)->setCreate(canCreate_ && current_ ? tr.newSpecValue : QString(), [this, self] {
        KeloFormValueEditor::show(this, {.title = t().goods.storeGoods.specSelector.newSpecValue, .maxLength = 10,
                                         .onConfirm = [self](const QString& name) {
                                             if (self) self->createSpecValue(name);
                                         }});
    });
    // Right: the choice.
    QList<GoodsSelectorRow> chosenRows;
    if (!selected_.values.isEmpty()) {
        const qint64 gid = selected_.id;
        // The prefixes keep group and value keys apart: group 5 and value 5 become g5 and v5.
        chosenRows << GoodsSelectorRow{.key = u"g"_s + QString::number(gid), .title = selected_.name,
                                       .selected = current_ == selected_.id, .bold = true, .onTap = [this, gid] {
                                           if (!groupOf(gid)) return;
                                           // Tapping the chosen group here only brings it into
                                           // view; the same tap in the left panel would choose all
                                           // its values anew.
                                           current_ = gid;
                                           refresh();
                                       }};
        // Matches the guard in handleSpecChoose(): the last chosen value has no close button.
        const bool removable = selected_.values.size() >= 2;
        for (const GoodsExtraStruct& v : selected_.values) {
            const qint64 id = v.id;
            chosenRows << GoodsSelectorRow{.key = u"v"_s + QString::number(id), .title = v.name, .indent = 16,
                                           .trailing = removable ? GoodsSelectorRow::Trailing::close : GoodsSelectorRow::Trailing::none,
                                           .onTrailing = [this, id] { handleSpecRemove(id); }};
        }
    }
    panel(2)->showRows(chosenRows, tr.noSelectedSpec);
    // Counts the chosen values; the group row above them is not included.
    panel(2)->setTrailingText(tr.selectedCount(QString::number(selected_.values.size())));
}

}  // namespace kelo

#include "moc_goods_spec_selector.cpp"
