/*
 * Paints one table tile straight from its desk and booking records and hands a tap to the open
 * flow. Both records are shared pointers that are never null here, because the constructor and
 * setRecords() put a blank record in place of a null one; the text helpers and paintEvent() rely
 * on that and dereference them unchecked. Nothing drawn is cached: each paint reads the records
 * again, so a change made in place by the flow appears with the next repaint. The desk's state
 * decides the colours and which middle rows are drawn.
 */
#include "pages/desk/desk_console/desk_item.h"

#include "i18n/translations.h"
#include "pages/desk/desk_console/desk_open_flow.h"
#include "pages/desk/texts/desk_i18n.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_theme.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace kelo {

namespace {

constexpr int kTilePadding = 12;
constexpr int kTileFooter = 40;
const QColor kTileFooterOnColour = QColor::fromRgba(0x1F000000);  // black at 12 % over the state colour
const QColor kTileFooterOnWhite(0xF7, 0xF8, 0xFA);
const QColor kTileBookedGrey(0x86, 0x90, 0x9C);

}  // namespace

DeskItem::DeskItem(DeskRecord desk, double width, DeskBooking booking, QWidget* parent)
    : KeloTapArea(parent),
      desk_(desk ? std::move(desk) : std::make_shared<AssistantDeskItem>()),
      width_(width),
      booking_(booking ? std::move(booking) : std::make_shared<ReserveDeskStoreDeskListItem>()) {
    setObjectName(QStringLiteral("deskItem%1").arg(desk_->id));
    // The title and the merge label are cut with an ellipsis by design.
    setProperty("keloElides", true);
    // Rounded down, so a width of 151.7 gives a tile of 151 px, never wider than what was asked
    // for.
    setFixedSize(int(std::floor(width_)), kHeight);
}

void DeskItem::setRecords(DeskRecord desk, double width, DeskBooking booking) {
    desk_ = desk ? std::move(desk) : std::make_shared<AssistantDeskItem>();
    booking_ = booking ? std::move(booking) : std::make_shared<ReserveDeskStoreDeskListItem>();
    width_ = width;
    // The object name carries the desk's id, so it has to follow the new record.
    setObjectName(QStringLiteral("deskItem%1").arg(desk_->id));
    setFixedSize(int(std::floor(width_)), kHeight);
    // Needed because setFixedSize() with an unchanged size causes no repaint, and the new records
    // would stay unseen.
    update();
}

QSize DeskItem::sizeHint() const { return {int(std::floor(width_)), kHeight}; }

QColor DeskItem::deskColor(qint64 state) {
    switch (state) {
    case 1: return QColor(0x00, 0xA8, 0x70);
    case 2: return QColor(0xE3, 0x4D, 0x59);
    case 3: return QColor(0xED, 0x7B, 0x2F);
    case 4: return QColor(0x47, 0x87, 0xF0);
    default: return QColor(0xFF, 0xFF, 0xFF);
    }
}

QColor DeskItem::statusColor(qint64 state) {
    switch (state) {
    case -1: return QColor(0x00, 0x00, 0x00);
    // deskColor() gives white for state 0, so the empty state gets its own grey here; codes 1 to 4
    // share the tile's colour.
    case 0: return QColor(0x86, 0x90, 0x9C);
    default: return deskColor(state);
    }
}

// The seated part is left out at 0 and a capacity of 0 becomes a dash, so 3 guests at a desk with
// no capacity set read "3 / -".
QString DeskItem::guestsText() const {
    QString text;
    if (desk_->diningNum > 0) text = QString::number(desk_->diningNum) + QStringLiteral(" / ");
    text += desk_->holdNum == 0 ? QStringLiteral("-") : QString::number(desk_->holdNum);
    return text;
}

// When both titles are set the merge target wins; the source is named only when there is no target
// title.
QString DeskItem::mergeText() const {
    const QString aim = desk_->mergeDeskAimTitle.value_or(QString());
    const QString from = desk_->mergeDeskFromTitle.value_or(QString());
    if (aim.isEmpty() && from.isEmpty()) return {};
    return t().desk.panel.mergeDeskLabel(aim.isEmpty() ? from : aim);
}

QString DeskItem::bookedText() const {
    // The open flow sets the shared booking's id to 0 when it opens a desk without the booking,
    // which makes this line disappear.
    if (desk_->state != 0 || booking_->id <= 0) return {};
    return deskReserveBookedText(t(), booking_->reserveTime);
}

QString DeskItem::amountText() const { return CurrencyFormat::formatByRef(ProviderScope::of(this), desk_->price); }

void DeskItem::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool empty = desk_->state == 0;
    const QColor fill = deskColor(desk_->state);
    const QColor ink = empty ? KeloColor::text : KeloColor::white;
    QPainterPath frame;
    frame.addRoundedRect(QRectF(rect()), 8, 8);
    p.fillPath(frame, fill);
    // Laid over the fill but under everything drawn later, so a press darkens the background and
    // not the text.
    if (isPressed()) p.fillPath(frame, QColor::fromRgba(0x14000000));
    const int inner = width() - 2 * kTilePadding;

    // Title.
    QFont titleFont = KeloTheme::font(18, 600);
    p.setFont(titleFont);
    p.setPen(ink);
    const QFontMetrics titleMetrics(titleFont);
    p.drawText(QRect(kTilePadding, 10, inner, 26), Qt::AlignLeft | Qt::AlignVCenter,
               titleMetrics.elidedText(desk_->title, Qt::ElideRight, inner));

    if (!empty) {
        const QFont amountFont = KeloTheme::font(16, 600);
        p.setFont(amountFont);
        p.drawText(QRect(kTilePadding, 42, inner, 24), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(amountFont).elidedText(amountText(), Qt::ElideRight, inner));
        const QFont iconFont = keloIconFont(14);
        const QFont countFont = KeloTheme::font(14);
        const QRect row(kTilePadding, 72, inner, 22);
        p.setFont(iconFont);
        p.drawText(QRect(row.left(), row.top(), 16, row.height()), Qt::AlignCenter, KeloIcon::checkCircle.text());
        p.setFont(countFont);
        p.drawText(QRect(row.left() + 20, row.top(), inner / 2 - 20, row.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::number(desk_->orderGoodsNum));
        const QString refunded = QString::number(desk_->refundGoodsNum);
        const int refundWidth = QFontMetrics(countFont).horizontalAdvance(refunded);
        // QRect::right() is left + width - 1, hence the + 1. On a 200 px tile right() is 187, so a
        // 10 px count covers 178 to 187 and its icon 158 to 173, with 4 px between them.
        p.drawText(QRect(row.right() - refundWidth + 1, row.top(), refundWidth, row.height()),
                   Qt::AlignRight | Qt::AlignVCenter, refunded);
        p.setFont(iconFont);
        p.drawText(QRect(row.right() - refundWidth - 19, row.top(), 16, row.height()), Qt::AlignCenter,
                   KeloIcon::closeCircle2.text());
    } else if (const QString booked = bookedText(); !booked.isEmpty()) {
        const QFont bookedFont = KeloTheme::font(13);
        p.setFont(bookedFont);
        p.setPen(booking_->isAboutToExpire ? KeloColor::danger : kTileBookedGrey);
        p.drawText(QRect(kTilePadding, 44, inner, 20), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(bookedFont).elidedText(booked, Qt::ElideRight, inner));
    }

    // Footer: guests on the left, the merge label on the right.
    const QRect footer(0, height() - kTileFooter, width(), kTileFooter);
    // The strip is the frame's own lower part: a union of a rounded rect and a
    // square top left seams of double-painted edge pixels at the sides.
    QPainterPath strip;
    strip.addRect(QRectF(footer));
    p.fillPath(frame.intersected(strip), empty ? kTileFooterOnWhite : kTileFooterOnColour);
    // Set again because the booking line may have left the pen red or grey.
    p.setPen(ink);
    p.setFont(keloIconFont(14));
    p.drawText(QRect(kTilePadding, footer.top(), 16, footer.height()), Qt::AlignCenter, KeloIcon::user.text());
    const QFont footFont = KeloTheme::font(14);
    p.setFont(footFont);
    const QFontMetrics footMetrics(footFont);
    const QString guests = guestsText();
    // The 20 px are the icon and its gap. The cap keeps a long guest text inside the padding.
    const int guestsWidth = std::min(footMetrics.horizontalAdvance(guests) + 2, inner - 20);
    p.drawText(QRect(kTilePadding + 20, footer.top(), guestsWidth, footer.height()), Qt::AlignLeft | Qt::AlignVCenter,
               guests);
    if (const QString merge = mergeText(); !merge.isEmpty()) {
        // With inner 176 and a guest text of 40 px this leaves 108 px for the label, which starts
        // 8 px after the guests. At 12 px or less the label is dropped.
        const int room = inner - 20 - guestsWidth - 8;
        if (room > 12)
            p.drawText(QRect(width() - kTilePadding - room, footer.top(), room, footer.height()),
                       Qt::AlignRight | Qt::AlignVCenter, footMetrics.elidedText(merge, Qt::ElideRight, room));
    }
}

// The run is a child of the provider scope, not of this tile, and holds the tile through a
// QPointer; with no scope the tap does nothing.
void DeskItem::onTap() { runDeskOpenFlow(this); }

}  // namespace kelo

#include "moc_desk_item.cpp"
