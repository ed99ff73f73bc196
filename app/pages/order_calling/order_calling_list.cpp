/*
 * Draws the order cards of the calling board and places them in a grid that follows the window
 * width. The grid listens to the list repository and rebuilds when the list version, the window
 * width or the language changes. A rebuild matches cards to orders by id, gives each card its
 * record, and then sets positions by hand. A card derives its texts, size and button rectangles
 * from the order it holds, and painting and hit testing share those rectangles. Taps leave the
 * card as signals, which the grid turns into repository calls or into opening the detail drawer.
 */
#include "pages/order_calling/order_calling_list.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/order/models/order_code_tables.h"
#include "pages/order/ui/order_platform_icons.h"
#include "pages/order_calling/state/order_calling_state.h"
#include "pages/order_calling/state/order_calling_texts.h"
#include "provider/provider_scope.h"
#include "utils/clock.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace kelo {

namespace {

constexpr int kCardPadding = 12;
// Serves both as the gap between cards and as the gap between a card's two buttons.
// forWindowWidth() has the same 8 built into its 213 and its + 8, so a change here must be made
// there too.
constexpr int kCardGap = 8;
constexpr int kTag = 24;
const QColor kCardBorder{0xE5, 0xE6, 0xEB};
const QColor kBooked{0xFE, 0xF3, 0xE6};
const QColor kBookedText{0xED, 0x7B, 0x2F};
const QColor kButtonBlue{0x53, 0x69, 0xF8};

// Status 35 is the dividing line of the whole card: below it the line counts waiting minutes from
// the pay time, from it on it tells when the order was placed. An empty result means the time
// could not be derived, and the card then leaves the line blank.
QString callingTimeLine(const MealScreenOrderListItem& order, const QDateTime& now) {
    if (order.status < 35) {
        const std::optional<qint64> minutes = orderCallingWaitMinutes(order.payTimestamp, now);
        return minutes ? t().orderCalling.time.waitMinutes(*minutes) : QString();
    }
    const QString placed = orderCallingPlacedTime(order.payTimestamp);
    return placed.isEmpty() ? QString() : t().orderCalling.time.placedAt(placed);
}

// A button of a card's row: outlined (call again) or filled (the step).
void paintCallingButton(QPainter& p, const QRect& r, const QString& text, bool filled, bool pressed, int corners = 4) {
    QPainterPath path;
    // The half-pixel inset puts the 1-pixel outline on pixel centres; on whole coordinates
    // antialiasing would smear it over two pixels.
    path.addRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), corners, corners);
    QColor fill = filled ? kButtonBlue : KeloColor::white;
    if (pressed) fill = filled ? fill.darker(115) : KeloColor::accentLight;
    p.fillPath(path, fill);
    if (!filled) {
        p.setPen(QPen(kButtonBlue, 1));
        p.drawPath(path);
    }
    p.setPen(filled ? KeloColor::white : kButtonBlue);
    // 13 pixels: "Notify Again" fits half a 205-wide card.
    QFont f = KeloTheme::font(13, 500);
    p.setFont(f);
    // On a 205-wide card a half button is (205 - 24 - 8) / 2 = 86 wide, so the text has 82 pixels
    // before it is cut with an ellipsis.
    p.drawText(r, Qt::AlignCenter, QFontMetrics(f).elidedText(text, Qt::ElideRight, r.width() - 4));
}

}  // namespace

// Has to agree with what paintOrderCallingTags() returns: 24 for the letter alone, 24 + 4 + 24 =
// 52 with a platform badge.
int orderCallingTagsWidth(const MealScreenOrderListItem& order) {
    int w = kTag;
    if (order.vazovevSource != 0) w += kTag + 4;
    return w;
}

// Works from the right edge leftwards: x starts at the letter and moves 28 further left only when
// there is a badge, so the returned width runs from x to the box's right edge. QRect::right() is
// the last pixel inside the box, hence the + 1.
int paintOrderCallingTags(QPainter& p, const QRect& box, const MealScreenOrderListItem& order) {
    const int top = box.top() + (box.height() - kTag) / 2;
    int x = box.right() + 1 - kTag;
    // The type letter: white on the type's colour, no colour for other types.
    const QRect letter(x, top, kTag, kTag);
    const QColor letterFill = orderCallingTypeLetterColor(order.orderType);
    if (letterFill.isValid()) {
        QPainterPath path;
        path.addRoundedRect(QRectF(letter), 4, 4);
        p.fillPath(path, letterFill);
    }
    p.setPen(KeloColor::white);
    p.setFont(KeloTheme::font(14, 600));
    p.drawText(letter, Qt::AlignCenter, orderCallingOrderTypeShortText(order.orderType));
    if (order.vazovevSource != 0) {
        x -= kTag + 4;
        const QRect badge(x, top, kTag, kTag);
        // A source without a theme gets no coloured square, but its icon is still painted and its
        // width still counted.
        if (const std::optional<quint32> theme = vazovevTakeoutTheme(order.vazovevSource)) {
            QPainterPath path;
            path.addRoundedRect(QRectF(badge), 4, 4);
            p.fillPath(path, QColor::fromRgba(*theme));
        }
        // A source the icon table does not know falls back to the Meituan icon. Source 9 takes the
        // dark text colour, the others white.
        const KeloGlyph icon = vazovevTakeoutIcon(order.vazovevSource).value_or(KeloIcon::thirdMeituan);
        const QColor iconColor = order.vazovevSource == 9 ? KeloColor::text : KeloColor::white;
        paintKeloGlyph(p, QRectF(badge).adjusted(4, 4, -4, -4), icon, iconColor);
    }
    return box.right() + 1 - x;
}

// A column is reckoned as 205 of card plus 8 of gap, and the last column has no gap after it, so 8
// is added to the space. At 1024 the space is 852, which gives 4 columns of 204.9. At 1366 it is
// 1194, or 5.6 columns, rounded to 6, and the cards shrink to 190.9. The 0.1 keeps the row just
// under the space, and the minimum of one column keeps the divisor above zero.
OrderCallingGrid OrderCallingGrid::forWindowWidth(int windowWidth) {
    const double space = windowWidth - 140 - 40 + 8;
    OrderCallingGrid g;
    g.columns = std::max(1, int(std::lround(space / 213.0)));
    g.cardWidth = 205 + (space - 213.0 * g.columns) / g.columns - 0.1;
    return g;
}

// --- card -----------------------------------------------------------------------

OrderCallingItem::OrderCallingItem(const MealScreenOrderListItem& order, int width, QDateTime now, QWidget* parent)
    : QWidget(parent), order_(order) {
    setObjectName(QStringLiteral("OrderCallingItem"));
    // The corners outside the rounded frame stay unpainted, so what lies behind the card has to be
    // drawn first.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setOrder(order, width, now);
}

// Texts are worked out here once and only drawn in paintEvent(), so the waiting minutes stand
// still until the next call. pressed_ is left alone on purpose of the reload: a finger held on the
// card keeps its press when the order is read again.
void OrderCallingItem::setOrder(const MealScreenOrderListItem& order, int width, QDateTime now) {
    order_ = order;
    primary_ = orderCallingPrimaryActionText(order.orderType, order.status);
    secondary_ = orderCallingSecondaryActionText(order.status);
    takeType_ = orderCallingTakeTypeText(order.bookTime, order.takeType);
    time_ = callingTimeLine(order, now);
    setFixedSize(width, order.status < 35 ? heightWithButtons : heightWithoutButtons);
    update();
}

QColor OrderCallingItem::background() const { return order_.takeType != 0 ? kBooked : KeloColor::white; }

// With buttons the body ends where their row begins: 146 - 38 - 12 = 96, and the row's top is also
// 146 - 12 - 38 = 96. The margins beside and below the buttons and the gap between them therefore
// belong to no part, and a tap there does nothing.
QRect OrderCallingItem::bodyRect() const {
    return QRect(0, 0, width(), order_.status < 35 ? heightWithButtons - buttonHeight - kCardPadding : height());
}

// The left half of the row, or the whole row when there is no primary button. An empty rectangle
// means not shown, which paintEvent() and partAt() both rely on.
QRect OrderCallingItem::secondaryRect() const {
    if (order_.status >= 35 || secondary_.isEmpty()) return {};
    const QRect row(kCardPadding, height() - kCardPadding - buttonHeight, width() - 2 * kCardPadding, buttonHeight);
    if (primary_.isEmpty()) return row;
    return QRect(row.left(), row.top(), (row.width() - kCardGap) / 2, row.height());
}

// Measured from the right edge, so an odd pixel goes into the gap. At a width of 204 the row is
// 180 and each half 86: the buttons cover 12 to 97 and 106 to 191, with 8 between them.
QRect OrderCallingItem::primaryRect() const {
    if (order_.status >= 35 || primary_.isEmpty()) return {};
    const QRect row(kCardPadding, height() - kCardPadding - buttonHeight, width() - 2 * kCardPadding, buttonHeight);
    if (secondary_.isEmpty()) return row;
    const int half = (row.width() - kCardGap) / 2;
    return QRect(row.right() + 1 - half, row.top(), half, row.height());
}

void OrderCallingItem::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    p.fillPath(frame, background());
    p.setPen(QPen(kCardBorder, 1));
    p.drawPath(frame);

    const int inner = width() - 2 * kCardPadding;
    // First line: the pickup number, the tags at the right.
    const QRect line1(kCardPadding, kCardPadding, inner, 32);
    // The tags are painted first because their width limits the pickup number: in a 204-wide card
    // it has 180 - 24 - 6 = 150 pixels beside one tag and 122 beside two.
    const int tags = paintOrderCallingTags(p, line1, order_);
    QFont codeFont = KeloTheme::font(24, 700);
    p.setFont(codeFont);
    p.setPen(KeloColor::text);
    const QRect codeBox(line1.left(), line1.top(), inner - tags - 6, line1.height());
    p.drawText(codeBox, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(codeFont).elidedText(order_.code, Qt::ElideRight, codeBox.width()));
    // Second line: the take type.
    const QRect line2(kCardPadding, line1.bottom() + 5, inner, 20);
    QFont takeFont = KeloTheme::font(14, 600);
    p.setFont(takeFont);
    p.setPen(order_.takeType != 0 ? kBookedText : KeloColor::text);
    p.drawText(line2, Qt::AlignLeft | Qt::AlignVCenter, QFontMetrics(takeFont).elidedText(takeType_, Qt::ElideRight, inner));
    // Third line: how long the customer waits, or when the order was placed.
    const QRect line3(kCardPadding, line2.bottom() + 5, inner, 18);
    QFont timeFont = KeloTheme::font(13);
    p.setFont(timeFont);
    p.setPen(KeloColor::secondaryText);
    int textLeft = line3.left();
    // The clock belongs to a waiting time only. It moves the text by 18, its own 14 and a gap of
    // 4.
    if (order_.status < 35 && !time_.isEmpty()) {
        paintKeloGlyph(p, QRectF(line3.left(), line3.top() + 2, 14, 14), KeloIcon::clock, KeloColor::secondaryText);
        textLeft += 18;
    }
    const QRect timeBox(textLeft, line3.top(), line3.right() + 1 - textLeft, line3.height());
    p.drawText(timeBox, Qt::AlignLeft | Qt::AlignVCenter, QFontMetrics(timeFont).elidedText(time_, Qt::ElideRight, timeBox.width()));

    if (const QRect r = secondaryRect(); !r.isEmpty()) paintCallingButton(p, r, secondary_, false, pressed_ == Part::secondary);
    if (const QRect r = primaryRect(); !r.isEmpty()) paintCallingButton(p, r, primary_, true, pressed_ == Part::primary);
}

// Empty rectangles contain no point, so a button that is not shown cannot be hit.
OrderCallingItem::Part OrderCallingItem::partAt(const QPoint& pos) const {
    if (primaryRect().contains(pos)) return Part::primary;
    if (secondaryRect().contains(pos)) return Part::secondary;
    if (bodyRect().contains(pos)) return Part::body;
    return Part::none;
}

void OrderCallingItem::mousePressEvent(QMouseEvent* event) {
    pressed_ = partAt(event->position().toPoint());
    update();
    event->accept();
}

void OrderCallingItem::mouseReleaseEvent(QMouseEvent* event) {
    // The press is cleared before any signal goes out, so a slot that rebuilds the grid finds the
    // card at rest.
    const Part was = pressed_;
    pressed_ = Part::none;
    update();
    // Both points are tested against the card as it is at that moment. If a reload took the button
    // away during the press, the release falls on another part and nothing is sent.
    if (was == Part::none || partAt(event->position().toPoint()) != was) return;
    // The button is not disabled while its request runs: two taps send two.
    switch (was) {
    // Carries the record held at release, not the one at press: an order that went from 10 to 20
    // under the finger is reported with 20.
    case Part::primary: emit primaryTapped(order_); break;
    case Part::secondary: emit secondaryTapped(order_); break;
    case Part::body: emit openDetail(order_.id); break;
    case Part::none: break;
    }
}

// --- grid -----------------------------------------------------------------------

OrderCallingLs::OrderCallingLs(ProviderScope& scope, QWidget* parent) : QWidget(parent), scope_(scope) {
    setObjectName(QStringLiteral("OrderCallingLs"));
    repo_ = scope_.read(orderCallingLsRepositoryProvider);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    // layOut() sizes the content itself; a resizable scroll area would stretch it to the viewport.
    scroll_->setWidgetResizable(false);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The main area's grey shows between the cards.
    QPalette grey = scroll_->palette();
    grey.setColor(QPalette::Window, QColor(0xF2, 0xF5, 0xF8));
    scroll_->setPalette(grey);
    scroll_->viewport()->setPalette(grey);
    scroll_->viewport()->setAutoFillBackground(true);
    content_ = new QWidget;
    content_->setObjectName(QStringLiteral("OrderCallingLsContent"));
    content_->setPalette(grey);
    content_->setAutoFillBackground(true);
    scroll_->setWidget(content_);
    keloTouchScroll(scroll_);
    column->addWidget(scroll_, 1);
    empty_ = new KeloNoData({.text = QString(), .image = QStringLiteral("assets/images/order/empty.order.png"),
                             .imageSize = {90, 100}},
                            this);
    empty_->setObjectName(QStringLiteral("OrderCallingEmpty"));
    column->addWidget(empty_, 1);
    // Cards by order, placed by layOut(): no layout of their own.
    cardSet_ = new KeloKeyedChildren(nullptr, this);
    // The cards keep finished texts, so new translations call for a rebuild although the list is
    // the same. The callback uses the scroll area, the empty view and the card set, and is bound
    // after all three exist.
    bindTexts(this, [this](const Translations&) {
        shownVersion_ = ~quint64(0);
        rebuild();
    });
    if (repo_) {
        connect(repo_, &Notifier::changed, this, [this] {
            // The repository also emits changed() when loading starts and when it fails. Comparing
            // versions skips those, since the rows are the same.
            if (repo_ && repo_->listVersion() != shownVersion_) rebuild();
        });
    }
}

void OrderCallingLs::setWindowWidth(int width) {
    if (width == windowWidth_) return;
    windowWidth_ = width;
    rebuild();
}

void OrderCallingLs::rebuild() {
    if (!repo_) return;
    shownVersion_ = repo_->listVersion();
    const QList<MealScreenOrderListItem>& list = repo_->state().list;
    // An order's card stays across a reload (a press on it, the board's
    // scroll position) and takes its new record; cards of orders that left
    // are dropped, and the empty view is the one there is.
    empty_->setText(t().orderCalling.empty.orders);
    scroll_->setVisible(!list.isEmpty());
    empty_->setVisible(list.isEmpty());
    grid_ = OrderCallingGrid::forWindowWidth(windowWidth_);
    const OrderCallingTime* time = scope_.read(orderCallingTimeProvider);
    // One moment for all cards, so that equal pay times show equal waiting minutes within a
    // rebuild.
    const QDateTime now = time && time->now ? time->now() : kelo::Clock::now();
    const int width = int(std::floor(grid_.cardWidth));
    QStringList keys;
    keys.reserve(list.size());
    for (const MealScreenOrderListItem& order : list) keys << QString::number(order.id);
    // The connections below outlive this call, so they hold a guarded pointer by value and none of
    // the local variables. They take the order from the signal, because a kept card may have a
    // newer record than the one it was made with.
    QPointer<OrderCallingLsRepository> repo = repo_;
    cardSet_->update(
        keys,
        [&](int i) -> QWidget* {
            auto* card = new OrderCallingItem(list[i], width, now, content_);
            connect(card, &OrderCallingItem::primaryTapped, this, [repo](const MealScreenOrderListItem& o) {
                if (repo) repo->callingOrderStatusChange(o.id, o.orderType, o.status);
            });
            connect(card, &OrderCallingItem::secondaryTapped, this, [repo](const MealScreenOrderListItem& o) {
                if (repo) repo->noticeRepeat(o.id);
            });
            connect(card, &OrderCallingItem::openDetail, this, [this](qint64 id) {
                if (auto* key = scope_.read(orderCallingDrawerKeyProvider)) key->set();
                // The fetch comes before the opening: when it starts a load it reports loading at
                // once, so the drawer opens on that state.
                if (auto* detail = scope_.read(orderCallingDetailProvider)) detail->fetch(id);
                if (KeloScaffold* scaffold = KeloScaffold::of(this)) scaffold->openDrawer();
            });
            return card;
        },
        [&](QWidget* w, int i) { static_cast<OrderCallingItem*>(w)->setOrder(list[i], width, now); });
    cards_.clear();
    cards_.reserve(list.size());
    // The cast holds because the factory above makes nothing but OrderCallingItem.
    for (QWidget* w : cardSet_->children()) cards_ << static_cast<OrderCallingItem*>(w);
    if (list.isEmpty()) return;
    layOut();
}

void OrderCallingLs::layOut() {
    // Left to right, top to bottom, 8 between cards and rows; a row is as
    // high as its highest card.
    int y = 0;
    for (int i = 0; i < cards_.size(); i += grid_.columns) {
        int rowHeight = 0;
        for (int c = 0; c < grid_.columns && i + c < cards_.size(); ++c) {
            OrderCallingItem* card = cards_[i + c];
            // Each place is floored from the exact product, so the fractions do not add up along
            // the row: with 204.9-wide cards the columns start at 0, 212, 425 and 638.
            card->move(int(std::floor(c * (grid_.cardWidth + kCardGap))), y);
            // Qt keeps a child hidden when it is added to a parent already on screen, so a new
            // card needs an explicit show().
            card->show();
            rowHeight = std::max(rowHeight, card->height());
        }
        // A row holding cards of 146 and 102 moves the next row down by 146 + 8 = 154.
        y += rowHeight + kCardGap;
    }
    const int width = int(std::ceil(grid_.columns * (grid_.cardWidth + kCardGap) - kCardGap));
    // Takes off the last row's gap and adds it back as a margin at the bottom; the max keeps the
    // height from going below that margin when there are no rows.
    content_->resize(width, std::max(0, y - kCardGap) + kCardGap);
}

}  // namespace kelo

#include "moc_order_calling_list.cpp"
