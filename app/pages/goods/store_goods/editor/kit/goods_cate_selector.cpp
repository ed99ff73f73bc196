/*
 * Builds a dialog that shows a two-level category tree with tick boxes and gives the chosen ids
 * and names to a callback on confirm. The first show reads the brand scope, the permission and the
 * store id, then asks for the tree; each answer goes through setCategories, which collects the
 * names again and rebuilds the rows. Taps change selectedIds_ and selectedNames_ together through
 * select and unselect, and refreshChecks brings the boxes into line with them. Creating a category
 * sends it through lostCreates_, which can read the tree again before a repeated send, and a new
 * category is added to the local tree already ticked.
 */
#include "pages/goods/store_goods/editor/kit/goods_cate_selector.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/goods/store_goods/editor/kit/goods_editor_kit.h"
#include "pages/goods/store_goods/editor/state/store_goods_editor_notifier.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace kelo::store_goods {

namespace {

constexpr int kCateSelectorWidth = 428;
constexpr int kCateSelectorHeight = 410;

bool cateHasChildren(const GoodsCategoryListStruct& c) { return !c.children.isEmpty(); }

}  // namespace

GoodsCateSelector::GoodsCateSelector(GoodsCateSelectorSpec spec, QWidget* parent)
    : KeloDialogLayout(kCateSelectorWidth, kCateSelectorHeight, nullptr, parent), spec_(std::move(spec)),
      selectedIds_(spec_.selectedIds) {
    setObjectName(u"GoodsCateSelector"_s);
    setPadding(QMargins());
    const auto& tr = t().goods.storeGoods.category;
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new KeloDialogHeader({.title = tr.selector.title}));
    // Without the create row nameInput_ and createButton_ stay null, so code outside this block
    // tests them before use.
    if (spec_.createRow) {
        auto* create = new QWidget;
        create->setFixedHeight(54);
        auto* row = new QHBoxLayout(create);
        // The row fills the dialog's width exactly: 20 + 304 + 12 + 72 + 20 = 428.
        row->setContentsMargins(20, 0, 20, 8);
        row->setSpacing(12);
        nameInput_ = new KeloFormInput({.size = {304, 40}, .placeholder = tr.form.enterCategoryName, .maxLength = 8,
                                        .showCounter = true},
                                       create);
        nameInput_->setObjectName(u"cateSelectorName"_s);
        nameInput_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(nameInput_, &KeloFormInput::changed, this, [this](const QString& v) { typedName_ = v; });
        row->addWidget(nameInput_, 1);
        createButton_ = new KeloButton(
            {.type = KeloButtonType::primary, .text = tr.selector.create, .size = {72, 40}, .fontSize = 14}, create);
        createButton_->setObjectName(u"cateSelectorCreate"_s);
        connect(createButton_, &KeloTapArea::tapped, this, &GoodsCateSelector::handleCateCreate);
        row->addWidget(createButton_);
        layout->addWidget(create);
    }
    scroll_ = new QScrollArea;
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    keloTouchScroll(scroll_);
    list_ = new QWidget;
    auto* listColumn = new QVBoxLayout(list_);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(0);
    // The stretch takes the height that the fixed 44-high rows leave over, so a short list is not
    // spread out.
    listColumn->addStretch(1);
    rows_ = new KeloKeyedChildren(listColumn, this);
    scroll_->setWidget(list_);
    layout->addWidget(scroll_, 1);
    auto* footer = getFooter([this] { confirm(); });
    footer->setContentsMargins(20, 0, 20, 0);
    layout->addWidget(footer);
    setChild(column);
    // The tree is still empty here, so this lists nothing; selectedNames_ is empty too until
    // setCategories finds the names of the given ids.
    rebuildList();
}

void GoodsCateSelector::showEvent(QShowEvent* event) {
    KeloDialogLayout::showEvent(event);
    // A dialog can be shown more than once; the flag keeps a later show from loading the tree
    // again over what the user has ticked.
    if (started_) return;
    started_ = true;
    ProviderScope* scope = ProviderScope::of(this);
    brand_ = goodsEditorBrandScope(scope);
    // Without a scope canCreate_ stays false and the create button is hidden. The brand and the
    // store scope each have their own permission.
    if (scope)
        canCreate_ = scope->read(accountPermRpProvider)->has(brand_ ? u"CheckstandGoodsBrand.category"_s
                                                                    : u"CheckstandGoodsStore.category"_s);
    if (createButton_) createButton_->setVisible(canCreate_);
    QPointer<GoodsCateSelector> self(this);
    // The request waits for the next turn of the event loop, so showing is finished first.
    // storeId_ has to be set before handleCateLsGet, which puts it in the query.
    QTimer::singleShot(0, this, [self, scope] {
        if (!self) return;
        self->storeId_ = goodsEditorStoreId(scope);
        self->handleCateLsGet();
    });
}

// Resolves to true when an answer was taken and to false otherwise. A failed read leaves the
// earlier tree and its rows in place, but still sets loaded_.
Future<bool> GoodsCateSelector::handleCateLsGet() {
    const Json::Object query{{u"status"_s, Json(1)},          {u"page"_s, Json(1)},
                             {u"pageSize"_s, Json(9999)},     {u"storeId"_s, Json(storeId_)},
                             {u"sortType"_s, Json(1)},        {u"isStoreAddBrand"_s, Json(brand_)},
                             {u"showBrand"_s, Json(spec_.showBrand)}};
    Promise<bool> done;
    api_.storeCategoryListGet(query).then(
        this, [this, done](const ApiOutcome<StoreGoodsCategoryListInterface>& outcome) {
            loaded_ = true;
            const auto* r = outcome.taken();
            // An answer without data counts as an empty tree. The tree is stored before done
            // resolves, so whoever waits on the future, such as the check for a lost create,
            // already sees the new categories.
            if (r) setCategories(r->data ? r->data->list : QList<GoodsCategoryListStruct>{});
            done.resolve(r != nullptr);
        });
    return done.future();
}

// Keeps selectedIds_ as it is and collects the names in tree order. An id that the tree does not
// hold stays selected without a name: with ids 7 and 9 and a tree that has just 7, there are two
// ids and one name.
void GoodsCateSelector::setCategories(QList<GoodsCategoryListStruct> tree) {
    cateLs_ = std::move(tree);
    selectedNames_.clear();
    for (const GoodsCategoryListStruct& top : cateLs_) {
        if (top.id && selectedIds_.contains(*top.id)) selectedNames_ << top.name;
        for (const GoodsCategoryListStruct& child : top.children)
            if (child.id && selectedIds_.contains(*child.id)) selectedNames_ << child.name;
    }
    rebuildList();
}

// The pointer leads into cateLs_ and holds until that list is changed or replaced, so use it
// before either happens. A category without an id matches nothing, since an empty optional differs
// from any number.
const GoodsCategoryListStruct* GoodsCateSelector::find(qint64 id) const {
    for (const GoodsCategoryListStruct& top : cateLs_) {
        if (top.id == id) return &top;
        for (const GoodsCategoryListStruct& child : top.children)
            if (child.id == id) return &child;
    }
    return nullptr;
}

// A category with children takes its tick from them alone: its own id in selectedIds_ plays no
// part. With children 4 and 5, ids {4} give false and {4, 5} give true. One child without an id is
// enough to keep the parent unticked.
bool GoodsCateSelector::isChecked(const GoodsCategoryListStruct& c) const {
    if (!cateHasChildren(c)) return c.id && selectedIds_.contains(*c.id);
    for (const GoodsCategoryListStruct& child : c.children)
        if (!child.id || !selectedIds_.contains(*child.id)) return false;
    return true;
}

// True from the first ticked child on, and also when all are ticked, so it has to be read along
// with isChecked. A category without children gives false.
bool GoodsCateSelector::isIndeterminate(const GoodsCategoryListStruct& c) const {
    for (const GoodsCategoryListStruct& child : c.children)
        if (child.id && selectedIds_.contains(*child.id)) return true;
    return false;
}

void GoodsCateSelector::select(const GoodsCategoryListStruct& c) {
    // The early return keeps an id from entering twice, and so keeps its name from being added
    // twice.
    if (!c.id || selectedIds_.contains(*c.id)) return;
    selectedIds_ << *c.id;
    selectedNames_ << c.name;
}

void GoodsCateSelector::unselect(const GoodsCategoryListStruct& c) {
    if (!c.id || !selectedIds_.contains(*c.id)) return;
    selectedIds_.removeAll(*c.id);
    // Two categories may share a name, so one entry is removed and not all equal ones: after
    // unticking one of two called "Tea", one "Tea" remains for the other.
    selectedNames_.removeOne(c.name);
}

void GoodsCateSelector::toggle(qint64 id, bool checked) {
    const GoodsCategoryListStruct* c = find(id);
    if (!c) return;
    if (!cateHasChildren(*c)) {
        if (checked) select(*c);
        else unselect(*c);
        refreshChecks();
        return;
    }
    // A parent acts on its children only, and opens to show them.
    for (const GoodsCategoryListStruct& child : c->children) {
        if (checked) select(child);
        else unselect(child);
    }
    // A closed parent is opened whether it was ticked or unticked. rebuildList ends with
    // refreshChecks, so both branches leave the boxes up to date.
    if (!expanded_.value(id, false)) {
        expanded_[id] = true;
        rebuildList();
    } else {
        refreshChecks();
    }
}

void GoodsCateSelector::toggleExpand(qint64 id) {
    expanded_[id] = !expanded_.value(id, false);
    rebuildList();
}

// Makes one row and wires its arrow, box and name to toggleExpand and toggle by id. Handlers hold
// the id and not a pointer to the category, because the row can outlive the tree it was made from.
QWidget* GoodsCateSelector::categoryRow(const GoodsCategoryListStruct& c, bool child) {
    auto* row = new KeloTapArea;
    row->setObjectName(u"cateSelectorRow"_s);
    // rebuildList reads this property back to map each row's box to its category.
    row->setProperty("cateId", c.id.value_or(0));
    row->setFixedHeight(44);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(child ? 44 : 20, 0, 20, 0);
    line->setSpacing(8);
    const qint64 id = c.id.value_or(0);
    if (!child && cateHasChildren(c)) {
        auto* arrow = new KeloGlyphButton(isExpanded(id) ? KeloIcon::arrowUp : KeloIcon::arrowDown, 12,
                                          KeloColor::secondaryText, row);
        arrow->setObjectName(u"cateSelectorArrow"_s);
        arrow->setFixedSize(24, 24);
        connect(arrow, &KeloTapArea::tapped, this, [this, id] { toggleExpand(id); });
        line->addWidget(arrow);
    } else {
        // The arrow's place, so every box of a level lines up.
        auto* blank = new QWidget(row);
        blank->setFixedSize(24, 24);
        line->addWidget(blank);
    }
    const bool disabled = c.status == 0;
    auto* box = new KeloCheckbox({.checked = isChecked(c), .disabled = disabled,
                                  .indeterminate = cateHasChildren(c) && isIndeterminate(c)},
                                 row);
    connect(box, &KeloCheckbox::changed, this, [this, id](bool on) { toggle(id, on); });
    line->addWidget(box);
    line->addWidget(keloLabel(c.name, 14, 400, disabled ? KeloColor::secondaryText : KeloColor::text, row), 1);
    // A tap on the name of an enabled category acts as its box; a disabled one stays as it is.
    connect(row, &KeloTapArea::tapped, this, [this, id, box, disabled] {
        // The box is asked at the time of the tap, since refreshChecks may have changed it after
        // the row was made.
        if (!disabled) toggle(id, !box->isChecked());
    });
    return row;
}

void GoodsCateSelector::rebuildList() {
    // A row is keyed by what it shows but its ticks (an open parent's arrow
    // too): the rows that stay keep their place, so the list does not go back
    // to its top when a parent opens or the tree answers again.
    struct Shown {
        const GoodsCategoryListStruct* c;
        bool child;
    };
    QList<Shown> shown;
    QStringList keys;
    const auto keyOf = [this](const GoodsCategoryListStruct& c, bool child) {
        const qint64 id = c.id.value_or(0);
        // An open parent 12 named "Drinks" with status 1 and three children gives
        // "12|p|Drinks|1|3|open". Closing it changes the last part, so its row is made anew with
        // the other arrow. Anything new that a row shows, apart from ticks, has to be added here
        // or kept rows will go on showing the old state.
        return QStringList{QString::number(id), child ? u"c"_s : u"p"_s, c.name, QString::number(c.status),
                           QString::number(c.children.size()), isExpanded(id) ? u"open"_s : QString()}
            .join(u'|');
    };
    for (const GoodsCategoryListStruct& top : cateLs_) {
        shown.push_back({&top, false});
        keys << keyOf(top, false);
        if (top.id && isExpanded(*top.id))
            for (const GoodsCategoryListStruct& c : top.children) {
                shown.push_back({&c, true});
                keys << keyOf(c, true);
            }
    }
    // The factory borrows shown, and shown points into cateLs_, so rows may be made during this
    // call but not later.
    rows_->update(keys, [this, &shown](int i) { return categoryRow(*shown[i].c, shown[i].child); });
    // Replaced rows take their boxes with them, so the map is filled again from the rows now
    // listed and holds no pointer to a box that is going away.
    boxes_.clear();
    for (QWidget* row : rows_->children())
        if (auto* box = row->findChild<KeloCheckbox*>()) boxes_.insert(row->property("cateId").toLongLong(), box);
    refreshChecks();
}

// Sets the boxes from selectedIds_ without making rows. Children of a closed parent have no box in
// the map and are passed over; a tick on a child also has to reach its parent, so the whole tree
// is walked.
void GoodsCateSelector::refreshChecks() {
    for (const GoodsCategoryListStruct& top : cateLs_) {
        if (KeloCheckbox* box = boxes_.value(top.id.value_or(0))) {
            box->setChecked(isChecked(top));
            box->setIndeterminate(cateHasChildren(top) && isIndeterminate(top));
        }
        for (const GoodsCategoryListStruct& c : top.children)
            if (KeloCheckbox* box = boxes_.value(c.id.value_or(0))) box->setChecked(isChecked(c));
    }
}

void GoodsCateSelector::handleCateCreate() {
    if (typedName_.isEmpty()) {
        KeloNavigator::showToast(this, t().goods.storeGoods.category.validation.emptyName);
        return;
    }
    // One create at a time: further taps are dropped until the flag is cleared, 500 ms after the
    // answer.
    if (creating_) return;
    creating_ = true;
    GoodsCategoryStruct category;
    category.name = typedName_;
    category.status = 1;
    category.storeId = storeId_;
    category.thumb = QString();
    category.putOnType = 0;
    category.level = 1;
    // The name is held apart from typedName_, which follows the input while the answer is on its
    // way.
    const QString name = typedName_;
    QPointer<GoodsCateSelector> self(this);
    lostCreates_
        .run(
            this,
            LostCreates::key(u"category",
                             Json::object({{u"data"_s, category.toJson()}, {u"isStoreAddBrand"_s, Json(brand_)}})),
            name, [this] { return handleCateLsGet(); },
            [this, name] {
                // Compares first-level names alone, because that is the level a create makes; a
                // child with the same name does not count as the lost category.
                return std::any_of(cateLs_.begin(), cateLs_.end(),
                                   [&](const GoodsCategoryListStruct& top) { return top.name == name; });
            },
            [this, category, name](const CreateSent& sent) {
                api_.storeCategoryCreate(category, brand_)
                    .then(this, [this, name, sent](const ApiOutcome<GoodsCategoryCreateInterface>& outcome) {
                        const auto* r = outcome.taken();
                        if (r) {
                            // The new entry is built from the sent values and the answered id, so
                            // the tree need not be read again. It is ticked before rebuildList,
                            // and its row therefore appears with the tick set.
                            GoodsCategoryListStruct created;
                            created.id = createdId(r->data).value_or(0);
                            created.name = name;
                            created.status = 1;
                            created.level = 1;
                            created.parentId = 0;
                            created.storeId = storeId_;
                            cateLs_.prepend(created);
                            select(created);
                            typedName_.clear();
                            if (nameInput_) nameInput_->controller()->clear();
                            rebuildList();
                        }
                        // Lost: it may have been made, by this or another terminal; the
                        // tree is read to show what the store holds.
                        if (outcome.unknown()) handleCateLsGet();
                        // Reports whether the answer was taken and whether its fate is unknown,
                        // which lets lostCreates_ tell a lost create from a settled one.
                        sent(r != nullptr, outcome.unknown() != nullptr);
                    });
            })
        .then(this, [self](bool) {
            // Answers of a quick second tap are kept out for a moment after this one.
            QTimer::singleShot(500ms, self.data(), [self] {
                if (self) self->creating_ = false;
            });
        });
}

void GoodsCateSelector::confirm() {
    // Callback, ids and names are copied before pop closes the dialog, so the call afterwards
    // needs nothing from this object.
    const auto done = spec_.onConfirm;
    const QList<qint64> ids = selectedIds_;
    const QString names = selectedNames_.join(t().goods.storeGoods.category.selector.selectedSeparator);
    KeloNavigator::pop(this);
    if (done) done(ids, names);
}

}  // namespace kelo::store_goods

#include "moc_goods_cate_selector.cpp"
