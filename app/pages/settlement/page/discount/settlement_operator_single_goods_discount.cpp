#include "pages/settlement/page/discount/settlement_operator_single_goods_discount.h"

#include "i18n/translations.h"
#include "pages/checkstand/menu/components/discount/cash_discount_dialogs.h"
#include "pages/checkstand/menu/components/discount/cash_discount_rules.h"
#include "pages/settlement/page/discount/settlement_operator_discount.h"
#include "pages/settlement/page/discount/single_cashier_discount_config.h"
#include "router/navigator.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_flow_layout.h"
#include "widgets/common/kelo_lines.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace kelo {

namespace {

constexpr int kItemButtonHeight = 38;
constexpr int kItemButtonGap = 8;
constexpr qint64 kWeighedGoods = 2;

}  // namespace

AssistantCashierDiscountJoinGoods singleGoodsDiscountJoin(const StoreCashierDiscountItem& item, const GoodsCartStruct& line) {
    AssistantCashierDiscountJoinGoods join;
    join.md5 = line.md5;
    join.goodsNum = line.number;
    join.name = item.name;
    join.color = item.color;
    join.cashierDiscountId = item.id;
    join.discountType = item.discountType;
    join.discountValue = item.discountValue;
    join.reason = item.writeReason.value_or(QString());
    join.selectedDiscount = item;
    return join;
}

SettlementOperatorSingleGoodsDiscount::SettlementOperatorSingleGoodsDiscount(SettlementEnv env, int width, QWidget* parent)
    : QWidget(parent), env_(std::move(env)), width_(width) {
    setFixedWidth(width);
    if (env_.singleDiscount)
        connect(env_.singleDiscount.data(), &Notifier::changed, this, &SettlementOperatorSingleGoodsDiscount::rebuild);
    rebuild();
}

void SettlementOperatorSingleGoodsDiscount::rebuild() {
    delete layout();
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    custom_ = nullptr;
    items_.clear();
    busy_ = false;  // a rebuild starts a fresh application
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    SingleCashierDiscountConfig* config = env_.singleDiscount;
    if (!config || config->index() < 0) return;
    const SettlementCashierDiscounts store = env_.cashierDiscounts ? env_.cashierDiscounts() : SettlementCashierDiscounts{};
    const bool custom = (config->isStoreGoods() || store.reduceOpen) && config->line().goodsType != kWeighedGoods;
    if (!custom && config->items().isEmpty()) return;
    const auto& tr = t().settlement.discount;
    column->addSpacing(10);
    column->addWidget(new KeloCutLine({.width = width_, .margin = QMargins(0, 20, 0, 20), .text = tr.singleGoodsSectionTitle}, this));
    auto* buttons = new QWidget(this);
    auto* flow = new KeloFlowLayout(buttons, kItemButtonGap, kItemButtonGap);
    flow->setContentsMargins(0, 0, 0, 0);
    const int w = int(std::floor(SettlementOperatorDiscount::buttonWidth(width_)));
    if (custom) {
        custom_ = new KeloButton({.type = KeloButtonType::primary, .text = tr.custom, .size = QSize(w, kItemButtonHeight),
                                  .fontSize = 14},
                                 buttons);
        connect(custom_, &KeloButton::tapped, this, &SettlementOperatorSingleGoodsDiscount::openCustom);
        flow->addWidget(custom_);
    }
    for (const StoreCashierDiscountItem& d : config->items()) {
        auto* b = new KeloButton({.type = KeloButtonType::primary, .text = d.name, .size = QSize(w, kItemButtonHeight),
                                  .fontSize = 14, .fillColor = cashDiscountColor(d.color)},
                                 buttons);
        b->setProperty("keloElides", true);
        connect(b, &KeloButton::tapped, this, [this, d] { itemTap(d); });
        flow->addWidget(b);
        items_ << b;
    }
    buttons->setFixedHeight(SettlementOperatorDiscount::buttonsHeight(width_, flow->count()));
    column->addWidget(buttons);
}

void SettlementOperatorSingleGoodsDiscount::openCustom() {
    QPointer<SettlementOperatorSingleGoodsDiscount> self(this);
    canAdjustOrderDiscount(this, env_, 0).then(this, [self](bool ok) {
        if (!ok || !self || !self->env_.singleDiscount) return;
        const double max = self->env_.singleDiscount->line().unitPrice;
        openCashDiscountCustomDialog(self, max, 1).then(self.data(), [self](const std::optional<CashDiscountCustomAnswer>& a) {
            if (!a || !self || !self->env_.itemReduceDiscount) return;
            // Type 1 is an amount off; anything else a rate, which becomes the amount it takes off the line.
            StoreCashierDiscountItem item =
                self->env_.itemReduceDiscount(a->type == 1 ? QStringLiteral("reduce") : QStringLiteral("discount"), a->value);
            item.color = QStringLiteral("5369F8");
            item.id = 0;
            item.name = t().settlement.discount.custom;
            item.reasonOpen = 0;
            item.saleTime = 0;
            item.saleTimeDetail.clear();
            item.writeReason = QString();
            self->handleDiscountItemClick(item);
        });
    });
}

void SettlementOperatorSingleGoodsDiscount::itemTap(const StoreCashierDiscountItem& item) {
    QPointer<SettlementOperatorSingleGoodsDiscount> self(this);
    canAdjustOrderDiscount(this, env_, item.id).then(this, [self, item](bool ok) {
        if (!ok || !self || !self->env_.singleDiscount) return;
        const auto& selected = self->env_.singleDiscount->selectedDiscount();
        if (selected && selected->id == item.id) return;
        const QList<QString> reasons = item.reason.value_or(QList<QString>{});
        if (item.reasonOpen != 1 || reasons.isEmpty()) return self->handleDiscountItemClick(item);
        openCashDiscountReasonDialog(self, reasons).then(self.data(), [self, item](const std::optional<QString>& reason) {
            if (!self || !reason || reason->isEmpty()) return;
            StoreCashierDiscountItem withReason = item;
            withReason.writeReason = *reason;
            self->handleDiscountItemClick(withReason);
        });
    });
}

void SettlementOperatorSingleGoodsDiscount::handleDiscountItemClick(const StoreCashierDiscountItem& item) {
    if (busy_ || !env_.singleDiscount) return;
    busy_ = true;
    Navigator* nav = Global::navigator();
    if (nav) nav->showLoading(t().common.pleaseWait);
    const AssistantCashierDiscountJoinGoods join = singleGoodsDiscountJoin(item, env_.singleDiscount->line());
    env_.singleDiscount->setSelectedDiscount(item);
    busy_ = true;  // the holder's change rebuilt the panel; this application still runs
    QPointer<SettlementOperatorSingleGoodsDiscount> self(this);
    auto finish = [self] {
        QTimer::singleShot(pauseMs, self.data(), [self] {
            // Left meanwhile: no confirm; the overlay belongs to the next screen's flow.
            if (!self || !self->isVisible()) return;
            const SettlementEnv env = self->env_;
            auto done = [self] {
                if (Navigator* n = Global::navigator()) n->hideLoading();
                if (self) self->busy_ = false;
            };
            if (env.checkout.confirm) {
                env.checkout.confirm->orderConfirm().then(self.data(), [done](const auto&) { done(); });
            } else {
                done();
            }
        });
    };
    if (!env_.applyItemDiscount) return finish();
    env_.applyItemDiscount(item, join).then(this, [finish](bool) { finish(); });
}

}  // namespace kelo
