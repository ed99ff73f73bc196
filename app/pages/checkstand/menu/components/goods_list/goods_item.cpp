/*
 * Draws a goods tile and brings its goods into the bag. refresh() works out the price, tags, name
 * lines and extra text from the goods and the context, and paintEvent() draws from those results;
 * the picture and the required-items control are child widgets. setGoods() and setContext()
 * replace one input and refresh. Taps end in goodsTileAddToCart(), which asks the sale for the
 * details and then adds at once or opens the add dialog, while the stepper's minus goes to the bag
 * line itself. NewGoodsCreateButton is a separate tile that just emits a request.
 */
#include "pages/checkstand/menu/components/goods_list/goods_item.h"
#include "pages/goods/remark/goods_remark.h"

#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/menu/components/goods_add/goods_add_dialog.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/global/global_notifier.h"
#include "router/navigator.h"
#include "utils/crash/sentry.h"
#include "utils/format/currency_format.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "widgets/common/kelo_add_minus.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_theme.h"

#include <QEvent>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>

#include <QPointer>
#include <algorithm>
#include <exception>

Q_LOGGING_CATEGORY(lcGoodsTile, "kelo.checkstand.tile")

namespace kelo {

namespace {

const QColor kTileBorder{0xE5, 0xE6, 0xEB};
const QColor kSoldOutFill{0xF2, 0xF3, 0xF5};
const QColor kGreyText{0xC9, 0xCD, 0xD4};
const QColor kPriceRed{0xE3, 0x4D, 0x59};
const QColor kOrange{0xED, 0x7B, 0x2F};
const QColor kAccent{0x53, 0x69, 0xF8};
const QColor kMarketTagFill{0xE8, 0xEB, 0xFE};
const QColor kExclusiveTagFill{0xFD, 0xEF, 0xE5};
const QColor kMemberDayFill{0xFF, 0xEC, 0xE8};
// The tile's height of 90 less the 1 wide border at top and bottom.
constexpr int kPicture = 88;

// Just the left corners are rounded, as the picture fills the tile's left end. The opacity also
// serves refresh() as the sign that the picture must be made again.
KeloImageSpec pictureSpec(const QString& thumb, bool soldOut) {
    return {.thumb = thumb, .width = kPicture, .height = kPicture, .topLeftRadius = 4, .bottomLeftRadius = 4,
            .fit = KeloBoxFit::cover, .exactSize = true, .opacity = soldOut ? 0.6 : 1.0};
}

// Writes up to 12 significant digits without trailing zeros: 3.0 becomes "3" and 2.5 stays "2.5".
QString countText(double v) { return QString::number(v, 'g', 12); }

// The tile's fonts, made once: a grid paints thousands of tiles.
struct TileFonts {
    QFont corner = KeloTheme::font(11, 600);
    QFont band = KeloTheme::font(12, 500);
    QFont name = KeloTheme::font(14, 600);
    QFont tag = KeloTheme::font(10, 700);
    QFont badgeShort = KeloTheme::font(11, 600);
    QFont badgeLong = KeloTheme::font(9, 600);
    QFont price = KeloTheme::font(14, 600);
    QFont unit = KeloTheme::font(11);
    QFont extra = KeloTheme::font(12);
    QFont bubble = KeloTheme::font(10, 600);
};
const TileFonts& tileFonts() {
    // Built at the first call and not at program start, when there is no application object for
    // fonts yet.
    static const TileFonts fonts;
    return fonts;
}

// The required label that closes the price row of a required goods: the
// count in red in a red outline, 16 high. The tile paints it itself, as it
// paints the rest of its face.
struct MustOrderWidget {
    QString label;

    // The text with 4 of space on each side.
    int width() const { return keloTextWidth(tileFonts().tag, label) + 8; }
    // Paints the label with its right edge at `right` and its top at `top`.
    void paint(QPainter& p, qreal right, qreal top) const {
        // The box grows to the left from the given right edge, so a longer label does not run into
        // the control beside it.
        const QRectF box(right - width(), top, width(), 16);
        p.setPen(QPen(kPriceRed, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        p.setFont(tileFonts().tag);
        p.setPen(kPriceRed);
        p.drawText(box, Qt::AlignCenter, label);
    }
};

// The tag row: member day, else the N-th item label, else market price; then
// exclusive sale.
QList<GoodsTileTag> tileTags(const GoodsListStruct& g, bool memberSelected) {
    // The first three tags exclude one another and the exclusive one is added to them, so a tile
    // has two tags at most.
    QList<GoodsTileTag> tags;
    if (goodsShowsMemberDay(g, memberSelected))
        tags << GoodsTileTag{t().checkstand.goodsPanel.memberDayDiscount, kMemberDayFill, kPriceRed};
    else if (g.ndiscountLabel && !g.ndiscountLabel->isEmpty() && g.joinNdiscount.value_or(false))
        tags << GoodsTileTag{*g.ndiscountLabel, kMemberDayFill, kPriceRed};
    else if (g.isTimePriceGoods.value_or(0) == 1)
        tags << GoodsTileTag{t().checkstand.goodsItem.marketPriceTag, kMarketTagFill, kAccent};
    if (g.saleMethod == 2) tags << GoodsTileTag{t().checkstand.goodsItem.exclusiveTag, kExclusiveTagFill, kOrange};
    return tags;
}

}  // namespace

// Takes a snapshot of what the tiles need from the sale and the settings, so a tile does not read
// them while painting. Without a scope the defaults stand.
GoodsTileContext goodsTileContext(ProviderScope* scope) {
    GoodsTileContext c;
    if (!scope) return c;
    if (auto* sale = scope->read(checkStandNotifierRiver)) {
        // A member counts as selected once the sale's member has a mobile number.
        c.memberSelected = !sale->selectedMemberInfo.mobile.isEmpty();
        c.goodsPanelKey = sale->goodsPanelKey;
        // Lines are summed by goods id: two lines of one goods with 1 and 2 give a bubble of 3.
        for (const GoodsCartStruct& line : sale->shoppingBagList) c.bagCounts[line.goodsId] += line.number;
    }
    if (auto* global = scope->read(globalNotifierRiver)) {
        c.goodsCardType = global->cashSettings.goodsCardType;
        c.orderUnit = global->unNumberedGoodsConfig.orderUnit;
    }
    const QString symbol = CurrencyFormat::symbolByRef(scope);
    // With no symbol set, the context keeps its default one.
    if (!symbol.isEmpty()) c.currencySymbol = symbol;
    return c;
}

// The tests run in order of rank and the first that holds gives both price and badge, so moving
// one changes what the cashier sees. For a selected member with a usable card price, that price
// wins even over a running limited-time discount.
GoodsTilePrice goodsTilePrice(const GoodsListStruct& g, bool member, const QString& panelKey) {
    // The goods' own price, used when no special price applies; the lowest price stands in when
    // there is none.
    const double real = g.realPrice.value_or(g.minPrice);
    if (g.memberCardPrice->memberCardPriceUsable && member && g.memberCardPrice->hasMemberCard)
        return {t().checkstand.goodsPanel.memberRights.card, g.memberCardPrice->memberCardPrice};
    if (g.balanceEquityPrice->balanceEquityUsable && g.balanceEquityPrice->hasBalance && member)
        return {t().checkstand.goodsPanel.memberRights.balance, g.balanceEquityPrice->balanceEquityPrice};
    if (g.limitedTimeDiscount && g.limitedTimeDiscount->join)
        return {QStringLiteral("秒"), g.limitedTimeDiscount->discountPrice};
    if (g.newcomerActivity->newcomerUsable) return {QStringLiteral("新"), g.newcomerActivity->newcomerPrice};
    if (g.friendsPrice->friendsPriceUsable && g.friendsPrice->hasFriendsPrice && member)
        return {t().checkstand.goodsPanel.memberRights.friends, g.friendsPrice->friendsPrice};
    if (g.memberBirthdayPrice->memberBirthdayPriceUsable)
        return {t().checkstand.goodsPanel.memberRights.birthday, g.memberBirthdayPrice->memberBirthdayPrice};
    // Comes without a badge; the tag row is what names the member day.
    if (g.memberDayPrice->memberDayPriceUsable) return {QString(), g.memberDayPrice->memberDayPrice};
    const GoodsListMemberPriceStruct& mp = g.memberPrice;
    // When showing is disabled, a member price above the real one is passed over: at 12 against 10
    // the tile shows 10 without a badge.
    if (mp.memberPriceUsable && member && !(mp.disableShow && mp.memberPrice > real) &&
        panelKey != QStringLiteral("tiktokVerifyList"))
        return {t().checkstand.goodsPanel.memberRights.member, mp.memberPrice};
    return {QString(), real};
}

// Decides the member day tag, not the price. A usable member day price is needed first; then the
// other kinds of price can take the tag away, and all but the limited-time discount do so just for
// a selected member.
bool goodsShowsMemberDay(const GoodsListStruct& g, bool member) {
    if (!g.memberDayPrice->memberDayPriceUsable) return false;
    if (g.memberCardPrice->memberCardPriceUsable && member && g.memberCardPrice->hasMemberCard) return false;
    if (g.balanceEquityPrice->balanceEquityUsable && g.balanceEquityPrice->hasBalance && member) return false;
    if (g.limitedTimeDiscount && g.limitedTimeDiscount->join) return false;
    if (g.friendsPrice->friendsPriceUsable && g.friendsPrice->hasFriendsPrice && member) return false;
    if (g.memberBirthdayPrice->memberBirthdayPriceUsable && member) return false;
    if (g.newcomerActivity->newcomerUsable && member) return false;
    return true;
}

// The first match wins: weighed goods come before goods with specs, and a set meal with specs gets
// the spec tag. The empty tag at the end makes paintCorner() draw nothing.
GoodsCornerTag goodsCornerTag(const GoodsListStruct& g) {
    if (g.type.value_or(0) == 2) return {t().checkstand.goodsPanel.cornerTags.weight, kOrange};
    if (g.hasSpec == 1) return {t().checkstand.goodsPanel.cornerTags.spec, kAccent};
    if (g.type.value_or(0) == 1) return {t().checkstand.goodsPanel.cornerTags.setMeal, kOrange};
    return {};
}

QString goodsDisplayUnitText(const QString& unit) {
    return unit.isEmpty() ? t().checkstand.goodsItem.defaultUnit : unit;
}

// A code outside 0 to 3 gives an empty text.
QString goodsWeightUnitText(qint64 weightUnit) {
    switch (weightUnit) {
    case 0: return t().checkstand.goodsItem.weightUnits.gram;
    case 1: return t().checkstand.goodsItem.weightUnits.kilogram;
    case 2: return t().checkstand.goodsItem.weightUnits.jin;
    case 3: return t().checkstand.goodsItem.weightUnits.gongjin;
    default: return {};
    }
}

// A missing count is written as 0.
QString goodsRequiredLabel(std::optional<qint64> mustAllNum, const QString& unit) {
    return t().checkstand.goodsPanel.requiredCount(countText(double(mustAllNum.value_or(0))), goodsDisplayUnitText(unit));
}

// Asks for the goods' details, then adds without a dialog, tells that no spec is on sale, or opens
// the dialog. The loading layer goes up before the request, so both the answer and the outer catch
// must take it down.
void goodsTileAddToCart(QWidget* from, const GoodsListStruct& goods) {
    ProviderScope* scope = ProviderScope::of(from);
    CheckStandNotifier* sale = scope ? scope->read(checkStandNotifierRiver) : nullptr;
    if (!sale) return;
    Navigator* nav = Global::navigator();
    if (nav) nav->showLoading(t().checkstand.feedback.pleaseWait);
    const qint64 goodsId = goods.id;
    const qint64 specId = goods.specId.value_or(0);
    // Goes with the error reports, so that a failure can be traced to its goods and spec.
    const Json hint = Json::object({{"goodsId", goodsId}, {"specId", specId}});
    // The tile may be made anew before the details come (the menu read again
    // at member prices once a member is attached): the add is the sale's, and
    // the dialog opens from the nearest of the tile's widgets still there.
    QList<QPointer<QWidget>> anchors;
    // Runs from the tile outwards to its window, which makes the first pointer still alive the
    // nearest one. Each becomes null by itself when its widget is destroyed.
    for (QWidget* w = from; w; w = w->parentWidget()) anchors.append(w);
    QPointer<CheckStandNotifier> saleRef(sale);
    try {
        GoodsDetailQuery query;
        query.id = goodsId;
        query.selectSpecId = goods.specId;
        // Answered on the sale, not the tile: the grid may make its tiles anew
        // meanwhile, and the loading layer must go all the same.
        sale->handleGoodsDetailGet(goods.cateIds, sale->selectedMemberInfo.id, query)
            .then(sale, [anchors, saleRef, goods, hint](const GoodsDetailGetRes& res) {
                // The navigator is fetched anew, as the answer comes later, and the layer is taken
                // down before the first return.
                if (Navigator* n = Global::navigator()) n->hideLoading();
                // The answer runs after the outer try has been left, so it needs a handler of its
                // own.
                try {
                    if (res.resp.code != 0 || !saleRef) return;
                    if (res.canQuickAdd) {
                        // No dialog to close: without a callback the add would go back a route.
                        saleRef->quickAddToShoppingBag({.cb = [](const BaseApiModel&) {}});
                        return;
                    }
                    // The goods have specs but the answer lists none, so the dialog would have
                    // nothing to choose from.
                    if (res.resp.data && res.resp.data->hasSpec == 1 &&
                        res.resp.data->spec.value_or(QList<GoodsDetailSpecData>{}).isEmpty()) {
                        saleToast(t().checkstand.goodsPanel.allSpecsDisabled);
                        return;
                    }
                    const auto anchor = std::ranges::find_if(anchors, [](const QPointer<QWidget>& w) { return !w.isNull(); });
                    // Nothing of the page is left: the cashier has gone elsewhere.
                    if (anchor == anchors.end()) return;
                    // Set before the dialog opens: goods sold from 3 up start with a count of 3.
                    if (goods.startQuantityLimit == 1) saleRef->goodsCount = goods.startQuantity;
                    openGoodsAddDialog(*anchor, {.mode = GoodsAddDialogMode::add, .specId = goods.specId.value_or(0)});
                } catch (const std::exception& e) {
                    sentryCaptureError(QStringLiteral("checkstand goods detail get failed"), e, hint);
                }
            });
    } catch (const std::exception& e) {
        // Reached when the request could not be started; no answer will come to take the layer
        // down.
        if (nav) nav->hideLoading();
        sentryCaptureError(QStringLiteral("checkstand goods detail get failed"), e, hint);
    }
}

// ---- GoodsItem ----

void GoodsItem::preparePicture() { KeloImage::prepare(pictureSpec({}, false)); }

GoodsItem::GoodsItem(const GoodsListStruct& goods, double width, const GoodsTileContext& context,
                     const GoodsItemFlags& flags, QWidget* parent)
    : KeloTapArea(parent), goods_(goods), width_(width), context_(context), flags_(flags) {
    setObjectName(QStringLiteral("GoodsItem"));
    // Long names end in "…" by design.
    setProperty("keloElides", true);
    // The size follows from width_, which the initialiser list has set already. refresh() also
    // needs it, to wrap the name.
    setFixedSize(sizeHint());
    refresh();
}

// The overhang widens the widget at the top and on the right, so that the bag bubble can stick out
// over the tile's corner without being clipped.
QSize GoodsItem::sizeHint() const { return {int(width_) + overhang, kGoodsTileHeight + overhang}; }

QRect GoodsItem::tileRect() const { return {0, overhang, int(width_), kGoodsTileHeight}; }

// The bag counts come in with the context and are read while painting, so the repaint asked for by
// refresh() is what updates the bubble.
void GoodsItem::setContext(const GoodsTileContext& context) {
    context_ = context;
    refresh();
}

void GoodsItem::setGoods(const GoodsListStruct& goods) {
    goods_ = goods;
    refresh();
}

// Does the costly work once per change, so that repeated paints only draw. A value that
// paintEvent() takes from here goes stale if the goods or the context change without this call.
void GoodsItem::refresh() {
    price_ = goodsTilePrice(goods_, context_.memberSelected, context_.goodsPanelKey);
    corner_ = goodsCornerTag(goods_);
    tags_ = tileTags(goods_, context_.memberSelected);
    priceText_ = CurrencyFormat::format(Number(price_.price), {.symbol = context_.currencySymbol});
    extra_ = extraText();
    // Must agree with x0 in paintEvent(). Beside a picture the text starts at 88 + 1 + 10 = 99, so
    // a 315 wide tile leaves 315 - 8 - 99 = 208 for the name.
    const int x0 = context_.goodsCardType == 0 ? kPicture + 1 + 10 : 12;
    nameText_ = keloWrapLines(tileFonts().name, goods_.name, int(width_) - 8 - x0, nameLines());
    if (context_.goodsCardType == 0) {
        // A new picture shows in the picture there is. Going out of stock or
        // back in greys or clears it: the picture, which only shows (the grid
        // takes the finger), is made again at its new opacity; the tile stays.
        const KeloImageSpec spec = pictureSpec(goods_.thumb, isSoldOut());
        if (!picture_ || picture_->spec().opacity != spec.opacity) {
            delete picture_;
            picture_ = new KeloImage(spec, this);
            picture_->setAttribute(Qt::WA_TransparentForMouseEvents);
            // One pixel in from the left and the top, so the tile's border stays visible around
            // it.
            picture_->move(1, overhang + 1);
        } else if (picture_->spec().thumb != spec.thumb) {
            picture_->setThumb(spec.thumb);
        }
        if (!pictureCover_) {
            // Children are drawn above their parent's own painting, so the sold-out band and the
            // corner badge need a widget above the picture. eventFilter() paints them on it.
            pictureCover_ = new QWidget(this);
            pictureCover_->setAttribute(Qt::WA_TransparentForMouseEvents);
            // Without this the cover could fill its background and hide the picture.
            pictureCover_->setAttribute(Qt::WA_NoSystemBackground);
            pictureCover_->setGeometry(0, overhang, kPicture + 2, kGoodsTileHeight);
            pictureCover_->installEventFilter(this);
        }
        picture_->show();
        pictureCover_->show();
        // A picture made just now lies above an older cover, so the cover is brought up again.
        pictureCover_->raise();
    } else if (picture_) {
        // The cover is made along with the picture, so testing the picture is enough for both.
        picture_->hide();
        pictureCover_->hide();
    }
    placeRequiredControl();
    update();
}

// The 6 is the gap that keeps the price row's text off the control.
int GoodsItem::controlWidth() const { return control_ ? control_->width() + 6 : 0; }

// Keeps the control there is when it still fits the goods and otherwise makes a new one. Set meals
// and goods with extras get a choose button, the others a stepper.
void GoodsItem::placeRequiredControl() {
    if (!flags_.withStepper) return;
    const qint64 number = goods_.number.value_or(0);
    const bool chooses = goods_.type.value_or(0) == 1 || goods_.hasExtra;
    // Whether a stepper shows its value is given when it is made. Going from 2 to 3 sets the value
    // on the same stepper; going from 0 to 1 needs a new one.
    if (auto* stepper = qobject_cast<KeloAddAndMinus*>(control_);
        stepper && !chooses && stepper->property("showsValue").toBool() == (number > 0)) {
        stepper->setValue(int(number));
        return;
    }
    // Set meals and goods with extras are chosen in the add-goods dialog.
    KeloButtonSpec chooseSpec{.type = KeloButtonType::primary, .text = t().checkstand.goodsPanel.chooseSpec,
                              .size = {56, 24}, .fontSize = 11, .badgeCount = int(number)};
    // A longer label (English) widens the button past the 56 the Chinese one needs.
    chooseSpec.size.setWidth(
        std::max(56, QFontMetrics(KeloTheme::font(11, chooseSpec.fontWeight)).horizontalAdvance(chooseSpec.text) + 12));
    if (auto* choose = qobject_cast<KeloButton*>(control_); choose && chooses) {
        // The choose button under a finger stays: a bag change or a language
        // switch sets its count and text on the button there is.
        choose->setSpec(chooseSpec);
    } else {
        // Reached when there is no control yet, when the kind changes, or when a stepper must
        // begin or cease to show its value.
        delete control_;
        control_ = nullptr;
        if (chooses) {
            choose = new KeloButton(chooseSpec, this);
            choose->setObjectName(QStringLiteral("chooseSpec"));
            connect(choose, &KeloTapArea::tapped, this, [this] {
                if (!isSoldOut()) addToCart();
            });
            control_ = choose;
        } else {
            auto* stepper = new KeloAddAndMinus(
                {.value = int(number), .max = 999999999, .min = 0, .showValue = number > 0}, this);
            stepper->setObjectName(QStringLiteral("requiredStepper"));
            // Remembered on the widget for the comparison at the next refresh.
            stepper->setProperty("showsValue", number > 0);
            connect(stepper, &KeloAddAndMinus::changed, this,
                    [this](const QString& action, int) { stepperChanged(action); });
            control_ = stepper;
        }
    }
    // The size must be settled first, as the move below works from the width and height.
    control_->adjustSize();
    const int py = overhang + kGoodsTileHeight - 8 - 20;
    // Ends 8 from the tile's right edge, centred on the 20 high price row: a 24 high button starts
    // 2 above the row.
    control_->move(int(width_) - 8 - control_->width(), py + 10 - control_->height() / 2);
    control_->show();
}

// A plus goes the same way as a tap, through the goods' details. A minus removes the line when 1
// is left and otherwise asks the sale to change the count.
void GoodsItem::stepperChanged(const QString& action) {
    ProviderScope* scope = ProviderScope::of(this);
    CheckStandNotifier* sale = scope ? scope->read(checkStandNotifierRiver) : nullptr;
    if (!sale) return;
    const qint64 number = goods_.number.value_or(0);
    if (action == u"add") return addToCart();
    if (action != u"minus") return;
    if (number == 1) return removeGoods(goods_.originIndex.value_or(-1));
    // A minus has no line to work on below 1, and it is dropped while the bag is being refreshed.
    if (number < 1 || sale->bagRefreshing) return;
    // Starts from a blank line and copies in what the tile's goods know of the bag line.
    GoodsCartStruct line = CheckStandNotifier::pureCartGoods();
    // This is the count before the tap; it is not lowered here.
    line.number = number;
    line.startQuantity = goods_.startQuantity;
    line.startQuantityLimit = goods_.startQuantityLimit;
    line.orderQuantity = goods_.orderQuantity;
    line.orderQuantityLimit = goods_.orderQuantityLimit;
    line.goodsType = 0;
    line.weightValue = 0;
    line.id = goods_.cartId.value_or(0);
    line.md5 = goods_.md5.value_or(QString());
    line.goodsCashDiscountInfo = goods_.goodsCashDiscountInfo;
    line.tiktokCouponInfo = goods_.tiktokCouponInfo;
    line.meituanCouponInfo = goods_.meituanCouponInfo;
    line.goodsName = goods_.name;
    line.name = goods_.name;
    line.goodsId = goods_.id;
    (void)sale->cartGoodsCountChange(goods_.originIndex.value_or(0), line, true);
}

// Describes the bag line by cart id, goods, spec and md5 along with its index; the index is -1
// when the goods carry none.
void GoodsItem::removeGoods(qint64 index) {
    ProviderScope* scope = ProviderScope::of(this);
    CheckStandNotifier* sale = scope ? scope->read(checkStandNotifierRiver) : nullptr;
    if (!sale) return;
    CartGoodsRemoveArgs a;
    a.cartId = goods_.cartId.value_or(0);
    a.goodsId = goods_.id;
    a.specId = goods_.specId.value_or(0);
    a.index = index;
    a.md5 = goods_.md5.value_or(QString());
    a.number = goods_.number.value_or(0);
    a.tiktokCouponInfo = goods_.tiktokCouponInfo;
    a.cashierDiscountInfo = goods_.goodsCashDiscountInfo;
    a.meituanCouponInfo = goods_.meituanCouponInfo;
    // The answer comes later, when the tile or the sale may be gone, so both are held by guarded
    // pointers and tested.
    QPointer<GoodsItem> self(this);
    QPointer<CheckStandNotifier> guard(sale);
    // Runs after the removal has been answered, whatever the result, so the discount is checked
    // against the bag as it is then.
    sale->cartGoodsRemove(true, a).then(this, [self, guard](bool) {
        if (self && guard) guard->dropUnmetOrderDiscount();
    });
}

qint64 GoodsItem::bagCount() const { return context_.bagCounts.value(goods_.id, 0); }

// The stock comes first, then a price to set beside the main one. paintEvent() repeats the stock
// test to choose its colours, so the two must stay in step.
QString GoodsItem::extraText() const {
    const double stock = goods_.stock.toReal();
    // With hideStock the place stays empty; it does not fall through to a price.
    if (goods_.showStock != 0 && stock != 0)
        return flags_.hideStock ? QString()
                                : t().checkstand.goodsPanel.remainingPrefix + countText(stock) + goodsDisplayUnitText(goods_.unit);
    const double real = goods_.realPrice.value_or(goods_.minPrice);
    // Here the member sees the real price as a second price, which paintEvent() does not strike
    // through.
    if (goods_.memberPrice->disableShow && context_.memberSelected)
        return CurrencyFormat::format(Number(real), {.symbol = context_.currencySymbol});
    // With a lowest price of 20 and a real price of 15, this gives the 20 that is drawn struck
    // through.
    if (goods_.minPrice > real || (goods_.memberPrice->memberPriceUsable && !goods_.memberPrice->disableShow))
        return CurrencyFormat::format(Number(goods_.minPrice), {.symbol = context_.currencySymbol});
    return {};
}

// Worked out from the goods and not from tags_, so nameLines() does not depend on the order of
// steps in refresh().
QStringList GoodsItem::tagTexts() const {
    QStringList out;
    for (const GoodsTileTag& tag : tileTags(goods_, context_.memberSelected)) out << tag.text;
    return out;
}

QString GoodsItem::shownName() const { return nameText_.join(u'\n'); }

// The tag row starts 32 below the tile's top, where a second name line would run from 28 to 48, so
// a tile with tags has space for one line.
int GoodsItem::nameLines() const {
    const bool oneLine = goods_.memberPrice->memberPriceUsable || goods_.memberCardPrice->hasMemberCard ||
                         goods_.joinNdiscount.value_or(false) || goods_.memberDayPrice->memberDayPriceUsable ||
                         !tagTexts().isEmpty();
    return oneLine ? 1 : 2;
}

// With a control on the tile, a tap on the rest of it counts just for goods chosen in the dialog;
// for the others the stepper does the adding.
bool GoodsItem::acceptsTap() const {
    if (isSoldOut()) return false;
    if (flags_.withStepper) return goods_.type.value_or(0) == 1 || goods_.hasExtra;
    return true;
}

void GoodsItem::onTap() { addToCart(); }

void GoodsItem::addToCart() { goodsTileAddToCart(this, goods_); }

bool GoodsItem::eventFilter(QObject* watched, QEvent* event) {
    // Paints the cover in the tile's own coordinates. The band goes first so that the corner badge
    // lies over it, and true ends the event, since the cover has nothing of its own to paint.
    if (watched == pictureCover_ && event->type() == QEvent::Paint) {
        QPainter p(pictureCover_);
        p.setRenderHint(QPainter::Antialiasing);
        // The cover starts at the tile's top, below the overhang.
        p.translate(0, -overhang);
        if (isSoldOut()) paintSoldOutBand(p);
        paintCorner(p);
        return true;
    }
    return KeloTapArea::eventFilter(watched, event);
}

// Called from the cover for picture tiles and from paintEvent() for text tiles, so the badge is
// drawn once in either layout.
void GoodsItem::paintCorner(QPainter& p) const {
    if (corner_.text.isEmpty()) return;
    // The goods badge, in the corner the goods card layout puts it.
    QRectF box = GoodsTag::boxIn(width_, context_.goodsCardType);
    box.translate(0, overhang);
    GoodsTag::paint(p, box, corner_.text, corner_.color, context_.goodsCardType);
}

void GoodsItem::paintSoldOutBand(QPainter& p) const {
    const int top = overhang;
    // The lowest 30 of the picture: from 59 to 89 below the tile's top.
    const QRectF band(1, top + 1 + kPicture - 30, kPicture, 30);
    QPainterPath clip;
    // Follows the picture's rounded corners, so the band does not show outside them. The clip is
    // lifted again before the text is drawn.
    clip.addRoundedRect(QRectF(1, top + 1, kPicture, kPicture), 4, 4);
    p.save();
    p.setClipPath(clip);
    // The alpha of 0x99 is 153 of 255, which is black at 60 percent.
    p.fillRect(band, QColor::fromRgba(0x99000000));
    p.restore();
    p.setPen(KeloColor::white);
    p.setFont(tileFonts().band);
    p.drawText(band, Qt::AlignCenter, keloElide(p.font(), t().checkstand.goodsPanel.soldOut, kPicture));
}

// Draws from back to front: frame, name, tags, price row, required label and, last, the bag
// bubble. x moves right through each row, and what comes later gets the width that is left.
void GoodsItem::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool soldOut = isSoldOut();
    const QRectF frame = QRectF(tileRect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(kTileBorder, 1));
    p.setBrush(soldOut ? kSoldOutFill : KeloColor::white);
    p.drawRoundedRect(frame, 4, 4);

    const bool pictureTile = context_.goodsCardType == 0;
    if (!pictureTile) paintCorner(p);
    // The same start as in refresh(), which wrapped the name for this width.
    const int x0 = pictureTile ? kPicture + 1 + 10 : 12;
    const int right = int(width_) - 8;
    const int textWidth = right - x0;
    const int top = overhang;

    // Name, one or two lines.
    p.setFont(tileFonts().name);
    p.setPen(soldOut ? kGreyText : KeloColor::text);
    int y = top + 8;
    for (const QString& line : nameText_) {
        p.drawText(QRect(x0, y, textWidth, 20), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += 20;
    }

    // Tag row.
    const QList<GoodsTileTag>& tags = tags_;
    if (!tags.isEmpty()) {
        int x = x0;
        // Below the first name line: 8 of margin, 20 of text and a gap of 4.
        const int ty = top + 8 + 20 + 4;
        const QFont& tagFont = tileFonts().tag;
        p.setFont(tagFont);
        for (const GoodsTileTag& tag : tags) {
            const int room = right - x;
            // After 8 of padding, less than 12 would be left for text, so this tag and those after
            // it are dropped.
            if (room < 20) break;
            const QString text = keloElide(tagFont, tag.text, room - 8);
            const int w = keloTextWidth(tagFont, text) + 8;
            QPainterPath path;
            path.addRoundedRect(QRectF(x, ty, w, 16), 3, 3);
            p.fillPath(path, tag.fill);
            p.setPen(tag.color);
            p.drawText(QRect(x, ty, w, 16), Qt::AlignCenter, text);
            x += w + 4;
        }
    }

    // Price row.
    const int py = top + kGoodsTileHeight - 8 - 20;
    int x = x0;
    if (!price_.badge.isEmpty()) {
        const QRectF badge(x, py + 1, 18, 18);
        KeloTheme::fillRounded(p, badge, 3, soldOut ? kGreyText : kPriceRed);
        p.setPen(KeloColor::white);
        // A badge of more than one character takes the smaller font to fit the 18 wide square.
        p.setFont(price_.badge.size() > 1 ? tileFonts().badgeLong : tileFonts().badgeShort);
        p.drawText(badge, Qt::AlignCenter, price_.badge);
        x += 18 + 4;
    }
    const QFont& priceFont = tileFonts().price;
    const QString& priceText = priceText_;
    p.setFont(priceFont);
    p.setPen(soldOut ? kGreyText : kPriceRed);
    // The required-items control takes the end of the price row.
    const int rowRight = right - controlWidth();
    // Never below 0, even when the control leaves no space; a price that is too long is elided.
    const int pw = std::min(keloTextWidth(priceFont, priceText), std::max(0, rowRight - x));
    p.drawText(QRect(x, py, pw, 20), Qt::AlignLeft | Qt::AlignVCenter, keloElide(priceFont, priceText, pw));
    x += pw;
    // Set meals show no unit. Goods of type 2 take the weight unit, the rest their own unit.
    if (context_.orderUnit && goods_.type.value_or(0) != 1) {
        const QString unit = u'/' + (goods_.type.value_or(0) == 2 ? goodsWeightUnitText(goods_.weightUnit)
                                                                 : goodsDisplayUnitText(goods_.unit));
        const QFont& unitFont = tileFonts().unit;
        p.setFont(unitFont);
        p.setPen(kGreyText);
        const int uw = std::min(keloTextWidth(unitFont, unit), std::max(0, rowRight - x));
        p.drawText(QRect(x, py, uw, 20), Qt::AlignLeft | Qt::AlignVCenter, keloElide(unitFont, unit, uw));
        x += uw;
    }
    const QString& extra = extra_;
    // More than 12 must be free, so that after the gap of 6 there are still more than 6 for the
    // text.
    if (!extra.isEmpty() && rowRight - x > 12) {
        x += 6;
        const QFont& extraFont = tileFonts().extra;
        p.setFont(extraFont);
        const int room = rowRight - x;
        const bool stock = goods_.showStock != 0 && goods_.stock.toReal() != 0;
        if (stock) {
            const QString prefix = t().checkstand.goodsPanel.remainingPrefix;
            const QString count = countText(goods_.stock.toReal());
            const QString unit = goodsDisplayUnitText(goods_.unit);
            const QString whole = keloElide(extraFont, prefix + count + unit, room);
            // The count gets its own colour only when the whole text fits; an elided text is drawn
            // in one piece and one colour, as it can no longer be split at the count.
            if (whole == prefix + count + unit) {
                const int w1 = keloTextWidth(extraFont, prefix);
                const int w2 = keloTextWidth(extraFont, count);
                p.setPen(KeloColor::secondaryText);
                p.drawText(QRect(x, py, w1, 20), Qt::AlignLeft | Qt::AlignVCenter, prefix);
                p.setPen(kOrange);
                p.drawText(QRect(x + w1, py, w2, 20), Qt::AlignLeft | Qt::AlignVCenter, count);
                p.setPen(KeloColor::secondaryText);
                p.drawText(QRect(x + w1 + w2, py, room - w1 - w2, 20), Qt::AlignLeft | Qt::AlignVCenter, unit);
            } else {
                p.setPen(KeloColor::secondaryText);
                p.drawText(QRect(x, py, room, 20), Qt::AlignLeft | Qt::AlignVCenter, whole);
            }
        } else {
            // Matches extraText(): the second price is struck through unless it is the real price
            // shown to a member.
            const bool struck = !(goods_.memberPrice->disableShow && context_.memberSelected);
            QFont f = extraFont;
            f.setStrikeOut(struck);
            p.setFont(f);
            p.setPen(kGreyText);
            p.drawText(QRect(x, py, room, 20), Qt::AlignLeft | Qt::AlignVCenter, keloElide(f, extra, room));
        }
    }

    // The required label closes the price row, before the control.
    if (flags_.showRequiredLabel)
        MustOrderWidget{goodsRequiredLabel(goods_.mustAllNum, goods_.unit)}.paint(p, rowRight, py + 2);

    // Bag bubble over the top right corner.
    if (const qint64 n = bagCount(); n > 0) {
        const QString text = QString::number(n);
        const QFont& f = tileFonts().bubble;
        // At least as wide as it is high, so one digit gives a circle: a text 6 wide stays at 16,
        // one of 20 gives 28.
        const int w = std::max(16, keloTextWidth(f, text) + 8);
        const QRectF bubble(width() - w, 0, w, 16);
        KeloTheme::fillRounded(p, bubble, 8, kPriceRed);
        p.setFont(f);
        p.setPen(KeloColor::white);
        p.drawText(bubble, Qt::AlignCenter, text);
    }
}

// ---- NewGoodsCreateButton ----

NewGoodsCreateButton::NewGoodsCreateButton(double width, bool favouritesMode, QWidget* parent)
    : KeloTapArea(parent), width_(width), favouritesMode_(favouritesMode) {
    setObjectName(QStringLiteral("NewGoodsCreateButton"));
    setFixedSize(sizeHint());
}

// In favourites mode the tile needs no permission and no scope. Otherwise the store must allow
// creating goods and the account must hold the permission.
bool NewGoodsCreateButton::shownFor(ProviderScope* scope, bool favouritesMode) {
    if (favouritesMode) return true;
    if (!scope) return false;
    const Store& store = scope->read(storeInfoRpProvider)->state();
    const QList<QString>& perms = scope->read(accountPermRpProvider)->state();
    return store.createStoreGoodsOpen.value_or(false) && perms.contains(QStringLiteral("CheckstandGoodsStore.add"));
}

QString NewGoodsCreateButton::text() const {
    return favouritesMode_ ? t().checkstand.goodsPanel.addPopularGoods : t().checkstand.goodsPanel.createGoods;
}

// Has no overhang, unlike GoodsItem, as it carries no bag bubble.
QSize NewGoodsCreateButton::sizeHint() const { return {int(width_), kGoodsTileHeight}; }

// The tile opens nothing itself; what follows is up to whoever listens to the signal.
void NewGoodsCreateButton::onTap() {
    if (favouritesMode_)
        emit favouritesRequested();
    else
        emit newGoodsRequested();
}

void NewGoodsCreateButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kAccent, 1));
    p.setBrush(isPressed() ? KeloColor::accentLight : KeloColor::white);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    const QFont f = KeloTheme::font(14, 500);
    const QString label = text();
    const int tw = keloTextWidth(f, label);
    const int total = 16 + 6 + tw;
    // Centres the plus sign, the gap and the label as one block: in a 315 wide tile with a 60 wide
    // label, total is 82 and x is 116. A longer label starts no nearer than 8 to the edge.
    const int x = std::max(8, (width() - total) / 2);
    const int cy = height() / 2;
    p.setPen(QPen(kAccent, 2));
    // The plus is drawn as two crossing lines, each 16 long.
    p.drawLine(QPointF(x, cy), QPointF(x + 16, cy));
    p.drawLine(QPointF(x + 8, cy - 8), QPointF(x + 8, cy + 8));
    p.setFont(f);
    p.setPen(kAccent);
    // The label starts after the 16 of the plus and the gap of 6, and its width is held so that 8
    // stay free on the right.
    p.drawText(QRect(x + 22, 0, std::min(tw, width() - x - 30), height()), Qt::AlignLeft | Qt::AlignVCenter, label);
}

}  // namespace kelo

#include "moc_goods_item.cpp"
