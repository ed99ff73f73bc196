#include "pages/settlement/page/goods/settlement_goods_column.h"

#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/menu/components/bag/order_type_and_code.h"
#include "pages/desk/desk_detail/desk_order_shopping_bag_ls.h"
#include "pages/desk/widgets/desk_service_fee_in_shopping_bag.h"
#include "pages/settlement/page/components/settlement_info_item.h"
#include "pages/settlement/page/discount/single_cashier_discount_config.h"
#include "pages/settlement/page/goods/booking_time_selector.h"
#include "pages/settlement/page/goods/exchange_goods_dialogs.h"
#include "pages/settlement/page/goods/settlement_desk_fee.h"
#include "pages/settlement/page/settlement_env.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelo {

namespace {

// One priced line, drawn by itself: a long order has hundreds of them, and
// a row of child labels each costs far more to build than to paint.
class GoodsLineRow : public KeloTapArea {
public:
    GoodsLineRow(const QString& title, const QString& option, const QString& price, bool selected, QWidget* parent)
        : KeloTapArea(parent), title_(title), option_(option), price_(price), selected_(selected) {
        setObjectName(QStringLiteral("settlementGoodsLine"));
        setFixedHeight(36);
        setProperty("keloElides", true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (selected_ || isPressed()) p.fillRect(rect().adjusted(-4, -4, 4, 0), KeloColor::accentLight);
        const QFont priceFont = KeloTheme::font(14, 600);
        const int priceWidth = keloTextWidth(priceFont, price_);
        const QRect line(0, 0, width(), 24);
        p.setFont(priceFont);
        p.setPen(KeloColor::text);
        p.drawText(line, Qt::AlignRight | Qt::AlignVCenter, price_);
        const QFont titleFont = KeloTheme::font(14, 400);
        const int room = width() - priceWidth - 12;
        const QString title = keloElide(titleFont, title_, room);
        p.setFont(titleFont);
        p.drawText(QRect(0, 0, room, 24), Qt::AlignLeft | Qt::AlignVCenter, title);
        if (option_.isEmpty()) return;
        const int used = keloTextWidth(titleFont, title) + 8;
        if (used >= room) return;
        p.setPen(SettlementInfoItem::subTitleColor);
        p.drawText(QRect(used, 0, room - used, 24), Qt::AlignLeft | Qt::AlignVCenter,
                   keloElide(titleFont, option_, room - used));
    }

private:
    QString title_, option_, price_;
    bool selected_;
};

// The bag line an answer's line stands for, by its md5; -1 when none.
qint64 bagIndexOf(const QList<GoodsCartStruct>& bag, const QString& md5) {
    if (md5.isEmpty()) return -1;
    for (qsizetype i = 0; i < bag.size(); ++i)
        if (bag[i].md5 == md5) return i;
    return -1;
}

}  // namespace

QList<GoodsCartStruct> settlementDisplayLines(const QList<AssistantConfirmOrderGoods>& goods,
                                              const QList<GoodsCartStruct>& source) {
    QList<GoodsCartStruct> out;
    for (const AssistantConfirmOrderGoods& g : goods) {
        const qint64 index = bagIndexOf(source, g.md5);
        GoodsCartStruct line = index >= 0 ? source[index] : CheckStandNotifier::pureCartGoods();
        if (line.id != 0) {
            line.number = g.total;
            line.discountPrice = g.discountPrice;
            line.goodsUnitPrice = g.goodsUnitPrice;
            out << line;
        } else if (g.isExchangeGoods == 1) {
            // An add-on deal goods has no line of its own: the answer's price is its unit price.
            GoodsCartStruct deal = CheckStandNotifier::pureCartGoods();
            deal.goodsId = g.goodsId;
            deal.goodsName = g.name;
            deal.goodsThumb = g.thumb;
            deal.number = g.total;
            deal.originalPrice = g.price;
            deal.unitPrice = g.price;
            deal.specName = g.optionName;
            deal.weightUnit = 3;
            deal.unit = g.unit;
            out << deal;
        }
    }
    return out;
}

class SettlementGoodsColumn::Impl {
public:
    SettlementEnv env;
    bool deskFees = false;  // a desk's sale, not a reverse checkout
    QScrollArea* scroll = nullptr;
    QVBoxLayout* scrollColumn = nullptr;
    QWidget* lines = nullptr;  // the priced lines, made anew at each build
    QWidget* fees = nullptr;   // the desk's chosen fees after the lines
    QList<ServiceFeeForRender> shownFees;
    QWidget* exchangeBanner = nullptr;
    OrderTypeAndCode* orderType = nullptr;
    QWidget* deskInfo = nullptr;
    KeloButton* back = nullptr;
    QLabel* itemCount = nullptr;
    int lineCount = 0;
};

SettlementGoodsColumn::SettlementGoodsColumn(const SettlementEnv& env, std::function<void()> onBack, QWidget* parent)
    : QWidget(parent), d_(new Impl{.env = env}) {
    setFixedWidth(kWidth);
    setAutoFillBackground(true);
    d_->deskFees = env.deskMode() && !(env.reverseMode && env.reverseMode());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new SettlementHeader({.title = t().settlement.goodsList.title, .showBack = true, .onBack = onBack}, this));
    if (d_->deskFees) {
        // The desk's card and party size, then the time it was opened.
        d_->deskInfo = new DeskPayLaterInfo(env, this);
        column->addWidget(d_->deskInfo);
        column->addWidget(settlementDeskOpenTime(this));
    } else if (!env.deskMode()) {
        // A switch of order type here reloads the add-on offers and prices the order for the new type.
        d_->orderType = new OrderTypeAndCode(QStringLiteral("settlement"), this);
        const CheckoutNotifiers checkout = env.checkout;
        d_->orderType->setSettlementHooks(
            {.reloadExchangeOffers = env.fetchExchangeOffers,
             .confirmAgain = [checkout](qint64 wireOrderType) {
                 if (checkout.confirm) checkout.confirm->orderConfirm({.orderType = wireOrderType});
             }});
        column->addWidget(d_->orderType);
        // The booking time of a counter order, for the bag's order type; at most one shows.
        auto* booking = new QWidget(this);
        auto* bookingColumn = new QVBoxLayout(booking);
        bookingColumn->setContentsMargins(12, 0, 12, 0);
        bookingColumn->setSpacing(0);
        bookingColumn->addWidget(new BookingTimeSelector(BookingTimeType::selfFetch, env, booking));
        bookingColumn->addWidget(new BookingTimeSelector(BookingTimeType::eatIn, env, booking));
        column->addWidget(booking);
    }
    // The add-on deal banner while offers are held (never in desk mode: none are fetched).
    d_->exchangeBanner = new QWidget(this);
    d_->exchangeBanner->setObjectName(QStringLiteral("exchangeBanner"));
    d_->exchangeBanner->setAttribute(Qt::WA_StyledBackground);
    d_->exchangeBanner->setStyleSheet(QStringLiteral("#exchangeBanner{background:#FFF3E8;}"));
    auto* banner = new QHBoxLayout(d_->exchangeBanner);
    banner->setContentsMargins(12, 6, 12, 6);
    auto* hint = keloLabel(t().settlement.goodsList.exchangeHint, 13, 400, KeloColor::text, d_->exchangeBanner);
    hint->setWordWrap(true);
    banner->addWidget(hint, 1);
    auto* now = new KeloButton({.type = KeloButtonType::primary, .text = t().settlement.goodsList.exchangeNow,
                                .size = QSize(96, 32), .fontSize = 13, .fillColor = QColor(0xED, 0x7B, 0x2F)},
                               d_->exchangeBanner);
    now->setObjectName(QStringLiteral("exchangeNow"));
    connect(now, &KeloButton::tapped, this, &SettlementGoodsColumn::openExchange);
    banner->addWidget(now, 0, Qt::AlignVCenter);
    column->addWidget(d_->exchangeBanner);
    // The scrolling part: the lines, then the desk's fees, which are as wide as the column.
    d_->scroll = new QScrollArea(this);
    d_->scroll->setFrameShape(QFrame::NoFrame);
    d_->scroll->setWidgetResizable(true);
    keloTouchScroll(d_->scroll);
    auto* content = new QWidget;
    d_->scrollColumn = new QVBoxLayout(content);
    d_->scrollColumn->setContentsMargins(0, 0, 0, 0);
    d_->scrollColumn->setSpacing(0);
    d_->fees = new QWidget(content);
    d_->fees->setObjectName(QStringLiteral("settlementDeskFees"));
    auto* feeColumn = new QVBoxLayout(d_->fees);
    feeColumn->setContentsMargins(0, 0, 0, 0);
    feeColumn->setSpacing(0);
    d_->fees->hide();
    d_->scrollColumn->addWidget(d_->fees);
    d_->scrollColumn->addStretch(1);
    d_->scroll->setWidget(content);
    column->addWidget(d_->scroll, 1);
    if (d_->deskFees) column->addWidget(new SettlementDeskFeeRow(env, this));
    // The footer: the way back and, at the right, how many items the sale holds.
    auto* footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("settlementCashBack"));
    footer->setFixedHeight(64);
    auto* f = new QHBoxLayout(footer);
    f->setContentsMargins(12, 0, 12, 0);
    f->setSpacing(0);
    d_->back = new KeloButton({.type = KeloButtonType::outline, .text = t().settlement.goodsList.backToMenu,
                               .size = QSize(124, 44), .fontSize = 14},
                              footer);
    d_->back->setPrefix(new KeloIconView(KeloIcon::chevronLeft, 16, KeloColor::text));
    connect(d_->back, &KeloButton::tapped, this, [onBack] {
        if (onBack) onBack();
    });
    f->addWidget(d_->back);
    f->addStretch(1);
    const auto& tr = t().settlement.goodsList;
    f->addWidget(keloLabel(tr.totalGoodsPrefix, 14, 400, KeloColor::text, footer));
    d_->itemCount = keloLabel(QString(), 14, 600, KeloColor::accent, footer);
    f->addWidget(d_->itemCount);
    f->addWidget(keloLabel(tr.totalGoodsSuffix, 14, 400, KeloColor::text, footer));
    column->addWidget(footer);
    if (env.checkout.confirm)
        connect(env.checkout.confirm.data(), &Notifier::changed, this, &SettlementGoodsColumn::rebuild);
    if (env.singleDiscount)
        connect(env.singleDiscount.data(), &Notifier::changed, this, &SettlementGoodsColumn::rebuild);
    if (env.saleChanged) connect(env.saleChanged.data(), &Notifier::changed, this, &SettlementGoodsColumn::rebuild);
    if (d_->deskFees)
        if (Notifier* chosen = settlementChosenFees(ProviderScope::of(this)))
            connect(chosen, &Notifier::changed, this, &SettlementGoodsColumn::rebuildFees);
    rebuild();
    rebuildFees();
}

SettlementGoodsColumn::~SettlementGoodsColumn() { delete d_; }

int SettlementGoodsColumn::lineCount() const { return d_->lineCount; }

OrderTypeAndCode* SettlementGoodsColumn::orderType() const { return d_->orderType; }

QWidget* SettlementGoodsColumn::exchangeBanner() const { return d_->exchangeBanner; }

QWidget* SettlementGoodsColumn::deskInfo() const { return d_->deskInfo; }

KeloButton* SettlementGoodsColumn::backButton() const { return d_->back; }

QString SettlementGoodsColumn::itemCountText() const {
    const auto& tr = t().settlement.goodsList;
    return tr.totalGoodsPrefix + d_->itemCount->text() + tr.totalGoodsSuffix;
}

void SettlementGoodsColumn::openExchange() {
    CheckoutSideState* side = d_->env.side();
    if (!side) return;
    const SettlementEnv env = d_->env;
    showExchangeGoodsDialog(this, side).then(this, [env](const QVariant& r) {
        if (toDialogResult(r) == 1) env.reconfirm();
    });
}

void SettlementGoodsColumn::rebuild() {
    auto* host = new QWidget;
    auto* col = new QVBoxLayout(host);
    col->setContentsMargins(12, 12, 12, 12);
    col->setSpacing(0);
    const OrderConfirmModel* m = d_->env.answer();
    CheckoutSideState* side = d_->env.side();
    d_->exchangeBanner->setVisible(side && !side->exchangeOffers.isEmpty() && !d_->env.deskMode());
    // The sale's own count of items (the table order's at a desk), not the rows shown.
    qint64 items = 0;
    if (ProviderScope* scope = ProviderScope::of(this)) {
        if (d_->env.deskMode()) items = scope->read(deskOrderShoppingBagLsProvider)->count;
        else items = scope->read(checkStandNotifierRiver)->cartCount;
    }
    d_->itemCount->setText(u' ' + QString::number(items) + u' ');
    d_->lineCount = 0;
    if (m) {
        const QString symbol = CurrencyFormat::symbolByRef(ProviderScope::of(this));
        const QList<GoodsCartStruct> bag = d_->env.shoppingList ? d_->env.shoppingList() : QList<GoodsCartStruct>{};
        const qint64 selected = d_->env.singleDiscount ? d_->env.singleDiscount->index() : -1;
        for (const AssistantConfirmOrderGoods& g : m->goods) {
            // The rows are copies of the answer's lines: nothing shown shares state with the cart.
            const qint64 index = bagIndexOf(bag, g.md5);
            auto* row = new GoodsLineRow(g.name + QStringLiteral(" x") + QString::number(g.total), g.optionName,
                                         SettlementInfoItem::amountText(g.price, false, symbol), index >= 0 && index == selected,
                                         host);
            if (index >= 0 && d_->env.editLine) {
                const GoodsCartStruct line = bag[index];
                connect(row, &KeloTapArea::tapped, this, [this, index, line] {
                    if (d_->env.editLine) d_->env.editLine(this, index, line);
                });
            }
            col->addWidget(row);
            ++d_->lineCount;
        }
        // The customer display shows the sale's lines as the bag holds them, with the confirmed figures.
        const QList<GoodsCartStruct> shown = settlementDisplayLines(m->goods, bag);
        if (!shown.isEmpty() && d_->env.display) {
            Json::Array lines;
            for (const GoodsCartStruct& line : shown) lines.push_back(line.toJson());
            d_->env.display(QStringLiteral("settlementGoods"),
                            {{QStringLiteral("data"), QString::fromUtf8(Json::write(Json(std::move(lines))))}});
        }
    }
    if (d_->lines) {
        d_->scrollColumn->removeWidget(d_->lines);
        d_->lines->hide();
        d_->lines->deleteLater();
    }
    d_->lines = host;
    d_->scrollColumn->insertWidget(0, host);
}

void SettlementGoodsColumn::rebuildFees() {
    const QList<ServiceFeeForRender> fees =
        d_->deskFees ? settlementShownFees(ProviderScope::of(this)) : QList<ServiceFeeForRender>{};
    if (fees == d_->shownFees && d_->fees->layout()->count() == fees.size()) return;
    d_->shownFees = fees;
    while (QLayoutItem* item = d_->fees->layout()->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    for (const ServiceFeeForRender& fee : fees) d_->fees->layout()->addWidget(new DeskServiceFeeInShoppingBag(fee, d_->fees));
    d_->fees->setVisible(!fees.isEmpty());
}

}  // namespace kelo
