/*
 * A scrolling list that keeps widgets only for the rows in view, together with the spinner, the
 * empty state and the loading page that go with it. Row heights are estimates until a row is built
 * and measured, and tree_ holds their partial sums, so a row's offset and the row at an offset are
 * found in logarithmic time. Scrolling, resizing, data and footer changes lead to layoutItems,
 * which builds, drops and places rows from the scroll bar's value. Heights and tree must match the
 * row count before it runs. checkLoadMore then decides whether the owner is asked for another
 * page.
 */
#include "widgets/common/kelo_listview.h"

#include "i18n/translations.h"
#include "i18n/locale_settings.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QEvent>
#include <QHash>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QScrollBar>
#include <QScroller>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace kelo {

namespace {

// The height assumed for rows until the first one is measured, when the spec gives no extent.
constexpr int kDefaultExtent = 48;
// The ordinary footer takes 10 + 20 + 20 = 50 pixels in height, the slim one 30.
constexpr int kFooterTop = 10;
constexpr int kFooterBottom = 20;
constexpr int kFooterLine = 20;  // 14-pixel text at a line height of 1.428
constexpr int kSlimFooter = 30;

QPixmap assetPixmap(const QString& asset) { return QPixmap(QStringLiteral(":/") + asset); }

// A picture drawn to cover its box, centred.
class CoverPicture : public QWidget {
public:
    CoverPicture(const QString& asset, QSize size, QWidget* parent) : QWidget(parent), pixmap_(assetPixmap(asset)) {
        setFixedSize(size);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (pixmap_.isNull()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Expanding keeps the proportions and lets the longer side overflow: a 100 × 50 picture in
        // a 40 × 40 box becomes 80 × 40, drawn from x = -20, and the widget's edges clip the rest.
        const QSizeF scaled = QSizeF(pixmap_.size()).scaled(size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled.width(),
                            scaled.height());
        p.drawPixmap(target, pixmap_, QRectF(pixmap_.rect()));
    }

private:
    QPixmap pixmap_;
};

}  // namespace

// ---- KeloSpinningPicture

KeloSpinningPicture::KeloSpinningPicture(const QString& asset, QSize size, QWidget* parent)
    : QWidget(parent), anim_(new QVariantAnimation(this)) {
    setFixedSize(size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    anim_->setStartValue(0.0);
    anim_->setEndValue(1.0);
    anim_->setDuration(1000);
    // A loop count of -1 repeats until stop() is called.
    anim_->setLoopCount(-1);
    anim_->setEasingCurve(QEasingCurve::Linear);
    connect(anim_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        turn_ = v.toReal();
        update();
    });
    // Decoded and scaled for the box once, on a worker, and shared through the
    // pictures' caches: read at the first paint it held the UI thread while a
    // big menu loaded.
    const KeloImageSpec spec{.thumb = asset, .width = qreal(size.width()), .height = qreal(size.height()),
                             .fit = KeloBoxFit::fill, .exactSize = true};
    picture_ = KeloImage::readyPicture(spec);
    // Until the picture arrives picture_ stays null and paintEvent draws nothing, though the
    // animation may already be running.
    if (picture_.isNull()) KeloImage::prepared(spec).then(this, [this](const QPixmap& p) {
        picture_ = p;
        update();
    });
}

bool KeloSpinningPicture::isSpinning() const { return anim_->state() == QAbstractAnimation::Running; }

// The animation follows visibility, so a hidden spinner causes no timer ticks or repaints, and
// isSpinning() is false for it.
void KeloSpinningPicture::showEvent(QShowEvent*) { anim_->start(); }
void KeloSpinningPicture::hideEvent(QHideEvent*) { anim_->stop(); }

void KeloSpinningPicture::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    // Rotation turns about the origin, so the origin moves to the middle first and the picture is
    // drawn from minus half its size. A turn_ of 0.25 gives 90 degrees.
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(turn_ * 360.0);
    p.drawPixmap(QRectF(-width() / 2.0, -height() / 2.0, width(), height()), picture_, QRectF(picture_.rect()));
}

// ---- KeloListview

namespace {
// The slim footer's row: a thin line over the spinner while a page loads.
class SlimFooterRow : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        const QWidget* spinner = findChild<KeloSpinningPicture*>();
        // isHidden() reports the spinner's own flag, which updateFooter sets from the loading
        // state, so the line comes and goes with the spinner.
        if (!spinner || spinner->isHidden()) return;
        QPainter p(this);
        p.fillRect(QRect(0, 0, width(), 1), KeloColor::separator);
    }
};
}  // namespace

// Builds the footer before anything else can ask for a layout: contentHeight and layoutItems use
// footer_ without a null check, and updateFooter needs the spinner and the label.
KeloListview::KeloListview(const KeloListviewSpec& spec, QWidget* parent) : QAbstractScrollArea(parent), spec_(spec) {
    setFrameShape(QFrame::NoFrame);
    verticalScrollBar()->setSingleStep(20);
    keloTouchScroll(this);

    footer_ = new QWidget(viewport());
    auto* col = new QVBoxLayout(footer_);
    if (spec_.slimFooter) col->setContentsMargins(0, 0, 0, 0);
    else col->setContentsMargins(0, kFooterTop, 0, kFooterBottom);
    footerRow_ = spec_.slimFooter ? new SlimFooterRow(footer_) : new QWidget(footer_);
    auto* row = new QHBoxLayout(footerRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    footerSpinner_ = new KeloSpinningPicture(QStringLiteral("assets/images/common/list_loading.png"), {20, 20}, footerRow_);
    auto* label = new KeloElidedLabel({}, KeloTheme::font(spec_.slimFooter ? 12 : 14), KeloColor::secondaryText,
                                      footerRow_);
    label->setFixedHeight(spec_.slimFooter ? kSlimFooter : kFooterLine);
    if (spec_.slimFooter) footerRow_->setFixedHeight(kSlimFooter);
    label->setAlignment(Qt::AlignCenter);
    footerLabel_ = label;
    row->addStretch();
    row->addWidget(footerSpinner_);
    row->addWidget(footerLabel_);
    row->addStretch();
    col->addWidget(footerRow_);
    connect(&LocaleSettings::instance(), &LocaleSettings::localeChanged, this, &KeloListview::updateFooter);

    // The order matters: updateFooter ends in the first layoutItems, which needs heights and tree,
    // and the owner gets the scroll bar before that layout moves its range.
    resetHeights();
    if (spec_.onControllerReady) spec_.onControllerReady(verticalScrollBar());
    updateFooter();
}

KeloListview::~KeloListview() = default;

QScrollBar* KeloListview::scrollController() const { return verticalScrollBar(); }

// Forgets every measured height. Without a fixed extent the estimate learned from earlier rows is
// kept, as it is a better guess than the default.
void KeloListview::resetHeights() {
    const int n = std::max(0, spec_.itemCount);
    estimate_ = spec_.itemExtent.value_or(estimate_ > 0 ? estimate_ : kDefaultExtent);
    heights_.assign(n, estimate_);
    measuredAny_ = false;
    rebuildTree();
}

// Fills a Fenwick tree in one pass. tree_ counts from 1, and node i holds the sum of the i & -i
// heights that end with item i - 1; each finished node adds its sum to its parent. Heights 10, 20,
// 30, 40 give nodes 10, 30, 30, 100.
void KeloListview::rebuildTree() {
    const int n = int(heights_.size());
    tree_.assign(n + 1, 0);
    for (int i = 1; i <= n; ++i) {
        tree_[i] += heights_[i - 1];
        const int parent = i + (i & -i);
        if (parent <= n) tree_[parent] += tree_[i];
    }
}

// Changes one height and adds the difference to the nodes that cover it, in logarithmic time. The
// index must be valid, and the tree must already have been rebuilt for the present row count.
void KeloListview::setHeight(int index, int height) {
    const int delta = height - heights_[index];
    heights_[index] = height;
    if (delta == 0) return;
    for (int i = index + 1; i < int(tree_.size()); i += i & -i) tree_[i] += delta;
}

// Sums the first `count` heights by removing the lowest set bit at each step. With heights 10, 20,
// 30, 40, prefix(3) adds node 3 (30) and node 2 (30) to give 60. Counts past the end give the
// whole sum.
int KeloListview::prefix(int count) const {
    int sum = 0;
    for (int i = std::min(count, int(heights_.size())); i > 0; i -= i & -i) sum += tree_[i];
    return sum;
}

// Walks down the tree in halving steps, skipping each block that ends at or above y. With heights
// 10, 20, 30, 40 and y = 35, the block of four (100) is too tall, the block of two (30) is skipped
// leaving y = 5, and item 2 is the answer. A y past the end gives the row count, which callers
// must clamp.
int KeloListview::indexAt(int y) const {
    // The first item whose bottom lies below y.
    const int n = int(heights_.size());
    int pos = 0;
    int step = 1;
    while (step * 2 <= n) step *= 2;
    for (; step > 0; step /= 2) {
        // With <= an item whose bottom is exactly at y counts as scrolled off: y = 30 in that
        // example gives item 2 as well.
        if (pos + step <= n && tree_[pos + step] <= y) {
            pos += step;
            y -= tree_[pos];
        }
    }
    return pos;
}

int KeloListview::itemOffset(int index) const { return spec_.padding.top() + prefix(index); }

int KeloListview::contentHeight() const {
    return spec_.padding.top() + prefix(int(heights_.size())) + (spec_.showFooter ? footer_->sizeHint().height() : 0) +
           spec_.padding.bottom();
}

// Null for a row that has no widget at the moment, which is normal for rows out of view.
QWidget* KeloListview::itemWidget(int index) const {
    auto it = built_.find(index);
    return it == built_.end() ? nullptr : it->second;
}

// The map gives no particular order, and fn must not make the list build or drop rows, since that
// changes the map during the loop.
void KeloListview::forEachBuiltItem(const std::function<void(int, QWidget*)>& fn) const {
    for (const auto& [i, w] : built_) fn(i, w);
}

int KeloListview::measure(QWidget* w) const {
    const int width = std::max(0, viewport()->width() - spec_.padding.left() - spec_.padding.right());
    // Polishing applies the style and its fonts first; a size asked for earlier could differ from
    // the one drawn.
    w->ensurePolished();
    // Wrapping content answers for the width it will get; a negative answer falls back to the size
    // hint.
    int h = w->hasHeightForWidth() ? w->heightForWidth(width) : -1;
    if (h < 0) h = w->sizeHint().height();
    return std::clamp(h, w->minimumHeight(), w->maximumHeight());
}

// Creates, registers and measures the widget of a row that has none. The viewport becomes its
// parent, and its key is stored so that updateItems can find it again after rows move.
QWidget* KeloListview::build(int index) {
    QWidget* w = spec_.itemBuilder ? spec_.itemBuilder(index) : nullptr;
    // A builder that gives nothing still yields a widget, so the row is registered and not asked
    // for again in each pass.
    if (!w) w = new QWidget;
    w->setParent(viewport());
    built_[index] = w;
    keyOf_[w] = keyAt(index);
    const int h = measure(w);
    if (!spec_.itemExtent && !measuredAny_ && h > 0 &&
        h != estimate_) {
        // The first item built tells how high the others probably are.
        estimate_ = h;
        // Every row is overwritten, which is right only while none has been measured. If 1000 rows
        // were estimated at 48 and the first one measures 72, the content grows from 48000 to
        // 72000 at once instead of row by row during scrolling.
        std::fill(heights_.begin(), heights_.end(), h);
        rebuildTree();
    }
    measuredAny_ = true;
    // The measured height replaces the assumed one even when the spec gives a fixed extent.
    setHeight(index, h);
    w->show();
    return w;
}

// Takes a widget out of both maps and deletes it. The row's height stays recorded, so offsets
// don't move; the next layout builds the row anew if it is in view.
void KeloListview::drop(int index) {
    auto it = built_.find(index);
    if (it == built_.end()) return;
    QWidget* w = it->second;
    built_.erase(it);
    keyOf_.erase(w);
    w->hide();
    // Deletion waits for the event loop, so a row may be dropped from within one of its own
    // signals; hiding it first takes it off the screen meanwhile.
    w->deleteLater();
}

// Brings the widgets in line with the scroll position: finds the rows in view, builds those
// lacking a widget, sets the scroll range, drops the rest and places everything. Setting the range
// can move the bar, which calls back through scrollContentsBy; laying_ turns that inner call into
// a no-op.
void KeloListview::layoutItems() {
    if (laying_) return;
    laying_ = true;
    QScrollBar* bar = verticalScrollBar();
    const int n = int(heights_.size());
    const int width = std::max(0, viewport()->width() - spec_.padding.left() - spec_.padding.right());
    const int viewH = viewport()->height();
    int first = 0;
    int last = -1;
    // Building changes heights and so the range; a few passes settle it.
    for (int pass = 0; pass < 4; ++pass) {
        const int top = bar->value();
        // indexAt gives the row count when the position lies past the last row, as in the footer,
        // hence the clamp.
        first = n ? std::min(n - 1, indexAt(std::max(0, top - spec_.padding.top()))) : 0;
        last = first - 1;
        bool changed = false;
        // The offset is computed again for each row because build may have just changed the
        // heights before it.
        for (int i = first; i < n && itemOffset(i) < top + viewH; ++i) {
            if (!itemWidget(i)) {
                const int before = heights_[i];
                build(i);
                changed |= heights_[i] != before;
            }
            last = i;
        }
        const int maximum = std::max(0, contentHeight() - viewH);
        if (bar->maximum() != maximum) {
            // A shorter range can clamp the bar's value, so the rows in view must be worked out
            // again from the new position.
            bar->setRange(0, maximum);
            changed = true;
        }
        bar->setPageStep(viewH);
        if (!changed) break;
    }
    // Collected first, because drop erases from the map this loop walks through.
    std::vector<int> gone;
    for (const auto& [i, w] : built_)
        if (i < first || i > last) gone.push_back(i);
    for (int i : gone) drop(i);
    // Read again, as the passes above may have moved the bar.
    const int top = bar->value();
    for (const auto& [i, w] : built_) w->setGeometry(spec_.padding.left(), itemOffset(i) - top, width, heights_[i]);
    footer_->setVisible(spec_.showFooter);
    if (spec_.showFooter) {
        if (QLayout* band = footer_->layout()) {
            const QMargins m = band->contentsMargins();
            // A negative band width means the whole row width. Otherwise the margins leave just
            // the band: with a width of 800, left 100 and band 300, the right margin is 400.
            const int left = footerBandWidth_ < 0 ? 0 : std::clamp(footerBandLeft_, 0, width);
            const int right = footerBandWidth_ < 0 ? 0 : std::max(0, width - left - footerBandWidth_);
            if (m.left() != left || m.right() != right) band->setContentsMargins(left, m.top(), right, m.bottom());
        }
        footer_->setGeometry(spec_.padding.left(), itemOffset(n) - top, width, footer_->sizeHint().height());
    }
    laying_ = false;
}

void KeloListview::setFooterBand(int left, int width) {
    if (footerBandLeft_ == left && footerBandWidth_ == width) return;
    footerBandLeft_ = left;
    footerBandWidth_ = width;
    layoutItems();
}

// Chooses the footer's text and lays the list out again, so the setters call it as their last
// layout step. While loading, the slim footer shows the spinner alone and the ordinary one adds a
// text. Without an end text of its own, an ordinary list of fewer than two rows shows none.
void KeloListview::updateFooter() {
    const bool spinner = spec_.loading;
    footerSpinner_->setVisible(spinner);
    QString text;
    if (spec_.slimFooter)
        text = spinner ? QString() : spec_.endText ? spec_.endText() : t().widgets.listNoMore;
    else if (spinner)
        text = t().common.loading;
    else if (spec_.endText)
        text = spec_.endText();  // a list's own end text, however few rows it has
    else if (spec_.itemCount >= 2)
        text = t().widgets.listNoMore;
    static_cast<KeloElidedLabel*>(footerLabel_)->setText(text);
    // The label would elide at its exact limit, so it gets two pixels to spare.
    footerLabel_->setFixedWidth(keloTextWidth(footerLabel_->font(), text) + 2);
    footer_->adjustSize();
    layoutItems();
}

QString KeloListview::footerText() const {
    return spec_.showFooter ? static_cast<KeloElidedLabel*>(footerLabel_)->text() : QString();
}

bool KeloListview::footerSpinnerShown() const { return spec_.showFooter && spec_.loading; }

void KeloListview::checkLoadMore(bool layoutChanged) {
    QScrollBar* bar = verticalScrollBar();
    // With a maximum of 1000 and a threshold of 200, this holds from 800 on, and also when there
    // is nothing to scroll.
    const bool nearEnd = bar->value() >= bar->maximum() - spec_.loadMoreThreshold;
    if (!layoutChanged) {
        if (nearEnd) emit loadMore();
        return;
    }
    // A page that does not fill the view leaves nothing to scroll, so no
    // scroll would ever ask for the next one: ask now, once the owner has
    // finished its update.
    if (loadMoreQueued_ || spec_.itemCount <= 0 || !nearEnd) return;
    // Several layout changes in one turn of the event loop lead to a single request. The condition
    // is tested again when the timer fires, because the owner may have added rows by then.
    loadMoreQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        loadMoreQueued_ = false;
        QScrollBar* b = verticalScrollBar();
        if (spec_.itemCount > 0 && b->value() >= b->maximum() - spec_.loadMoreThreshold) emit loadMore();
    });
}

// Suits rows added or removed at the end: widgets below the new count stay as they are, without
// being updated, and new rows start with the estimated height. Use updateItems when the data of
// existing rows has changed.
void KeloListview::setItemCount(int count) {
    count = std::max(0, count);
    if (count == spec_.itemCount) return;
    spec_.itemCount = count;
    std::vector<int> gone;
    for (const auto& [i, w] : built_)
        if (i >= count) gone.push_back(i);
    for (int i : gone) drop(i);
    heights_.resize(count, estimate_);
    rebuildTree();
    updateFooter();
    checkLoadMore(true);
}

void KeloListview::setLoading(bool loading) {
    if (loading == spec_.loading) return;
    spec_.loading = loading;
    updateFooter();
}

void KeloListview::setShowFooter(bool show) {
    if (show == spec_.showFooter) return;
    spec_.showFooter = show;
    updateFooter();
}

void KeloListview::setPadding(const QMargins& padding) {
    spec_.padding = padding;
    layoutItems();
}

// Builds all rows in view again, even when the count is unchanged. The scroll value is not set
// back to the top; it is only clamped to the new range.
void KeloListview::reset() {
    keyOf_.clear();
    std::vector<int> all;
    for (const auto& [i, w] : built_) all.push_back(i);
    for (int i : all) drop(i);
    resetHeights();
    updateFooter();
    checkLoadMore(true);
}

// Without a key function the index is the key, so updateItems then keeps widgets by position.
QString KeloListview::keyAt(int index) const {
    return spec_.itemKey ? spec_.itemKey(index) : QString::number(index);
}

// Takes over changed data while reusing the widgets whose keys are still there, and keeps the top
// row in place. The key function must already answer for the new data when this is called, since
// stored keys are compared with fresh ones.
void KeloListview::updateItems(int count) {
    count = std::max(0, count);
    QScrollBar* bar = verticalScrollBar();
    const int top = bar->value();
    // The item at the top of the view and how far it is scrolled under it.
    int anchor = -1;
    for (const auto& [i, w] : built_)
        if (itemOffset(i) + heights_[i] > top && (anchor < 0 || i < anchor)) anchor = i;
    QWidget* anchorWidget = anchor >= 0 ? built_[anchor] : nullptr;
    // If the top row starts at 300 and the view at 340, the distance is 40; after an 80-pixel row
    // is inserted above, the row starts at 380 and the view goes to 420.
    const int anchorDelta = anchor >= 0 ? top - itemOffset(anchor) : 0;

    // Where each built widget goes: the common case (nothing moved) checks
    // only the built items; otherwise every new key is looked up once.
    std::vector<std::pair<int, QWidget*>> old(built_.begin(), built_.end());
    // Index order makes widgets that share a key keep their order when they are matched below.
    std::sort(old.begin(), old.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    bool inPlace = true;
    for (const auto& [i, w] : old)
        if (i >= count || keyAt(i) != keyOf_[w]) {
            inPlace = false;
            break;
        }
    std::unordered_map<int, QWidget*> kept;
    std::vector<int> keptHeight(count, -1);
    if (inPlace) {
        for (const auto& [i, w] : old) kept[i] = w;
    } else {
        // Keys may repeat: the n-th widget of a key takes the n-th index of it.
        QHash<QString, int> first;
        std::vector<int> next(count, -1);
        // Going backwards leaves the lowest index of each key in `first` and chains the later ones
        // through `next`. Keys A, B, A give A = 0 with next[0] = 2, so two A widgets take 0 and 2,
        // and a third is dropped.
        for (int j = count - 1; j >= 0; --j) {
            const QString k = keyAt(j);
            auto it = first.find(k);
            if (it != first.end()) {
                next[j] = it.value();
                it.value() = j;
            } else {
                first.insert(k, j);
            }
        }
        for (const auto& [i, w] : old) {
            auto it = first.find(keyOf_[w]);
            if (it == first.end() || it.value() < 0) {
                drop(i);
                continue;
            }
            const int j = it.value();
            it.value() = next[j];
            kept[j] = w;
            // Saved under the new index now, because heights_ is overwritten further down.
            keptHeight[j] = heights_[i];
        }
    }
    spec_.itemCount = count;
    if (inPlace) {
        heights_.resize(count, estimate_);
    } else {
        // The old heights belong to other indexes now, so rows without a kept widget go back to
        // the estimate.
        heights_.assign(count, estimate_);
        for (int j = 0; j < count; ++j)
            if (keptHeight[j] >= 0) heights_[j] = keptHeight[j];
    }
    built_ = std::move(kept);
    for (auto& [j, w] : built_) keyOf_[w] = keyAt(j);
    rebuildTree();
    for (const auto& [j, w] : built_) {
        // Updated before measuring, as new data can change the height.
        if (spec_.itemUpdater) spec_.itemUpdater(w, j);
        setHeight(j, measure(w));
    }
    // The top item stays where the cashier had it.
    int target = top;

    if (anchorWidget)
        for (const auto& [j, w] : built_)
            if (w == anchorWidget) target = itemOffset(j) + anchorDelta;
    // No layout until the position is set: a range that shrank first would
    // clamp the old position and drop the kept items on the way.
    quietScroll_ = true;
    laying_ = true;
    bar->setRange(0, std::max(0, contentHeight() - viewport()->height()));
    bar->setValue(target);
    laying_ = false;
    quietScroll_ = false;
    updateFooter();
    checkLoadMore(true);
}

// A row without a widget needs nothing, since it is built from current data when it scrolls into
// view.
void KeloListview::rebuildItem(int index) {
    if (!itemWidget(index)) return;
    drop(index);
    layoutItems();
}

void KeloListview::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    if (event->size().width() != event->oldSize().width()) {
        // Heights follow the width: measure the built items again.
        for (const auto& [i, w] : built_) setHeight(i, measure(w));
    }
    layoutItems();
    // A taller view may no longer be filled by the loaded rows, so a height change can ask for the
    // next page without any scrolling.
    if (viewport()->height() != lastViewportHeight_) {
        lastViewportHeight_ = viewport()->height();
        checkLoadMore(true);
    }
}

// The distances are not used: layoutItems places the rows from the bar's value. Moves made by a
// layout or by updateItems do not count as scrolling and request no page here.
void KeloListview::scrollContentsBy(int, int) {
    layoutItems();
    if (!laying_ && !quietScroll_) checkLoadMore(false);
}

bool KeloListview::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Show) layoutItems();
    // The viewport has no layout of its own, so Qt posts this event to it when a child's size hint
    // changes. While laying_ is set the list is already measuring.
    if (event->type() == QEvent::LayoutRequest && !laying_) {
        // A built item asked for another size: measure them all again.
        bool changed = false;
        for (const auto& [i, w] : built_) {
            const int h = measure(w);
            // Compared before setHeight overwrites the old value.
            changed |= h != heights_[i];
            setHeight(i, h);
        }
        if (changed) layoutItems();
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// ---- KeloNoData

KeloNoData::KeloNoData(const KeloNoDataSpec& spec, QWidget* parent) : QWidget(parent), spec_(spec) {
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(spec_.spacing);
    col->addStretch();
    picture_ = new CoverPicture(spec_.image.isEmpty() ? QStringLiteral("assets/images/common/empty_res.png") : spec_.image,
                                spec_.imageSize, this);
    col->addWidget(picture_, 0, Qt::AlignHCenter);
    label_ = new KeloElidedLabel({}, spec_.textFont.value_or(KeloTheme::font(14)),
                                 spec_.textColor.isValid() ? spec_.textColor : KeloColor::message, this);
    label_->setAlignment(Qt::AlignCenter);
    col->addWidget(label_, 0, Qt::AlignHCenter);
    col->addStretch();
    connect(&LocaleSettings::instance(), &LocaleSettings::localeChanged, this, &KeloNoData::retranslate);
    // The label is created empty, and this call gives it its first text.
    retranslate();
}

QString KeloNoData::text() const { return label_->text(); }

void KeloNoData::setText(const QString& text) {
    spec_.text = text;
    retranslate();
}

void KeloNoData::retranslate() {
    // An empty text means the translated default, which follows a language switch; a text set by
    // the owner stays as it is.
    label_->setText(spec_.text.isEmpty() ? t().widgets.noData : spec_.text);
    // The label's own minimum width is 0, so without this a narrow layout could cut the text.
    label_->setMinimumWidth(keloTextWidth(label_->font(), label_->text()) + 2);
}

// ---- KeloPageLoading

KeloPageLoading::KeloPageLoading(const KeloPageLoadingSpec& spec, QWidget* parent) : QWidget(parent), spec_(spec) {
    // Only a starting size: a layout that holds this widget can still change it.
    if (spec_.size) resize(*spec_.size);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addStretch();
    spinner_ = new KeloSpinningPicture(QStringLiteral("assets/images/common/list_loading.png"), {40, 40}, this);
    col->addWidget(spinner_, 0, Qt::AlignHCenter);
    col->addSpacing(KeloScale::h(20));
    if (!spec_.text.isEmpty()) {
        auto* caption = new KeloElidedLabel(spec_.text, KeloTheme::font(14), KeloColor::message, this);
        caption->setAlignment(Qt::AlignCenter);
        col->addWidget(caption, 0, Qt::AlignHCenter);
    }
    col->addStretch();
}

void KeloPageLoading::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Fills the whole area first, so the page hides whatever it is laid over when the colour is
    // opaque.
    p.fillRect(rect(), spec_.color.isValid() ? spec_.color : KeloColor::white);
}

}  // namespace kelo

#include "moc_kelo_listview.cpp"
