/*
 * Builds the operator column once and then keeps it in step with two signals: a change of the bill
 * refreshes the footer's buttons, and a change of the sale runs refreshMember. Amounts are read
 * from the SettlementEnv when they are needed, so no price is stored here. refreshMember compares
 * the member with the one last shown, creates or updates the card, adds or removes the rights row,
 * and asks for a new confirmation when the same member's assets have moved. Checkout is coloured
 * by one price test and tapped through another, since the grey button still receives taps.
 */
#include "pages/settlement/page/operator/settlement_operator.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/customer/member_info/member_info_card.h"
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
#include "widgets/common/kelo_scaffold.h"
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
    // The remark is written back after the dialog has been open for a while, so the callback holds
    // a QPointer and tests it again. The note itself lives in the submit object, not in the
    // footer.
    connect(note_, &KeloButton::tapped, this, [this] {
        QPointer<OrderSubmitRp> submit = env_.checkout.submit;
        if (!submit) return;
        showSettlementRemarkDialog(this, submit->orderRemark, env_.answer(), [submit](const QString& text) {
            if (submit) submit->orderRemark = text;
        });
    });
    // Connected after both buttons exist, because refresh writes to note_ and checkout_ without a
    // null test.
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
    // With a surplus the label also names the amount to hand back, in the currency found through
    // the widget's provider scope.
    checkout_->setText(p.depositSurplusPrice > 0
                           ? tr.checkoutWithChange(CurrencyFormat::formatByRef(ProviderScope::of(this), p.depositSurplusPrice))
                           : tr.checkout);
    // Starts from the button's current spec and changes the fill alone, so the type and size set
    // in the constructor survive setSpec.
    KeloButtonSpec spec = checkout_->spec();
    spec.fillColor = checkoutActive() ? activeColor : inactiveColor;
    checkout_->setSpec(spec);
}

// Reads the price anew instead of relying on the colour. With 20 left and no surplus the tap ends
// at the first test; with a surplus of 5 it goes on to the bill.
void SettlementOperatorFooter::checkoutTap() {
    const ComputedOrderPrice p = env_.price();
    if (p.remainPayPrice > 0 && p.depositSurplusPrice == 0) return;  // a pay method must be chosen first
    // The pointers are tested before use, and payReady can still hold the tap back when the
    // amounts themselves would allow it.
    if (!env_.checkout.bill || !env_.checkout.bill->payReady() || !env_.checkout.submit) return;
    env_.checkout.submit->startOrderPay();
}

void SettlementOperatorFooter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The background goes first; filled after the line, it would cover it.
    p.fillRect(rect(), Qt::white);
    p.fillRect(QRect(0, 0, width(), 1), kTopLine);
}

SettlementOperator::SettlementOperator(SettlementEnv env, int width, QWidget* parent)
    : QWidget(parent), env_(std::move(env)), width_(width) {
    setFixedWidth(width);
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new SettlementHeader({.noBorder = true}, this);
    header->bindTitle([](const Translations& tr) { return tr.settlement.operator_.title; });
    column->addWidget(header);
    // An empty slot that holds the card's place between header and scroll area. refreshMember
    // fills it later, when the other sections are already in the column, and being outside the
    // scroll area the card stays put while the body scrolls.
    cardSlot_ = new QVBoxLayout;
    cardSlot_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(cardSlot_);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    keloTouchScroll(scroll);
    auto* body = new QWidget;
    auto* b = new QVBoxLayout(body);
    b->setContentsMargins(kBodyMargin, 0, kBodyMargin, kBodyMargin);
    b->setSpacing(0);
    // The side margins come off both sides: a column of 400 leaves 400 - 2 × 12 = 376 for the
    // sections.
    const int inner = width - 2 * kBodyMargin;
    body_ = b;
    b->addSpacing(10);
    discount_ = new SettlementOperatorDiscount(env_, inner, body);
    b->addWidget(discount_);
    singleGoods_ = new SettlementOperatorSingleGoodsDiscount(env_, inner, body);
    b->addWidget(singleGoods_);
    b->addSpacing(10);
    auto* caption = new KeloCutLine({.width = inner, .margin = QMargins(0, 20, 0, 30), .text = t().settlement.operator_.paymentSection,
                                     .textFont = KeloTheme::font(14, 700)},
                                    body);
    b->addWidget(caption);
    payment_ = new SettlementOperatorPayment(env_, body);
    payment_->setFixedWidth(inner);
    b->addWidget(payment_);
    // Takes up the spare height, so that a short body keeps its sections at the top.
    b->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    footer_ = new SettlementOperatorFooter(env_, this);
    column->addWidget(footer_);
    // Marks that nothing has been shown yet. On the first call card_ is null as well, which rules
    // out both the early return and a needless confirmation.
    shownMember_.id = -1;
    refreshMember();
    if (env_.saleChanged) connect(env_.saleChanged.data(), &Notifier::changed, this, &SettlementOperator::refreshMember);
}

void SettlementOperator::refreshMember() {
    // Without a member callback the model is blank and takes just the sale's member id, which is
    // enough for the rights row to appear.
    MemberSearchModel member = env_.member ? env_.member() : pureMemberInfo();
    if (!env_.member && env_.hasMember()) member.id = env_.services.sale().memberId;
    const bool sameMember = member.id == shownMember_.id;
    const bool sameAssets = member.balance == shownMember_.balance && member.credit == shownMember_.credit &&
                            member.couponNum == shownMember_.couponNum && member.cardNum == shownMember_.cardNum &&
                            member.giftCardAllNum == shownMember_.giftCardAllNum;
    if (sameMember && sameAssets && card_) return;
    // The same member refreshed with other assets: the back-end prices the order anew.
    if (sameMember && card_ && member.id > 0) env_.reconfirm();
    // The base for the next comparison. If member 7 goes from a balance of 50 to 30, the order is
    // confirmed again; a further signal that still says 30 returns early.
    shownMember_ = member;
    // The member may not change during a reverse checkout that has not refunded yet.
    const bool reverseLocked =
        env_.reverseMode && env_.reverseMode() && !(env_.reverseRefundConfirmed && env_.reverseRefundConfirmed());
    // The card stays: a press on it or on an asset spans the answer.
    if (card_) {
        card_->showMember(member, !reverseLocked);
    } else {
        // The card's callbacks hold a guarded pointer instead of this, so one that fires after the
        // column is gone does nothing.
        QPointer<SettlementOperator> self(this);
        // The member's strategies for the checkout, above the assets that stay shown.
        card_ = new MemberInfoCard({.member = member, .width = width_, .radius = 0, .canChange = !reverseLocked,
                                    .from = MemberDrawerFrom::right,
                                    .onAsset = [self](EquityType kind) {
                                        // Asset presses take the same road as the rights tiles,
                                        // and so pass the same gate.
                                        if (self) openMemberRight(self, self->env_, kind);
                                    },
                                    .openDrawer = [self](MemberDrawerFrom) {
                                        if (KeloScaffold* page = self ? KeloScaffold::of(self) : nullptr) page->openEndDrawer();
                                    },
                                    .fromPath = QStringLiteral("/settlement"),
                                    .onMemberCardBought = [self] { if (self) self->env_.reconfirm(); },
                                    .showStrategy = true,
                                    .strategyScene = CustomerStrategyScene::settlement,
                                    .alwaysShowAssets = true},
                                   this);
        cardSlot_->addWidget(card_);
    }
    // The rights section goes with the member.
    if (member.id > 0 && !rights_) {
        // Index 0 puts the row above the fixed spacing added in the constructor, which then
        // separates it from the discount section.
        rights_ = new SettlementOperatorMemberRights(env_, width_ - 2 * kBodyMargin, this);
        body_->insertWidget(0, rights_);
    } else if (member.id <= 0 && rights_) {
        // Deleting the widget also takes it out of the layout. The pointer must be cleared,
        // because memberRights() hands it out and the next member's row is built only while it is
        // null.
        delete rights_;
        rights_ = nullptr;
    }
}

}  // namespace kelo

#include "moc_settlement_operator.cpp"
