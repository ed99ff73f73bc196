/*
 * Turns left-button drags inside a scroll area into either a vertical scroll or a sideways slide
 * of one row, and runs a row's delete callback once its closing animations have ended. The group's
 * event filter sits on the application, picks scroll or swipe once per press, and then drives the
 * scroll bar or the row's offset itself. On release the row decides from that offset whether to
 * delete, open or close. A row signals `opened` as its slide starts, and the group answers by
 * closing the row it held before, so a row has to be passed to `add()` to take part.
 */
#include "pages/checkstand/menu/components/bag/bag_swipe.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariantAnimation>

namespace kelo {

namespace {

constexpr int kSwipeDragStart = 8;

class SwipeDeleteAction : public KeloTapArea {
public:
    explicit SwipeDeleteAction(QWidget* parent) : KeloTapArea(parent) {
        setObjectName(QStringLiteral("swipeDelete"));
        bindTexts(this, [this](const Translations&) { update(); });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), KeloColor::danger);
        p.setPen(Qt::white);
        const int mid = height() / 2;
        p.setFont(keloIconFont(20));
        p.drawText(QRect(0, mid - 24, width(), 22), Qt::AlignCenter, KeloIcon::delete_.text());
        p.setFont(KeloTheme::font(14));
        p.drawText(QRect(0, mid + 2, width(), 20), Qt::AlignCenter, t().checkstand.shoppingBag.delete_);
    }
};

// Walks up the parents from the pressed object and stops short of the viewport. A press on the
// viewport itself, or on a child of it that is in no row, gives null, and such a press can only
// scroll.
BagSwipeRow* swipeRowOf(QObject* o, QWidget* viewport) {
    for (QObject* p = o; p && p != viewport; p = p->parent())
        if (auto* row = qobject_cast<BagSwipeRow*>(p)) return row;
    return nullptr;
}

bool swipeInside(QObject* o, QWidget* viewport) {
    for (QObject* p = o; p; p = p->parent())
        if (p == viewport) return true;
    return false;
}

}  // namespace

BagSwipeRow::BagSwipeRow(QWidget* content, std::function<void()> onDelete, QWidget* parent)
    : QWidget(parent), content_(content), onDelete_(std::move(onDelete)), animation_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("bagSwipeRow"));
    setFixedWidth(kWidth);
    action_ = new SwipeDeleteAction(this);
    connect(static_cast<KeloTapArea*>(action_), &KeloTapArea::tapped, this, &BagSwipeRow::runDelete);
    // Reparenting makes the row the owner of the content. Raising it keeps it above the action,
    // which is therefore covered at offset 0.
    content_->setParent(this);
    content_->raise();
    animation_->setDuration(kAnimationMs);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { setOffset(v.toInt()); });
    fitContent();
}

// Takes the height from the content's size hint, so it has to run again when the content's height
// changes. The current offset is kept, and a line that is slid aside stays there.
void BagSwipeRow::fitContent() {
    content_->adjustSize();
    setFixedHeight(content_->sizeHint().height());
    content_->setGeometry(offset_, 0, kWidth, height());
}

// `setOffset()` calls this directly with a null event, so the body must not use its parameter.
void BagSwipeRow::resizeEvent(QResizeEvent*) {
    // The action lies under the line and shows as the line moves away.
    const int shown = std::max(kActionWidth, -offset_);
    // The action is at least 72 wide and grows once the line has moved further: offset -40 gives x
    // 288 and width 72, offset -200 gives x 160 and width 200.
    action_->setGeometry(kWidth - shown, 0, shown, height());
    content_->setGeometry(offset_, 0, kWidth, height());
}

void BagSwipeRow::setOffset(int x) {
    offset_ = std::min(0, std::max(-kWidth, x));
    resizeEvent(nullptr);
}

void BagSwipeRow::animateTo(int x, std::function<void()> done) {
    animation_->stop();
    // `finished` may still be connected to the callback of an earlier slide, which would otherwise
    // run at the end of this one too.
    disconnect(animation_, &QVariantAnimation::finished, this, nullptr);
    if (done) connect(animation_, &QVariantAnimation::finished, this, [done] { done(); });
    animation_->setStartValue(offset_);
    animation_->setEndValue(x);
    animation_->start();
}

// The limits are 270 and 36: a line released at -271 is deleted, at -270 or -37 it opens, at -36
// it closes.
void BagSwipeRow::settle() {
    if (-offset_ > kWidth * 3 / 4) return runDelete();
    if (-offset_ > kActionWidth / 2) return open();
    close();
}

void BagSwipeRow::open() {
    animateTo(-kActionWidth);
    emit opened(this);
}

void BagSwipeRow::close(bool animated) {
    if (animated) animateTo(0);
    else setOffset(0);
}

// Two animations of 300 ms run one after the other, and only then is `onDelete_` called.
// `deleting_` is not set back, so a second tap or swipe meanwhile does not start another removal.
void BagSwipeRow::runDelete() {
    if (deleting_) return;
    deleting_ = true;
    // The line slides out, then the gap closes; the removal runs at the end.
    animateTo(-kWidth, [this] {
        // A child of the row, like `animation_`: if the row is destroyed midway, the animation
        // goes with it and the callback does not run.
        auto* shrink = new QVariantAnimation(this);
        shrink->setDuration(kAnimationMs);
        shrink->setStartValue(height());
        shrink->setEndValue(0);
        connect(shrink, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { setFixedHeight(v.toInt()); });
        connect(shrink, &QVariantAnimation::finished, this, [this] {
            if (onDelete_) onDelete_();
        });
        shrink->start();
    });
}

BagSwipeGroup::BagSwipeGroup(QScrollArea* area) : QObject(area), area_(area) {
    // Hidden bars leave the drag as the way to scroll here; the vertical bar still holds the range
    // and value that the filter reads and sets.
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    qApp->installEventFilter(this);
}

BagSwipeGroup::~BagSwipeGroup() { qApp->removeEventFilter(this); }

void BagSwipeGroup::add(BagSwipeRow* row) {
    connect(row, &BagSwipeRow::opened, this, [this](BagSwipeRow* r) {
        if (open_ && open_ != r) open_->close();
        open_ = r;
    });
}

void BagSwipeGroup::closeAll() {
    if (open_) open_->close();
    open_ = nullptr;
}

// Returning true keeps the event from its widget, false lets it through. Presses are let through,
// so the widgets in a line react to them as usual.
bool BagSwipeGroup::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease) return false;
    // The application filter also sees events sent to window objects, which are not widgets and
    // must not reach the cast to `QWidget` below.
    if (!watched->isWidgetType() || cancelling_) return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    QWidget* viewport = area_->viewport();
    if (type == QEvent::MouseButtonPress) {
        if (mouse->button() != Qt::LeftButton) return false;
        if (!swipeInside(watched, viewport)) {
            closeAll();  // a tap elsewhere
            return false;
        }
        mode_ = Mode::undecided;
        // Global coordinates, because the row moves under the finger during a swipe and positions
        // local to it would move along.
        start_ = mouse->globalPosition().toPoint();
        startScroll_ = area_->verticalScrollBar()->value();
        pressedRow_ = swipeRowOf(watched, viewport);
        // A press that a child ignores is passed to its parent and comes through here again, so
        // the last receiver inside the viewport is the one kept.
        pressedWidget_ = static_cast<QWidget*>(watched);
        // An open line is dragged on from where it stands: pressed at -72 and moved 30 to the
        // right, it is at -42.
        startOffset_ = pressedRow_ ? pressedRow_->offset() : 0;
        if (open_ && open_ != pressedRow_) closeAll();
        return false;
    }
    if (mode_ == Mode::none || watched != pressedWidget_) return false;
    const QPoint delta = mouse->globalPosition().toPoint() - start_;
    if (type == QEvent::MouseMove) {
        if (mode_ == Mode::undecided) {
            // The horizontal and vertical distances are added: a move of (4, 3) is 7 and may still
            // be a tap, (5, 3) is 8 and starts a drag.
            if (delta.manhattanLength() < kSwipeDragStart) return false;
            const bool horizontal = std::abs(delta.x()) > std::abs(delta.y());
            // Decided once and kept until release. An exact diagonal scrolls, and so does a
            // sideways drag that began outside any row.
            mode_ = horizontal && pressedRow_ ? Mode::swipe : Mode::scroll;
            if (mode_ == Mode::scroll) closeAll();
            // The press becomes a drag: the widget under it lets go without a tap.
            QMouseEvent cancel(QEvent::MouseButtonRelease, QPointF(-10000, -10000), QPointF(-10000, -10000),
                               Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            if (pressedWidget_) {
                // Lets the made-up release pass this filter; without the flag it would be taken
                // for the end of the drag and never reach the widget.
                cancelling_ = true;
                QCoreApplication::sendEvent(pressedWidget_, &cancel);
                cancelling_ = false;
            }
        }
        // Counted from the value at the press, not from the last move, so the list stays with the
        // finger; the scroll bar limits the value to its range.
        if (mode_ == Mode::scroll) area_->verticalScrollBar()->setValue(startScroll_ - delta.y());
        else if (pressedRow_) pressedRow_->setOffset(startOffset_ + delta.x());
        return true;
    }
    // Release.
    const Mode was = mode_;
    mode_ = Mode::none;
    if (was == Mode::undecided) return false;  // a tap
    if (was == Mode::swipe && pressedRow_) {
        if (pressedRow_->offset() <= -BagSwipeRow::kActionWidth / 2 && open_ != pressedRow_ && open_) open_->close();
        pressedRow_->settle();
        if (pressedRow_ && !pressedRow_->isOpen() && open_ == pressedRow_) open_ = nullptr;
    }
    // The pressed widget already had its release when the drag began, so the real one is kept from
    // it.
    return true;
}

}  // namespace kelo

#include "moc_bag_swipe.cpp"
