/*
 * Shows the orders waiting for pickup in three parts: an inlet button with a red count, a
 * hand-painted row per order, and the drawer that lists the rows. The parts share providers found
 * through ProviderScope and do not call each other. Tapping the inlet chooses and opens the
 * drawer, then resets the request and fetches; the repository's changed signal makes the drawer
 * rebuild. A row only emits the order it holds, and the drawer turns that into a repository call.
 * Scope lookups are tried again later where a widget may not yet be in its window.
 */
#include "pages/order_calling/notice/order_calling_notice.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/order_calling/order_calling_list.h"
#include "pages/order_calling/state/order_calling_state.h"
#include "pages/order_calling/state/order_calling_texts.h"
#include "provider/provider_scope.h"
#include "utils/clock.h"
#include "widgets/business/cs_inlet_button.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_shake.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kelo {

namespace {

constexpr int kBadge = 20;
const QColor kNoticeBlue{0x53, 0x69, 0xF8};
const QColor kPanelGrey{0xF7, 0xF8, 0xFA};

// The provider's own time function wins when one is set, so the waiting minutes can be computed
// against a chosen time; without a scope or a function the app clock is used.
QDateTime noticeNow(ProviderScope* scope) {
    const OrderCallingTime* time = scope ? scope->read(orderCallingTimeProvider) : nullptr;
    return time && time->now ? time->now() : kelo::Clock::now();
}

// The red count over the inlet's top right corner.
class NoticeBadge : public QWidget {
public:
    explicit NoticeBadge(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("OrderCallingNoticeBadge"));
        setFixedSize(kBadge, kBadge);
        // Mouse events pass through to the button below, so a tap on the corner covered by the
        // count still opens the notice.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // It sits partly outside the button by design.
        setProperty("keloOverhangs", true);
    }
    QString text;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(KeloColor::danger);
        p.setPen(Qt::NoPen);
        p.drawEllipse(rect());
        p.setPen(KeloColor::white);
        // Three or more characters get the smaller font to fit the 20 px circle: "99" is drawn at
        // 11, "100" at 9.
        p.setFont(KeloTheme::font(text.size() > 2 ? 9 : 11, 500));
        p.drawText(rect(), Qt::AlignCenter, text);
    }
};

}  // namespace

// --- inlet ----------------------------------------------------------------------

OrderCallingNoticeWidget::OrderCallingNoticeWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("OrderCallingNoticeWidget"));
    auto* holder = new QWidget;
    // The holder is half a badge (10 px) larger than the button both ways. With the button moved
    // down 10 and the badge placed at side - 10, the badge's centre lands exactly on the button's
    // top right corner without being clipped by the holder.
    holder->setFixedSize(CsInletButton::side + kBadge / 2, CsInletButton::side + kBadge / 2);
    button_ = new CsInletButton(KeloIcon::orderWithCode, QStringLiteral("light"), t().widgets.inletButtons.callingOrders, holder);
    button_->move(0, kBadge / 2);
    connect(button_, &KeloTapArea::tapped, this, &OrderCallingNoticeWidget::openNotice);
    // Made after the button, so it stacks above its sibling.
    auto* badge = new NoticeBadge(holder);
    badge->move(CsInletButton::side - kBadge / 2, 0);
    badge->hide();
    badge_ = badge;
    shake_ = new ShakeAnimationController(this);
    shaker_ = new ShakeAnimationWidget(holder, 0.1, ShakeAnimationType::rotateShake, 4, shake_, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(shaker_);
    onLocaleChanged(this, [this](const Translations& tr) { button_->setCaption(tr.widgets.inletButtons.callingOrders); });
}

OrderCallingNoticeWidget::~OrderCallingNoticeWidget() {
    shake_->stop();
    shake_->dispose();
}

// Visibility counts the parents too, so the text is also empty while the inlet itself is not on
// screen, even if there are unfinished orders.
QString OrderCallingNoticeWidget::badgeText() const {
    return badge_->isVisible() ? static_cast<NoticeBadge*>(badge_)->text : QString();
}

// Starting waits for the first show because the scope is looked up from this widget, which may
// have no place in a window while it is constructed. Later shows do not connect or fetch again.
void OrderCallingNoticeWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!started_) start();
}

void OrderCallingNoticeWidget::start() {
    started_ = true;
    scope_ = ProviderScope::of(this);
    if (!scope_) return;
    count_ = scope_->read(todayOrderCallingCountProvider);
    if (!count_) return;
    connect(count_, &Notifier::changed, this, &OrderCallingNoticeWidget::redraw);
    // No shake until 200 ms after the first count; then the first draw also
    // shakes for what was counted before.
    count_->fetch(true).then(this, [this](const QList<qint64>&) {
        if (!scope_) return;
        orderCallingLater(*scope_, 200, this, [this] { ready_ = true; });
    });
    // Draws what the provider already holds, without waiting for the fetch; ready_ is still false
    // here, so this draw cannot shake.
    redraw();
}

void OrderCallingNoticeWidget::redraw() {
    if (!count_) return;
    const qint64 counter = count_->state();
    // lastShaken_ moves only when a shake starts, so a rise seen before ready_ is not lost: the
    // next redraw after it still finds the counter higher. A fall is ignored as well: after a
    // shake at 5, going to 3 and back to 5 stays still, and 6 shakes again.
    if (counter > lastShaken_ && ready_) {
        // A shake still running is stopped first, so a new order starts the movement from its
        // beginning.
        if (shake_->isShaking()) shake_->stop();
        shake_->start();
        lastShaken_ = counter;
    }
    // The badge shows the unfinished orders, a different number from the counter that decides
    // about shaking; it can therefore change or vanish without a shake.
    const qint64 unfinished = count_->unfinishedCount;
    auto* badge = static_cast<NoticeBadge*>(badge_);
    badge->text = QString::number(unfinished);
    badge->setVisible(unfinished > 0);
    badge->update();
}

void OrderCallingNoticeWidget::openNotice() {
    if (!scope_) scope_ = ProviderScope::of(this);
    if (!scope_) return;
    // The key is set before the drawer opens, so the notice is already the chosen one when the
    // scaffold shows it.
    if (auto* key = scope_->read(menuDrawerKeyRpProvider)) key->setState(MenuDrawerKeys::orderCallingNotice);
    if (KeloScaffold* scaffold = KeloScaffold::of(this)) scaffold->openDrawer();
    // Always today's pickup orders from the first page, whatever was chosen before.
    if (auto* req = scope_->read(orderCallingReqProvider)) req->reset();
    if (auto* repo = scope_->read(orderCallingLsRepositoryProvider)) {
        // The page is reset before the fetch, since the repository is shared with the drawer,
        // which may have left it pages further on or in history mode.
        repo->resetPage();
        repo->fetch({.history = false});
    }
}

// --- row ------------------------------------------------------------------------

OrderCallingNoticeRow::OrderCallingNoticeRow(const MealScreenOrderListItem& order, QDateTime now, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("OrderCallingNoticeRow"));
    setOrder(order, now);
}

// Used both for a new row and to give an existing row its order's new record. The texts are
// composed here and only drawn in paintEvent, so waiting minutes and language stay as they were
// until the next call.
void OrderCallingNoticeRow::setOrder(const MealScreenOrderListItem& order, QDateTime now) {
    order_ = order;
    primary_ = orderCallingPrimaryActionText(order.orderType, order.status);
    secondary_ = orderCallingSecondaryActionText(order.status);
    takeType_ = orderCallingTakeTypeText(order.bookTime, order.takeType);
    // Below status 35 the row tells how long the order has waited, from 35 on when it was placed:
    // 30 gives minutes, 35 a time. A payment time that yields nothing leaves the line empty.
    if (order.status < 35) {
        const std::optional<qint64> minutes = orderCallingWaitMinutes(order.payTimestamp, now);
        time_ = minutes ? t().orderCalling.time.waitMinutes(*minutes) : QString();
    } else {
        const QString placed = orderCallingPlacedTime(order.payTimestamp);
        time_ = placed.isEmpty() ? QString() : t().orderCalling.time.placedAt(placed);
    }
    setFixedSize(sizeHint());
    update();
}

// The buttons share a 95 px column at the right edge. An action without text has an empty
// rectangle, and the other then takes the full height; painting and hit testing both rely on these
// two methods, so what is seen is what can be tapped.
QRect OrderCallingNoticeRow::secondaryRect() const {
    if (secondary_.isEmpty()) return {};
    const QRect column(rowSize.width() - 95, 0, 95, rowSize.height());
    if (primary_.isEmpty()) return column;
    return QRect(column.left(), 0, column.width(), column.height() / 2);
}

QRect OrderCallingNoticeRow::primaryRect() const {
    if (primary_.isEmpty()) return {};
    const QRect column(rowSize.width() - 95, 0, 95, rowSize.height());
    if (secondary_.isEmpty()) return column;
    // The lower button takes the remainder, so an odd height leaves no gap: a column of 101 px
    // would be split into 50 above and 51 below.
    const int half = column.height() / 2;
    return QRect(column.left(), half, column.width(), column.height() - half);
}

void OrderCallingNoticeRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal r = 8;
    // The order: a grey panel rounded on the left.
    const QRectF left(0.5, 0.5, 225 - 1, rowSize.height() - 1);
    QPainterPath panel;
    panel.moveTo(left.right(), left.top());
    panel.lineTo(left.left() + r, left.top());
    // Qt counts arc angles anticlockwise from three o'clock, so 90 plus 90 runs from the top to
    // the left side; the second arc goes on from 180 to the bottom.
    panel.arcTo(QRectF(left.left(), left.top(), 2 * r, 2 * r), 90, 90);
    panel.lineTo(left.left(), left.bottom() - r);
    panel.arcTo(QRectF(left.left(), left.bottom() - 2 * r, 2 * r, 2 * r), 180, 90);
    panel.lineTo(left.right(), left.bottom());
    panel.closeSubpath();
    p.fillPath(panel, kPanelGrey);
    p.setPen(QPen(KeloColor::fieldBorder, 1));
    p.drawPath(panel);

    const int pad = 12;
    const int inner = 225 - 2 * pad;
    // First line: tags, the pickup number, the status at the far right.
    const QRect line1(pad, 12, inner, 32);
    const QString status = orderCallingStatusText(order_.status);
    QFont statusFont = KeloTheme::font(12, 500);
    const int statusWidth = QFontMetrics(statusFont).horizontalAdvance(status);
    const int tagsWidth = orderCallingTagsWidth(order_);
    paintOrderCallingTags(p, QRect(pad, line1.top(), tagsWidth, line1.height()), order_);
    QFont codeFont = KeloTheme::font(22, 700);
    p.setFont(codeFont);
    p.setPen(KeloColor::text);
    // The pickup number gets what the tags and the status leave, with 6 px on either side. With
    // tags of 40 and a status of 36 that is 201 - 40 - 6 - 36 - 6 = 113 px; a longer number is cut
    // with an ellipsis, so it never runs into the status.
    const QRect codeBox(pad + tagsWidth + 6, line1.top(), inner - tagsWidth - 6 - statusWidth - 6, line1.height());
    p.drawText(codeBox, Qt::AlignLeft | Qt::AlignVCenter, QFontMetrics(codeFont).elidedText(order_.code, Qt::ElideRight, codeBox.width()));
    p.setFont(statusFont);
    p.setPen(kNoticeBlue);
    // QRect::right() is the last pixel inside, one less than the edge: the line spans 12 to 212,
    // so 1 is added to reach 213 before the width is taken off.
    p.drawText(QRect(line1.right() + 1 - statusWidth, line1.top(), statusWidth, line1.height()), Qt::AlignRight | Qt::AlignVCenter, status);
    // Second line: the take type; third: waiting or placed time.
    QFont takeFont = KeloTheme::font(14, 600);
    p.setFont(takeFont);
    p.setPen(order_.takeType != 0 ? QColor(0xED, 0x7B, 0x2F) : KeloColor::text);
    const QRect line2(pad, line1.bottom() + 7, inner, 20);
    p.drawText(line2, Qt::AlignLeft | Qt::AlignVCenter, QFontMetrics(takeFont).elidedText(takeType_, Qt::ElideRight, inner));
    const QRect line3(pad, line2.bottom() + 7, inner, 18);
    QFont timeFont = KeloTheme::font(13);
    p.setFont(timeFont);
    p.setPen(KeloColor::secondaryText);
    int textLeft = line3.left();
    // Only a waiting time gets the clock; the text then moves right by the 14 px glyph and a 4 px
    // gap. A placed time starts at the margin.
    if (order_.status < 35 && !time_.isEmpty()) {
        paintKeloGlyph(p, QRectF(line3.left(), line3.top() + 2, 14, 14), KeloIcon::clock, KeloColor::secondaryText);
        textLeft += 18;
    }
    const QRect timeBox(textLeft, line3.top(), line3.right() + 1 - textLeft, line3.height());
    p.drawText(timeBox, Qt::AlignLeft | Qt::AlignVCenter, QFontMetrics(timeFont).elidedText(time_, Qt::ElideRight, timeBox.width()));

    // The buttons, stacked; the outer corners rounded on the right.
    auto button = [&](const QRect& box, const QString& text, bool filled, bool roundTop, bool roundBottom, bool pressed) {
        // Inset by half a pixel like the panel, so the outline of an unfilled button is not cut at
        // the row's edge.
        const QRectF b = QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath path;
        path.moveTo(b.left(), b.top());
        if (roundTop) {
            path.lineTo(b.right() - r, b.top());
            // The negative sweep runs clockwise, from the top to the right side, following the
            // direction in which the path is drawn.
            path.arcTo(QRectF(b.right() - 2 * r, b.top(), 2 * r, 2 * r), 90, -90);
        } else {
            path.lineTo(b.right(), b.top());
        }
        if (roundBottom) {
            path.lineTo(b.right(), b.bottom() - r);
            path.arcTo(QRectF(b.right() - 2 * r, b.bottom() - 2 * r, 2 * r, 2 * r), 0, -90);
        } else {
            path.lineTo(b.right(), b.bottom());
        }
        path.lineTo(b.left(), b.bottom());
        path.closeSubpath();
        QColor fill = filled ? kNoticeBlue : KeloColor::white;
        // A pressed filled button darkens, while an outlined one takes a light tint, because
        // darkening its white would only give grey.
        if (pressed) fill = filled ? fill.darker(115) : KeloColor::accentLight;
        p.fillPath(path, fill);
        if (!filled) {
            p.setPen(QPen(kNoticeBlue, 1));
            p.drawPath(path);
        }
        QFont f = KeloTheme::font(14, 500);
        p.setFont(f);
        p.setPen(filled ? KeloColor::white : kNoticeBlue);
        p.drawText(box.adjusted(4, 0, -4, 0), Qt::AlignCenter | Qt::TextWordWrap, text);
    };
    // Corners are rounded only where the column ends: with both buttons the upper one rounds its
    // top and the lower one its bottom, and a button alone rounds both. pressed_ uses the codes of
    // pressedAt().
    if (const QRect s = secondaryRect(); !s.isEmpty()) button(s, secondary_, false, true, primary_.isEmpty(), pressed_ == 2);
    if (const QRect pr = primaryRect(); !pr.isEmpty()) button(pr, primary_, true, secondary_.isEmpty(), true, pressed_ == 1);
}

// Returns 1 for the primary button, 2 for the secondary and 0 for the rest of the row. A missing
// button has an empty rectangle, which contains no point, so it needs no check of its own.
int OrderCallingNoticeRow::pressedAt(const QPoint& pos) const {
    if (primaryRect().contains(pos)) return 1;
    if (secondaryRect().contains(pos)) return 2;
    return 0;
}

void OrderCallingNoticeRow::mousePressEvent(QMouseEvent* event) {
    pressed_ = pressedAt(event->position().toPoint());
    update();
    // Accepting the press makes Qt send the matching release to this row, even when the pointer
    // has left it by then.
    event->accept();
}

void OrderCallingNoticeRow::mouseReleaseEvent(QMouseEvent* event) {
    const int was = pressed_;
    pressed_ = 0;
    update();
    // A tap counts only when press and release hit the same button, so sliding off or onto the
    // other one cancels it. The pressed look was cleared above, before a signal can reach the
    // drawer and change the row.
    if (!was || pressedAt(event->position().toPoint()) != was) return;
    if (was == 1) emit primaryTapped(order_);
    else emit secondaryTapped(order_);
}

// --- drawer ---------------------------------------------------------------------

OrderCallingNoticeDrawer::OrderCallingNoticeDrawer(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("OrderCallingNoticeDrawer"));
    setFixedWidth(drawerWidth);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, KeloColor::white);
    setPalette(pal);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 16, 0, 0);
    column->setSpacing(12);
    auto* scopeRow = new QHBoxLayout;
    scopeRow->setSpacing(0);
    scopeRow->addStretch(1);
    today_ = new KeloButton({.type = KeloButtonType::primary, .size = {160, 38}, .fontSize = 14}, this);
    today_->setObjectName(QStringLiteral("OrderCallingNoticeToday"));
    history_ = new KeloButton({.type = KeloButtonType::outline, .size = {160, 38}, .fontSize = 14}, this);
    history_->setObjectName(QStringLiteral("OrderCallingNoticeHistory"));
    connect(today_, &KeloButton::tapped, this, [this] { showScope(false); });
    connect(history_, &KeloButton::tapped, this, [this] { showScope(true); });
    scopeRow->addWidget(today_);
    scopeRow->addWidget(history_);
    scopeRow->addStretch(1);
    column->addLayout(scopeRow);
    body_ = new QWidget(this);
    auto* bodyColumn = new QVBoxLayout(body_);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    column->addWidget(body_, 1);
    footer_ = new QWidget(this);
    footer_->setObjectName(QStringLiteral("OrderCallingNoticeFooter"));
    footer_->setFixedHeight(68);
    auto* fc = new QVBoxLayout(footer_);
    fc->setContentsMargins(0, 0, 0, 12);
    fc->setSpacing(11);
    auto* line = new QWidget(footer_);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette linePal = line->palette();
    linePal.setColor(QPalette::Window, KeloColor::separator);
    line->setPalette(linePal);
    fc->addWidget(line);
    finishAll_ = new KeloButton({.type = KeloButtonType::primary, .size = {320, 44}, .fontSize = 16}, footer_);
    finishAll_->setObjectName(QStringLiteral("OrderCallingNoticeFinishAll"));
    connect(finishAll_, &KeloButton::tapped, this, &OrderCallingNoticeDrawer::finishAll);
    fc->addWidget(finishAll_, 0, Qt::AlignHCenter);
    column->addWidget(footer_);
    // Succeeds at once when the parent already belongs to a scope; otherwise repo_ stays null and
    // showEvent tries again.
    bind();
}

void OrderCallingNoticeDrawer::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The null check keeps a bound drawer from connecting a second time, which would rebuild it
    // twice per change.
    if (!repo_) bind();
}

void OrderCallingNoticeDrawer::bind() {
    scope_ = ProviderScope::of(this);
    if (!scope_) return;
    repo_ = scope_->read(orderCallingLsRepositoryProvider);
    if (!repo_) return;
    connect(repo_, &Notifier::changed, this, &OrderCallingNoticeDrawer::rebuild);
    bindTexts(this, [this](const Translations&) {
        // The largest version number stands for "nothing shown yet", so rebuild() sees a
        // difference and passes the rows through the updater again; without it they would keep
        // their old language, as the list itself has not changed.
        shownVersion_ = ~quint64(0);
        rebuild();
    });
}

void OrderCallingNoticeDrawer::rebuild() {
    if (!repo_) return;
    const auto& tr = t().orderCalling;
    const bool history = repo_->historyMode;
    auto look = [](KeloButton* b, const QString& text, bool chosen) {
        // Starts from the button's present spec, so size and font survive and just the text and
        // the chosen look change.
        KeloButtonSpec spec = b->spec();
        spec.text = text;
        spec.type = chosen ? KeloButtonType::primary : KeloButtonType::outline;
        b->setSpec(spec);
    };
    look(today_, tr.noticeDrawer.todayPickup, !history);
    look(history_, tr.noticeDrawer.historyPickup, history);
    finishAll_->setText(tr.actions.finishAll);

    const QList<MealScreenOrderListItem>& rows = repo_->state().list;
    footer_->setVisible(!rows.isEmpty());
    // One list and one empty view, made once; the rows show which.
    if (!list_) {
        // Starts with no items; the updateItems() call further down fills it. The builder, key and
        // updater read the repository's list when they are called, so they work on the current
        // rows and not on a copy from this moment.
        list_ = new KeloListview({.padding = QMargins(20, 0, 17, 20),
                                  .loading = repo_->hasMore,
                                  .itemCount = 0,
                                  .itemBuilder = [this](int i) -> QWidget* {
                                      const auto& list = repo_->state().list;
                                      // An index outside the current list gets a blank widget
                                      // instead of reading past its end.
                                      if (i < 0 || i >= list.size()) return new QWidget;
                                      auto* row = new OrderCallingNoticeRow(list[i], noticeNow(scope_));
                                      // The row's handlers hold a guarded pointer, so a tap after
                                      // the repository is destroyed does nothing.
                                      QPointer<OrderCallingLsRepository> repo = repo_;
                                      connect(row, &OrderCallingNoticeRow::secondaryTapped, this, [repo](const MealScreenOrderListItem& o) {
                                          if (repo) repo->noticeRepeat(o.id);
                                      });
                                      connect(row, &OrderCallingNoticeRow::primaryTapped, this, [this, repo](const MealScreenOrderListItem& o) {
                                          if (!repo) return;
                                          // notFetch leaves the reload to rowChanged(), which runs
                                          // whether or not the change succeeded, so the row ends
                                          // up showing what the back-end says.
                                          repo->callingOrderStatusChange(o.id, o.orderType, o.status,
                                                                         {.isHistory = repo->historyMode, .notFetch = true})
                                              .then(this, [this](bool) { rowChanged(); });
                                      });
                                      return row;
                                  },
                                  .onControllerReady =
                                      [this](QScrollBar* bar) {
                                          QPointer<QScrollBar> guard(bar);
                                          // The repository keeps this callback and may use it
                                          // after the list is gone; the guard then makes scrolling
                                          // to the top a no-op.
                                          if (repo_) repo_->setListScrollController(this, [guard] {
                                              if (guard) guard->setValue(0);
                                          });
                                      },
                                  .showFooter = true,
                                  .itemExtent = OrderCallingNoticeRow::rowSize.height() + 8,
                                  // A row stays across a reload or a page (a press on it, the
                                  // list's place) and takes its order's new record.
                                  .itemKey =
                                      [this](int i) {
                                          const auto& list = repo_->state().list;
                                          return i >= 0 && i < list.size() ? QString::number(list[i].id) : QString();
                                      },
                                  .itemUpdater =
                                      [this](QWidget* w, int i) {
                                          const auto& list = repo_->state().list;
                                          if (i >= 0 && i < list.size())
                                              static_cast<OrderCallingNoticeRow*>(w)->setOrder(list[i], noticeNow(scope_));
                                      }},
                                 body_);
        list_->setObjectName(QStringLiteral("OrderCallingNoticeList"));
        connect(list_, &KeloListview::loadMore, this, [this] {
            // Scrolling can ask for more several times before an answer comes; the loading check
            // keeps that from starting a second fetch. With 20 of 45 rows loaded the next page is
            // fetched, with 45 of 45 nothing is.
            if (!repo_ || repo_->loading) return;
            if (repo_->state().list.size() < repo_->state().count) repo_->fetch({.history = repo_->historyMode});
        });
        body_->layout()->addWidget(list_);
        empty_ = new KeloNoData({}, body_);
        body_->layout()->addWidget(empty_);
    }
    empty_->setText(tr.empty.data);
    list_->setVisible(!rows.isEmpty());
    empty_->setVisible(rows.isEmpty());
    // The repository also signals changes that leave the rows alone, such as its loading state.
    // Comparing versions spares the rows then, while the buttons, the footer and the loading mark
    // are still brought up to date.
    if (shownVersion_ != repo_->listVersion()) {
        shownVersion_ = repo_->listVersion();
        list_->updateItems(int(rows.size()));
    }
    list_->setLoading(repo_->hasMore);
}

// Changes no button itself: the fetch carries the chosen scope, and rebuild() colours the two
// buttons from the repository's historyMode once it signals a change. Tapping the scope already
// shown therefore simply reloads it from the first page.
void OrderCallingNoticeDrawer::showScope(bool history) {
    if (!scope_) return;
    if (auto* req = scope_->read(orderCallingReqProvider)) req->reset();
    if (!repo_) return;
    repo_->resetPage();
    repo_->fetch({.history = history});
}

// Reloads in the scope being shown, so finishing an order in the history does not throw the
// cashier back to today's list. Unlike showScope(), it leaves the request's filters untouched.
void OrderCallingNoticeDrawer::rowChanged() {
    if (!repo_) return;
    repo_->resetPage(true);
    repo_->fetch({.history = repo_->historyMode});
}

void OrderCallingNoticeDrawer::finishAll() {
    if (!repo_ || repo_->state().list.isEmpty()) return;
    const auto& d = t().orderCalling.dialogs;
    showKeloAlert(this, {.content = d.finishScopedContent(orderCallingScopeText(repo_->historyMode)),
                         .height = 152,
                         .titleKey = {QStringLiteral("orderCalling.dialogs.finishAllTitle")}})
        .then(this, [this](DialogResult r) {
            // Only the answer 1 goes ahead. The repository is checked again because the dialog
            // answers later, when it may no longer be there.
            if (r != 1 || !repo_) return;
            QList<qint64> ids;
            // The ids are collected after the confirmation, so they match the rows loaded at that
            // moment, not those from when the dialog opened. Orders on pages not yet loaded are
            // not among them.
            for (const MealScreenOrderListItem& o : repo_->state().list) ids << o.id;
            repo_->finishAllInOnce(ids, std::nullopt, repo_->historyMode);
        });
}

}  // namespace kelo

#include "moc_order_calling_notice.cpp"
