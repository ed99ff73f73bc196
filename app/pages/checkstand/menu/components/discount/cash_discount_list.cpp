#include "pages/checkstand/menu/components/discount/cash_discount_list.h"

#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/goods_options.h"
#include "pages/checkstand/menu/components/discount/cash_discount_rules.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/global/global_notifier.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_drawer_header.h"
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
        notches.addEllipse(QRectF(-8, 25, 16, 16));
        notches.addEllipse(QRectF(width() - 8, 25, 16, 16));
        p.fillPath(shape.subtracted(notches), color_);
        // The corner picture tells a rate from a gift at a glance; an amount off has none.
        if (type_ == 0 || type_ == 2) {
            static const QPixmap rate(QStringLiteral(":/assets/images/discount/discount.png"));
            static const QPixmap gift(QStringLiteral(":/assets/images/discount/gift.png"));
            p.save();
            p.setClipPath(shape);
            p.drawPixmap(QRect(width() - 62, 0, 62, 66), type_ == 2 ? gift : rate);
            p.restore();
        }
        QColor ink = Qt::white;
        ink.setAlphaF(0.9);
        p.setPen(ink);
        // 20 points (16 for a gift), smaller when a long text would not fit.
        const int room = width() - 28;  // clear of the right notch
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

class Divider : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0xFFE9ECF0)); }
};

}  // namespace

CashDiscountList::CashDiscountList(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("cashDiscountList"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
}

void CashDiscountList::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!connected_) {
        connected_ = true;
        if (ProviderScope* scope = ProviderScope::of(this))
            connect(scope->read(globalNotifierRiver), &Notifier::changed, this, &CashDiscountList::rebuild);
    }
    rebuild();
}

void CashDiscountList::rebuild() {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    auto* column = static_cast<QVBoxLayout*>(layout());
    while (QLayoutItem* item = column->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Out of the panel at once, so nothing finds the old rows.
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }
    GlobalNotifier* global = scope->read(globalNotifierRiver);
    CheckStandNotifier* sale = scope->read(checkStandNotifierRiver);
    const auto& tx = t().checkstand.cashDiscount;

    auto* header = new KeloDrawerHeader({.title = tx.panelBack, .showBack = true, .width = 664}, this);
    header->setObjectName(QStringLiteral("cashDiscountBack"));
    connect(header, &KeloDrawerHeader::backTapped, this, [sale] {
        if (sale) sale->setGoodsPanelKey(QStringLiteral("goodsList"));
    });
    column->addWidget(header);

    const bool tiktok = !scope->read(storeInfoRpProvider)->state().douyinStoreId.isEmpty() && global->cashSettings.thirdCouponVerify;
    const bool custom = global->cashDiscountCustom.reduceOpen || global->cashDiscountCustom.discountOpen;
    if (tiktok || custom) {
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
            picture->setGeometry(buttonWidth - 62, 0, 62, 66);
            picture->setAttribute(Qt::WA_TransparentForMouseEvents);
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
        column->addWidget(row);
    }

    auto* title = new QLabel(tx.panelTitle, this);
    title->setObjectName(QStringLiteral("cashDiscountTitle"));
    title->setFont(KeloTheme::font(14, 600));
    title->setContentsMargins(20, tiktok || custom ? 0 : 16, 20, 8);
    column->addWidget(title);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("cashDiscountScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    keloTouchScroll(scroll);
    auto* list = new QWidget(scroll);
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(20, 0, 20, 0);
    rows->setSpacing(0);
    const QString symbol = CurrencyFormat::symbolByRef(scope);
    int shown = 0;
    for (const StoreCashierDiscountItem& d : global->orderDiscountList) {
        if (!checkDiscountTimeValid(d)) continue;
        auto* item = new QWidget(list);
        item->setObjectName(QStringLiteral("cashDiscountRow"));
        auto* itemColumn = new QVBoxLayout(item);
        itemColumn->setContentsMargins(0, shown == 0 ? 0 : 16, 0, 0);
        itemColumn->setSpacing(0);
        auto* line = new QHBoxLayout;
        line->setSpacing(16);
        line->addWidget(new CouponTile(d, getCashDiscountOptionName(d, symbol), item));
        auto* name = new KeloElidedLabel(d.name, KeloTheme::font(16, 600), KeloColor::text, item);
        name->setObjectName(QStringLiteral("cashDiscountName"));
        line->addWidget(name, 1);
        auto* use = new KeloButton({.type = KeloButtonType::primary, .text = tx.use, .size = {96, 38}, .fontSize = 14}, item);
        use->setObjectName(QStringLiteral("applyDiscountButton"));
        connect(use, &KeloTapArea::tapped, this, [this, sale, d] {
            if (!sale) return;
            if (sale->orderDiscountVerify(d.goodsIds.value_or(QList<qint64>{}), d.goodsType.value_or(1))) return;
            orderCashDiscountConfig(this, d);
        });
        line->addWidget(use);
        itemColumn->addLayout(line);
        itemColumn->addSpacing(16);
        auto* divider = new Divider(item);
        divider->setFixedHeight(1);
        itemColumn->addWidget(divider);
        rows->addWidget(item);
        ++shown;
    }
    rows->addStretch();
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
}

}  // namespace kelo

#include "moc_cash_discount_list.cpp"
