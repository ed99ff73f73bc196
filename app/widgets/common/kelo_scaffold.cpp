#include "widgets/common/kelo_scaffold.h"

#include "widgets/common/kelo_theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace kelo {

namespace {

constexpr int kSlideMs = 250;

// The dimmed layer under an open drawer; a tap on it closes the drawer.
class Scrim : public QWidget {
public:
    explicit Scrim(KeloScaffold* scaffold) : QWidget(scaffold), scaffold_(scaffold) { hide(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), KeloColor::barrier);
    }
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        event->accept();
        scaffold_->closeDrawer();
        scaffold_->closeEndDrawer();
    }

private:
    KeloScaffold* scaffold_;
};

}  // namespace

KeloScaffold::KeloScaffold(QWidget* body, QWidget* parent)
    : QWidget(parent), column_(new QVBoxLayout(this)), scrim_(new Scrim(this)) {
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    setBody(body);
}

void KeloScaffold::setBody(QWidget* body) {
    if (body_ == body) return;
    if (body_) body_->deleteLater();
    body_ = body;
    if (body) column_->addWidget(body, 1);
    scrim_->raise();
}

void KeloScaffold::setAppBar(QWidget* appBar) {
    if (appBar_ == appBar) return;
    if (appBar_) appBar_->deleteLater();
    appBar_ = appBar;
    if (appBar) column_->insertWidget(0, appBar, 0);
}

void KeloScaffold::setBackgroundColor(const QColor& color) {
    background_ = color;
    update();
}

void KeloScaffold::install(QPointer<QWidget>& slot, bool& open, QWidget* drawer) {
    if (slot && slot != drawer) slot->deleteLater();
    slot = drawer;
    open = false;
    if (drawer) {
        drawer->setParent(this);
        drawer->hide();
    }
}

void KeloScaffold::setDrawer(QWidget* drawer) { install(drawer_, drawerOpen_, drawer); }
void KeloScaffold::setEndDrawer(QWidget* endDrawer) { install(endDrawer_, endDrawerOpen_, endDrawer); }

void KeloScaffold::openDrawer() { slide(false, true); }
void KeloScaffold::closeDrawer() { slide(false, false); }
void KeloScaffold::openEndDrawer() { slide(true, true); }
void KeloScaffold::closeEndDrawer() { slide(true, false); }

QRect KeloScaffold::drawerRect(bool end, bool open) const {
    QWidget* d = end ? endDrawer_ : drawer_;
    if (!d) return {};
    const int w = std::min(width(), d->sizeHint().width() > 0 ? d->sizeHint().width() : d->width());
    const int x = end ? (open ? width() - w : width()) : (open ? 0 : -w);
    return QRect(x, 0, w, height());
}

void KeloScaffold::slide(bool end, bool open) {
    QWidget* d = end ? endDrawer_ : drawer_;
    bool& state = end ? endDrawerOpen_ : drawerOpen_;
    if (!d || state == open) return;
    state = open;
    QPropertyAnimation*& anim = end ? endDrawerAnim_ : drawerAnim_;
    if (!anim) {
        anim = new QPropertyAnimation(d, "geometry", this);
        anim->setDuration(kSlideMs);
        anim->setEasingCurve(QEasingCurve::OutCubic);
        connect(anim, &QPropertyAnimation::finished, this, [this, end] {
            const bool isOpen = end ? endDrawerOpen_ : drawerOpen_;
            QWidget* w = end ? endDrawer_ : drawer_;
            if (!isOpen && w) w->hide();
            scrim_->setVisible(drawerOpen_ || endDrawerOpen_);
        });
    }
    anim->stop();
    anim->setTargetObject(d);
    if (open) {
        d->setGeometry(drawerRect(end, false));
        scrim_->setGeometry(rect());
        scrim_->show();
        scrim_->raise();
        d->show();
        d->raise();
    }
    anim->setStartValue(d->geometry());
    anim->setEndValue(drawerRect(end, open));
    anim->start();
    if (end)
        emit endDrawerChanged(open);
    else
        emit drawerChanged(open);
}

void KeloScaffold::placeDrawers() {
    scrim_->setGeometry(rect());
    if (drawer_ && drawer_->isVisible() && !(drawerAnim_ && drawerAnim_->state() == QAbstractAnimation::Running))
        drawer_->setGeometry(drawerRect(false, drawerOpen_));
    if (endDrawer_ && endDrawer_->isVisible() &&
        !(endDrawerAnim_ && endDrawerAnim_->state() == QAbstractAnimation::Running))
        endDrawer_->setGeometry(drawerRect(true, endDrawerOpen_));
}

void KeloScaffold::resizeEvent(QResizeEvent*) { placeDrawers(); }

void KeloScaffold::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), background_.isValid() ? background_ : KeloColor::white);
}

KeloScaffold* KeloScaffold::of(const QWidget* w) {
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (auto* s = qobject_cast<KeloScaffold*>(const_cast<QWidget*>(p))) return s;
    return nullptr;
}

}  // namespace kelo
