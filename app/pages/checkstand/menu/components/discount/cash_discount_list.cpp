/*
 * Shows the order discounts that are valid now as coupon rows, under a button row that appears
 * only when a store setting calls for it. The first show connects the panel to the global
 * notifier; from then on each show and each notification runs rebuild, which makes the frame once
 * and then updates it. Rows are matched by keys built from all they display, so an unchanged row
 * keeps its widgets. Taps look up the provider scope when they happen and pass the work on to the
 * sale notifier or to the discount functions.
 */
#include "pages/checkstand/menu/components/discount/cash_discount_list.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/goods_options.h"
#include "pages/checkstand/menu/components/discount/cash_discount_rules.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/global/global_notifier.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "utils/json/model.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_drawer_header.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_touch_scroll.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelo {

namespace {

// The coupon-shaped tile: the discount's colour, two notches, its text.
class CouponTile : public QWidget {
public:
    // Colour, text and type are fixed at construction and there is no way to change them, so a
    // changed discount needs a new tile; the row keys in rebuild bring that about.
    CouponTile(const StoreCashierDiscountItem& d, const QString& text, QWidget* parent)
        : QWidget(parent), color_(cashDiscountColor(d.color)), text_(text), type_(d.discountType) {
        setObjectName(QStringLiteral("cashDiscountCoupon"));
        setFixedSize(114, 66);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 4, 4);
        QPainterPath notches;
        // Both circles are 16 wide and centred on an edge, at x 0 and x 114, and at y 33, the
        // middle of the 66 height. Subtracting them bites a half circle of radius 8 out of each
        // side.
        notches.addEllipse(QRectF(-8, 25, 16, 16));
        notches.addEllipse(QRectF(width() - 8, 25, 16, 16));
        p.fillPath(shape.subtracted(notches), color_);
        // The corner picture tells a rate from a gift at a glance; an amount off has none.
        if (type_ == 0 || type_ == 2) {
            // Loaded at the first paint that needs them and then shared by all tiles. They cannot
            // be globals, since a QPixmap needs the application object to exist first.
            static const QPixmap rate(QStringLiteral(":/assets/images/discount/discount.png"));
            static const QPixmap gift(QStringLiteral(":/assets/images/discount/gift.png"));
            p.save();
            // Cuts the square picture to the tile's rounded corners; restore lifts the clip again
            // before the text is drawn.
            p.setClipPath(shape);
            p.drawPixmap(QRect(width() - 62, 0, 62, 66), type_ == 2 ? gift : rate);
            p.restore();
        }
        QColor ink = Qt::white;
        ink.setAlphaF(0.9);
        p.setPen(ink);
        // 20 points (16 for a gift), smaller when a long text would not fit.
        const int room = width() - 28;  // clear of the right notch
        // Shrinks a point at a time, measured in the same weight as it is drawn, and stops at 11
        // even if the text is still too wide.
        qreal size = type_ == 2 ? 16 : 20;
        while (size > 11 && QFontMetrics(KeloTheme::font(size, 600)).horizontalAdvance(text_) > room) size -= 1;
        p.setFont(KeloTheme::font(size, 600));
        p.drawText(QRect(17, 19, room, 30), Qt::AlignLeft | Qt::AlignVCenter, text_);
    }

private:
    QColor color_;
    QString text_;
    qint64 type_;
};

// Fills whatever size it gets; makeRow fixes the height to 1.
class Divider : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0xFFE9ECF0)); }
};

}  // namespace

CashDiscountList::CashDiscountList(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("cashDiscountList"));
    // A plain child widget leaves its background unpainted, so the white set in the palette shows
    // only with this on.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
}

// A panel can be shown many times, so connected_ keeps the notifier from being connected twice.
// The scope is looked up only at the first show, so the panel must be placed below a ProviderScope
// by then. Rebuilding at each show also picks up discounts whose valid time has begun or ended, as
// no timer here does so.
void CashDiscountList::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!connected_) {
        connected_ = true;
        if (ProviderScope* scope = ProviderScope::of(this))
            connect(scope->read(globalNotifierRiver), &Notifier::changed, this, &CashDiscountList::rebuild);
    }
    rebuild();
}

// The panel is made once; the global state notifies on every push (a new
// order's badge, a setting), so an answer only sets the texts and keys the
// button row and the discount rows by what they show: a press on Use and
// the list's scroll place outlive it.
void CashDiscountList::buildFrame() {
    // The cast relies on the constructor having installed a QVBoxLayout.
    auto* column = static_cast<QVBoxLayout*>(layout());
    header_ = new KeloDrawerHeader({.title = t().checkstand.cashDiscount.panelBack, .showBack = true, .width = 664}, this);
    header_->setObjectName(QStringLiteral("cashDiscountBack"));
    connect(header_, &KeloDrawerHeader::backTapped, this, [this] {
        ProviderScope* scope = ProviderScope::of(this);
        if (CheckStandNotifier* sale = scope ? scope->read(checkStandNotifierRiver) : nullptr)
            sale->setGoodsPanelKey(QStringLiteral("goodsList"));
    });
    column->addWidget(header_);
    // Receives one key or none from rebuild, so the button row is either there once or absent.
    buttonRow_ = new KeloKeyedChildren(column, this, 1);

    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("cashDiscountTitle"));
    title_->setFont(KeloTheme::font(14, 600));
    column->addWidget(title_);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("cashDiscountScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    keloTouchScroll(scroll);
    list_ = new QWidget(scroll);
    auto* rows = new QVBoxLayout(list_);
    rows->setContentsMargins(20, 0, 20, 0);
    rows->setSpacing(0);
    // Takes the spare height, so that a short list stays at the top.
    rows->addStretch();
    rows_ = new KeloKeyedChildren(rows, this);
    scroll->setWidget(list_);
    column->addWidget(scroll, 1);
}

void CashDiscountList::rebuild() {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    // header_ doubles as the sign that the frame exists. Everything below uses the frame's
    // pointers, so this has to run first.
    if (!header_) buildFrame();
    GlobalNotifier* global = scope->read(globalNotifierRiver);
    const auto& tx = t().checkstand.cashDiscount;
    const QString locale = LocaleSettings::instance().currentLocale().toString();
    // Set again on each pass, as the frame is built only once and the language may have changed
    // since.
    header_->setTitle(tx.panelBack);

    // Needs both a store id and the setting. The store info is only read here, not listened to, so
    // a change in it shows at the next rebuild.
    const bool tiktok = !scope->read(storeInfoRpProvider)->state().douyinStoreId.isEmpty() && global->cashSettings.thirdCouponVerify;
    const bool custom = global->cashDiscountCustom.reduceOpen || global->cashDiscountCustom.discountOpen;
    QStringList rowKeys;
    // Holds all that the button row depends on: with only the first button on, the key is "1|0|"
    // and the locale. Any change gives a new key and so a new row; with both off the key list
    // stays empty.
    if (tiktok || custom) rowKeys << QStringList{QString::number(tiktok), QString::number(custom), locale}.join(u'|');
    buttonRow_->update(rowKeys, [this, tiktok, custom](int) { return makeButtonRow(tiktok, custom); });

    title_->setText(tx.panelTitle);
    // The button row already has 20 below it, so the title adds its own 16 on top only when that
    // row is missing.
    title_->setContentsMargins(20, tiktok || custom ? 0 : 16, 20, 8);

    const QString symbol = CurrencyFormat::symbolByRef(scope);
    // shown and keys grow together, so index i means the same discount in both; the row maker
    // below depends on this.
    QList<StoreCashierDiscountItem> shown;
    QStringList keys;
    for (const StoreCashierDiscountItem& d : global->orderDiscountList) {
        if (!checkDiscountTimeValid(d)) continue;
        shown << d;
        // The whole discount as JSON is part of the key, so a change in any serialized field
        // replaces the row, along with the copy of the discount its Use button holds.
        keys << QString::fromUtf8(json::toText(d)) + u'|' + symbol + u'|' + locale;
    }
    // Depends on the row's place, which is not in its key: the first row gets 0, the others 16. It
    // is therefore also handed to update by itself, as a kept row may have moved.
    const auto topMargin = [](QWidget* item, int i) { item->layout()->setContentsMargins(0, i == 0 ? 0 : 16, 0, 0); };
    // The row maker captures locals by reference, so it may only be called while rebuild is
    // running.
    rows_->update(
        keys,
        [&](int i) {
            QWidget* item = makeRow(shown[i], symbol);
            topMargin(item, i);
            return item;
        },
        topMargin);
}

// Both flags must match those in the row's key. The panel's 664 less 20 on each side gives 624,
// and two buttons of 308 with a gap of 8 fill exactly that.
QWidget* CashDiscountList::makeButtonRow(bool tiktok, bool custom) {
    const auto& tx = t().checkstand.cashDiscount;
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("cashDiscountButtons"));
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(20, 20, 20, 20);
    rowLayout->setSpacing(8);
    // Two buttons share the 624-wide row, a single one fills it.
    const int buttonWidth = tiktok && custom ? 308 : 624;
    auto bigButton = [row, buttonWidth](const QString& text, QColor fill) {
        return new KeloButton({.type = KeloButtonType::primary, .text = text, .size = {buttonWidth, 66},
                               .fontSize = 16, .fillColor = fill},
                              row);
    };
    if (tiktok) {
        auto* b = bigButton(tx.tiktokVerify, QColor(0xFF1C0B1B));
        b->setObjectName(QStringLiteral("tiktokVerifyButton"));
        auto* picture = new QLabel(b);
        picture->setObjectName(QStringLiteral("tiktokVerifyPicture"));
        picture->setPixmap(QPixmap(QStringLiteral(":/assets/images/discount/dy.png")));
        picture->setScaledContents(true);
        // Placed by hand against the right edge, at x 246 in a 308-wide button and at x 562 in a
        // 624-wide one.
        picture->setGeometry(buttonWidth - 62, 0, 62, 66);
        // Without this the label would take presses on the picture and the button would miss them.
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        // tiktokAction_ is looked up at the tap, so it can be set after the row is made; while it
        // is unset a tap does nothing.
        connect(b, &KeloTapArea::tapped, this, [this] {
            if (tiktokAction_) tiktokAction_();
        });
        rowLayout->addWidget(b);
    }
    if (custom) {
        auto* b = bigButton(tx.customName, QColor());
        b->setObjectName(QStringLiteral("customDiscountButton"));
        connect(b, &KeloTapArea::tapped, this, [this] { customCashDiscountConfig(this); });
        rowLayout->addWidget(b);
    }
    return row;
}

// Leaves the item's outer margins to topMargin in rebuild, which reaches them through
// item->layout(), so the item must have a layout of its own.
QWidget* CashDiscountList::makeRow(const StoreCashierDiscountItem& d, const QString& symbol) {
    const auto& tx = t().checkstand.cashDiscount;
    auto* item = new QWidget(list_);
    item->setObjectName(QStringLiteral("cashDiscountRow"));
    auto* itemColumn = new QVBoxLayout(item);
    itemColumn->setSpacing(0);
    auto* line = new QHBoxLayout;
    line->setSpacing(16);
    line->addWidget(new CouponTile(d, getCashDiscountOptionName(d, symbol), item));
    auto* name = new KeloElidedLabel(d.name, KeloTheme::font(16, 600), KeloColor::text, item);
    name->setObjectName(QStringLiteral("cashDiscountName"));
    // The name gets what the fixed parts leave, 624 - 114 - 96 - 2 × 16 = 382, and is elided
    // beyond that.
    line->addWidget(name, 1);
    auto* use = new KeloButton({.type = KeloButtonType::primary, .text = tx.use, .size = {96, 38}, .fontSize = 14}, item);
    use->setObjectName(QStringLiteral("applyDiscountButton"));
    // Captures the discount by copy, as the list it came from can be replaced while the row is on
    // screen.
    connect(use, &KeloTapArea::tapped, this, [this, d] {
        ProviderScope* scope = ProviderScope::of(this);
        CheckStandNotifier* sale = scope ? scope->read(checkStandNotifierRiver) : nullptr;
        if (!sale) return;
        // A true result ends the tap here; only false goes on to apply the discount. Missing goods
        // ids count as an empty list and a missing goods type as 1.
        if (sale->orderDiscountVerify(d.goodsIds.value_or(QList<qint64>{}), d.goodsType.value_or(1))) return;
        orderCashDiscountConfig(this, d);
    });
    line->addWidget(use);
    itemColumn->addLayout(line);
    // Matches the 16 that topMargin puts above the next row, so the divider sits midway between
    // two coupons.
    itemColumn->addSpacing(16);
    auto* divider = new Divider(item);
    divider->setFixedHeight(1);
    itemColumn->addWidget(divider);
    return item;
}

}  // namespace kelo

#include "moc_cash_discount_list.cpp"
