#include "pages/checkstand/menu/components/goods_add/goods_options_wrapper.h"

#include "i18n/translations.h"
#include "pages/checkstand/local/goods_utils.h"
#include "pages/checkstand/menu/components/goods_add/goods_options_editor.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_add_minus.h"
#include "widgets/common/kelo_flow_layout.h"
#include "widgets/common/kelo_icon.h"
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

struct OptButtonLook {
    QString label;
    QString markup;
    bool selected = false;
    bool disabled = false;
    bool recommend = false;
};

// One option: its label (with a mark-up in the accent colour), the recommend
// icon and, for counted add-ons, the stepper; colours by state.
class OptOptionButton : public KeloTapArea {
public:
    OptOptionButton(const OptButtonLook& look, QWidget* parent) : KeloTapArea(parent), look_(look) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(14, 0, 14, 0);
        row->setSpacing(4);
        const QColor textColor = look.disabled ? KeloColor::placeholder : KeloColor::text;
        if (look.recommend) {
            auto* icon = new QLabel(KeloIcon::recommend1.text(), this);
            icon->setFont(keloIconFont(16));
            icon->setStyleSheet(QStringLiteral("color:%1").arg(
                (look.selected ? KeloColor::accent : KeloColor::secondaryText).name()));
            row->addWidget(icon);
        }
        row->addWidget(keloLabel(look.label, 14, 400, textColor, this));
        if (!look.markup.isEmpty()) row->addWidget(keloLabel(look.markup, 12, 400, KeloColor::accent, this));
        setFixedHeight(kOptButtonHeight);
    }
    void addStepper(QWidget* stepper) {
        static_cast<QHBoxLayout*>(layout())->addSpacing(6);
        layout()->addWidget(stepper);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor border = KeloColor::controlBorder, fill = KeloColor::white;
        if (look_.selected) {
            border = KeloColor::accent;
            fill = KeloColor::accentLight;
        } else if (look_.disabled) {
            border = fill = KeloColor::disabledFill;
        }
        p.setPen(QPen(border, 1));
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }

private:
    OptButtonLook look_;
};

QString optSymbol(const QWidget* w) { return CurrencyFormat::symbolByRef(ProviderScope::of(w)); }

QWidget* optGroupTitle(const QString& title, const QStringList& captions, bool required, bool missing,
                       QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* name = new KeloElidedLabel(title, KeloTheme::font(15, 600), KeloColor::text, box);
    name->setProperty("keloElides", true);
    row->addWidget(name, 0);
    if (required) {
        QLabel* tag = keloLabel(t().checkstand.goodsOptions.required, 11, 400, KeloColor::danger, box);
        tag->setStyleSheet(QStringLiteral("border:1px solid %1;border-radius:2px;padding:0 3px;color:%1")
                               .arg(KeloColor::danger.name()));
        row->addWidget(tag);
    }
    for (const QString& c : captions) row->addWidget(keloLabel(c, 12, 400, KeloColor::secondaryText, box));
    if (missing) row->addWidget(keloLabel(t().common.select, 12, 400, KeloColor::danger, box));
    row->addStretch(1);
    box->setFixedHeight(24);
    return box;
}

}  // namespace

GoodsOptionsWrapper::GoodsOptionsWrapper(const GoodsDetailModel& goods, int index, qint64 specId, QWidget* parent)
    : QWidget(parent), goods_(goods), index_(index), specId_(specId) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

void GoodsOptionsWrapper::setGoods(const GoodsDetailModel& goods, int index) {
    goods_ = goods;
    index_ = index;
    rebuild();
}

QWidget* GoodsOptionsWrapper::groupWidget(const QString& key) const { return anchors_.value(key); }

QWidget* GoodsOptionsWrapper::optionButton(const QString& optionKey) const {
    return content_ ? content_->findChild<QWidget*>(optionKey) : nullptr;
}

void GoodsOptionsWrapper::rebuild() {
    // The tap that asked for it may still run in a button of the old content.
    if (content_) {
        content_->hide();
        content_->deleteLater();
    }
    anchors_.clear();
    content_ = new QWidget(this);
    auto* col = new QVBoxLayout(content_);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(20);
    if (goods_.hasSpec == 1) col->addWidget(buildSpecRow(content_));
    for (const GoodsExtraList& g : goods_.attributeList.value_or(QList<GoodsExtraList>{}))
        col->addWidget(buildGroup(g, true, content_));
    for (const GoodsExtraList& g : goods_.ingredientList.value_or(QList<GoodsExtraList>{}))
        col->addWidget(buildGroup(g, false, content_));
    column_->addWidget(content_);
    updateGeometry();
}

QWidget* GoodsOptionsWrapper::buildSpecRow(QWidget* parent) {
    GoodsOptionsEditor editor(goods_, index_, specId_);
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("spec"));
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    col->addWidget(optGroupTitle(goods_.specName.isEmpty() ? t().checkstand.goodsOptions.specFallback : goods_.specName,
                                 {}, false, false, box));
    auto* flow = new QWidget(box);
    auto* layout = new KeloFlowLayout(flow, kOptGap, kOptGap);
    QList<double> prices;
    for (const GoodsDetailSpecData& s : goods_.spec.value_or(QList<GoodsDetailSpecData>{})) prices << s.price;
    const QString symbol = optSymbol(this);
    for (const GoodsDetailSpecData& s : editor.currentSpecs()) {
        OptButtonLook look{.label = s.name.value_or(QString())};
        if (const auto markUp = GoodsUtils::specMarkupPrice(prices, s.price))
            look.markup = u'+' + CurrencyFormat::format(Number(*markUp), {.symbol = symbol});
        look.selected = s.selected == true;
        const bool blocked = editor.isBlocked(OptionKind::spec, s.specId);
        look.disabled = blocked || s.isSoldOut();
        look.recommend = s.recommend == 1;
        auto* button = new OptOptionButton(look, flow);
        button->setObjectName(QStringLiteral("spec_") + QString::number(s.specId));
        layout->addWidget(button);
        connect(button, &KeloTapArea::tapped, this, [this, s, blocked] {
            if (blocked) return;
            GoodsOptionsEditor e(goods_, index_, specId_);
            apply(e.selectSpec(s));
        });
    }
    col->addWidget(flow);
    anchors_.insert(QStringLiteral("spec"), box);
    return box;
}

QWidget* GoodsOptionsWrapper::buildGroup(const GoodsExtraList& group, bool attribute, QWidget* parent) {
    GoodsOptionsEditor editor(goods_, index_, specId_);
    const QString key = attribute ? GoodsOptionsEditor::attributeKey(group.id) : GoodsOptionsEditor::ingredientKey(group.id);
    const bool required = !attribute && group.required == 1;
    const bool counted = !attribute && group.isCounted();
    const qint64 max = attribute ? 1 : group.ingredientMax.value_or(0);
    const qint64 min = attribute ? 1 : group.ingredientMin.value_or(0);
    QStringList captions;
    if (!attribute && !required && (max > 0 || min > 0 || counted)) {
        const bool each = counted && group.everyIngredientLimit == false;
        const auto& o = t().checkstand.goodsOptions;
        if (min > 0) captions << o.minSelect(min) + ((max > 0 || each) ? QStringLiteral(",") : QString());
        if (max > 0) captions << o.maxSelect(max) + (each ? QStringLiteral(",") : QString());
        if (each) captions << o.eachMaxSelect(group.everyIngredientMax.value_or(0));
    }
    auto* box = new QWidget(parent);
    box->setObjectName(key);
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    col->addWidget(optGroupTitle(group.name, captions, required, invalidKeys_.contains(key), box));
    auto* flow = new QWidget(box);
    auto* layout = new KeloFlowLayout(flow, kOptGap, kOptGap);
    const QList<GoodsExtraStruct> chosen = attribute ? editor.chosenAttributes() : editor.chosenIngredients();
    const QString symbol = optSymbol(this);
    for (const GoodsExtraStruct& v : group.values) {
        const GoodsExtraStruct* entry = nullptr;
        for (const GoodsExtraStruct& c : chosen)
            if (c.id == v.id) entry = &c;
        const qint64 count = entry ? entry->number.value_or(0) : 0;
        const bool blocked = editor.isBlocked(attribute ? OptionKind::attribute : OptionKind::ingredient, v.id);
        OptButtonLook look{.label = v.name};
        if (!attribute) look.label += QStringLiteral("  ") + CurrencyFormat::format(Number(v.price), {.symbol = symbol});
        look.selected = entry != nullptr;
        look.disabled = blocked || v.isSoldOut();
        look.recommend = v.recommend == 1;
        auto* button = new OptOptionButton(look, flow);
        button->setObjectName((attribute ? QStringLiteral("attr_") : QStringLiteral("ingredient_")) + QString::number(v.id));
        if (counted && !look.disabled) {
            const int cap = v.stockType == 1 ? int(std::trunc(v.stock)) : 999999999;
            auto* stepper = new KeloAddAndMinus({.value = int(count), .max = cap, .min = 0, .showValue = true}, button);
            stepper->setObjectName(button->objectName() + QStringLiteral("_stepper"));
            button->addStepper(stepper);
            connect(stepper, &KeloAddAndMinus::changed, this, [this, v, group, blocked](const QString& action, int n) {
                if (blocked) return;
                GoodsOptionsEditor e(goods_, index_, specId_);
                apply(e.changeIngredientCount(action, n, v, group));
            });
        }
        layout->addWidget(button);
        connect(button, &KeloTapArea::tapped, this, [this, v, group, count, attribute, blocked] {
            if (blocked) return;
            GoodsExtraStruct tapped = v;
            tapped.number = count;
            GoodsOptionsEditor e(goods_, index_, specId_);
            apply(attribute ? e.selectAttribute(tapped, group.id) : e.selectIngredient(tapped, group));
        });
    }
    col->addWidget(flow);
    anchors_.insert(key, box);
    return box;
}

void GoodsOptionsWrapper::apply(const OptionEdit& edit) {
    if (!edit.toast.isEmpty()) KeloNavigator::showToast(this, edit.toast);
    if (!edit.clearedKey.isEmpty()) invalidKeys_.removeAll(edit.clearedKey);
    // Also a refused stepper change is drawn again, so its count goes back.
    rebuild();
    if (edit.changed) emit changed(goods_);
}

bool GoodsOptionsWrapper::validateRequiredOptions() {
    invalidKeys_ = GoodsOptionsEditor::invalidOptionKeys(goods_, index_);
    rebuild();
    if (invalidKeys_.isEmpty()) return true;
    const QString toast = GoodsOptionsEditor::missingOptionToast(goods_, index_, invalidKeys_.first());
    if (!toast.isEmpty()) KeloNavigator::showToast(this, toast);
    QPointer<GoodsOptionsWrapper> self(this);
    const QString first = invalidKeys_.first();
    QTimer::singleShot(0, this, [self, first] {
        if (self) self->scrollTo(self->groupWidget(first));
    });
    return false;
}

void GoodsOptionsWrapper::scrollTo(QWidget* anchor) {
    if (!anchor) return;
    QScrollArea* area = nullptr;
    for (QWidget* p = parentWidget(); p && !area; p = p->parentWidget()) area = qobject_cast<QScrollArea*>(p);
    if (!area || !area->widget()) return;
    QScrollBar* bar = area->verticalScrollBar();
    const int y = anchor->mapTo(area->widget(), QPoint(0, 0)).y() - int(area->viewport()->height() * 0.12);
    auto* animation = new QPropertyAnimation(bar, "value", bar);
    animation->setDuration(280);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->setEndValue(std::clamp(y, bar->minimum(), bar->maximum()));
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace kelo

#include "moc_goods_options_wrapper.cpp"
