/*
 * Builds the goods management page: a column of main tabs, filtered by permissions, beside a stack
 * holding the chosen tab's view. The sell-off, sale and booking views share one frame with
 * sub-tabs, a category column and a list, and work on one GoodsNotifier from the provider scope. A
 * choice first writes the filter fields on that notifier and then asks it to load; its changed
 * signal refreshes the category column. The settings view edits the store permission state
 * instead. Widgets find the scope through their parents, so they must be created inside its tree.
 */
#include "pages/goods/manage/goods_manage_page.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/goods/manage/widgets/goods_dialogs.h"
#include "pages/goods/manage/widgets/goods_kit.h"
#include "pages/goods/manage/widgets/ingredient_ls.h"
#include "pages/goods/manage/widgets/normal_goods_ls.h"
#include "pages/goods/state/goods_notifier.h"
#include "pages/goods/store_goods/store_goods_manage.h"
#include "pages/goods/store_goods/widgets/store_goods_kit.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/global/global_notifier.h"
#include "provider/provider_scope.h"
#include "widgets/business/global_menu.h"
#include "widgets/business/windows_title_bar.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_panel_transition.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

// A plain QWidget paints its palette's window colour only with auto-fill switched on. The palette
// is copied and changed in one role, so the other colours stay as inherited.
void fillWith(QWidget* w, const QColor& color) {
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, color);
    w->setPalette(pal);
}

// Gives null outside a provider scope; the views test for that before they load anything.
GoodsNotifier* goodsOf(QWidget* w) {
    ProviderScope* scope = ProviderScope::of(w);
    return scope ? scope->read(goodsNotifierProvider) : nullptr;
}

// Starts the request and does not wait. Whoever depends on the permissions has to listen to the
// provider's changed signal.
void reloadStorePerms(QWidget* w) {
    if (ProviderScope* scope = ProviderScope::of(w)) scope->read(storePermsRpProvider)->getStorePerm();
}

// The white side panel with a thin line on its right edge.
class GoodsSidePanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The line lies inside the panel's own area, so layouts on it need a right margin of at least
    // one pixel or their children cover it.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), KeloColor::white);
        p.fillRect(QRect(width() - 1, 0, 1, height()), KeloColor::separator);
    }
};

// A tile of the page's tab column: 156 × 50, the current one on #EEF0FE.
class GoodsMainTabTile : public KeloTapArea {
public:
    GoodsMainTabTile(const QString& text, bool current, QWidget* parent)
        : KeloTapArea(parent), text_(text), current_(current) {
        setFixedSize(156, 50);
        setObjectName(u"goodsMainTab"_s);
        // The text is a label of its own, so it reads as the tile's text.
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(20, 0, 0, 0);
        label_ = keloLabel(text, 16, current ? 600 : 400, KeloColor::text, this);
        label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Lets a press on the text fall through to the tile; otherwise the label would be the
        // widget under the mouse.
        label_->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(label_);
    }
    QString text() const { return text_; }
    // Changes a live tile in place. The name hides QWidget::show(), so a call without arguments
    // does not compile on this type. The font is set again because its weight goes from 400 to 600
    // on the current tile.
    void show(const QString& text, bool current) {
        text_ = text;
        current_ = current;
        label_->setText(text);
        label_->setFont(KeloTheme::font(16, current ? 600 : 400));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // Other tiles paint nothing and let the white panel show through.
        if (!current_) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        KeloTheme::fillRounded(p, rect(), 4, KeloColor::accentLight);
    }

private:
    QString text_;
    bool current_;
    QLabel* label_;
};

}  // namespace

// ---- GoodsSideTab

GoodsSideTab::GoodsSideTab(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    fillWith(this, KeloColor::pageGrey);
    // May be null. The frame is not built here but by place(), called from the subclass
    // constructors: place() ends in options(), and a virtual call made from this constructor would
    // not reach the subclass.
    goods_ = goodsOf(parent);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(12);
}

// The first call builds the frame and later ones only swap the view, with stack_ telling the two
// apart. Category column, header and their callbacks thus survive a change of sub-tab.
void GoodsSideTab::place(const QList<QString>& subTabs, QWidget* view, bool withTransition) {
    if (!stack_) {
        if (!subTabs.isEmpty()) {
            header_ = new GoodsSubTabHeader(subTabs, subTab_, [this](int i) { chooseSubTab(i); }, this);
            column_->addWidget(header_);
        } else {
            column_->addSpacing(0);
        }
        auto* row = new QHBoxLayout;
        // With sub-tabs the gap above the row comes from the column's spacing of 12; without them
        // the row brings the same 12 as its own margin.
        row->setContentsMargins(12, subTabs.isEmpty() ? 12 : 0, 0, 0);
        row->setSpacing(0);
        auto* side = new GoodsSidePanel(this);
        side->setFixedWidth(160);
        auto* sideLayout = new QVBoxLayout(side);
        sideLayout->setContentsMargins(12, 12, 12, 0);
        // The callbacks go through this object, so a tap in the shared column lands in the
        // chooseOption or chooseChannel of the tab at hand.
        category_ = new CategoryTab([this](const goods::FilterSubTabOpt& o) { chooseOption(o); },
                                    [this](qint64 c) { chooseChannel(c); }, side);
        sideLayout->addWidget(category_);
        row->addWidget(side);
        stack_ = new QStackedWidget(this);
        row->addWidget(stack_, 1);
        column_->addLayout(row, 1);
        // Connected in the one-time part on purpose; connecting at every swap would refresh the
        // column once more for each view shown so far.
        if (goods_) connect(goods_, &Notifier::changed, this, &GoodsSideTab::refreshSide);
    } else if (header_) {
        header_->show(subTabs, subTab_);
    }
    // The new view is in the stack and current before the old one leaves, so the stack never
    // stands empty. deleteLater() puts the deletion off until control is back in the event loop,
    // in case code of the old view is still running.
    QWidget* old = view_;
    view_ = view;
    stack_->addWidget(view);
    if (withTransition) PanelTransition::switchTo(stack_, view);
    else stack_->setCurrentWidget(view);
    if (old) {
        stack_->removeWidget(old);
        old->deleteLater();
    }
    // The options depend on the sub-tab, so the column has to follow the swap at once, even before
    // new data arrives.
    refreshSide();
}

void GoodsSideTab::refreshSide() {
    // This check also covers options(), whose versions use goods_ without testing it; call them
    // through here.
    if (goods_ && category_) category_->setData(options(), goods_->categoryId, goods_->channel);
}

// ---- GoodsSellOff

GoodsSellOff::GoodsSellOff(QWidget* parent) : GoodsSideTab(u"GoodsSellOff"_s, parent) {
    reloadStorePerms(parent);
    // The view is made before loading starts, so the list widget already exists when the answers
    // come in. There is no transition, as nothing was shown before.
    showView(false);
    if (!goods_) return;
    // The answer may arrive after the tab was closed. The weak pointer turns null then, and the
    // continuation does nothing.
    QPointer<GoodsSellOff> self(this);
    goods_->init({.keepOffset = true, .state = 1}).then(this, [self](bool) {
        if (self) self->refreshSide();
    });
}

// The sub-tab index is read as a GoodsType. There are two sub-tabs here, so whatever is not normal
// counts as the ingredient one, whichever value index 1 has in the enum.
QList<goods::FilterSubTabOpt> GoodsSellOff::options() const {
    return GoodsType(subTab_) == GoodsType::normal ? goods_->goodsCateList : goods_->ingredientCateList;
}

// Makes a new list widget at each call; place() takes it over and disposes of the one before.
void GoodsSellOff::showView(bool withTransition) {
    const auto& tabs = t().goods.sellOff.tabs;
    QWidget* view = GoodsType(subTab_) == GoodsType::normal ? static_cast<QWidget*>(new NormalGoodsLs(u"sellOff"_s, goods_, this))
                                 : new IngredientLs(u"sellOff"_s, goods_, this);
    place({tabs.goods, tabs.ingredient}, view, withTransition);
}

void GoodsSellOff::chooseSubTab(int index) {
    if (!goods_) return;
    subTab_ = index;
    // The filters are reset before the new view is made and before loading, as both work on the
    // shared notifier and would otherwise start from the previous sub-tab's values.
    goods_->channel = 0;
    goods_->sellOff = -1;
    goods_->filterStatus[u"ingredient"_s] = -1;
    showView(true);
    QPointer<GoodsSellOff> self(this);
    if (GoodsType(index) == GoodsType::normal) {
        goods_->status = -1;
        goods_->sellOut = -1;
        goods_->keywords.clear();
        // The goods list is requested once the categories have come back, not alongside them. By
        // then the tab or its notifier may be gone, hence both checks.
        goods_->goodsCateGet().then(this, [self](bool) {
            if (self && self->goods_) self->goods_->goodsListGet({.isReset = true, .keepOffset = true});
        });
    } else {
        // This branch asks for the categories alone and issues no list request of its own.
        goods_->ingredientCateGet();
    }
}

void GoodsSellOff::chooseChannel(qint64 channel) {
    // A tap on the channel already chosen ends here, which saves a reload.
    if (!goods_ || channel == goods_->channel) return;
    goods_->channel = channel;
    QPointer<GoodsSellOff> self(this);
    // Goods load their categories anew for the channel and then the list; add-ons keep their
    // categories and reload the list alone.
    if (GoodsType(subTab_) == GoodsType::normal)
        goods_->goodsCateGet().then(this, [self](bool) {
            if (self && self->goods_) self->goods_->goodsListGet({.isReset = true, .keepOffset = true});
        });
    else
        goods_->ingredientListGet(true, true);
    // Runs without waiting for the requests, so the tapped channel is marked at once.
    refreshSide();
}

void GoodsSellOff::chooseOption(const goods::FilterSubTabOpt& option) {
    if (!goods_) return;
    goods_->categoryId = option.id;
    if (GoodsType(subTab_) == GoodsType::normal) {
        // Picking a category ends a search, while the option with id -1 keeps it: with keywords
        // set, id 12 clears them and lists that category, whereas -1 reloads with the keywords in
        // force.
        if (option.id != -1) goods_->keywords.clear();
        goods_->goodsListGet({.isReset = true, .keepOffset = true});
    } else {
        goods_->ingredientListGet(true, true);
    }
    refreshSide();
}

// ---- GoodsSale

GoodsSale::GoodsSale(QWidget* parent) : GoodsSideTab(u"GoodsSale"_s, parent) {
    reloadStorePerms(parent);
    showView(false);
    if (!goods_) return;
    QPointer<GoodsSale> self(this);
    // Unlike the sell-off tab this passes no state, so init's default applies.
    goods_->init({.keepOffset = true}).then(this, [self](bool) {
        if (self) self->refreshSide();
    });
}

// The enum also holds the page's main tabs; here it is read from the sub-tab index, and what is
// not named falls back to the goods categories.
QList<goods::FilterSubTabOpt> GoodsSale::options() const {
    switch (GoodsType(subTab_)) {
    case GoodsType::specification: return goods_->specCateList;
    case GoodsType::attribute: return goods_->attrCateList;
    case GoodsType::ingredient: return goods_->ingredientCateList;
    default: return goods_->goodsCateList;
    }
}

void GoodsSale::showView(bool withTransition) {
    const auto& tabs = t().goods.sale.tabs;
    QWidget* view = nullptr;
    switch (GoodsType(subTab_)) {
    // Specifications and attributes share one widget class, and the key tells it which of the two
    // to show.
    case GoodsType::specification: view = new GoodsOptionValues(u"spec"_s, goods_, this); break;
    case GoodsType::attribute: view = new GoodsOptionValues(u"attr"_s, goods_, this); break;
    case GoodsType::ingredient: view = new IngredientLs(u"sale"_s, goods_, this); break;
    default: view = new NormalGoodsLs(u"sale"_s, goods_, this); break;
    }
    // The order of these names is fixed by the enum: the tapped index is cast to GoodsType, so
    // index and value have to agree. Moving a name here without the enum would open the wrong
    // view.
    place({tabs.goods, tabs.specification, tabs.attribute, tabs.ingredient}, view, withTransition);
}

void GoodsSale::chooseSubTab(int index) {
    if (!goods_) return;
    subTab_ = index;
    // Set before showView, so that the new view does not begin with the channel picked in the
    // sub-tab before.
    goods_->channel = 0;
    showView(true);
    QPointer<GoodsSale> self(this);
    switch (GoodsType(index)) {
    case GoodsType::specification: goods_->goodsSpecListGet(); break;
    case GoodsType::attribute: goods_->goodsAttrListGet(); break;
    case GoodsType::ingredient: goods_->ingredientCateGet(); break;
    // Status, sold-out filter and keywords are reset for the goods list alone; the other branches
    // leave them as they are.
    default:
        goods_->status = -1;
        goods_->sellOut = -1;
        goods_->keywords.clear();
        goods_->goodsCateGet().then(this, [self](bool) {
            if (self && self->goods_) self->goods_->goodsListGet({.isReset = true, .keepOffset = true});
        });
    }
}

void GoodsSale::chooseChannel(qint64 channel) {
    if (!goods_ || channel == goods_->channel) return;
    goods_->channel = channel;
    QPointer<GoodsSale> self(this);
    // The channel is part of the specification and attribute queries, so both need a new answer
    // instead of a local filter.
    switch (GoodsType(subTab_)) {
    case GoodsType::specification: goods_->goodsSpecListGet(); break;
    case GoodsType::attribute: goods_->goodsAttrListGet(); break;
    case GoodsType::ingredient: goods_->ingredientListGet(true); break;
    default:
        goods_->goodsCateGet().then(this, [self](bool) {
            if (self && self->goods_) self->goods_->goodsListGet({.isReset = true, .keepOffset = true});
        });
    }
    refreshSide();
}

void GoodsSale::chooseOption(const goods::FilterSubTabOpt& option) {
    if (!goods_) return;
    goods_->categoryId = option.id;
    // For specifications and attributes a group is picked by its id. currentSpecsGet fills the
    // current values from the specList already held, whereas add-ons and goods ask for a new list.
    switch (GoodsType(subTab_)) {
    case GoodsType::specification: goods_->currentSpecsGet(option.id); break;
    case GoodsType::attribute: goods_->currentAttrsGet(option.id); break;
    case GoodsType::ingredient: goods_->ingredientListGet(true); break;
    default:
        if (option.id != -1) goods_->keywords.clear();
        goods_->goodsListGet({.isReset = true, .keepOffset = true});
    }
    refreshSide();
}

// ---- GoodsBooking

GoodsBooking::GoodsBooking(QWidget* parent) : GoodsSideTab(u"GoodsBooking"_s, parent) {
    reloadStorePerms(parent);
    if (ProviderScope* scope = ProviderScope::of(parent)) scope->read(goodsBookingSettingRpProvider)->fetch();
    // Has to come before the list widget and init(), so that the first load already uses channel
    // 3. The container sets the channel to 0 just before it makes this view, so the value cannot
    // be set earlier.
    if (goods_) goods_->channel = 3;
    // An empty name list means no sub-tab header is built, and the view goes in without a
    // transition.
    place({}, new NormalGoodsLs(u"booking"_s, goods_, this), false);
    if (!goods_) return;
    QPointer<GoodsBooking> self(this);
    goods_->init().then(this, [self](bool) {
        if (self) self->refreshSide();
    });
}

QList<goods::FilterSubTabOpt> GoodsBooking::options() const { return goods_->goodsCateList; }

void GoodsBooking::chooseOption(const goods::FilterSubTabOpt& option) {
    if (!goods_) return;
    goods_->categoryId = option.id;
    if (option.id != -1) goods_->keywords.clear();
    // Resets the list like the other tabs do, but leaves keepOffset at its default.
    goods_->goodsListGet({.isReset = true});
    refreshSide();
}

// ---- GoodsSetting

namespace {

// value is the number stored in the permission model's item lists; the texts serve display only.
struct ChannelGoodsDataItem {
    QString name;
    QString desc;
    qint64 value;
};

// The sequence is the display order and does not follow the values: 4 stands before 3. The values
// are what gets stored, so rows may be moved but their numbers must stay with them.
QList<ChannelGoodsDataItem> syncItems() {
    const auto& i = t().goods.settingsPage.items;
    return {{i.price.name, i.price.desc, 1},           {i.stock.name, i.stock.desc, 2},
            {i.sellOff.name, i.sellOff.desc, 4},       {i.goodsStatus.name, i.goodsStatus.desc, 3},
            {i.spec.name, i.spec.desc, 5},             {i.attribute.name, i.attribute.desc, 6},
            {i.ingredient.name, i.ingredient.desc, 7}};
}

// Null outside a scope. The setting's actions then do nothing, and rebuild() shows the initial
// permissions.
StorePermsRp* permsOf(QWidget* w) {
    ProviderScope* scope = ProviderScope::of(w);
    return scope ? scope->read(storePermsRpProvider) : nullptr;
}

class GoodsSettingTitle : public QWidget {
public:
    explicit GoodsSettingTitle(QWidget* parent) : QWidget(parent) { setFixedHeight(64); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), KeloColor::white);
        const QString text = t().goods.settingsPage.title;
        const QFont font = KeloTheme::font(16, 600);
        // Text and underline share this width, the text's advance plus 16 on either side: a title
        // 64 wide gets a bar of 96. The 60 for text and 4 for the bar add up to the fixed height
        // of 64.
        const int width = QFontMetrics(font).horizontalAdvance(text) + 32;
        p.setFont(font);
        p.setPen(KeloColor::text);
        p.drawText(QRect(0, 0, width, 60), Qt::AlignCenter, text);
        p.fillRect(QRect(0, 60, width, 4), KeloColor::accent);
    }
};

}  // namespace

GoodsSetting::GoodsSetting(QWidget* parent) : QWidget(parent) {
    setObjectName(u"GoodsSetting"_s);
    fillWith(this, KeloColor::pageGrey);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new GoodsSettingTitle(this));
    auto* panel = new QWidget(this);
    fillWith(panel, KeloColor::white);
    auto* outer = new QVBoxLayout;
    outer->setContentsMargins(12, 12, 12, 12);
    outer->addWidget(panel);
    column->addLayout(outer, 1);
    auto* panelColumn = new QVBoxLayout(panel);
    panelColumn->setContentsMargins(0, 0, 0, 0);
    panelColumn->setSpacing(0);
    auto* head = new QWidget(panel);
    head->setFixedHeight(62);
    auto* headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(20, 0, 20, 0);
    headRow->addWidget(keloLabel(t().goods.settingsPage.syncTitle, 16, 700, KeloColor::text, head));
    headRow->addStretch(1);
    // Left empty here, as is the list below; the first rebuild() fills both.
    choiceRow_ = new QHBoxLayout;
    choiceRow_->setSpacing(32);
    headRow->addLayout(choiceRow_);
    panelColumn->addWidget(head);
    auto* scroll = new QScrollArea(panel);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    keloTouchScroll(scroll);
    // Made without a parent because setWidget() hands it to the scroll area, which then owns it.
    auto* inner = new QWidget;
    fillWith(inner, KeloColor::white);
    list_ = new QVBoxLayout(inner);
    list_->setContentsMargins(0, 0, 0, 0);
    list_->setSpacing(0);
    scroll->setWidget(inner);
    panelColumn->addWidget(scroll, 1);
    reloadStorePerms(parent);
    // Connected before the direct rebuild() below: that call shows the state known now, and the
    // signal brings the answer to the request just sent.
    if (StorePermsRp* perms = permsOf(parent)) connect(perms, &Notifier::changed, this, &GoodsSetting::rebuild);
    rebuild();
}

// Serves both as builder and as refresh. The first run makes the choices and rows, and each run
// then writes the current state into them.
void GoodsSetting::rebuild() {
    StorePermsRp* perms = permsOf(this);
    const StorePermModel model = perms ? perms->state() : StorePermsRp::initialPerm();
    const auto& s = t().goods.settingsPage;
    // The custom choice switches each item; the system default only shows them.
    const bool editable = model.channelGoodsDataType == 1;
    // A reference into the local copy of the state, valid for this call; handlers must not capture
    // it. Type 0 shows the system's list, other types the store's own.
    const QList<qint64>& effective = model.channelGoodsDataType == 0 ? model.systemChannelGoodsData : model.channelGoodsData;
    // Made once; an answer sets the choice and the switches in place, so a
    // switch just tapped stays under the finger and the list keeps its place.
    if (choices_.isEmpty()) {
        // The order matters: the refresh below takes a choice's position as its type, 0 for the
        // system default and 1 for custom.
        for (const auto& [text, type] : {std::pair{s.systemDefault, qint64(0)}, std::pair{s.custom, qint64(1)}}) {
            auto* choice = new KeloTapArea(this);
            choice->setObjectName(type == 0 ? u"goodsSyncSystem"_s : u"goodsSyncCustom"_s);
            auto* line = new QHBoxLayout(choice);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(8);
            line->addWidget(new KeloRadioCircle(false, std::nullopt, choice));
            line->addWidget(keloLabel(text, 14, 400, KeloColor::text, choice));
            connect(choice, &KeloTapArea::tapped, this, [this, type] { type == 0 ? chooseSystem() : chooseCustom(); });
            choiceRow_->addWidget(choice);
            choices_ << choice;
        }
        for (const ChannelGoodsDataItem& item : syncItems()) {
            auto* row = new QWidget(list_->parentWidget());
            row->setObjectName(u"goodsSyncItem"_s + QString::number(item.value));
            // Keeps the item's number on the row, so a later refresh can look up its state without
            // a second list in step with rows_.
            row->setProperty("syncValue", item.value);
            row->setFixedHeight(62);
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(20, 0, 20, 0);
            line->setSpacing(0);
            auto* name = keloLabel(item.name, 14, 400, KeloColor::text, row);
            name->setFixedWidth(96);
            line->addWidget(name);
            auto* desc = keloLabel(item.desc, 14, 400, KeloColor::secondaryText, row);
            desc->setWordWrap(true);
            line->addWidget(desc, 1);
            // Each row gets both a switch and a text label; the refresh shows one of them,
            // depending on whether the choice is editable.
            auto* sw = new KeloSwitch({.value = effective.contains(item.value), .alignment = Qt::AlignRight | Qt::AlignVCenter}, row);
            sw->setObjectName(u"goodsSyncSwitch"_s);
            // The value is copied into the handler, since the loop's item is gone by the time the
            // switch is tapped.
            connect(sw, &KeloSwitch::changed, this, [this, value = item.value](bool on) { setItem(value, on); });
            line->addWidget(sw);
            auto* state = keloLabel(QString(), 14, 400, KeloColor::text, row);
            state->setObjectName(u"goodsSyncState"_s);
            line->addWidget(state);
            list_->addWidget(row);
            rows_ << row;
        }
        list_->addStretch(1);
    }
    for (int i = 0; i < choices_.size(); ++i)
        if (auto* circle = choices_[i]->findChild<KeloRadioCircle*>()) circle->setSelected(model.channelGoodsDataType == i);
    for (QWidget* row : std::as_const(rows_)) {
        const bool open = effective.contains(row->property("syncValue").toLongLong());
        auto* sw = row->findChild<KeloSwitch*>(u"goodsSyncSwitch"_s);
        auto* state = row->findChild<QLabel*>(u"goodsSyncState"_s);
        sw->setVisible(editable);
        // Writes the switch only when it differs. After a tap it already shows the new value and
        // is left alone while the state change comes back through here.
        if (sw->value() != open) sw->setValue(open);
        state->setVisible(!editable);
        state->setText(open ? s.switchOn : s.switchOff);
        QPalette pal = state->palette();
        pal.setColor(QPalette::WindowText, open ? KeloColor::finished : KeloColor::danger);
        state->setPalette(pal);
    }
}

// Also overwrites the store's own list with the system's. With system {1, 2} and own {1, 5}, the
// own list becomes {1, 2}, and a later change to custom starts from there.
void GoodsSetting::chooseSystem() {
    StorePermsRp* perms = permsOf(this);
    if (!perms) return;
    StorePermModel model = perms->state();
    model.channelGoodsDataType = 0;
    model.channelGoodsData = model.systemChannelGoodsData;
    // setStorePerm() takes no argument, so the new state has to be in the provider before it is
    // called.
    perms->setState(model);
    perms->setStorePerm();
}

void GoodsSetting::chooseCustom() {
    StorePermsRp* perms = permsOf(this);
    if (!perms) return;
    StorePermModel model = perms->state();
    // Flips the type and keeps the list, so the switches open with the items held in
    // channelGoodsData.
    model.channelGoodsDataType = 1;
    perms->setState(model);
    perms->setStorePerm();
}

// Keeps each number in the list at most once. From {1, 4}, switching 2 on gives {1, 4, 2} and
// switching 4 off then gives {1, 2}; the order is that of the taps.
void GoodsSetting::setItem(qint64 value, bool on) {
    StorePermsRp* perms = permsOf(this);
    if (!perms) return;
    StorePermModel model = perms->state();
    if (on) {
        if (!model.channelGoodsData.contains(value)) model.channelGoodsData.push_back(value);
    } else {
        model.channelGoodsData.removeAll(value);
    }
    perms->setState(model);
    perms->setStorePerm();
}

// ---- the library's tabs

QWidget* goodsLibraryTab(const QString& key, QWidget* parent) {
    // The library lists a value's linked goods in this page's dialog.
    if (!storeGoodsLinkedGoods().open)
        storeGoodsLinkedGoods().open = [](QWidget* from, const Json::Object& query, const QString& kind) {
            // Captures nothing and looks the notifier up from the asking widget at each call. The
            // hook outlives the tab that set it, so it must not hold on to that tab.
            openGoodsCorrelation(from, goodsOf(from), query, kind, u"store"_s);
        };
    auto* library = new StoreGoods(parent);
    // The key goes into the object name alone. Whether the library shows store or brand goods is
    // settled by chooseTab(), which sets the brand status before this view is made.
    library->setObjectName(u"goodsLibrary_"_s + key);
    return library;
}

// ---- GoodsManageContainer

GoodsManageContainer::GoodsManageContainer(QWidget* parent) : QWidget(parent) {
    setObjectName(u"GoodsManageContainer"_s);
    goods_ = goodsOf(parent);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* left = new GoodsSidePanel(this);
    left->setFixedWidth(180);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(10, 0, 10, 0);
    leftColumn->setSpacing(0);
    auto* header = new QWidget(left);
    header->setFixedHeight(64);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 0, 0, 0);
    headerRow->addWidget(keloLabel(t().goods.main.title, 16, 700, KeloColor::text, header));
    leftColumn->addWidget(header);
    leftColumn->addSpacing(12);
    tabColumn_ = new QVBoxLayout;
    tabColumn_->setSpacing(4);
    // Maps stable keys to tiles in this column, so that rebuildTabs() can update existing tiles
    // instead of making them anew.
    entries_ = new KeloKeyedChildren(tabColumn_, this);
    leftColumn->addLayout(tabColumn_);
    leftColumn->addStretch(1);
    row->addWidget(left);
    stack_ = new QStackedWidget(this);
    row->addWidget(stack_, 1);
    reloadStorePerms(parent);
    rebuildTabs();
    // The tabs follow the permissions when they arrive after the page opened.
    if (ProviderScope* scope = ProviderScope::of(parent)) {
        // Both sources are needed: the settings tab depends on the account's permissions, the
        // brand tab on the store's.
        connect(scope->read(accountPermRpProvider), &Notifier::changed, this, &GoodsManageContainer::rebuildTabs);
        connect(scope->read(storePermsRpProvider), &Notifier::changed, this, &GoodsManageContainer::rebuildTabs);
    }
    // The first view goes straight into the stack without a transition, for the tab rebuildTabs()
    // has just marked.
    view_ = makeView(current_);
    stack_->addWidget(view_);
    // Right after the first build: the goods list, then the store's state
    // again. The first tab's own list, already on its way, stays the one shown.
    QPointer<GoodsManageContainer> self(this);
    // A zero timer fires when the event loop runs again, after the constructors have finished.
    // With this object as context it is dropped if the container dies first.
    QTimer::singleShot(0, this, [self] {
        if (!self || !self->goods_) return;
        self->goods_->init({.listOnlyWhenIdle = true}).then(self, [self](bool) {
            if (!self) return;
            // Looked up again in the continuation, since the answer comes later and the widget may
            // have left the scope's tree by then.
            ProviderScope* scope = ProviderScope::of(self);
            if (!scope) return;
            scope->read(globalNotifierRiver)->init().then(self, [self](const auto&) {
                if (self) self->rebuildTabs();
            });
        });
    });
}

// Changes the tiles alone; current_ and the view shown stay as they are.
void GoodsManageContainer::rebuildTabs() {
    ProviderScope* scope = ProviderScope::of(this);
    // A permission not yet known counts as false, so the brand tab stays hidden until an answer
    // allows it.
    const bool brand = scope && scope->read(storePermsRpProvider)->state().manageBrandGoods.value_or(false);
    const bool setting = scope && scope->read(accountPermRpProvider)->has(u"CheckstandGoodsSetting.manage"_s);
    const auto& tabs = t().goods.main.tabs;
    const QList<std::tuple<GoodsType, QString, bool>> all{{GoodsType::sellOff, tabs.sellOff, true},
                                                              {GoodsType::sale, tabs.sale, true},
                                                              {GoodsType::store, tabs.store, true},
                                                              {GoodsType::brand, tabs.brand, brand},
                                                              {GoodsType::booking, tabs.booking, true},
                                                              {GoodsType::setting, tabs.setting, setting}};
    QList<std::pair<GoodsType, QString>> shown;
    QStringList keys;
    for (const auto& [tab, text, on] : all)
        if (on) {
            shown.append({tab, text});
            // The key is the enum's number and not the text, so a tile keeps its identity when its
            // name or its neighbours change.
            keys << QString::number(int(tab));
        }
    // A tap on a tab or a permission answer marks the tiles in place: the
    // tile under the finger stays.
    entries_->update(
        keys,
        [this, &shown](int i) -> QWidget* {
            // The tab is copied out of shown, which is local to this call and captured by
            // reference. The tap handler runs much later and may hold the copy only.
            const GoodsType tab = shown[i].first;
            auto* tile = new GoodsMainTabTile(shown[i].second, tab == current_, this);
            connect(tile, &KeloTapArea::tapped, this, [this, tab] { chooseTab(tab); });
            return tile;
        },
        [this, &shown](QWidget* w, int i) {
            static_cast<GoodsMainTabTile*>(w)->show(shown[i].second, shown[i].first == current_);
        });
    shownTabs_.clear();
    // Kept in the same order as the tiles, so position i here belongs to entry i of entries().
    for (const auto& entry : std::as_const(shown)) shownTabs_ << entry.first;
}

QList<KeloTapArea*> GoodsManageContainer::entries() const {
    QList<KeloTapArea*> all;
    // The cast holds because the factory in rebuildTabs() puts nothing but GoodsMainTabTile,
    // itself a KeloTapArea, into this set.
    for (QWidget* w : entries_->children()) all << static_cast<KeloTapArea*>(w);
    return all;
}

// Covers the main tabs. The same enum's sub-tab values have no view of their own and give null, so
// callers must pass a main tab.
QWidget* GoodsManageContainer::makeView(GoodsType tab) {
    switch (tab) {
    case GoodsType::sellOff: return new GoodsSellOff(this);
    case GoodsType::sale: return new GoodsSale(this);
    case GoodsType::store: return goodsLibraryTab(u"store"_s, this);
    case GoodsType::brand: return goodsLibraryTab(u"brand"_s, this);
    case GoodsType::booking: return new GoodsBooking(this);
    case GoodsType::setting: return new GoodsSetting(this);
    }
    return nullptr;
}

// The order counts: current_ is set before the tiles are marked, and the channel and brand status
// before makeView(), whose constructors start loading. A tap on the current tab is not filtered
// out and builds its view afresh.
void GoodsManageContainer::chooseTab(GoodsType tab) {
    current_ = tab;
    if (goods_) goods_->channel = 0;
    if (tab == GoodsType::store || tab == GoodsType::brand)
        if (ProviderScope* scope = ProviderScope::of(this))
            scope->read(globalNotifierRiver)->modifyBrandStatus(tab == GoodsType::brand);
    rebuildTabs();
    QWidget* old = view_;
    view_ = makeView(tab);
    stack_->addWidget(view_);
    PanelTransition::switchTo(stack_, view_);
    // The old view leaves the stack after the new one took its place and is deleted later from the
    // event loop, ending its pending continuations through their weak pointers.
    if (old) {
        stack_->removeWidget(old);
        old->deleteLater();
    }
}

// ---- GoodsManage

GoodsManage::GoodsManage(QWidget* parent) : QWidget(parent) {
    setObjectName(u"GoodsManage"_s);
    // Has no parent yet; the scaffold receives it below and goes into this widget's layout.
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    scaffold_ = new KeloScaffold(body, this);
    scaffold_->setBackgroundColor(KeloColor::white);
    scaffold_->setAppBar(new WindowsTitleBarContainer(u"/goods/manage"_s));
    scaffold_->setDrawer(new GlobalMenu);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scaffold_);
    body_ = body;
    column_ = column;
    // With a parent the scope can already be found, so the container is made at once. A page built
    // without one waits for its first show event.
    if (parent) showContainer();
}

void GoodsManage::showContainer() {
    // Show events come each time the page is shown again, so this check keeps the container and
    // its state from being made twice.
    if (container_) return;
    // The container reads the scope, so it is made once the page is in the scope's tree.
    container_ = new GoodsManageContainer(body_);
    column_->addWidget(container_, 1);
}

void GoodsManage::showEvent(QShowEvent* event) {
    // Done before the base class handles the event, so the page has its content when it first
    // appears.
    showContainer();
    QWidget::showEvent(event);
}

}  // namespace kelo

#include "moc_goods_manage_page.cpp"
