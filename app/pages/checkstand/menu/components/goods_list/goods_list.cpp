/*
 * Goods panel of the checkstand menu: a touch-scrolled grid of goods tiles under a category bar,
 * with an empty state that takes the grid's place. GoodsList reads the sale, the cash settings and
 * the screen width in rebuild(), then hands goods, tile size and context to
 * GoodsListWrapper::setGoods(). The grid works out a scroll range, and relayout() builds, moves
 * and drops tiles by the scroll bar's value, so scrolling, resizing and new goods all end there.
 * Touches run the other way: viewportEvent() turns them into scrolling, a tap on a cell or a
 * swipe, and GoodsList answers the swipe by setting another category on the sale.
 */
#include "pages/checkstand/menu/components/goods_list/goods_list.h"

#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/menu/components/favourites/popular_goods_selector_dialog.h"
#include "pages/checkstand/menu/components/goods_list/goods_category_filter.h"
#include "pages/checkstand/menu/menu_neighbours.h"
#include "pages/goods/store_goods/widgets/dialog_goods_add.h"
#include "pages/checkstand/menu/menu_sale_ops.h"
#include "provider/global/global_notifier.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_theme.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <map>
#include <utility>

namespace kelo {

namespace {

// Content coordinates of the first row's box; the tile widget itself starts GoodsItem::overhang
// higher.
constexpr int kGridTop = 4;
constexpr int kGridLeft = 12;
constexpr int kGridBottom = 12;
// From the top of one row to the top of the next, so the gap below a row counts as part of it.
constexpr int kRowPitch = kGoodsTileHeight + kGoodsGridGap;

}  // namespace

// Positions run over the synthetic categories first and cateList after them, which is also how
// currentIndex must be counted. With both switched on and three categories there are 5 positions:
// from 1, a left swipe gives 2, which is cateList[0]; from 4 it gives 5, past the end, so nothing
// is returned.
std::optional<GoodsCategoryListStruct> swipeTargetCategory(const QList<GoodsCategoryListStruct>& cateList,
                                                           qint64 currentIndex, bool left, bool popular, bool all,
                                                           qint64* newIndex) {
    const qint64 s = (popular ? 1 : 0) + (all ? 1 : 0);
    const qint64 total = cateList.size() + s;
    const qint64 i = currentIndex + (left ? 1 : -1);
    if (i < 0 || i > total - 1) return std::nullopt;
    // Written once the position is known to be in range, so past either end the caller's value
    // stays as it was.
    if (newIndex) *newIndex = i;
    if (i == 0 && popular) return syntheticCategory(kPopularGoodsCateId, t().checkstand.goodsPanel.popularGoods);
    // All sits at 0 when it is alone and at 1 when favourites stand before it.
    if ((i == 0 && all) || (i == 1 && popular && all))
        return syntheticCategory(kAllGoodsCateId, t().checkstand.goodsPanel.totalCategory);
    // Takes the synthetic positions off again to get the place in cateList.
    const qint64 at = i - s;
    if (at < 0 || at >= cateList.size()) return std::nullopt;
    return cateList[at];
}

// ---- GoodsListWrapper ----

GoodsGridWithEmpty goodsGridWithEmpty(const QString& emptyText, QWidget* parent) {
    GoodsGridWithEmpty out;
    out.host = new QWidget(parent);
    out.body = new QStackedLayout(out.host);
    // The grid keeps its own 12 on either side.
    out.grid = new GoodsListWrapper(out.host);
    // The first widget added to a stacked layout becomes the current one, so the grid shows until
    // the caller picks the empty box.
    out.body->addWidget(out.grid);
    out.emptyBox = new QWidget(out.host);
    auto* emptyColumn = new QVBoxLayout(out.emptyBox);
    emptyColumn->setContentsMargins(0, KeloScale::screenSize().height() / 5, 0, 0);
    out.empty = new KeloNoData({.text = emptyText, .textColor = KeloColor::secondaryText, .imageSize = {120, 120}},
                               out.emptyBox);
    emptyColumn->addWidget(out.empty, 0, Qt::AlignHCenter | Qt::AlignTop);
    emptyColumn->addStretch(1);
    out.body->addWidget(out.emptyBox);
    return out;
}

GoodsListWrapper::GoodsListWrapper(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("GoodsListWrapper"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Hidden, but still in use: the vertical bar's value is the scroll position, and its range
    // limits a drag.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scrolled by its own swipes, not keloTouchScroll(): like every touch
    // area, a tap on a tile leaves the keyboard with the sale's scanner.
    setFocusPolicy(Qt::NoFocus);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QAbstractScrollArea { background: transparent; }"));
    // The menu takes long enough to come for the tiles' picture to be ready.
    GoodsItem::preparePicture();
}

// The comparison with the old list and keptTiles() both need goods_ as it was, so the new members
// are stored after them. updateRange() comes before relayout() because it may clamp the scroll
// value that relayout() reads.
void GoodsListWrapper::setGoods(const QList<GoodsListStruct>& goods, bool favourites,
                                const GoodsItemWidthAndLineCount& dims, const GoodsTileContext& context,
                                bool newButtonShown) {
    const bool sameShape = favourites == favourites_ && dims.width == dims_.width && dims.lineCount == dims_.lineCount;
    bool sameGoods = sameShape && goods.size() == goods_.size();
    // Ids are compared place by place: with the same ids in the same order, tiles_ keeps its
    // indexes and the tiles just take new data.
    for (qsizetype i = 0; sameGoods && i < goods.size(); ++i) sameGoods = goods.at(i).id == goods_.at(i).id;
    if (!sameShape) {
        // Tiles of another width or kind: made anew for the rows shown.
        for (GoodsItem* tile : std::as_const(tiles_)) tile->deleteLater();
        tiles_.clear();
    } else if (!sameGoods) {
        // Goods came or went (a push, another category): the tile of every
        // goods that stays is kept and goes to its new cell, so a press on
        // it stays with it; only tiles of goods that left go.
        tiles_ = keptTiles(goods);
    }
    // The button gets its width and its mode when it is made, so a change of either needs a new
    // one. relayout() makes it once its cell comes into the rows kept.
    if (newButton_ && (favourites != favourites_ || newButtonShown != newButtonShown_ || dims.width != dims_.width)) {
        newButton_->deleteLater();
        newButton_ = nullptr;
    }
    if (favourites != favourites_ || dims.width != dims_.width) verticalScrollBar()->setValue(0);
    goods_ = goods;
    context_ = context;
    // Each kept tile takes its goods' new data in place (its count in the
    // bag, its price, its picture and its stock).
    for (auto it = tiles_.begin(); it != tiles_.end(); ++it) {
        it.value()->setContext(context_);
        it.value()->setGoods(goods_.at(it.key()));
    }
    favourites_ = favourites;
    newButtonShown_ = newButtonShown;
    dims_ = dims;
    updateRange();
    relayout();
}

// Must run while goods_ still holds the old list, since tiles_ is indexed by it. For old ids 5, 5,
// 7 with all three built, the keys are (5,0), (5,1) and (7,0); a new list 7, 5 puts the third tile
// at 0 and the first at 1, and the tile of (5,1) goes.
QHash<int, GoodsItem*> GoodsListWrapper::keptTiles(const QList<GoodsListStruct>& goods) {
    // A goods listed twice is told apart by its turn: its n-th tile stays its n-th.
    using Key = std::pair<qint64, int>;
    QHash<qint64, int> seen;
    std::map<Key, GoodsItem*> byKey;
    int last = -1;
    // The highest index built; goods after it have no tile to keep, so a long list is not walked
    // to its end.
    for (auto it = tiles_.cbegin(); it != tiles_.cend(); ++it) last = std::max(last, it.key());
    for (int i = 0; i <= last && i < goods_.size(); ++i) {
        const qint64 id = goods_.at(i).id;
        // Counted for goods without a built tile too; otherwise a later duplicate would get a
        // lower turn here than in the new list.
        const int turn = seen[id]++;
        if (GoodsItem* tile = tiles_.value(i)) byKey.emplace(Key{id, turn}, tile);
    }
    QHash<int, GoodsItem*> kept;
    seen.clear();
    // Stops as soon as every old tile has found its place.
    for (int i = 0; i < goods.size() && !byKey.empty(); ++i) {
        const qint64 id = goods.at(i).id;
        const int turn = seen[id]++;
        // Taking the entry out leaves in byKey just the tiles whose goods are gone, which are
        // deleted below.
        if (auto node = byKey.extract(Key{id, turn})) kept.insert(i, node.mapped());
    }
    for (const auto& [key, tile] : byKey) tile->deleteLater();
    return kept;
}

// Stored as well as passed on, because tiles built later by scrolling take context_.
void GoodsListWrapper::setContext(const GoodsTileContext& context) {
    context_ = context;
    for (GoodsItem* tile : std::as_const(tiles_)) tile->setContext(context);
}

// Cells fill row by row: with 3 columns, index 7 is row 2, column 1. x is rounded from the full
// fractional offset, so the rounding error does not add up from column to column.
QRect GoodsListWrapper::cellRect(int index) const {
    // dims_ may hold no columns before the first setGoods(), and the divisions need at least one.
    const int columns = std::max(1, dims_.lineCount);
    const int row = index / columns;
    const int col = index % columns;
    const double x = kGridLeft + col * (dims_.width + kGoodsGridGap);
    return QRect(int(std::lround(x)), kGridTop + row * kRowPitch, int(dims_.width), kGoodsTileHeight);
}

int GoodsListWrapper::contentHeight() const {
    const int columns = std::max(1, dims_.lineCount);
    // Rounds up, so a part-filled row counts whole: 7 cells in 3 columns give (7 + 2) / 3 = 3
    // rows.
    const int rows = (cellCount() + columns - 1) / columns;
    // The last row has no gap after it, so one gap comes off before the bottom margin goes on.
    return rows == 0 ? 0 : kGridTop + rows * kRowPitch - kGoodsGridGap + kGridBottom;
}

void GoodsListWrapper::updateRange() {
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    bar->setSingleStep(kRowPitch / 2);
    // Content shorter than the viewport gives the range 0 to 0, and a drag then moves nothing.
    // Narrowing the range can change the value, which calls relayout() by way of
    // scrollContentsBy(), so goods_ and dims_ must already agree here.
    bar->setRange(0, std::max(0, contentHeight() - viewport()->height()));
}

void GoodsListWrapper::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateRange();
    relayout();
}

// The deltas are not needed: relayout() places the cells from the bar's value and also builds the
// rows that came into view.
void GoodsListWrapper::scrollContentsBy(int, int) { relayout(); }

// Brings the built cells in line with the scroll position. Scrolled 5 pitches past the top margin,
// in a viewport 3 pitches high with 3 columns, firstRow is 4 and lastRow 9, so cells 12 to 29 are
// kept.
void GoodsListWrapper::relayout() {
    const int columns = std::max(1, dims_.lineCount);
    const int offset = verticalScrollBar()->value();
    const int height = viewport()->height();
    const int firstRow = std::max(0, (offset - kGridTop) / kRowPitch - 1);
    const int lastRow = (offset + height - kGridTop) / kRowPitch + 1;
    const int first = firstRow * columns;
    // Without cells this is -1, so the loop below drops the tiles there are and nothing is built.
    const int last = std::min(cellCount() - 1, (lastRow + 1) * columns - 1);

    // Tiles that left the rows kept go.
    for (auto it = tiles_.begin(); it != tiles_.end();) {
        if (it.key() < first || it.key() > last) {
            it.value()->deleteLater();
            it = tiles_.erase(it);
        } else {
            ++it;
        }
    }
    for (int i = first; i <= last; ++i) {
        const QRect cell = cellRect(i).translated(0, -offset);
        if (i < goods_.size()) {
            GoodsItem* tile = tiles_.value(i);
            if (!tile) {
                tile = new GoodsItem(goods_.at(i), dims_.width, context_, {}, viewport());
                // The grid takes the finger: taps come from it, drags scroll it.
                tile->setAttribute(Qt::WA_TransparentForMouseEvents);
                tiles_.insert(i, tile);
                tile->show();
            }
            // The tile widget reaches above its box by the overhang; moving it up by as much puts
            // the box itself on the cell.
            tile->move(cell.x(), cell.y() - GoodsItem::overhang);
        } else if (newButtonShown_) {
            if (!newButton_) {
                newButton_ = new NewGoodsCreateButton(dims_.width, favourites_, viewport());
                newButton_->setAttribute(Qt::WA_TransparentForMouseEvents);
                connect(newButton_, &NewGoodsCreateButton::favouritesRequested, this,
                        &GoodsListWrapper::favouritesRequested);
                connect(newButton_, &NewGoodsCreateButton::newGoodsRequested, this,
                        &GoodsListWrapper::newGoodsRequested);
                newButton_->show();
            }
            newButton_->move(cell.topLeft());
        }
    }
    // The button is hidden, not deleted, while its cell, the last one, is outside the rows kept.
    if (newButton_) newButton_->setVisible(newButtonShown_ && cellCount() - 1 >= first && cellCount() - 1 <= last);
}

QWidget* GoodsListWrapper::cellWidgetAt(QPoint pos) const {
    for (GoodsItem* tile : tiles_)
        if (cellHolds(tile, pos)) return tile;
    if (cellHolds(newButton_, pos)) return newButton_;
    return nullptr;
}

// `pos` is in viewport coordinates, like the geometry of the cells, which are the viewport's
// children. A tile's overhang at the top and right is left out, so a touch there does not count as
// the tile's.
bool GoodsListWrapper::cellHolds(const QWidget* cell, QPoint pos) const {
    if (!cell || !cell->isVisible()) return false;
    const QRect box = qobject_cast<const GoodsItem*>(cell)
                          ? cell->geometry().adjusted(0, GoodsItem::overhang, -GoodsItem::overhang, 0)
                          : cell->geometry();
    return box.contains(pos);
}

bool GoodsListWrapper::viewportEvent(QEvent* event) {
    switch (event->type()) {
    // The second press of a quick double tap comes as a double click: it is
    // a press like any other, the start of its own tap.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton) break;
        // A set pressAt_ marks a press in progress; moves and releases without one go on to the
        // base class.
        pressAt_ = e->position().toPoint();
        pressedCell_ = cellWidgetAt(*pressAt_);
        swipeStartX_ = pressAt_->x();
        // Drags are measured from this value and not from the previous move, so the content stays
        // with the finger.
        pressScroll_ = verticalScrollBar()->value();
        dragging_ = false;
        swipedThisPress_ = false;
        return true;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (!pressAt_ || !(e->buttons() & Qt::LeftButton)) break;
        const QPoint at = e->position().toPoint();
        const QPoint d = at - *pressAt_;
        // A drag starts when the finger has gone more than 8 up or down and at least as far as
        // sideways; it then lasts until the release. From (200, 300) to (204, 285) is 15 up, so
        // the grid scrolls on by 15.
        if (!dragging_ && std::abs(d.y()) > dragSlop && std::abs(d.y()) >= std::abs(d.x())) dragging_ = true;
        if (dragging_) verticalScrollBar()->setValue(pressScroll_ - d.y());
        if (swipeStartX_) {
            const int dx = at.x() - *swipeStartX_;
            // From x 200 to 110 is -90, past the limit of 80, and swiped(true) asks for the next
            // category.
            if (dx > swipeDistance || dx < -swipeDistance) {
                // One swipe moves by one category.
                swipeStartX_.reset();
                swipedThisPress_ = true;
                emit swiped(dx < 0);
            }
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton || !pressAt_) break;
        const QPoint at = e->position().toPoint();
        // The distance is across plus down: 5 and 5 make 10, which is over the slop, so that
        // release is neither a drag nor a tap.
        const bool tap = !dragging_ && !swipedThisPress_ && (at - *pressAt_).manhattanLength() <= dragSlop;
        // The press is over before the tap acts, so whatever the tap sets off finds no press in
        // progress.
        pressAt_.reset();
        swipeStartX_.reset();
        dragging_ = false;
        // The tap is the pressed tile's, where it is now: one that an
        // update moved from under the finger, or took away, taps nothing,
        // and never the goods that came into its place.
        QWidget* cell = std::exchange(pressedCell_, nullptr);
        if (tap && cellHolds(cell, at)) {
            if (auto* tile = qobject_cast<GoodsItem*>(cell)) {
                // Tiles let mouse events through, so the grid has to start the tap's action
                // itself.
                if (tile->tappable()) tile->addToCart();
            } else if (auto* button = qobject_cast<NewGoodsCreateButton*>(cell)) {
                if (button->favouritesMode())
                    emit favouritesRequested();
                else
                    emit newGoodsRequested();
            }
        }
        return true;
    }
    default:
        break;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// ---- GoodsList ----

GoodsList::GoodsList(QWidget* utilsBar, QWidget* discountStrip, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("GoodsList"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, KeloColor::white);
    setPalette(pal);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Either bar may be null and then takes no room; a bar given becomes this panel's child
    // through the layout.
    if (utilsBar) column->addWidget(utilsBar);
    filter_ = new GoodsCategoryFilter({}, this);
    column->addWidget(filter_);

    auto* bodyHost = new QWidget(this);
    body_ = new QStackedLayout(bodyHost);
    grid_ = new GoodsListWrapper(bodyHost);
    body_->addWidget(grid_);
    emptyBox_ = new QWidget(bodyHost);
    auto* emptyColumn = new QVBoxLayout(emptyBox_);
    emptyColumn->setContentsMargins(0, 0, 0, 0);
    emptyColumn->setSpacing(20);
    emptyColumn->addStretch(1);
    empty_ = new KeloNoData({.text = t().checkstand.goodsPanel.empty}, emptyBox_);
    emptyColumn->addWidget(empty_, 0, Qt::AlignHCenter);
    emptyColumn->addStretch(1);
    body_->addWidget(emptyBox_);
    column->addWidget(bodyHost, 1);
    if (discountStrip) column->addWidget(discountStrip);

    connect(grid_, &GoodsListWrapper::swiped, this, &GoodsList::onSwipe);
    connect(grid_, &GoodsListWrapper::favouritesRequested, this, [this] { openPopularGoodsSelector(this, true); });
    connect(grid_, &GoodsListWrapper::newGoodsRequested, this, [this] {
        const MenuContext ctx = menuContextOf(this);
        // Store goods only, synced by hand, in the sub-category chosen, else the category.
        if (ctx.sale)
            DialogGoodsAdd::show(this, {.isStoreAddBrand = false, .brandSync = 0,
                                        .categoryId = ctx.sale->currentSubCateId ? ctx.sale->currentSubCateId
                                                                                 : ctx.sale->currentCateId});
    });
    // Changes of the sale come in here, and showEvent() refreshes once more when the panel
    // appears.
    rebuildOnSaleChange(this, [this] { rebuild(); });
}

CheckStandNotifier* GoodsList::sale() const { return menuContextOf(this).sale; }

bool GoodsList::showsEmptyState() const { return body_->currentWidget() == emptyBox_; }

void GoodsList::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    rebuild();
}

// Runs again on each change of the sale, so it updates the grid and the empty state's button where
// it can. Without a full context it leaves the panel as it is.
void GoodsList::rebuild() {
    const MenuContext ctx = menuContextOf(this);
    if (!ctx) return;
    CheckStandNotifier* s = ctx.sale;
    ProviderScope* scope = ctx.scope;
    const CashSettings& cash = *ctx.cash;
    // Both values are set together, so testing one is enough; later rebuilds leave them alone.
    if (!swipePopular_) {
        swipePopular_ = cash.popularGoodsCate == 1;
        swipeAll_ = cash.allGoodsCate == 1;
    }
    const GoodsItemWidthAndLineCount dims = goodsWidgetDimensCalc(KeloScale::screenSize().width(), cash.goodsCardType);
    const bool favourites = s->currentCateId == kPopularGoodsCateId;
    const GoodsTileContext context = goodsTileContext(scope);
    // Favourites go to the grid even when empty, since the grid holds the cell that adds to them.
    if (!s->currentGoodsList.isEmpty() || favourites) {
        grid_->setGoods(s->currentGoodsList, favourites, dims, context, NewGoodsCreateButton::shownFor(scope, favourites));
        body_->setCurrentWidget(grid_);
        return;
    }
    grid_->setGoods({}, false, dims, context, false);
    // The button's width is fixed when it is made, so another tile width needs a new one. Deleting
    // it also takes it out of the layout.
    if (emptyNewButton_ && emptyNewButton_->width() != int(dims.width)) {
        delete emptyNewButton_;
        emptyNewButton_ = nullptr;
    }
    if (!emptyNewButton_ && NewGoodsCreateButton::shownFor(scope, false)) {
        emptyNewButton_ = new NewGoodsCreateButton(dims.width, false, emptyBox_);
        auto* col = static_cast<QVBoxLayout*>(emptyBox_->layout());
        // The column holds stretch, picture, stretch; place 2 is right under the picture, and the
        // two stretches keep both centred.
        col->insertWidget(2, emptyNewButton_, 0, Qt::AlignHCenter);
        // Passed on through the grid's signal, so this button and the grid's last cell open the
        // same dialog.
        connect(emptyNewButton_, &NewGoodsCreateButton::newGoodsRequested, grid_, &GoodsListWrapper::newGoodsRequested);
    }
    body_->setCurrentWidget(emptyBox_);
}

// The position found goes to the sale along with the category, because the next swipe counts from
// it. Past either end there is no target and the sale stays untouched.
void GoodsList::onSwipe(bool left) {
    CheckStandNotifier* s = sale();
    if (!s) return;
    qint64 index = 0;
    const std::optional<GoodsCategoryListStruct> target =
        swipeTargetCategory(s->cateList, s->currentCateIndex, left, swipePopular_.value_or(false),
                            swipeAll_.value_or(false), &index);
    if (target) s->currentCateSet(*target, index);
}

}  // namespace kelo

#include "moc_goods_list.cpp"
