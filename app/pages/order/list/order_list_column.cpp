/*
 * Paints the order column: a list of order cards, each in a row that slides aside to uncover a
 * void pane, with an optional print banner on top and a footer line below. OrderList hands
 * KeloListview callbacks that build, key and refresh an entry by its index, and they must agree on
 * one layout: banner, orders, footer. The data lives in the holders' list, detail and request
 * notifiers, whose change signals lead back to rebuild or to the highlight. A tap on a card
 * fetches its detail. A swipe opens the pane, and a tap there leads through the dialog to an edit
 * of the list's rows, which notify announces.
 */
#include "pages/order/list/order_list_column.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/order/list/order_batch_print.h"
#include "pages/order/detail/order_detail_rp.h"
#include "pages/order/dialogs/order_nullify_dialog.h"
#include "pages/order/widgets/operator/order_operator.h"
#include "pages/order/state/order_list_state.h"
#include "pages/order/models/order_code_tables.h"
#include "pages/order/ui/order_platform_icons.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_pull_refresh.h"
#include "widgets/common/kelo_theme.h"

#include <QApplication>
#include <QHash>
#include <QMouseEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace kelo {

namespace {

const QColor kOrderOrange{0xED, 0x7B, 0x2F};
const QColor kOrderGreen{0x00, 0xA8, 0x70};
const QColor kOrderYellow{0xFF, 0xA8, 0x00};
const QColor kOrderCardBorder{0xE5, 0xE6, 0xEB};
const QColor kOrderColumnFill{0xF2, 0xF5, 0xF8};
const QColor kOrderBookingFill{0xFE, 0xF3, 0xE6};
const QColor kOrderDeskFill{0x47, 0x87, 0xF0};
const QColor kOrderVoidGrey{0xC9, 0xCD, 0xD4};

// Whether the row's amount is what was paid: an order past waiting for
// its payment that was paid. A pay-later table's order is made before it
// is paid, and until then its amount is what is due.
bool orderRowShowsPaid(const OrderListItem& row) { return row.state != 0 && row.isPaid; }

// What the source tag in the card's third line is drawn with. The default icon colour is white at
// alpha 0xE6, about 90 % opaque (230 / 255).
struct OrderSourceMark {
    KeloGlyph icon;
    QColor colour;
    QColor iconColour = QColor::fromRgba(0xE6FFFFFF);
};

// A takeout platform wins over the order channel, and an unset vazovevSource counts as 0. With
// nullopt the card draws no tag and leaves its room to the buyer's text.
std::optional<OrderSourceMark> orderSourceMark(const OrderListItem& row) {
    const qint64 platform = row.vazovevSource.value_or(0);
    if (platform > 0) {
        // A platform the icon table does not know still gets a tag, with this icon and yellow.
        OrderSourceMark m{vazovevTakeoutIcon(platform).value_or(KeloIcon::thirdMeituan), QColor(0xF5, 0xC9, 0x1D)};
        // fromRgba takes the alpha from the top byte, so the theme value must carry one: 0xFF in
        // front is opaque, 0x00 would draw nothing.
        if (const auto theme = vazovevTakeoutTheme(platform)) m.colour = QColor::fromRgba(*theme);
        if (platform == 9) m.iconColour = KeloColor::text;
        else m.iconColour = Qt::white;
        return m;
    }
    // A channel without a case of its own, 2 for example, gets the assistant mark, so a new number
    // still shows a tag; 0 is the one channel without.
    switch (row.orderChannel) {
        case 0: return std::nullopt;
        case 1: return OrderSourceMark{KeloIcon::wxApp, QColor(155, 77, 255)};
        case 3: return OrderSourceMark{KeloIcon::checkStand, KeloColor::accent};
        case 4: return OrderSourceMark{KeloIcon::posPal, KeloColor::accent};
        case 5: return OrderSourceMark{KeloIcon::alipay, QColor(0x3C, 0x8C, 0xFC)};
        case 13: return OrderSourceMark{KeloIcon::douyin, Qt::black};
        default: return OrderSourceMark{KeloIcon::assistant, KeloColor::accent};
    }
}

// The buyers' pictures the cards draw, fetched once per address through the
// picture backend and kept for the process (a page holds few buyers; a
// failed address is not asked again). Null while loading, for none, or when
// it failed: the card then draws the default picture.
QImage orderBuyerAvatar(const QString& path, QWidget* card) {
    static QHash<QString, QImage> loaded;
    // The cards that asked while an address is being fetched. They are weak pointers, since a card
    // may be deleted before the answer comes.
    static QHash<QString, QList<QPointer<QWidget>>> waiting;
    if (path.isEmpty()) return {};
    const QString resolved = KeloImage::getOssImgPath(path);
    // A hit may be a null image stored after a failure, hence the test on the iterator and not on
    // the image.
    if (const auto it = loaded.constFind(resolved); it != loaded.constEnd()) return *it;
    // Anything but a network address is read at once, inside the paint call. A path such as
    // assets/a.png becomes :assets/a.png, which Qt reads from the compiled-in resources.
    if (KeloImage::sourceOf(resolved) != KeloImageSource::network) {
        QImage local(resolved.startsWith(u"assets/") ? u':' + resolved : resolved);
        loaded.insert(resolved, local);
        return local;
    }
    const KeloImageBackend& backend = KeloImage::backend();
    // Nothing is stored or queued here, so a later paint asks again once the backend can fetch.
    if (!backend.fetch) return {};
    // The queue's length tells who starts the fetch: the first card makes it 1 and goes on, a
    // second makes it 2 and just waits. A card that repaints meanwhile is queued twice, which
    // costs one more update().
    auto& cards = waiting[resolved];
    cards.append(QPointer<QWidget>(card));
    if (cards.size() > 1) return {};
    // The context is the application and not the card: the answer fills a cache shared by the
    // cards and must arrive even if the card that asked is gone.
    backend.fetch(QUrl(resolved)).then(qApp, [resolved](const Result<QByteArray>& r) {
        QImage image;
        if (r.ok()) image.loadFromData(r.value());
        // Stored before the cards are told, so that their repaint finds the image and does not
        // queue again.
        loaded.insert(resolved, image);
        for (const QPointer<QWidget>& c : waiting.take(resolved))
            if (c) c->update();
    });
    return {};
}

// The weight is on the scale of QFont::Weight, 400 regular and 700 bold; setWeight takes the enum,
// hence the cast.
QFont orderCardFont(qreal px, int weight) {
    QFont f = KeloTheme::font(px);
    f.setWeight(QFont::Weight(weight));
    return f;
}

// A 24 × 24 tag with a letter or an icon.
void paintOrderTag(QPainter& p, const QRect& r, const QColor& fill, const QString& letter,
                   std::optional<KeloGlyph> icon = std::nullopt, const QColor& fg = QColor::fromRgba(0xE6FFFFFF)) {
    p.setPen(Qt::NoPen);
    // An invalid colour, as orderTypeTagColor gives for an unlisted type, falls back to the
    // accent.
    p.setBrush(fill.isValid() ? fill : KeloColor::accent);
    p.drawRoundedRect(r, 2, 2);
    p.setPen(fg);
    if (icon) {
        // The glyph is inset by 4 on each side (4 + 16 + 4 = 24). When there is an icon the letter
        // is ignored.
        paintKeloGlyph(p, QRectF(r.x() + 4, r.y() + 4, 16, 16), *icon, fg);
    } else {
        p.setFont(orderCardFont(12, 700));
        p.drawText(r, Qt::AlignCenter, letter);
    }
}

}  // namespace

// 99 and 999 are the values under which paintEvent asks for the splice and the group-meal tag,
// which stand beside the tag of the order's own type. An unlisted type gives an invalid colour.
QColor orderTypeTagColor(qint64 orderType) {
    switch (orderType) {
        case 0: return kOrderGreen;
        case 1:
        case 5:
        case 6:
        case 99: return kOrderOrange;
        case 2:
        case 4:
        case -1:
        case 999: return KeloColor::accent;
        case 3: return kOrderYellow;
        default: return {};
    }
}

// The first match wins, so the order of the tests is the priority: an abnormal refund, then
// reverse checkout, then a takeout refund request, then the row's own text, which may be empty.
// With abnormalType 2 and reverseCheckoutOrderType 1 the result is refundAbnormal.
QString orderReasonText(const OrderListItem& row) {
    const auto& tr = t().order.list;
    const qint64 abnormal = row.abnormalType.value_or(0);
    if (abnormal == 1) return tr.refundProcessing;
    if (abnormal == 2 || abnormal == 3) return tr.refundAbnormal;
    if (row.reverseCheckoutOrderType == 1) return tr.oldOrder;
    if (row.reverseCheckoutOrderType != 0) return tr.newOrder;
    if (row.vazovevSource.value_or(0) > 0 && row.vazovevOrderApplyRefund.value_or(0) == 1) return tr.refundRequest;
    return row.stateReasonText;
}

// A voided order (isNullify not 0) still passes, so its pane can say that it is voided. Here an
// unset vazovevSource refuses, unlike in orderSourceMark, where unset counts as 0.
bool orderCanOfferNullify(const OrderListItem& row, bool hasNullifyPermission) {
    return hasNullifyPermission && row.state != 0 && (row.canNullify == 1 || row.isNullify != 0) &&
           row.vazovevSource.has_value() && *row.vazovevSource == 0;
}

// An empty result means no booking, on which the card falls back to the table's name.
QString orderBookingLineText(const OrderListItem& row) {
    // Shorter texts than the usual date forms are shown whole.
    if (row.isGoodsBooking == 1) {
        // Drops the year and its dash: yyyy-05-09 becomes 05-09, then 05/09.
        QString day = row.goodsBookingDate.size() > 5 ? row.goodsBookingDate.mid(5) : row.goodsBookingDate;
        day.replace(u'-', u'/');
        // The space makes the result non-empty even when both fields are empty, so a goods booking
        // keeps its tag on the card.
        return day + u' ' + row.goodsBookingTimeInterval;
    }
    if (row.takeType == 1) {
        // A lone dash is not empty: the card still draws the booking tag, with the dash beside it.
        if (row.bookTime == u"-") return row.bookTime;
        // A group meal keeps at most 17 characters after the year; other orders keep the whole
        // rest.
        if (row.isGroupMeal == 1) return row.bookTime.size() > 5 ? row.bookTime.mid(5, 17) : row.bookTime;
        return row.bookTime.size() > 5 ? row.bookTime.mid(5) : row.bookTime;
    }
    return {};
}

// ---- the card ----

OrderItemCard::OrderItemCard(const OrderListItem& row, bool selected, QWidget* parent)
    : KeloTapArea(parent), row_(row), selected_(selected) {
    setObjectName(QStringLiteral("orderCard_%1").arg(row.id));
    setFixedSize(kSize);
    // The code cell and long reasons are cut by design.
    setProperty("keloElides", true);
}

// OrderList calls this on the built cards whenever the detail changes; the early return limits the
// repaint to the cards whose highlight really changes.
void OrderItemCard::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    update();
}

// Takes newer data of the same order. The tap handler made in buildEntry and the object name keep
// the first id, so the row of another order must not be put in; entryKey ties an entry to its
// order's id.
void OrderItemCard::setRow(const OrderListItem& row, bool selected) {
    row_ = row;
    selected_ = selected;
    update();
}

QColor OrderItemCard::borderColor() const { return selected_ ? KeloColor::accent : kOrderCardBorder; }
QColor OrderItemCard::fillColor() const { return selected_ ? KeloColor::selectedFill : KeloColor::white; }

// The card's strings in reading order, chosen by the same conditions as in paintEvent but uncut
// and without the tag letters. A change to one must be made in the other.
QStringList OrderItemCard::texts() const {
    QStringList out;
    const auto& tr = t().order.list;
    if (!(row_.orderType == 4 && row_.code.isEmpty())) out << (row_.orderType == 3 ? row_.payCodeName : row_.code);
    out << orderReasonText(row_);
    // Cuts year and seconds: yyyy-05-09 18:30:00 gives 05-09 18:30, the 11 characters from
    // position 5. The two leading spaces are the gap to the reason, and paintEvent measures them
    // with the text.
    out << (QStringLiteral("  ") + (row_.createTime.size() >= 16 ? row_.createTime.mid(5, 11) : row_.createTime));
    out << orderStateText(row_.orderType, row_.state);
    out << row_.areaCodeTitle;
    const QString booking = orderBookingLineText(row_);
    if (!booking.isEmpty()) out << booking;
    else if (!row_.storeDeskTitle.isEmpty()) out << tr.tableName(row_.storeDeskTitle);
    out << (orderRowShowsPaid(row_) ? tr.paymentAmount : tr.amountDue)
        << CurrencyFormat::formatByRef(ProviderScope::of(this), row_.shouldPrice);
    if (row_.buyInfo.memberId > 0 || row_.vazovevSource.value_or(0) > 0) out << row_.buyInfo.mobile;
    // Long numbers show their last six characters: 123456789 gives 456789.
    out << tr.orderNoShort(row_.orderNo.size() > 6 ? row_.orderNo.right(6) : row_.orderNo);
    return out;
}

// The lines are laid out by two cursors, x moving right and rx or amountLeft bounding from the
// right. Texts of fixed importance are measured first, and one flexible text per line gets what is
// left between them, so the order of the steps is part of the layout.
void OrderItemCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // With antialiasing a 1 px pen is sharp when its centre lies on a half pixel; without the
    // inset the border would also be cut at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(borderColor(), 1));
    p.setBrush(fillColor());
    p.drawRoundedRect(box, 6, 6);
    const auto& tr = t().order.list;
    const int left = 12, right = width() - 12;

    // First line: tags, code, then reason, time and state from the right.
    int x = left;
    const int y1 = 12;
    // Draws a tag and moves x on by 24 plus a gap of 4. With all three tags the code starts at 12
    // + 3 × 28 = 96.
    auto tag = [&](const QColor& c, const QString& letter) {
        paintOrderTag(p, QRect(x, y1, 24, 24), c, letter);
        x += 28;
    };
    if (row_.isSpliceOrder == 1) tag(orderTypeTagColor(99), orderTypeTagText(99));
    if (row_.isGroupMeal == 1) tag(orderTypeTagColor(999), orderTypeTagText(999));
    const QString typeTag = orderTypeTagText(row_.orderType);
    if (!typeTag.isEmpty()) tag(orderTypeTagColor(row_.orderType), typeTag);
    const QFont bold16 = orderCardFont(16, 700);
    const QFont bold14 = orderCardFont(14, 700);
    const QFont regular14 = orderCardFont(14, 400);
    if (!(row_.orderType == 4 && row_.code.isEmpty())) {
        const QString code = row_.orderType == 3 ? row_.payCodeName : row_.code;
        p.setFont(bold16);
        p.setPen(KeloColor::text);
        p.drawText(QRect(x, y1, 80, 24), Qt::AlignLeft | Qt::AlignVCenter, keloElide(bold16, code, 80));
        // The reason may use what the code leaves of its cell.
        x += std::min(keloTextWidth(bold16, code), 80) + 8;
    }
    // State and time are drawn uncut, from the right edge inwards. The reason comes last because
    // it is the one that shrinks, and with 8 px or less it is left out.
    int rx = right;
    const QString state = orderStateText(row_.orderType, row_.state);
    const int stateW = keloTextWidth(bold14, state);
    p.setFont(bold14);
    p.setPen(KeloColor::text);
    p.drawText(QRect(rx - stateW, y1, stateW, 24), Qt::AlignRight | Qt::AlignVCenter, state);
    rx -= stateW + 4;
    const QString time = QStringLiteral("  ") + (row_.createTime.size() >= 16 ? row_.createTime.mid(5, 11) : row_.createTime);
    const int timeW = keloTextWidth(regular14, time);
    p.setFont(regular14);
    p.setPen(KeloColor::secondaryText);
    p.drawText(QRect(rx - timeW, y1, timeW, 24), Qt::AlignRight | Qt::AlignVCenter, time);
    rx -= timeW;
    const QString reason = orderReasonText(row_);
    if (!reason.isEmpty() && rx - x > 8) {
        const int w = rx - x;
        // A longer (English) reason is drawn a little smaller before it is cut.
        const QFont reasonFont = keloFitFont(bold14, reason, w, 11);
        p.setFont(reasonFont);
        // Orange marks a refund still in process, the case orderReasonText tests first; the other
        // reasons take the danger colour.
        p.setPen(row_.abnormalType.value_or(0) == 1 ? kOrderOrange : KeloColor::danger);
        p.drawText(QRect(x, y1, w, 24), Qt::AlignRight | Qt::AlignVCenter, keloElide(reasonFont, reason, w));
    }

    // Second line: pickup point, booking or table, the amount at the right.
    const int y2 = 46;
    x = left;
    const QFont regular13 = orderCardFont(13, 400);
    if (!row_.areaCodeTitle.isEmpty()) {
        // The pickup point gets 90 px at most, which keeps room for the booking or table text
        // behind it.
        const int w = std::min(keloTextWidth(regular13, row_.areaCodeTitle), 90);
        p.setFont(regular13);
        p.setPen(KeloColor::text);
        p.drawText(QRect(x, y2, w, 24), Qt::AlignLeft | Qt::AlignVCenter, keloElide(regular13, row_.areaCodeTitle, w));
        x += w + 6;
    }
    const QString label = orderRowShowsPaid(row_) ? tr.paymentAmount : tr.amountDue;
    const QString amount = CurrencyFormat::formatByRef(ProviderScope::of(this), row_.shouldPrice);
    const int amountW = keloTextWidth(bold14, amount);
    const int labelW = keloTextWidth(regular13, label);
    // The amount and its label are measured before the middle text, which must yield to them. With
    // right 300, amount 60 and label 50 this is 190; with x at 40 the middle text gets 190 - 6 -
    // 40 = 144.
    const int amountLeft = right - amountW - labelW;
    const QString booking = orderBookingLineText(row_);
    QString mid;
    // A booking hides the table: an order with both shows the booking.
    if (!booking.isEmpty()) {
        paintOrderTag(p, QRect(x, y2, 24, 24), kOrderBookingFill, tr.bookingTag, std::nullopt, kOrderOrange);
        x += 28;
        mid = booking;
    } else if (!row_.storeDeskTitle.isEmpty()) {
        paintOrderTag(p, QRect(x, y2, 24, 24), kOrderDeskFill, tr.deskTag, std::nullopt, Qt::white);
        x += 28;
        mid = tr.tableName(row_.storeDeskTitle);
    }
    // The tag is already drawn at this point, so in a narrow gap it stands without its text.
    if (!mid.isEmpty() && amountLeft - 6 - x > 8) {
        const int w = amountLeft - 6 - x;
        p.setFont(regular13);
        p.setPen(KeloColor::text);
        p.drawText(QRect(x, y2, w, 24), Qt::AlignLeft | Qt::AlignVCenter, keloElide(regular13, mid, w));
    }
    p.setFont(regular13);
    p.setPen(KeloColor::secondaryText);
    p.drawText(QRect(amountLeft, y2, labelW, 24), Qt::AlignLeft | Qt::AlignVCenter, label);
    p.setFont(bold14);
    p.setPen(KeloColor::danger);
    p.drawText(QRect(right - amountW, y2, amountW, 24), Qt::AlignRight | Qt::AlignVCenter, amount);

    // The dotted line between the second and the third line.
    QPen dots(kOrderCardBorder, 1, Qt::CustomDashLine);
    // Dash lengths count in pen widths, here 3 px on and 3 px off.
    dots.setDashPattern({3, 3});
    p.setPen(dots);
    // At 82.5 the line fills one pixel row; at 82 antialiasing would spread it over two.
    p.drawLine(QPointF(left, 82.5), QPointF(right, 82.5));

    // Third line: the buyer, the source tag and the short order number.
    const int y3 = 91;
    x = left;
    const QString shortNo = tr.orderNoShort(row_.orderNo.size() > 6 ? row_.orderNo.right(6) : row_.orderNo);
    const int noW = keloTextWidth(regular13, shortNo);
    rx = right - noW;
    p.setFont(regular13);
    p.setPen(KeloColor::secondaryText);
    p.drawText(QRect(rx, y3, noW, 24), Qt::AlignRight | Qt::AlignVCenter, shortNo);
    rx -= 4;
    if (const auto mark = orderSourceMark(row_)) {
        rx -= 24;
        paintOrderTag(p, QRect(rx, y3, 24, 24), mark->colour, QString(), mark->icon, mark->iconColour);
        rx -= 6;
    }
    // A buyer is shown for a member or a takeout order; for others the left of the line stays
    // empty.
    if (row_.buyInfo.memberId > 0 || row_.vazovevSource.value_or(0) > 0) {
        // Made on the first paint that needs it and then kept: a QPixmap needs the running
        // application, so it cannot be a file-level constant.
        static const QPixmap fallback(QStringLiteral(":/assets/images/common/default.usr.png"));
        // May be null now; orderBuyerAvatar then remembers this card and calls its update() when
        // the picture is in.
        const QImage avatar = orderBuyerAvatar(row_.buyInfo.avatar, this);
        QPainterPath clip;
        clip.addEllipse(QRectF(x, y3 + 2, 20, 20));
        // The round clip must end with the picture, or the mobile number drawn after it would be
        // cut away.
        p.save();
        p.setClipPath(clip);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRect box(x, y3 + 2, 20, 20);
        // Cover scaling may reach beyond the box for a picture that is not square; the clip trims
        // the rest.
        if (avatar.isNull()) p.drawPixmap(box, fallback);
        else p.drawImage(KeloImage::fitRect(KeloBoxFit::cover, avatar.size(), QRectF(box)), avatar);
        p.restore();
        x += 26;
        const int w = std::max(0, rx - x);
        p.setFont(regular13);
        p.setPen(KeloColor::text);
        p.drawText(QRect(x, y3, w, 24), Qt::AlignLeft | Qt::AlignVCenter, keloElide(regular13, row_.buyInfo.mobile, w));
    }
}

// ---- the swipe row ----

OrderSwipeRow::OrderSwipeRow(OrderItemCard* card, bool offerNullify, bool nullified, QWidget* parent)
    : QWidget(parent), card_(card) {
    setFixedSize(OrderItemCard::kSize);
    // The row becomes the card's parent and moves it by its position, so the card must not be put
    // into a layout here.
    card_->setParent(this);
    slide_ = new QPropertyAnimation(card_, "pos", this);
    slide_->setDuration(kSlideMs);
    slide_->setEasingCurve(QEasingCurve::OutCubic);
    // Closed, the pane is hidden: the card's rounded corners would show its colour.
    connect(slide_, &QPropertyAnimation::finished, this, [this] {
        // During a slide the pane is visible in both directions; its final state is set here. The
        // pane may have been deleted while the card was sliding, hence the test.
        if (action_) action_->setVisible(open_);
    });
    // Comes last because it ends in place(), which needs slide_.
    setNullifyAction(offerNullify, nullified);
}

// The void pane follows the order in place: the row, and a press on its
// card, stay when the order is voided or the right to void changes.
void OrderSwipeRow::setNullifyAction(bool offer, bool nullified) {
    if (!offer) {
        if (action_) {
            // Closing must come before the delete: without action_ setOpen returns at once, and
            // the card would stay pushed aside.
            setOpen(false);
            card_->removeEventFilter(this);
            // The label is a child of the pane and goes with it, so both pointers are cleared.
            delete action_;
            action_ = nullptr;
            actionText_ = nullptr;
        }
        return;
    }
    if (!action_) {
        action_ = new KeloTapArea(this);
        action_->setObjectName(QStringLiteral("orderNullifyAction"));
        action_->setAutoFillBackground(true);
        // The row lies on the list's viewport, whose base role would fill the pane white.
        action_->setBackgroundRole(QPalette::Window);
        auto* v = new QVBoxLayout(action_);
        v->setContentsMargins(2, 0, 2, 0);
        actionText_ = keloLabel(QString(), 14, 400, Qt::white, action_);
        actionText_->setAlignment(Qt::AlignCenter);
        actionText_->setWordWrap(true);
        v->addWidget(actionText_);
        // Below the card in the stacking order, so the closed card covers it.
        action_->lower();
        connect(action_, &KeloTapArea::tapped, this, [this] {
            // On a voided order the pane is a mere notice and its tap does nothing.
            if (!nullified_) emit nullifyTapped();
        });
        card_->installEventFilter(this);
        nullified_ = !nullified;  // so the look below is set
    }
    if (nullified_ != nullified) {
        nullified_ = nullified;
        QPalette pal = action_->palette();
        pal.setColor(QPalette::Window, nullified ? kOrderVoidGrey : KeloColor::danger);
        action_->setPalette(pal);
        actionText_->setText(nullified ? t().order.list.nullified : t().order.list.nullify);
    }
    // A pane just made has no geometry yet, and its visibility has to follow open_.
    place();
}

// Without a pane nothing opens, so a drag cannot uncover an empty strip. The signal is sent for
// opening alone: OrderList answers it by closing another row, and that close sends nothing back.
void OrderSwipeRow::setOpen(bool open) {
    if (!action_ || open_ == open) return;
    open_ = open;
    place();
    if (open_) emit opened(this);
}

void OrderSwipeRow::resizeEvent(QResizeEvent*) { place(); }

// The pane takes 24 % of the width in whole pixels at the right edge, and the open card stands
// that far to the left: a width of 300 gives 72 and a card at -72.
void OrderSwipeRow::place() {
    const int pane = width() * 24 / 100;
    if (action_) action_->setGeometry(width() - pane, 0, pane, height());
    const QPoint target(open_ ? -pane : 0, 0);
    // A hidden row or a card already in place is set without a slide. Stopping an animation does
    // not emit finished, so the pane's visibility is set here too.
    if (!isVisible() || card_->pos() == target) {
        slide_->stop();
        card_->move(target);
        if (action_) action_->setVisible(open_);
        return;
    }
    if (action_) action_->show();
    // The card slides to its place, as a finger would leave it.
    slide_->stop();
    // Starting from where the card is now lets a slide that is turned round halfway go back
    // without a jump.
    slide_->setStartValue(card_->pos());
    slide_->setEndValue(target);
    slide_->start();
}

// Installed on the card together with the pane, so cards without one keep their mouse events to
// themselves.
bool OrderSwipeRow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != card_) return false;
    // A mostly horizontal drag over the card opens (left) or closes (right) the action.
    switch (event->type()) {
        // Global positions, because the card itself moves under the pointer while it slides.
        case QEvent::MouseButtonPress: press_ = static_cast<QMouseEvent*>(event)->globalPosition().toPoint(); break;
        case QEvent::MouseButtonRelease: {
            if (!press_) break;
            const QPoint d = static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - *press_;
            press_.reset();
            // More than 24 px sideways and more than twice the vertical way: (-40, 15) opens,
            // since 40 > 30; (-40, 25) does not, since 40 < 50, and the release goes on to the
            // card.
            if (std::abs(d.x()) > 24 && std::abs(d.x()) > 2 * std::abs(d.y())) {
                setOpen(d.x() < 0);
                // Swallows the release, so the card does not receive the end of a swipe as the end
                // of a press.
                return true;
            }
            break;
        }
        default: break;
    }
    return false;
}

// ---- the column ----

OrderList::OrderList(OrderListHolders* holders, std::optional<qint64> orderType, bool showBanner, QWidget* parent)
    : QWidget(parent), holders_(holders), orderType_(orderType), bannerFlag_(showBanner) {
    setObjectName(QStringLiteral("orderList"));
    setFixedWidth(kWidth);
    stack_ = new QStackedLayout(this);
    // The extent is the card's height plus the 8 px bottom margin that buildEntry puts under a
    // row; the two must change together.
    list_ = new KeloListview({.padding = QMargins(12, 12, 12, 12), .itemBuilder = [this](int i) { return buildEntry(i); },
                              .itemExtent = OrderItemCard::kSize.height() + 8,
                              .itemKey = [this](int i) { return entryKey(i); },
                              .itemUpdater = [this](QWidget* w, int i) { updateEntry(w, i); }},
                             this);
    list_->setObjectName(QStringLiteral("orderListKey"));
    empty_ = new KeloNoData({.text = t().order.list.empty,
                             .textFont = KeloTheme::font(16),
                             .textColor = KeloColor::secondaryText,
                             .image = QStringLiteral("assets/images/order/empty.order.png"),
                             .imageSize = {90, 100}},
                            this);
    auto* emptyHost = new QWidget(this);
    auto* ev = new QVBoxLayout(emptyHost);
    ev->setContentsMargins(0, 0, 0, 40);  // 20 above the centre
    ev->addStretch(1);
    ev->addWidget(empty_, 0, Qt::AlignHCenter);
    ev->addStretch(1);
    // The order counts: rebuild picks 0 for the list and 1 for the empty page.
    stack_->addWidget(list_);
    stack_->addWidget(emptyHost);
    if (holders_) {
        holders_->list()->attachScroll(list_->scrollController());
        connect(holders_->list(), &Notifier::changed, this, &OrderList::rebuild);
        // The highlight follows the selected order; the cards stay (one of
        // them may be the one being tapped).
        connect(holders_->detail(), &Notifier::changed, this, [this] {
            const qint64 selected = holders_ ? holders_->detail()->orderId() : 0;
            list_->forEachBuiltItem([selected](int, QWidget* w) {
                if (auto* row = w->findChild<OrderSwipeRow*>()) row->card()->setSelected(row->card()->orderId() == selected);
            });
        });
        // The query decides whether the banner stands on top, so its changes alter the number of
        // entries as well.
        connect(holders_->req(), &Notifier::changed, this, &OrderList::rebuild);
    }
    connect(list_, &KeloListview::loadMore, this, [this] {
        if (holders_) (void)holders_->list()->fetch();
    });

    // Pulling the list down reloads it from page 1.
    refresher_ = new KeloPullRefresh(
        list_,
        [this]() -> Future<bool> {
            if (!holders_) return Future<bool>::ready(false);
            // A failed request and an answer of false both end the pull as false.
            return holders_->list()->reFetch().map([](const Result<bool>& r) { return r && *r; });
        },
        kPullDistance);
    // An open row closes when the list moves.
    connect(list_->scrollController(), &QScrollBar::valueChanged, this, [this] {
        if (openRow_) openRow_->setOpen(false);
    });
    // The banner and the void action take their texts when they are made.
    onLocaleChanged(this, [this](const Translations&) {
        // rebuild keeps entries whose keys are unchanged, and with them their old texts, so the
        // reset has to follow.
        rebuild();
        list_->reset();
    });
    rebuild();
}

bool OrderList::isRefreshing() const { return refresher_->state() != KeloPullRefresh::State::idle; }
QWidget* OrderList::refreshIndicator() const { return refresher_; }

void OrderList::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The first load after the first frame, with the column's order type.
    if (started_ || !holders_) return;
    // Set before the call is queued, so showing the column again does not load a second time.
    started_ = true;
    QPointer<OrderList> self(this);
    QMetaObject::invokeMethod(this, [self] {
        // The holders are tested again, as they may have gone between the show event and this
        // call.
        if (self && self->holders_) (void)self->holders_->list()->reFetch(self->orderType_);
    }, Qt::QueuedConnection);
}

void OrderList::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kOrderColumnFill);
    p.fillRect(QRect(width() - 1, 0, 1, height()), KeloColor::separator);
}

// The banner stands for a single day: both ends of the span must fall on one date. 00:00 to 23:59
// of a day shows it, an end at 00:00 of the next day does not. entryKey and buildEntry read
// timeSpan without a test and rely on this one.
bool OrderList::showsBanner() const {
    if (!bannerFlag_ || !holders_) return false;
    const auto& span = holders_->req()->state().timeSpan;
    if (!span || span->size() < 2) return false;
    return (*span)[0].date() == (*span)[1].date();
}

// Also the shift between entry and row: with the banner, entry 1 is row 0.
int OrderList::bannerCount() const { return showsBanner() ? 1 : 0; }

QString OrderList::footerText() const {
    return holders_ && holders_->list()->hasMore() ? t().order.list.loadingMore : t().order.list.noMore;
}

void OrderList::rebuild() {
    const int rows = holders_ ? int(holders_->list()->state().size()) : 0;
    // Without rows the empty page replaces the whole list, banner and footer included, and the
    // list's entries are left as they are until rows come.
    stack_->setCurrentIndex(rows == 0 ? 1 : 0);
    if (rows == 0) return;
    // A page, a patch or a new query: the cards of orders that stay are kept
    // (one may be swiped open or pressed).
    list_->updateItems(bannerCount() + rows + 1);
}

// The key decides whether an entry is kept. An order's key is its id alone, so its card survives a
// move to another index; the banner's holds the time type and the day, so another day makes a new
// banner.
QString OrderList::entryKey(int index) const {
    if (!holders_) return QString::number(index);
    const auto& rows = holders_->list()->state();
    const int banner = bannerCount();
    if (banner && index == 0) {
        const OrderListReq& q = holders_->req()->state();
        return QStringLiteral("banner:%1:%2").arg(q.timeType).arg((*q.timeSpan)[0].date().toString(Qt::ISODate));
    }
    const int r = index - banner;
    if (r >= rows.size()) return QStringLiteral("footer");
    // The void pane is updated in place (OrderSwipeRow::setNullifyAction).
    return QStringLiteral("order:%1").arg(rows[r].id);
}

// Without a scope or permissions the answer is no. It is worked out anew on each build and update,
// so a changed right reaches a row with its next update.
bool OrderList::offersNullify(const OrderListItem& row) const {
    ProviderScope* scope = holders_ ? holders_->scope() : nullptr;
    const AccountPermRp* perms = scope ? scope->read(accountPermRpProvider) : nullptr;
    return orderCanOfferNullify(row, perms && perms->has(QStringLiteral("CheckstandOrder.nullify")));
}

// Refreshes a kept entry. The footer is known by its object name. The banner holds no swipe row
// and is left alone, since its key changes with the time type or the day.
void OrderList::updateEntry(QWidget* item, int index) {
    if (!holders_) return;
    if (auto* footer = qobject_cast<QLabel*>(item); footer && footer->objectName() == u"orderListFooter") {
        footer->setText(footerText());
        return;
    }
    auto* swipe = item->findChild<OrderSwipeRow*>();
    const int r = index - bannerCount();
    const auto& rows = holders_->list()->state();
    if (!swipe || r < 0 || r >= rows.size()) return;
    swipe->card()->setRow(rows[r], holders_->detail()->orderId() == rows[r].id);
    swipe->setNullifyAction(offersNullify(rows[r]), rows[r].isNullify == 1);
}

QWidget* OrderList::buildEntry(int index) {
    if (!holders_) return new QWidget;
    const auto& rows = holders_->list()->state();
    const int banner = bannerCount();
    if (banner && index == 0) {
        const OrderListReq& q = holders_->req()->state();
        auto* wrap = new QWidget;
        auto* v = new QVBoxLayout(wrap);
        v->setContentsMargins(0, 0, 0, 8);
        v->addWidget(new OrderBatchPrintBanner(q.timeType, (*q.timeSpan)[0].date().toString(QStringLiteral("yyyy-MM-dd")), q));
        return wrap;
    }
    const int r = index - banner;
    if (r >= rows.size()) {
        auto* footer = keloLabel(footerText(), 14, 400, KeloColor::secondaryText, nullptr);
        footer->setObjectName(QStringLiteral("orderListFooter"));
        footer->setAlignment(Qt::AlignCenter);
        footer->setFixedHeight(40);
        return footer;
    }
    const OrderListItem& row = rows[r];
    const bool selected = holders_->detail()->orderId() == row.id;
    auto* card = new OrderItemCard(row, selected);
    // The handlers below outlive this call while the list's rows may be replaced, so they capture
    // the id and not the reference.
    const qint64 id = row.id;
    connect(card, &KeloTapArea::tapped, this, [this, id] {
        if (holders_) (void)holders_->detail()->fetch(id);
    });
    auto* swipe = new OrderSwipeRow(card, offersNullify(row), row.isNullify == 1);
    swipe->setObjectName(QStringLiteral("%1_%2").arg(id).arg(index));
    // Keeps one row open at a time: opening B closes A, then B is remembered.
    connect(swipe, &OrderSwipeRow::opened, this, [this](OrderSwipeRow* opened) {
        if (openRow_ && openRow_ != opened) openRow_->setOpen(false);
        openRow_ = opened;
    });
    // The row may have moved since it was made: its index is looked up on the tap.
    connect(swipe, &OrderSwipeRow::nullifyTapped, this, [this, id] {
        if (!holders_) return;
        const auto& rows = holders_->list()->state();
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].id == id) nullifyRow(i);
    });
    auto* wrap = new QWidget;
    auto* v = new QVBoxLayout(wrap);
    v->setContentsMargins(0, 0, 0, 8);
    v->addWidget(swipe);
    return wrap;
}

// Looks through the built entries only, so the result is null for an order that is in the list but
// has no widget at the moment.
OrderSwipeRow* OrderList::rowFor(qint64 orderId) const {
    OrderSwipeRow* found = nullptr;
    list_->forEachBuiltItem([&](int, QWidget* w) {
        if (auto* row = w->findChild<OrderSwipeRow*>())
            if (row->card()->orderId() == orderId) found = row;
    });
    return found;
}

void OrderList::nullifyRow(int index) {
    if (!holders_ || index < 0 || index >= holders_->list()->state().size()) return;
    const OrderListItem& row = holders_->list()->state()[index];
    // The list may be reloaded while the dialog is open, so the answer finds its order by id and
    // not by index or reference.
    const qint64 id = row.id;
    QPointer<OrderList> self(this);
    showOrderNullifyDialog(this, row).then(this, [self, id](DialogResult r) {
        if (!self || !self->holders_ || r != 1) return;
        for (auto& row : self->holders_->list()->rows())
            if (row.id == id) {
                // The pane stays after this: orderCanOfferNullify accepts a set isNullify even
                // with canNullify at 0, and the pane turns grey with the voided text.
                row.isNullify = 1;
                row.canNullify = 0;
            }
        // Leads through the list's change signal to rebuild, which updates the kept card and its
        // pane.
        self->holders_->list()->notify();
    });
}

}  // namespace kelo

#include "moc_order_list_column.cpp"
