/*
 * Builds the filter fields from which a goods report picks ids, and the mapping of each catalogue
 * into picker options. A tap runs open(), which waits for load(), builds pickerArgs() and shows
 * the dialog; a confirmed answer replaces selected_, redraws the field and then calls the host.
 * Every load() ends in finishLoad() on success, which fills all_ and visible_ and sets loaded_,
 * and on failure leaves loaded_ false so that a later tap tries again. The goods field narrows
 * visible_ from all_ by the deleted switch, while the three tree fields share one load routine and
 * keep both lists equal.
 */
#include "pages/finance/goods/widgets/finance_goods_selectors.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "router/navigator.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace kelo::finance {

namespace {

// Asks t() afresh on each call, so a text built after a language switch comes out in the new
// language.
const auto& selectorTexts() { return t().finance.goodsSelectors; }

// Without a navigator the message is dropped silently.
void selectorToast(const QString& text) {
    if (Navigator* nav = Global::navigator()) nav->showToast(text, 2000);
}

// Calls come in pairs: a loader passes true once it is past its guard, and false at the head of
// its answer callback, before any branch, so that a failed load also takes the waiting display
// down.
void selectorLoading(bool on) {
    Navigator* nav = Global::navigator();
    if (!nav) return;
    if (on) nav->showLoading(t().common.pleaseWait);
    else nav->hideLoading();
}

// Looks in the scope around the widget first and in the root scope after that. The result is 0
// when there is no scope or the provider yields nothing, and the requests send that 0 as it is.
qint64 selectorStoreId(const QWidget* w) {
    ProviderScope* scope = ProviderScope::of(w);
    if (!scope) scope = ProviderScope::root();
    StoreId* id = scope ? scope->read(storeIdProvider) : nullptr;
    return id ? id->state() : 0;
}

// An outlined tag of the goods rows: the store's own (green), deleted (grey).
QLabel* selectorTag(const QString& text, const QColor& color) {
    // Made without a parent; the layout it is added to gives it one.
    QLabel* tag = keloLabel(text, 12, 400, color, nullptr);
    tag->setStyleSheet(u"QLabel { border: 1px solid %1; border-radius: 4px; padding: 0 4px; }"_s.arg(color.name()));
    tag->setFixedHeight(20);
    return tag;
}

}  // namespace

// ---- The field -------------------------------------------------------------

FinancePickerField::FinancePickerField(std::function<QString()> nameOf, QList<qint64> selected, OnChanged onChanged,
                                       QWidget* parent)
    : KeloTapArea(parent),
      name_(nameOf()),
      selected_(std::move(selected)),
      nameOf_(std::move(nameOf)),
      onChanged_(std::move(onChanged)) {
    // By now name_ has been filled by calling the parameter nameOf, which nameOf_ then took over
    // by move. Members are initialised in the order of their declaration, so name_ has to stay
    // declared ahead of nameOf_.
    setFixedSize(kSize);
    auto* row = new QHBoxLayout(this);
    // These insets, the spacing of 6 and the arrow's 14 are written out again in refreshText(),
    // which works out the room for the text from them; change both together.
    row->setContentsMargins(12, 0, 10, 0);
    row->setSpacing(6);
    text_ = keloLabel({}, 14, 400, KeloColor::text, this);
    text_->setMinimumWidth(0);
    row->addWidget(text_, 1);
    tag_ = keloLabel({}, 12, 400, KeloColor::accent, this);
    tag_->setStyleSheet(u"QLabel { background: #EEF0FE; border-radius: 4px; padding: 0 4px; }"_s);
    tag_->setFixedHeight(20);
    row->addWidget(tag_);
    row->addWidget(new KeloIconView(KeloIcon::arrowDownS, 14, KeloColor::secondaryText, this));
    // Read once and kept: the spec, add-on and category requests send this copy, so a later change
    // of store does not reach them.
    storeId_ = selectorStoreId(parent);
    // While the base is being constructed, isTree() resolves to the base version even for the
    // goods field. Both option lists are still empty, so the answer is the placeholder either way.
    refreshText();
    // The name has to be renewed before the redraw, because displayText() builds the placeholder
    // from name_. Options already loaded keep the names they came with.
    onLocaleChanged(this, [this](const Translations&) {
        name_ = nameOf_();
        refreshText();
    });
}

// The order of the options decides which name shows, not the order of choosing. With a parent
// holding leaves 1 and 2, another holding leaf 3, and selected_ being 3, 2, the field shows the
// name of 2.
QString FinancePickerField::displayText() const {
    if (selected_.isEmpty()) return selectorTexts().common.pleaseSelect(name_);
    // The first chosen option in the options' order, leaves of a tree standing
    // for their parent.
    const QList<KeloMultiPickerOption>& source = isTree() ? all_ : visible_;
    // The goods field searches visible_, so a chosen good hidden by the deleted switch lends no
    // name to the field.
    for (const KeloMultiPickerOption& o : source) {
        // A parent with children is not compared by its own id; one without children counts as a
        // leaf and is.
        if (o.hasChildren()) {
            for (const KeloMultiPickerOption& c : *o.children)
                if (selected_.contains(c.id.toLongLong())) return c.name;
        } else if (selected_.contains(o.id.toLongLong())) {
            return o.name;
        }
    }
    // Reached when no chosen id is among the options, as with preset ids before the first load.
    return selectorTexts().common.pleaseSelect(name_);
}

QString FinancePickerField::countText() const {
    // One name is already in the text, so three ids give "+2", and a single id gives an empty
    // string, which hides the tag.
    return selected_.size() >= 2 ? u"+%1"_s.arg(selected_.size() - 1) : QString();
}

// Does not call onChanged_, so a host can set the field to match its own state without being told
// of its own change.
void FinancePickerField::setSelectedIds(const QList<qint64>& ids) {
    selected_ = ids;
    refreshText();
}

// Has to run after every change of selected_, visible_ or name_, since the label holds a finished,
// shortened string and not a binding to them.
void FinancePickerField::refreshText() {
    text_->setText(displayText());
    QPalette p = text_->palette();
    p.setColor(QPalette::WindowText, selected_.isEmpty() ? KeloColor::placeholder : KeloColor::text);
    text_->setPalette(p);
    const QString count = countText();
    // The tag's text is set before the room is worked out, because its size hint depends on it.
    tag_->setText(count);
    tag_->setVisible(!count.isEmpty());
    // One line, cut with an ellipsis.
    // The field less its insets, the arrow and the tag.
    const int room = kSize.width() - 12 - 10 - 6 - 14 - (count.isEmpty() ? 0 : tag_->sizeHint().width() + 6);
    // Without a tag the room is 260 - 12 - 10 - 6 - 14 = 218. A tag 24 wide takes its width and
    // one more spacing, which leaves 188. The full text is asked for again, so that a text already
    // shortened is not shortened a second time.
    text_->setText(text_->fontMetrics().elidedText(displayText(), Qt::ElideRight, room));
    text_->setProperty("keloElides", true);
}

// Call it on success only: loaded_ makes later loads return at once. It shows all options at
// first, so a field that filters must do so afterwards.
void FinancePickerField::finishLoad(QList<KeloMultiPickerOption> options) {
    all_ = std::move(options);
    visible_ = all_;
    loaded_ = true;
}

// Built anew for each opening, so the dialog gets the name, options and selection of that moment.
// The goods field takes this result and adds its own parts to it.
KeloMultiPickerArgs FinancePickerField::pickerArgs() const {
    return {.optName = name_,
            .options = visible_,
            .selectedIds = [this] {
                // The dialog deals in QVariant ids; open() turns its answer back with
                // toLongLong().
                QVariantList ids;
                for (qint64 id : selected_) ids << id;
                return ids;
            }(),
            .showSearch = true,
            .title = selectorTexts().common.title(name_),
            .allowEmptySelection = false,
            .autoSelectAllOnOpenWhenEmpty = true,
            .searchPlaceholder = selectorTexts().common.enterName(name_)};
}

void FinancePickerField::open() {
    // The load and the dialog both answer later, when the field may be gone, so each callback
    // checks this pointer before use.
    QPointer<FinancePickerField> self(this);
    load().then(this, [self](bool) {
        // A field hidden while its options were loading opens no dialog over whatever shows now.
        if (!self || !self->isVisible()) return;
        // The flag from load() is ignored and the list itself is asked, so an empty catalogue and
        // a load that failed both end here.
        if (self->visible_.isEmpty()) {
            selectorToast(selectorTexts().common.noData(self->name_));
            return;
        }
        KeloMultiPicker::show(self, self->pickerArgs()).then(self, [self](const std::optional<QVariantList>& ids) {
            // No value means that the dialog was left without confirming; the old selection stays
            // and the host hears nothing.
            if (!ids || !self) return;
            QList<qint64> chosen;
            for (const QVariant& id : *ids) chosen << id.toLongLong();
            // Stored before the host is called, so a host that reads selectedIds() in its callback
            // finds the new choice.
            self->selected_ = chosen;
            self->refreshText();
            if (self->onChanged_) self->onChanged_(chosen);
        });
    });
}

void FinancePickerField::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(KeloColor::fieldBorder, 1));
    p.setBrush(KeloColor::white);
    // A pen 1 wide is drawn centred on its path, so half a pixel of inset on each side keeps the
    // whole border within the 260 by 36 field.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

// ---- Goods -----------------------------------------------------------------

GoodsSelector::GoodsSelector(const QList<qint64>& selectedIds, OnChanged onChanged, QWidget* parent)
    : FinancePickerField([] { return t().finance.goodsSelectors.names.goods; }, selectedIds, std::move(onChanged),
                         parent) {}

Future<bool> GoodsSelector::load() {
    // The flag answers for both cases: true when the options are there, false while another load
    // is still under way.
    if (loaded_ || loading_) return Future<bool>::ready(loaded_);
    loading_ = true;
    selectorLoading(true);
    // The list is asked for as a single page. Turning the switch later filters what came with it
    // and sends no new request.
    Json::Object query{{u"page"_s, Json(1)},
                       {u"pageSize"_s, Json(99999)},
                       {u"showDel"_s, Json(showDel_)},
                       {u"showBrand"_s, Json(true)},
                       {u"showStore"_s, Json(true)}};
    Promise<bool> done;
    api_.storeBrandGoodsListGet(query).then(this, [this, done](const ApiOutcome<store_goods::StoreBrandGoodsInterface>&
                                                                   outcome) {
        // Cleared before the outcome is looked at, so that a failure does not block the next
        // attempt.
        loading_ = false;
        selectorLoading(false);
        // Three endings: an answer with data fills the options, an answer without data or one that
        // could not be read shows a toast, and any other unknown outcome passes without a toast
        // from here.
        const auto* r = outcome.taken();
        const Unknown* lost = outcome.unknown();
        if ((lost && lost->answerUnread) || (r && !r->data)) {
            selectorToast(selectorTexts().goods.loadFailed(r ? u"no data"_s : lost->told));
        } else if (r) {
            QList<KeloMultiPickerOption> options;
            for (const Json::Object& goods : r->data->list) {
                const Json record(goods);
                // The payload carries the two facts needed later: setShowDel() filters by
                // delState, and the dialog's tags read both.
                options << KeloMultiPickerOption{.id = record[u"id"].toInt(),
                                                 .name = record[u"name"].toString(),
                                                 .payload = QVariantMap{{u"storeId"_s, record[u"storeId"].toInt()},
                                                                         {u"delState"_s, record[u"delState"].toBool()}}};
            }
            // The full list has to be in all_ before setShowDel() derives visible_ from it; the
            // other way round finishLoad() would undo the filter.
            finishLoad(std::move(options));
            setShowDel(showDel_);
        }
        refreshText();
        // Resolved last, because the continuation in open() reads visible_ straight away.
        done.resolve(loaded_);
    });
    return done.future();
}

// Derives visible_ from all_ each time, so switching back brings the deleted goods back: with A, B
// (deleted) and C, false leaves A and C, and true gives all three. The selection is not touched,
// even for a good that disappears from view.
void GoodsSelector::setShowDel(bool show) {
    showDel_ = show;
    visible_.clear();
    for (const KeloMultiPickerOption& o : all_) {
        if (!show && o.payload.toMap().value(u"delState"_s).toBool()) continue;
        visible_ << o;
    }
    // Empty until a dialog has handed over its updater through optionInjectCb; before that the new
    // list simply waits for the next opening.
    if (updateDialog_) updateDialog_(visible_);
    refreshText();
}

KeloMultiPickerArgs GoodsSelector::pickerArgs() const {
    KeloMultiPickerArgs args = FinancePickerField::pickerArgs();
    args.searchPlaceholder = selectorTexts().goods.searchPlaceholder;
    // The method is const like the base's, but the switch and the updater have to change the field
    // later, hence the cast and the guarded pointer.
    auto* self = const_cast<GoodsSelector*>(this);
    QPointer<GoodsSelector> guard(self);
    // Starts from showDel_, so a dialog opened again shows the switch as it was left.
    args.headerExtra = new ShowDeletedToggle(showDel_, [guard](bool show) {
        if (guard) guard->setShowDel(show);
    });
    args.optionInjectCb = [guard](std::function<void(const QList<KeloMultiPickerOption>&)> update) {
        if (guard) guard->updateDialog_ = std::move(update);
    };
    args.optionExtraBuilder = [](const KeloMultiPickerOption& option, bool) -> QWidget* {
        // An option without the payload map gets no extra widget.
        if (option.payload.metaType().id() != QMetaType::QVariantMap) return nullptr;
        const QVariantMap record = option.payload.toMap();
        auto* box = new QWidget;
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(8, 0, 20, 0);
        row->setSpacing(4);
        if (record.value(u"storeId"_s).toLongLong() > 0)
            row->addWidget(selectorTag(selectorTexts().goods.storeTag, KeloColor::finished));
        if (record.value(u"delState"_s).toBool())
            row->addWidget(selectorTag(selectorTexts().goods.deletedTag, KeloColor::secondaryText));
        return box;
    };
    return args;
}

ShowDeletedToggle::ShowDeletedToggle(bool showDel, std::function<void(bool)> onChanged, QWidget* parent)
    : KeloTapArea(parent), current_(showDel), onChanged_(std::move(onChanged)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 12, 0);
    row->setSpacing(6);
    // The box is read-only: onTap() alone flips current_ and copies it to the box, so the two
    // cannot drift apart.
    box_ = new KeloCheckBox2({.checked = showDel, .readOnly = true}, this);
    row->addWidget(box_);
    row->addWidget(keloLabel(selectorTexts().goods.showDeleted, 14, 400, KeloColor::text, this));
    setMinimumHeight(44);
}

void ShowDeletedToggle::onTap() {
    current_ = !current_;
    box_->setChecked(current_);
    if (onChanged_) onChanged_(current_);
}

// ---- Specs, add-ons, categories --------------------------------------------

namespace {

// A tree picker's load: one call, silent on an exception (no toast, no dialog).
template <typename Answer>
Future<bool> selectorTreeLoad(FinancePickerField* field, bool& loaded, bool& loading, Future<ApiOutcome<Answer>> call,
                              std::function<QList<KeloMultiPickerOption>(const Answer&)> map,
                              std::function<void(QList<KeloMultiPickerOption>)> finish) {
    // The flags are references to the field's own members, so this guard sees what an earlier call
    // has set.
    if (loaded || loading) return Future<bool>::ready(loaded);
    loading = true;
    selectorLoading(true);
    Promise<bool> done;
    call.then(field, [&loaded, &loading, map, finish, done](const ApiOutcome<Answer>& outcome) {
        loading = false;
        selectorLoading(false);
        // finish has to set loaded through finishLoad(), because the next line reads the flag to
        // answer the caller. An answer without data skips it and resolves to false.
        if (const Answer* r = outcome.taken(); r && r->data) finish(map(*r));
        done.resolve(loaded);
    });
    return done.future();
}

}  // namespace

// The name goes in as a function, so the base can ask for it again in another language.
GoodsSpecSelector::GoodsSpecSelector(const QList<qint64>& selectedIds, OnChanged onChanged, QWidget* parent)
    : FinancePickerField([] { return t().finance.goodsSelectors.names.spec; }, selectedIds, std::move(onChanged),
                         parent) {}

Future<bool> GoodsSpecSelector::load() {
    return selectorTreeLoad<store_goods::StoreSpecsInterface>(
        this, loaded_, loading_, api_.storeSpecListGet(99999, storeId_, false, true),
        [](const store_goods::StoreSpecsInterface& r) {
            QList<KeloMultiPickerOption> options;
            for (const auto& group : r.data->list) {
                KeloMultiPickerOption o{.id = group.id, .name = group.name};
                // A group without values stays childless and so counts as a leaf, whose own id can
                // then match the selection.
                if (group.children && !group.children->isEmpty()) {
                    QList<KeloMultiPickerOption> values;
                    for (const auto& v : *group.children) values << KeloMultiPickerOption{.id = v.id, .name = v.name};
                    o.children = values;
                }
                options << o;
            }
            return options;
        },
        [this](QList<KeloMultiPickerOption> o) {
            // The names must be in place before the redraw, which lets preset ids change from the
            // placeholder to a name.
            finishLoad(std::move(o));
            refreshText();
        });
}

GoodsIngredientSelector::GoodsIngredientSelector(const QList<qint64>& selectedIds, OnChanged onChanged,
                                                 QWidget* parent)
    : FinancePickerField([] { return t().finance.goodsSelectors.names.ingredient; }, selectedIds, std::move(onChanged),
                         parent) {}

Future<bool> GoodsIngredientSelector::load() {
    store_goods::StoreIngredientsCateLsReq req;
    // One large page again, so the picker has the whole tree and no paging of its own.
    req.getAll = 1;
    req.hasIngredient = 1;
    req.page = 1;
    req.pageSize = 99999;
    req.storeId = storeId_;
    using Answer = BaseApiModelEx<BaseListModel<store_goods::GoodsIngredientCategoryListStruct>>;
    return selectorTreeLoad<Answer>(
        this, loaded_, loading_, api_.storeIngredientCateLsGet(req),
        [](const Answer& r) {
            QList<KeloMultiPickerOption> options;
            for (const auto& cate : r.data->list) {
                // A category that comes without an id is given 0.
                KeloMultiPickerOption o{.id = cate.id.value_or(0), .name = cate.name};
                if (cate.goodsIngredientList && !cate.goodsIngredientList->isEmpty()) {
                    QList<KeloMultiPickerOption> items;
                    for (const auto& i : *cate.goodsIngredientList)
                        items << KeloMultiPickerOption{.id = i.id.value_or(0), .name = i.name};
                    o.children = items;
                }
                options << o;
            }
            return options;
        },
        [this](QList<KeloMultiPickerOption> o) {
            finishLoad(std::move(o));
            refreshText();
        });
}

GoodsCateSelector::GoodsCateSelector(const QList<qint64>& selectedIds, OnChanged onChanged, QWidget* parent)
    : FinancePickerField([] { return t().finance.goodsSelectors.names.category; }, selectedIds, std::move(onChanged),
                         parent) {}

Future<bool> GoodsCateSelector::load() {
    // Unlike the goods query, this one names the store, as a list with one entry.
    Json::Object query{{u"page"_s, Json(1)},
                       {u"pageSize"_s, Json(99999)},
                       {u"showBrand"_s, Json(true)},
                       {u"otherStoreIds"_s, Json::array({Json(storeId_)})}};
    return selectorTreeLoad<store_goods::StoreGoodsCateInterface>(
        this, loaded_, loading_, api_.storeGoodsCate(query),
        [](const store_goods::StoreGoodsCateInterface& r) {
            QList<KeloMultiPickerOption> options;
            for (const auto& cate : r.data->list) {
                KeloMultiPickerOption o{.id = cate.id.value_or(0), .name = cate.name};
                // Two levels are mapped; anything nested below the children is not carried over.
                if (!cate.children.isEmpty()) {
                    QList<KeloMultiPickerOption> subs;
                    for (const auto& c : cate.children)
                        subs << KeloMultiPickerOption{.id = c.id.value_or(0), .name = c.name};
                    o.children = subs;
                }
                options << o;
            }
            return options;
        },
        [this](QList<KeloMultiPickerOption> o) {
            finishLoad(std::move(o));
            refreshText();
        });
}

}  // namespace kelo::finance

#include "moc_finance_goods_selectors.cpp"
