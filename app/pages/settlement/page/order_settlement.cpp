#include "pages/settlement/page/order_settlement.h"

#include "i18n/translations.h"
#include "pages/checkstand/menu/components/bag/order_type_and_code.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/customer/member_lookup/member_drawer.h"
#include "pages/settlement/page/bill/settlement_order_info.h"
#include "pages/settlement/page/components/settlement_info_item.h"
#include "pages/settlement/page/discount/single_cashier_discount_config.h"
#include "pages/settlement/page/goods/booking_time_selector.h"
#include "pages/settlement/page/goods/exchange_goods_dialogs.h"
#include "pages/settlement/page/goods/settlement_desk_fee.h"
#include "pages/settlement/page/operator/settlement_operator.h"
#include "pages/settlement/page/reverse/settlement_page_extras.h"
#include "pages/settlement/page/reverse/settlement_reverse_goods_ls.h"
#include "pages/settlement/page/reverse/settlement_reverse_order_info.h"
#include "pages/settlement/page/settlement_checkout.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "router/navigator.h"
#include "utils/decimal.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace kelo {

namespace {

constexpr int kBillAndGoods = 680;
const QString kMenuRoute = QStringLiteral("/checkstand/menu");

// One priced line, drawn by itself: a long order has hundreds of them, and
// a row of child labels each costs far more to build than to paint.
class GoodsLineRow : public KeloTapArea {
public:
    GoodsLineRow(const QString& title, const QString& option, const QString& price, bool selected, QWidget* parent)
        : KeloTapArea(parent), title_(title), option_(option), price_(price), selected_(selected) {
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

class SettlementGoodsColumn::Impl {
public:
    SettlementEnv env;
    QScrollArea* scroll = nullptr;
    QWidget* exchangeBanner = nullptr;
    OrderTypeAndCode* orderType = nullptr;
    int lines = 0;
};

SettlementGoodsColumn::SettlementGoodsColumn(const SettlementEnv& env, std::function<void()> onBack, QWidget* parent)
    : QWidget(parent), d_(new Impl{env}) {
    setFixedWidth(OrderSettlement::goodsWidth);
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new SettlementHeader({.title = t().settlement.goodsList.title, .showBack = true, .onBack = onBack}, this));
    if (!env.deskMode()) {
        // A switch of order type here reloads the add-on offers and prices the order for the new type.
        d_->orderType = new OrderTypeAndCode(QStringLiteral("settlement"), this);
        const CheckoutNotifiers checkout = env.checkout;
        d_->orderType->setSettlementHooks(
            {.reloadExchangeOffers = env.fetchExchangeOffers,
             .confirmAgain = [checkout](qint64 wireOrderType) {
                 if (checkout.confirm) checkout.confirm->orderConfirm({.orderType = wireOrderType});
             }});
        column->addWidget(d_->orderType);
    }
    // The booking time of a counter order, for the bag's order type; at most one shows.
    auto* booking = new QWidget(this);
    auto* bookingColumn = new QVBoxLayout(booking);
    bookingColumn->setContentsMargins(12, 0, 12, 0);
    bookingColumn->setSpacing(0);
    bookingColumn->addWidget(new BookingTimeSelector(BookingTimeType::selfFetch, env, booking));
    bookingColumn->addWidget(new BookingTimeSelector(BookingTimeType::eatIn, env, booking));
    column->addWidget(booking);
    const bool deskFees = env.deskMode() && !(env.reverseMode && env.reverseMode());
    if (deskFees) column->addWidget(settlementDeskOpenTime(this));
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
    d_->scroll = new QScrollArea(this);
    d_->scroll->setFrameShape(QFrame::NoFrame);
    d_->scroll->setWidgetResizable(true);
    keloTouchScroll(d_->scroll);
    column->addWidget(d_->scroll, 1);
    if (deskFees) column->addWidget(new SettlementDeskFeeRow(env, this));
    auto* footer = new QWidget(this);
    footer->setFixedHeight(64);
    auto* f = new QHBoxLayout(footer);
    f->setContentsMargins(12, 0, 12, 0);
    auto* back = new KeloButton({.type = KeloButtonType::outline, .text = t().settlement.goodsList.backToMenu,
                                 .size = QSize(OrderSettlement::goodsWidth - 24, 44)},
                                footer);
    connect(back, &KeloButton::tapped, this, [onBack] {
        if (onBack) onBack();
    });
    f->addWidget(back);
    column->addWidget(footer);
    if (env.checkout.confirm)
        connect(env.checkout.confirm.data(), &Notifier::changed, this, &SettlementGoodsColumn::rebuild);
    if (env.singleDiscount)
        connect(env.singleDiscount.data(), &Notifier::changed, this, &SettlementGoodsColumn::rebuild);
    if (env.saleChanged) connect(env.saleChanged.data(), &Notifier::changed, this, &SettlementGoodsColumn::rebuild);
    rebuild();
}

int SettlementGoodsColumn::lineCount() const { return d_->lines; }

OrderTypeAndCode* SettlementGoodsColumn::orderType() const { return d_->orderType; }

QWidget* SettlementGoodsColumn::exchangeBanner() const { return d_->exchangeBanner; }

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
    QVariantList shown;
    d_->lines = 0;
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
            shown << QVariantMap{{QStringLiteral("name"), g.name}, {QStringLiteral("num"), g.total},
                                 {QStringLiteral("price"), g.price}};
            ++d_->lines;
        }
    }
    col->addStretch(1);
    d_->scroll->setWidget(host);
    if (m && d_->env.display) d_->env.display(QStringLiteral("settlementGoods"), {{QStringLiteral("goods"), shown}});
}

OrderSettlement::OrderSettlement(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

OrderSettlement::~OrderSettlement() = default;

void OrderSettlement::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (checkout_) return;
    build();
    // The first confirm waits for the page to be in place, and is skipped
    // when the page was taken away before.
    QTimer::singleShot(0, this, &OrderSettlement::open);
}

void OrderSettlement::build() {
    ProviderScope* scope = ProviderScope::of(this);
    checkout_ = new SettlementCheckout(scope, this);
    checkout_->setPayContext(this);
    int width = 1024;
    if (auto size = screenSize(scope)) width = size->width();
    // The page frame: the three columns, and the member drawer at the right.
    auto* columns = new QWidget;
    auto* row = new QHBoxLayout(columns);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    scaffold_ = new KeloScaffold(columns, this);
    memberDrawer_ = new MemberDrawer(QStringLiteral("/settlement"));
    connect(memberDrawer_, &MemberDrawer::memberChanged, this, &OrderSettlement::memberChanged);
    scaffold_->setEndDrawer(memberDrawer_);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(scaffold_);
    if (SettlementPageExtras* extras = checkout_->extras(); extras && extras->reverseMode()) {
        // A paid order settled again: its own goods list and the bill with the refund.
        auto* reverseBill = new SettlementReverseOrderInfo(checkout_->env(), extras->reverseContext(), columns);
        bill_ = reverseBill->bill();
        row->addWidget(new SettlementReverseGoodsLs(extras->reverseContext(), columns));
        row->addWidget(reverseBill);
    } else {
        goods_ = new SettlementGoodsColumn(checkout_->env(), [this] { leave(); }, columns);
        bill_ = new SettlementOrderInfo(checkout_->env(), nullptr, columns);
        row->addWidget(goods_);
        row->addWidget(bill_);
    }
    operator_ = new SettlementOperator(checkout_->env(), width - kBillAndGoods, columns);
    row->addWidget(operator_);
    row->addStretch(1);
}

void OrderSettlement::open() {
    const SettlementEnv& env = checkout_->env();
    // While the page works on the local cart, a push update keeps the lines
    // whose spec left the menu, so the bill does not change under the cashier.
    setMenuCartPaying(true);
    checkout_->side().setBookingTime(false, {});
    checkout_->side().setBookingTime(true, {});
    checkout_->side().startVisit();
    env.checkout.request->clear();
    env.checkout.confirm->clear();
    env.checkout.confirm->odrFirstConfirm(checkout_->extras() ? checkout_->extras()->firstConfirmArgs() : FirstConfirmArgs{});
    if (checkout_->extras()) checkout_->extras()->startIcCardReader();
    if (!env.deskMode() && env.fetchExchangeOffers) env.fetchExchangeOffers();
    bill_->rebuild();
}

void OrderSettlement::memberChanged(bool chosen) {
    const SettlementEnv& env = checkout_->env();
    QPointer<OrderConfirmRp> confirm = env.checkout.confirm;
    FirstConfirmArgs args = checkout_->extras() ? checkout_->extras()->firstConfirmArgs() : FirstConfirmArgs{};
    args.isMemberChange = true;
    auto again = [confirm, args](bool) {
        if (confirm) confirm->odrFirstConfirm(args);
    };
    // A member of their own may have add-on offers of their own.
    if (chosen && !env.deskMode() && env.fetchExchangeOffers) return env.fetchExchangeOffers().then(this, again);
    again(true);
}

void OrderSettlement::setMenuCartPaying(bool paying) {
    ProviderScope* scope = ProviderScope::of(this);
    if (KeloMenuDatabase* menu = scope ? scope->read(keloMenuDatabaseProvider) : nullptr) menu->setOnPaying(paying);
}

void OrderSettlement::leave() {
    setMenuCartPaying(false);
    if (Navigator* nav = Global::navigator()) nav->pushNamedAndRemoveUntil(kMenuRoute);
}

}  // namespace kelo
