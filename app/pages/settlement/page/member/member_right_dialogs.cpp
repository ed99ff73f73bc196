/*
 * Three dialogs of member benefits for the checkout: the tier benefit, the member cards and the
 * coupons. They read the last confirm answer and the shared request, then hold the cashier's
 * choice locally, so a tap changes the dialog and leaves the order alone. Confirm writes the
 * choice into the request, has the order confirmed again and pops with 1. Cards and coupons share
 * a grid dialog whose subclasses supply the tile contents, the tap and the confirm; a tap or a new
 * answer goes through rebuild(), which refreshes the tiles in place. CouponChoice holds the rules
 * for which coupons go together, apart from the widgets.
 */
#include "pages/settlement/page/member/member_right_dialogs.h"

#include "i18n/translations.h"
#include "provider/provider_scope.h"
#include "utils/decimal.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_lines.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QGridLayout>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QVBoxLayout>

namespace kelo {

namespace {

constexpr int kGridGap = 12;
constexpr int kTileMargin = 20;
constexpr int kCutWidth = 266;
const QColor kTileLight{0xF7, 0xF8, 0xFA};
const QColor kTileGrey{0xE5, 0xE6, 0xEB};
constexpr int kLevelWidth = 346;
constexpr int kLevelHeight = 261;
constexpr qint64 kShippingCoupon = 3;

// Adds up the counts of the goods lines with this key, since the same goods and spec may stand on
// several lines: lines of 2 and 1 give 3. Parts nested under a goods are not looked at, and a key
// with no line gives 0.
qint64 unitsOf(const QList<AssistantConfirmOrderGoods>& goods, const QString& key) {
    qint64 n = 0;
    for (const AssistantConfirmOrderGoods& g : goods)
        if (couponGoodsKey(g.goodsId, g.specId) == key) n += g.total;
    return n;
}

// The emptiness check has to come before first(), which may not be called on an empty list. A
// coupon naming no goods gets an empty key, which disabled() counts under no goods.
QString firstKeyOf(const AssistantOrderCoupon& c) {
    return c.applyGoodsOptionData.isEmpty()
               ? QString()
               : couponGoodsKey(c.applyGoodsOptionData.first().goodsId, c.applyGoodsOptionData.first().optionId);
}

// The colour of a "#RRGGBB" or "#AARRGGBB" text; invalid when it does not read.
QColor hexColor(const QString& text) {
    // The length decides how the number is read, so it is checked on the text without its hash.
    // "#336699" becomes opaque by setting the top byte, eight digits carry their own alpha in
    // front, and "#FFF" reads as a number but is refused for its three digits.
    QString hex = text.startsWith(u'#') ? text.mid(1) : text;
    bool ok = false;
    const quint32 v = hex.toUInt(&ok, 16);
    if (!ok) return {};
    if (hex.size() == 6) return QColor::fromRgba(0xFF000000u | v);
    if (hex.size() == 8) return QColor::fromRgba(v);
    return {};
}

}  // namespace

// Joins the two ids as goods 12 with spec 3 to "12_3". A goods' specId and a coupon's optionId
// both go through here, which is what lets a coupon be matched with order lines; the separator
// keeps 1 and 23 apart from 12 and 3.
QString couponGoodsKey(qint64 goodsId, qint64 specOrOption) {
    return QString::number(goodsId) + u'_' + QString::number(specOrOption);
}

// Rebuilds the choice from what the back-end applied. A coupon that stacks (isOverlying 1) goes
// into selectedCoupons, while one that stands alone is kept as selectedCouponId, where 0 means
// none.
CouponChoice CouponChoice::fromAnswer(const OrderConfirmModel& m) {
    CouponChoice c;
    const AssistantOrderCouponDiscount& d = m.couponDiscount;
    // The pointers lead into m.couponList, so they hold no longer than m; the chosen coupons are
    // copied out below.
    QHash<qint64, const AssistantOrderCoupon*> byId;
    for (const AssistantOrderCoupon& coupon : m.couponList) byId.insert(coupon.id, &coupon);
    QList<qint64> ids;
    if (d.joinDiscount && d.discountId > 0) {
        // An id the list does not hold is skipped.
        if (const AssistantOrderCoupon* coupon = byId.value(d.discountId)) {
            if (coupon->isOverlying == 1) ids = {d.discountId};
            else c.selectedCouponId = d.discountId;
        }
    }
    // A filled id list replaces the single stacking id taken above instead of adding to it, so a
    // coupon named in both places is not entered twice.
    if (d.joinDiscount && !d.discountIds.isEmpty()) ids = d.discountIds;
    for (qint64 id : ids) {
        const AssistantOrderCoupon* coupon = byId.value(id);
        if (!coupon) continue;
        // A copy, because the key it is used for is written into it. The answer's coupon stays as
        // it came.
        AssistantOrderCoupon chosen = *coupon;
        chosen.applyGoodsId = firstKeyOf(chosen);
        c.selectedCoupons << chosen;
    }
    // The set keeps goods shared by several coupons from being counted more than once. If two
    // coupons apply to a goods with 3 units and one of them also to a goods with 2, the count is
    // 5, not 8. It caps how many stacking coupons may be chosen.
    QSet<QString> keys;
    for (const AssistantOrderCoupon& coupon : m.couponList)
        for (const ApplyGoodsOptionData& o : coupon.applyGoodsOptionData) keys.insert(couponGoodsKey(o.goodsId, o.optionId));
    for (const QString& key : keys) c.applicableGoodsCount += unitsOf(m.goods, key);
    return c;
}

bool CouponChoice::isSelected(qint64 couponId) const {
    // 0 stands for no coupon, so a coupon whose id is 0 must not match an empty choice.
    if (selectedCouponId == couponId && couponId != 0) return true;
    return std::any_of(selectedCoupons.begin(), selectedCoupons.end(), [&](const auto& c) { return c.id == couponId; });
}

// How many coupons of one template may be chosen, where 0 means no limit. With a day limit of 3
// and an order limit of 2 it gives 2. Without a day limit the value is still 0 at the second step,
// which is why 0 also lets the order limit in.
qint64 CouponChoice::templateLimit(const AssistantOrderCoupon& c) {
    qint64 limit = c.dayUsedLimitHas == 1 ? c.dayUsedLimit : 0;
    if (c.orderLimitHas == 1 && (c.orderLimit < limit || limit == 0)) limit = c.orderLimit;
    return limit;
}

// Tells whether a coupon can't be chosen beside the present choice, and through freeKey hands back
// the first of its goods keys that still has a unit without a coupon. tap() passes that key on to
// select(), so both must see the same choice.
bool CouponChoice::disabled(const AssistantOrderCoupon& coupon, const QList<AssistantConfirmOrderGoods>& goods,
                            std::optional<QString>* freeKey) const {
    // Used-up keys: chosen coupons counted per goods key against the units of that key.
    QHash<QString, qint64> counts;
    QSet<QString> usedUp;
    qint64 sameTemplate = 0;
    for (const AssistantOrderCoupon& c : selectedCoupons) {
        // couponId is the template and id the single coupon, so two coupons of one template share
        // the former and count together towards its limit.
        if (c.couponId == coupon.couponId) ++sameTemplate;
        if (!c.applyGoodsId || c.applyGoodsId->isEmpty()) continue;  // chosen without a key: counts under none
        const qint64 n = ++counts[*c.applyGoodsId];
        // With 2 units of a goods, the second coupon chosen for its key brings the count to 2 and
        // the key is used up.
        if (n == unitsOf(goods, *c.applyGoodsId)) usedUp.insert(*c.applyGoodsId);
    }
    std::optional<QString> free;
    for (const ApplyGoodsOptionData& o : coupon.applyGoodsOptionData) {
        const QString key = couponGoodsKey(o.goodsId, o.optionId);
        if (!usedUp.contains(key)) {
            free = key;
            break;
        }
    }
    // Written before the returns below, so the caller gets the key whichever rule decides.
    if (freeKey) *freeKey = free;
    // A chosen coupon stays enabled whatever the limits say, since tapping it again is how it is
    // taken back.
    if (isSelected(coupon.id)) return false;
    // A coupon that stands alone shuts out the stacking ones until it is taken back. Another one
    // that stands alone passes, as select() puts it in the first one's place.
    if (selectedCouponId >= 1 && coupon.isOverlying == 1) return true;
    // The first stacking coupon is let through without looking at the limit or a free key; those
    // rules start with the second.
    if (selectedCoupons.isEmpty()) return false;
    if (coupon.isOverlying == 0) return true;
    const qint64 limit = templateLimit(coupon);
    const bool limitReached = limit >= 1 && sameTemplate >= limit;
    // With 3 applicable units, 2 coupons chosen, 1 of them of this template and a template limit
    // of 2, the coupon is enabled if one of its keys is free. A third chosen coupon, a second of
    // the template or the lack of a free key would disable it.
    return !(selectedCoupons.size() < applicableGoodsCount && !limitReached && free.has_value());
}

// Toggles a coupon without asking whether it may be chosen: callers check disabled() first.
// Whichever kind is tapped, the choice of the other kind is emptied, so the two are not held
// together afterwards.
void CouponChoice::select(const AssistantOrderCoupon& coupon, const std::optional<QString>& key) {
    if (coupon.isOverlying == 1) {
        selectedCouponId = 0;
        const auto before = selectedCoupons.size();
        selectedCoupons.removeIf([&](const AssistantOrderCoupon& c) { return c.id == coupon.id; });
        // A shorter list means the coupon was in it, and the tap was to take it back. Otherwise it
        // is added below.
        if (selectedCoupons.size() != before) return;
        AssistantOrderCoupon chosen = coupon;
        // Without a free key the text is empty, and disabled() then counts the coupon under no
        // goods, though it still counts towards the total and its template.
        chosen.applyGoodsId = key.value_or(QString());
        selectedCoupons << chosen;
        return;
    }
    selectedCouponId = selectedCouponId == coupon.id ? 0 : coupon.id;
    selectedCoupons.clear();
}

// The coupons without the shipping ones, in the answer's order. Tile places are positions in this
// list: if the answer holds a shipping coupon, then A and B, tile 0 is A. A null answer gives an
// empty list, so callers may pass it unchecked.
QList<AssistantOrderCoupon> offeredCoupons(const OrderConfirmModel* m) {
    QList<AssistantOrderCoupon> out;
    if (!m) return out;
    for (const AssistantOrderCoupon& c : m->couponList)
        if (c.couponType != kShippingCoupon) out << c;
    return out;
}

// ---- Tier benefit ----

namespace {

// The tier benefit's single tile: name and description beside a radio, and the rule under a dashed
// line. The dialog owns the selected state and writes it to radio_ itself.
class LevelTile : public KeloTapArea {
public:
    LevelTile(const AppMemberEquity& e, bool selected, QWidget* parent) : KeloTapArea(parent) {
        setFixedWidth(RightTile::tileWidth);
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, kTileLight);
        setPalette(pal);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(kTileMargin, 16, kTileMargin, 16);
        column->setSpacing(4);
        auto* top = new QHBoxLayout;
        auto* texts = new QVBoxLayout;
        texts->setSpacing(4);
        auto* name = keloLabel(e.name, 14, 600, KeloColor::text, this);
        // The texts come from the back-end; plain text shows any markup in them as it is written
        // instead of rendering it.
        name->setTextFormat(Qt::PlainText);
        name->setWordWrap(true);
        texts->addWidget(name);
        auto* desc = keloLabel(e.desc, 12, 400, KeloColor::secondaryText, this);
        desc->setTextFormat(Qt::PlainText);
        desc->setWordWrap(true);
        texts->addWidget(desc);
        top->addLayout(texts, 1);
        radio_ = new KeloRadio(selected, false, this);
        // The radio lets presses through to the tile, so a press on it is a tap of the tile like
        // any other and is not handled twice.
        radio_->setAttribute(Qt::WA_TransparentForMouseEvents);
        top->addWidget(radio_, 0, Qt::AlignVCenter);
        column->addLayout(top);
        column->addWidget(new KeloCutLine({.width = kCutWidth, .margin = QMargins(0, 12, 0, 12)}, this));
        auto* rule = keloLabel(e.rule, 12, 400, KeloColor::secondaryText, this);
        rule->setTextFormat(Qt::PlainText);
        rule->setWordWrap(true);
        column->addWidget(rule);
    }
    KeloRadio* radio_;
};

// Returns a copy, so the entry stays usable if the answer is replaced later.
std::optional<AppMemberEquity> firstEnjoyed(const OrderConfirmModel* m) {
    if (!m) return std::nullopt;
    for (const AppMemberEquity& e : m->memberEquity)
        if (e.enjoy) return e;
    return std::nullopt;
}

}  // namespace

LevelRightDialog::LevelRightDialog(CheckoutNotifiers checkout, QWidget* parent)
    : QWidget(parent), checkout_(std::move(checkout)) {
    // The starting state comes from the request, not from the answer. The member is read because
    // the parameter has already been moved from.
    selected_ = checkout_.request && checkout_.request->state().equity.level.discount;
    const OrderConfirmModel* m = checkout_.confirm ? checkout_.confirm->answer() : nullptr;
    const auto& tr = t().settlement.memberRights.levelDialog;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    alert_ = new KeloAlertCustom({.height = kLevelHeight,
                                  .width = kLevelWidth,
                                  .hideClose = true,
                                  .titleKey = {QStringLiteral("settlement.memberRights.levelDialog.title")}},
                                 {.onConfirm = [this] { confirm(); }}, this);
    const auto entry = firstEnjoyed(m);
    if (entry) {
        auto* tile = new LevelTile(*entry, selected_, nullptr);
        tile_ = tile;
        connect(tile, &KeloTapArea::tapped, this, &LevelRightDialog::toggle);
        alert_->setContentWidget(tile);
    } else {
        alert_->setContentWidget(new KeloNoData({.text = tr.empty, .imageSize = QSize(60, 60)}));
    }
    column->addWidget(alert_);
    // The content may ask for more than the minimum but never gets less: a hint of 320 by 300
    // gives 346 by 300.
    setFixedSize(alert_->sizeHint().expandedTo(QSize(kLevelWidth, kLevelHeight)));
}

KeloDialogFooter* LevelRightDialog::footer() const { return alert_->footer(); }

void LevelRightDialog::toggle() {
    selected_ = !selected_;
    // tile_ is set only when an enjoyed benefit was found, and it then holds a LevelTile, which
    // the cast relies on.
    if (auto* tile = static_cast<LevelTile*>(tile_)) tile->radio_->setChecked(selected_);
}

void LevelRightDialog::confirm() {
    // The answer is read again, as it may have changed since the dialog was opened. Without an
    // enjoyed benefit now, the request stays untouched and the dialog just closes.
    const OrderConfirmModel* m = checkout_.confirm ? checkout_.confirm->answer() : nullptr;
    const auto entry = firstEnjoyed(m);
    if (entry) {
        // Only a tier benefit of type 1 is switched from here.
        if (entry->discountType == 1 && checkout_.request) checkout_.request->state().equity.level.discount = selected_;
        // Comes after the request is written, so the order is confirmed with the new choice. It
        // runs for the other benefit types too.
        if (checkout_.confirm) checkout_.confirm->orderConfirm();
    }
    KeloNavigator::pop(this, 1);
}

// ---- Grid tiles ----

RightTile::RightTile(Content content, QWidget* parent) : KeloTapArea(parent), content_(std::move(content)) {
    setFixedSize(tileWidth, tileHeight);
    setProperty("keloElides", true);
}

void RightTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Disabled wins over the tile's own background, and an invalid background falls back to the
    // light fill.
    const QColor fill = content_.disabled ? kTileGrey : content_.background.isValid() ? content_.background : kTileLight;
    KeloTheme::fillRounded(p, QRectF(rect()), 4, fill);
    const QColor ink = content_.lightText ? QColor(Qt::white) : KeloColor::text;
    const QColor grey = content_.lightText ? QColor(0xFF, 0xFF, 0xFF, 0xCC) : KeloColor::secondaryText;
    const int inner = width() - 2 * kTileMargin;
    int x = kTileMargin;
    const int top = 18;
    // Value and unit (coupons), then the title block; the radio at the right.
    if (!content_.value.isEmpty() || !content_.unit.isEmpty()) {
        const QFont big = KeloTheme::font(24, 600);
        const QFont unit = KeloTheme::font(14, 400);
        p.setPen(content_.disabled ? grey : KeloColor::danger);
        p.setFont(big);
        const int w = keloTextWidth(big, content_.value);
        p.drawText(QRect(x, top, w, 40), Qt::AlignLeft | Qt::AlignVCenter, content_.value);
        p.setFont(unit);
        const int uw = keloTextWidth(unit, content_.unit);
        p.drawText(QRect(x + w + 4, top + 3, uw, 40), Qt::AlignLeft | Qt::AlignVCenter, content_.unit);
        // The value block takes at least 96 pixels, so titles line up beside short values: widths
        // of 50 and 14 need 76 and get 96, while 90 and 28 push the title 130 to the right.
        x += std::max(96, w + uw + 12);
    }
    const int radioSize = KeloRadio::size;
    // A pixel of slack: the line breaks are measured, the drawing rounds.
    const int textWidth = width() - kTileMargin - radioSize - 8 - x - 2;
    const QFont titleFont = KeloTheme::font(14, 600);
    const QFontMetrics tm(titleFont);
    p.setPen(ink);
    p.setFont(titleFont);
    // At most two lines, cut with an ellipsis.
    QString rest = content_.title;
    int y = top;
    for (int line = 0; line < 2 && !rest.isEmpty(); ++line) {
        QString piece = rest;
        int n = int(rest.size());
        while (n > 0 && tm.horizontalAdvance(rest.left(n)) > textWidth) --n;
        // The first line breaks at the last character that fits, not at a word. The second takes
        // the whole rest, cut if needed. At least one character is taken, so the title moves on
        // even where none fits.
        if (line == 1 || n >= rest.size()) piece = tm.elidedText(rest, Qt::ElideRight, textWidth);
        else piece = rest.left(std::max(1, n));
        p.drawText(QRect(x, y, textWidth, tm.height()), Qt::AlignLeft | Qt::AlignVCenter, piece);
        rest = line == 1 ? QString() : rest.mid(piece.size());
        y += tm.height();
    }
    const QFont small = KeloTheme::font(12, 400);
    const QFontMetrics sm(small);
    p.setFont(small);
    p.setPen(grey);
    for (const QString& l : {content_.line1, content_.line2}) {
        // An empty line takes no height, so the second moves up when the first is missing.
        if (l.isEmpty()) continue;
        y += 4;
        p.drawText(QRect(x, y, textWidth, sm.height()), Qt::AlignLeft | Qt::AlignVCenter, sm.elidedText(l, Qt::ElideRight, textWidth));
        y += sm.height();
    }
    // The radio.
    const QRectF ring(width() - kTileMargin - radioSize, top + 10, radioSize, radioSize);
    QColor accent = KeloColor::accent;
    if (content_.disabled) accent = KeloColor::placeholder;
    p.setPen(QPen(content_.selected ? accent : grey, 1.5));
    p.setBrush(content_.selected ? accent : QColor(Qt::white));
    p.drawEllipse(ring.adjusted(1, 1, -1, -1));
    if (content_.selected) {
        p.setPen(QPen(Qt::white, 2));
        QPainterPath tick;
        tick.moveTo(ring.left() + 5.5, ring.center().y());
        tick.lineTo(ring.left() + 8.5, ring.center().y() + 3.5);
        tick.lineTo(ring.right() - 5, ring.top() + 6.5);
        // The tick is an open path, and the accent brush still set from the ring would fill its
        // angle.
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    }
    // The dashed line and the footnote.
    const int cutY = height() - 20 - sm.height() - 12;
    p.setPen(QPen(grey, 1, Qt::DashLine));
    p.drawLine(kTileMargin, cutY, kTileMargin + std::min(kCutWidth, inner), cutY);
    p.setPen(grey);
    p.drawText(QRect(kTileMargin, cutY + 12, inner, sm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               sm.elidedText(content_.footnote, Qt::ElideRight, inner));
}

// ---- Grid dialogs ----

RightGridDialog::RightGridDialog(const QString& title, CheckoutNotifiers checkout, QWidget* parent)
    : QWidget(parent), checkout_(std::move(checkout)) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new KeloDialogHeader({.title = title, .fontSize = 16}, body));
    scroll_ = new QScrollArea(body);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    keloTouchScroll(scroll_);
    // Made once: the grid of tiles, or the empty text while there are none.
    host_ = new QWidget;
    auto* hostColumn = new QVBoxLayout(host_);
    hostColumn->setContentsMargins(0, 0, 0, 0);
    hostColumn->setSpacing(0);
    gridHost_ = new QWidget(host_);
    auto* grid = new QGridLayout(gridHost_);
    // The left margin centres the two columns. The right one is 0 because the stretched third
    // column takes what remains.
    grid->setContentsMargins((dialogWidth - 2 * RightTile::tileWidth - kGridGap) / 2, 4, 0, 12);
    grid->setHorizontalSpacing(kGridGap);
    grid->setVerticalSpacing(kGridGap);
    grid->setColumnStretch(2, 1);
    hostColumn->addWidget(gridHost_, 1);
    tileKeyed_ = new KeloKeyedChildren(grid, this);
    // Two tiles a row; a tile moves only when its cell changed.
    tileKeyed_->setPlacer(KeloKeyedChildren::gridPlacer(2, Qt::AlignLeft | Qt::AlignTop));
    scroll_->setWidget(host_);
    column->addWidget(scroll_, 1);
    footer_ = new KeloDialogFooter({.onConfirm = [this] { confirm(); }}, body);
    footer_->setContentsMargins(0, 0, 20, 0);
    column->addWidget(footer_);
    auto* frame = new KeloDialogLayout(dialogWidth, dialogHeight, body, this);
    frame->setPadding(QMargins(0, 0, 0, 0));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    setFixedSize(dialogWidth, dialogHeight);
    // rebuild() is not called here: it needs contents() and emptyText() of the subclass, which
    // can't be reached while the base is being constructed. Each subclass calls it at the end of
    // its own constructor, once its choice is set.
    if (checkout_.confirm) connect(checkout_.confirm.data(), &Notifier::changed, this, [this] { rebuild(); });
}

void RightGridDialog::rebuild() {
    // The tiles by place, brought up to date in place: an answer or a tap
    // keeps the scroll and a press on a tile.
    const QList<RightTile::Content> items = contents();
    // Made on the first rebuild and not in the constructor, since the text comes from the
    // subclass.
    if (!emptyBox_) {
        emptyBox_ = new QWidget(host_);
        auto* column = new QVBoxLayout(emptyBox_);
        column->addStretch(1);
        column->addWidget(new KeloNoData({.text = emptyText()}, emptyBox_), 0, Qt::AlignCenter);
        column->addStretch(1);
        static_cast<QVBoxLayout*>(host_->layout())->addWidget(emptyBox_, 1);
    }
    QStringList keys;
    // The key is the place, so a tile may show a different card or coupon after a new answer. Its
    // tap passes the place on, and the subclass looks it up in the answer of that moment.
    for (int i = 0; i < items.size(); ++i) keys << QString::number(i);
    tileKeyed_->update(
        keys,
        [&, this](int i) -> QWidget* {
            auto* tile = new RightTile(items[i], gridHost_);
            connect(tile, &KeloTapArea::tapped, this, [this, i] { tap(i); });
            return tile;
        },
        [&](QWidget* w, int i) { static_cast<RightTile*>(w)->show(items[i]); });
    tiles_.clear();
    for (QWidget* w : tileKeyed_->children()) tiles_ << static_cast<RightTile*>(w);
    auto* grid = static_cast<QGridLayout*>(gridHost_->layout());
    // The first row below the tiles takes the spare height and keeps them at the top: 3 or 4 tiles
    // fill rows 0 and 1, so row 2 stretches. The former row is set back to 0, or it would go on
    // taking a share.
    const int stretchRow = int((items.size() + 1) / 2);
    if (stretchRow != stretchRow_) {
        grid->setRowStretch(stretchRow_, 0);
        grid->setRowStretch(stretchRow, 1);
        stretchRow_ = stretchRow;
    }
    gridHost_->setVisible(!items.isEmpty());
    emptyBox_->setVisible(items.isEmpty());
}

void RightTile::show(const Content& content) {
    content_ = content;
    update();
}

MemberRightCardDialog::MemberRightCardDialog(CheckoutNotifiers checkout, QWidget* parent)
    : RightGridDialog(t().settlement.memberRights.cardDialog.title, std::move(checkout), parent) {
    // 0 means no card, both here and in the request.
    selectedCardId_ = checkout_.request ? checkout_.request->state().equity.card.cardId : 0;
    rebuild();
}

QList<RightTile::Content> MemberRightCardDialog::contents() const {
    QList<RightTile::Content> out;
    const OrderConfirmModel* m = answer();
    if (!m) return out;
    const auto& tr = t().settlement.memberRights;
    for (const AssistantOrderCard& c : m->memberCardList) {
        RightTile::Content item;
        item.title = c.title;
        item.line1 = tr.validUntil(c.expireTime);
        item.line2 = tr.usedSummary(QString::number(c.orderCount), c.limitOrder.isEmpty() ? QString() : tr.orderLimit(c.limitOrder),
                                    QString::number(c.goodsCount), c.limitGoods.isEmpty() ? QString() : tr.goodsLimit(c.limitGoods));
        item.footnote = tr.cardDialog.cardNo(c.cardNo);
        item.selected = selectedCardId_ == c.id;
        // Without its own picture a card shows its colour.
        item.background = hexColor(c.thumbDefault);
        const QColor bg = item.background;
        // Rec. 601 luma decides the ink: "#336699" gives about 93 and gets white text, "#F7F8FA"
        // about 248 and keeps dark text. Validity is checked first because an invalid colour reads
        // as black and would put white text on the light fallback fill.
        item.lightText = bg.isValid() && 0.299 * bg.red() + 0.587 * bg.green() + 0.114 * bg.blue() < 190;
        out << item;
    }
    return out;
}

QString MemberRightCardDialog::emptyText() const { return t().settlement.memberRights.cardDialog.empty; }

void MemberRightCardDialog::tap(int index) {
    const OrderConfirmModel* m = answer();
    // The place is checked against the present answer, whose list may be shorter than when the
    // tile was made.
    if (!m || index < 0 || index >= m->memberCardList.size()) return;
    const qint64 id = m->memberCardList[index].id;
    selectedCardId_ = selectedCardId_ == id ? 0 : id;
    rebuild();
}

void MemberRightCardDialog::confirm() {
    const OrderConfirmModel* m = answer();
    if (m && !m->memberCardList.isEmpty() && checkout_.request) {
        AssistantOrderEquityCard& card = checkout_.request->state().equity.card;
        card.cardId = selectedCardId_;
        // The flag follows the id, so taking the card back clears both. With no cards in the
        // answer the request is left as it was.
        card.discount = selectedCardId_ != 0;
        if (checkout_.confirm) checkout_.confirm->orderConfirm();
    }
    KeloNavigator::pop(this, 1);
}

CouponsRightDialog::CouponsRightDialog(CheckoutNotifiers checkout, QWidget* parent)
    : RightGridDialog(t().settlement.memberRights.couponDialog.title, std::move(checkout), parent) {
    // The choice is read from the answer once, at opening. A later answer redraws the tiles but
    // does not replace what the cashier has chosen since.
    if (const OrderConfirmModel* m = answer()) choice_ = CouponChoice::fromAnswer(*m);
    rebuild();
}

QList<RightTile::Content> CouponsRightDialog::contents() const {
    QList<RightTile::Content> out;
    const OrderConfirmModel* m = answer();
    if (!m) return out;
    const auto& tr = t().settlement.memberRights;
    ProviderScope* scope = ProviderScope::of(this);
    const QString symbol = CurrencyFormat::symbolByRef(scope);
    for (const AssistantOrderCoupon& c : offeredCoupons(m)) {
        RightTile::Content item;
        // A type 1 coupon shows an amount with the currency symbol, type 2 a bare number with the
        // discount unit. For other types both texts stay empty, and the title starts at the left
        // edge.
        if (c.couponType == 1) {
            item.value = CurrencyFormat::format(c.couponPrice, {.symbol = symbol});
        } else if (c.couponType == 2) {
            item.value = Decimal::dropZero(Number(c.couponPrice));
            item.unit = tr.discountUnit;
        }
        item.title = c.name;
        // Keeps what stands before the first space, which drops a time after the date; a text
        // without a space stays whole.
        item.line1 = tr.validUntil(c.endTime.section(u' ', 0, 0));
        item.footnote = c.condition;
        item.selected = choice_.isSelected(c.id);
        item.disabled = choice_.disabled(c, m->goods);
        out << item;
    }
    return out;
}

QString CouponsRightDialog::emptyText() const { return t().settlement.memberRights.couponDialog.empty; }

void CouponsRightDialog::tap(int index) {
    const OrderConfirmModel* m = answer();
    const QList<AssistantOrderCoupon> offered = offeredCoupons(m);
    if (!m || index < 0 || index >= offered.size()) return;
    std::optional<QString> key;
    // This one call both decides whether the tap counts and fills the key that select() stores
    // with the coupon.
    if (choice_.disabled(offered[index], m->goods, &key)) return;
    choice_.select(offered[index], key);
    rebuild();
}

void CouponsRightDialog::confirm() {
    const OrderConfirmModel* m = answer();
    if (!offeredCoupons(m).isEmpty() && checkout_.request) {
        OrderConfirmReq& req = checkout_.request->state();
        // Both kinds are written on every confirm, with 0 or an empty list for the one not in use,
        // so a coupon chosen earlier does not linger in the request.
        req.couponId = choice_.selectedCouponId;
        req.couponIds.clear();
        for (const AssistantOrderCoupon& c : choice_.selectedCoupons) req.couponIds << c.id;
        if (checkout_.confirm) checkout_.confirm->orderConfirm();
    }
    KeloNavigator::pop(this, 1);
}

Future<QVariant> showLevelRightDialog(const QWidget* context, CheckoutNotifiers checkout) {
    return KeloNavigator::showDialog(context, new LevelRightDialog(std::move(checkout)));
}

Future<QVariant> showMemberRightCardDialog(const QWidget* context, CheckoutNotifiers checkout) {
    return KeloNavigator::showDialog(context, new MemberRightCardDialog(std::move(checkout)));
}

Future<QVariant> showCouponsRightDialog(const QWidget* context, CheckoutNotifiers checkout) {
    return KeloNavigator::showDialog(context, new CouponsRightDialog(std::move(checkout)));
}

}  // namespace kelo

#include "moc_member_right_dialogs.cpp"
