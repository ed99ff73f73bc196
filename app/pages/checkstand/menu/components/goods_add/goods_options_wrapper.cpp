/*
 * Draws the option groups of one item and turns taps into edits of the goods record it holds.
 * refresh() first works out plain descriptions of groups and buttons, then matches them by key to
 * the widgets already there. A tap or stepper change looks up the option by id, lets a
 * GoodsOptionsEditor edit the record and ends in apply(), which shows a refusal, draws again and
 * emits changed() with the record when the selection changed. validateRequiredOptions() marks the
 * groups without a choice; a mark goes with the next accepted pick in its group.
 */
#include "pages/checkstand/menu/components/goods_add/goods_options_wrapper.h"

#include "i18n/translations.h"
#include "pages/checkstand/local/goods_utils.h"
#include "pages/checkstand/menu/components/goods_add/goods_options_editor.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_add_minus.h"
#include "widgets/common/kelo_flow_layout.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <cmath>

namespace kelo {

namespace {

constexpr int kOptButtonHeight = 40;
constexpr int kOptGap = 12;

// The whole visible state of a button as plain values. An option can be selected and disabled at
// once, for example when it sells out after being chosen.
struct OptButtonLook {
    QString label;
    QString markup;
    bool selected = false;
    bool disabled = false;
    bool recommend = false;
};

// An option's label: the text, then its mark-up, when there is one, in the
// accent colour at 12.
class SpecMarkupText : public QWidget {
public:
    explicit SpecMarkupText(QWidget* parent) : QWidget(parent) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        text_ = keloLabel(QString(), 14, 400, KeloColor::text, this);
        row->addWidget(text_);
        markup_ = keloLabel(QString(), 12, 400, KeloColor::accent, this);
        row->addWidget(markup_);
    }
    // The given colour is for the text alone; the mark-up stays in the accent colour even on a
    // disabled option.
    void set(const QString& text, const QString& markup, const QColor& textColor) {
        text_->setText(text);
        text_->setStyleSheet(QStringLiteral("color:%1").arg(textColor.name()));
        markup_->setText(markup);
        // A hidden label takes neither width nor spacing in the row, so an option without a
        // mark-up has no gap at its end.
        markup_->setVisible(!markup.isEmpty());
    }

private:
    QLabel* text_;
    QLabel* markup_;
};

// One option: its label (with a mark-up in the accent colour), the recommend
// icon and, for counted add-ons, the stepper; colours by state. Kept across
// the cashier's picks: setLook() draws the new state on the same button.
class OptOptionButton : public KeloTapArea {
public:
    explicit OptOptionButton(QWidget* parent) : KeloTapArea(parent) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(14, 0, 14, 0);
        row->setSpacing(4);
        icon_ = new QLabel(KeloIcon::recommend1.text(), this);
        icon_->setFont(keloIconFont(16));
        row->addWidget(icon_);
        label_ = new SpecMarkupText(this);
        row->addWidget(label_);
        setFixedHeight(kOptButtonHeight);
    }
    void setLook(const OptButtonLook& look) {
        look_ = look;
        icon_->setVisible(look.recommend);
        icon_->setStyleSheet(QStringLiteral("color:%1").arg(
            (look.selected ? KeloColor::accent : KeloColor::secondaryText).name()));
        label_->set(look.label, look.markup, look.disabled ? KeloColor::placeholder : KeloColor::text);
        // The border and fill come from look_ in paintEvent(), so a new look needs a repaint asked
        // for here.
        update();
    }
    // The stepper of a counted add-on; made the first time it shows, its
    // stock cap and count set in place after. Returns it when it was made.
    KeloAddAndMinus* showStepper(bool shown, int cap, int count) {
        // Stays null when the stepper already exists, which lets the caller connect its signal
        // exactly once per stepper.
        KeloAddAndMinus* made = nullptr;
        if (shown && !stepper_) {
            stepper_ = made = new KeloAddAndMinus({.value = count, .max = cap, .min = 0, .showValue = true}, this);
            // Built from the button's own name, so that name must be set before the first call:
            // "ingredient_21" gives "ingredient_21_stepper".
            stepper_->setObjectName(objectName() + QStringLiteral("_stepper"));
            // The flag keeps the space from being added twice should a stepper ever have to be
            // made anew.
            if (!gap_) {
                gap_ = true;
                static_cast<QHBoxLayout*>(layout())->addSpacing(6);
            }
            layout()->addWidget(stepper_);
        }
        if (stepper_) {
            stepper_->setMax(cap);
            stepper_->setValue(count);
            // An add-on that becomes disabled has its stepper hidden, not deleted, so the stepper
            // and its connection are there again when the block ends.
            stepper_->setVisible(shown);
        }
        return made;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor border = KeloColor::controlBorder, fill = KeloColor::white;
        // Selected wins over disabled: a chosen option that is blocked or sold out keeps the
        // accent border and fill, and its grey text alone shows that it is disabled.
        if (look_.selected) {
            border = KeloColor::accent;
            fill = KeloColor::accentLight;
        } else if (look_.disabled) {
            border = fill = KeloColor::disabledFill;
        }
        p.setPen(QPen(border, 1));
        p.setBrush(fill);
        // The pen is 1 wide and centred on the path. Moving the path in by half a pixel keeps the
        // whole line inside the widget and sharp.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }

private:
    OptButtonLook look_;
    QLabel* icon_;
    SpecMarkupText* label_;
    QPointer<KeloAddAndMinus> stepper_;
    bool gap_ = false;
};

QString optSymbol(const QWidget* w) { return CurrencyFormat::symbolByRef(ProviderScope::of(w)); }

// What one option button shows.
struct OptEntryShown {
    QString key;  // the button's name: "spec_10", "attr_11", "ingredient_21"
    qint64 id = 0;
    OptButtonLook look;
    // `cap` and `count` reach the stepper even while it is hidden, provided it has been made.
    bool stepper = false;
    int cap = 0;
    int count = 0;
};

// What one group shows: its title line and its buttons.
struct OptGroupShown {
    QString key;  // "spec", "attr_1", "ingredient_2"
    // Stays 0 for the spec group, whose taps go by the spec id alone.
    qint64 id = 0;
    bool attribute = false;
    QString title;
    QStringList captions;
    bool required = false;
    // Tells that the last check found no valid choice here, from the panel's list of invalid keys.
    bool missing = false;
    QList<OptEntryShown> entries;
};

// A group's title line: its name, the required tag, the limit captions and
// the "请选择" mark of a group left empty. Made once with its group; a pick,
// a check before adding or a new figure sets its texts in place.
class OptGroupTitle : public QWidget {
public:
    explicit OptGroupTitle(QWidget* parent) : QWidget(parent) {
        row_ = new QHBoxLayout(this);
        row_->setContentsMargins(0, 0, 0, 0);
        row_->setSpacing(6);
        name_ = new KeloElidedLabel(QString(), KeloTheme::font(15, 600), KeloColor::text, this);
        name_->setProperty("keloElides", true);
        row_->addWidget(name_, 0);
        required_ = keloLabel(QString(), 11, 400, KeloColor::danger, this);
        required_->setStyleSheet(QStringLiteral("border:1px solid %1;border-radius:2px;padding:0 3px;color:%1")
                                     .arg(KeloColor::danger.name()));
        row_->addWidget(required_);
        missing_ = keloLabel(QString(), 12, 400, KeloColor::danger, this);
        row_->addWidget(missing_);
        row_->addStretch(1);
        // The fixed height keeps the buttons below in place when the tag, the captions or the mark
        // appear or go.
        setFixedHeight(24);
    }

    void setShown(const OptGroupShown& shown) {
        name_->setText(shown.title);
        required_->setText(t().checkstand.goodsOptions.required);
        required_->setVisible(shown.required);
        // The captions go between the required tag and the mark.
        while (captions_.size() < shown.captions.size()) {
            QLabel* c = keloLabel(QString(), 12, 400, KeloColor::secondaryText, this);
            // Positions 0 and 1 are the name and the required tag, so the third caption goes in at
            // 4, still before the mark. Another fixed widget ahead of the captions would need a
            // new offset.
            row_->insertWidget(2 + int(captions_.size()), c);
            captions_ << c;
        }
        // Labels beyond the present captions are hidden and kept for later, so a group going from
        // three captions to one still owns three labels.
        for (qsizetype i = 0; i < captions_.size(); ++i) {
            const bool on = i < shown.captions.size();
            if (on && captions_[i]->text() != shown.captions[i]) captions_[i]->setText(shown.captions[i]);
            captions_[i]->setVisible(on);
        }
        missing_->setText(t().common.select);
        missing_->setVisible(shown.missing);
    }

private:
    QHBoxLayout* row_;
    KeloElidedLabel* name_;
    QLabel* required_;
    QLabel* missing_;
    QList<QLabel*> captions_;
};

// One group: the title line over a wrapping row of keyed option buttons,
// so the title and the buttons stay the same widgets across picks.
class OptGroupBox : public QWidget {
public:
    // The members are public because GoodsOptionsWrapper::refresh() fills the title and the
    // buttons itself. The keyed children work on the flow's layout, so that layout has to be set
    // first.
    explicit OptGroupBox(QWidget* parent) : QWidget(parent) {
        auto* col = new QVBoxLayout(this);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(10);
        title_ = new OptGroupTitle(this);
        col->addWidget(title_);
        flow_ = new QWidget(this);
        new KeloFlowLayout(flow_, kOptGap, kOptGap);
        col->addWidget(flow_);
        buttons_ = new KeloKeyedChildren(flow_->layout(), this);
    }
    OptGroupTitle* title_;
    QWidget* flow_;
    KeloKeyedChildren* buttons_;
};

// Works out what the panel shows, in the order specs, attribute groups, add-on groups. The goods
// can't be const here: with a fixed spec the editor marks that spec on the record while listing
// it.
QList<OptGroupShown> optShownGroups(GoodsDetailModel& goods, int index, qint64 specId,
                                    const QStringList& invalidKeys, const QString& symbol) {
    QList<OptGroupShown> out;
    GoodsOptionsEditor editor(goods, index, specId);
    if (goods.hasSpec == 1) {
        OptGroupShown row{.key = QStringLiteral("spec"),
                          .title = goods.specName.isEmpty() ? t().checkstand.goodsOptions.specFallback : goods.specName};
        QList<double> prices;
        // Takes the prices of all specs, including those a fixed spec id hides, so the mark-up is
        // measured against the full list.
        for (const GoodsDetailSpecData& s : goods.spec.value_or(QList<GoodsDetailSpecData>{})) prices << s.price;
        for (const GoodsDetailSpecData& s : editor.currentSpecs()) {
            OptEntryShown e{.key = QStringLiteral("spec_") + QString::number(s.specId), .id = s.specId};
            e.look.label = s.name.value_or(QString());
            if (const auto markUp = GoodsUtils::specMarkupPrice(prices, s.price))
                e.look.markup = u'+' + CurrencyFormat::format(Number(*markUp), {.symbol = symbol});
            e.look.selected = s.selected == true;
            // Sold out and excluded look the same on the button.
            e.look.disabled = editor.isBlocked(OptionKind::spec, s.specId) || s.isSoldOut();
            e.look.recommend = s.recommend == 1;
            row.entries << e;
        }
        out << row;
    }
    auto addGroup = [&](const GoodsExtraList& group, bool attribute) {
        OptGroupShown g{.key = attribute ? GoodsOptionsEditor::attributeKey(group.id)
                                         : GoodsOptionsEditor::ingredientKey(group.id),
                        .id = group.id,
                        .attribute = attribute,
                        .title = group.name};
        // The tag is for add-on groups; an attribute group needs a choice as well but goes without
        // it.
        g.required = !attribute && group.required == 1;
        g.missing = invalidKeys.contains(g.key);
        const bool counted = !attribute && group.isCounted();
        const qint64 max = attribute ? 1 : group.ingredientMax.value_or(0);
        const qint64 min = attribute ? 1 : group.ingredientMin.value_or(0);
        // Optional add-on groups explain their limits. A minimum of 1, a maximum of 3 and 2 per
        // add-on give three captions, the first two ending in a comma; a maximum alone gives one
        // without. A counted group with neither limit enters here too, for its limit per add-on.
        if (!attribute && !g.required && (max > 0 || min > 0 || counted)) {
            const bool each = counted && group.everyIngredientLimit == false;
            const auto& o = t().checkstand.goodsOptions;
            if (min > 0) g.captions << o.minSelect(min) + ((max > 0 || each) ? QStringLiteral(",") : QString());
            if (max > 0) g.captions << o.maxSelect(max) + (each ? QStringLiteral(",") : QString());
            if (each) g.captions << o.eachMaxSelect(group.everyIngredientMax.value_or(0));
        }
        // The choice is read from the item, not from the `selected` marks on the group's values,
        // because those marks are shared by all items and may belong to another one.
        const QList<GoodsExtraStruct> chosen = attribute ? editor.chosenAttributes() : editor.chosenIngredients();
        for (const GoodsExtraStruct& v : group.values) {
            const GoodsExtraStruct* entry = nullptr;
            for (const GoodsExtraStruct& c : chosen)
                if (c.id == v.id) entry = &c;
            OptEntryShown e{.key = (attribute ? QStringLiteral("attr_") : QStringLiteral("ingredient_")) +
                                   QString::number(v.id),
                            .id = v.id};
            e.look.label = v.name;
            // An add-on has its price inside the label in the normal text colour; the separate
            // mark-up stays empty for it.
            if (!attribute)
                e.look.label += QStringLiteral("  ") + CurrencyFormat::format(Number(v.price), {.symbol = symbol});
            e.look.selected = entry != nullptr;
            e.look.disabled =
                editor.isBlocked(attribute ? OptionKind::attribute : OptionKind::ingredient, v.id) || v.isSoldOut();
            e.look.recommend = v.recommend == 1;
            e.count = entry ? int(entry->number.value_or(0)) : 0;
            // A disabled add-on loses its stepper even when it is chosen.
            e.stepper = counted && !e.look.disabled;
            // The stepper's cap covers stock alone, cut to whole pieces: 4.9 gives 4. The large
            // number stands for no stock limit. Group limits and limits per add-on are left to the
            // editor, which answers them with a toast.
            e.cap = v.stockType == 1 ? int(std::trunc(v.stock)) : 999999999;
            g.entries << e;
        }
        out << g;
    };
    for (const GoodsExtraList& g : goods.attributeList.value_or(QList<GoodsExtraList>{})) addGroup(g, true);
    for (const GoodsExtraList& g : goods.ingredientList.value_or(QList<GoodsExtraList>{})) addGroup(g, false);
    return out;
}

// Finds the group at the moment of the tap, so a button can hold ids and stay right after
// setGoods(). The pointer leads into the record and must not be used after an edit.
const GoodsExtraList* optFindGroup(const GoodsDetailModel& goods, bool attribute, qint64 groupId) {
    const auto& lists = attribute ? goods.attributeList : goods.ingredientList;
    if (!lists) return nullptr;
    for (const GoodsExtraList& g : *lists)
        if (g.id == groupId) return &g;
    return nullptr;
}

}  // namespace

// The column and the keyed children have to exist before refresh(), which fills them.
GoodsOptionsWrapper::GoodsOptionsWrapper(const GoodsDetailModel& goods, int index, qint64 specId, QWidget* parent)
    : QWidget(parent), state_{.goods = goods, .index = index, .specId = specId} {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(20);
    groups_ = new KeloKeyedChildren(column_, this);
    refresh();
}

// Draws without emitting changed(), so a host that hands the record back from its changed()
// handler starts no loop. The missing marks stay as the last check left them.
void GoodsOptionsWrapper::setGoods(const GoodsDetailModel& goods, int index) {
    state_.goods = goods;
    state_.index = index;
    refresh();
}

QWidget* GoodsOptionsWrapper::groupWidget(const QString& key) const { return groups_->child(key); }

QWidget* GoodsOptionsWrapper::optionButton(const QString& optionKey) const {
    return findChild<QWidget*>(optionKey);
}

// Brings the widgets in line with the record. Picks change looks and counts but not the keys, so
// the button being tapped survives the redraw that its own signal sets off. The functions below
// refer to the local `shown` and may not be kept beyond this call.
void GoodsOptionsWrapper::refresh() {
    const QList<OptGroupShown> shown =
        optShownGroups(state_.goods, state_.index, state_.specId, state_.invalidOptionKeys, optSymbol(this));
    QStringList keys;
    for (const OptGroupShown& g : shown) keys << g.key;
    auto fill = [this, &shown](QWidget* w, int i) {
        const OptGroupShown& g = shown[i];
        // The cast holds because groups_ gets its children from the function below, which makes
        // nothing but OptGroupBox; the same goes for the buttons and OptOptionButton.
        auto* box = static_cast<OptGroupBox*>(w);
        box->title_->setShown(g);
        QStringList buttonKeys;
        for (const OptEntryShown& e : g.entries) buttonKeys << e.key;
        const bool spec = g.key == u"spec";
        // Copied out because the connections made below live longer than `shown`.
        const qint64 groupId = g.id;
        const bool attribute = g.attribute;
        auto show = [this, &g, groupId](QWidget* b, int j) {
            const OptEntryShown& e = g.entries[j];
            auto* button = static_cast<OptOptionButton*>(b);
            button->setLook(e.look);
            // Connecting on each redraw instead would run one press of the stepper several times.
            if (KeloAddAndMinus* made = button->showStepper(e.stepper, e.cap, e.count)) {
                const qint64 valueId = e.id;
                connect(made, &KeloAddAndMinus::changed, this, [this, groupId, valueId](const QString& action, int n) {
                    stepValue(groupId, valueId, action, n);
                });
            }
        };
        box->buttons_->update(
            buttonKeys,
            [&, box](int j) {
                const OptEntryShown& e = g.entries[j];
                auto* button = new OptOptionButton(box->flow_);
                // Set before show(), which may make the stepper and name it after the button;
                // optionButton() finds the button by this name too.
                button->setObjectName(e.key);
                const qint64 valueId = e.id;
                // The connections carry ids, not options, so a button kept across picks always
                // acts on the present state of the record.
                if (spec)
                    connect(button, &KeloTapArea::tapped, this, [this, valueId] { tapSpec(valueId); });
                else
                    connect(button, &KeloTapArea::tapped, this,
                            [this, attribute, groupId, valueId] { tapValue(attribute, groupId, valueId); });
                show(button, j);
                return button;
            },
            show);
    };
    groups_->update(
        keys,
        [this, &shown, &fill](int i) {
            auto* box = new OptGroupBox(this);
            box->setObjectName(shown[i].key);
            fill(box, i);
            return box;
        },
        fill);
    // Groups or rows may have come or gone, so the layout around the panel is told to ask for the
    // size again.
    updateGeometry();
}

// Goes through the specs on show, so a spec hidden by a fixed spec id can't be chosen. A sold-out
// spec is refused by the editor, and apply() then merely draws again.
void GoodsOptionsWrapper::tapSpec(qint64 specId) {
    GoodsOptionsEditor e(state_.goods, state_.index, state_.specId);
    if (e.isBlocked(OptionKind::spec, specId)) return;
    for (const GoodsDetailSpecData& s : e.currentSpecs())
        if (s.specId == specId) return apply(e.selectSpec(s));
}

void GoodsOptionsWrapper::tapValue(bool attribute, qint64 groupId, qint64 valueId) {
    const GoodsExtraList* group = optFindGroup(state_.goods, attribute, groupId);
    if (!group) return;
    GoodsOptionsEditor e(state_.goods, state_.index, state_.specId);
    if (e.isBlocked(attribute ? OptionKind::attribute : OptionKind::ingredient, valueId)) return;
    for (const GoodsExtraStruct& v : group->values) {
        if (v.id != valueId) continue;
        GoodsExtraStruct tapped = v;
        // The count must be this item's own, since the editor adds one to it in a counted group: 2
        // chosen makes 3, and not chosen makes 1. The number on the group's value may come from
        // another item.
        tapped.number = 0;
        for (const GoodsExtraStruct& c : attribute ? e.chosenAttributes() : e.chosenIngredients())
            if (c.id == v.id) tapped.number = c.number.value_or(0);
        // The editor writes to the very list that `group` points into, so it gets a copy.
        // Returning straight after the edit also keeps the loop from going on over a changed list.
        const GoodsExtraList g = *group;
        return apply(attribute ? e.selectAttribute(tapped, g.id) : e.selectIngredient(tapped, g));
    }
}

// `n` is the count the stepper asks for, not a difference; the editor may cap it or refuse it.
void GoodsOptionsWrapper::stepValue(qint64 groupId, qint64 valueId, const QString& action, int n) {
    const GoodsExtraList* group = optFindGroup(state_.goods, false, groupId);
    if (!group) return;
    GoodsOptionsEditor e(state_.goods, state_.index, state_.specId);
    if (e.isBlocked(OptionKind::ingredient, valueId)) return;
    for (const GoodsExtraStruct& v : group->values)
        if (v.id == valueId) {
            // Both are copied because the edit changes the list they come from.
            const GoodsExtraList g = *group;
            const GoodsExtraStruct value = v;
            return apply(e.changeIngredientCount(action, n, value, g));
        }
}

// The one way out for all edits. The missing mark has to go before the redraw, or the group would
// still show it, and changed() comes last so that the host finds the panel already up to date. A
// refused edit emits nothing, so the host has nothing to reprice.
void GoodsOptionsWrapper::apply(const OptionEdit& edit) {
    if (!edit.toast.isEmpty()) KeloNavigator::showToast(this, edit.toast);
    if (!edit.clearedKey.isEmpty()) state_.invalidOptionKeys.removeAll(edit.clearedKey);
    // Also a refused stepper change is drawn again, so its count goes back.
    refresh();
    if (edit.changed) emit changed(state_.goods);
}

// Replaces the earlier marks with those of a new check. All groups with a gap are marked, but the
// toast and the scrolling go to the first one, so the cashier is led through them one at a time.
// Returns true without a toast when nothing is missing.
bool GoodsOptionsWrapper::validateRequiredOptions() {
    state_.invalidOptionKeys = GoodsOptionsEditor::invalidOptionKeys(state_.goods, state_.index);
    refresh();
    if (state_.invalidOptionKeys.isEmpty()) return true;
    const QString toast =
        GoodsOptionsEditor::missingOptionToast(state_.goods, state_.index, state_.invalidOptionKeys.first());
    if (!toast.isEmpty()) KeloNavigator::showToast(this, toast);
    QPointer<GoodsOptionsWrapper> self(this);
    const QString first = state_.invalidOptionKeys.first();
    // Put off to the next turn of the event loop, so that the redraw above can settle before
    // positions are read. The key is kept instead of the widget, which is looked up then; if it is
    // gone, scrollTo() does nothing.
    QTimer::singleShot(0, this, [self, first] {
        if (self) self->scrollTo(self->groupWidget(first));
    });
    return false;
}

// Scrolls the nearest scroll area around the panel; without one, nothing happens.
void GoodsOptionsWrapper::scrollTo(QWidget* anchor) {
    if (!anchor) return;
    QScrollArea* area = nullptr;
    for (QWidget* p = parentWidget(); p && !area; p = p->parentWidget()) area = qobject_cast<QScrollArea*>(p);
    if (!area || !area->widget()) return;
    QScrollBar* bar = area->verticalScrollBar();
    // The position is measured within the scrolled content, so it doesn't depend on how far the
    // area is scrolled now. The group ends up 12% of the visible height below the top: at 400 in a
    // viewport 500 high, the target is 400 - 60 = 340.
    const int y = anchor->mapTo(area->widget(), QPoint(0, 0)).y() - int(area->viewport()->height() * 0.12);
    auto* animation = new QPropertyAnimation(bar, "value", bar);
    animation->setDuration(280);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    // Keeps the target within the bar's range, so a group near the top, with a target of -20,
    // scrolls to the minimum. No start value is set, so the movement begins at the bar's present
    // position.
    animation->setEndValue(std::clamp(y, bar->minimum(), bar->maximum()));
    // The animation deletes itself when it ends; as a child of the bar it also goes if the bar is
    // destroyed first.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace kelo

#include "moc_goods_options_wrapper.cpp"
