/*
 * Keeps a companion widget placed, shown and stacked to suit its anchor by filtering the events of
 * the anchor and its parents up to the surface. rewatch() finds that chain and moves the companion
 * into the surface; update() then works out place and visibility afresh. A change of parent needs
 * both, in that order, the other watched events only update(). The companion starts hidden and
 * waits for setActive(true).
 */
#include "widgets/common/kelo_floating.h"

#include <QEvent>

namespace kelo {

namespace {
constexpr char kSurfaceProperty[] = "keloSurface";
constexpr char kCoverProperty[] = "keloCoversCompanions";
}

void markKeloSurface(QWidget* w) {
    if (w) w->setProperty(kSurfaceProperty, true);
}

void markKeloCompanionCover(QWidget* w) {
    if (w) w->setProperty(kCoverProperty, true);
}

// The search starts at the parent, so a marked widget is not its own surface. A widget without a
// parent gets itself back, which the anchor code treats as having no place for a companion.
QWidget* keloSurfaceOf(QWidget* w) {
    if (!w) return nullptr;
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (p->property(kSurfaceProperty).toBool()) return p;
        if (p->isWindow()) return p;
    }
    return w->window();
}

KeloFloatingAnchor::KeloFloatingAnchor(QWidget* anchor, QWidget* companion, Placer placer)
    : QObject(anchor), anchor_(anchor), companion_(companion), placer_(std::move(placer)) {
    companion_->hide();
    rewatch();
}

// The companion is a child of the surface, not of this object, so it has to be deleted here. If
// the surface went first, the QPointer is null and the delete does nothing.
KeloFloatingAnchor::~KeloFloatingAnchor() {
    // The companion takes no input, so it is never inside a handler of its own here.
    delete companion_.data();
}

void KeloFloatingAnchor::setActive(bool active) {
    active_ = active;
    update();
}

void KeloFloatingAnchor::rewatch() {
    // The old chain is released first, or former parents would go on triggering updates.
    for (const auto& w : watched_)
        if (w) w->removeEventFilter(this);
    watched_.clear();
    if (!anchor_) return;
    surface_ = keloSurfaceOf(anchor_);
    for (QWidget* w = anchor_; w; w = w->parentWidget()) {
        w->installEventFilter(this);
        watched_.append(w);
        if (w == surface_) break;
    }
    // setParent() hides the companion, so the update() after a change of parent has to show it
    // again.
    if (companion_ && surface_ && surface_ != anchor_ && companion_->parentWidget() != surface_) {
        const bool wasActive = active_;
        companion_->setParent(surface_);
        active_ = wasActive;
    }
}

void KeloFloatingAnchor::update() {
    // The updating_ flag stops a nested call when placing the companion, or the owner's placer,
    // causes a watched event.
    if (!companion_ || !anchor_ || updating_) return;
    updating_ = true;
    const bool onScreen = surface_ && surface_ != anchor_ && companion_->parentWidget() == surface_ &&
                          anchor_->isVisibleTo(surface_);
    if (active_ && onScreen) {
        // The size must be settled before the placer runs, because it is given that size.
        companion_->adjustSize();
        const QRect a(anchor_->mapTo(surface_, QPoint(0, 0)), anchor_->size());
        companion_->move(placer_(a, companion_->size()));
        stackInSurface();
        companion_->show();
    } else {
        companion_->hide();
    }
    updating_ = false;
}

// Over everything of its surface but the layers marked to cover companions
// (a drawer and its dimmed layer that slide over the page) stacked over its
// anchor: the companion is never seen through them, and one of a drawer's
// own buttons stays over its drawer.
void KeloFloatingAnchor::stackInSurface() {
    companion_->raise();
    QWidget* branch = anchor_;
    while (branch && branch->parentWidget() != surface_) branch = branch->parentWidget();
    const QObjectList& children = surface_->children();
    // After raise() the children are in stacking order, bottom first. With page, drawer, badge and
    // an anchor in the page, the search starts at the drawer and the order becomes page, badge,
    // drawer. For an anchor inside the drawer it starts behind the drawer, so the badge stays on
    // top. Going under the first cover found puts the companion under the later ones too.
    for (qsizetype i = branch ? children.indexOf(branch) + 1 : children.size(); i < children.size(); ++i) {
        auto* w = qobject_cast<QWidget*>(children.at(i));
        if (!w || w == companion_ || !w->property(kCoverProperty).toBool()) continue;
        companion_->stackUnder(w);
        return;
    }
}

bool KeloFloatingAnchor::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
        case QEvent::ParentChange:
            rewatch();
            update();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ZOrderChange:
            update();
            break;
        default:
            break;
    }
    return false;
}

}  // namespace kelo

#include "moc_kelo_floating.cpp"
