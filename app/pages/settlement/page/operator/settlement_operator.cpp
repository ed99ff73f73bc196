#include "pages/settlement/page/operator/settlement_operator.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/settlement/page/components/settlement_info_item.h"
#include "pages/settlement/page/discount/settlement_operator_discount.h"
#include "pages/settlement/page/discount/settlement_operator_single_goods_discount.h"
#include "pages/settlement/page/discount/settlement_remark_dialog.h"
#include "pages/settlement/page/member/settlement_operator_member_rights.h"
#include "pages/settlement/page/operator/settlement_operator_payment.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_lines.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelo {

namespace {

constexpr int kBodyMargin = 12;
const QColor kTopLine{0xE5, 0xE6, 0xEB};

}  // namespace

const QColor SettlementOperatorFooter::noteColor = QColor::fromRgba(0xFFED7B2F);
const QColor SettlementOperatorFooter::activeColor = QColor::fromRgba(0xFF5369F8);
const QColor SettlementOperatorFooter::inactiveColor = QColor::fromRgba(0xFFC9CDD4);

SettlementOperatorFooter::SettlementOperatorFooter(SettlementEnv env, QWidget* parent)
    : QWidget(parent), env_(std::move(env)) {
    setFixedHeight(barHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kBodyMargin, 0, kBodyMargin, 0);
    row->setSpacing(8);
    row->addStretch(1);
    note_ = new KeloButton({.type = KeloButtonType::primary, .size = QSize(100, 44), .fillColor = noteColor}, this);
    checkout_ = new KeloButton({.type = KeloButtonType::primary, .size = QSize(200, 44), .fillColor = inactiveColor}, this);
    row->addWidget(note_, 0, Qt::AlignVCenter);
    row->addWidget(checkout_, 0, Qt::AlignVCenter);
    connect(checkout_, &KeloButton::tapped, this, &SettlementOperatorFooter::checkoutTap);
    connect(note_, &KeloButton::tapped, this, [this] {
        QPointer<OrderSubmitRp> submit = env_.checkout.submit;
        if (!submit) return;
        showSettlementRemarkDialog(this, submit->orderRemark, env_.answer(), [submit](const QString& text) {
            if (submit) submit->orderRemark = text;
        });
    });
    if (env_.checkout.bill) connect(env_.checkout.bill.data(), &Notifier::changed, this, &SettlementOperatorFooter::refresh);
    bindTexts(this, [this](const Translations&) { refresh(); });
}

bool SettlementOperatorFooter::checkoutActive() const {
    const ComputedOrderPrice p = env_.price();
    return p.depositSurplusPrice > 0 || p.remainPayPrice == 0;
}

void SettlementOperatorFooter::refresh() {
    const auto& tr = t().settlement.operator_;
    const ComputedOrderPrice p = env_.price();
    note_->setText(tr.remark);
    checkout_->setText(p.depositSurplusPrice > 0
                           ? tr.checkoutWithChange(CurrencyFormat::formatByRef(ProviderScope::of(this), p.depositSurplusPrice))
                           : tr.checkout);
    KeloButtonSpec spec = checkout_->spec();
    spec.fillColor = checkoutActive() ? activeColor : inactiveColor;
    checkout_->setSpec(spec);
}

void SettlementOperatorFooter::checkoutTap() {
    const ComputedOrderPrice p = env_.price();
    if (p.remainPayPrice > 0 && p.depositSurplusPrice == 0) return;  // a pay method must be chosen first
    if (!env_.checkout.bill || !env_.checkout.bill->payReady() || !env_.checkout.submit) return;
    env_.checkout.submit->startOrderPay();
}

void SettlementOperatorFooter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.fillRect(QRect(0, 0, width(), 1), kTopLine);
}

SettlementOperator::SettlementOperator(SettlementEnv env, int width, QWidget* parent) : QWidget(parent) {
    setFixedWidth(width);
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new SettlementHeader({.title = t().settlement.operator_.title, .noBorder = true}, this);
    column->addWidget(header);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    keloTouchScroll(scroll);
    auto* body = new QWidget;
    auto* b = new QVBoxLayout(body);
    b->setContentsMargins(kBodyMargin, 0, kBodyMargin, kBodyMargin);
    b->setSpacing(0);
    const int inner = width - 2 * kBodyMargin;
    // The member's rights while a member is attached.
    if (env.hasMember()) {
        rights_ = new SettlementOperatorMemberRights(env, inner, body);
        b->addWidget(rights_);
    }
    b->addSpacing(10);
    discount_ = new SettlementOperatorDiscount(env, inner, body);
    b->addWidget(discount_);
    singleGoods_ = new SettlementOperatorSingleGoodsDiscount(env, inner, body);
    b->addWidget(singleGoods_);
    b->addSpacing(10);
    auto* caption = new KeloCutLine({.width = inner, .margin = QMargins(0, 20, 0, 30), .text = t().settlement.operator_.paymentSection,
                                     .textFont = KeloTheme::font(14, 700)},
                                    body);
    b->addWidget(caption);
    payment_ = new SettlementOperatorPayment(env, body);
    payment_->setFixedWidth(inner);
    b->addWidget(payment_);
    b->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    footer_ = new SettlementOperatorFooter(env, this);
    column->addWidget(footer_);
}

}  // namespace kelo
