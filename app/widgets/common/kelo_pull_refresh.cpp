#include "widgets/common/kelo_pull_refresh.h"

#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>
#include <QScrollEvent>
#include <QScroller>
#include <QScrollerProperties>
#include <QTimer>

#include <algorithm>

namespace kelo {

namespace {

constexpr int kPullIcon = 22;
constexpr int kSpinner = 24;
constexpr int kDiscShadow = 3;  // room around the disc for its shadow
const QColor kPullShadow = QColor::fromRgba(0x1F000000);

// The margins an area keeps around its viewport are readable only from the
// area's own class; a member pointer taken through a derived name reads them.
struct PullRefreshMargins : QAbstractScrollArea {
    using QAbstractScrollArea::viewportMargins;
};

QRect restingViewport(const QAbstractScrollArea* area) {
    constexpr auto margins = &PullRefreshMargins::viewportMargins;
    return area->contentsRect().marginsRemoved((area->*margins)());
}

}  // namespace

KeloPullRefresh::KeloPullRefresh(QAbstractScrollArea* area, Refresh refresh, int threshold)
    : QWidget(area),
      area_(area),
      refresh_(std::move(refresh)),
      threshold_(std::max(1, threshold)),
      spinner_(new KeloSpinningPicture(QStringLiteral("assets/images/common/list_loading.png"), {kSpinner, kSpinner},
                                       this)),
      resultTimer_(new QTimer(this)) {
    setObjectName(QStringLiteral("keloPullRefresh"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFixedSize(discSize + 2 * kDiscShadow, discSize + 2 * kDiscShadow);
    spinner_->move((width() - kSpinner) / 2, (height() - kSpinner) / 2);
    spinner_->hide();
    hide();
    resultTimer_->setSingleShot(true);
    resultTimer_->setInterval(resultMs);
    connect(resultTimer_, &QTimer::timeout, this, [this] { setState(State::idle); });

    keloTouchScroll(area);
    // A list shorter than its view is pulled as well: the content may always
    // move past its top and bottom while dragged.
    QScroller* scroller = QScroller::scroller(area->viewport());
    QScrollerProperties props = scroller->scrollerProperties();
    props.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                          QVariant::fromValue(QScrollerProperties::OvershootAlwaysOn));
    scroller->setScrollerProperties(props);
    connect(scroller, &QScroller::stateChanged, this, [this](QScroller::State s) {
        const bool wasDragging = dragging_;
        dragging_ = s == QScroller::Dragging;
        if (wasDragging && !dragging_) released();
        // At rest nothing is pulled, whatever the last scroll said.
        if (s == QScroller::Inactive && (state_ == State::pulling || state_ == State::armed)) {
            pull_ = 0;
            setState(State::idle);
        }
    });
    area->viewport()->installEventFilter(this);
    area->installEventFilter(this);
}

bool KeloPullRefresh::eventFilter(QObject* watched, QEvent* event) {
    if (watched == area_->viewport() && event->type() == QEvent::Scroll) {
        const QPointF overshoot = static_cast<QScrollEvent*>(event)->overshootDistance();
        pulled(std::max(0, -qRound(overshoot.y())));
    } else if (watched == area_ && event->type() == QEvent::Resize && isVisible()) {
        place();
    } else if (watched == area_ && event->type() == QEvent::Hide) {
        // A list that an answer hides (a reload that came back empty) while
        // its content springs back would show again pulled: it comes back at rest.
        QScroller* scroller = QScroller::scroller(area_->viewport());
        if (scroller->state() != QScroller::Inactive) scroller->stop();
    }
    return false;
}

void KeloPullRefresh::pulled(int distance) {
    pull_ = distance;
    switch (state_) {
    case State::idle:
    case State::pulling:
    case State::armed:
        // Only the finger pulls: content flung past the top and springing
        // back arms nothing.
        if (dragging_)
            setState(pull_ >= threshold_ ? State::armed : pull_ > 0 ? State::pulling : State::idle);
        else if (pull_ == 0)
            setState(State::idle);
        place();
        update();
        break;
    case State::refreshing:
    case State::completed:
    case State::failed:
        break;  // the disc rests while the content springs back
    }
}

void KeloPullRefresh::released() {
    if (state_ == State::armed) start();
    else if (state_ == State::pulling && pull_ == 0) setState(State::idle);
}

void KeloPullRefresh::start() {
    setState(State::refreshing);
    Future<bool> answer = refresh_ ? refresh_() : Future<bool>::ready(false);
    if (!answer.valid()) answer = Future<bool>::ready(false);
    answer.then(this, [this](bool ok) { finish(ok); });
}

void KeloPullRefresh::finish(bool ok) {
    if (state_ != State::refreshing) return;
    setState(ok ? State::completed : State::failed);
    resultTimer_->start();
}

void KeloPullRefresh::setState(State state) {
    if (state == state_) return;
    state_ = state;
    spinner_->setVisible(state_ == State::refreshing);
    if (state_ == State::idle) {
        hide();
    } else {
        place();
        raise();
        show();
    }
    update();
    emit stateChanged(state_);
}

void KeloPullRefresh::place() {
    // Where the viewport sits when nothing is pulled (a pull moves it down).
    const QRect view = restingViewport(area_);
    int top = view.top() + restTop;
    if (state_ == State::pulling || state_ == State::armed || state_ == State::idle) {
        // From hidden above the content to its resting place at the
        // threshold, then a little further with resistance.
        const int hidden = view.top() - discSize;
        const int travel = restTop + discSize;
        top = pull_ < threshold_ ? hidden + travel * pull_ / threshold_
                                 : view.top() + restTop + std::min((pull_ - threshold_) / 3, discSize);
    }
    move(view.left() + (view.width() - width()) / 2, top - kDiscShadow);
}

void KeloPullRefresh::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(kDiscShadow, kDiscShadow, discSize, discSize);
    p.setPen(Qt::NoPen);
    p.setBrush(kPullShadow);
    p.drawEllipse(disc.adjusted(-kDiscShadow + 1, -kDiscShadow + 2, kDiscShadow - 1, kDiscShadow));
    p.setBrush(KeloColor::white);
    p.setPen(QPen(KeloColor::fieldBorder, 1));
    p.drawEllipse(disc.adjusted(0.5, 0.5, -0.5, -0.5));
    const QRectF icon(disc.center().x() - kPullIcon / 2.0, disc.center().y() - kPullIcon / 2.0, kPullIcon, kPullIcon);
    switch (state_) {
    case State::idle:
    case State::pulling:
    case State::armed: {
        // The arrow turns as the pull nears the threshold and takes the
        // accent colour once letting go refreshes.
        const qreal progress = std::min(1.0, qreal(pull_) / threshold_);
        p.save();
        p.translate(icon.center());
        p.rotate(270 * progress);
        p.translate(-icon.center());
        paintKeloGlyph(p, icon, KeloIcon::refresh,
                       state_ == State::armed ? KeloColor::accent : KeloColor::secondaryText);
        p.restore();
        break;
    }
    case State::refreshing:
        break;  // the spinner shows
    case State::completed:
        paintKeloGlyph(p, icon, KeloIcon::successCircle, KeloColor::finished);
        break;
    case State::failed:
        paintKeloGlyph(p, icon, KeloIcon::errorCircle, KeloColor::danger);
        break;
    }
}

}  // namespace kelo

#include "moc_kelo_pull_refresh.cpp"
