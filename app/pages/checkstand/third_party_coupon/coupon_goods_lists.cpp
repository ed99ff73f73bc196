/*
 * Shows the goods a scanned group coupon can be used for, under a card with the coupon's title and
 * counts. The list widget reads the sale's state and hands it down: a change of the sale leads to
 * redraw(), which refreshes the card, then the grid, then picks the grid or the empty box. The
 * back button goes the other way, clearing the coupon in the sale and switching the goods panel.
 * The platform given at construction decides which of the sale's two coupons and goods lists is
 * used.
 */
#include "pages/checkstand/third_party_coupon/coupon_goods_lists.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/menu/components/goods_list/goods_dimens.h"
#include "pages/checkstand/menu/components/goods_list/goods_item.h"
#include "pages/checkstand/menu/components/goods_list/goods_list.h"
#include "provider/provider_scope.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace kelo {

namespace {

const QString kGoodsPanel = QStringLiteral("goodsList");
const QColor kHighlight{0xF5, 0x3F, 0x3F};

// The text is escaped because the label parses it as rich text. Both arguments go in with one
// arg() call, so a "%1" inside the number would not be replaced in turn.
QString highlighted(const QString& number) {
    return QStringLiteral("<span style=\"color:%1;font-weight:600\">%2</span>").arg(kHighlight.name(), number.toHtmlEscaped());
}

}  // namespace

// Builds the card with its title, count and goods lines still empty; refresh() fills them from the
// sale. The platform settles the object name and the badge's picture, words and text color.
CouponVerifyInfo::CouponVerifyInfo(CouponPlatform platform, QWidget* parent) : QWidget(parent), platform_(platform) {
    const bool tiktok = platform == CouponPlatform::tiktok;
    setObjectName(tiktok ? QStringLiteral("TiktokCouponInfo") : QStringLiteral("MeituanCouponInfo"));
    setFixedHeight(cardHeight);
    // A plain child widget paints no background of its own; without this the white set below would
    // not show.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    const auto& cv = t().checkstand.couponVerify;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 20, 0);
    row->setSpacing(12);
    back_ = new KeloGlyphButton(KeloIcon::chevronLeft, 24, KeloColor::text, this);
    back_->setObjectName(QStringLiteral("couponInfoBack"));
    back_->setFixedSize(48, 64);
    row->addWidget(back_);
    auto* badge = new QLabel(this);
    badge->setObjectName(QStringLiteral("couponBadge"));
    badge->setFixedSize(136, 40);
    badge->setScaledContents(true);
    badge->setPixmap(QPixmap(tiktok ? QStringLiteral(":/assets/images/sales/tiktok.bg.png")
                                    : QStringLiteral(":/assets/images/sales/meituan.bg.png")));
    // A layout on the picture label itself puts the words on top of the picture.
    auto* badgeRow = new QHBoxLayout(badge);
    badgeRow->setContentsMargins(0, 0, 0, 0);
    QLabel* badgeText = keloLabel(tiktok ? cv.tiktokGroupCoupon : cv.meituanGroupCoupon, 14, 600,
                                  tiktok ? QColor(Qt::white) : KeloColor::text, badge);
    badgeText->setAlignment(Qt::AlignCenter);
    badgeRow->addWidget(badgeText);
    row->addWidget(badge);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(4);
    lines->addStretch(1);
    title_ = keloLabel(QString(), 16, 600, KeloColor::text, this);
    title_->setObjectName(QStringLiteral("couponTitle"));
    title_->setProperty("keloElides", true);
    // Ignoring the width hint keeps a long title from widening the card.
    title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lines->addWidget(title_);
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("couponCount"));
    count_->setTextFormat(Qt::RichText);
    count_->setFont(KeloTheme::font(13));
    lines->addWidget(count_);
    goods_ = keloLabel(QString(), 13, 400, KeloColor::secondaryText, this);
    goods_->setObjectName(QStringLiteral("couponGoods"));
    lines->addWidget(goods_);
    lines->addStretch(1);
    row->addLayout(lines, 1);
}

// The count is kept as well as shown, since refresh() writes the goods line again from it.
void CouponVerifyInfo::setGoodsCount(int goodsCount) {
    goodsCount_ = goodsCount;
    goods_->setText(t().checkstand.couponVerify.suitableGoods(QString::number(goodsCount)));
}

void CouponVerifyInfo::refresh(const CheckStandNotifier& sale) {
    const bool tiktok = platform_ == CouponPlatform::tiktok;
    const QString title = tiktok ? sale.tiktokVerifyInfo.title : sale.meituanVerifyInfo.title;
    const qint64 left = tiktok ? sale.tiktokVerifyInfo.couponNum : sale.meituanVerifyInfo.couponNum;
    // A used count that is none shows as 0.
    const qint64 used = (tiktok ? sale.tiktokVerifyInfo.usedCouponNum : sale.meituanVerifyInfo.usedCouponNum).value_or(0);
    // The title is cut to 560 pixels for display, and the tooltip keeps it whole.
    title_->setText(title_->fontMetrics().elidedText(title, Qt::ElideRight, 560));
    title_->setToolTip(title);
    const auto& cv = t().checkstand.couponVerify;
    const QString leftText = cv.couponCount(QString::number(left));
    const QString usedText = cv.couponCount(QString::number(used));
    // The same sentence without markup, kept for countText(), as the label's own text holds the
    // spans.
    countPlain_ = cv.usable + leftText + cv.used + usedText;
    // Only the two counts are highlighted; the words are the application's own.
    count_->setText(QStringLiteral("<span style=\"color:%1\">").arg(KeloColor::secondaryText.name()) +
                    cv.usable.toHtmlEscaped() + highlighted(leftText) + cv.used.toHtmlEscaped() + highlighted(usedText) +
                    QStringLiteral("</span>"));
    setGoodsCount(goodsCount_);
}

// Read from the tooltip, because the label may hold the shortened title.
QString CouponVerifyInfo::titleText() const { return title_->toolTip(); }
QString CouponVerifyInfo::countText() const { return countPlain_; }
QString CouponVerifyInfo::goodsText() const { return goods_->text(); }

CouponVerifyGoodsLs::CouponVerifyGoodsLs(CouponPlatform platform, QWidget* parent) : QWidget(parent), platform_(platform) {
    setObjectName(platform == CouponPlatform::tiktok ? QStringLiteral("TiktokCouponVerifyGoodsLs")
                                                     : QStringLiteral("MeituanCouponVerifyGoodsLs"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, KeloColor::pageGrey);
    setPalette(pal);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // The cast gives both branches one type; the two card classes are siblings and do not convert
    // to each other.
    card_ = platform == CouponPlatform::tiktok ? static_cast<CouponVerifyInfo*>(new TiktokCouponInfo(this))
                                               : new MeituanCouponInfo(this);
    column->addWidget(card_);
    const GoodsGridWithEmpty body = goodsGridWithEmpty(t().checkstand.couponVerify.emptyGoods, this);
    body_ = body.body;
    grid_ = body.grid;
    emptyBox_ = body.emptyBox;
    QWidget* bodyHost = body.host;
    column->addWidget(bodyHost, 1);
    connect(card_->backButton(), &KeloTapArea::tapped, this, &CouponVerifyGoodsLs::dropCoupon);
}

// The scope found from this widget comes first, then the root scope. Null when there is neither,
// so callers check it.
CheckStandNotifier* CouponVerifyGoodsLs::sale() const {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) scope = ProviderScope::root();
    return scope ? scope->read(checkStandNotifierRiver) : nullptr;
}

void CouponVerifyGoodsLs::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Connects once, at the first show that finds a sale. Without one `started_` stays false, and
    // the next show tries again.
    if (!started_) {
        CheckStandNotifier* s = sale();
        if (!s) return;
        started_ = true;
        connect(s, &Notifier::changed, this, [this] {
            // Changes are passed over while the list is hidden; the redraw at the end of each show
            // with a sale catches up on them.
            if (isVisible()) redraw();
        });
    }
    redraw();
}

bool CouponVerifyGoodsLs::showsEmptyState() const { return body_->currentWidget() == emptyBox_; }

void CouponVerifyGoodsLs::redraw() {
    CheckStandNotifier* s = sale();
    ProviderScope* scope = ProviderScope::of(this);
    if (!s || !scope) return;
    // A reference to the sale's own list, so its data address can be compared with the grid's
    // below.
    const QList<GoodsListStruct>& goods =
        platform_ == CouponPlatform::tiktok ? s->tiktokVerifyGoodsList : s->meituanVerifyGoodsList;
    // Has to come before refresh(), which ends by writing the stored goods count.
    card_->setGoodsCount(int(goods.size()));
    card_->refresh(*s);
    const GoodsTileContext context = goodsTileContext(scope);
    // The sizes matter only when the goods are set anew. Two lists with the same length and data
    // address share one buffer, so the test below knows an unchanged list without comparing goods.
    // An empty list has no such address to rely on and is set each time.
    const auto dims = goodsWidgetDimensCalc(KeloScale::screenSize().width(), context.goodsCardType);
    // The same list again only takes the sale's counts and prices.
    if (grid_->goodsCount() == goods.size() && !goods.isEmpty() && grid_->goods().constData() == goods.constData())
        grid_->setContext(context);
    else
        grid_->setGoods(goods, false, dims, context, false);
    // Chosen after the grid is up to date, so the page brought forward does not show the previous
    // goods.
    body_->setCurrentWidget(goods.isEmpty() ? emptyBox_ : grid_);
}

// Drops only this platform's coupon; the other platform's is left as it was.
void CouponVerifyGoodsLs::dropCoupon() {
    CheckStandNotifier* s = sale();
    if (!s) return;
    if (platform_ == CouponPlatform::tiktok) s->tiktokVerifyInfo = CheckStandNotifier::emptyTiktokCoupon();
    else s->meituanVerifyInfo = CheckStandNotifier::emptyMeituanCoupon();
    // Comes after the coupon is emptied, so whatever follows the panel key already finds no
    // coupon.
    s->setGoodsPanelKey(kGoodsPanel);
}

}  // namespace kelo

#include "moc_coupon_goods_lists.cpp"
