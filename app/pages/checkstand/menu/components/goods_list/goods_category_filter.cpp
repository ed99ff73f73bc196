/*
 * Turns the sale's category list into main buttons and sub-category chips, and turns taps on them
 * back into a chosen category. rebuild() carries state to the screen: it works out the shown list,
 * badges, geometry and highlight, then keeps, moves or drops buttons. The first show runs start()
 * before it, to pick the opening category. makeNearButtons() fills in main buttons after a scroll,
 * a resize or a rebuild, and depends on the button width and per-line count that rebuild() set
 * last. Taps go through select() to the host's callback or to the sale.
 */
#include "pages/checkstand/menu/components/goods_list/goods_category_filter.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/menu/menu_sale_ops.h"
#include "provider/global/global_notifier.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QHash>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace kelo {

namespace {

// Outlines the scroll buttons and the chips that are not selected.
const QColor kChipBorder{0xD5, 0xD6, 0xDB};

// The bar stands on the panel's white.
void paintWhite(QWidget* w) {
    // Without auto fill a plain child widget paints no background of its own. Window and Base are
    // both set, so the fill is white whichever of the two roles the widget uses.
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, KeloColor::white);
    pal.setColor(QPalette::Base, KeloColor::white);
    w->setPalette(pal);
}

// Builds the scroll area used for both rows. Its bars are switched off but keep their range and
// value, so the scroll buttons and the centring move a row by setting the hidden horizontal bar.
QScrollArea* sidewaysRow(QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    // The content keeps the fixed size rebuild() gives it; what is wider than the viewport
    // scrolls.
    area->setWidgetResizable(false);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    paintWhite(area);
    paintWhite(area->viewport());
    keloTouchScroll(area);
    // A tap on a category moves no keyboard focus: it stays with the sale's
    // scanner, so a code scanned straight after reaches the bag.
    area->setFocusPolicy(Qt::NoFocus);
    return area;
}

// Moves a row from where it stands to target within ms. The target is held to the bar's range, so
// the easing ends at the edge: at 300 in a range of 0 to 800, a wish for 900 runs to 800.
void animateRow(QVariantAnimation* anim, QScrollArea* row, double target, int ms, QEasingCurve curve) {
    if (!row) return;
    QScrollBar* bar = row->horizontalScrollBar();
    // One animation object serves move after move, so a run still going is stopped before its
    // values are replaced.
    anim->stop();
    anim->setDuration(ms);
    anim->setEasingCurve(curve);
    anim->setStartValue(double(bar->value()));
    anim->setEndValue(std::clamp(target, double(bar->minimum()), double(bar->maximum())));
    anim->start();
}

}  // namespace

// A category with children is counted through the children alone; its own goodsIdsSort is not read
// then.
qint64 categoryBagQuantity(const GoodsCategoryListStruct& category, const QList<GoodsCartStruct>& bag) {
    qint64 sum = 0;
    if (category.children.isEmpty()) {
        const QSet<qint64> ids(category.goodsIdsSort.cbegin(), category.goodsIdsSort.cend());
        for (const GoodsCartStruct& line : bag)
            if (ids.contains(line.goodsId)) sum += line.number;
        return sum;
    }
    // Keyed by the line's id, not the goods id: two lines of one goods with 2 and 3 give 5, while
    // one line of 2 found under two children still gives 2. This needs line ids that differ within
    // the bag.
    QSet<qint64> counted;
    for (const GoodsCategoryListStruct& child : category.children) {
        const QSet<qint64> ids(child.goodsIdsSort.cbegin(), child.goodsIdsSort.cend());
        for (const GoodsCartStruct& line : bag) {
            if (!ids.contains(line.goodsId) || counted.contains(line.id)) continue;
            counted.insert(line.id);
            sum += line.number;
        }
    }
    return sum;
}

QList<GoodsCategoryListStruct> shownCategories(const QList<GoodsCategoryListStruct>& menu, bool allGoodsCate,
                                               bool popularGoodsCate, bool inSearch) {
    // The order here is the order of the bar, and the index handed on by a tap counts the
    // synthetic entries too: with both in front, the menu's first category has index 2.
    QList<GoodsCategoryListStruct> out;
    out.reserve(menu.size() + 2);
    if (popularGoodsCate && !inSearch)
        out << syntheticCategory(kPopularGoodsCateId, t().checkstand.goodsPanel.popularGoods);
    if (inSearch || allGoodsCate) out << syntheticCategory(kAllGoodsCateId, t().checkstand.goodsPanel.totalCategory);
    out << menu;
    return out;
}

// ---- GoodsScrollBtn ----

GoodsScrollBtn::GoodsScrollBtn(QScrollArea* row, bool left, int height, QWidget* parent)
    : KeloTapArea(parent), row_(row), left_(left), animation_(new QVariantAnimation(this)) {
    setObjectName(left ? QStringLiteral("GoodsScrollBtnLeft") : QStringLiteral("GoodsScrollBtnRight"));
    // With no rows the caller's height comes out as 0 (a rows height of 2, less 2), so 2 is the
    // floor.
    setFixedSize(24, std::max(2, height));
    // The animation yields fractions while the bar takes whole pixels. row_ is a guarded pointer,
    // so a frame that comes after the row is gone does nothing.
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        if (row_) row_->horizontalScrollBar()->setValue(int(std::lround(v.toDouble())));
    });
}

// The step counts from the row's present place, even in mid-run: a second tap when the bar has
// reached 200 on its way to 600 aims at 800, not 1200.
void GoodsScrollBtn::onTap() {
    if (!row_) return;
    const double now = row_->horizontalScrollBar()->value();
    animateRow(animation_, row_, left_ ? now - 600 : now + 600, 500, QEasingCurve::InOutCubic);
}

void GoodsScrollBtn::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kChipBorder, 1));
    p.setBrush(isPressed() ? KeloColor::accentLight : KeloColor::white);
    // The half-pixel inset puts the 1 wide outline on whole pixels inside the widget, so it is
    // neither blurred nor cut off.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    p.setFont(keloIconFont(16));
    p.setPen(KeloColor::secondaryText);
    p.drawText(rect(), Qt::AlignCenter, (left_ ? KeloIcon::chevronLeft : KeloIcon::chevronRight).text());
}

// ---- GoodsCategoryFilter ----

GoodsCategoryFilter::GoodsCategoryFilter(GoodsCategoryFilterArgs args, QWidget* parent)
    : QWidget(parent), args_(std::move(args)), centring_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("GoodsCategoryFilter"));
    paintWhite(this);
    column_ = new QVBoxLayout(this);
    // Starting values; rebuild() replaces the side margins with the geometry's side padding.
    column_->setContentsMargins(12, 0, 12, 0);
    column_->setSpacing(0);

    mainRow_ = sidewaysRow(this);
    mainRow_->setObjectName(QStringLiteral("cateMainRow"));
    // Made without a parent, since setWidget() below hands it to the scroll area, which then owns
    // it.
    mainContent_ = new QWidget;
    paintWhite(mainContent_);
    mainRow_->setWidget(mainContent_);
    // A finger, a scroll button and the centring all end in a change of this bar's value, so this
    // one connection makes the buttons for each of them.
    connect(mainRow_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { makeNearButtons(); });
    column_->addWidget(mainRow_);

    // The title and its chips share one line, which stays hidden until rebuild() finds a category
    // with children.
    subLine_ = new QWidget(this);
    auto* subLayout = new QHBoxLayout(subLine_);
    subLayout->setContentsMargins(0, 0, 0, 11);
    subLayout->setSpacing(16);
    subTitle_ = new KeloElidedLabel(QString(), KeloTheme::font(14, 600), KeloColor::text, subLine_);
    subTitle_->setProperty("keloElides", true);
    subLayout->addWidget(subTitle_);
    subRow_ = sidewaysRow(subLine_);
    subRow_->setObjectName(QStringLiteral("cateSubRow"));
    subRow_->setFixedHeight(30);
    subContent_ = new QWidget;
    paintWhite(subContent_);
    subChips_ = new QHBoxLayout(subContent_);
    subChips_->setContentsMargins(0, 0, 0, 0);
    subChips_->setSpacing(8);
    subKeys_ = new KeloKeyedChildren(subChips_, this);
    subRow_->setWidget(subContent_);
    // The stretch gives the chips whatever width the title leaves.
    subLayout->addWidget(subRow_, 1);
    column_->addWidget(subLine_);
    subLine_->hide();

    connect(centring_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        mainRow_->horizontalScrollBar()->setValue(int(std::lround(v.toDouble())));
    });
    rebuildOnSaleChange(this, [this] { rebuild(); });
    // The kept buttons take the new language's names ("全部" → "All").
    onLocaleChanged(this, [this](const Translations&) {
        // A hidden bar can skip this, as showEvent() rebuilds it when it comes back.
        if (isVisible()) rebuild();
    });
}

GoodsCategoryFilter::~GoodsCategoryFilter() = default;

// Looked up at each call from where the widget sits, so callers test the result before using it.
CheckStandNotifier* GoodsCategoryFilter::sale() const { return menuContextOf(this).sale; }

// start() runs once, at the first show, and before rebuild(), which reads the category it picks.
// Later shows just rebuild, so the cashier's choice is not reset.
void GoodsCategoryFilter::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!started_) {
        started_ = true;
        start();
    }
    rebuild();
}

// The right scroll button hangs on the bar's width, and a wider viewport can bring more places
// within reach.
void GoodsCategoryFilter::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeScrollButtons();
    makeNearButtons();
}

// Places without a button are left out, so a position in this list is not an index into the shown
// categories; mainButton() takes such an index.
QList<KeloButton*> GoodsCategoryFilter::mainButtons() const {
    QList<KeloButton*> made;
    for (KeloButton* b : mainButtons_)
        if (b) made << b;
    return made;
}

// The buttons wrap as a flow of equal buttons 8 apart would: as many to a
// line as the row's width holds, lines 8 apart under a 12 high margin.
QRect GoodsCategoryFilter::mainSlot(qsizetype index) const {
    const int line = int(index / mainPerLine_);
    const int column = int(index % mainPerLine_);
    return {column * (mainButtonWidth_ + 8), 12 + line * (38 + 8), mainButtonWidth_, 38};
}

void GoodsCategoryFilter::makeNearButtons() {
    if (mainButtons_.isEmpty()) return;
    // The shown part and a screen's width on either side, so a swipe finds
    // its buttons made.
    const int reach = std::max(mainRow_->viewport()->width(), 1);
    // With a 600 wide viewport and the bar at 900, the range runs from 300 to 2100: the shown 900
    // to 1500 and 600 on either side.
    const int from = mainRow_->horizontalScrollBar()->value() - reach;
    const int to = mainRow_->horizontalScrollBar()->value() + 2 * reach;
    for (qsizetype i = 0; i < mainButtons_.size(); ++i) {
        // Buttons already made are left as they are; scrolling away does not remove them.
        if (mainButtons_[i]) continue;
        const QRect slot = mainSlot(i);
        // A place that overlaps the range by an edge counts. Just the horizontal place is tested,
        // so all lines of a wrapped bar are filled alike.
        if (slot.right() >= from && slot.left() <= to) makeMainButton(i);
    }
}

// Reads shown_, highlightedId_ and mainButtonWidth_, so rebuild() must have set all three first.
// The text is cut to the button's width less 16, the 8 of padding on each side. A category without
// an id counts as id 0.
KeloButtonSpec GoodsCategoryFilter::mainButtonSpec(qsizetype i) const {
    const GoodsCategoryListStruct& c = shown_[i];
    const bool selected = c.id.value_or(0) == highlightedId_;
    const QFont labelFont = KeloTheme::font(14, 600);
    return {.type = selected ? KeloButtonType::primary : KeloButtonType::outline,
            .text = keloElide(labelFont, c.name, mainButtonWidth_ - 16),
            .size = {mainButtonWidth_, 38},
            .fontSize = 14,
            .fontWeight = 600,
            .padding = QMargins(8, 0, 8, 0),
            .badgeCount = int(c.shoppingBagNum.value_or(0))};
}

// Expects an index within shown_ whose place is still empty, and fills that place in mainButtons_.
KeloButton* GoodsCategoryFilter::makeMainButton(qsizetype i) {
    auto* b = new KeloButton(mainButtonSpec(i), mainContent_);
    const qint64 id = shown_[i].id.value_or(0);
    b->setObjectName(u"cateKey" + QString::number(id));
    b->setProperty("keloElides", true);
    // rebuild() reads this property to match the button with its category again.
    b->setProperty("cateId", id);
    // The tap finds the category by id: the button stays when the list moves.
    connect(b, &KeloTapArea::tapped, this, [this, id] {
        // The index passed on is the category's place at the time of the tap. If the category has
        // left the list, the tap does nothing.
        for (qsizetype k = 0; k < shown_.size(); ++k)
            if (shown_[k].id.value_or(0) == id) return select(shown_[k], k);
    });
    b->setGeometry(mainSlot(i));
    // A child added to a parent already on screen stays hidden until it is shown.
    b->show();
    mainButtons_[i] = b;
    return b;
}

// Picks the category the bar opens with and writes it to the sale.
void GoodsCategoryFilter::start() {
    const MenuContext ctx = menuContextOf(this);
    if (!ctx) return;
    CheckStandNotifier* s = ctx.sale;
    const CashSettings& cash = *ctx.cash;
    // Cleared first, so that a 0 further down means neither synthetic category was chosen.
    s->currentCateId = 0;
    s->currentCateIndex = 0;
    // Favourites are tested after All and overwrite it, so with both on the bar opens on
    // Favourites, which shownCategories() also puts first.
    if (args_.inSearch || cash.allGoodsCate == 1) s->currentCateId = kAllGoodsCateId;
    if (cash.popularGoodsCate == 1 && !args_.inSearch) s->currentCateId = kPopularGoodsCateId;
    s->getCategoryList(false);
    // Without a synthetic category the bar highlights the first category;
    // the grid shows that category's goods, not an empty list.
    if (s->currentCateId == 0 && !s->cateList.isEmpty()) s->currentCateSet(s->cateList.first(), 0);
}

// With a callback the sale is left alone, and the host marks the pick through setSelection(). For
// a main button the index is the place in the bar; for a chip it is the place among its siblings.
void GoodsCategoryFilter::select(const GoodsCategoryListStruct& category, qint64 index) {
    if (args_.onSelect) {
        args_.onSelect(category, index);
        return;
    }
    if (CheckStandNotifier* s = sale()) s->currentCateSet(category, index);
}

// The order matters: list, badges, geometry and highlight come first because the button specs and
// places are worked out from them.
void GoodsCategoryFilter::rebuild() {
    const MenuContext ctx = menuContextOf(this);
    if (!ctx) return;
    CheckStandNotifier* s = ctx.sale;
    const CashSettings& cash = *ctx.cash;
    shown_ = shownCategories(s->cateList, cash.allGoodsCate == 1, cash.popularGoodsCate == 1, args_.inSearch);
    for (GoodsCategoryListStruct& c : shown_) c.shoppingBagNum = categoryBagQuantity(c, s->shoppingBagList);
    const double screenWidth = KeloScale::screenSize().width();
    geometry_ = cateRowGeometry(screenWidth, cash.cateLine, int(shown_.size()));

    // A selection held by the host wins over the sale's, value by value.
    const qint64 mainId = args_.selectedId.value_or(s->currentCateId);
    qint64 subId = args_.selectedSubId.value_or(s->currentSubCateId);
    const qint64 index = args_.selectedIndex.value_or(s->currentCateIndex);

    highlightedId_ = 0;
    if (!shown_.isEmpty()) {
        // The first category is the fallback: with -1, 3 and 5 shown and 12 asked for, -1 is
        // highlighted.
        highlightedId_ = shown_.first().id.value_or(0);
        for (const GoodsCategoryListStruct& c : shown_)
            if (c.id.value_or(0) == mainId) highlightedId_ = mainId;
    }

    // Main buttons: their places now. A category's button stays across a
    // change of the sale (a press or a drag begun on it goes on); the
    // others are made as they come near the shown part.
    QHash<qint64, KeloButton*> kept;
    // The buttons are set aside by category id, and the list below starts again with null for each
    // place.
    for (KeloButton* b : std::as_const(mainButtons_))
        if (b) kept.insert(b->property("cateId").toLongLong(), b);
    mainButtons_ = QList<KeloButton*>(shown_.size(), nullptr);
    // Rounded down, so that fractions do not push the last button of a line out of the row.
    mainButtonWidth_ = int(std::floor(geometry_.buttonWidth));
    const int contentWidth = int(std::ceil(geometry_.rowWidth));
    const int rowsHeight = int(std::ceil(geometry_.rowsHeight));
    // The last button of a line needs no gap after it, hence the added 8. On a 1024 wide screen
    // with cateLine 0 the content is 640 and a button 97, so 648 / 105 gives 6 to a line.
    mainPerLine_ = std::max(1, (std::max(contentWidth, 1) + 8) / (mainButtonWidth_ + 8));
    for (qsizetype i = 0; i < shown_.size(); ++i) {
        auto it = kept.find(shown_[i].id.value_or(0));
        if (it == kept.end()) continue;
        KeloButton* b = it.value();
        // Taken out once used, so what remains in kept after the loop has no place in the new
        // list.
        kept.erase(it);
        const KeloButtonSpec spec = mainButtonSpec(i);
        const KeloButtonSpec& was = b->spec();
        // Sets a spec when something visible has changed; the fields left out here are the same
        // for each main button.
        if (spec.type != was.type || spec.text != was.text || spec.size != was.size || spec.badgeCount != was.badgeCount)
            b->setSpec(spec);
        b->setGeometry(mainSlot(i));
        mainButtons_[i] = b;
    }
    // Deleted later, not now: a tap on one of these buttons may have led to this call, and it must
    // still exist when the call returns to it.
    for (KeloButton* b : std::as_const(kept)) b->deleteLater();
    // The 12 is the top margin that mainSlot() adds; the row itself is 4 higher, which leaves
    // space under the buttons.
    mainContent_->setFixedSize(std::max(contentWidth, 1), 12 + rowsHeight);
    mainRow_->setFixedHeight(16 + rowsHeight);
    mainRow_->setFixedWidth(int(std::floor(geometry_.available)));
    column_->setContentsMargins(int(geometry_.sidePadding), 0, int(geometry_.sidePadding), 0);

    // Sub-categories of the highlighted main category, keyed by id: a chip
    // stays across a change of the sale (a press begun on it goes on).
    GoodsCategoryListStruct current;
    // If no shown category has mainId, current stays empty and the sub-category line is hidden.
    for (const GoodsCategoryListStruct& c : shown_)
        if (c.id.value_or(0) == mainId) {
            current = c;
            break;
        }
    highlightedSubId_ = 0;
    // Kept for the chips' tap handlers, which run long after current has gone.
    subShown_ = current.children;
    if (!current.children.isEmpty()) {
        // With no sub-category chosen the first chip is marked. This is for display; the sale's
        // own value is not changed.
        if (subId == 0) subId = current.children.first().id.value_or(0);
        highlightedSubId_ = subId;
        subTitle_->setText(current.name);
        // The title takes its text's width up to 160 and is elided beyond that, so a long name
        // leaves room for the chips.
        subTitle_->setFixedWidth(std::min(keloTextWidth(KeloTheme::font(14, 600), current.name), 160));
    } else {
        subLine_->hide();
    }
    int width = 0;
    const QFont chipFont = KeloTheme::font(14);
    // The 24 is the padding of 12 on each side. The lambda refers to this call's locals, so it
    // must not be used after rebuild() returns; the tap handler below therefore captures the id
    // alone.
    const auto chipSpec = [&](qsizetype i) {
        const GoodsCategoryListStruct& child = current.children[i];
        const bool selected = child.id.value_or(0) == subId;
        const int w = keloTextWidth(chipFont, child.name) + 24;
        return KeloButtonSpec{.type = KeloButtonType::outline,
                              .text = child.name,
                              .size = {w, 30},
                              .fontSize = 14,
                              .backgroundColor = selected ? KeloColor::accentLight : KeloColor::white,
                              .textColor = selected ? KeloColor::accent : KeloColor::text,
                              .borderColor = selected ? KeloColor::accent : kChipBorder,
                              .padding = QMargins(12, 0, 12, 0)};
    };
    QStringList subKeys;
    for (const GoodsCategoryListStruct& child : current.children) subKeys << QString::number(child.id.value_or(0));
    // The first callback makes the chip for a key, the second brings a chip that is already there
    // up to date.
    subKeys_->update(
        subKeys,
        [this, chipSpec, &current](int i) -> QWidget* {
            const qint64 id = current.children[i].id.value_or(0);
            auto* chip = new KeloButton(chipSpec(i), subContent_);
            chip->setObjectName(u"subCateKey" + QString::number(id));
            // The chip reads its category at the tap: the one shown then.
            connect(chip, &KeloTapArea::tapped, this, [this, id] {
                for (qsizetype at = 0; at < subShown_.size(); ++at)
                    if (subShown_[at].id.value_or(0) == id) {
                        select(subShown_[at], at);
                        return;
                    }
            });
            return chip;
        },
        [chipSpec](QWidget* w, int i) {
            // The cast holds because the callback above makes each chip as a KeloButton.
            auto* chip = static_cast<KeloButton*>(w);
            const KeloButtonSpec spec = chipSpec(i);
            const KeloButtonSpec& was = chip->spec();
            if (spec.text != was.text || spec.size != was.size || spec.backgroundColor != was.backgroundColor ||
                spec.textColor != was.textColor || spec.borderColor != was.borderColor)
                chip->setSpec(spec);
        });
    subButtons_.clear();
    for (QWidget* w : subKeys_->children()) subButtons_ << static_cast<KeloButton*>(w);
    // The gap of 8 counts from the second chip on: chips of 60, 80 and 50 need 60 + 88 + 58 = 206.
    // The scroll area does not size its content, so the sum is set by hand below.
    for (qsizetype i = 0; i < current.children.size(); ++i) width += chipSpec(i).size.width() + (i ? 8 : 0);
    if (!current.children.isEmpty()) {
        subContent_->setFixedSize(std::max(width, 1), 30);
        subLine_->show();
    }

    // Scroll buttons over the edges.
    const bool buttons = geometry_.scrollButtons;
    // The two buttons are made together the first time they are needed and afterwards just shown
    // or hidden, so testing left_ answers for both.
    if (buttons && !left_) {
        left_ = new GoodsScrollBtn(mainRow_, true, rowsHeight - 2, this);
        right_ = new GoodsScrollBtn(mainRow_, false, rowsHeight - 2, this);
    }
    if (left_) {
        left_->setFixedHeight(std::max(2, rowsHeight - 2));
        right_->setFixedHeight(std::max(2, rowsHeight - 2));
        left_->setVisible(buttons);
        right_->setVisible(buttons);
    }
    placeScrollButtons();
    updateGeometry();
    // Runs last, when the places and the row's width are those of the new geometry.
    makeNearButtons();
    if (index != lastCentredIndex_) {
        // Put off to the next turn of the event loop, so that the layout has settled and the bar's
        // range and the button's place are the new ones.
        QTimer::singleShot(0, this, [this, index] { scrollItemToCenter(index); });
    }
}

// Also called by resizeEvent(), which can come before the buttons exist.
void GoodsCategoryFilter::placeScrollButtons() {
    if (!left_) return;
    left_->move(12, 10);
    right_->move(width() - 12 - right_->width(), 10);
    // They lie over the row's edges, so they must stay on top of their siblings.
    left_->raise();
    right_->raise();
}

void GoodsCategoryFilter::scrollItemToCenter(qint64 index) {
    // Tested again here, since several rebuilds can queue the same index before the first run. An
    // index out of range is not remembered, so it can still be centred once the list has grown.
    if (index == lastCentredIndex_ || index < 0 || index >= mainButtons_.size()) return;
    lastCentredIndex_ = index;
    // From the button's place, made or not.
    const QRect slot = mainSlot(index);
    const bool shown = mainContent_->isVisible();
    const double w = shown ? slot.width() : 0;
    const double x = shown ? mainContent_->mapTo(window(), slot.topLeft()).x() : 0;
    const double screen = KeloScale::screenSize().width();
    const double now = mainRow_->horizontalScrollBar()->value();
    // Shifts the row by the distance between the button's middle and the middle of the panel right
    // of the bag. On a 1024 wide screen that middle is 332; a 97 wide button at x 800 has its
    // middle at 800 - 360 + 48.5 = 488.5, so the row moves on by 156.5.
    const double target = now - ((screen - kBagWidth) / 2 - (x - kBagWidth + w / 2));
    animateRow(centring_, mainRow_, target, 20, QEasingCurve::OutQuad);
}

}  // namespace kelo

#include "moc_goods_category_filter.cpp"
