/*
 * Shows a goods record's attribute groups and add-on groups as two columns of cards, and writes
 * what the user changes straight into the notifier's goodsInfo. Most changes take one path: a card
 * calls its editor with the group's id, the editor changes the list in goodsInfo, then refresh
 * hands the groups to the card column, keyed by id, and the cards that stay are updated in place.
 * The small inputs of an add-on card (default, counts, tick boxes) skip the editor and write into
 * the group, which they look up again at each use. Cards and chips hold ids rather than
 * references, because the record's lists can be replaced or reordered under them.
 */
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
    // A plain QWidget paints no background by itself; with this on it fills its area with the
    // palette's Window colour set below.
    band->setAutoFillBackground(true);
    QPalette pal = band->palette();
    pal.setColor(QPalette::Window, KeloColor::gridHeader);
    band->setPalette(pal);
    return band;
}

// A labelled checkbox; a tap on the label toggles it too. A kept one shows
// the record's state through `setChecked`.
class OptionCheck : public KeloTapArea {
public:
    // Both ways of toggling end in `set`, but a tap on the label does not tick the box itself: it
    // only passes on the opposite of what the box shows. The caller has to write the record and
    // then call setChecked, or the tick stays as it was. With the box off, a label tap gives
    // set(true), the record becomes true, and the next show ticks the box.
    OptionCheck(const QString& text, std::function<void(bool)> set, QWidget* parent) : KeloTapArea(parent) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        box_ = new KeloCheckbox({.checked = false}, this);
        row->addWidget(box_);
        caption_ = keloLabel(text, 14, 400, KeloColor::text, this);
        row->addWidget(caption_);
        QObject::connect(box_, &KeloCheckbox::changed, this, set);
        QObject::connect(this, &KeloTapArea::tapped, this, [this, set] { set(!box_->isChecked()); });
    }
    void setChecked(bool on) {
        // A refresh that brings no new state leaves the box alone.
        if (box_->isChecked() != on) box_->setChecked(on);
    }
    QLabel* caption() const { return caption_; }

private:
    KeloCheckbox* box_;
    QLabel* caption_;
};

// A value chip's text: its name, and for an add-on two spaces and its price without trailing zeros.
QString optionChipLabel(const GoodsExtraStruct& v, bool priced, const QString& symbol) {
    // Attributes take this way out, so their symbol is never read. Below it, an add-on without a
    // price is shown with an amount of 0 rather than with its name alone.
    if (!priced) return v.name;
    return v.name + u"  "_s + CurrencyFormat::format(Number(v.price.value_or(0)), {.dropZero = true, .symbol = symbol});
}

// The value chips of a group, with their star and cross, reordered by a long
// press and a drag. The chips are keyed by value: a star tapped or a value
// removed keeps every other chip, and the one under a finger.
class OptionChips : public QWidget {
public:
    // The move handler is kept as a member because the reorder object is made anew whenever the
    // chips change, and each new one needs it.
    OptionChips(KeloDragReorder::Move move, QWidget* parent) : QWidget(parent), move_(std::move(move)) {
        setObjectName(u"optionChips"_s);
        auto* flow = new KeloFlowLayout(this, 10, 6);
        setLayout(flow);
        setContentsMargins(12, 6, 12, 6);
        chips_ = new KeloKeyedChildren(flow, this);
    }
    // Brings the chips in line with the group. The two builder functions below capture the
    // arguments by reference, so they may run only during this call; whatever a chip needs later
    // is copied or read from a member.
    void show(const GoodsExtraList& group, bool priced, const QString& symbol, std::function<void(qint64)> remove,
              std::function<void(qint64, qint64)> recommend) {
        // The callbacks are replaced on each call. Chips that stay read them from the members when
        // a signal comes, so they use the newest ones without being connected again.
        remove_ = std::move(remove);
        recommend_ = std::move(recommend);
        QStringList keys;
        for (const GoodsExtraStruct& v : group.values) keys << QString::number(v.id);
        const QList<GoodsExtraStruct>& values = group.values;
        chips_->update(
            keys,
            [&](int i) {
                // The id is copied into the connections: the chip's index changes when values are
                // moved or removed, its id does not.
                const qint64 id = values[i].id;
                auto* tag = new StoreGoodsMoveTag(optionChipLabel(values[i], priced, symbol), values[i].recommend.value_or(0), this);
                connect(tag, &StoreGoodsMoveTag::deleted, this, [this, id] {
                    // The callback is copied before the call because it leads back here: the value
                    // is removed, the editor refreshes, the card shows its group and `remove_` is
                    // assigned again. Without the copy the function would be destroyed while it is
                    // still running.
                    const auto f = remove_;
                    if (f) f(id);
                });
                connect(tag, &StoreGoodsMoveTag::recommendChanged, this, [this, id](qint64 r) {
                    // Copied for the same reason as above: setting the star also ends in a refresh
                    // that assigns `recommend_`.
                    const auto f = recommend_;
                    if (f) f(id, r);
                });
                return tag;
            },
            [&](QWidget* w, int i) {
                // The cast holds because the builder above makes only StoreGoodsMoveTag widgets.
                static_cast<StoreGoodsMoveTag*>(w)->show(optionChipLabel(values[i], priced, symbol), values[i].recommend.value_or(0));
            });
        // The reorder holds the chips in their order: made again when they changed.
        if (!reorder_ || reorderKeys_ != keys) {
            delete reorder_.data();
            reorder_ = new KeloDragReorder(this, KeloDragReorder::Arrangement::wrap, move_);
            // The chips are added in shown order, which is the order of the group's values, so the
            // positions given to the move handler can be used as indexes into that list.
            for (QWidget* chip : chips_->children()) reorder_->addItem(chip);
            // Only ids and their order count here. Going from 5, 7, 9 to 7, 5, 9 makes a new
            // reorder, while a changed star or price keeps the present one.
            reorderKeys_ = keys;
        }
    }

private:
    KeloDragReorder::Move move_;
    KeloKeyedChildren* chips_;
    QPointer<KeloDragReorder> reorder_;
    QStringList reorderKeys_;
    std::function<void(qint64)> remove_;
    std::function<void(qint64, qint64)> recommend_;
};

// The options of a group's default select: its values, after "none" when given.
QList<KeloFormSelectOption> optionDefaults(const QList<GoodsExtraStruct>& values, const std::optional<QString>& none) {
    QList<KeloFormSelectOption> out;
    // The none entry carries the id -1, which goes into the record like any other choice. Add-on
    // groups pass no text for it, so their list holds real values only.
    if (none) out.append({*none, qint64(-1)});
    for (const GoodsExtraStruct& v : values) out.append({v.name, v.id});
    return out;
}

// What a default select lists: the values' ids and names.
QString optionValuesKey(const QList<GoodsExtraStruct>& values) {
    QString key;
    // The two control characters keep neighbouring fields apart. Without them id 1 named "2x" and
    // id 12 named "x" would both read "12x", and the select would keep its old options.
    for (const GoodsExtraStruct& v : values) key += QString::number(v.id) + u'\x1f' + v.name + u'\x1e';
    return key;
}

// A value gone: a group left without values goes too; a default that was
// the value becomes the group's first remaining one.
void optionRemoveValue(QList<GoodsExtraList>& groups, qint64 groupId, qint64 valueId) {
    for (GoodsExtraList& g : groups) {
        if (g.id != groupId) continue;
        g.values.removeIf([&](const GoodsExtraStruct& v) { return v.id == valueId; });
        // With values 3, 5, 8 and default 3, removing 3 makes 5 the default, while removing 8
        // leaves 3. An unset default equals no id and stays unset, and a default of none is not
        // touched either.
        if (!g.values.isEmpty() && g.defaultId == valueId) g.defaultId = g.values.first().id;
    }
    // Emptied groups are taken out after the loop, since removing from the list while iterating
    // over it would invalidate the loop's iterators. The id test keeps other groups that happen to
    // be empty.
    groups.removeIf([&](const GoodsExtraList& g) { return g.id == groupId && g.values.isEmpty(); });
}

// Ids that match no group or value change nothing.
void optionSetRecommend(QList<GoodsExtraList>& groups, qint64 groupId, qint64 valueId, qint64 recommend) {
    for (GoodsExtraList& g : groups)
        if (g.id == groupId)
            for (GoodsExtraStruct& v : g.values)
                if (v.id == valueId) v.recommend = recommend;
}

// Serves both the list of groups and the values of one group. QList::move needs two valid indexes,
// so a move from or to a place outside the list is ignored. With A, B, C a move from 0 to 2 gives
// B, C, A.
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

// ---- the group cards

namespace {

// An attribute group's card: the band (handle, name, default select, delete)
// and its chips, made once per group and shown in place on every change.
class AttrGroupCard : public QWidget {
public:
    // Builds the widgets once. Only the group's id is kept, and every action goes to the editor
    // with that id, so the card goes on working after the record's list was replaced or its groups
    // changed places.
    AttrGroupCard(StoreGoodsAttrEditor* editor, const GoodsExtraList& group) : editor_(editor), gid_(group.id) {
        const auto& tr = t().goods.storeGoods.attrEditor;
        setObjectName(u"attrGroup"_s);
        auto* cardColumn = new QVBoxLayout(this);
        cardColumn->setContentsMargins(0, 0, 0, 0);
        cardColumn->setSpacing(0);
        auto* band = optionBand(this);
        auto* line = new QHBoxLayout(band);
        line->setContentsMargins(12, 0, 12, 0);
        line->setSpacing(8);
        line->addWidget(new KeloIconView(KeloIcon::move, 16, KeloColor::secondaryText, band));
        name_ = keloLabel(group.name, 14, 600, KeloColor::text, band);
        line->addWidget(name_);
        line->addSpacing(20);
        defaultLabel_ = keloLabel(tr.labels.defaultOption, 14, 400, KeloColor::text, band);
        line->addWidget(defaultLabel_);
        // A missing default is passed as an invalid QVariant, which is not the same as the none
        // option: none is a stored choice with the id -1.
        select_ = new KeloFormSelect({.options = optionDefaults(group.values, tr.noneOption),
                                      .value = group.defaultId ? QVariant(*group.defaultId) : QVariant(), .size = {300, 38},
                                      .placeholder = t().common.select, .resetOnValueChange = true},
                                     band);
        select_->setObjectName(u"attrDefault"_s);
        connect(select_, &KeloFormSelect::changed, this,
                [this](const QVariant& v, const QVariant&) { if (editor_) editor_->setDefault(gid_, v.toLongLong()); });
        line->addWidget(select_);
        line->addStretch(1);
        auto* del = new KeloGlyphButton(KeloIcon::delete_, 16, KeloColor::accent, band);
        del->setObjectName(u"attrGroupDelete"_s);
        del->setFixedSize(32, 32);
        connect(del, &KeloTapArea::tapped, this, [this] { if (editor_) editor_->removeGroup(gid_); });
        line->addWidget(del);
        cardColumn->addWidget(band);
        chips_ = new OptionChips([this](int from, int to) { if (editor_) editor_->moveValue(gid_, from, to); }, this);
        cardColumn->addWidget(chips_);
        // A language switch keeps the card: its texts are set where they are.
        onLocaleChanged(this, [this](const Translations& texts) {
            const auto& a = texts.goods.storeGoods.attrEditor;
            defaultLabel_->setText(a.labels.defaultOption);
            // The none text is one of the options, so they are built again in the new language,
            // and the choice is shown again after that.
            select_->setOptions(optionDefaults(values_, a.noneOption));
            goodsEditorShowChoice(select_, default_);
            goodsEditorSelectPlaceholder(select_, texts.common.select);
        });
        // The first show fills the chips and the kept copies of the values and the default, which
        // the steps above leave empty.
        show(group);
    }
    void show(const GoodsExtraList& group) {
        name_->setText(group.name);
        values_ = group.values;
        // The options are replaced only when an id, a name or the order changed. A star tapped
        // alters none of these, so the select is left as it is.
        if (optionValuesKey(values_) != valuesKey_) {
            valuesKey_ = optionValuesKey(values_);
            select_->setOptions(optionDefaults(values_, t().goods.storeGoods.attrEditor.noneOption));
        }
        default_ = group.defaultId ? QVariant(*group.defaultId) : QVariant();
        goodsEditorShowChoice(select_, default_);
        // Attribute values have no price to show, so the chips get names only and an empty symbol.
        chips_->show(
            group, false, QString(), [this](qint64 id) { if (editor_) editor_->removeValue(gid_, id); },
            [this](qint64 id, qint64 r) { if (editor_) editor_->setRecommend(gid_, id, r); });
    }

private:
    QPointer<StoreGoodsAttrEditor> editor_;
    qint64 gid_;
    QLabel* name_;
    QLabel* defaultLabel_;
    KeloFormSelect* select_;
    OptionChips* chips_;
    // The values and the default are kept from the last show for a language switch, which has to
    // rebuild the select without a group at hand.
    QList<GoodsExtraStruct> values_;
    QString valuesKey_;
    QVariant default_;
};

// An add-on group's card: the band (handle, name, mode, the mode's default
// or counts, hide amount, delete), scrolled sideways when wider than the
// screen, and its chips. Made once per group: a mode picked shows that
// mode's part, a box ticked or a chip's star sets what shows, each in place.
class IngredientGroupCard : public QWidget {
public:
    using Group = std::function<GoodsExtraList*()>;
    // `groupNow` finds the record's group at the moment of use and may return null. The inputs
    // call it on every change instead of holding a pointer, which a replaced list would leave
    // dangling.
    IngredientGroupCard(StoreGoodsIngredientEditor* editor, const GoodsExtraList& group, Group groupNow)
        : editor_(editor), gid_(group.id), group_(std::move(groupNow)) {
        setObjectName(u"ingredientGroup"_s);
        auto* cardColumn = new QVBoxLayout(this);
        cardColumn->setContentsMargins(0, 0, 0, 0);
        cardColumn->setSpacing(0);
        scroll_ = new QScrollArea(this);
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setFixedHeight(50);
        scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The band is stretched to the view when it needs less width, and its minimum width, set
        // in fitBand, makes it scroll when it needs more.
        scroll_->setWidgetResizable(true);
        keloTouchScroll(scroll_);
        // Made without a parent; setWidget below hands it to the scroll area, which owns it from
        // then on.
        band_ = optionBand(nullptr);
        auto* line = new QHBoxLayout(band_);
        line->setContentsMargins(12, 0, 12, 0);
        line->setSpacing(8);
        line->addWidget(new KeloIconView(KeloIcon::move, 16, KeloColor::secondaryText, band_));
        name_ = new KeloElidedLabel(group.name, KeloTheme::font(14, 600), KeloColor::text, band_);
        line->addWidget(name_);
        mode_ = new KeloFormSelect({.options = modes(t()), .value = group.required ? QVariant(*group.required) : QVariant(),
                                    .size = {104, 38}, .resetOnValueChange = true},
                                   band_);
        mode_->setObjectName(u"ingredientMode"_s);
        connect(mode_, &KeloFormSelect::changed, this, [this](const QVariant& v, const QVariant&) {
            // The value is taken out now, as the call runs later from the event loop. The card is
            // the timer's context object, so the call is dropped if the card is destroyed first.
            const qint64 r = v.toLongLong();
            // After the select's own handling of the pick: the part it shows changes.
            QTimer::singleShot(0, this, [this, r] { if (editor_) editor_->setMode(gid_, r); });
        });
        line->addWidget(mode_);
        // Single: the default.
        single_ = new QWidget(band_);
        auto* singleRow = new QHBoxLayout(single_);
        singleRow->setContentsMargins(0, 0, 0, 0);
        singleRow->setSpacing(8);
        singleRow->addWidget(label(single_, [](const Translations& x) { return x.goods.storeGoods.ingredientEditor.labels.defaultOption; }));
        default_ = new KeloFormSelect({.options = optionDefaults(group.values, std::nullopt), .size = {213, 38},
                                       .placeholder = t().common.select, .resetOnValueChange = true},
                                      single_);
        default_->setObjectName(u"ingredientDefault"_s);
        connect(default_, &KeloFormSelect::changed, this, [this](const QVariant& v, const QVariant&) {
            // Written straight to the record without a refresh: nothing else on the card depends
            // on the default, and the select already shows the pick.
            if (GoodsExtraList* g = group_()) g->defaultId = v.toLongLong();
        });
        singleRow->addWidget(default_);
        line->addWidget(single_);
        // Optional: how many may be picked, of all and of each.
        optional_ = new QWidget(band_);
        auto* optionalRow = new QHBoxLayout(optional_);
        optionalRow->setContentsMargins(0, 0, 0, 0);
        optionalRow->setSpacing(8);
        optionalRow->addWidget(label(optional_, [](const Translations& x) { return x.goods.storeGoods.ingredientEditor.labels.selectableQty; }));
        // `count` puts its field inside `optional_`, so that widget has to exist before this line.
        min_ = count("ingredientMin", 0, [](GoodsExtraList& g, qint64 n) { g.ingredientMin = n; });
        optionalRow->addWidget(min_);
        optionalRow->addWidget(keloLabel(u"-"_s, 14, 400, KeloColor::text, optional_));
        max_ = count("ingredientMax", 0, [](GoodsExtraList& g, qint64 n) { g.ingredientMax = n; });
        optionalRow->addWidget(max_);
        noLimit_ = check(optional_, noLimitText(), [this](bool on) {
            // Despite its name, true in this field means no limit. shownNow then makes the maximum
            // read-only but leaves its number in place, so it is there again when the box is
            // unticked.
            if (GoodsExtraList* g = group_()) g->ingredientLimit = on;
            shownNow();
        });
        optionalRow->addWidget(noLimit_);
        optionalRow->addSpacing(12);
        optionalRow->addWidget(label(optional_, [](const Translations& x) { return x.goods.storeGoods.ingredientEditor.labels.maxPerItem; }));
        // The lowest count per item is 1, so clearing this field puts 1 back, while the two counts
        // above may go down to 0.
        everyMax_ = count("ingredientEveryMax", 1, [](GoodsExtraList& g, qint64 n) { g.everyIngredientMax = n; });
        optionalRow->addWidget(everyMax_);
        everyNoLimit_ = check(optional_, noLimitText(), [this](bool on) {
            if (GoodsExtraList* g = group_()) g->everyIngredientLimit = on;
            shownNow();
        });
        optionalRow->addWidget(everyNoLimit_);
        line->addWidget(optional_);
        line->addSpacing(12);
        // This box sits in the band itself, not in one of the two mode parts, so it shows in both
        // modes.
        hideAmount_ = check(band_, [](const Translations& x) { return x.goods.storeGoods.ingredientEditor.labels.hideAmount; },
                            [this](bool on) {
                                if (GoodsExtraList* g = group_()) g->noShowPrice = on;
                                shownNow();
                            });
        line->addWidget(hideAmount_);
        line->addStretch(1);
        auto* del = new KeloGlyphButton(KeloIcon::delete_, 16, KeloColor::accent, band_);
        del->setObjectName(u"ingredientGroupDelete"_s);
        del->setFixedSize(32, 32);
        connect(del, &KeloTapArea::tapped, this, [this] { if (editor_) editor_->removeGroup(gid_); });
        line->addWidget(del);
        scroll_->setWidget(band_);
        cardColumn->addWidget(scroll_);
        chips_ = new OptionChips([this](int from, int to) { if (editor_) editor_->moveValue(gid_, from, to); }, this);
        cardColumn->addWidget(chips_);
        // A language switch keeps the card: its texts are set where they are, and
        // the band takes the width the new texts need.
        onLocaleChanged(this, [this](const Translations& texts) {
            // Each label is stored with the function that reads its text, so one loop can
            // translate them all. The default select needs only its placeholder changed, as its
            // options are value names from the record.
            for (const auto& [l, text] : labels_) l->setText(text(texts));
            mode_->setOptions(modes(texts));
            goodsEditorShowChoice(mode_, required_);
            goodsEditorSelectPlaceholder(default_, texts.common.select);
            fitBand();
        });
        show(group);
    }

    void show(const GoodsExtraList& group) {
        name_->setText(group.name);
        // The label takes the name's own width plus 4, up to 200: a name 120 pixels wide gets 124,
        // one of 320 gets 200. The fixed width also goes into the size that fitBand measures.
        name_->setFixedWidth(std::min(200, QFontMetrics(KeloTheme::font(14, 600)).horizontalAdvance(group.name) + 4));
        required_ = group.required ? QVariant(*group.required) : QVariant();
        goodsEditorShowChoice(mode_, required_);
        // The mode is optional in the record. While it is unset it equals neither 1 nor 0, so both
        // parts stay hidden until a mode is picked.
        single_->setVisible(group.required == 1);
        optional_->setVisible(group.required == 0);
        if (optionValuesKey(group.values) != valuesKey_) {
            valuesKey_ = optionValuesKey(group.values);
            default_->setOptions(optionDefaults(group.values, std::nullopt));
        }
        goodsEditorShowChoice(default_, group.defaultId ? QVariant(*group.defaultId) : QVariant());
        showCount(min_, group.ingredientMin, 0);
        showCount(max_, group.ingredientMax, 0);
        showCount(everyMax_, group.everyIngredientMax, 1);
        max_->setReadOnly(group.ingredientLimit.value_or(false));
        everyMax_->setReadOnly(group.everyIngredientLimit.value_or(false));
        noLimit_->setChecked(group.ingredientLimit.value_or(false));
        everyNoLimit_->setChecked(group.everyIngredientLimit.value_or(false));
        hideAmount_->setChecked(group.noShowPrice.value_or(false));
        chips_->show(
            group, true, CurrencyFormat::symbolByRef(nullptr), [this](qint64 id) { if (editor_) editor_->removeValue(gid_, id); },
            [this](qint64 id, qint64 r) { if (editor_) editor_->setRecommend(gid_, id, r); });
        // Comes last because the name's width and the visible mode part, both set above, decide
        // how wide the band must be.
        fitBand();
    }

private:
    using Text = QString (*)(const Translations&);
    // A lambda without captures converts to a plain function pointer, which is what `labels_`
    // stores. Both no-limit boxes share this one.
    static Text noLimitText() {
        return [](const Translations& x) { return x.goods.storeGoods.ingredientEditor.labels.noLimit; };
    }
    static QList<KeloFormSelectOption> modes(const Translations& texts) {
        const auto& m = texts.goods.storeGoods.ingredientEditor.modes;
        // These values are stored as the group's `required`: show picks the visible part by them,
        // and setMode checks for 1.
        return {{m.optional, qint64(0)}, {m.single, qint64(1)}};
    }
    // A label a language switch sets, with its key.
    QLabel* label(QWidget* in, Text text) {
        QLabel* l = keloLabel(text(t()), 14, 400, KeloColor::text, in);
        labels_.append({l, text});
        return l;
    }
    OptionCheck* check(QWidget* in, Text text, std::function<void(bool)> set) {
        auto* box = new OptionCheck(text(t()), std::move(set), in);
        labels_.append({box->caption(), text});
        return box;
    }
    // Makes a number field that writes into the record on each change. It does not refresh the
    // card, so typing is not disturbed by the rest of the card being shown again.
    KeloFormInput* count(const char* objectName, qint64 lowest, std::function<void(GoodsExtraList&, qint64)> store) {
        auto* input = new KeloFormInput({.size = {80, 38}, .keyboardType = KeloInputType::number}, optional_);
        input->setObjectName(QString::fromLatin1(objectName));
        connect(input, &KeloFormInput::changed, this, [this, input, lowest, store](const QString& v) {
            // Typing 200 gives 127, so both the field and the record end at 127. Typing 007 gives
            // 7 and the field is rewritten as 7. A cleared field with a lowest of 0 stores 0 but
            // is left empty, so a new number can be typed.
            const qint64 n = StoreGoodsIngredientEditor::boundedCount(v, lowest);
            // An emptied minimum stays empty (0); other out-of-range entries show the bound.
            if (!(v.isEmpty() && lowest == 0) && QString::number(n) != v) input->controller()->setText(QString::number(n));
            if (GoodsExtraList* g = group_()) store(*g, n);
        });
        return input;
    }
    // The record's count, unless the field already reads it (an emptied minimum reads 0).
    static void showCount(KeloFormInput* input, const std::optional<qint64>& value, qint64 lowest) {
        const QString text = input->text();
        // The text is compared by its bounded value, not letter by letter, so a field that already
        // stands for the record's number is not rewritten.
        if (value && !text.isEmpty() && StoreGoodsIngredientEditor::boundedCount(text, lowest) == *value) return;
        // While the user is in a cleared field, a refresh must not put a 0 in front of what is
        // typed next. Once the focus is gone, the next show writes the 0.
        if (value && text.isEmpty() && lowest == 0 && *value == 0 && input->hasFocus()) return;
        const QString shown = value ? QString::number(*value) : QString();
        // A count missing in the record empties the field.
        if (text != shown) input->controller()->setText(shown);
    }
    // The card as the record reads now (a box ticked: the field it locks).
    void shownNow() {
        // The group may have left the record in the meantime; then the card is left as it is.
        if (GoodsExtraList* g = group_()) show(*g);
    }
    // Wider than the screen, the band scrolls sideways instead of squeezing its controls.
    void fitBand() {
        // A checkbox's caption sits in a row of its own: that row takes its new width first.
        for (QWidget* row : {static_cast<QWidget*>(noLimit_), static_cast<QWidget*>(everyNoLimit_),
                             static_cast<QWidget*>(hideAmount_), single_, optional_})
            if (row->layout()) row->layout()->activate();
        band_->setMinimumWidth(0);
        // The layout's cached sizes are dropped so that the next line measures the present texts
        // and visible parts. Hidden widgets do not count, so the band can get narrower again after
        // a change from a wide mode part to a narrow one.
        band_->layout()->invalidate();
        // If the band needs 1100 pixels in a view of 900, it keeps 1100 and scrolls by 200; if it
        // needs 700, it is stretched to 900.
        band_->setMinimumWidth(band_->sizeHint().width());
    }

    QPointer<StoreGoodsIngredientEditor> editor_;
    qint64 gid_;
    Group group_;
    QScrollArea* scroll_;
    QWidget* band_;
    KeloElidedLabel* name_;
    KeloFormSelect* mode_;
    QWidget* single_;
    KeloFormSelect* default_;
    QWidget* optional_;
    KeloFormInput* min_;
    KeloFormInput* max_;
    KeloFormInput* everyMax_;
    OptionCheck* noLimit_;
    OptionCheck* everyNoLimit_;
    OptionCheck* hideAmount_;
    OptionChips* chips_;
    QList<std::pair<QLabel*, Text>> labels_;
    QString valuesKey_;
    // Kept for a language switch, which replaces the mode options and has to show the choice
    // again.
    QVariant required_;
};

}  // namespace

// ---- attributes

StoreGoodsAttrEditor::StoreGoodsAttrEditor(StoreGoodsEditorNotifier* editor, QWidget* parent)
    : QWidget(parent), editor_(editor) {
    setObjectName(u"StoreGoodsAttrEditor"_s);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    // The column reports a drag as two card positions. They can be used as list indexes because
    // refresh gives it one key per group, in record order.
    cards_ = new StoreGoodsCardColumn(this, column_, 12, u"attrAddButton"_s, [this] { openSelector(); },
                                      [this](int from, int to) { moveGroup(from, to); });
    refresh();
}

// Shows the record again after a change. A missing list counts as an empty one. A card whose group
// id is still in the list is updated through its show, and a new id gets a new card.
void StoreGoodsAttrEditor::refresh() {
    if (!editor_) return;
    const QList<GoodsExtraList> groups = editor_->goodsInfo.attributeList.value_or(QList<GoodsExtraList>{});
    QStringList keys;
    for (const GoodsExtraList& group : groups) keys << QString::number(group.id);
    cards_->show(keys, [&](int i) { return new AttrGroupCard(this, groups[i]); },
                 [&](QWidget* w, int i) { static_cast<AttrGroupCard*>(w)->show(groups[i]); },
                 t().goods.storeGoods.attrEditor.actions.addAttr);
}

QWidget* StoreGoodsAttrEditor::addButton() const { return cards_->addButton(); }

void StoreGoodsAttrEditor::removeGroup(qint64 groupId) {
    // The list is optional in the record, so it must be present before it is dereferenced. The
    // other methods that change it start with the same test and do nothing without an editor or a
    // list.
    if (!editor_ || !editor_->goodsInfo.attributeList) return;
    editor_->goodsInfo.attributeList->removeIf([&](const GoodsExtraList& g) { return g.id == groupId; });
    refresh();
}

void StoreGoodsAttrEditor::removeValue(qint64 groupId, qint64 valueId) {
    if (!editor_ || !editor_->goodsInfo.attributeList) return;
    // Removing a group's last value removes the group, so the refresh may drop the whole card and
    // not just a chip.
    optionRemoveValue(*editor_->goodsInfo.attributeList, groupId, valueId);
    refresh();
}

void StoreGoodsAttrEditor::setRecommend(qint64 groupId, qint64 valueId, qint64 recommend) {
    if (!editor_ || !editor_->goodsInfo.attributeList) return;
    optionSetRecommend(*editor_->goodsInfo.attributeList, groupId, valueId, recommend);
    // The new star reaches its chip only through this call, which runs down from the card to its
    // chips.
    refresh();
}

void StoreGoodsAttrEditor::setDefault(qint64 groupId, qint64 valueId) {
    if (!editor_ || !editor_->goodsInfo.attributeList) return;
    // No refresh follows, as the select already shows what was picked. The id can be -1, the none
    // option, and is stored unchanged.
    for (GoodsExtraList& g : *editor_->goodsInfo.attributeList)
        if (g.id == groupId) g.defaultId = valueId;
}

void StoreGoodsAttrEditor::moveGroup(int from, int to) {
    if (!editor_ || !editor_->goodsInfo.attributeList) return;
    optionMove(*editor_->goodsInfo.attributeList, from, to);
    // Runs even when the move was ignored, so the cards go back to the record's order.
    refresh();
}

void StoreGoodsAttrEditor::moveValue(qint64 groupId, int from, int to) {
    if (!editor_ || !editor_->goodsInfo.attributeList) return;
    optionMoveValue(*editor_->goodsInfo.attributeList, groupId, from, to);
    refresh();
}

void StoreGoodsAttrEditor::openSelector() {
    if (!editor_) return;
    // The dialog's callback may come after this editor was destroyed; the QPointer is null by then
    // and the choice is dropped.
    QPointer<StoreGoodsAttrEditor> self(this);
    KeloNavigator::showDialog(this, new GoodsAttrSelector(editor_->goodsInfo.attributeList.value_or(QList<GoodsExtraList>{}),
                                                          [self](const QList<GoodsExtraList>& groups) {
                                                              if (self) self->applySelected(groups);
                                                          }));
}

void StoreGoodsAttrEditor::applySelected(const QList<GoodsExtraList>& groups) {
    if (!editor_) return;
    // The selector's result replaces the whole list and creates it if the record had none.
    // References into the old list end here, while cards of groups that remain are found again by
    // id.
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

// Turns typed text into a count from `lowest` to 127. An empty text, letters or a number too long
// for 64 bits count as 0 and are then raised to `lowest`; " 12 " gives 12, "-3" gives `lowest` and
// "500" gives 127. `lowest` must not be above 127, as std::clamp requires ordered bounds.
qint64 StoreGoodsIngredientEditor::boundedCount(const QString& text, qint64 lowest) {
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    return std::clamp<qint64>(ok ? n : 0, lowest, 127);
}

// Gives a pointer into the record's own list, or null without an editor, a list or a group of that
// id. Use it at once and do not keep it: replacing the list or removing a group makes it invalid.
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
    for (const GoodsExtraList& group : groups) keys << QString::number(group.id);
    cards_->show(
        keys,
        [&](int i) {
            // The id is copied for the card's lookup, because `groups` and `i` do not outlive this
            // call.
            const qint64 gid = groups[i].id;
            return new IngredientGroupCard(this, groups[i], [this, gid] { return groupOf(gid); });
        },
        [&](QWidget* w, int i) { static_cast<IngredientGroupCard*>(w)->show(groups[i]); },
        t().goods.storeGoods.ingredientEditor.actions.addIngredient);
}

QWidget* StoreGoodsIngredientEditor::addButton() const { return cards_->addButton(); }

void StoreGoodsIngredientEditor::setMode(qint64 groupId, qint64 required) {
    GoodsExtraList* g = groupOf(groupId);
    if (!g) return;
    g->required = required;
    // A single choice needs a default, so one that is unset, 0 or -1 becomes the first value: with
    // values 4, 6 and no default, 4 is taken. A default of 6 is kept. Going back to optional
    // leaves the default in the record, so it returns with the next switch to single.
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
    // If the value was the default, the group's next default is set here too, and the refresh then
    // updates both the select's options and its choice.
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
    // The positions count within this one group's values, so a value cannot be moved into another
    // group.
    optionMoveValue(*editor_->goodsInfo.ingredientList, groupId, from, to);
    refresh();
}

void StoreGoodsIngredientEditor::openSelector() {
    if (!editor_) return;
    // Guards the callback against this editor being gone when the dialog answers.
    QPointer<StoreGoodsIngredientEditor> self(this);
    KeloNavigator::showDialog(this, new GoodsIngredientSelector(editor_->goodsInfo.ingredientList.value_or(QList<GoodsExtraList>{}),
                                                                [self](const QList<GoodsExtraList>& groups) {
                                                                    if (self) self->applySelected(groups);
                                                                }));
}

void StoreGoodsIngredientEditor::applySelected(const QList<GoodsExtraList>& groups) {
    if (!editor_) return;
    // Cards find their group through groupOf at each use, so they write into the new list without
    // being told of the change.
    editor_->goodsInfo.ingredientList = groups;
    refresh();
}

}  // namespace kelo

#include "moc_store_goods_option_editors.cpp"
