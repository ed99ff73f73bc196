/*
 * Shows the goods management page as a row of tabs over a single live panel. The constructor
 * builds just the bar; the first show that finds a provider scope fills in the shared goods state,
 * starts following the global state and mounts the first panel. From then on a tab press, or a
 * request from the normal goods panel, goes through one switch that changes the current type,
 * refreshes the bar and replaces the panel. The bar is also refreshed when the language or the
 * global state changes, and it falls back to the normal tab if the current one is no longer
 * offered.
 */
#include "pages/goods/store_goods/store_goods_manage.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/goods/store_goods/notifier/notifier_store_goods.h"
#include "pages/goods/store_goods/widgets/store_goods_category.h"
#include "pages/goods/store_goods/widgets/store_goods_combination.h"
#include "pages/goods/store_goods/widgets/store_goods_ingredient.h"
#include "pages/goods/store_goods/widgets/store_goods_spec.h"
#include "pages/goods/store_goods/widgets/store_normal_goods.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/global/global_notifier.h"
#include "provider/provider_scope.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_panel_transition.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelo {

// Gives fixed, untranslated names. With no default branch, a compiler that warns about switches
// can point out an enumerator missing here; a value outside the enum ends in the null string
// below.
QString storeGoodsTypeText(StoreGoodsType type) {
    switch (type) {
    case StoreGoodsType::normal: return u"StoreGoodsType.normal"_s;
    case StoreGoodsType::specification: return u"StoreGoodsType.specification"_s;
    case StoreGoodsType::attribute: return u"StoreGoodsType.attribute"_s;
    case StoreGoodsType::category: return u"StoreGoodsType.category"_s;
    case StoreGoodsType::ingredient: return u"StoreGoodsType.ingredient"_s;
    case StoreGoodsType::combination: return u"StoreGoodsType.combination"_s;
    }
    return {};
}

namespace {

// One tab of the bar: its text at 16, semi-bold, over a 4-high bar in the
// accent colour when current.
class StoreGoodsMainTab : public KeloTapArea {
public:
    StoreGoodsMainTab(const QString& text, bool current, QWidget* parent) : KeloTapArea(parent), current_(current) {
        setObjectName(u"storeGoodsMainTab"_s);
        setFixedHeight(64);
        auto* row = new QHBoxLayout(this);
        // The bottom margin of 4 keeps the text clear of the bar painted there.
        row->setContentsMargins(16, 0, 16, 4);
        label_ = keloLabel(text, 16, 600, current ? KeloColor::text : KeloColor::secondaryText, this);
        label_->setAlignment(Qt::AlignCenter);
        row->addWidget(label_);
    }
    QString text() const { return label_->text(); }
    // A kept tab shows its text (the language) and whether it is the current one.
    void show(const QString& text, bool current) {
        // The text is checked before the early return below, so a language change reaches tabs
        // whose current state stays the same.
        if (label_->text() != text) label_->setText(text);
        if (current == current_) return;
        current_ = current;
        QPalette pal = label_->palette();
        pal.setColor(QPalette::WindowText, current ? KeloColor::text : KeloColor::secondaryText);
        label_->setPalette(pal);
        // The bar under the text is painted by this widget from current_, so recolouring the label
        // alone would leave it stale.
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // The bar is inset by the same 16 as the text: a tab 100 wide and 64 high gets one 68
        // wide, starting at y 60.
        if (current_) QPainter(this).fillRect(QRect(16, height() - 4, width() - 32, 4), KeloColor::accent);
    }

private:
    QLabel* label_;
    bool current_;
};

class StoreGoodsBar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), KeloColor::white); }
};

}  // namespace

StoreGoods::StoreGoods(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, KeloColor::white);
    setPalette(pal);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    bar_ = new StoreGoodsBar(this);
    bar_->setFixedHeight(64);
    new QHBoxLayout(bar_);
    bar_->layout()->setContentsMargins(8, 0, 8, 0);
    bar_->layout()->setSpacing(0);
    static_cast<QHBoxLayout*>(bar_->layout())->addStretch(1);
    tabRow_ = new KeloKeyedChildren(bar_->layout(), this);
    layout_->addWidget(bar_);
    // Comes last because the callback goes through rebuildBar, which needs bar_ and tabRow_ to
    // exist.
    bindTexts(this, [this](const Translations&) { rebuildBar(); });
}

// Opening waits for a show because it needs a scope. Without one opened_ stays false and the next
// show tries again; after a successful opening, later shows change nothing.
void StoreGoods::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!opened_) open();
}

void StoreGoods::open() {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    // Set before the calls below, since mainTabChange ignores every request until the page is
    // open.
    opened_ = true;
    if (auto* perms = scope->read(storePermsRpProvider)) perms->getStorePerm();
    auto* goods = scope->read(storeGoodsNotifierProvider);
    auto* global = scope->read(globalNotifierRiver);
    // Filled in before mountPanel, so the first panel finds the store id and the creation flag
    // when it starts. Both are copied once here; later global changes refresh just the bar.
    goods->storeId = global->storeId;
    const auto* store = scope->read(storeInfoRpProvider);
    // A missing store and an unset flag both count as false.
    goods->createStoreGoodsOpen = store && store->state().createStoreGoodsOpen.value_or(false);
    // The bar follows the scope flag (the product group tab is the brand's).
    connect(global, &Notifier::changed, this, [this] { rebuildBar(); });
    rebuildBar();
    mountPanel();
}

// Can run before the page is open or without a scope, and then treats the scope as not the
// brand's. That gives five tabs; brand scope adds product groups just before categories, making
// six.
void StoreGoods::rebuildBar() {
    ProviderScope* scope = ProviderScope::of(this);
    const bool brand = scope && scope->read(globalNotifierRiver)->isStoreAddBrand;
    const auto& tr = t().goods.storeGoods.mainTabs;
    QList<std::pair<StoreGoodsType, QString>> tabs{{StoreGoodsType::normal, tr.normal},
                                                   {StoreGoodsType::specification, tr.specification},
                                                   {StoreGoodsType::attribute, tr.attribute},
                                                   {StoreGoodsType::ingredient, tr.ingredient}};
    if (brand) tabs.append({StoreGoodsType::combination, tr.combination});
    tabs.append({StoreGoodsType::category, tr.category});
    // Called on every change of the global state: the tabs there are stay
    // (a press on one outlives it), a tab no longer offered goes.
    QStringList keys;
    // Keys come from the type and not from the text, so a language change updates the existing
    // tabs instead of replacing them.
    for (const auto& tab : tabs) keys << QString::number(int(tab.first));
    tabRow_->update(
        keys,
        [this, &tabs](int i) -> QWidget* {
            const StoreGoodsType type = tabs[i].first;
            auto* tab = new StoreGoodsMainTab(tabs[i].second, type == current_, bar_);
            // The type is captured by value because a press comes long after this call; tabs is a
            // local that the outer lambdas hold by reference, so it must not be used in here.
            connect(tab, &KeloTapArea::tapped, this, [this, type] { mainTabChange(type); });
            return tab;
        },
        [this, &tabs](QWidget* w, int i) { static_cast<StoreGoodsMainTab*>(w)->show(tabs[i].second, tabs[i].first == current_); });
    // Both lists are refilled together, so the same index means the same tab in each.
    tabs_.clear();
    shown_.clear();
    for (int i = 0; i < tabs.size(); ++i) {
        tabs_ << static_cast<KeloTapArea*>(tabRow_->at(i));
        shown_ << tabs[i].first;
    }
    // A tab that is no longer offered (product groups in store scope).
    if (opened_ && !shown_.contains(current_)) mainTabChange(StoreGoodsType::normal);
}

// The type changes before the bar is rebuilt, because rebuildBar may call back here. If product
// groups vanish, it asks for normal; the nested rebuild then finds normal among the tabs and the
// recursion stops. Pressing the current tab does nothing, so its panel is kept.
void StoreGoods::mainTabChange(StoreGoodsType type) {
    if (!opened_ || type == current_) return;
    current_ = type;
    rebuildBar();
    mountPanel();
}

// Panels are made without a parent, and the stack takes ownership when mountPanel adds them. The
// normal goods panel also gets a callback with which it can switch tabs itself.
QWidget* StoreGoods::makePanel(StoreGoodsType type) {
    switch (type) {
    case StoreGoodsType::normal: return new StoreNormalGoodsLs([this](StoreGoodsType t) { mainTabChange(t); });
    case StoreGoodsType::specification: return new StoreGoodsSpec(StoreGoodsValueCreatorType::spec);
    case StoreGoodsType::attribute: return new StoreGoodsAttr;
    case StoreGoodsType::category: return new StoreGoodsCategory();
    case StoreGoodsType::ingredient: return new StoreGoodsIngredient();
    case StoreGoodsType::combination: return new StoreGoodsCombination();
    }
    return new QWidget;
}

void StoreGoods::mountPanel() {
    // Only the current panel lives: the one left goes, the one chosen is made
    // anew and runs its opening steps.
    if (!stack_) {
        stack_ = new QStackedWidget(this);
        layout_->addWidget(stack_, 1);
    }
    // Kept aside because panel_ is overwritten next; null on the first mount, when there is
    // nothing to remove.
    QPointer<QWidget> old = panel_;
    panel_ = makePanel(current_);
    stack_->addWidget(panel_);
    // The switch slides over 300 ms from a picture of the panel left; the new one is current at once.
    PanelTransition::switchTo(stack_, panel_);
    if (old) {
        // Done after switchTo, which still needs the old panel for its picture. Removing a widget
        // from the stack does not delete it, hence deleteLater; deletion is deferred because the
        // switch may have been started by that panel's own callback, whose code is then still
        // running.
        stack_->removeWidget(old);
        old->deleteLater();
    }
}

}  // namespace kelo

#include "moc_store_goods_manage.cpp"
