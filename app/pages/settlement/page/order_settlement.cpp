#include "pages/settlement/page/order_settlement.h"

#include "i18n/translations.h"
#include "pages/settlement/page/bill/settlement_order_info.h"
#include "pages/settlement/page/components/settlement_info_item.h"
#include "pages/settlement/page/operator/settlement_operator.h"
#include "pages/settlement/page/settlement_checkout.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "router/navigator.h"
#include "utils/decimal.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_label.h"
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
class GoodsLineRow : public QWidget {
public:
    GoodsLineRow(const QString& title, const QString& option, const QString& price, QWidget* parent)
        : QWidget(parent), title_(title), option_(option), price_(price) {
        setFixedHeight(36);
        setProperty("keloElides", true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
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
};

}  // namespace

class SettlementGoodsColumn::Impl {
public:
    SettlementEnv env;
    QScrollArea* scroll = nullptr;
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
    d_->scroll = new QScrollArea(this);
    d_->scroll->setFrameShape(QFrame::NoFrame);
    d_->scroll->setWidgetResizable(true);
    keloTouchScroll(d_->scroll);
    column->addWidget(d_->scroll, 1);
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
    rebuild();
}

int SettlementGoodsColumn::lineCount() const { return d_->lines; }

void SettlementGoodsColumn::rebuild() {
    auto* host = new QWidget;
    auto* col = new QVBoxLayout(host);
    col->setContentsMargins(12, 12, 12, 12);
    col->setSpacing(0);
    const OrderConfirmModel* m = d_->env.answer();
    QVariantList shown;
    d_->lines = 0;
    if (m) {
        const QString symbol = CurrencyFormat::symbolByRef(ProviderScope::of(this));
        for (const AssistantConfirmOrderGoods& g : m->goods) {
            // The rows are copies of the answer's lines: nothing shown shares state with the cart.
            col->addWidget(new GoodsLineRow(g.name + QStringLiteral(" x") + QString::number(g.total), g.optionName,
                                            SettlementInfoItem::amountText(g.price, false, symbol), host));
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
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    goods_ = new SettlementGoodsColumn(checkout_->env(), [this] { leave(); }, this);
    bill_ = new SettlementOrderInfo(checkout_->env(), nullptr, this);
    operator_ = new SettlementOperator(checkout_->env(), width - kBillAndGoods, this);
    row->addWidget(goods_);
    row->addWidget(bill_);
    row->addWidget(operator_);
    row->addStretch(1);
}

void OrderSettlement::open() {
    const SettlementEnv& env = checkout_->env();
    checkout_->side().setBookingTime(false, {});
    checkout_->side().setBookingTime(true, {});
    checkout_->side().startVisit();
    env.checkout.request->clear();
    env.checkout.confirm->clear();
    env.checkout.confirm->odrFirstConfirm();
    bill_->rebuild();
}

void OrderSettlement::leave() {
    if (Navigator* nav = Global::navigator()) nav->pushNamedAndRemoveUntil(kMenuRoute);
}

}  // namespace kelo
