#include "pages/checkstand/menu/components/goods_add/set_meal_layout.h"

#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/goods_options.h"
#include "pages/checkstand/local/goods_utils.h"
#include "pages/checkstand/menu/components/goods_add/goods_attr_ingredients_dialog.h"
#include "pages/checkstand/menu/components/goods_add/goods_options_editor.h"
#include "pages/checkstand/menu/components/goods_add/goods_options_wrapper.h"
#include "provider/global/global_notifier.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "utils/json/model.h"
#include "widgets/common/kelo_add_minus.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_flow_layout.h"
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
#include <QVBoxLayout>

namespace kelo {

namespace {

constexpr int kSmTileWidth = 472;

bool smHasOptions(const GoodsDetailModel& p) {
    return !p.attributeList.value_or(QList<GoodsExtraList>{}).isEmpty() ||
           !p.ingredientList.value_or(QList<GoodsExtraList>{}).isEmpty();
}

bool smUnavailable(const GoodsDetailModel& p) { return p.isSoldOut == true || p.storeStatus == 0; }

QString smSpecName(const GoodsDetailModel& p) {
    return p.selectedSpecs ? p.selectedSpecs->name.value_or(QString()) : QString();
}

// The part with its default options; choices it arrives with stay.
GoodsDetailModel smInit(GoodsDetailModel part, double ratio) {
    GoodsDetailModel probe = part;
    const GoodsOptions o = GoodsUtils::selectedOptInitCalculator(probe, ratio);
    part.spec = o.spec;
    part.attributeList = o.attributeList;
    part.ingredientList = o.ingredientList;
    part.goodsKey = o.goodsKey;
    part.isSoldOut = o.isSoldOut;
    part.selectedSpecs = o.selectedSpecs;
    part.defaultSelectedAttrs = o.defaultSelectedAttrs;
    part.defaultSelectedIngreds = o.defaultSelectedIngreds;
    const bool noAttrs = !part.selectedAttrs || std::all_of(part.selectedAttrs->cbegin(), part.selectedAttrs->cend(),
                                                            [](const auto& l) { return l.isEmpty(); });
    if (noAttrs) part.selectedAttrs = o.selectedAttrs;
    if (!part.selectedIngreds) part.selectedIngreds = o.selectedIngreds;
    if (!part.selectMutualRules) part.selectMutualRules = o.selectMutualRules;
    if (!part.selectMutualRulesArr) part.selectMutualRulesArr = o.selectMutualRulesArr;
    part.selectedOptionStr = part.selected == true ? GoodsUtils::selectedOptStrCalculator(part, 0).str : smSpecName(part);
    return part;
}

// One item of a part with its defaults.
void smSelectOne(GoodsDetailModel& p) {
    p.selected = true;
    p.addNum = 1;
    p.selectedAttrs = QList<QList<GoodsExtraStruct>>{p.defaultSelectedAttrs.value_or(QList<GoodsExtraStruct>{})};
    p.selectedIngreds = QList<QList<GoodsExtraStruct>>{p.defaultSelectedIngreds.value_or(QList<GoodsExtraStruct>{})};
    p.selectMutualRulesArr = QList<MutualRulesMap>{p.selectMutualRules.value_or(MutualRulesMap{})};
}

// One part of a group. Kept across the cashier's picks and counts: setPart()
// sets its colours, texts, price, count, stepper and radio in place, so a
// press or a stepper tap that spans a redraw lands.
class SmPartTile : public KeloTapArea {
public:
    explicit SmPartTile(QWidget* parent) : KeloTapArea(parent) {
        setFixedWidth(kSmTileWidth);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 16, 16, 16);
        auto* left = new QVBoxLayout;
        left->setSpacing(8);
        name_ = new KeloElidedLabel(QString(), KeloTheme::font(14, 600), KeloColor::text, this);
        name_->setProperty("keloElides", true);
        name_->setFixedWidth(242);
        left->addWidget(name_);
        second_ = new KeloElidedLabel(QString(), KeloTheme::font(14), KeloColor::secondaryText, this);
        second_->setProperty("keloElides", true);
        second_->setFixedWidth(242);
        left->addWidget(second_);
        row->addLayout(left);
        row->addStretch(1);
        right_ = new QVBoxLayout;
        auto* top = new QHBoxLayout;
        top->setSpacing(12);
        top->addStretch(1);
        customize_ = new KeloButton({.type = KeloButtonType::primary, .size = {44, 24}, .fontSize = 12}, this);
        customize_->setObjectName(QStringLiteral("customize"));
        top->addWidget(customize_);
        topBadge_ = smBadgeLabel(this);
        top->addWidget(topBadge_);
        auto* priceCol = new QVBoxLayout;
        price_ = keloLabel(QString(), 14, 600, KeloColor::text, this);
        price_->setAlignment(Qt::AlignRight);
        priceCol->addWidget(price_);
        count_ = keloLabel(QString(), 12, 400, KeloColor::secondaryText, this);
        count_->setAlignment(Qt::AlignRight);
        priceCol->addWidget(count_);
        top->addLayout(priceCol);
        stepper_ = new KeloAddAndMinus({.value = 0, .max = 999999999, .min = 0, .showValue = true}, this);
        stepper_->setObjectName(QStringLiteral("stepper"));
        top->addWidget(stepper_);
        right_->addLayout(top);
        auto* bottom = new QHBoxLayout;
        bottom->setSpacing(12);
        bottom->addStretch(1);
        bottomBadge_ = smBadgeLabel(this);
        bottom->addWidget(bottomBadge_);
        markup_ = keloLabel(QString(), 14, 600, KeloColor::text, this);
        bottom->addWidget(markup_);
        radio_ = new KeloRadioCircle(false, 6, this);
        radio_->setObjectName(QStringLiteral("radio"));
        bottom->addWidget(radio_);
        gap_ = new QWidget(this);
        gap_->setFixedSize(24, 0);
        bottom->addWidget(gap_);
        right_->addLayout(bottom);
        row->addLayout(right_);
    }
    KeloButton* customize() const { return customize_; }
    KeloAddAndMinus* stepper() const { return stepper_; }

    void setPart(const GoodsDetailModel& part, bool fixed, qint64 maximum, const QString& symbol) {
        const bool off = smUnavailable(part);
        fill_ = off ? KeloColor::disabledFill : (part.focused == true || fixed ? KeloColor::accentLight : KeloColor::white);
        border_ = off ? KeloColor::disabledFill : (part.selected == true ? KeloColor::accent : KeloColor::controlBorder);
        name_->setText(part.name);
        name_->setColor(off ? KeloColor::placeholder : KeloColor::text);
        const QString optionText = part.selectedOptionStr.value_or(QString());
        QString second;
        if (!optionText.isEmpty()) {
            const bool specOnly = fixed || !part.addNum || *part.addNum > 1;
            second = specOnly ? smSpecName(part) : optionText;
        }
        second_->setText(second);
        second_->setColor(off ? KeloColor::placeholder : KeloColor::secondaryText);
        second_->setVisible(!second.isEmpty());
        right_->setSpacing(part.priceMarkup.value_or(0) != 0 ? 4 : 0);
        const qint64 added = part.addNum.value_or(0);
        const bool counting = !fixed && added >= 1 && maximum > 1;
        const QString label = t().checkstand.setMeal.customize;
        customize_->setText(label);
        customize_->setFixedSize(std::max(44, keloTextWidth(KeloTheme::font(12), label) + 12), 24);
        customize_->setVisible((fixed || counting) && !off && smHasOptions(part));
        const QString badge = part.isSoldOut == true ? t().checkstand.setMeal.soldOut : t().checkstand.setMeal.offShelf;
        topBadge_->setText(badge);
        topBadge_->setVisible(fixed && off);
        const QList<GoodsDetailSpecData> specs = part.spec.value_or(QList<GoodsDetailSpecData>{});
        const bool priced = fixed && !specs.isEmpty() && specs.first().price > 0;
        price_->setText(priced ? CurrencyFormat::format(Number(specs.first().price), {.symbol = symbol}) : QString());
        price_->setVisible(priced);
        count_->setText(part.fixedGoodsNum.value_or(0) >= 1 ? QStringLiteral("x ") + QString::number(*part.fixedGoodsNum)
                                                            : QString());
        count_->setVisible(fixed);
        stepper_->setValue(int(added));
        stepper_->setVisible(counting);
        bottomBadge_->setText(badge);
        bottomBadge_->setVisible(!fixed && off);
        const bool marked = !fixed && !off && part.priceMarkup.value_or(0) > 0;
        markup_->setText(marked ? t().checkstand.setMeal.markup(
                                      CurrencyFormat::format(Number(*part.priceMarkup), {.symbol = symbol}))
                                : QString());
        markup_->setVisible(marked);
        const bool radio = !fixed && (added == 0 || maximum == 1);
        radio_->setSelected(added == 1);
        radio_->setVisible(radio);
        gap_->setVisible(!fixed && !radio);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(border_, 1));
        p.setBrush(fill_);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }

private:
    static QLabel* smBadgeLabel(QWidget* parent) {
        QLabel* b = keloLabel(QString(), 12, 400, KeloColor::onPrimary, parent);
        b->setAlignment(Qt::AlignCenter);
        b->setMinimumSize(44, 24);
        b->setStyleSheet(QStringLiteral("background:rgba(0,0,0,153);border-radius:4px;padding:0 4px"));
        return b;
    }

    QColor fill_ = KeloColor::white, border_ = KeloColor::controlBorder;
    KeloElidedLabel* name_;
    KeloElidedLabel* second_;
    QVBoxLayout* right_;
    KeloButton* customize_;
    QLabel* topBadge_;
    QLabel* price_;
    QLabel* count_;
    KeloAddAndMinus* stepper_;
    QLabel* bottomBadge_;
    QLabel* markup_;
    KeloRadioCircle* radio_;
    QWidget* gap_;
};

void smScrollInto(QWidget* w, double fraction, int ms) {
    QScrollArea* area = nullptr;
    for (QWidget* p = w->parentWidget(); p && !area; p = p->parentWidget()) area = qobject_cast<QScrollArea*>(p);
    if (!area || !area->widget()) return;
    QScrollBar* bar = area->verticalScrollBar();
    const int y = w->mapTo(area->widget(), QPoint(0, 0)).y() - int(area->viewport()->height() * fraction);
    auto* animation = new QPropertyAnimation(bar, "value", bar);
    animation->setDuration(ms);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->setEndValue(std::clamp(y, bar->minimum(), bar->maximum()));
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace

bool isOptionalGoodsRuleMatched(const GoodsCombinationStruct& group, const QList<GoodsDetailModel>& goodsList) {
    qint64 sum = 0;
    for (const GoodsDetailModel& p : goodsList)
        if (p.selected == true) sum += p.addNum.value_or(0);
    if (group.rule == 0) return sum == group.rule0Num;
    return group.rule1MinNum <= sum && sum <= group.rule1MaxNum;
}

// ---- The layout ----

SetMealLayout::SetMealLayout(ProviderScope* scope, const QList<GoodsDetailModel>& fixedGoods,
                             const QList<GoodsCombinationStruct>& optionalGroups, bool, QWidget* parent)
    : QWidget(parent), scope_(scope), state_{.groups = optionalGroups} {
    if (scope_) state_.csNotifier = scope_->read(checkStandNotifierRiver);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(20);
    auto place = [&](SetMealGroupView* g) {
        col->addWidget(g);
        connect(g, &SetMealGroupView::recordsChanged, this, &SetMealLayout::handleSetMealSelectChange);
    };
    if (!fixedGoods.isEmpty()) {
        fixed_ = new SetMealGroupView(scope_, fixedGoods, std::nullopt, this);
        place(fixed_);
    }
    for (const GoodsCombinationStruct& g : optionalGroups) {
        auto* view = new SetMealGroupView(scope_, g.goodsInfo, g, this);
        optional_ << view;
        place(view);
    }
    col->addStretch(1);
}

SetMealLayout::~SetMealLayout() = default;

void SetMealLayout::handleSetMealSelectChange(bool optional, qint64 groupId, const QList<SetMealSelectedInfo>& records,
                                              bool matchedRule) {
    if (!state_.csNotifier) return;
    if (optional) {
        state_.csNotifier->optionalGroupSelections[groupId] = records;
        state_.statuses[groupId] = matchedRule;
        QList<SetMealSelectedInfo> flat;
        QList<OptionalGroupStatus> statuses;
        for (const GoodsCombinationStruct& g : state_.groups) {
            for (SetMealSelectedInfo r : state_.csNotifier->optionalGroupSelections.value(g.id)) {
                r.combineId = g.id;
                flat << r;
            }
            statuses << OptionalGroupStatus{g.id, g.name, state_.statuses.value(g.id, false), 0};
        }
        state_.csNotifier->optionalGoodsCart = flat;
        state_.csNotifier->optionalGroupStatus = statuses;
    } else {
        state_.csNotifier->fixedGoodsCart = records;
    }
    state_.csNotifier->setMealParamsUpdate();
}

bool SetMealLayout::validateRequiredSelection() {
    for (SetMealGroupView* g : optional_)
        if (!g->validateGroupRule()) return false;
    if (fixed_ && !fixed_->validateGoodsOptions()) return false;
    for (SetMealGroupView* g : optional_)
        if (!g->validateGoodsOptions()) return false;
    return true;
}

// ---- One group ----

SetMealGroupView::SetMealGroupView(ProviderScope* scope, const QList<GoodsDetailModel>& parts,
                                   const std::optional<GoodsCombinationStruct>& group, QWidget* parent)
    : QWidget(parent), scope_(scope), group_(group) {
    if (scope_) {
        sale_ = scope_->read(checkStandNotifierRiver);
        storeId_ = scope_->read(globalNotifierRiver)->storeId;
    }
    if (sale_ && sale_->goodsDetail.discountRights > 0) ratio_ = sale_->goodsDetail.discountRights / 10.0;
    for (const GoodsDetailModel& p : parts) goodsList_ << smInit(p, ratio_);
    // The part options dialog of a part, by default over this group.
    openOptions = [this](const GoodsDetailModel& part, bool validateOnOpen) {
        if (scope_) scope_->read(goodsNotifierProvider)->setGoodsOptionsIndex(0);
        QPointer<SetMealGroupView> self(this);
        auto* dialog = new GoodsAttrIngredientsDialog(
            scope_, part, [self](const GoodsDetailModel& changed) {
                if (self) self->handleOptionSelectChange(changed);
            },
            validateOnOpen);
        KeloNavigator::showDialog(this, dialog).then(this, [self](const QVariant&) {
            if (self) self->dialogOpen_ = false;
        });
    };
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    title_ = keloLabel(QString(), 14, 600, KeloColor::text, this);
    head->addWidget(title_);
    hintLabel_ = keloLabel(QString(), 14, 400, KeloColor::danger, this);
    head->addWidget(hintLabel_);
    head->addStretch(1);
    col->addLayout(head);
    col->addSpacing(12);
    auto* tiles = new QWidget(this);
    new KeloFlowLayout(tiles, 12, 4);
    tiles_ = new KeloKeyedChildren(tiles->layout(), this);
    col->addWidget(tiles);
    col->addSpacing(20);
    auto* inlineBox = new QVBoxLayout;
    inlineBox->setContentsMargins(0, 0, 0, 0);
    col->addLayout(inlineBox);
    inlineOptions_ = new KeloKeyedChildren(inlineBox, this);
    refresh();
    // Every group reports its records once without a tap.
    QPointer<SetMealGroupView> self(this);
    QTimer::singleShot(100, this, [self] {
        if (self) self->handleSelectedGoodsInfoCollect();
    });
}

qint64 SetMealGroupView::maximum() const {
    if (!group_) return 0;
    return group_->rule != 0 ? group_->rule1MaxNum : group_->rule0Num;
}

QString SetMealGroupView::title() const {
    const auto& s = t().checkstand.setMeal;
    if (!group_) return s.fixedCombo;
    const QString rule = group_->rule != 0 ? s.limitRule(group_->rule1MinNum, group_->rule1MaxNum)
                                           : s.chooseRule(qint64(group_->goodsInfo.size()), group_->rule0Num);
    return s.groupTitle(group_->name, rule);
}

QWidget* SetMealGroupView::tile(qint64 index) const { return tiles_->at(int(index)); }

GoodsDetailModel* SetMealGroupView::partWithKey(const QString& goodsKey) {
    for (GoodsDetailModel& p : goodsList_)
        if (p.goodsKey.value_or(QString()) == goodsKey) return &p;
    return nullptr;
}

void SetMealGroupView::refresh() {
    title_->setText(title());
    hintLabel_->setText(t().common.select);
    hintLabel_->setVisible(hint_);
    QStringList keys;
    for (qsizetype i = 0; i < goodsList_.size(); ++i) keys << QStringLiteral("part_") + QString::number(i);
    const QString symbol = CurrencyFormat::symbolByRef(scope_);
    auto show = [this, &symbol](QWidget* w, int i) {
        static_cast<SmPartTile*>(w)->setPart(goodsList_[i], !group_, maximum(), symbol);
    };
    tiles_->update(
        keys,
        [this, &keys, &show](int i) {
            auto* tile = new SmPartTile(this);
            tile->setObjectName(keys[i]);
            // The taps read the part as it is when they land.
            connect(tile->customize(), &KeloTapArea::tapped, this, [this, i] {
                if (i < goodsList_.size()) openGoodsOptionsDialog(goodsList_[i], false);
            });
            connect(tile->stepper(), &KeloAddAndMinus::changed, this, [this, i](const QString& action, int) {
                QTimer::singleShot(0, this, [this, i, action] {
                    if (i < goodsList_.size()) handleGoodsNumChange(goodsList_[i].goodsKey.value_or(QString()), action);
                });
            });
            connect(tile, &KeloTapArea::tapped, this, [this, i] {
                if (!group_ || i >= goodsList_.size() || smUnavailable(goodsList_[i])) return;
                QTimer::singleShot(0, this, [this, i] {
                    if (i < goodsList_.size()) handleGoodsChoose(goodsList_[i].goodsKey.value_or(QString()));
                });
            });
            show(tile, i);
            return tile;
        },
        show);
    // The chosen part's options below a single-choice group; kept while the
    // chosen part stays, given its new state when the choice moved.
    GoodsDetailModel* current = maximum() == 1 ? partWithKey(currentKey_) : nullptr;
    if (current && current->id <= 0) current = nullptr;
    inlineOptions_->update(
        current ? QStringList{QStringLiteral("options")} : QStringList{},
        [this, current](int) {
            auto* options = new GoodsOptionsWrapper(*current, 0, 0, this);
            connect(options, &GoodsOptionsWrapper::changed, this,
                    [this](const GoodsDetailModel& g) { handleOptionSelectChange(g); });
            return options;
        },
        [current](QWidget* w, int) {
            auto* options = static_cast<GoodsOptionsWrapper*>(w);
            if (json::toText(options->goods()) != json::toText(*current)) options->setGoods(*current, 0);
        });
    inline_ = current ? static_cast<GoodsOptionsWrapper*>(inlineOptions_->at(0)) : nullptr;
}

void SetMealGroupView::handleGoodsChoose(const QString& goodsKey) {
    if (!group_) return;
    if (group_->status == 0) {
        KeloNavigator::showToast(this, t().checkstand.setMeal.groupUnavailable(group_->name));
        return;
    }
    const qint64 max = maximum();
    bool selectedNow = false;
    for (GoodsDetailModel& p : goodsList_) {
        const bool tapped = p.goodsKey.value_or(QString()) == goodsKey;
        p.focused = tapped;
        if (tapped) currentKey_ = goodsKey;
        if (max == 1) {
            p.selected = false;
            p.addNum = 0;
            p.selectedAttrs = QList<QList<GoodsExtraStruct>>{};
            p.selectedIngreds = QList<QList<GoodsExtraStruct>>{};
            p.selectMutualRulesArr = QList<MutualRulesMap>{};
        }
        if (!tapped || p.selected == true) continue;
        if (max == 1) {
            smSelectOne(p);
            chosenCount_ = 1;
            selectedNow = true;
        } else if (chosenCount_ < max) {
            smSelectOne(p);
            ++chosenCount_;
            selectedNow = true;
        } else {
            KeloNavigator::showToast(this, t().checkstand.setMeal.selectedLimit(max));
        }
    }
    if (hint_ && selectedNow) hint_ = false;
    handleSelectedGoodsInfoCollect();
}

void SetMealGroupView::handleGoodsNumChange(const QString& goodsKey, const QString& action) {
    GoodsDetailModel* p = partWithKey(goodsKey);
    if (!p || !group_) return;
    const qint64 max = maximum();
    if (action == u"add") {
        if (group_->rule == 1 && chosenCount_ < max) {
            p->addNum = p->addNum.value_or(0) + 1;
            ++chosenCount_;
            if (p->selectedAttrs)
                p->selectedAttrs->push_back(p->selectedAttrs->isEmpty() ? QList<GoodsExtraStruct>{} : p->selectedAttrs->first());
            if (p->selectedIngreds)
                p->selectedIngreds->push_back(p->selectedIngreds->isEmpty() ? QList<GoodsExtraStruct>{}
                                                                            : p->selectedIngreds->first());
            if (p->selectMutualRulesArr) p->selectMutualRulesArr->push_back(p->selectMutualRules.value_or(MutualRulesMap{}));
        } else if (group_->rule == 0) {
            KeloNavigator::showToast(this, t().checkstand.setMeal.sameItemLimit);
        } else {
            KeloNavigator::showToast(this, t().checkstand.setMeal.selectedLimit(max));
        }
    } else {
        if (p->selectedAttrs && !p->selectedAttrs->isEmpty()) p->selectedAttrs->removeLast();
        if (p->selectedIngreds && !p->selectedIngreds->isEmpty()) p->selectedIngreds->removeLast();
        if (p->selectMutualRulesArr && !p->selectMutualRulesArr->isEmpty()) p->selectMutualRulesArr->removeLast();
        p->addNum = std::max<qint64>(0, p->addNum.value_or(0) - 1);
        chosenCount_ = std::max<qint64>(0, chosenCount_ - 1);
        if (*p->addNum == 0) {
            p->selected = false;
            p->focused = false;
        }
    }
    if (hint_ && matchesOptionalGoodsRule()) hint_ = false;
    handleSelectedGoodsInfoCollect();
}

void SetMealGroupView::handleOptionSelectChange(const GoodsDetailModel& changed) {
    GoodsDetailModel* p = partWithKey(changed.goodsKey.value_or(QString()));
    if (!p) return;
    p->customed = true;
    if (changed.selectedAttrs && !changed.selectedAttrs->isEmpty()) p->selectedAttrs = changed.selectedAttrs;
    if (changed.selectedIngreds && !changed.selectedIngreds->isEmpty()) p->selectedIngreds = changed.selectedIngreds;
    if (changed.selectMutualRulesArr && !changed.selectMutualRulesArr->isEmpty())
        p->selectMutualRulesArr = changed.selectMutualRulesArr;
    handleSelectedGoodsInfoCollect();
}

void SetMealGroupView::handleSelectedGoodsInfoCollect() {
    const SubGoodsSelection res =
        selectedSubGoodsLsGet(goodsList_, storeId_, group_ ? SubGoodsMode::optional : SubGoodsMode::settled, ratio_,
                              group_ ? std::optional<qint64>(group_->id) : std::nullopt);
    goodsList_ = res.goodsList;
    bool matched = false;
    if (group_) {
        if (group_->rule == 0) matched = res.addedCount == group_->rule0Num;
        else if (group_->rule == 1) matched = group_->rule1MinNum <= res.addedCount && res.addedCount <= group_->rule1MaxNum;
    }
    refresh();
    emit recordsChanged(bool(group_), group_ ? group_->id : 0, res.selectedList, matched);
}

bool SetMealGroupView::matchesOptionalGoodsRule() const {
    return !group_ || isOptionalGoodsRuleMatched(*group_, goodsList_);
}

bool SetMealGroupView::validateGroupRule() {
    if (matchesOptionalGoodsRule()) {
        if (hint_) {
            hint_ = false;
            refresh();
        }
        return true;
    }
    hint_ = true;
    refresh();
    KeloNavigator::showToast(this, t().checkstand.feedback.selectBeforeAdd(u'"' + group_->name + u'"'));
    scrollToSection();
    return false;
}

std::optional<qsizetype> SetMealGroupView::firstSelectedGoodsWithMissingOptions() const {
    for (qsizetype i = 0; i < goodsList_.size(); ++i) {
        const GoodsDetailModel& p = goodsList_[i];
        if (group_ && p.selected != true) continue;
        const qint64 n = group_ ? p.addNum.value_or(1) : p.fixedGoodsNum.value_or(1);
        for (int item = 0; item < n; ++item)
            if (!GoodsOptionsValidator::validate(p, item).isValid()) return i;
    }
    return std::nullopt;
}

bool SetMealGroupView::validateGoodsOptions() {
    if (group_ && maximum() == 1)
        if (GoodsDetailModel* current = partWithKey(currentKey_); current && current->id > 0)
            return inline_ ? inline_->validateRequiredOptions() : true;
    const std::optional<qsizetype> gap = firstSelectedGoodsWithMissingOptions();
    if (!gap) return true;
    const QString key = goodsList_[*gap].goodsKey.value_or(QString());
    for (GoodsDetailModel& p : goodsList_) p.focused = p.goodsKey.value_or(QString()) == key;
    currentKey_ = key;
    refresh();
    scrollToSection();
    QPointer<SetMealGroupView> self(this);
    const GoodsDetailModel part = goodsList_[*gap];
    QTimer::singleShot(300, this, [self, part] {
        if (self && self->isVisible()) self->openGoodsOptionsDialog(part, true);
    });
    return false;
}

void SetMealGroupView::openGoodsOptionsDialog(const GoodsDetailModel& part, bool validateOnOpen) {
    if (dialogOpen_) return;
    dialogOpen_ = true;
    if (openOptions) openOptions(part, validateOnOpen);
}

void SetMealGroupView::scrollToSection() {
    QPointer<SetMealGroupView> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self) smScrollInto(self, 0.08, 280);
    });
}

}  // namespace kelo

#include "moc_set_meal_layout.cpp"
